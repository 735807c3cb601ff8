#pragma once

namespace halvane::cli {

// halvane-cli cells FILE.pl
int runCells(int argc, char **argv);

}  // namespace halvane::cli
