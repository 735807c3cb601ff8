#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli simulate --polar FILE.pl [OPTIONS]: writes the NMEA log of a simulated boat.
int runSimulate(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kSimulateCommand;

}  // namespace halvane::cli
