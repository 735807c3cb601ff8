#pragma once

namespace halvane::cli {

// halvane-cli export --type ocpn|maxsea|qtvlm FILE.pl --out FILE.pol [--fill]
int runExport(int argc, char **argv);

}  // namespace halvane::cli
