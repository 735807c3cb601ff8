/*
 * Runs a program through the shell, collects its output and exit code, and compares texts with
 * golden files. Standard output comes through a pipe while standard error goes to a file in a
 * temporary folder, so reading one stream to its end cannot block the program on the other. That
 * file is read after pclose has waited for the shell, and before the folder's destructor removes
 * it.
 */
#include "support/runcli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace halvane::testing {

namespace {

std::string quoted(const std::string &word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'') {
      // Closes the quoted string, adds an escaped quote and opens it again: it's becomes
      // 'it'\''s'.
      q += "'\\''";
    } else {
      q.push_back(c);
    }
  }
  return q + "'";
}

}  // namespace

// A file that cannot be opened reads as an empty string, without an error.
std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CliRun runCli(const std::vector<std::string> &arguments) {
  return runProgram(HALVANE_CLI, arguments);
}

CliRun runProgram(const std::string &program, const std::vector<std::string> &arguments) {
  TemporaryFolder folder;
  // Readable by an unprivileged run too.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const auto errPath = folder.path() / "stderr";
  std::string command = quoted(program);
  for (const auto &argument : arguments) command += " " + quoted(argument);
  // With /dev/null as input, a program that reads meets the end at once instead of waiting.
  command += " 2>" + quoted(errPath.string()) + " </dev/null";
  CliRun run;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // A program the shell cannot find gives 127; -1 means the shell itself did not exit normally.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = readFile(errPath);
  return run;
}

void expectMatchesGolden(const std::string &text, const std::filesystem::path &golden) {
  const char *bless = std::getenv("HALVANE_BLESS");
  if (bless != nullptr && std::string(bless) == "1") {
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing (HALVANE_BLESS=1 writes it)";
  const std::string expected = readFile(golden);
  if (text == expected) return;
  // Point at the first line that differs rather than dumping both texts.
  std::size_t line = 1, i = 0;
  // Stops at the shorter text's end when one begins with the other.
  while (i < text.size() && i < expected.size() && text[i] == expected[i]) {
    if (text[i] == '\n') ++line;
    ++i;
  }
  auto lineAt = [](const std::string &s, std::size_t at) {
    // Searching from at - 1 passes over a newline at the position itself, which ends that line: in
    // "ab\ncd", 2 gives "ab" and 4 gives "cd".
    const auto begin = s.rfind('\n', at == 0 ? 0 : at - 1);
    const auto from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
    return s.substr(from, s.find('\n', from) - from);
  };
  ADD_FAILURE() << golden.filename() << " differs at line " << line
                << "\n  expected: " << lineAt(expected, i) << "\n  actual:   " << lineAt(text, i);
}

TemporaryFolder::TemporaryFolder() {
  // mkdtemp makes the folder exclusively: no two tests, in this process or another, share one.
  std::string pattern = (std::filesystem::temp_directory_path() /
                         ("halvane-test-" + std::to_string(getpid()) + "-XXXXXX"))
                            .string();
  // mkdtemp fills in the Xs in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace halvane::testing
