#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli record --source SOURCE --home DIR [--polar NAME] [--seconds N] [--trace]: the
// recording itself, in halvane-cli-live (app/cli/live), the only program that links it.
int runRecord(int argc, char **argv);

// Its row in the command table, in halvane-cli: running it hands the command over to
// halvane-cli-live.
extern const CommandRow kRecordCommand;

}  // namespace halvane::cli
