/*
 * Exercises the replay and cells commands of halvane-cli from the outside: a test prepares files
 * in a temporary folder, starts the program through runCli, then looks at its exit status, its two
 * outputs and the files it leaves. A replay turns a log into a polar and, beside it, a file of the
 * points behind the cells; cells reads that pair back. The home folder has to be configured before
 * the replay, because the boat name found there becomes the name of both files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kData = HALVANE_TEST_DATA;
const std::string kLog = (kData / "nmea/simulated-30min.log").string();

// Creates the parent folders first, so a test can write config/ or polaires/ files into a fresh
// home. Binary mode and the length of the view keep CR LF and NUL bytes as given, and the
// temporary stream closes at the end of the statement, before any program is started on the file.
void writeBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts line ends, so a last line without one would not count.
std::size_t linesOf(const std::string &text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A home folder whose configuration enables RMC, MWV, VHW and HDG for the boat "Aria".
void writeRecordingConfig(const std::filesystem::path &home) {
  // The length 5 is needed: without it the string would end at the NUL and hold three bytes.
  writeBytes(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeBytes(home / "config/confnom.nom", "Aria\r\n");
}

TEST(EvidenceCli, ReplayKeepsThePointsBesideThePolarAndCellsPrintsThem) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  const CliRun run = runCli({"replay", "--home", home.path().string(), "--points", kLog});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto points = home.path() / "polaires/Aria.samples";
  const std::string kept = readFile(points);
  // Eleven lines or more, the heading included: with fewer points the comparisons below would
  // prove little.
  ASSERT_GT(linesOf(kept), 10u);
  EXPECT_EQ(kept.rfind("# points behind the cells", 0), 0u);

  // The same log again adds no point.
  ASSERT_EQ(runCli({"replay", "--home", home.path().string(), "--points", kLog}).exitCode, 0);
  EXPECT_EQ(readFile(points), kept);

  // Just the .pl is named; the points are found beside it by the same base name.
  const CliRun cells = runCli({"cells", (home.path() / "polaires/Aria.pl").string()});
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  EXPECT_EQ(cells.out.rfind("tws\ttwa\tvalue\tpoints\twritten\tmedian\tspread\testimate\n", 0), 0u);
  // Takes the last line. The output ends in a line end, so the search starts one byte before it:
  // in "a\nb\n" it starts at index 2, finds the line end at 1, and leaves "b\n".
  const std::string summary = cells.out.substr(cells.out.rfind('\n', cells.out.size() - 2) + 1);
  // The heading of the points file is a line but no point, hence the 1 taken off.
  EXPECT_NE(summary.find(" points=" + std::to_string(linesOf(kept) - 1) + " ignored=0\n"),
            std::string::npos)
      << summary;
  // Every written cell's value is among the cells printed, with at least one point.
  EXPECT_EQ(cells.out.find("\t0\t0\t\t\t\n"), std::string::npos);

  // A kill in the middle of an append leaves a torn last line, which is not a point.
  writeBytes(points, kept + "1799\t12.5\t4");
  // The outputs are compared whole, summary included, so the torn line may not show up under
  // ignored= either.
  const CliRun torn = runCli({"cells", (home.path() / "polaires/Aria.pl").string()});
  EXPECT_EQ(torn.out, cells.out);
}

// Two homes with the same configuration replay the same log, so a difference between their polars
// can come from the two options alone.
TEST(EvidenceCli, SteadySailingAndEstimatesChangeWhatIsRecorded) {
  TemporaryFolder plain, both;
  writeRecordingConfig(plain.path());
  writeRecordingConfig(both.path());
  const CliRun rule = runCli({"replay", "--home", plain.path().string(), kLog});
  const CliRun run =
      runCli({"replay", "--home", both.path().string(), "--steady", "--estimate", kLog});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(rule.out.find("unsteady="), std::string::npos);
  const std::size_t unsteady = run.out.find(" unsteady=");
  ASSERT_NE(unsteady, std::string::npos) << run.out;
  EXPECT_LT(unsteady, run.out.find(" polar=Aria\n"));
  EXPECT_NE(readFile(both.path() / "polaires/Aria.pl"),
            readFile(plain.path() / "polaires/Aria.pl"));
}

TEST(EvidenceCli, APointsFileThatIsAnInputIsNeverWritten) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  const auto points = home.path() / "polaires/Aria.samples";
  // The points file starts as a copy of a real log, so it is a readable input and at the same time
  // the file --points would append to. The refusal has to leave its bytes as they were.
  writeBytes(points, readFile(kLog));
  const CliRun run =
      runCli({"replay", "--home", home.path().string(), "--points", points.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Aria.samples"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(points), readFile(kLog));
}

TEST(EvidenceCli, NoPointsFileWhenTheConfigurationSaysNot) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  // One NUL byte, built by count because a plain "\0" literal would convert to an empty string.
  writeBytes(home.path() / "config/confpoints", std::string(1, '\0'));
  ASSERT_EQ(runCli({"replay", "--home", home.path().string(), kLog}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "polaires/Aria.pl"));
  EXPECT_FALSE(std::filesystem::exists(home.path() / "polaires/Aria.samples"));
  // A polar without points: each cell with a value, no points behind it.
  const CliRun cells = runCli({"cells", (home.path() / "polaires/Aria.pl").string()});
  ASSERT_EQ(cells.exitCode, 0);
  EXPECT_NE(cells.out.find("cells=0 points=0 ignored=0\n"), std::string::npos);
}

TEST(EvidenceCli, CellsTellsHowCloseAPolarComesToTheOneItWasRecordedFrom) {
  TemporaryFolder folder;
  std::string truth, recorded;
  // One line per cell, 720 in all, an empty line for a cell without a value. Against a truth of 5,
  // the recording has 5.5 (10 % high), 4.5 (10 % low), 5 (exact) and nothing in the fourth cell:
  // recovered=3 of=4, high=1, low=1.
  for (int i = 0; i < 720; ++i) {
    truth += i < 4 ? "5\r\n" : "\r\n";
    recorded += i == 0 ? "5.5\r\n" : i == 1 ? "4.5\r\n" : i == 2 ? "5\r\n" : "\r\n";
  }
  writeBytes(folder.path() / "truth.pl", truth);
  writeBytes(folder.path() / "recorded.pl", recorded);
  const CliRun run = runCli({"cells", (folder.path() / "recorded.pl").string(), "--truth",
                             (folder.path() / "truth.pl").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Errors 10 %, 10 % and 0 over three of the four true cells; the completed export fills
  // nothing of the fourth, at an angle with no value of its own.
  EXPECT_NE(run.out.find("\nrecovered=3 of=4 median=10.00% p90=10.00% high=1 low=1\n"
                         "completed=3 of=4 median=10.00% p90=10.00% high=1 low=1 holes=0 "
                         "holes-median=0.00% holes-p90=0.00% unfilled=1\n"),
            std::string::npos)
      << run.out;
}

TEST(EvidenceCli, CellsRefusesWhatItCannotRead) {
  TemporaryFolder folder;
  // The polar can be opened but its points are a folder, so the error must name the points. In the
  // last case the truth cannot be read either, and the error has to name the truth.
  writeBytes(folder.path() / "Aria.pl", "");
  std::filesystem::create_directory(folder.path() / "Aria.samples");
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    const char *inError;
  } cases[] = {
      {"no file", {"cells"}, "one polar file"},
      {"two files", {"cells", "a.pl", "b.pl"}, "one polar file"},
      {"a missing polar", {"cells", (folder.path() / "Missing.pl").string()}, "Missing.pl"},
      {"points that are no file", {"cells", (folder.path() / "Aria.pl").string()}, "Aria.samples"},
      {"a missing truth",
       {"cells", (folder.path() / "Aria.pl").string(), "--truth", "/no.pl"},
       "/no.pl"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    // Nothing may be printed before the refusal, not even the heading of the table.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace halvane
