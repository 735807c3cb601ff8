/*
 * Builds the path of a polar by adding ".pl" as text: "a.b" gives "a.b.pl".
 */
#include "polarfiles/polarstore.h"

namespace halvane {

std::filesystem::path polarFilePath(const PolarStore &store, std::string_view name) {
  return store.polarFolder / (std::string(name) + ".pl");
}

}  // namespace halvane
