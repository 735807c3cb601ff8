// Whole-file writes that never leave a truncated file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "types/fileresult.h"

namespace halvane {

// Writes bytes to a temporary file in the folder of path, flushes it to the disk and renames
// it over path. On any failure the temporary file is removed and a file already at path stays
// as it was. Returns the problem, or nothing when the file was written.
std::optional<FileProblem> writeFileAtomically(const std::filesystem::path &path,
                                               std::string_view bytes);

}  // namespace halvane
