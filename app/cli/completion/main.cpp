// Writes the bash completion script of halvane-cli, from the same command table that prints
// its usage: run by the build, installed beside the program.
#include <cstdio>
#include <string>

#include "app/cli/commandtable.h"

int main() {
  const std::string script = halvane::cli::bashCompletion();
  return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}
