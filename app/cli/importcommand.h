#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli import --type ocpn|maxsea|qtvlm|halvane|auto FILE --home DIR --name NAME
//                    [--interpolate] [--replace]
int runImport(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kImportCommand;

}  // namespace halvane::cli
