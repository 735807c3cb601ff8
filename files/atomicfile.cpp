#include "files/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

namespace halvane {

namespace {

constexpr std::string_view kTemporaryExtension = ".tmp";
constexpr std::size_t kRandomLetters = 6;
// "." + stem + "." + six letters + ".tmp"
constexpr std::size_t kTemporaryOverhead = 1 + 1 + kRandomLetters + kTemporaryExtension.size();
constexpr int kCreationAttempts = 100;
// A temporary file that no write holds and that has not changed for this long was left by a
// write that was killed: far longer than any save takes between creating its temporary file
// and locking it.
constexpr std::time_t kAbandonedAfterSeconds = 60;

FileProblem problemAt(const std::filesystem::path &path, std::string reason, FileProblemKind kind) {
  return FileProblem{path, std::move(reason), kind};
}

// The part of the target's name that its temporary names start with: the whole name, cut
// short when a temporary name would not fit the host's limit.
std::string temporaryStem(const std::string &name) {
  const std::size_t room = hostNameLimit() - kTemporaryOverhead;
  return name.size() <= room ? name : name.substr(0, room);
}

bool isRandomLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True for the temporary names of a write of the target whose stem this is.
bool isTemporaryNameOf(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kTemporaryOverhead) return false;
  if (name.front() != '.' || name.substr(1, stem.size()) != stem) return false;
  const std::string_view rest = name.substr(1 + stem.size());
  if (rest.front() != '.' || !rest.ends_with(kTemporaryExtension)) return false;
  for (const char c : rest.substr(1, kRandomLetters)) {
    if (!isRandomLetter(c)) return false;
  }
  return true;
}

std::string randomLetters() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string letters;
  for (std::size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[pick(generator)];
  return letters;
}

std::string_view notAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

bool sameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The target as the folder holds it now, and whether it may be replaced.
struct Target {
  std::string name;  // the file name inside the folder
  bool exists = false;
  struct stat status {};  // of the name itself (a link is not followed)
};

// Opens the target's folder and checks the target; folder is -1 when it could not be opened.
std::optional<FileProblem> checkTarget(const std::filesystem::path &path,
                                       std::span<const std::filesystem::path> inputs, int &folder,
                                       Target &target) {
  folder = -1;
  if (path.native().find('\0') != std::string::npos) {
    return problemAt(path, "the name holds a NUL byte", FileProblemKind::refused);
  }
  target.name = path.filename().native();
  if (target.name.empty() || target.name == "." || target.name == "..") {
    return problemAt(path, "not a file name", FileProblemKind::refused);
  }
  std::filesystem::path folderPath = path.parent_path();
  if (folderPath.empty()) folderPath = ".";
  folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return problemAt(path, errnoText(errno), FileProblemKind::cannotCreate);

  if (::fstatat(folder, target.name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return problemAt(path, errnoText(errno), FileProblemKind::cannotCreate);
  }
  target.exists = true;
  const mode_t mode = target.status.st_mode;
  if (!S_ISREG(mode) && !S_ISLNK(mode)) {
    return problemAt(path, std::string(notAFileReason(mode)), FileProblemKind::refused);
  }
  for (const auto &input : inputs) {
    struct stat followed {};
    struct stat itself {};
    const bool isInput =
        (::stat(input.c_str(), &followed) == 0 && sameFile(followed, target.status)) ||
        (::lstat(input.c_str(), &itself) == 0 && sameFile(itself, target.status));
    if (isInput) {
      return problemAt(path, "it is an input of this command", FileProblemKind::refused);
    }
  }
  // A rename only needs the folder's permission: a file the user may not write would be
  // replaced all the same, so it is checked here.
  if (S_ISREG(mode) && ::faccessat(folder, target.name.c_str(), W_OK, AT_EACCESS) != 0) {
    return problemAt(path, errnoText(errno), FileProblemKind::cannotCreate);
  }
  return std::nullopt;
}

// True when the file has not changed for kAbandonedAfterSeconds.
bool untouchedForLong(const struct stat &status) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - status.st_mtim.tv_sec >= kAbandonedAfterSeconds;
}

// Removes the temporary files of earlier writes of the target that were killed before they
// could rename or remove them. A write in progress holds a lock on its temporary file from
// just after creating it; one that is not locked yet has only just been made, so a temporary
// file is removed only when it can be locked and has not changed for a long time. Links and
// anything else that is not a regular file are left alone.
void removeAbandonedTemporaries(int folder, std::string_view stem) {
  const int listing = ::dup(folder);
  if (listing < 0) return;
  DIR *entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  ::rewinddir(entries);
  while (const dirent *entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!isTemporaryNameOf(name, stem)) continue;
    const int file =
        ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && untouchedForLong(status) &&
        ::flock(file, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(folder, entry->d_name, 0);
    }
    ::close(file);
  }
  ::closedir(entries);
}

}  // namespace

std::size_t hostNameLimit() { return NAME_MAX; }

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::optional<FileProblem> writeTargetProblem(const std::filesystem::path &path,
                                              std::span<const std::filesystem::path> inputs) {
  int folder = -1;
  Target target;
  auto problem = checkTarget(path, inputs, folder, target);
  if (folder >= 0) ::close(folder);
  return problem;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path,
                                   std::span<const std::filesystem::path> inputs)
    : path_(std::move(path)) {
  open(inputs, false);
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path, bool privateFile)
    : path_(std::move(path)) {
  open({}, privateFile);
}

void AtomicFileWriter::open(std::span<const std::filesystem::path> inputs, bool privateFile) {
  Target target;
  problem_ = checkTarget(path_, inputs, folder_, target);
  if (problem_) return;

  const std::string stem = temporaryStem(target.name);
  removeAbandonedTemporaries(folder_, stem);
  int error = EEXIST;
  for (int attempt = 0; attempt < kCreationAttempts && file_ < 0 && error == EEXIST; ++attempt) {
    const std::string name = "." + stem + "." + randomLetters() + std::string(kTemporaryExtension);
    file_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     privateFile ? 0600 : 0666);
    error = errno;
    if (file_ >= 0) temporaryName_ = name;
  }
  if (file_ < 0) {
    problem_ = problemAt(path_, errnoText(error), FileProblemKind::cannotCreate);
    return;
  }
  // Held until the rename: tells a later write that this temporary file is still in use. A
  // write looking for abandoned files may hold the lock for an instant: this one waits.
  while (::flock(file_, LOCK_EX) != 0 && errno == EINTR) {}
  if (privateFile) {
    // The umask may only take permissions away; nothing else is given.
    if (::fchmod(file_, 0600) != 0) fail(errno);
    return;
  }
  if (target.exists && S_ISREG(target.status.st_mode)) {
    // The new file takes the place of the old one with its permissions (and its owner and
    // group, where the user may give them).
    if (::fchmod(file_, target.status.st_mode & 07777) != 0) {
      fail(errno);
      return;
    }
    if ((target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid()) &&
        ::fchown(file_, target.status.st_uid, target.status.st_gid) != 0) {
      // Not allowed: the file keeps the user's own owner and group.
    }
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  abandon();
  if (folder_ >= 0) ::close(folder_);
}

void AtomicFileWriter::abandon() {
  if (file_ >= 0) {
    ::close(file_);
    file_ = -1;
  }
  if (!temporaryName_.empty() && folder_ >= 0) {
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
    temporaryName_.clear();
  }
}

void AtomicFileWriter::fail(int error) {
  problem_ = problemAt(path_, errnoText(error != 0 ? error : EIO), FileProblemKind::failed);
  abandon();
}

bool AtomicFileWriter::write(std::string_view bytes) {
  while (!problem_ && !bytes.empty()) {
    const ssize_t written = ::write(file_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  return !problem_;
}

std::optional<FileProblem> AtomicFileWriter::commit() {
  if (problem_) return problem_;
  if (file_ < 0) {
    problem_ = problemAt(path_, "already written", FileProblemKind::failed);
    return problem_;
  }
  // The rename must never publish a file whose bytes are still only in memory.
  if (!synced_ && ::fsync(file_) != 0) {
    fail(errno);
    return problem_;
  }
  const int file = std::exchange(file_, -1);
  if (::close(file) != 0) {
    fail(errno);
    return problem_;
  }
  const std::string name = path_.filename().native();
  if (::renameat(folder_, temporaryName_.c_str(), folder_, name.c_str()) != 0) {
    fail(errno);
    return problem_;
  }
  temporaryName_.clear();
  // The rename itself reaches the disk with the folder; a file system that cannot sync a
  // folder has still renamed the file, so its answer changes nothing.
  ::fsync(folder_);
  return std::nullopt;
}

std::vector<std::optional<FileProblem>> AtomicFileWriter::commitTogether(
    std::span<AtomicFileWriter *const> writers) {
#if defined(__linux__)
  // The write-back of every file starts before the first sync waits, so the disk takes all
  // their bytes, and the file system their metadata, at once.
  for (AtomicFileWriter *writer : writers) {
    if (!writer->problem_ && writer->file_ >= 0) {
      ::sync_file_range(writer->file_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  }
#endif
  for (AtomicFileWriter *writer : writers) {
    if (writer->problem_ || writer->file_ < 0) continue;
    if (::fsync(writer->file_) != 0) {
      writer->fail(errno);
    } else {
      writer->synced_ = true;
    }
  }
  std::vector<std::optional<FileProblem>> problems;
  problems.reserve(writers.size());
  for (AtomicFileWriter *writer : writers) problems.push_back(writer->commit());
  return problems;
}

std::optional<FileProblem> appendToFile(const std::filesystem::path &path, std::string_view bytes,
                                        std::span<const std::filesystem::path> inputs) {
  int folder = -1;
  Target target;
  std::optional<FileProblem> problem = checkTarget(path, inputs, folder, target);
  if (!problem && target.exists && S_ISLNK(target.status.st_mode)) {
    problem = problemAt(path, "it is a symbolic link", FileProblemKind::refused);
  }
  if (problem) {
    if (folder >= 0) ::close(folder);
    return problem;
  }
  // The name may change between the check and the open: a link is still not followed, a FIFO
  // does not hold the open (a regular file ignores O_NONBLOCK), and whatever was opened must
  // be a regular file before a byte goes into it.
  const int file = ::openat(
      folder, target.name.c_str(),
      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  const int openError = errno;
  ::close(folder);
  if (file < 0) {
    if (openError == ELOOP) {
      return problemAt(path, "it is a symbolic link", FileProblemKind::refused);
    }
    return problemAt(path, errnoText(openError), FileProblemKind::cannotCreate);
  }
  struct stat opened {};
  if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    const mode_t mode = opened.st_mode;
    ::close(file);
    return problemAt(path, std::string(notAFileReason(mode)), FileProblemKind::refused);
  }
  // A second name of the same file may stand anywhere (a hard link to a file outside the
  // folder): what is appended here would land there too.
  if (opened.st_nlink > 1) {
    ::close(file);
    return problemAt(path, std::string(kSeveralLinksReason), FileProblemKind::refused);
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(file);
      return problemAt(path, errnoText(error), FileProblemKind::failed);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(file) != 0) return problemAt(path, errnoText(errno), FileProblemKind::failed);
  return std::nullopt;
}

namespace {

bool renameUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool linkUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP;
}

FileProblem nameTaken(const std::filesystem::path &to) {
  return problemAt(to, "a file of that name exists already", FileProblemKind::refused);
}

bool nameTakenNow(const std::filesystem::path &to) {
  struct stat status {};
  return ::lstat(to.c_str(), &status) == 0 || errno != ENOENT;
}

}  // namespace

std::optional<FileProblem> renameByLinking(const std::filesystem::path &from,
                                           const std::filesystem::path &to) {
  if (::link(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    if (error == EEXIST) return nameTaken(to);
    if (!linkUnsupported(error)) return problemAt(from, errnoText(error), FileProblemKind::failed);
    // No hard links here: the name checked just before a plain rename.
    if (nameTakenNow(to)) return nameTaken(to);
    if (::rename(from.c_str(), to.c_str()) != 0) {
      return problemAt(from, errnoText(errno), FileProblemKind::failed);
    }
    return std::nullopt;
  }
  if (::unlink(from.c_str()) != 0) {
    // The old name stays: the new one goes again, so that the file keeps one name.
    const int error = errno;
    ::unlink(to.c_str());
    return problemAt(from, errnoText(error), FileProblemKind::failed);
  }
  return std::nullopt;
}

std::optional<FileProblem> renameWithoutReplacing(const std::filesystem::path &from,
                                                  const std::filesystem::path &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return std::nullopt;
  }
  const int error = errno;
  if (error == EEXIST) return nameTaken(to);
  if (renameUnsupported(error)) return renameByLinking(from, to);
  return problemAt(from, errnoText(error), FileProblemKind::failed);
}

std::optional<FileProblem> writeFileAtomically(const std::filesystem::path &path,
                                               std::string_view bytes,
                                               std::span<const std::filesystem::path> inputs) {
  AtomicFileWriter writer(path, inputs);
  writer.write(bytes);
  return writer.commit();
}

std::optional<FileProblem> writePrivateFileAtomically(const std::filesystem::path &path,
                                                      std::string_view bytes) {
  AtomicFileWriter writer(path, true);
  writer.write(bytes);
  return writer.commit();
}

}  // namespace halvane
