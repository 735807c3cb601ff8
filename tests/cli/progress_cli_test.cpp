// The progress line of the long commands on a real terminal (a pseudo-terminal pair): shown on
// standard error when it is a terminal, never in a pipe, never between the lines of an output
// that goes to the same terminal; erased at the end; the output itself unchanged.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/runcli.h"

namespace halvane {
namespace {

using testing::CliRun;
using testing::readFile;
using testing::runCli;
using testing::TemporaryFolder;

const std::string kLog = std::string(HALVANE_TEST_DATA) + "/nmea/simulated-30min.log";
const std::string kDemoPolar = std::string(HALVANE_TEST_DATA) + "/../../app/demo/demo-boat.pl";

struct TerminalRun {
  int exitCode = -1;
  std::string terminal;  // what the command wrote on the terminal
};

// Runs halvane-cli with its standard error on a terminal, and its standard output there too or
// into `outFile`. The progress line shows from the start (no delay of a second).
TerminalRun runOnTerminal(const std::vector<std::string> &arguments, const std::string &outFile) {
  TerminalRun run;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return run;
  if (child == 0) {
    if (!outFile.empty()) {
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) _exit(126);
    }
    ::setenv("HALVANE_PROGRESS_DELAY_MS", "0", 1);
    std::vector<char *> argv{const_cast<char *>(HALVANE_CLI)};
    for (const auto &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(HALVANE_CLI, argv.data());
    _exit(127);
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.terminal.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the command has ended and closed the terminal
    }
  }
  ::close(master);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The terminal's text ends with the line erased: a carriage return, blanks, a carriage return.
bool endsErased(const std::string &terminal) {
  if (terminal.size() < 3 || terminal.back() != '\r') return false;
  const std::size_t start = terminal.rfind('\r', terminal.size() - 2);
  return start != std::string::npos &&
         terminal.find_first_not_of(' ', start + 1) == terminal.size() - 1;
}

TEST(ProgressCli, DecodeReplayAndSimulateShowTheirProgressOnATerminalOnly) {
  TemporaryFolder folder;
  const std::string out = (folder.path() / "out").string();
  std::filesystem::create_directories(folder.path() / "boat/config");
  {
    FILE *phases = std::fopen((folder.path() / "boat/config/confphases.por").c_str(), "wb");
    std::fwrite("\1\1\1\0\1", 1, 5, phases);
    std::fclose(phases);
  }
  const std::string home = (folder.path() / "boat").string();
  const struct {
    std::vector<std::string> arguments;
    std::string shows;  // the start of the progress line
  } commands[] = {
      {{"decode", kLog}, "decode: 4096 lines ("},
      {{"replay", "--home", home, "--polar", "P", kLog}, "replay: 4096 lines ("},
      {{"simulate", "--polar", kDemoPolar, "--minutes", "3", "--out", out + ".log"},
       "simulate: 1 of 3 minutes (33 %)"},
  };
  for (const auto &command : commands) {
    SCOPED_TRACE(command.arguments.front());
    if (command.arguments.front() == "replay") {
      std::filesystem::remove_all(folder.path() / "boat/polaires");
    }
    const CliRun piped = runCli(command.arguments);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.err, "") << "no progress in a pipe";

    if (command.arguments.front() == "replay") {
      std::filesystem::remove_all(folder.path() / "boat/polaires");
    }
    const TerminalRun shown = runOnTerminal(command.arguments, out);
    ASSERT_EQ(shown.exitCode, 0) << shown.terminal;
    EXPECT_NE(shown.terminal.find("\r" + command.shows), std::string::npos) << shown.terminal;
    EXPECT_TRUE(endsErased(shown.terminal)) << shown.terminal;
    EXPECT_EQ(readFile(out), piped.out) << "the output is the same with or without a terminal";
  }

  // An output that streams to the same terminal gets no progress line between its lines.
  const TerminalRun traced = runOnTerminal({"decode", "--trace", kLog}, "");
  ASSERT_EQ(traced.exitCode, 0);
  EXPECT_EQ(traced.terminal.find("decode: "), std::string::npos);
}

}  // namespace
}  // namespace halvane
