#include "app/cli/inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/cli/clicommon.h"
#include "files/readfile.h"
#include "nmea/calchaine.h"

namespace halvane::cli {

namespace {

// Opens a named input for reading; -1 when it cannot be opened, with the reason why in `why`
// when it is no file (a folder says nothing more, as it always has). The open never waits:
// a FIFO without a writer or a device is refused at once, before a byte is read.
int openInput(const std::string &name, std::string *why = nullptr) {
  ReadableFile file(name);
  if (!file.isOpen()) {
    const std::optional<FileProblem> &problem = file.problem();
    if (why != nullptr && problem && problem->kind == FileProblemKind::refused &&
        problem->reason != kFolderInputReason) {
      *why = problem->reason;
    }
    return -1;
  }
  return file.release();
}

void printCannotRead(const std::string &name, const std::string &why = {}) {
  printError("cannot read input file '" + shownInputName(name) + "'" +
             (why.empty() ? std::string() : ": " + why));
}

}  // namespace

FdByteSource::~FdByteSource() {
  if (owned_) ::close(fd_);
}

FdByteSource::FdByteSource(int fd, bool owned) : fd_(fd), owned_(owned) {
  struct stat status {};
  regularFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  // Only a file opened here by its name: standard input's reading position is shared with
  // whoever gave it (a script may read on after the tool), so it is read, moving it as it
  // goes. A file that one read takes whole gains nothing from a mapping.
  if (regularFile_ && owned_ &&
      static_cast<std::uint64_t>(status.st_size) > LineReader::kReadSize) {
    mapped_ = std::make_unique<MappedFile>(fd_);
    if (!mapped_->usable()) mapped_.reset();
  }
}

std::string_view FdByteSource::view(std::uint64_t offset, std::size_t wanted) {
  const std::string_view bytes = mapped_->view(offset, wanted);
  const std::uint64_t end = offset + bytes.size();
  if (end <= viewedEnd_) {
    // Nothing new: the input has ended, or broken off.
    error_ = mapped_->error();
    if (beforeRead) beforeRead();
    return bytes;
  }
  if (tally != nullptr) *tally += end - viewedEnd_;
  viewedEnd_ = end;
  return bytes;
}

std::size_t FdByteSource::read(char *buffer, std::size_t size) {
  // A regular file's read never waits: what the lines gave goes out once its input ends (or
  // breaks off), before anything is said about that end, and not before every read.
  if (beforeRead && !regularFile_) beforeRead();
  for (;;) {
    const ssize_t count = ::read(fd_, buffer, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error_ = std::strerror(errno);
    if (count <= 0) {
      if (beforeRead && regularFile_) beforeRead();
      return 0;
    }
    if (tally != nullptr) *tally += static_cast<std::uint64_t>(count);
    return static_cast<std::size_t>(count);
  }
}

std::string shownInputName(std::string_view name) {
  return isStandardInput(name) ? "standard input" : escapeControlBytes(name);
}

bool checkInputs(const std::vector<std::string> &names) {
  for (const auto &name : names) {
    if (isStandardInput(name)) continue;
    std::string why;
    const int fd = openInput(name, &why);
    if (fd < 0) {
      printCannotRead(name, why);
      return false;
    }
    ::close(fd);
  }
  return true;
}

bool InputStream::open(const std::string &name, const std::function<void()> &flush,
                       std::uint64_t *tally) {
  name_ = name;
  const bool standardInput = isStandardInput(name);
  std::string why;
  const int fd = standardInput ? STDIN_FILENO : openInput(name, &why);
  if (fd < 0) {
    printCannotRead(name, why);
    return false;
  }
  source_ = std::make_unique<FdByteSource>(fd, /*owned=*/!standardInput);
  source_->beforeRead = flush;
  source_->tally = tally;
  lines_ = std::make_unique<LineReader>(*source_);
  return true;
}

bool InputStream::close(bool sentenceFound) {
  if (!source_->error().empty()) {
    printError("cannot read input file '" + shownInputName(name_) + "': " + source_->error());
    return false;
  }
  if (!sentenceFound) printError("no NMEA sentence found in " + shownInputName(name_));
  return true;
}

std::uint64_t inputsSize(const std::vector<std::string> &names) {
  std::uint64_t total = 0;
  for (const auto &name : names) {
    struct stat status {};
    if (isStandardInput(name) || ::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return 0;
    }
    total += static_cast<std::uint64_t>(status.st_size);
  }
  return total;
}

void warnOfCutLines(std::string_view command, std::size_t cutLines) {
  if (cutLines == 0) return;
  printError(std::string(command) + ": " + std::to_string(cutLines) +
             (cutLines == 1 ? " line longer than 1 MiB was cut to its first 1 MiB"
                            : " lines longer than 1 MiB were cut to their first 1 MiB"));
}

}  // namespace halvane::cli
