// Any bytes as a .pl file: read into a table, mirrored, written again and read back, which
// must give the same cells; bytes accepted as a polar file are still accepted once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "polarfiles/exports.h"
#include "polarfiles/polarfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  halvane::PolarTable table;
  halvane::decodePolarText(bytes, table);
  table.refreshMirror();
  const std::string written = halvane::encodePolarText(table);
  halvane::PolarTable again;
  halvane::decodePolarText(written, again);
  for (int c = 1; c <= halvane::kPolarColumns; ++c) {
    for (int r = 1; r <= halvane::kPolarRows; ++r) {
      if (again.cellText(c, r) != table.cellText(c, r)) std::abort();
    }
  }
  // What every load accepts stays acceptable once saved again.
  if (!halvane::polarTextProblem(bytes) && halvane::polarTextProblem(written)) std::abort();
  for (std::uint8_t type = 0; type < 3; ++type) halvane::exportText(table, type);
  return 0;
}
