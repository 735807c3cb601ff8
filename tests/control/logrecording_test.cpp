// Recording a polar from logs as the window's "Record from logs..." does, against
// halvane-cli replay on the same home: the same polar file, the counts of the whole run in the
// progress, and a file that cannot be read.
#include "control/logrecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/settingsstore.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runCli;
using testing::TemporaryFolder;

const fs::path kLog = fs::path(HALVANE_TEST_DATA) / "nmea/simulated-30min.log";
const fs::path kOther = fs::path(HALVANE_TEST_DATA) / "nmea/bundg-zeus-9.log";

// Both homes get the same settings file, so a difference between the two polars points to the
// recording and not to the setup. Just the config folder is made here, which is why the tests call
// ensureHomeFolders before they save into polaires.
void writeHome(const fs::path &home) {
  fs::create_directories(home / "config");
  // The explicit length is needed because the fourth byte is zero: built from the literal alone,
  // the string would end after three bytes.
  const std::string phases("\1\1\1\0\1", 5);
  FILE *file = std::fopen((home / "config/confphases.por").c_str(), "wb");
  std::fwrite(phases.data(), 1, phases.size(), file);
  std::fclose(file);
}

TEST(LogRecording, RecordsTwoLogsAsTheReplayCommandDoes) {
  TemporaryFolder folder;
  const fs::path cliHome = folder.path() / "cli";
  const fs::path home = folder.path() / "window";
  writeHome(cliHome);
  writeHome(home);
  // The command works in a home of its own, so neither run can read or overwrite what the other
  // leaves. The logs are given in the same order to both.
  const auto cli = runCli(
      {"replay", "--home", cliHome.string(), "--polar", "Aria", kLog.string(), kOther.string()});
  ASSERT_EQ(cli.exitCode, 0) << cli.err;

  const Settings settings = readSettingsAtStart(home);
  LogRecording recording(settings, PolarTable{}, {kLog, kOther});
  recording.run();
  ASSERT_FALSE(recording.problem());
  EXPECT_FALSE(recording.wasCancelled());
  const ReplayCounts &counts = recording.counts();
  // The whole output is compared, so the order of the counts, the spaces and the final newline
  // matter as well.
  EXPECT_EQ(cli.out, "lines=" + std::to_string(counts.lines) +
                         " ticks=" + std::to_string(counts.ticks) +
                         " averages=" + std::to_string(counts.averages) +
                         " points=" + std::to_string(counts.points) + " polar=Aria\n");
  // Without a minimum, two recordings that both found nothing would also agree.
  EXPECT_GT(counts.points, 10u);

  ASSERT_FALSE(ensureHomeFolders(home));
  PolarStore store = makePolarStore(home);
  // The name picks the file that the save writes, here polaires/Aria.pl, and has to match the
  // --polar argument for the two files to be comparable.
  store.polarName = "Aria";
  PolarTable recorded = recording.table();
  ASSERT_TRUE(enregistrer1(store, recorded, settings).ok());
  EXPECT_EQ(readFile(home / "polaires/Aria.pl"), readFile(cliHome / "polaires/Aria.pl"));

  const LogRecordingProgress progress = recording.progress();
  // The file number counts from one: it stands at 2 after the second of two logs.
  EXPECT_EQ(progress.file, 2u);
  EXPECT_EQ(progress.totalBytes, fs::file_size(kLog) + fs::file_size(kOther));
  EXPECT_EQ(progress.bytesRead, progress.totalBytes);
  EXPECT_EQ(progress.lines, counts.lines);
  EXPECT_EQ(progress.points, counts.points);
  EXPECT_EQ(logRecordingSummary(recording, 0.42),
            "Recorded " + std::to_string(counts.points) + " points from " +
                std::to_string(counts.lines) + " lines of 2 files in 0.42 s");
}

TEST(LogRecording, SteadySailingAndEstimatesAsTheReplayCommandHasThem) {
  TemporaryFolder folder;
  const fs::path cliHome = folder.path() / "cli";
  const fs::path home = folder.path() / "window";
  writeHome(cliHome);
  writeHome(home);
  const auto cli = runCli({"replay", "--home", cliHome.string(), "--polar", "Aria", "--steady",
                           "--estimate", kLog.string()});
  ASSERT_EQ(cli.exitCode, 0) << cli.err;

  Settings settings = readSettingsAtStart(home);
  settings.evidence.steadyOnly = 1;
  settings.evidence.estimateCells = 1;
  // The folders come before the run here, unlike in the test above, because the recording is
  // handed a path inside polaires for its points.
  ASSERT_FALSE(ensureHomeFolders(home));
  LogRecording recording(settings, PolarTable{}, {kLog}, home / "polaires/Aria.samples");
  recording.run();
  ASSERT_FALSE(recording.problem());
  // Trouble with the points file is reported apart from trouble with the logs, so both are
  // checked.
  ASSERT_FALSE(recording.pointsProblem());
  // Just the end of the output is matched, from the points onwards; leftOut is what the command
  // prints as unsteady.
  EXPECT_NE(cli.out.find(" points=" + std::to_string(recording.counts().points) + " unsteady=" +
                         std::to_string(recording.counts().leftOut) + " polar=Aria\n"),
            std::string::npos)
      << cli.out;
  PolarStore store = makePolarStore(home);
  store.polarName = "Aria";
  PolarTable recorded = recording.table();
  ASSERT_TRUE(enregistrer1(store, recorded, settings).ok());
  EXPECT_EQ(readFile(home / "polaires/Aria.pl"), readFile(cliHome / "polaires/Aria.pl"));
  EXPECT_EQ(readFile(home / "polaires/Aria.samples"), readFile(cliHome / "polaires/Aria.samples"));
}

TEST(LogRecording, AFileThatCannotBeReadStopsTheRunWithNothingToSave) {
  TemporaryFolder folder;
  PolarTable table;
  table.setCellText(5, 8, "6.2");
  // A readable log stands before the missing one, so one bad file is enough to stop a run that has
  // a good one.
  LogRecording recording(Settings{}, table, {kLog, folder.path() / "missing.log"});
  recording.run();
  ASSERT_TRUE(recording.problem());
  EXPECT_NE(recording.problem()->find("missing.log"), std::string::npos);
  // rfind with position 0 matches at the very start or not at all, which makes this a prefix check
  // that leaves the rest of the text free.
  EXPECT_EQ(
      logRecordingSummary(recording, 1).rfind("Recording from logs stopped, nothing saved", 0), 0u);

  // Cancelled before it began: nothing read, the table as it was.
  LogRecording cancelled(Settings{}, table, {kLog});
  // The request is made before run(), so run() must not reset it when it begins.
  cancelled.cancel();
  cancelled.run();
  EXPECT_EQ(cancelled.counts().lines, 0u);
  EXPECT_EQ(cancelled.table().cellText(5, 8), "6.2");
  EXPECT_EQ(logRecordingSummary(cancelled, 0).rfind("Cancelled: 0 points from 0 lines", 0), 0u);
}

TEST(LogRecordingTimeLeft, FollowsTheRecentRateAndSaysNothingWhileNothingComes) {
  RemainingTime left;
  constexpr std::uint64_t kTotal = 20000;
  EXPECT_EQ(left.secondsLeft(kTotal), std::nullopt);
  left.add(0, 0);
  EXPECT_EQ(left.secondsLeft(kTotal), std::nullopt);  // one sample: no rate yet
  // 1000 bytes a second for 10 s, polled ten times a second.
  double now = 0;
  std::uint64_t bytes = 0;
  // add() takes the time and the running total of bytes, not the bytes since the last poll. The
  // division is between integers, so rates should be multiples of ten: 1000 gives 100 bytes a
  // poll, 100 gives 10.
  const auto run = [&](double seconds, std::uint64_t perSecond) {
    for (int poll = 0; poll < static_cast<int>(seconds * 10); ++poll) {
      now += 0.1;
      bytes += perSecond / 10;
      left.add(now, bytes);
    }
  };
  run(10, 1000);
  ASSERT_TRUE(left.secondsLeft(kTotal).has_value());
  // 10000 of the 20000 bytes are read, and the other 10000 at 1000 a second take 10 s.
  EXPECT_NEAR(*left.secondsLeft(kTotal), 10, 0.01);
  // Ten times slower: within the window the time left is that of the new rate (94 s), not
  // the average since the start (about 14 s).
  run(6, 100);
  ASSERT_TRUE(left.secondsLeft(kTotal).has_value());
  // By now 10600 bytes are read, so 9400 remain. The tolerance of half a second holds only if the
  // fast samples have dropped out of the window after these 6 s.
  EXPECT_NEAR(*left.secondsLeft(kTotal), static_cast<double>(kTotal - bytes) / 100.0, 0.5);
  // Nothing for a whole window (a pipe waiting): unknown, then the rate as it comes again.
  EXPECT_FALSE(left.stalled());
  run(5, 0);
  EXPECT_EQ(left.secondsLeft(kTotal), std::nullopt);
  EXPECT_TRUE(left.stalled());
  run(1, 1000);
  EXPECT_TRUE(left.secondsLeft(kTotal).has_value());
  EXPECT_FALSE(left.stalled());
  // With the total equal to the bytes read the answer is zero, which is distinct from the empty
  // result for an unknown rate.
  EXPECT_EQ(left.secondsLeft(bytes), 0.0);  // all read
}

}  // namespace
}  // namespace halvane
