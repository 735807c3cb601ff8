// Any bytes as a file to import, of every type and as a csv file, snapped and interpolated:
// the import either refuses it or gives a polar, the raw store of a table stays within its
// bounds, every interpolated cell holds a boat speed above 0, and the type found from the
// content reads the file or refuses it like any other type. The same bytes as a base polar
// complete the polar they make: recorded cells keep their texts, every completed cell holds a
// boat speed above 0, and the completed export is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nmea/GPS.h"
#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"
#include "polarfiles/importparse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace halvane;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  Settings settings;
  for (const char *name : {"polar.pol", "polar.csv"}) {
    for (std::uint8_t type = 0; type < 4; ++type) {
      importPolar(bytes, static_cast<ImportType>(type), name, settings);
      const ImportedPolar smooth = importPolar(bytes, static_cast<ImportType>(type), name, settings,
                                               ImportPlacement::Interpolate);
      if (smooth.problem || type == static_cast<std::uint8_t>(ImportType::Halvane)) continue;
      for (int c = 1; c <= kPolarColumns; ++c) {
        for (int r = 1; r <= kPolarRows; ++r) {
          const std::string &text = smooth.table.cellText(c, r);
          if (!text.empty() && !(textToReal(text) > 0)) std::abort();
        }
      }
    }
    if (const auto type = detectImportType(bytes, name, settings)) {
      importPolar(bytes, *type, name, settings, ImportPlacement::Interpolate);
    }
    const BasePolar base = importBasePolar(bytes, name, settings);
    if (!base.problem) {
      const ImportedPolar recorded = importPolar(bytes, ImportType::Maxsea, name, settings);
      for (const PolarTable *with : {&base.table, static_cast<const PolarTable *>(nullptr)}) {
        const CompletedPolar completed = completedPolar(recorded.table, with);
        for (int c = 1; c <= kPolarColumns; ++c) {
          for (int r = 1; r <= kPolarRows; ++r) {
            const std::string &own = recorded.table.cellText(c, r);
            const std::string &text = completed.table.cellText(c, r);
            if (textToReal(own) > 0 && text != own) std::abort();
            if (!text.empty() && !(textToReal(text) > 0) && text != own) std::abort();
          }
        }
        completedExportText(completed.table, 2);
      }
    }
    const TableImport raw = parseTableImport(bytes, importSeparator(ImportType::Maxsea, name));
    if (raw.problem) continue;
    const ImportStore &store = raw.store;
    if (store.lines.size() > static_cast<std::size_t>(kMaxImportDataLines) + 1) std::abort();
    if (store.columnsToUse < 2 || store.columnsToUse > kMaxImportFields) std::abort();
    if (store.lineNumbers.size() != store.lines.size()) std::abort();
    for (const auto &line : store.lines) {
      if (line.size() != static_cast<std::size_t>(store.columnsToUse)) std::abort();
    }
  }
  return 0;
}
