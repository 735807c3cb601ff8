#pragma once

namespace halvane::cli {

// halvane-cli plot FILE.pl --out FILE.svg [--home DIR] [--width W] [--height H]
int runPlot(int argc, char **argv);

}  // namespace halvane::cli
