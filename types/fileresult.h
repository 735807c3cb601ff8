// What a file operation reports: the problem of a failed one, and the result of a save that
// writes several files (the polar, its export, the copy).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace halvane {

// Why a file operation failed, for a message to the user.
struct FileProblem {
  std::filesystem::path path;
  std::string reason;
  bool operator==(const FileProblem &) const = default;
};

// The files a save wrote and those it could not write; a failure of one file does not stop
// the others.
struct SaveResult {
  std::vector<std::filesystem::path> written;
  std::vector<FileProblem> failures;
  bool ok() const { return failures.empty(); }
};

}  // namespace halvane
