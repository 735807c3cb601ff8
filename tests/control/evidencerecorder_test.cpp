/*
 * Exercises the recorder options that filter averages for steady sailing and keep evidence points,
 * using simulated sailing instead of real instruments. A boat simulator sails the demo polar and
 * emits sentence text. That text is either decoded line by line and passed to the tick function by
 * hand, or fed whole to a virtual replay. The tests then compare what was recorded, left out or
 * allocated. Two further groups need no simulator: the wording of refused limits, and the files
 * that accompany a polar through rename and delete.
 */
#include "control/evidencerecorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "control/boatpolars.h"
#include "control/editpolairelogic.h"
#include "control/evidencesettings.h"
#include "control/virtualreplay.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"
#include "simulator/boatsimulator.h"
#include "sources/linesplitter.h"
#include "support/allocationcounter.h"

namespace halvane {
namespace {

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// The ASSERT macros need a void function, so a failed read is reported through EXPECT and the
// function still returns speeds built from whatever the table holds.
PolarSpeeds demoPolar() {
  PolarTable truth;
  EXPECT_TRUE(readPolarFile(kDemoPolar, truth).read);
  return polarSpeedsFrom(truth);
}

Settings recordingSettings() {
  Settings settings;  // RMC, MWV, VHW and HDG; the speedo speed; the instrument's true wind
  settings.sentenceEnabled = {1, 1, 1, 0, 1};
  return settings;
}

// Answers No at once, so a recording tick that asks something never waits for a person.
class NoQuestion final : public RecordingPrompt {
 public:
  PromptAnswer ask(const std::string &, const std::string &) override { return PromptAnswer::No; }
};
// Returns a default result and writes nothing, so the recorded polar stays in the test's own
// table.
class MemoryHost final : public RecordingTickHost {
 public:
  SaveResult savePolar(PolarTable &) override { return {}; }
};

// Eight minutes of sailing in 10 to 14 knots of wind with exactly one manoeuvre, and for each
// recording tick (ten lines) whether the boat was manoeuvring during it.
struct OneManoeuvre {
  std::vector<std::string> lines;
  std::vector<bool> manoeuvringTicks;
  int manoeuvres = 0;

  OneManoeuvre() {
    SimulatorOptions options;
    options.seed = 1;
    options.windLow = 10;
    options.windHigh = 14;
    BoatSimulator simulator(demoPolar(), options);
    std::vector<bool> manoeuvringLines;
    bool was = false;
    for (int i = 0; i < 480 * kTicksPerSecond; ++i) {
      // The flag is read before the tick, so every line that tick emits carries the state the boat
      // was in when it began. Counting only the change from false to true makes a manoeuvre
      // spanning many ticks count once.
      const bool now = simulator.state().manoeuvring;
      if (now && !was) ++manoeuvres;
      was = now;
      std::string out;
      simulator.tick(out);
      LineSplitter split(out);
      std::string_view line;
      while (split.next(line)) {
        // Stored as an owned string, because the text being split is destroyed at the end of each
        // pass.
        lines.emplace_back(line);
        manoeuvringLines.push_back(now);
      }
    }
    // Lines are grouped exactly as the test later decodes them, so index i of manoeuvringTicks
    // matches recording tick i. An incomplete last group is dropped: 25 lines at ten per tick give
    // two ticks. One manoeuvring line marks its whole tick.
    for (std::size_t i = 0; i + kReplayLinesPerSecond <= lines.size(); i += kReplayLinesPerSecond) {
      bool any = false;
      for (std::size_t j = i; j < i + kReplayLinesPerSecond; ++j) any = any || manoeuvringLines[j];
      manoeuvringTicks.push_back(any);
    }
  }
};

// The bounds themselves are accepted, shown by an empty refusal for 20 and for 0. A refusal
// repeats the text as typed and names the limit that stays in force, here 3.
TEST(SteadyLimits, ANumberBeyondTheBoundsIsRefusedInWords) {
  const struct {
    SteadyLimit limit;
    double value;
    const char *typed;
    const char *refusal;
  } cases[] = {
      {SteadyLimit::TurnRate, 999, "999", "999 is refused: at most 20; the limit stays 3"},
      {SteadyLimit::TurnRate, 0.2, "0.2", "0.2 is refused: at least 0.5; the limit stays 3"},
      {SteadyLimit::TurnRate, 20, "20", ""},
      {SteadyLimit::SpeedSpread, 51, "51", "51 is refused: at most 50; the limit stays 3"},
      {SteadyLimit::SettleSeconds, 61, "61", "61 is refused: at most 60; the limit stays 3"},
      {SteadyLimit::SettleSeconds, 0, "0", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(steadyLimitRefusal(c.limit, c.value, c.typed, 3), c.refusal);
  }
}

TEST(EvidenceRecorder, SteadySailingLeavesOutTheAveragesTakenInAManoeuvre) {
  const OneManoeuvre day;
  // The counts below assume a single manoeuvre, so the test stops here if the seeded run yields
  // another number.
  ASSERT_EQ(day.manoeuvres, 1);
  Settings settings = recordingSettings();
  settings.evidence.keepPoints = 0;
  settings.evidence.steadyOnly = 1;
  EvidenceRecorder options(settings);
  InstrumentState instruments;
  RecorderState state;
  PolarTable table;
  RecordingMode mode = RecordingMode::FullAuto;
  NoQuestion prompt;
  MemoryHost host;
  NoRegattaSink regatta;

  const std::size_t window = settings.averageSeconds;
  int inManoeuvre = 0, inManoeuvreLeftOut = 0, farFromIt = 0, farFromItCounted = 0;
  for (std::size_t tick = 0; tick < day.manoeuvringTicks.size(); ++tick) {
    for (std::size_t j = 0; j < kReplayLinesPerSecond; ++j) {
      decodeSentence(day.lines[tick * kReplayLinesPerSecond + j], settings, instruments);
    }
    const TickReport report = enregistrerlesnouveaupoint(
        {settings, instruments, true, false, &options}, state, table, mode, prompt, host, regatta);
    // Until a whole window of ticks has passed, there is no complete span to compare with the
    // manoeuvre.
    if (!report.fullAverage || tick + 1 < window) continue;
    bool touched = false;  // the window, or the 20 ticks either side of it
    bool during = false;   // the window itself
    // The indexes are unsigned, so the start is clamped to 0 rather than letting the subtraction
    // wrap. With a window of 10 at tick 50, the scan runs from 20 to 70.
    for (std::size_t k = tick >= window + 20 ? tick - window - 20 : 0;
         k <= std::min(tick + 20, day.manoeuvringTicks.size() - 1); ++k) {
      if (!day.manoeuvringTicks[k]) continue;
      touched = true;
      // Written as a sum so that nothing goes below zero. With a window of 10 at tick 50, it holds
      // for ticks 41 to 50. Averages that are only near the manoeuvre join neither group.
      if (k + window > tick && k <= tick) during = true;
    }
    if (during) {
      ++inManoeuvre;
      if (report.leftOut) ++inManoeuvreLeftOut;
    } else if (!touched) {
      ++farFromIt;
      if (!report.leftOut) ++farFromItCounted;
    }
  }
  // The averaging's own tack test lets some averages of the manoeuvre through; steady sailing
  // leaves every one of them out, and keeps most averages away from it.
  EXPECT_GT(inManoeuvre, 0);
  EXPECT_EQ(inManoeuvreLeftOut, inManoeuvre);
  EXPECT_GE(farFromIt, 5);
  // Whole-number form of at least 80 percent: with five averages, four must be counted, since 40
  // is not below 40.
  EXPECT_GE(farFromItCounted * 10, farFromIt * 8) << farFromItCounted << " of " << farFromIt;
  std::printf("manoeuvre: %d averages, %d left out; away from it: %d averages, %d counted\n",
              inManoeuvre, inManoeuvreLeftOut, farFromIt, farFromItCounted);
}

// The same log is replayed twice, once plainly and once with points kept, so any difference in the
// tables comes from keeping points.
TEST(EvidenceRecorder, KeepingPointsLeavesThePolarAsTheRuleRecordsIt) {
  std::string log;
  BoatSimulator simulator(demoPolar(), SimulatorOptions{});
  simulator.run(2 * 3600, log);
  Settings settings = recordingSettings();
  settings.evidence.keepPoints = 1;

  PolarTable byRule;
  VirtualReplay plain(settings, byRule);
  plain.feedText(log);
  plain.finish();

  // Declared before the recorder, so it is destroyed after it and the folder outlives whatever
  // follows the points file.
  testing::TempFolder folder;
  PolarTable withPoints;
  EvidenceRecorder options(settings);
  ASSERT_FALSE(options.follow(folder.path() / "P.samples"));
  VirtualReplay kept(settings, withPoints);
  kept.useOptions(&options);
  kept.feedText(log);
  kept.finish();
  ASSERT_FALSE(options.evidence().flush());

  EXPECT_EQ(kept.counts().points, plain.counts().points);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      ASSERT_EQ(withPoints.cellText(c, r), byRule.cellText(c, r)) << c << ", " << r;
    }
  }
  // One point per average that found a cell, as many written as the rule wrote.
  std::size_t written = 0;
  for (const EvidencePoint &point : options.evidence().cells().inOrder()) written += point.written;
  EXPECT_EQ(written, plain.counts().points);
  // Strictly more points than writes, so averages that the rule did not write are kept too.
  EXPECT_GT(options.evidence().cells().size(), written);
}

// Both logs are generated before counting starts, and the warm-up goes through the same replay
// first, so one-time allocations fall outside the measured stretch. The closing checks show that
// points were both recorded and left out, so a zero count cannot come from an idle replay.
TEST(EvidenceRecorder, SteadySailingAloneAllocatesNothing) {
  std::string warmUp, log;
  BoatSimulator simulator(demoPolar(), SimulatorOptions{});
  simulator.run(600, warmUp);
  simulator.run(3600, log);
  Settings settings = recordingSettings();
  settings.evidence.keepPoints = 0;
  settings.evidence.steadyOnly = 1;
  EvidenceRecorder options(settings);
  PolarTable table;
  VirtualReplay replay(settings, table);
  replay.useOptions(&options);
  replay.feedText(warmUp);
  const std::size_t before = testing::allocationsSoFar();
  replay.feedText(log);
  EXPECT_EQ(testing::allocationsSoFar() - before, 0u);
  EXPECT_GT(replay.counts().points, 10u);
  EXPECT_GT(replay.counts().leftOut, 0u);
}

TEST(EvidenceRecorder, ThePointsFileFollowsThePolarWhenItIsRenamedOrDeleted) {
  testing::TempFolder home;
  ASSERT_FALSE(ensureHomeFolders(home.path()));
  PolarStore store = makePolarStore(home.path());
  const Settings settings;
  PolarTable table;
  store.polarName = "Trials";
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  testing::writeBytes(evidenceFilePath(store, "Trials"), "trial points\r\n");
  // A points file left by a polar that no longer exists.
  testing::writeBytes(evidenceFilePath(store, "Race"), "old points\r\n");
  listPolars(store);

  const RenameResult renamed = renamePolarFiles(store, settings, "Trials", "Race", false);
  ASSERT_TRUE(renamed.renamed) << renamed.refusal;
  EXPECT_FALSE(std::filesystem::exists(evidenceFilePath(store, "Trials")));
  // The contents are compared because a file of this name existed before the rename; existence
  // alone would not show that the old points were replaced.
  EXPECT_EQ(testing::readBytes(evidenceFilePath(store, "Race")), "trial points\r\n");

  listPolars(store);
  deletePolarFiles(store, settings, "Race");
  EXPECT_FALSE(std::filesystem::exists(polarFilePath(store, "Race")));
  EXPECT_FALSE(std::filesystem::exists(evidenceFilePath(store, "Race")));
}

}  // namespace
}  // namespace halvane
