// A base polar read from any file the import reads, for the completed exports.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// A base polar from the bytes of any file the import reads, of the type its content shows: a
// .pl as it is, a table of other software interpolated onto the grid (every cell inside the
// table's range of wind speeds and angles; a designer's table rarely has a value on every
// grid point, so snapping would leave most of the grid empty). Refused with the import's
// message, or when no value reaches the grid.
struct BasePolar {
  PolarTable table;
  std::optional<std::string> problem;  // what is wrong, without the file's name
};
BasePolar importBasePolar(std::string_view bytes, std::string_view fileName,
                          const Settings &settings);
// The same from the file at `path`, read as the import reads it (a file it cannot read refused
// with its reason); `fileName` is the name its type is told by.
BasePolar readBasePolar(const std::filesystem::path &path, std::string_view fileName,
                        const Settings &settings);

}  // namespace halvane
