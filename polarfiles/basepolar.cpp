/*
 * Turns a file's bytes into a base polar by detecting their type, importing them with
 * interpolation and checking that a value landed on the grid. Each refusal is reported through
 * problem.
 */
#include "polarfiles/basepolar.h"

#include <utility>

#include "polarfiles/completion.h"
#include "polarfiles/importparse.h"

namespace halvane {

BasePolar readBasePolar(const std::filesystem::path &path, std::string_view fileName,
                        const Settings &settings) {
  const ImportFileRead read = readImportFile(path);
  if (read.problem) {
    BasePolar refused;
    refused.problem = read.problem;
    return refused;
  }
  return importBasePolar(read.bytes, fileName, settings);
}

BasePolar importBasePolar(std::string_view bytes, std::string_view fileName,
                          const Settings &settings) {
  BasePolar base;
  const std::optional<ImportType> type = detectImportType(bytes, fileName, settings);
  if (!type) {
    base.problem = "it is empty, not a polar table";
    return base;
  }
  ImportedPolar imported =
      importPolar(bytes, *type, fileName, settings, ImportPlacement::Interpolate);
  if (imported.problem) {
    base.problem = std::move(imported.problem);
    return base;
  }
  base.table = std::move(imported.table);
  // Brings the numeric mirror in line with the imported texts before the table is handed out.
  base.table.refreshMirror();
  // The table is still returned here, so callers must test problem, not the table.
  if (!hasAnyValue(base.table)) base.problem = "no value of it falls on the polar grid";
  return base;
}

}  // namespace halvane
