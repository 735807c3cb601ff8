#pragma once

namespace halvane::cli {

// halvane-cli import --type ocpn|maxsea|qtvlm|halvane FILE --home DIR --name NAME [--replace]
int runImport(int argc, char **argv);

}  // namespace halvane::cli
