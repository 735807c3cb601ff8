#pragma once

namespace halvane::cli {

// halvane-cli replay --home DIR [--polar NAME] [--trace] FILE...
int runReplay(int argc, char **argv);

}  // namespace halvane::cli
