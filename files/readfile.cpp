/*
 * Opens a path for reading and keeps the descriptor only after the open file itself has passed the
 * checks for kind and links. The constructor leaves either a descriptor in file_ or a reason in
 * problem_, and read() and lastByte() give nothing without a descriptor. A later read failure also
 * sets problem_, but the file then stays open.
 */
#include "files/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "files/atomicfile.h"

namespace halvane {

ReadableFile::ReadableFile(const std::filesystem::path &path, ReadOptions options) : path_(path) {
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!options.followLinks) flags |= O_NOFOLLOW;
  const int file = ::open(path.c_str(), flags);
  if (file < 0) {
    // Saved at once, since building the problem below copies the path and may change errno.
    const int error = errno;
    missing_ = error == ENOENT;
    // When links are followed, ELOOP means too many links in a row, which is a failure of the
    // system and no refusal of ours.
    if (error == ELOOP && !options.followLinks) {
      problem_ = FileProblem{path, "it is a symbolic link", FileProblemKind::refused};
    } else {
      problem_ = FileProblem{path, errnoText(error), FileProblemKind::failed};
    }
    return;
  }
  struct stat status {};
  // Asked of the descriptor, not the name, so the answer holds for the very file that will be
  // read, even if the name is replaced meanwhile.
  if (::fstat(file, &status) != 0) {
    problem_ = FileProblem{path, errnoText(errno), FileProblemKind::failed};
    ::close(file);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    problem_ = FileProblem{
        path, std::string(S_ISDIR(status.st_mode) ? kFolderInputReason : kNotRegularInputReason),
        FileProblemKind::refused};
    ::close(file);
    return;
  }
  if (options.singleLinkOnly && status.st_nlink > 1) {
    problem_ = FileProblem{path, std::string(kSeveralLinksReason), FileProblemKind::refused};
    ::close(file);
    return;
  }
  // A regular file ignores O_NONBLOCK; it is dropped all the same, so that nothing that reads
  // the descriptor ever sees EAGAIN.
  const int current = ::fcntl(file, F_GETFL);
  if (current >= 0) ::fcntl(file, F_SETFL, current & ~O_NONBLOCK);
  file_ = file;
  size_ = static_cast<std::uint64_t>(status.st_size);
}

ReadableFile::~ReadableFile() {
  if (file_ >= 0) ::close(file_);
}

// A result of 0 is the end or a failure, and only problem() tells them apart. Fewer bytes than
// asked for do not mean the end.
std::size_t ReadableFile::read(char *buffer, std::size_t size) {
  if (file_ < 0) return 0;
  for (;;) {
    const ssize_t count = ::read(file_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    problem_ = FileProblem{path_, errnoText(errno), FileProblemKind::failed};
    return 0;
  }
}

std::optional<char> ReadableFile::lastByte() {
  if (file_ < 0 || size_ == 0) return std::nullopt;
  char last = 0;
  for (;;) {
    // size_ dates from the opening: if the file has shrunk since, pread finds nothing there and no
    // byte is given.
    const ssize_t count = ::pread(file_, &last, 1, static_cast<off_t>(size_ - 1));
    if (count == 1) return last;
    if (count < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

// With file_ at -1 the destructor closes nothing and isOpen() turns false.
int ReadableFile::release() { return std::exchange(file_, -1); }

}  // namespace halvane
