/*
 * Makes the special files and the restricted conditions in which tests watch file writes fail.
 * Permission bits do not hold root back, so both unprivileged runners give up root first: one in a
 * forked child that calls a function, the other by starting the CLI through setpriv. Folders that
 * root made for such a run need openToEveryone before it.
 */
#include "support/hostilefiles.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace halvane::testing {

bool runningAsRoot() { return ::geteuid() == 0; }

void makeFifo(const std::filesystem::path &path) {
  // A failed assertion leaves this helper only; the calling test runs on.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path << ": " << std::strerror(errno);
}

void makeSocket(const std::filesystem::path &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because the copy takes the closing NUL too: a 108-byte sun_path holds 107
  // characters.
  ASSERT_LT(path.native().size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0)
      << path << ": " << std::strerror(errno);
  ::close(fd);  // the socket file stays
}

bool makeDevice(const std::filesystem::path &path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

int runUnprivileged(const std::function<int()> &work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The user changes last: after setuid has dropped root, the groups could no longer be changed.
    if (runningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                            ::setuid(kUnprivilegedId) != 0)) {
      ::_exit(126);
    }
    ::_exit(work());
  }
  int status = 0;
  // Only the low eight bits of work's result arrive (256 reads as 0); a child killed by a signal
  // gives -1.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

CliRun runCliUnprivileged(const std::vector<std::string> &arguments) {
  if (!runningAsRoot()) return runCli(arguments);
  const std::string id = std::to_string(kUnprivilegedId);
  std::vector<std::string> words = {"--reuid=" + id, "--regid=" + id, "--clear-groups", "--",
                                    HALVANE_CLI};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return runProgram("setpriv", words);
}

void openToEveryone(const std::filesystem::path &folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    // permissions() follows links, so it would change a target that may lie outside the folder.
    if (entry.is_symlink()) continue;
    std::filesystem::permissions(entry.path(), entry.is_directory()
                                                   ? std::filesystem::perms::all
                                                   : std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  }
}

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  // Ignored before the limit drops, since the signal's default action ends the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previousSoft_ = limit.rlim_cur;
  // Only the soft limit moves; with the hard one untouched, the destructor may raise it again
  // without root.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(previousSoft_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace halvane::testing
