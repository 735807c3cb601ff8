/*
 * Runs the recorder one tick at a time and looks at what it leaves behind: the cell, the mode, the
 * labels, the timer flag and the calls to its host. Instrument texts go in, an average comes out,
 * it picks a cell, and the settings decide whether the new speed is written, in confirmation mode
 * only after a question. The prompt answers from a script and the host only takes notes, so no
 * window or file is involved. A tick can end early, and the timer flag tells whether its closing
 * part ran.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "polar/recordingtick.h"

namespace halvane {
namespace {

// Gives the answers in the order they were handed in and keeps every caption and question for the
// test to read. An empty script therefore states that no question may come.
class ScriptedPrompt : public RecordingPrompt {
 public:
  explicit ScriptedPrompt(std::deque<PromptAnswer> answers) : answers_(std::move(answers)) {}
  PromptAnswer ask(const std::string &caption, const std::string &question) override {
    captions.push_back(caption);
    questions.push_back(question);
    EXPECT_FALSE(answers_.empty()) << "unexpected question: " << question;
    // EXPECT_FALSE records the failure but does not stop, and front() on an empty deque is
    // undefined, so an unexpected question is answered with No.
    if (answers_.empty()) return PromptAnswer::No;
    const PromptAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::vector<std::string> captions, questions;

 private:
  std::deque<PromptAnswer> answers_;
};

// Notes the calls instead of acting on them. Each save records the text of cell (6, 8) at that
// moment, the cell the fixture's wind leads to.
class RecordingHost : public RecordingTickHost {
 public:
  SaveResult savePolar(PolarTable &table) override {
    saved.push_back(table.cellText(6, 8));
    return {};
  }
  void refreshDiagram() override { ++redraws; }
  void modeChangedToManualEdit() override { ++modeChanges; }
  std::vector<std::string> saved;
  int redraws = 0;
  int modeChanges = 0;
};

// A boat at 7.1 knots (GPS) in a true wind of 12 knots at 52 degrees from the instrument,
// averaged every tick: each tick gives the point (12 knots, 52 degrees), cell (6, 8).
struct TickFixture {
  Settings settings;
  InstrumentState instruments;
  // State, table and mode are changed by the tick itself, so they carry over when one fixture
  // ticks more than once and can be preset before the first tick.
  RecorderState state;
  PolarTable table;
  RecordingMode mode = RecordingMode::FullAuto;
  bool recordingOn = true;
  bool currentIsLow = false;
  NoRegattaSink regatta;
  RecordingHost host;

  TickFixture() {
    // With an average of one second a single tick already completes it, so a test needs no run-up
    // before a point is offered.
    settings.averageSeconds = 1;
    settings.speedSource = 1;
    instruments.sogText = "7.1";
    instruments.sog = 7.1;
    instruments.awsText = "15";
    instruments.awaText = "40";
    instruments.twsText = "12";
    instruments.twaText = "52";
  }

  // The settings and readings are gathered afresh on each call, so a test may change the fixture's
  // fields right up to the tick.
  TickReport tick(RecordingPrompt &prompt) {
    return enregistrerlesnouveaupoint({settings, instruments, recordingOn, currentIsLow}, state,
                                      table, mode, prompt, host, regatta);
  }
};

// No and Cancel both leave the cell at 6.5. They differ in what follows: No keeps the mode and the
// timer, Cancel changes to Manual Edit, tells the host once and switches the timer off.
TEST(RecordingTick, AnswersOfTheConfirmationMode) {
  const struct {
    const char *legend;
    PromptAnswer answer;
    const char *cellAfter;
    RecordingMode modeAfter;
    bool timerAfter;
  } cases[] = {
      {"Yes writes the blended value", PromptAnswer::Yes, "7.1",
       RecordingMode::AutoWithConfirmation, true},
      {"No writes nothing and the timer runs on", PromptAnswer::No, "6.5",
       RecordingMode::AutoWithConfirmation, true},
      {"Cancel goes to Manual Edit with the timer off", PromptAnswer::Cancel, "6.5",
       RecordingMode::ManualEdit, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    TickFixture f;
    f.mode = RecordingMode::AutoWithConfirmation;
    f.table.setCellText(6, 8, "6.5");
    // Switched on beforehand, so that the Cancel row shows the tick turning it off rather than
    // never turning it on.
    f.state.timer1Enabled = true;
    ScriptedPrompt prompt({c.answer});
    const TickReport report = f.tick(prompt);
    // Stops unless exactly one question came, because the captions and questions are indexed next.
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.captions[0], "Enregistrer un nouveau point");
    // The question is in French with the default onlyIfHigher; with that setting at 0 it comes in
    // English.
    EXPECT_EQ(prompt.questions[0],
              "Remplacer le point vitesse 6.5 nds \u00E0 52\u00B0 avec le point vitesse 7.1 nds "
              "\u00E0 52\u00B0 ?");
    EXPECT_EQ(f.table.cellText(6, 8), c.cellAfter);
    EXPECT_EQ(f.mode, c.modeAfter);
    EXPECT_EQ(f.state.timer1Enabled, c.timerAfter);
    EXPECT_EQ(report.wrote, c.answer == PromptAnswer::Yes);
    // The polar is saved once for a written point and not at all when the user declines.
    EXPECT_EQ(f.host.saved.size(), c.answer == PromptAnswer::Yes ? 1u : 0u);
    EXPECT_EQ(f.host.modeChanges, c.answer == PromptAnswer::Cancel ? 1 : 0);
  }
}

// In full automatic mode the settings alone decide. With onlyIfHigher the comparison is strict, so
// 7.1 does not replace 7.1, and an empty cell loses to any speed above 0. The low current setting
// blocks a write unless the current is known to be low.
TEST(RecordingTick, DecisionsWithoutQuestions) {
  const struct {
    const char *legend;
    const char *cellBefore;
    bool onlyIfHigher;
    bool recordingOn;
    bool onlyIfLowCurrent;
    bool currentIsLow;
    const char *cellAfter;
  } cases[] = {
      {"higher value written", "6.5", true, true, false, false, "7.1"},
      {"empty cell counts as 0", "", true, true, false, false, "7.1"},
      {"an equal value is not written", "7.1", true, true, false, false, "7.1"},
      {"a lower value kept while only higher ones count", "8", true, true, false, false, "8"},
      {"a lower value replaces the cell otherwise", "8", false, true, false, false, "7.1"},
      {"recording off writes nothing", "6.5", true, false, false, false, "6.5"},
      {"a current not known to be low blocks the write", "6.5", true, true, true, false, "6.5"},
      {"a low current lets it through", "6.5", true, true, true, true, "7.1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    TickFixture f;
    f.table.setCellText(6, 8, c.cellBefore);
    f.settings.onlyIfHigher = c.onlyIfHigher;
    f.settings.onlyIfLowCurrent = c.onlyIfLowCurrent;
    f.recordingOn = c.recordingOn;
    f.currentIsLow = c.currentIsLow;
    // No answers are scripted, so any question in this mode fails the test.
    ScriptedPrompt prompt({});
    const TickReport report = f.tick(prompt);
    EXPECT_TRUE(report.fullAverage);
    EXPECT_EQ(f.table.cellText(6, 8), c.cellAfter);
    // Comparing through std::string compares the characters, not the pointers. A change of text
    // can stand for a write because no row expects a cell to be rewritten with the text it held.
    EXPECT_EQ(report.wrote, std::string(c.cellBefore) != c.cellAfter);
    // The timer follows the recording switch, not the write: a value that was too low or blocked
    // by the current still leaves it running.
    EXPECT_EQ(f.state.timer1Enabled, c.recordingOn);
    EXPECT_EQ(f.state.labels.vmoyText, "7.1");  // the averages show in every case
  }
}

// An empty cell is shown as "no value" in the question, though the comparison with a new speed
// counts it as 0.
TEST(RecordingTick, AskesInEnglishWhenAnyValueCounts) {
  TickFixture f;
  f.mode = RecordingMode::AutoWithConfirmation;
  f.settings.onlyIfHigher = 0;
  ScriptedPrompt prompt({PromptAnswer::Yes});
  f.tick(prompt);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0],
            "Remplace the point speed no value nds at 52\u00B0 with the point speed 7.1 nds at "
            "52\u00B0 ?");
  EXPECT_EQ(f.table.cellText(6, 8), "7.1");
}

// The question offers the speed of this tick, 7.2, while the cell receives the blend. At 50
// percent that is half of 7.2 and half of the 7.0 held in the measurement, 7.1. Blending with the
// cell's 6.5 instead would give 6.85.
TEST(RecordingTick, WritesTheBlendedValueAndOffersTheTickSpeed) {
  TickFixture f;
  f.mode = RecordingMode::AutoWithConfirmation;
  f.settings.newValuePercent = 50;
  f.state.measurement.mixedBoatSpeed = 7.0;
  // Only the text changes and the number stays at 7.1, so the 7.2 in the question comes from the
  // text.
  f.instruments.sogText = "7.2";
  ScriptedPrompt prompt({PromptAnswer::Yes});
  f.table.setCellText(6, 8, "6.5");
  f.tick(prompt);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_NE(prompt.questions[0].find("avec le point vitesse 7.2 nds"), std::string::npos);
  EXPECT_EQ(f.table.cellText(6, 8), "7.1");
}

// Both ticks end without an average but take different ways out. Manual Edit skips the measuring
// and still reaches the closing part, which sets the timer; a missing wind returns before it.
TEST(RecordingTick, ManualEditMeasuresNothingAndAMissingWindEndsTheTick) {
  TickFixture manual;
  manual.mode = RecordingMode::ManualEdit;
  ScriptedPrompt none({});
  EXPECT_FALSE(manual.tick(none).fullAverage);
  EXPECT_EQ(manual.state.labels.vmoyText, "");
  EXPECT_TRUE(manual.state.timer1Enabled);  // the tail still runs

  TickFixture noWind;
  // Clearing the apparent wind speed is enough to end the tick, even with the true wind texts
  // still filled in.
  noWind.instruments.awsText.clear();
  // An earlier text in the label shows that the message replaces it.
  noWind.state.labels.label17Text = "old";
  EXPECT_FALSE(noWind.tick(none).fullAverage);
  EXPECT_EQ(noWind.state.labels.label17Text, "No wind data ! ");
  EXPECT_FALSE(noWind.state.timer1Enabled);  // no tail
}

// The average is complete, but 21 degrees fits no row, so there is no cell to compare with or
// write to. The tick clears the blended label and returns early, which is why the timer stays off
// although recording is on.
TEST(RecordingTick, APointOutsideTheGridWritesNothingAndEmptiesTheBlend) {
  TickFixture f;
  f.instruments.twaText = "21";  // below the first row
  ScriptedPrompt none({});
  const TickReport report = f.tick(none);
  EXPECT_TRUE(report.fullAverage);
  EXPECT_FALSE(report.wrote);
  EXPECT_EQ(f.state.labels.vmoypourcentText, "");
  EXPECT_FALSE(f.state.timer1Enabled);  // the tick ended without its tail
}

}  // namespace
}  // namespace halvane
