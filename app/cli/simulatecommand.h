#pragma once

namespace halvane::cli {

// halvane-cli simulate --polar FILE.pl [OPTIONS]: writes the NMEA log of a simulated boat.
int runSimulate(int argc, char **argv);

}  // namespace halvane::cli
