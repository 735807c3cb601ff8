#include "files/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace halvane {

namespace {

// Opens (or makes) the lock file of the folder; -1 when there is none to be had. A link at
// its name is not followed, a FIFO does not hold the open, and only a regular file serves.
int openLockFile(const std::filesystem::path &folder, std::string_view name) {
  const std::string path = (folder / std::string(name)).native();
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int file = ::open(path.c_str(), O_RDWR | kFlags, 0666);
  // A folder the user may only read still has a lock for the readers.
  if (file < 0 && (errno == EACCES || errno == EROFS)) {
    file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  if (file < 0) return -1;
  struct stat status {};
  if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(file);
    return -1;
  }
  return file;
}

bool lockFile(int file, int operation) {
  while (::flock(file, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path &folder) {
  file_ = openLockFile(folder, kFolderLockName);
  if (file_ >= 0 && !lockFile(file_, LOCK_EX)) {
    ::close(file_);
    file_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (file_ >= 0) ::close(file_);  // closing the file releases the lock
}

FolderPresence::FolderPresence(const std::filesystem::path &folder) {
  file_ = openLockFile(folder, kFolderPresenceName);
  if (file_ < 0) return;
  // Every program present holds a shared lock: an exclusive one is to be had only when no
  // other is there. It is then turned into a shared one at once.
  othersPresent_ = ::flock(file_, LOCK_EX | LOCK_NB) != 0;
  if (!lockFile(file_, LOCK_SH)) {
    ::close(file_);
    file_ = -1;
  }
}

FolderPresence::~FolderPresence() {
  if (file_ >= 0) ::close(file_);
}

}  // namespace halvane
