// Running halvane-cli from a test and comparing its output with a golden file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace halvane::testing {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs halvane-cli with the arguments (each passed as one word, no shell expansion).
CliRun runCli(const std::vector<std::string> &arguments);

// Runs a program (found on the PATH) the same way.
CliRun runProgram(const std::string &program, const std::vector<std::string> &arguments);

// Compares text with the golden file; with HALVANE_BLESS=1 in the environment the golden file
// is rewritten instead (say in the commit why an expected file changed).
void expectMatchesGolden(const std::string &text, const std::filesystem::path &golden);

std::string readFile(const std::filesystem::path &path);

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace halvane::testing
