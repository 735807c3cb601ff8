// Any bytes as a file to import, of every type and as a csv file: the import either refuses
// it or gives a polar, and the raw store of a table stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "polarfiles/importparse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace halvane;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  Settings settings;
  for (const char *name : {"polar.pol", "polar.csv"}) {
    for (std::uint8_t type = 0; type < 4; ++type) {
      importPolar(bytes, static_cast<ImportType>(type), name, settings);
    }
    const TableImport raw = parseTableImport(bytes, importSeparator(ImportType::Maxsea, name));
    if (raw.problem) continue;
    const ImportStore &store = raw.store;
    if (store.lines.size() > static_cast<std::size_t>(kMaxImportDataLines) + 1) std::abort();
    if (store.columnsToUse < 2 || store.columnsToUse > kMaxImportFields) std::abort();
    for (const auto &line : store.lines) {
      if (line.size() != static_cast<std::size_t>(store.columnsToUse)) std::abort();
    }
  }
  return 0;
}
