#pragma once

namespace halvane::cli {

// halvane-cli decode [--home DIR] [--trace] FILE...
int runDecode(int argc, char **argv);

}  // namespace halvane::cli
