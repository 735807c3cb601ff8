/*
 * Picks the export sub-folder by number; 0 and unknown values give "ocpn".
 */
#include "types/settings.h"

namespace halvane {

const char *exportFolderFor(std::uint8_t exportType) {
  switch (exportType) {
    case 1:
      return "maxs";
    case 2:
      return "qtv";
    default:
      return "ocpn";
  }
}

}  // namespace halvane
