/*
 * Runs the `simulate` command through `runCli` and judges it as a caller would, by exit code,
 * standard output, standard error and the file it writes. Runs that should succeed are checked by
 * counting sentence prefixes and line ends, since a sentence's rate times the simulated seconds
 * gives its exact number. Runs that should be refused go through a table of argument lists, each
 * paired with a part of the message it must produce. The tests share only the demo polar's path
 * and the counting helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// Held as a string, not a path, because it goes straight into the argument lists.
const std::string kDemoPolar =
    (std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl").string();

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t countOf(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SimulateCli, WritesTheSameLogToStandardOutputAndToAFile) {
  TemporaryFolder folder;
  const auto out = folder.path() / "sim.txt";
  const CliRun toStdout =
      runCli({"simulate", "--polar", kDemoPolar, "--minutes", "2", "--seed", "7"});
  const CliRun toFile = runCli(
      {"simulate", "--polar", kDemoPolar, "--minutes", "2", "--seed", "7", "--out", out.string()});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  // Both runs use the same polar, length and seed, so the file must equal standard output byte for
  // byte, line ends included.
  EXPECT_EQ(readFile(out), toStdout.out);
  // By default five sentences a second: RMC, MWV relative and true, VHW, HDG.
  EXPECT_EQ(countOf(toStdout.out, "\r\n"), 120u * 5);
  // Two minutes at one sentence a second give 120.
  EXPECT_EQ(countOf(toStdout.out, "$GPRMC,"), 120u);
  EXPECT_EQ(countOf(toStdout.out, ",R,"), 120u);
  EXPECT_EQ(countOf(toStdout.out, ",T,"), 120u * 2);  // MWV true, and VHW's true heading
  // `rfind` with position 0 can match only at the very start, so this is a prefix test: the log
  // must open with this sentence.
  EXPECT_EQ(toStdout.out.rfind("$GPRMC,100000.00,A,", 0), 0u);
}

TEST(SimulateCli, TheSentenceChoiceRatesStartAndCurrentReachTheLog) {
  const CliRun run = runCli({"simulate",
                             "--polar",
                             kDemoPolar,
                             "--minutes",
                             "1",
                             "--sentences",
                             "rmc,vwr",
                             "--rate",
                             "hdg=2",
                             "--rate",
                             "vwr=0.5",
                             "--start",
                             "2025-03-01T08:30:00",
                             "--current",
                             "1.5@45",
                             "--noise",
                             "0",
                             "--gusts",
                             "0",
                             "--wind",
                             "14"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(countOf(run.out, "$GPRMC,"), 60u);
  EXPECT_EQ(countOf(run.out, "$IIVWR,"), 30u);
  EXPECT_EQ(countOf(run.out, "$HCHDG,"), 120u);
  // 60 + 30 + 120, so no other sentence may be in the log.
  EXPECT_EQ(countOf(run.out, "\r\n"), 210u);
  EXPECT_EQ(run.out.rfind("$GPRMC,083000.00,A,", 0), 0u);
  // RMC writes the date as day, month, year, so 2025-03-01 becomes 010325.
  EXPECT_NE(run.out.find(",010325,"), std::string::npos);
}

TEST(SimulateCli, BadArgumentsAndBadPolarsStopWithOneLineAndExitCode2) {
  TemporaryFolder folder;
  const auto emptyPolar = folder.path() / "empty.pl";
  {
    // Binary mode keeps "\r\n" as written on every platform, and the enclosing block closes the
    // file before the command reads it.
    std::ofstream file(emptyPolar, std::ios::binary);
    for (int i = 0; i < 720; ++i) file << "\r\n";
  }
  const std::string empty = emptyPolar.string();
  const auto fastPolar = folder.path() / "fast.pl";
  {
    std::ofstream file(fastPolar, std::ios::binary);
    // A single huge value among 719 ordinary ones must be enough to have the polar refused.
    for (int i = 0; i < 720; ++i) file << (i == 300 ? "100000000000000000000" : "6") << "\r\n";
  }
  const std::string fast = fastPolar.string();
  const std::string out = (folder.path() / "out.log").string();
  const std::string missing = (folder.path() / "missing.pl").string();
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    const char *message;  // a part of the one line on standard error
  } cases[] = {
      {"no polar", {"simulate"}, "--polar FILE.pl is required"},
      {"a missing polar", {"simulate", "--polar", missing}, "cannot read polar file"},
      {"a polar that is a folder", {"simulate", "--polar", folder.path().string()}, "is a folder"},
      {"a polar with no value", {"simulate", "--polar", empty}, "the boat would never move"},
      {"a polar faster than any boat",
       {"simulate", "--polar", fast, "--out", out},
       "above 60 knots"},
      {"unknown option", {"simulate", "--polar", kDemoPolar, "--fast"}, "unknown option '--fast'"},
      {"option without its value",
       {"simulate", "--polar", kDemoPolar, "--minutes"},
       "needs a value"},
      {"zero minutes", {"simulate", "--polar", kDemoPolar, "--minutes", "0"}, "1..10080"},
      {"minutes not a number", {"simulate", "--polar", kDemoPolar, "--minutes", "ten"}, "1..10080"},
      {"negative seed", {"simulate", "--polar", kDemoPolar, "--seed", "-1"}, "seed"},
      {"unknown sentence", {"simulate", "--polar", kDemoPolar, "--sentences", "rmc,gga"}, "'gga'"},
      {"rate too high", {"simulate", "--polar", kDemoPolar, "--rate", "hdg=20"}, "0..10"},
      {"rate without a name", {"simulate", "--polar", kDemoPolar, "--rate", "5"}, "NAME=HZ"},
      {"every sentence left out",
       {"simulate", "--polar", kDemoPolar, "--sentences", "rmc", "--rate", "rmc=0"},
       "no sentence to send"},
      {"current without a direction",
       {"simulate", "--polar", kDemoPolar, "--current", "2"},
       "KNOTS@DEGREES"},
      {"current towards 360",
       {"simulate", "--polar", kDemoPolar, "--current", "2@360"},
       "KNOTS@DEGREES"},
      {"wind range upside down",
       {"simulate", "--polar", kDemoPolar, "--wind", "20-10"},
       "LOW-HIGH"},
      {"the 30th of February",
       {"simulate", "--polar", kDemoPolar, "--start", "2024-02-30T10:00:00"},
       "YYYY-MM-DDTHH:MM:SS"},
      {"noise in words", {"simulate", "--polar", kDemoPolar, "--noise", "high"}, "noise"},
  };
  // The checks are all EXPECT, so one failing case doesn't hide the later ones, and the trace
  // names the case.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("halvane-cli: simulate: ", 0), 0u) << run.err;
    EXPECT_EQ(countOf(run.err, "\n"), 1u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Only the too fast polar is run with `--out`; its refusal must not leave an output file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// Help must succeed without `--polar`, which a normal run requires, and must go to standard
// output.
TEST(SimulateCli, HelpListsTheOptions) {
  const CliRun run = runCli({"simulate", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char *option : {"--polar", "--minutes", "--seed", "--out", "--sentences", "--rate",
                             "--noise", "--current", "--start", "--wind", "--gusts"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace halvane
