/*
 * Keeps the export completion flag and the base polar in two small files and in the settings.
 * Reading treats the two apart: a problem with one is noted and the other is still read. A newly
 * chosen base goes through the file first and reaches the settings once it has been written, so
 * the two agree after a failure as well as after a success.
 */
#include "control/completionsettings.h"

#include <system_error>

#include "nmea/windows1252.h"
#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"
#include "polarfiles/importparse.h"
#include "polarfiles/polarfile.h"

namespace halvane {

namespace {

// Far above the 720 lines of a polar file.
constexpr std::size_t kBaseFileBytes = 64 * 1024;

}  // namespace

CompletionSettingPaths completionSettingPaths(const std::filesystem::path &configFolder) {
  return {configFolder / "confcompleter", configFolder / "confbase.pl"};
}

SettingsFileFailures readCompletionSettings(const std::filesystem::path &configFolder,
                                            Settings &settings) {
  const CompletionSettingPaths paths = completionSettingPaths(configFolder);
  SettingsFileFailures failures;
  SettingsFileResult flag;
  // The setting changes if a flag was read; otherwise it keeps its value.
  if (const auto read = readFlagFile(paths.completeExports, flag)) settings.completeExports = *read;
  noteFailure(failures, flag);
  SettingsFileResult base;
  if (const auto bytes = readSettingsFile(paths.basePolar, kBaseFileBytes, base)) {
    // Cleared as soon as the file could be read, before its text is judged: a file that is no
    // polar, or an empty one, thus leaves no base, while a missing file never gets here and keeps
    // the cells already set.
    settings.baseCells.clear();
    if (!polarTextProblem(*bytes)) {
      PolarTable table;
      decodePolarText(*bytes, table);
      table.refreshMirror();
      if (hasAnyValue(table)) settings.baseCells = baseCellsOf(table);
    }
  }
  noteFailure(failures, base);
  return failures;
}

SettingsFileFailures writeCompletionSettings(const std::filesystem::path &configFolder,
                                             const Settings &settings) {
  SettingsFileFailures failures;
  noteFailure(
      failures,
      writeSettingsFile(completionSettingPaths(configFolder).completeExports,
                        std::string(1, static_cast<char>(settings.completeExports != 0 ? 1 : 0))));
  return failures;
}

std::optional<std::string> chooseBasePolar(const std::filesystem::path &configFolder,
                                           const std::filesystem::path &file, Settings &settings) {
  // Works on a local table, so a file that cannot be imported leaves both confbase.pl and the
  // settings untouched.
  BasePolar base = readBasePolar(file, pathToUtf8(file.filename()), settings);
  if (base.problem) return base.problem;
  const SettingsFileResult written = writeSettingsFile(
      completionSettingPaths(configFolder).basePolar, encodePolarText(base.table));
  if (written.outcome != SettingsFileResult::Outcome::done) {
    return "the base polar could not be kept in " +
           pathToUtf8(completionSettingPaths(configFolder).basePolar);
  }
  settings.baseCells = baseCellsOf(base.table);
  return std::nullopt;
}

SettingsFileFailures forgetBasePolar(const std::filesystem::path &configFolder,
                                     Settings &settings) {
  settings.baseCells.clear();
  std::error_code error;
  // With an error_code the removal does not throw, and a file that is already gone counts as no
  // error.
  std::filesystem::remove(completionSettingPaths(configFolder).basePolar, error);
  return {};
}

}  // namespace halvane
