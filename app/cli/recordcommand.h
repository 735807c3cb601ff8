#pragma once

namespace halvane::cli {

// halvane-cli record --source SOURCE --home DIR [--polar NAME] [--seconds N] [--trace]
int runRecord(int argc, char **argv);

}  // namespace halvane::cli
