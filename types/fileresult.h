// What a file operation reports: the problem of a failed one, and the result of a save that
// writes several files (the polar, its export, the copy).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace halvane {

// What kind of failure a file operation met.
enum class FileProblemKind : std::uint8_t {
  failed,        // the file could not be written or read: the file system's answer
  cannotCreate,  // nothing could be created there (a missing folder, no permission)
  refused,       // the name was refused before anything was written: it is not a file that
                 // may be replaced (a folder, a device, a FIFO, a socket), or it is an input
};

// Why a file operation failed, for a message to the user.
struct FileProblem {
  std::filesystem::path path;
  std::string reason;
  FileProblemKind kind = FileProblemKind::failed;
  bool operator==(const FileProblem &) const = default;
};

// The files a save wrote and those it could not write; a failure of one file does not stop
// the others.
struct SaveResult {
  std::vector<std::filesystem::path> written;
  std::vector<FileProblem> failures;
  bool ok() const { return failures.empty(); }
  // True when a failure was a refused name rather than a failed write.
  bool refused() const {
    for (const FileProblem &failure : failures) {
      if (failure.kind == FileProblemKind::refused) return true;
    }
    return false;
  }
};

}  // namespace halvane
