#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli plot FILE.pl --out FILE.svg [--home DIR] [--width W] [--height H]
int runPlot(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kPlotCommand;

}  // namespace halvane::cli
