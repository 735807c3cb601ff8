#pragma once

namespace halvane::cli {

// halvane-cli import --type ocpn|maxsea|qtvlm|halvane|auto FILE --home DIR --name NAME
//                    [--interpolate] [--replace]
int runImport(int argc, char **argv);

}  // namespace halvane::cli
