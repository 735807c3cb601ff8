// halvane-cli: the program's core without windows, for scripts, tests and skippers at a desk.
#include <cstdio>
#include <string_view>

#include "app/cli/cellscommand.h"
#include "app/cli/clicommon.h"
#include "app/cli/decodecommand.h"
#include "app/cli/exportcommand.h"
#include "app/cli/importcommand.h"
#include "app/cli/plotcommand.h"
#include "app/cli/recordcommand.h"
#include "app/cli/replaycommand.h"
#include "app/cli/simulatecommand.h"

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli COMMAND [OPTIONS] ...\n"
    "Commands:\n"
    "  cells     print the points behind each cell of a polar\n"
    "  decode    decode sentence files and print the instrument values\n"
    "  plot      draw a polar file as an SVG picture of the diagram\n"
    "  export    write a polar file in one export dialect, holes filled on request\n"
    "  import    turn a polar table of other software into a polar of a home folder\n"
    "  record    record a polar live from a serial port, the network or gpsd, without a window\n"
    "  replay    record a polar from sentence files in virtual time\n"
    "  simulate  write the NMEA log of a simulated boat sailing from a polar\n"
    "Run 'halvane-cli COMMAND --help' for the options of a command.\n";

}  // namespace

namespace {

int runCommand(int argc, char **argv) {
  using namespace halvane::cli;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "cells") return runCells(argc - 2, argv + 2);
  if (command == "decode") return runDecode(argc - 2, argv + 2);
  if (command == "plot") return runPlot(argc - 2, argv + 2);
  if (command == "export") return runExport(argc - 2, argv + 2);
  if (command == "import") return runImport(argc - 2, argv + 2);
  if (command == "record") return runRecord(argc - 2, argv + 2);
  if (command == "replay") return runReplay(argc - 2, argv + 2);
  if (command == "simulate") return runSimulate(argc - 2, argv + 2);
  printError("unknown command '" + std::string(command) + "' (see halvane-cli --help)");
  return kExitUsage;
}

}  // namespace

int main(int argc, char **argv) {
  // Every command's output is checked once it is flushed: a lost line is a failure.
  return halvane::cli::finishOutput(runCommand(argc, argv));
}
