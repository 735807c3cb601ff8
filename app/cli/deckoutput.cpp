/*
 * Gives a command with deck outputs two things from the home folder: the output settings and the
 * polar table. Settings come back even when reading them failed, with a message printed, while a
 * polar that cannot be used comes back empty, so the caller has to test it first. Both functions
 * prefix their messages with the command's name.
 */
#include "app/cli/deckoutput.h"

#include "app/cli/clicommon.h"
#include "control/deckfiles.h"
#include "nmea/windows1252.h"
#include "polarfiles/polarfile.h"

namespace halvane::cli {

DeckSettings deckSettingsOf(std::string_view command, const std::filesystem::path &home,
                            const CommandLine &arguments) {
  DeckSettings settings;
  const SettingsFileResult read = readDeckSettings(home / "config", settings);
  if (read.warned()) {
    printError(std::string(command) + ": " + pathToUtf8(read.path) + ": " + read.warning);
  }
  if (read.failed()) {
    printError(std::string(command) + ": " + pathToUtf8(read.path) + ": " + read.reason);
  }
  // The outputs of the file are the window's; the command's come from its own --output.
  settings.outputs.clear();
  if (const auto polar = arguments.value("--output-polar")) settings.polarName = *polar;
  return settings;
}

std::optional<PolarTable> deckPolarOf(std::string_view command, const std::filesystem::path &home,
                                      const std::string &name) {
  const PolarStore store = makePolarStore(home);
  const std::filesystem::path path = polarFilePath(store, name);
  PolarTable table;
  const ReadResult read = readPolarFile(path, table);
  // A reported problem is checked first because it has its own text; a file merely not read gets a
  // message built here from the name and path.
  if (read.problem) {
    printError(std::string(command) +
               ": the polar for the outputs: " + writeProblemText(*read.problem));
    return std::nullopt;
  }
  if (!read.read) {
    printError(std::string(command) + ": no polar '" + name + "' for the outputs (" +
               pathToUtf8(path) + ")");
    return std::nullopt;
  }
  return table;
}

}  // namespace halvane::cli
