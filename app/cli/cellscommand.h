#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli cells FILE.pl
int runCells(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kCellsCommand;

}  // namespace halvane::cli
