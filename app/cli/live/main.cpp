// halvane-cli-live: the part of halvane-cli that records live and so links the Qt libraries.
// halvane-cli hands its record command over to it (exec, with the same arguments), so that
// every other command starts without loading them; it is not meant to be run by hand.
#include <string_view>

#include "app/cli/clicommon.h"
#include "app/cli/recordcommand.h"

int main(int argc, char **argv) {
  using namespace halvane::cli;
  if (argc >= 2 && std::string_view(argv[1]) == "record") {
    return finishOutput(runRecord(argc - 2, argv + 2));
  }
  printError("this program records for halvane-cli: run halvane-cli record");
  return finishOutput(kExitUsage);
}
