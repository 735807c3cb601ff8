#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli replay --home DIR [--polar NAME] [--trace] FILE...
int runReplay(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kReplayCommand;

}  // namespace halvane::cli
