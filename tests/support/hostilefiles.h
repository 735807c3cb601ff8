// What a careless user or an attacker leaves where the program writes: FIFOs, devices,
// sockets, read-only files; and the means to see a write fail in the middle or to act as a
// user without root's rights.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/runcli.h"

namespace halvane::testing {

// The user that unprivileged runs take when the tests run as root.
inline constexpr unsigned kUnprivilegedId = 65534;

bool runningAsRoot();

void makeFifo(const std::filesystem::path &path);
void makeSocket(const std::filesystem::path &path);
// A character device at path (the null device's numbers) when the user may make one;
// otherwise nothing is made and false is returned.
bool makeDevice(const std::filesystem::path &path);

// Runs work in a child process as a user without root's rights (kUnprivilegedId when the
// tests run as root, the user itself otherwise) and returns its result, or -1 when the child
// could not run. Permission bits then hold as they do for a skipper.
int runUnprivileged(const std::function<int()> &work);

// runCli as a user without root's rights (see runUnprivileged).
CliRun runCliUnprivileged(const std::vector<std::string> &arguments);

// Opens a folder (and what it holds) to every user, for the unprivileged runs.
void openToEveryone(const std::filesystem::path &folder);

// While it lives, no file of this process can grow beyond `bytes`: a write past it fails with
// EFBIG, as one on a full disk fails, instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

 private:
  unsigned long long previousSoft_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace halvane::testing
