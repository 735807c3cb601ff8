/*
 * Feeds recorded or simulated logs to the replay command and compares its output, the polar and
 * the exports with stored golden files or with exact text. A test writes the settings into a
 * temporary home folder, runs the command there and reads polaires/NAME.pl and the export folders
 * back. The polar's name comes from --polar or else from config/confnom.nom, so a test that leaves
 * out both expects a refusal. Exit code 2 stands for refused arguments with nothing written, 3 for
 * a save that failed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kData = HALVANE_TEST_DATA;
const std::string kLog = (kData / "nmea/simulated-30min.log").string();

void writeBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A home folder whose configuration enables RMC, MWV, VHW and HDG for the boat "Aria".
void writeRecordingConfig(const std::filesystem::path &home) {
  // The length is given because the fourth byte is zero: built from the literal alone, the string
  // would stop after three bytes.
  writeBytes(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeBytes(home / "config/confnom.nom", "Aria\r\n");
}

TEST(ReplayCli, RecordsTheGoldenPolarAndItsExports) {
  const struct {
    const char *legend;
    std::string exportType;  // config/conftype, empty for none
    const char *exportFolder;
    const char *golden;
  } cases[] = {
      {"speedo speed, Bluewater-OpenCpn export", "", "ocpn", "replay-speedo"},
      {"Maxsea export", "\1", "maxs", "replay-maxsea"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    writeRecordingConfig(home.path());
    // With no conftype file the command falls back to the ocpn export, which is what the first
    // case relies on.
    if (!c.exportType.empty()) writeBytes(home.path() / "config/conftype", c.exportType);
    const TemporaryFolder copies;
    // Asks for a second copy of the export in a folder outside the home folder; the loop's last
    // check compares the two.
    writeBytes(home.path() / "config/confrecup", copies.path().string() + "\r\n");
    // There is no --polar here, so the name Aria in the files below comes from the configuration.
    const CliRun run = runCli({"replay", "--home", home.path().string(), "--trace", kLog});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectMatchesGolden(run.out, kData / "cli" / (std::string(c.golden) + ".trace"));
    expectMatchesGolden(readFile(home.path() / "polaires/Aria.pl"),
                        kData / "cli" / (std::string(c.golden) + ".pl"));
    const std::string pol = readFile(home.path() / "polaires" / c.exportFolder / "Aria.pol");
    expectMatchesGolden(pol, kData / "cli" / (std::string(c.golden) + ".pol"));
    EXPECT_EQ(readFile(copies.path() / "Aria.pol"), pol);
  }
}

// Steady sailing and the estimated cells on half a day of the demo boat: every estimate that
// changes a cell's text shows in the trace, so a fit that gives other bits shows here.
TEST(ReplayCli, SteadySailingAndEstimatedCellsRecordTheGoldenTrace) {
  TemporaryFolder home;
  writeBytes(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  const std::string log = (home.path() / "half-day.txt").string();
  // The log is generated, not stored, so the golden files hold only while the same seed gives the
  // same log. 720 minutes are the half day; changing the seed, the length or the demo polar means
  // new golden files.
  ASSERT_EQ(runCli({"simulate", "--polar", (kData / "../../app/demo/demo-boat.pl").string(),
                    "--minutes", "720", "--seed", "11", "--out", log})
                .exitCode,
            0);
  // No boat name is configured in this home folder, so --polar is required.
  const CliRun run = runCli({"replay", "--home", home.path().string(), "--polar", "G", "--steady",
                             "--estimate", "--trace", log});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectMatchesGolden(run.out, kData / "cli/replay-steady-estimate.trace");
  expectMatchesGolden(readFile(home.path() / "polaires/G.pl"),
                      kData / "cli/replay-steady-estimate.pl");
}

TEST(ReplayCli, GpsOnlySentencesRecordTheGpsSpeedIntoANamedPolar) {
  TemporaryFolder home;
  writeBytes(home.path() / "config/confphases.por", std::string("\1\1\0\0\0", 5));
  // The name contains a space and must reach the file name unchanged. Without --trace the output
  // is only the summary.
  const CliRun run =
      runCli({"replay", "--home", home.path().string(), "--polar", "Gps only", kLog});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  expectMatchesGolden(run.out, kData / "cli/replay-gps.summary");
  expectMatchesGolden(readFile(home.path() / "polaires/Gps only.pl"), kData / "cli/replay-gps.pl");
}

TEST(ReplayCli, StartsFromTheExistingPolarAndKeepsItsBetterValues) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  // A polar whose every cell already holds 99: nothing recorded can beat it.
  std::string full;
  // 720 lines, one for each cell of the polar.
  for (int i = 0; i < 720; ++i) full += "99\r\n";
  writeBytes(home.path() / "polaires/Aria.pl", full);
  const CliRun run = runCli({"replay", "--home", home.path().string(), kLog});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(" points=0 polar=Aria\n"), std::string::npos) << run.out;
  // The polar is saved even without new points, so equality also shows that reading and writing it
  // back changes no byte.
  EXPECT_EQ(readFile(home.path() / "polaires/Aria.pl"), full);
}

TEST(ReplayCli, WritesThePolarEvenWhenNothingIsRecorded) {
  TemporaryFolder home;  // no configuration at all: every sentence is off
  TemporaryFolder logs;
  writeBytes(logs.path() / "empty.log", "");
  const CliRun run = runCli({"replay", "--home", home.path().string(), "--polar", "Empty",
                             (logs.path() / "empty.log").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "lines=0 ticks=0 averages=0 points=0 polar=Empty\n");
  // The zero bytes are wholly replaced by the lambda's result, so the expected text is just 720
  // empty lines of "\r\n", 1440 bytes: an empty polar still has a line for each cell.
  EXPECT_EQ(readFile(home.path() / "polaires/Empty.pl"),
            std::string(1440, '\0').replace(0, 1440, [] {
              std::string s;
              for (int i = 0; i < 720; ++i) s += "\r\n";
              return s;
            }()));
  EXPECT_TRUE(std::filesystem::exists(home.path() / "polaires/ocpn/Empty.pol"));
}

TEST(ReplayCli, CountsTicksOfTenLines) {
  TemporaryFolder home;
  TemporaryFolder logs;
  std::string lines;
  for (int i = 0; i < 21; ++i) lines += "$IIMWV,214.8,R,12.5,N,A*04\r\n";
  writeBytes(logs.path() / "a.log", lines);
  // The last line has no line end and must count all the same: 21 and 1 make the 22 lines expected
  // below.
  writeBytes(logs.path() / "b.log", "$IIMWV,214.8,R,12.5,N,A*04");
  const CliRun run = runCli({"replay", "--home", home.path().string(), "--polar", "P",
                             (logs.path() / "a.log").string(), (logs.path() / "b.log").string()});
  // Ticks run on across files: 22 lines make two full tens and a rest, so 3. Counted per file they
  // would be 3 and 1, so 4. Lines and ticks count even though no sentence is enabled, while
  // averages stay at 0.
  EXPECT_EQ(run.out, "lines=22 ticks=3 averages=0 points=0 polar=P\n");
}

TEST(ReplayCli, RefusesBadArgumentsBeforeWritingAnything) {
  TemporaryFolder home;
  // This name is used only by the cases without --polar. Those about a missing file or an unknown
  // option must still report their own problem and not the bad name.
  writeBytes(home.path() / "config/confnom.nom", "Bad/name\r\n");
  const std::string h = home.path().string();
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    const char *inError;
  } cases[] = {
      {"no home", {"replay", kLog}, "--home"},
      {"no file", {"replay", "--home", h}, "no input file"},
      {"unreadable file",
       {"replay", "--home", h, "--polar", "P", kLog, "/nonexistent.log"},
       "/nonexistent.log"},
      {"a boat name that would leave the polar folder", {"replay", "--home", h, kLog}, "Bad/name"},
      {"a polar name that would leave the polar folder",
       {"replay", "--home", h, "--polar", "..", kLog},
       ".."},
      {"unknown option", {"replay", "--home", h, "--fast", kLog}, "--fast"},
  };
  // The unreadable file comes after a good one in its case, so the inputs must be checked before
  // the first is recorded.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // One check after the loop is enough, since the cases share the home folder and none may create
  // this one.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "polaires"));

  TemporaryFolder noBoat;
  const CliRun run = runCli({"replay", "--home", noBoat.path().string(), kLog});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--polar"), std::string::npos) << run.err;
}

TEST(ReplayCli, AFailedSaveIsReportedWithExitCode3) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  writeBytes(home.path() / "not-a-folder", "x");
  // The copy folder is set to a regular file, so the copy fails while the home folder itself stays
  // writable.
  writeBytes(home.path() / "config/confrecup", (home.path() / "not-a-folder").string() + "\r\n");
  const CliRun run = runCli({"replay", "--home", home.path().string(), kLog});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("not-a-folder"), std::string::npos) << run.err;
  // The polar and its own export are still written.
  EXPECT_TRUE(std::filesystem::exists(home.path() / "polaires/Aria.pl"));
  // One failed save must not stop the others, or a bad copy folder would cost the user the
  // recording.
  EXPECT_TRUE(std::filesystem::exists(home.path() / "polaires/ocpn/Aria.pol"));
}

}  // namespace
}  // namespace halvane
