/*
 * Replaces a file in one step: the bytes go to a temporary file, are pushed to the disk, and only
 * then take the target's name by a rename. Each failure after the opening removes the temporary
 * file and is reported against the target path.
 */
#include "polarfiles/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define HALVANE_HAVE_FSYNC 1
#endif

namespace halvane {

namespace {

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The temporary file beside the target: hidden, and with an extension no listing matches.
std::filesystem::path temporaryPathFor(const std::filesystem::path &path) {
  // For example, polar.pl becomes .polar.pl.tmp in the same folder, which keeps the rename within
  // one directory.
  std::filesystem::path temporary = path;
  std::string name = path.filename().string();
  name.insert(name.begin(), '.');
  name.append(".tmp");
  temporary.replace_filename(name);
  return temporary;
}

}  // namespace

std::optional<FileProblem> writeFileAtomically(const std::filesystem::path &path,
                                               std::string_view bytes) {
  if (path.filename().empty()) return FileProblem{path, "not a file name"};
  const std::filesystem::path temporary = temporaryPathFor(path);
  std::FILE *file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return FileProblem{path, errnoText(errno)};

  // The error code is passed in by value, because fclose and remove may overwrite errno.
  auto fail = [&](int error) {
    std::fclose(file);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return FileProblem{path, errnoText(error)};
  };
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return fail(errno != 0 ? errno : EIO);
  }
  // fsync sees only what has left the stdio buffer, so the flush must come first.
  if (std::fflush(file) != 0) return fail(errno != 0 ? errno : EIO);
#ifdef HALVANE_HAVE_FSYNC
  // The rename below must never publish a file whose bytes are still only in memory.
  if (::fsync(fileno(file)) != 0) return fail(errno);
#endif
  // The stream is gone even when fclose fails, so fail, which would close it again, cannot be used
  // here.
  if (std::fclose(file) != 0) {
    const int error = errno != 0 ? errno : EIO;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return FileProblem{path, errnoText(error)};
  }

  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return FileProblem{path, renamed.message()};
  }
  return std::nullopt;
}

}  // namespace halvane
