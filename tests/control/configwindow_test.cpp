/*
 * Drives a ConfigWindow through create, opened, activate, clicks and close, with fakes in place of
 * the port, the dialogs and the main window. The store and the window work on the same settings
 * and controls, so a test sets a field by hand, makes one call and reads the outcome from those
 * objects. What must last is checked in the files of a config folder under a temporary home, and
 * some tests build a second store or window on that home to play the next start. Files have to be
 * in place before create or activate, which read them.
 */
#include "control/configwindow.h"
#include "control/sourcechoice.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using halvane::testing::readBytes;
using halvane::testing::TempFolder;
using halvane::testing::writeBytes;

// A link whose open succeeds and notes the name it was opened under. Setting a new name leaves
// openedOn alone, so a test can tell a port that was merely renamed from one that was opened
// again.
class FakePort final : public SentenceLink {
 public:
  std::string portName() const override { return name; }
  void setPortName(const std::string &portName) override { name = portName; }
  int baudRate() const override { return baud; }
  void setBaudRate(int rate) override { baud = rate; }
  // The error text stays untouched and the result is true, so with this port the tests follow the
  // path of a successful opening only.
  bool open(std::string &) override {
    opened = true;
    openedOn = name;
    return true;
  }
  void close() override { opened = false; }
  bool isOpen() const override { return opened; }

  std::string name;
  std::string openedOn;
  int baud = 9600;
  bool opened = false;
};

// Dialogs answered in advance. An empty optional plays a cancelled chooser, which is also the
// state a test starts with, so a test that wants a folder or a replay file must set it before the
// click.
class ScriptedPrompts final : public SourcePrompts {
 public:
  std::optional<std::string> chooseReplayFile(const std::string &) override { return replayFile; }
  // The start folder is noted before the answer is given, so a cancelled chooser leaves its trace
  // too.
  std::optional<std::string> chooseFolder(const std::string &startFolder) override {
    chooserStarts.push_back(startFolder);
    return folder;
  }
  void browseFiles(const std::string &) override {}
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  bool configurationWindowVisible() const override { return true; }
  void closeConfigurationWindow() override {}
  void showConfigurationWindowModal() override {}

  std::optional<std::string> folder;
  std::optional<std::string> replayFile;
  std::vector<std::string> chooserStarts;
  std::vector<std::string> messages;
};

// The main window as the configuration window sees it. A test sets the recording mode and the red
// list by hand, and reads back the captions, the saves and the browsed folders in the order they
// came.
class FakeHost final : public ConfigWindowHost {
 public:
  RecordingMode mode() const override { return recordingMode; }
  bool sentenceListRed() const override { return listRed; }
  void enronofCaptionChanged(const std::string &caption) override { captions.push_back(caption); }
  // The folder is asked for at the moment of the save. A window that saved first and updated the
  // setting afterwards would leave the old folder in savedWithFolder, and the folder tests would
  // fail. The callback must be set beforehand, since calling an empty std::function throws; the
  // fixture's constructor does so.
  SaveResult saveCurrentPolar() override {
    savedWithFolder.push_back(sendToFolder());
    return {};
  }

  void browseExportFiles(const std::string &folder) override { browsed.push_back(folder); }

  RecordingMode recordingMode = RecordingMode::FullAuto;
  bool listRed = false;
  std::vector<std::string> browsed;
  std::vector<std::string> captions;
  std::vector<std::string> savedWithFolder;  // sendToFolder at each save
  std::function<std::string()> sendToFolder;
};

// A configuration window on a home folder of its own, with the main window's state beside it.
class ConfigWindowTest : public ::testing::Test {
 protected:
  ConfigWindowTest() {
    std::filesystem::create_directories(home.path() / "config");
    // The lambda reads the setting through the fixture at each call and holds no copy, so it gives
    // the folder in force when the save runs.
    host.sendToFolder = [this] { return settings.sendToFolder; };
  }

  void put(const std::string &name, const std::string &bytes) {
    writeBytes(home.path() / "config" / name, bytes);
  }
  std::string get(const std::string &name) { return readBytes(home.path() / "config" / name); }

  // The five sentence flags: RMC or VTG, MWV, VHW, VWR, HDG.
  void putSentences(std::array<char, 5> flags) {
    // The length is passed because the flags are raw bytes 0 and 1, not digits. Built as a C
    // string, {0, 1, 1, 0, 0} would end at its first byte and give an empty file.
    put("confphases.por", std::string(flags.data(), flags.size()));
  }

  // Members are built in the order they are declared: the store needs the home's path, the
  // settings and the controls, and the window at the end needs everything above it. Moving one
  // below its user would hand out an object that is not built yet.
  TempFolder home;
  Settings settings;
  ConfigControls controls;
  SettingsStore store{buildSettingPaths(home.path()), settings, controls};
  InstrumentState instruments;
  RecorderState recorder;
  MainWindowLabels labels;
  SentenceSources sources;
  FakePort port;
  ScriptedPrompts prompts;
  FakeHost host;
  ConfigWindow window{{store, instruments, recorder, labels, sources, port, prompts, host}};
};

// The ticked sentences decide which speed and wind choices are possible. With {0, 1, 1, 0, 0} VHW
// is the one speed sentence, so the speed item goes from 1 to 0 and its group is locked. With both
// speed sentences the item stays at 1 and the group is usable. An item of -1 means that nothing is
// selected.
TEST_F(ConfigWindowTest, SentenceChoiceLocksTheSpeedAndWindGroups) {
  struct Case {
    const char *legend;
    std::array<char, 5> flags;
    int speedItemBefore;
    int speedItem;
    bool speedUsable;
    std::int32_t speedSource;
    int windItem;
    bool windUsable;
    bool coefficientShown;
  };
  const std::vector<Case> cases = {
      {"no sentence at all", {0, 0, 0, 0, 0}, 0, -1, false, -1, -1, false, true},
      {"speedo alone, MWV", {0, 1, 1, 0, 0}, 1, 0, false, 0, 0, true, true},
      {"GPS alone, VWR", {1, 0, 0, 1, 0}, 0, 1, false, 1, 0, true, false},
      {"both speeds keep the choice", {1, 1, 1, 0, 0}, 1, 1, true, 1, 0, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // The controls outlive a round of the loop, and the first case leaves both groups at -1.
    // Setting them again gives each case its own starting point, so that a kept choice can be told
    // from a forced one.
    store.select(SettingControl::RadioGroup2, 0);
    store.select(SettingControl::RadioGroup3, c.speedItemBefore);
    putSentences(c.flags);
    // This call reads the flags back from the file just written, so putSentences has to come
    // first.
    store.choisirphases();
    EXPECT_EQ(controls.RadioGroup3, c.speedItem);
    EXPECT_EQ(window.view().RadioGroup3Enabled, c.speedUsable);
    EXPECT_EQ(settings.speedSource, c.speedSource);
    EXPECT_EQ(controls.RadioGroup2, c.windItem);
    EXPECT_EQ(window.view().RadioGroup2Enabled, c.windUsable);
    EXPECT_EQ(window.view().coefficientPanelVisible, c.coefficientShown);
  }
}

// Follows one lasting condition through several activations, a tick and an untick. The result of
// the check reports the condition each time, while the message box appears only when the condition
// is new or a click caused it.
TEST_F(ConfigWindowTest, NoSpeedSentenceClearsTheSpeedAndWarnsOncePerActivationRun) {
  putSentences({0, 1, 0, 0, 0});
  // Each text and number is given a value first, so the empty fields checked below are the work of
  // the activation and not their starting state.
  instruments.sogText = "6.2";
  instruments.sog = 6.2;
  instruments.stwText = "5.9";
  recorder.labels.label13Text = "GPS";
  labels.Label12 = "Real";
  recorder.timer1Enabled = true;

  const auto first = window.activate();
  EXPECT_TRUE(first.noSpeedSentence);
  EXPECT_FALSE(first.noWindSentence);
  EXPECT_EQ(recorder.labels.label13Text, "");
  EXPECT_EQ(labels.Label12, "");
  // Both warnings appear although MWV is ticked, so label17Text does not tell whether a wind
  // sentence is missing; noWindSentence does.
  EXPECT_EQ(recorder.label18Text, "No speed data !");
  EXPECT_EQ(recorder.labels.label17Text, "No wind data ! ");
  EXPECT_EQ(instruments.sogText, "");
  EXPECT_EQ(instruments.sog, 0);
  EXPECT_EQ(instruments.stwText, "");
  EXPECT_EQ(controls.RadioGroup3, -1);
  EXPECT_EQ(prompts.messages, std::vector<std::string>{std::string(kNoSpeedSentenceMessage)});

  // Closing the box activates the window again: the same condition shows nothing more.
  EXPECT_TRUE(window.activate().noSpeedSentence);
  EXPECT_EQ(prompts.messages.size(), 1u);

  // The speed check alone stops the tick (the wind check that follows it at an activation
  // starts it again while a wind sentence is ticked).
  recorder.timer1Enabled = true;
  EXPECT_TRUE(window.checkSpeedSentences(false));
  EXPECT_FALSE(recorder.timer1Enabled);
  EXPECT_EQ(prompts.messages.size(), 1u);

  // Ticking "RMC or VTG" gives the GPS speed and starts the recording tick.
  window.sentenceList1Toggled(true);
  EXPECT_EQ(recorder.labels.label13Text, "GPS");
  EXPECT_EQ(controls.RadioGroup3, 1);
  EXPECT_TRUE(recorder.timer1Enabled);
  // The speed choice is stored by the toggle itself, without a close. It takes four bytes, the
  // lowest first, so item 1 is 01 00 00 00; the explicit length keeps the three zero bytes in the
  // expected string.
  EXPECT_EQ(readBytes(home.path() / "config" / "confdonnevitesse"), std::string("\1\0\0\0", 4));

  // Clearing it again is a click: the message shows whatever was shown before.
  window.sentenceList1Toggled(false);
  EXPECT_EQ(prompts.messages.size(), 2u);
  // And at the next activation the condition is not new.
  window.activate();
  EXPECT_EQ(prompts.messages.size(), 2u);
}

// With VHW as the one speed sentence, the speed through the water also serves as sog, here 5.5 in
// place of 0. The recording tick then depends on the mode: full auto starts it unless the sentence
// list is red, in which case it stays as it was, and manual edit stops a running one.
TEST_F(ConfigWindowTest, SpeedoAloneCopiesItsSpeedAndStartsTheTickOutsideManualEdit) {
  struct Case {
    const char *legend;
    RecordingMode mode;
    bool listRed;
    bool timerBefore;
    bool timerAfter;
  };
  const std::vector<Case> cases = {
      {"full auto, list silver", RecordingMode::FullAuto, false, false, true},
      {"full auto, list red: left alone", RecordingMode::FullAuto, true, false, false},
      {"manual edit: off", RecordingMode::ManualEdit, false, true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    host.recordingMode = c.mode;
    host.listRed = c.listRed;
    recorder.timer1Enabled = c.timerBefore;
    // The checks are set in the controls directly and no file is read. They stand in the order of
    // the five flags, so index 2 is VHW.
    controls.sentenceChecks = {false, false, true, false, false};
    instruments.stw = 5.5;
    instruments.sog = 0;
    EXPECT_FALSE(window.checkSpeedSentences(true));
    EXPECT_EQ(instruments.sog, 5.5);
    EXPECT_EQ(recorder.labels.label13Text, "Speedo");
    EXPECT_EQ(controls.RadioGroup3, 0);
    EXPECT_FALSE(window.view().RadioGroup3Enabled);
    EXPECT_EQ(recorder.timer1Enabled, c.timerAfter);
  }
  EXPECT_TRUE(prompts.messages.empty());
}

// The wind counterpart of the speed test: without MWV or VWR the group loses its selection, the
// wind texts are emptied and the tick stops, even though a speed sentence is ticked. Ticking MWV
// brings back item 0 and the tick without a second message.
TEST_F(ConfigWindowTest, NoWindSentenceClearsTheWindAndAWindSentenceSelectsRealWind) {
  controls.sentenceChecks = {true, false, false, false, false};
  instruments.awsText = "12";
  instruments.awaText = "45";
  instruments.twsText = "10";
  instruments.twaText = "60";
  recorder.labels.label14Text = "45 \u00B0";
  recorder.labels.label16Text = "12 Nds";
  recorder.timer1Enabled = true;

  EXPECT_TRUE(window.checkWindSentences(false));
  EXPECT_EQ(controls.RadioGroup2, -1);
  EXPECT_FALSE(window.view().RadioGroup2Enabled);
  EXPECT_EQ(recorder.labels.label14Text, "");
  EXPECT_EQ(recorder.labels.label16Text, "");
  EXPECT_EQ(recorder.labels.label17Text, "No wind data ! ");
  EXPECT_EQ(recorder.label18Text, "No speed data !");
  EXPECT_FALSE(recorder.timer1Enabled);
  // The joined text is empty only if each of the four is, so one check covers the apparent and the
  // true wind.
  EXPECT_EQ(instruments.awsText + instruments.awaText + instruments.twsText + instruments.twaText,
            "");
  EXPECT_EQ(prompts.messages, std::vector<std::string>{std::string(kNoWindSentenceMessage)});

  // Ticking MWV in the list: the wind group gets "Real wind" back, the tick runs again.
  window.sentenceList2Toggled(kMwv, true);
  EXPECT_EQ(controls.RadioGroup2, 0);
  EXPECT_TRUE(window.view().RadioGroup2Enabled);
  EXPECT_TRUE(recorder.timer1Enabled);
  // The list is stored at the toggle: bytes one and two, RMC or VTG and MWV, are set.
  EXPECT_EQ(get("confphases.por"), std::string("\1\1\0\0\0", 5));
  EXPECT_EQ(prompts.messages.size(), 1u);
}

// Item 1 is apparent wind. Choosing it empties the true wind texts, so that no old true wind stays
// on show, and leaves the apparent speed of 12 alone.
TEST_F(ConfigWindowTest, ApparentWindEmptiesTheInstrumentTrueWind) {
  instruments.awsText = "12";
  instruments.twsText = "10";
  instruments.twaText = "60";
  window.choose(SettingControl::RadioGroup2, 1);
  EXPECT_EQ(settings.windData, 1);
  EXPECT_EQ(instruments.twsText, "");
  EXPECT_EQ(instruments.twaText, "");
  EXPECT_EQ(instruments.awsText, "12");
}

// The low-current option needs HDG. Losing that sentence has to undo the check box, the stored
// setting and what is shown of the option together; a setting left at 1 would go on filtering
// behind a hidden box.
TEST_F(ConfigWindowTest, ClearingHdgClearsAndHidesTheLowCurrentOption) {
  controls.sentenceChecks = {true, true, false, false, true};
  window.choose(SettingControl::CheckBox5, 1);
  window.applyHdgRule();
  // The option must be visible at this point, otherwise the checks after the untick would hold
  // without anything having been hidden.
  ASSERT_TRUE(controls.cr1Visible);
  EXPECT_TRUE(window.view().CheckBox5Visible);
  EXPECT_TRUE(labels.ecourantEnabled);

  window.sentenceList2Toggled(kHdg, false);
  EXPECT_FALSE(controls.CheckBox5);
  EXPECT_EQ(settings.onlyIfLowCurrent, 0);
  EXPECT_FALSE(controls.cr1Visible);
  EXPECT_FALSE(window.view().CheckBox5Visible);
  EXPECT_FALSE(labels.ecourantEnabled);
  // The list's change is written at once, before any close.
  EXPECT_EQ(get("confphases.por"), std::string("\1\1\0\0\0", 5));
}

TEST_F(ConfigWindowTest, UpDownsStepWithinTheirBounds) {
  struct Case {
    const char *legend;
    UpDownControl control;
    UpDownDirection direction;
    const char *text;
    std::optional<std::string> expected;
  };
  const auto up = UpDownDirection::Up;
  const auto down = UpDownDirection::Down;
  const std::vector<Case> cases = {
      {"range up from 0.9 reaches 1", UpDownControl::UpDown1, up, "0.9", "1"},
      {"range up from 1 does nothing", UpDownControl::UpDown1, up, "1", std::nullopt},
      {"range down from 0.1 writes 0", UpDownControl::UpDown1, down, "0.1", "0"},
      {"range down from 0 does nothing", UpDownControl::UpDown1, down, "0", std::nullopt},
      {"range down from 0.3 keeps one decimal", UpDownControl::UpDown1, down, "0.3", "0.2"},
      {"range up from an empty edit", UpDownControl::UpDown1, up, "", "0.1"},
      {"angle range up to 2", UpDownControl::UpDown2, up, "1.5", "2"},
      {"angle range up from 2 does nothing", UpDownControl::UpDown2, up, "2", std::nullopt},
      {"angle range down from 0.5 writes 0", UpDownControl::UpDown2, down, "0.5", "0"},
      {"coefficient down from 0.02 gives 0.01", UpDownControl::UpDown4, down, "0.02", "0.01"},
      {"coefficient down from 0.01 does nothing", UpDownControl::UpDown4, down, "0.01",
       std::nullopt},
      {"coefficient up from 1.99 reaches 2", UpDownControl::UpDown4, up, "1.99", "2"},
      {"coefficient up from 2 does nothing", UpDownControl::UpDown4, up, "2", std::nullopt},
      {"coefficient up from 1", UpDownControl::UpDown4, up, "1", "1.01"},
      {"offset up from 0", UpDownControl::OffsetUpDown, up, "0", "1"},
      {"offset down from 0", UpDownControl::OffsetUpDown, down, "0", "-1"},
      {"offset up from 10 does nothing", UpDownControl::OffsetUpDown, up, "10", std::nullopt},
      {"offset down from -10 does nothing", UpDownControl::OffsetUpDown, down, "-10", std::nullopt},
  };
  // The comparison is on text, so the form counts as well: 0.3 less 0.1 must read 0.2 and not the
  // long tail a double gives, and a whole number has no decimals. An empty edit counts as 0, hence
  // 0.1 after one step up.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(stepUpDownText(c.control, c.direction, c.text), c.expected);
  }

  // The window writes the edit back and the range double follows it.
  controls.Edit1 = "0.9";
  // The first step takes 0.9 to 1 and the second finds the bound, so the edit and the setting both
  // stay at 1.
  window.upDown(UpDownControl::UpDown1, up);
  window.upDown(UpDownControl::UpDown1, up);
  EXPECT_EQ(controls.Edit1, "1");
  EXPECT_EQ(settings.windSpeedRange, 1);
  controls.Edit2 = "0.5";
  window.upDown(UpDownControl::UpDown2, down);
  EXPECT_EQ(controls.Edit2, "0");
  EXPECT_EQ(settings.windAngleRange, 0);
}

// A click on a filter writes its own summary line at once, while the close writes the whole
// summary again from the controls and settings. The sample counts show which actions restart the
// averaging: the speed filter and the close do, the percent does not.
TEST_F(ConfigWindowTest, FilterClicksWriteTheSummaryAndCloseRewritesIt) {
  recorder.measurement.windSampleCount = 7;
  recorder.measurement.boatSampleCount = 7;
  window.choose(SettingControl::RadioGroup5, 1);
  // Item 2 replaces the item 1 chosen just before, and the line shows the last choice.
  window.choose(SettingControl::RadioGroup5, 2);  // "5 nds"
  EXPECT_EQ(labels.ecartv, "Dif sboat 5");
  EXPECT_EQ(recorder.measurement.windSampleCount, 0);
  EXPECT_EQ(recorder.measurement.boatSampleCount, 0);

  // The percent does not restart the averaging.
  recorder.measurement.boatSampleCount = 3;
  window.choose(SettingControl::RadioGroup8, 1);
  EXPECT_EQ(labels.pourcent, "% 75");
  EXPECT_EQ(recorder.measurement.boatSampleCount, 3);

  window.choose(SettingControl::RadioGroup6, 1);
  EXPECT_EQ(labels.Label19, "Avg / 5");
  window.choose(SettingControl::RadioGroup1, 0);
  EXPECT_EQ(labels.ecartvvent, "Dif swind 1");
  window.choose(SettingControl::RadioGroup7, 3);
  EXPECT_EQ(labels.ecartdirvent, "Dif dirwind 10");

  settings.boatName = "Aria";
  controls.Edit1 = "0.5";
  window.close();
  // The close writes this line with two blanks before the number, where the click writes one, so
  // the expected texts differ on purpose.
  EXPECT_EQ(labels.ecartv, "Dif sboat  5");
  EXPECT_EQ(labels.rangeswind, "Swind : 0.5");
  EXPECT_EQ(labels.rangedwind, "Dwind : 2");
  EXPECT_EQ(labels.pourcent, "% 75");
  EXPECT_EQ(labels.Label19, "Avg / 5");
  EXPECT_EQ(labels.ecartvvent, "Dif swind 1");
  EXPECT_EQ(labels.ecartdirvent, "Dif dirwind 10");
  EXPECT_EQ(labels.nboat, "Aria");
  // The count was still 3 after the percent click, so this zero shows a restart between that click
  // and the end of the close.
  EXPECT_EQ(recorder.measurement.boatSampleCount, 0);
}

// Activations come often, for instance each time one of the window's own dialogs closes. Reading
// the files at each of them would throw away choices not yet stored, so between opened and close
// only the first activation reads.
TEST_F(ConfigWindowTest, WhileOpenOnlyTheFirstActivationReads) {
  window.choose(SettingControl::RadioGroup6, 3);  // "15 s"
  window.close();                                 // stored
  ASSERT_EQ(settings.averageSeconds, 15);

  window.opened();
  window.activate();
  // The file still holds 15 s here. If the next activation read it, the 5 s chosen now would be
  // lost.
  window.choose(SettingControl::RadioGroup6, 1);  // "5 s", not yet stored
  // Coming back from one of its own dialogs: the choice stays, and the sentence check still
  // runs (no speed sentence is ticked in this home).
  EXPECT_TRUE(window.activate().noSpeedSentence);
  EXPECT_EQ(settings.averageSeconds, 5);
  EXPECT_EQ(controls.RadioGroup6, 1);
  EXPECT_EQ(labels.Label19, "Avg / 5");
  window.close();
  EXPECT_EQ(settings.averageSeconds, 5);

  // Closed (the main window's activations) or opened again, an activation reads the files.
  put("confmoyenne", get("confmoyenne"));
  window.choose(SettingControl::RadioGroup6, 0);  // "1 s", never stored
  // The window is closed, so this activation reads the stored 5 s over the 1 s that was only
  // clicked.
  window.activate();
  EXPECT_EQ(settings.averageSeconds, 5);
  window.choose(SettingControl::RadioGroup6, 0);
  // opened arms the reading again, so the first activation after it brings back the stored 5 s.
  window.opened();
  window.activate();
  EXPECT_EQ(settings.averageSeconds, 5);
}

// The caption is made from two things, the running tick and the check box. The tick is set by hand
// before each click because the click is what builds the text; the mark > stands for the box being
// ticked.
TEST_F(ConfigWindowTest, OnlyIfHigherRewritesTheRecordingCaption) {
  recorder.timer1Enabled = false;
  window.choose(SettingControl::CheckBox2, 0);
  recorder.timer1Enabled = true;
  window.choose(SettingControl::CheckBox2, 1);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Recording OF", "Recording ON >"}));
}

// A close stores the type, the port name and the rate, then opens the port under the name now in
// the box. The name is written with a line end and the rate without one.
TEST_F(ConfigWindowTest, CloseWritesTheSettingsAndOpensThePortUnderItsNewName) {
  port.name = "/dev/ttyUSB0";
  std::string error;
  // Opened once under the old name, so that openedOn can read /dev/ttyUSB1 later only if the close
  // opened the port again.
  port.open(error);
  port.baud = 4800;
  window.choose(SettingControl::RadioGroup4, 2);  // "qtVlm"
  EXPECT_EQ(settings.exportFolder, "qtv");
  controls.ComComboBox1 = "/dev/ttyUSB1";
  controls.ComComboBox2 = "38400";

  const auto report = window.close();
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(get("conftype"), "\2");
  EXPECT_EQ(get("confportgps.por"), "/dev/ttyUSB1\r\n");
  EXPECT_EQ(get("confvportgps.por"), "38400");
  EXPECT_EQ(controls.Label23, "/dev/ttyUSB1");
  EXPECT_TRUE(report.opening.opened);
  EXPECT_EQ(port.openedOn, "/dev/ttyUSB1");
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Lime);
  // The rate reaches the port at the next start only.
  EXPECT_EQ(port.baud, 4800);
}

// Follows one check box from a home without its file, through the click and the close, to a fresh
// store that reads it back. The setting changes with the click, so a save made before the close
// already uses it.
TEST_F(ConfigWindowTest, FillHolesInExportsIsOffUntilTickedAndKeptAtTheClose) {
  window.create("26/12/2026");
  EXPECT_FALSE(controls.fillExports);  // no file: the exports as the table holds them
  EXPECT_EQ(settings.fillExports, 0);
  window.fillExportsClicked(true);
  EXPECT_EQ(settings.fillExports, 1);  // the next save fills, before any close
  window.close();
  EXPECT_EQ(get("confremplir"), "\1");

  Settings next;
  ConfigControls shown;
  // New settings and controls over the same home play the next start: whatever they hold can only
  // have come from the file.
  SettingsStore again(buildSettingPaths(home.path()), next, shown);
  readAtConfigurationCreation(again);
  EXPECT_TRUE(shown.fillExports);
  EXPECT_EQ(next.fillExports, 1);
  put("confremplir", "\7");  // not a check mark: left as it is
  Settings other;
  ConfigControls otherShown;
  SettingsStore third(buildSettingPaths(home.path()), other, otherShown);
  third.readFillExports();
  EXPECT_EQ(other.fillExports, 0);
}

// The window's source is either a serial port or a network address, and the file of the port name
// is kept apart from that of the source, so a return to the serial port still finds its name.
TEST_F(ConfigWindowTest, CloseUsesTheChosenSourceAndKeepsTheStoredOneWhenItIsWrong) {
  port.name = "/dev/ttyUSB0";
  std::string error;
  port.open(error);
  controls.ComComboBox1 = "/dev/ttyUSB0";
  controls.sourceKind = kTcpChoice;
  controls.sourceHost = "boat-server";
  controls.sourcePort = "10110";
  const auto report = window.close();
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(get("confsource"), "tcp://boat-server:10110\r\n");
  EXPECT_EQ(get("confportgps.por"), "/dev/ttyUSB0\r\n");  // kept for "Serial port"
  EXPECT_EQ(controls.Label23, "tcp://boat-server:10110");
  EXPECT_TRUE(report.opening.opened);
  EXPECT_EQ(port.openedOn, "tcp://boat-server:10110");

  // 101100 lies above 65535. The close then shows one message, puts 10110 back in the box, and
  // leaves both the stored source and the port's address as they were.
  controls.sourcePort = "101100";
  window.close();
  EXPECT_EQ(prompts.messages,
            (std::vector<std::string>{"The source is not changed: port '101100' is not a number "
                                      "from 1 to 65535"}));
  EXPECT_EQ(controls.sourcePort, "10110");
  EXPECT_EQ(get("confsource"), "tcp://boat-server:10110\r\n");
  EXPECT_EQ(port.openedOn, "tcp://boat-server:10110");

  // Back to the serial port.
  controls.sourceKind = kSerialChoice;
  window.close();
  EXPECT_EQ(get("confsource"), "/dev/ttyUSB0\r\n");
  EXPECT_EQ(port.openedOn, "/dev/ttyUSB0");
}

// An item of -1 is stored like the others, as four bytes, which for -1 are all FF. The wind label
// keeps its text at a close, whereas a creation with no speed source empties it, as the next test
// shows.
TEST_F(ConfigWindowTest, CloseWithNoSpeedSourceKeepsTheWindLabel) {
  window.choose(SettingControl::RadioGroup2, 1);
  window.choose(SettingControl::RadioGroup3, -1);
  recorder.labels.label13Text = "GPS";
  window.close();
  EXPECT_EQ(labels.Label12, "Apparent");
  EXPECT_EQ(recorder.labels.label13Text, "");
  EXPECT_EQ(recorder.labels.label15Text, "No speed data !");
  EXPECT_EQ(get("confdonnevitesse"), std::string("\xFF\xFF\xFF\xFF", 4));
}

// The files are written first, since create takes its whole state from them: port, rate, copy
// folder, record folder, speed source and sentences. Each group of checks then follows one of
// these files.
TEST_F(ConfigWindowTest, CreationFollowsTheStoredFoldersAndSpeedSource) {
  const auto copies = home.path() / "copies";
  put("confportgps.por", "/dev/ttyS3\r\n");
  put("confvportgps.por", "4800");
  put("confrecup", copies.string() + "\r\n");
  put("confenrphases.por", home.path().string() + "\r\n");
  put("confdonnevitesse", std::string("\xFF\xFF\xFF\xFF", 4));
  putSentences({1, 1, 1, 0, 0});
  // Counts other than zero, so the check below sees that the creation cleared them.
  instruments.sampleCounts = {3, 3, 3, 3};

  const auto report = window.create("26/12/2026");
  EXPECT_EQ(port.name, "/dev/ttyS3");
  EXPECT_EQ(port.baud, 4800);
  EXPECT_EQ(controls.Label23, "/dev/ttyS3");
  EXPECT_EQ(instruments.sampleCounts, (std::array<std::uint8_t, 4>{}));
  // The HDG rule at creation: no HDG, no low-current option.
  EXPECT_FALSE(window.view().CheckBox5Visible);
  EXPECT_FALSE(labels.ecourantEnabled);
  // No speed source stored: Label12 and Label13 empty, Label15 warns.
  EXPECT_EQ(labels.Label12, "");
  EXPECT_EQ(recorder.labels.label13Text, "");
  EXPECT_EQ(recorder.labels.label15Text, "No speed data !");
  // The stored copy folder ticks "send them  to...." and saves the current polar there.
  EXPECT_TRUE(window.view().CheckBox1);
  EXPECT_TRUE(window.view().Label1Visible);
  ASSERT_TRUE(report.save.has_value());
  EXPECT_EQ(host.savedWithFolder, std::vector<std::string>{copies.string()});
  // The stored record folder ticks "Record the sentences" and names the record file.
  EXPECT_TRUE(sources.controls().LabeledEdit1Visible);
  // The record file lies in the stored folder and is named after the date given to create, with
  // the slashes turned into underscores because a slash would separate folders.
  EXPECT_EQ(sources.recorder().path(), home.path() / "NMEA du 26_12_2026.txt");
  // Folders that come from the files tick their boxes without a chooser; only a click by the user
  // asks for one.
  EXPECT_TRUE(prompts.chooserStarts.empty());
}

// Both speed sentences are ticked and no speed source is stored, so the choice stays at its
// starting item, the speedo. Without a stored copy folder the box is clear and the creation saves
// nothing.
TEST_F(ConfigWindowTest, CreationWritesRealWindInFrench) {
  putSentences({1, 1, 1, 0, 0});
  window.create("1/1/2027");
  EXPECT_EQ(labels.Label12, "R\u00E9el");
  EXPECT_EQ(recorder.labels.label13Text, "Speedo");
  EXPECT_FALSE(window.view().CheckBox1);
  EXPECT_TRUE(host.savedWithFolder.empty());
}

TEST_F(ConfigWindowTest, SendThemToFolderChoice) {
  const std::string chosen = (home.path() / "copies").string();

  // Cancelling the chooser clears the box.
  EXPECT_FALSE(window.sendToClicked(true).has_value());
  EXPECT_EQ(prompts.chooserStarts, std::vector<std::string>{"C:\\"});
  EXPECT_FALSE(window.view().CheckBox1);
  EXPECT_FALSE(window.view().Label1Visible);
  EXPECT_EQ(controls.Label1, "");

  // A chosen folder is shown and used at once by the save.
  prompts.folder = chosen;
  EXPECT_TRUE(window.sendToClicked(true).has_value());
  EXPECT_EQ(controls.Label1, chosen);
  EXPECT_TRUE(window.view().Label1Visible);
  EXPECT_EQ(host.savedWithFolder, std::vector<std::string>{chosen});

  // "Change this directory": a cancel keeps the folder, a choice replaces it and saves.
  prompts.folder.reset();
  // A cancel here still gives a save result, unlike the cancel of the first click, because a
  // folder is in force and is kept.
  EXPECT_TRUE(window.changeSendToFolder().has_value());
  EXPECT_EQ(controls.Label1, chosen);
  prompts.folder = chosen + "2";
  window.changeSendToFolder();
  EXPECT_EQ(controls.Label1, chosen + "2");
  // The chooser starts at the folder that was in force before the new choice.
  EXPECT_EQ(prompts.chooserStarts.back(), chosen);
  EXPECT_EQ(host.savedWithFolder.back(), chosen + "2");

  // Clearing the box empties the folder; the close stores the empty text.
  EXPECT_FALSE(window.sendToClicked(false).has_value());
  EXPECT_EQ(controls.Label1, "");
  EXPECT_EQ(settings.sendToFolder, "");
  window.close();
  // The file is not removed when the folder is cleared: it holds a bare line end, which is the
  // empty text.
  EXPECT_EQ(get("confrecup"), "\r\n");
}

// A relative folder of the copies is the home folder's, whatever the current folder: the
// menu browses and the chooser starts where the saves write.
TEST_F(ConfigWindowTest, TheCopyFolderIsBrowsedWhereTheSavesWriteIt) {
  // If the current folder were the home, a relative path would lead to the same place either way
  // and the test would prove nothing.
  ASSERT_NE(fs::current_path(), home.path());
  prompts.folder = "copies";
  window.sendToClicked(true);
  ASSERT_EQ(settings.sendToFolder, "copies");
  const fs::path saves = copyFolderFor(makePolarStore(home.path()), settings);
  EXPECT_EQ(saves, home.path() / "copies");
  window.seeExportFiles();
  EXPECT_EQ(host.browsed, std::vector<std::string>{saves.string()});
  prompts.folder.reset();
  window.changeSendToFolder();
  EXPECT_EQ(prompts.chooserStarts.back(), saves.string());
  // Only the use of the folder is resolved against the home; the label keeps the relative text as
  // it was chosen.
  EXPECT_EQ(controls.Label1, "copies");
}

// What is stored is the user's own choice of the box, and not its momentary state, since a replay
// also unchecks it from code.
TEST_F(ConfigWindowTest, ActivateAsTheUserLeftItIsStoredAndOutlivesAReplay) {
  // Without the file the box starts checked; the close stores it.
  window.create("26/12/2026");
  EXPECT_TRUE(sources.controls().portActive);
  window.close();
  EXPECT_EQ(get("confactivport.por"), std::string(1, '\1'));

  // Left unchecked by the user: stored so, and the next start opens no port.
  sources.activateClicked(false, port);
  window.close();
  EXPECT_EQ(get("confactivport.por"), std::string(1, '\0'));
  SentenceSources fresh;
  // New sources and a new window over the same store play the next start. The zero byte stored
  // above makes create leave the port closed.
  ConfigWindow next{{store, instruments, recorder, labels, fresh, port, prompts, host}};
  port.name = "/dev/ttyUSB0";
  next.create("26/12/2026");
  EXPECT_FALSE(fresh.controls().CheckBox3);
  EXPECT_FALSE(fresh.controls().portActive);
  EXPECT_FALSE(fresh.controls().GroupBox10Visible);
  EXPECT_FALSE(port.opened);

  // A replay unchecks the box from code; "Stop" leaves it as the user had it, and so does the
  // close in between.
  const auto log = home.path() / "log.txt";
  writeBytes(log, "$IIMWV,041.6,R,16.5,N,A*0C\r\n");
  prompts.replayFile = log.string();
  fresh.read(port, prompts, settings);
  // Closing in the middle of the replay must not store the replay's own change to the box.
  next.close();
  fresh.stop(port, prompts);
  EXPECT_FALSE(fresh.controls().CheckBox3);
  EXPECT_TRUE(fresh.controls().CheckBox3Enabled);
  EXPECT_FALSE(port.opened);
  next.close();
  EXPECT_EQ(get("confactivport.por"), std::string(1, '\0'));
}

TEST_F(ConfigWindowTest, PortSectionOnlyHidesTheOtherGroups) {
  window.showPortSectionOnly();
  const ConfigWindowView reduced = window.view();
  EXPECT_FALSE(reduced.buttonsVisible || reduced.sentencesGroupVisible ||
               reduced.exportGroupVisible || reduced.dataToUseGroupVisible ||
               reduced.dataFiltersGroupVisible);
  window.showAllSections();
  // This window was never created or activated, so its view still equals a default one once all
  // sections are shown again.
  EXPECT_EQ(window.view(), ConfigWindowView{});
}

}  // namespace
}  // namespace halvane
