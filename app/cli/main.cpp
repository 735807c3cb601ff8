// halvane-cli: the program's core without windows, for scripts, tests and skippers at a desk.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/cli/clicommon.h"
#include "app/cli/commandtable.h"

namespace {

int runCommand(int argc, char **argv) {
  using namespace halvane::cli;
  if (argc < 2) {
    std::fputs(usageList().c_str(), stderr);
    return kExitUsage;
  }
  const std::string_view command = argv[1];
  if (command == "--version") {
    writeOut("halvane-cli " HALVANE_VERSION "\n");
    return kExitOk;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(usageList().c_str(), stdout);
    return kExitOk;
  }
  if (const CommandRow *row = findCommand(command)) return row->run(argc - 2, argv + 2);
  printError("unknown command '" + std::string(command) + "' (see halvane-cli --help)");
  return kExitUsage;
}

}  // namespace

int main(int argc, char **argv) {
  // Every command's output is checked once it is flushed: a lost line is a failure.
  return halvane::cli::finishOutput(runCommand(argc, argv));
}
