// Turns a polar table of other software (or a .pl file) into a polar of a home folder, as the
// editor's import, Transforme and Save do.
#include "app/cli/importcommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"
#include "control/settingsstore.h"
#include "nmea/windows1252.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/importparse.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/polarname.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli import --type TYPE FILE --home DIR --name NAME [--interpolate]\n"
    "                          [--replace]\n"
    "Reads a polar table and saves it as the polar DIR/polaires/NAME.pl with its export, each\n"
    "value snapped onto the grid with the recording ranges of DIR/config.\n"
    "  --type TYPE    ocpn (Bluewater-OpenCpn lines), maxsea or qtvlm (tables of wind angles\n"
    "                 by wind speeds, split at TAB, ';' or blanks), halvane (.pl), or auto:\n"
    "                 the type the content shows, named on standard error; a FILE named\n"
    "                 *.csv is split at ';' whatever the type\n"
    "  --home DIR     the program's home folder: settings in DIR/config, polars in DIR/polaires\n"
    "  --name NAME    the polar to write\n"
    "  --interpolate  give every cell inside the table's range the bilinear value of the four\n"
    "                 values around it (3 significant digits) instead of snapping the values;\n"
    "                 a .pl is already on the grid and is read as it is\n"
    "  --replace      replace the polar NAME when it exists (refused otherwise)\n"
    "Prints a summary line: cells=N polar=NAME\n";

// Kept out of importTypeNamed because it is no type of its own: it leaves the type empty until the
// file's content has been read.
constexpr std::string_view kAutoType = "auto";

std::optional<ImportType> importTypeNamed(std::string_view name) {
  if (name == "ocpn") return ImportType::Ocpn;
  if (name == "maxsea") return ImportType::Maxsea;
  if (name == "qtvlm") return ImportType::Qtvlm;
  if (name == "halvane") return ImportType::Halvane;
  return std::nullopt;
}

// Describes a type for the --type auto message. Maxsea and qtvlm are both tables of angles by
// speeds, so they share the default text.
const char *importTypeName(ImportType type) {
  switch (type) {
    case ImportType::Ocpn:
      return "ocpn (lines of a wind speed and pairs of angle and speed)";
    case ImportType::Halvane:
      return "halvane (a .pl polar file)";
    default:
      return "maxsea (a table of wind angles by wind speeds)";
  }
}

// Counts cells with any text, so a cell holding "0" is included here, unlike in the export's count
// of values above 0.
int filledCells(const PolarTable &table) {
  int filled = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) filled += table.cellText(c, r).empty() ? 0 : 1;
  }
  return filled;
}

}  // namespace

int runImport(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kImportCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &line = *parsed.commandLine;
  const auto typeName = line.value("--type");
  const auto home = line.value("--home");
  const auto name = line.value("--name");
  if (!typeName || !home || !name) {
    return usageError(kImportCommand, "--type, --home and --name are required");
  }
  std::optional<ImportType> type = importTypeNamed(*typeName);
  // An empty type is an error only if the word was not "auto"; with "auto" it stays empty and is
  // settled after the file is read.
  if (!type && *typeName != kAutoType) {
    printError("import: unknown type '" + *typeName + "': ocpn, maxsea, qtvlm, halvane or auto");
    return kExitUsage;
  }
  if (line.files.size() != 1) {
    return usageError(kImportCommand, "give exactly one FILE to import");
  }
  // The name becomes part of a file path further down, so it is checked before any path is built
  // from it.
  if (const auto problem = polarNameProblem(*name)) {
    printError("import: polar '" + *name + "': " + *problem);
    return kExitUsage;
  }

  // The file is read and checked whole before anything is written.
  const std::string &fileName = line.files.front();
  const ImportFileRead read = readImportFile(pathFromUtf8(fileName));
  if (read.problem) {
    printError("import: " + importProblemMessage(fileName, *read.problem));
    return kExitUsage;
  }
  // The home's settings are needed before the type is detected and the table parsed, as both steps
  // take them.
  const Settings settings = readSettingsWithWarnings("import", pathFromUtf8(*home));
  if (!type) {
    type = detectImportType(read.bytes, fileName, settings);
    // Detection that finds no type is reported as an empty import, and nothing has been written by
    // then.
    if (!type) {
      printError("import: " + importProblemMessage(fileName, kEmptyImportProblem));
      return kExitUsage;
    }
    // Goes to standard error, which leaves the summary as the only line on standard output.
    printError(std::string("import: --type auto took ") + importTypeName(*type) + " for " +
               fileName);
  }
  const ImportPlacement placement =
      line.has("--interpolate") ? ImportPlacement::Interpolate : ImportPlacement::Snap;
  ImportedPolar imported = importPolar(read.bytes, *type, fileName, settings, placement);
  if (imported.problem) {
    printError("import: " + importProblemMessage(fileName, *imported.problem));
    return kExitUsage;
  }

  PolarStore store = makePolarStore(pathFromUtf8(*home));
  listPolars(store);
  std::error_code error;
  // The name counts as taken if it is in the list or if its file is on disk. The error_code
  // overload keeps a failed lookup from throwing; it then counts as not existing.
  const bool exists =
      std::find(store.polarList.begin(), store.polarList.end(), *name) != store.polarList.end() ||
      std::filesystem::exists(polarFilePath(store, *name), error);
  if (exists && !line.has("--replace")) {
    printError("import: the polar '" + *name + "' exists in " + pathToUtf8(store.polarFolder) +
               "; give --replace to replace it");
    return kExitUsage;
  }
  // The rules for new names apply only when a polar is being created, so one that already exists
  // under such a name can still be replaced.
  if (const auto problem = exists ? std::nullopt : newPolarNameProblem(*name)) {
    printError("import: polar '" + *name + "': " + *problem);
    return kExitUsage;
  }
  // Has to be set before the target check and the save, which are given the name only through the
  // store.
  store.polarName = *name;
  // The imported file is never replaced by the polar it becomes, nor by its export.
  const std::vector<std::filesystem::path> inputs = {pathFromUtf8(fileName)};
  // Checked before the home folders are created, so a refused target leaves no new folders behind.
  if (auto problem = saveTargetProblem(store, settings, inputs)) {
    printError("import: " + writeProblemText(*problem));
    return kExitUsage;
  }
  // The first step that may change the disk, hence the exit code for a failed write from here on
  // rather than the one for wrong usage.
  if (auto problem = ensureHomeFolders(pathFromUtf8(*home))) {
    printError("import: cannot create " + pathToUtf8(problem->path) + ": " + problem->reason);
    return kExitWriteFailed;
  }
  // The imported cells replace the polar's whole, whatever its file holds.
  imported.table.markAllDeliberate();
  // `inputs` goes to the save as well as to the earlier check, so the source file is known at the
  // moment of writing too.
  SaveResult saved = enregistrer1(store, imported.table, settings, inputs);
  // The polar's cells are the imported ones now: the points behind its former cells (or those
  // an earlier polar of the name left) would bring their values back.
  setEvidenceAsideOnceSaved(store, *name, saved);
  if (!saved.ok()) {
    // A save writes more than one file, so there can be several failures; each is printed before
    // the exit code is chosen. A refusal counts as a usage error, anything else as a failed write.
    for (const auto &failure : saved.failures) printError("import: " + writeProblemText(failure));
    return saved.refused() ? kExitUsage : kExitWriteFailed;
  }
  // Built from the imported table in memory, not by reading the saved file back.
  const std::string summary =
      "cells=" + std::to_string(filledCells(imported.table)) + " polar=" + *name + "\n";
  writeOut(summary);
  return kExitOk;
}

namespace {

constexpr OptionRow kImportOptions[] = {
    {"--type", "TYPE"},    {"--home", "DIR"}, {"--name", "NAME"},
    {"--interpolate", ""}, {"--replace", ""},
};

}  // namespace

// The header's extern declaration makes this const row visible to other sources; without it the
// name would be local to this one.
const CommandRow kImportCommand = {
    "import",         "turn a polar table of other software into a polar of a home folder",
    kUsage,           kImportOptions,
    Arguments::Files, runImport};

}  // namespace halvane::cli
