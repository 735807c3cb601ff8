#include "files/mappedfile.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "files/atomicfile.h"

namespace halvane {

namespace {

// The window being read in place, as the bus error handler sees it. Only one at a time.
std::atomic<bool> claimed{false};
std::atomic<char *> guardedStart{nullptr};
std::atomic<std::size_t> guardedLength{0};
// Set by the handler when the mapped file turned out shorter than its window.
std::atomic<bool> cutShort{false};

struct sigaction previousBusAction {};

std::size_t pageSize() {
  static const std::size_t size = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
  }();
  return size;
}

// A bus error inside the window means its file was cut shorter: from the faulting page to the
// window's end, the window is replaced by zero pages (mmap is a plain system call, safe here),
// so the access that faulted reads a NUL and the reader goes on to the file's new end. Any
// other bus error goes to the handler that was there before, as if this one never was.
void onBusError(int signal, siginfo_t *info, void *context) {
  char *const start = guardedStart.load();
  const std::size_t length = guardedLength.load();
  char *const at = static_cast<char *>(info->si_addr);
  if (info->si_code > 0 && start != nullptr && at >= start && at < start + length) {
    char *const page = start + static_cast<std::size_t>(at - start) / pageSize() * pageSize();
    const std::size_t rest = static_cast<std::size_t>(start + length - page);
    if (::mmap(page, rest, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      cutShort.store(true);
      return;
    }
  }
  ::sigaction(SIGBUS, &previousBusAction, nullptr);
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    if (previousBusAction.sa_sigaction != nullptr) {
      previousBusAction.sa_sigaction(signal, info, context);
      return;
    }
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
    return;
  }
  // The default action: a fault does it when the access runs again on return; a sent signal
  // is sent again.
  if (info->si_code <= 0) ::raise(signal);
}

// Installed once, with the first file read in place, and left for the process's life.
bool installHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &previousBusAction) == 0;
  }();
  return installed;
}

}  // namespace

MappedFile::MappedFile(int fd) : fd_(fd) {
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return;
  if (claimed.exchange(true)) return;
  cutShort.store(false);
  size_ = static_cast<std::uint64_t>(status.st_size);
  if (installHandler() && map(0, std::min<std::uint64_t>(kWindowBytes, size_))) {
    usable_ = true;
  } else {
    error_.clear();
    claimed.store(false);
  }
}

MappedFile::~MappedFile() {
  if (!usable_) return;
  unmap();
  claimed.store(false);
}

bool MappedFile::map(std::uint64_t from, std::size_t length) {
  unmap();
  void *const window =
      ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, static_cast<off_t>(from));
  if (window == MAP_FAILED) {
    error_ = errnoText(errno);
    return false;
  }
  window_ = static_cast<char *>(window);
  length_ = length;
  start_ = from;
  guardedLength.store(length_);
  guardedStart.store(window_);
  return true;
}

void MappedFile::unmap() {
  if (window_ == nullptr) return;
  guardedStart.store(nullptr);
  guardedLength.store(0);
  ::munmap(window_, length_);
  window_ = nullptr;
  length_ = 0;
}

std::string_view MappedFile::view(std::uint64_t offset, std::size_t wanted) {
  const std::uint64_t windowEnd = start_ + length_;
  const bool shorter = cutShort.load();
  if (window_ == nullptr || shorter || offset < start_ || offset + wanted > windowEnd) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
      error_ = errnoText(errno);
      return {};
    }
    size_ = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (offset >= size_) return {};
    const std::uint64_t end = std::min(offset + wanted, size_);
    if (window_ == nullptr || offset < start_ || end > windowEnd) {
      const std::uint64_t from = offset / pageSize() * pageSize();
      const std::uint64_t length =
          std::min<std::uint64_t>(std::max<std::uint64_t>(kWindowBytes, end - from), size_ - from);
      if (!map(from, static_cast<std::size_t>(length))) return {};
    }
  }
  const std::uint64_t stop = std::min(start_ + length_, size_);
  if (offset >= stop) return {};
  return {window_ + (offset - start_), static_cast<std::size_t>(stop - offset)};
}

}  // namespace halvane
