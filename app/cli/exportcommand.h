#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli export --type ocpn|maxsea|qtvlm FILE.pl --out FILE.pol [--fill]
int runExport(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kExportCommand;

}  // namespace halvane::cli
