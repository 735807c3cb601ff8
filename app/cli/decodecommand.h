#pragma once

#include "app/cli/commandline.h"

namespace halvane::cli {

// halvane-cli decode [--home DIR] [--trace] FILE...
int runDecode(int argc, char **argv);

// Its row in the command table.
extern const CommandRow kDecodeCommand;

}  // namespace halvane::cli
