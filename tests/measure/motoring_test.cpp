/*
 * Checks how RPM and XDR sentences turn into an engine state, and how that state and a switch
 * decide whether an average counts as sailing. noteEngineSentence puts the readings into
 * EngineReports, EngineMonitor takes them in once per tick, and MotoringGate adds the switch, the
 * settle time and the average's own window. A tick stands for one second and no clock is read, so
 * the sentences of a second have to be noted before its tick.
 */
#include "measure/motoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sentences.h"

namespace halvane {
namespace {

using testing::withChecksum;

// The engine state after the sentences, all heard within one second.
EngineState stateAfter(const std::vector<std::string> &sentences, int threshold = 100) {
  // A single tick follows all the sentences, so silence plays no part and the last reading of each
  // engine decides.
  EngineReports reports;
  for (const std::string &sentence : sentences) noteEngineSentence(sentence, reports);
  EngineMonitor monitor;
  monitor.tick(reports);
  return monitor.state(threshold);
}

TEST(EngineSentences, StateFromRpmAndXdr) {
  using S = EngineState;
  // The size of the speed counts, whatever its sign, and a speed equal to the threshold is
  // running. One running engine outweighs the stopped ones. Stopped needs a valid reading; a
  // refused one leaves Unknown. XDR is read in groups of type, value, unit and name, where T with
  // R is an engine speed; the name may be missing, the unit may not.
  const struct {
    const char *what;
    std::vector<std::string> sentences;
    S state;
  } cases[] = {
      {"engine at 1850", {withChecksum("ERRPM,E,0,1850,,A")}, S::Running},
      {"any talker", {withChecksum("IIRPM,E,1,1850,,A")}, S::Running},
      {"lower-case type", {withChecksum("IIrpm,E,1,1850,,A")}, S::Running},
      {"astern counts", {withChecksum("ERRPM,E,1,-900,,A")}, S::Running},
      {"at the threshold", {withChecksum("ERRPM,E,1,100,,A")}, S::Running},
      {"just below it", {withChecksum("ERRPM,E,1,99.9,,A")}, S::Stopped},
      {"engine at 0", {withChecksum("ERRPM,E,1,0,,A")}, S::Stopped},
      {"a shaft is no engine", {withChecksum("ERRPM,S,1,1850,,A")}, S::Unknown},
      {"status V", {withChecksum("ERRPM,E,1,1850,,V")}, S::Unknown},
      {"no status", {withChecksum("ERRPM,E,1,1850,")}, S::Unknown},
      {"too few fields", {withChecksum("ERRPM,E,1,1850")}, S::Unknown},
      {"empty speed", {withChecksum("ERRPM,E,1,,,A")}, S::Unknown},
      {"malformed speed", {withChecksum("ERRPM,E,1,18x0,,A")}, S::Unknown},
      {"empty source", {withChecksum("ERRPM,,1,1850,,A")}, S::Unknown},
      {"empty engine number", {withChecksum("ERRPM,E,,1850,,A")}, S::Running},
      {"blanks around fields", {withChecksum("ERRPM, E ,1, 1850 ,,A")}, S::Running},
      {"two engines, one running",
       {withChecksum("ERRPM,E,1,0,,A"), withChecksum("ERRPM,E,2,2100,,A")},
       S::Running},
      {"two engines, both idle below",
       {withChecksum("ERRPM,E,1,50,,A"), withChecksum("ERRPM,E,2,0,,A")},
       S::Stopped},
      {"the latest reading of an engine counts",
       {withChecksum("ERRPM,E,1,1850,,A"), withChecksum("ERRPM,E,1,0,,A")},
       S::Stopped},
      {"XDR tachometer", {withChecksum("IIXDR,T,1850,R,ENGINE#0")}, S::Running},
      {"XDR tachometer at 0", {withChecksum("IIXDR,T,0,R,MAIN")}, S::Stopped},
      {"XDR without a name", {withChecksum("IIXDR,T,1850,R")}, S::Running},
      {"XDR empty value", {withChecksum("IIXDR,T,,R,MAIN")}, S::Unknown},
      {"XDR other unit", {withChecksum("IIXDR,T,1850,H,MAIN")}, S::Unknown},
      {"XDR temperature only", {withChecksum("IIXDR,C,85,C,ENGINE#0")}, S::Unknown},
      {"XDR quadruplets, port idle and starboard running",
       {withChecksum("IIXDR,C,85,C,ENGT,T,700,R,PORT,T,0,R,STBD")},
       S::Running},
      {"XDR both engines off",
       {withChecksum("IIXDR,T,0,R,PORT,T,0,R,STBD,P,2.1,B,OIL")},
       S::Stopped},
      {"XDR cut short after the value", {withChecksum("IIXDR,T,1850")}, S::Unknown},
      {"other sentences", {withChecksum("GPRMC,1,A,2,N,3,E,5.0,54.7,4")}, S::Unknown},
      {"a running engine beside a stopped XDR one",
       {withChecksum("IIXDR,T,0,R,MAIN"), withChecksum("ERRPM,E,0,1500,,A")},
       S::Running},
  };
  for (const auto &c : cases) EXPECT_EQ(stateAfter(c.sentences), c.state) << c.what;
  // A speed of 600 would be running at the default of 100; the threshold of 800 passed in makes it
  // stopped.
  EXPECT_EQ(stateAfter({withChecksum("ERRPM,E,1,600,,A")}, 800), EngineState::Stopped);
}

TEST(EngineSentences, ManyEnginesStayBounded) {
  EngineReports reports;
  for (int i = 0; i < 100; ++i) {
    // Each number makes a new engine name, so the reports have to give up older engines once
    // kEnginesKept places are taken.
    noteEngineSentence(withChecksum("IIXDR,T,0,R,ENGINE#" + std::to_string(i)), reports);
  }
  EXPECT_EQ(reports.count, kEnginesKept);
  // The newest engines are the ones kept.
  bool newestKept = false;
  for (const auto &engine : reports.engines) newestKept = newestKept || engine.name == "ENGINE#99";
  EXPECT_TRUE(newestKept);
  // This name is new as well and takes the place of an engine at 0. Its 2000 has to be stored for
  // the state below to be Running among the zeros.
  noteEngineSentence(withChecksum("IIXDR,T,2000,R,A_VERY_LONG_ENGINE_NAME_INDEED"), reports);
  EXPECT_EQ(reports.count, kEnginesKept);
  EngineMonitor monitor;
  monitor.tick(reports);
  EXPECT_EQ(monitor.state(100), EngineState::Running);
}

// A run of ticks: each second the sentences heard in it, and the switch.
struct Second {
  std::vector<std::string> sentences;
  bool switchOn = false;
};

// The reading heard before the first tick still holds through the silent ticks before the limit
// and is gone at the tick that reaches it. Handing in the same reports again is no new reading.
TEST(EngineSentences, UnknownFiveSecondsAfterTheLastReading) {
  EngineReports reports;
  EngineMonitor monitor;
  noteEngineSentence(withChecksum("ERRPM,E,1,1850,,A"), reports);
  monitor.tick(reports);
  for (int second = 1; second < kEngineSilenceSeconds; ++second) {
    monitor.tick(reports);
    EXPECT_EQ(monitor.state(100), EngineState::Running) << second;
  }
  monitor.tick(reports);
  EXPECT_EQ(monitor.state(100), EngineState::Unknown);

  // One engine goes quiet while another keeps reporting: the quiet one is forgotten.
  noteEngineSentence(withChecksum("ERRPM,E,1,1850,,A"), reports);
  noteEngineSentence(withChecksum("ERRPM,E,2,0,,A"), reports);
  monitor.tick(reports);
  EXPECT_EQ(monitor.state(100), EngineState::Running);
  for (int second = 1; second <= kEngineSilenceSeconds; ++second) {
    // Engine 2 reports in every second, so the age has to be kept for each engine. With one shared
    // age the 1850 of engine 1 would live on and the state would stay Running.
    noteEngineSentence(withChecksum("ERRPM,E,2,0,,A"), reports);
    monitor.tick(reports);
  }
  EXPECT_EQ(monitor.state(100), EngineState::Stopped);
}

// Runs the gate over the seconds and gives, for each, whether a 10-second average counts
// and the changes told.
struct GateRun {
  // Index 0 is second 1, so index i answers for an average that ends at second i + 1.
  std::vector<bool> counts;
  std::vector<std::string> changes;  // "SECOND change"
};

// The order within a second matters: sentences, tick, then the questions. changes() is read after
// each tick and holds the changes of that tick only, or the expected lists would show repeats.
GateRun runGate(const std::vector<Second> &seconds, const MotoringSettings &settings) {
  EngineReports reports;
  MotoringGate gate;
  GateRun run;
  for (std::size_t s = 0; s < seconds.size(); ++s) {
    for (const std::string &sentence : seconds[s].sentences) noteEngineSentence(sentence, reports);
    gate.tick(reports, seconds[s].switchOn, settings);
    run.counts.push_back(gate.averageCounts(10, settings));
    for (const MotoringChange change : gate.changes()) {
      run.changes.push_back(std::to_string(s + 1) + " " + std::string(motoringChangeText(change)));
    }
  }
  return run;
}

// Second 40 is the last one running and 40 + 30 = 70 is still settling, so 71 is the first that
// counts. Its window, 62..71, left second 40 behind long before, so here the settle time decides.
TEST(MotoringGate, SettleTimeAfterTheEngineStops) {
  MotoringSettings settings;
  settings.settleSeconds = 30;
  const std::string running = withChecksum("ERRPM,E,1,1850,,A");
  const std::string stopped = withChecksum("ERRPM,E,1,0,,A");
  std::vector<Second> seconds(20);                              // 1..20 no engine data
  for (int i = 0; i < 20; ++i) seconds.push_back({{running}});  // 21..40 running
  for (int i = 0; i < 60; ++i) seconds.push_back({{stopped}});  // 41..100 stopped
  const GateRun run = runGate(seconds, settings);
  EXPECT_TRUE(run.counts[19]);   // unknown counts as sailing
  EXPECT_FALSE(run.counts[20]);  // the engine runs from second 21
  EXPECT_FALSE(run.counts[39]);
  EXPECT_FALSE(run.counts[40]);  // stopped at 41: settling
  EXPECT_FALSE(run.counts[69]);  // 30 seconds after the last running one (40)
  EXPECT_TRUE(run.counts[70]);   // 31 seconds after
  // The return to sail is told when the settle time ends, not when the engine stops.
  const std::vector<std::string> changes = {"21 engine running", "41 engine stopped",
                                            "71 under sail"};
  EXPECT_EQ(run.changes, changes);

  // Without a settle time the average's own window still keeps motoring out.
  settings.settleSeconds = 0;
  const GateRun quick = runGate(seconds, settings);
  EXPECT_FALSE(quick.counts[48]);  // the window 40..49 holds second 40
  EXPECT_TRUE(quick.counts[49]);

  // A settle time beyond its bounds is brought within them.
  settings.settleSeconds = 100000;
  EXPECT_EQ(motoringSettleOf(settings), kHighestMotoringSettle);
  // A reading at the threshold counts as running, so a threshold of 0 taken as it stands would
  // make an engine at 0 rpm a running one.
  settings.rpmThreshold = 0;
  EXPECT_EQ(rpmThresholdOf(settings), kLowestRpmThreshold);
}

// The reading of second 1 holds through second 5. Its settle time would last through second 10,
// but the switch comes on at 9, so no return to sail is told in between. The switch is last on at
// 10, settling fills 11 to 15, and 16 is under sail. The average waits until 20, when its window
// has become 11..20: with a settle time shorter than the window, the window decides.
TEST(MotoringGate, SwitchAndSilentEngine) {
  MotoringSettings settings;
  settings.settleSeconds = 5;
  std::vector<Second> seconds(12);
  seconds[0].sentences = {withChecksum("IIXDR,T,2000,R,MAIN")};  // then the engine says nothing
  for (int s = 8; s < 10; ++s) seconds[static_cast<std::size_t>(s)].switchOn = true;
  // The added seconds have no sentences and the switch off, enough of them for the settle time and
  // the window to run out.
  seconds.resize(40);
  const GateRun run = runGate(seconds, settings);
  const std::vector<std::string> changes = {"1 engine running", "6 engine unknown", "9 switch on",
                                            "11 switch off", "16 under sail"};
  EXPECT_EQ(run.changes, changes);
  EXPECT_FALSE(run.counts[18]);  // the average's window 10..19 holds second 10
  EXPECT_TRUE(run.counts[19]);
}

}  // namespace
}  // namespace halvane
