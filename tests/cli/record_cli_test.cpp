// halvane-cli record refusing what it cannot use, before anything is written or opened. Live
// recording on real sockets is tested with the network links.
#include <gtest/gtest.h>

#include <fstream>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// The cases share one home folder, so a single look at it after the loop covers them together. The
// sources in the cases about other arguments are well formed, which leaves one thing to complain
// about in each.
TEST(RecordCli, RefusesBadArgumentsWithOneLineBeforeWritingAnything) {
  TemporaryFolder home;
  std::filesystem::create_directories(home.path() / "config");
  // Gives the boat a name, which serves as the polar's name when --polar is absent. Without it the
  // cases lacking --polar could fail for want of a name.
  std::ofstream(home.path() / "config/confnom.nom", std::ios::binary) << "Aria\r\n";
  const std::string h = home.path().string();
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    // The whole expected error text, or null where only the exit code and the single line are
    // checked.
    const char *error;
  } cases[] = {
      {"no source",
       {"record", "--home", h},
       "halvane-cli: record: --source SOURCE is required (see halvane-cli record --help)\n"},
      {"no home",
       {"record", "--source", "udp://:10110"},
       "halvane-cli: record: --home DIR is required (see halvane-cli record --help)\n"},
      {"a bad port",
       {"record", "--source", "tcp://boat:99999", "--home", h},
       "halvane-cli: record: bad source 'tcp://boat:99999': port '99999' is not a number from 1 "
       "to 65535\n"},
      {"an unknown kind",
       {"record", "--source", "http://boat:80", "--home", h},
       "halvane-cli: record: bad source 'http://boat:80': unknown kind 'http://' (a serial "
       "device, tcp://HOST:PORT, udp://[ADDR]:PORT or gpsd://HOST[:PORT])\n"},
      {"a bad rate",
       {"record", "--source", "/dev/ttyUSB0@48000", "--home", h},
       "halvane-cli: record: bad source '/dev/ttyUSB0@48000': rate '48000' is not one of 110, "
       "300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, "
       "256000\n"},
      {"no seconds",
       {"record", "--source", "udp://:10110", "--home", h, "--seconds", "0"},
       "halvane-cli: record: bad --seconds '0': the seconds must be a whole number "
       "1..2147483647\n"},
      {"seconds that are no number",
       {"record", "--source", "udp://:10110", "--home", h, "--seconds", "5s"},
       "halvane-cli: record: bad --seconds '5s': the seconds must be a whole number "
       "1..2147483647\n"},
      {"a file",
       {"record", "--source", "udp://:10110", "--home", h, "log.txt"},
       "halvane-cli: record: unexpected argument 'log.txt' (see halvane-cli record --help)\n"},
      {"a polar that would leave its folder",
       {"record", "--source", "udp://:10110", "--home", h, "--polar", "../x"},
       nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    if (c.error != nullptr) {
      EXPECT_EQ(run.err, c.error);
    }
    // For the case without an expected text this is the only check on the error output: it must
    // exist and be one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // The folder would appear with the first polar saved, so its absence shows that no refused run
  // got that far.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "polaires"));

  // An empty home folder offers no boat name to fall back on, so the error has to ask for --polar.
  TemporaryFolder noBoat;
  const CliRun run =
      runCli({"record", "--source", "udp://:10110", "--home", noBoat.path().string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--polar NAME"), std::string::npos) << run.err;

  // A .pl that is no polar is refused as replay refuses it, and left as it is.
  TemporaryFolder notAPolar;
  std::filesystem::create_directories(notAPolar.path() / "polaires");
  // The name Notes leads to this file. It has the right extension, but no line of it reads as a
  // speed.
  std::ofstream(notAPolar.path() / "polaires/Notes.pl", std::ios::binary) << "hello world\n";
  const CliRun refused = runCli({"record", "--source", "udp://:10110", "--home",
                                 notAPolar.path().string(), "--polar", "Notes"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "halvane-cli: record: cannot record into " +
                             (notAPolar.path() / "polaires/Notes.pl").string() +
                             ": not a polar file: none of its lines holds a boat speed\n");
  // Recording would end by saving over the file, so the refusal has to come before that and leave
  // the user's text alone.
  EXPECT_EQ(readFile(notAPolar.path() / "polaires/Notes.pl"), "hello world\n");

  const CliRun help = runCli({"record", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. Help goes to standard output with exit code 0, unlike the errors above.
  EXPECT_EQ(help.out.rfind("usage: halvane-cli record --source SOURCE --home DIR", 0), 0u);
}

}  // namespace
}  // namespace halvane
