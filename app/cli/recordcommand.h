#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli record --source SOURCE --home DIR [--polar NAME] [--seconds N] [--trace]
int runRecord(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kRecordCommand;

}  // namespace halvane::cli
