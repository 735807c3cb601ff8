// decode - and replay - on a live pipe: each line is handled as it arrives, and what it gives
// is written before the tool waits for the next.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kData = HALVANE_TEST_DATA;

// halvane-cli with a pipe on each side: the test writes its standard input a piece at a time
// and waits for what it prints in between.
class LiveCli {
 public:
  LiveCli(const std::vector<std::string> &arguments, const std::filesystem::path &errPath) {
    // A tool that dies early must fail the test, not kill it with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> words{HALVANE_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (auto &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }

  ~LiveCli() {
    closeInput();
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0 && in_ >= 0; }

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(in_, bytes.data(), bytes.size());
      ASSERT_GT(n, 0);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads what the tool prints until the output holds `count` line ends, or gives up after a
  // generous time on a stuck tool. Returns whether they came.
  bool waitForLines(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lineEnds() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      if (!readSome()) return false;
    }
    return true;
  }

  void closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // Closes the input, reads the rest of the output and returns the exit code.
  int finish() {
    closeInput();
    while (readSome()) {}
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string &out() const { return output_; }

 private:
  std::size_t lineEnds() const {
    return static_cast<std::size_t>(std::count(output_.begin(), output_.end(), '\n'));
  }

  bool readSome() {
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string output_;
};

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

TEST(StandardInput, DecodeTracesEachLineAsItArrives) {
  const auto log = kData / "nmea/edge.log";
  const CliRun whole = runCli({"decode", "--trace", log.string()});
  ASSERT_EQ(whole.exitCode, 0);

  TemporaryFolder folder;
  LiveCli cli({"decode", "--trace", "-"}, folder.path() / "err");
  ASSERT_TRUE(cli.started());
  const auto lines = linesOf(readFile(log));
  ASSERT_GT(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    cli.write(lines[i]);
    // The trace of this line comes while the pipe is still open.
    ASSERT_TRUE(cli.waitForLines(i + 1)) << "no trace for line " << i + 1;
  }
  EXPECT_EQ(cli.finish(), 0);
  EXPECT_EQ(cli.out(), whole.out);
}

TEST(StandardInput, ReplayRecordsFromTheStreamAndShowsEachPointWhenWritten) {
  const auto log = kData / "nmea/simulated-30min.log";
  const auto config = [](const std::filesystem::path &home) {
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config/confphases.por", std::ios::binary).write("\1\1\1\0\1", 5);
  };
  TemporaryFolder wholeHome;
  config(wholeHome.path());
  const CliRun whole = runCli(
      {"replay", "--home", wholeHome.path().string(), "--polar", "P", "--trace", log.string()});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  // The tick of the first point: it runs once the tenth line of that virtual second is in.
  const std::size_t firstTick = std::stoul(whole.out);
  ASSERT_GT(firstTick, 0u);

  TemporaryFolder home;
  config(home.path());
  LiveCli cli({"replay", "--home", home.path().string(), "--polar", "P", "--trace", "-"},
              home.path() / "err");
  ASSERT_TRUE(cli.started());
  const auto lines = linesOf(readFile(log));
  ASSERT_GT(lines.size(), 10 * firstTick);
  std::size_t next = 0;
  for (; next < 10 * firstTick; ++next) cli.write(lines[next]);
  ASSERT_TRUE(cli.waitForLines(1)) << "the first point was not shown while the stream went on";
  EXPECT_EQ(cli.out(), whole.out.substr(0, whole.out.find('\n') + 1));
  for (; next < lines.size(); ++next) cli.write(lines[next]);
  EXPECT_EQ(cli.finish(), 0) << readFile(home.path() / "err");
  EXPECT_EQ(cli.out(), whole.out);
  EXPECT_EQ(readFile(home.path() / "polaires/P.pl"), readFile(wholeHome.path() / "polaires/P.pl"));
}

}  // namespace
}  // namespace halvane
