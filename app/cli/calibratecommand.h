#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli calibrate --home DIR [--apply] [--plot FILE.svg] FILE...: the instruments'
// errors found from the logs, written into the settings on request.
int runCalibrate(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kCalibrateCommand;

}  // namespace halvane::cli
