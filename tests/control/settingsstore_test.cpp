/*
 * Checks how the settings store moves values between small files in a config folder, the values in
 * use (Settings) and what the dialog shows (ConfigControls). The usual path is to put raw bytes in
 * a temporary folder, call a read or write on a store, then compare the two structs, the bytes on
 * disk and the calls a recording listener collected. The store works on the caller's own Settings
 * and ConfigControls, so a test can change them between calls and see the next call use them.
 * Several tests also pin the order of those calls, since the window events run their reads in a
 * fixed sequence. The last tests leave the store out and exercise the file and line helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "control/settingsstore.h"
#include "control/sourcechoice.h"
#include "support/hostilefiles.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;

// A program folder of its own with an empty config folder, removed afterwards.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Two random numbers go into the name so that test processes running at the same time do not
  // share a folder. The config folder has to be made here because put() opens files in it but
  // creates no folder.
  void SetUp() override {
    std::random_device random;
    home_ = fs::temp_directory_path() /
            ("halvane-settings-" + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(home_ / "config");
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // turn a passing test into a failing one.
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  // Replaces the whole file. Binary mode keeps CR LF and lone LF as given on every platform, and
  // writing by size keeps NUL bytes, which many of the one-byte and four-byte records contain.
  void put(const std::string &name, const std::string &bytes) {
    std::ofstream out(home_ / "config" / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened gives an empty string, the same as an empty file; exists() tells
  // the two apart.
  std::string get(const std::string &name) const {
    std::ifstream in(home_ / "config" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string &name) const { return fs::exists(home_ / "config" / name); }

  // The program folder, not the config folder: buildSettingPaths() and readSettingsAtStart() are
  // given this path and look in "config" below it.
  fs::path home_;
  // GoogleTest builds a new fixture object for each test, so these two start from their defaults.
  // A store holds on to them for its whole life, which is why they are members and not
  // temporaries.
  Settings settings_;
  ConfigControls controls_;
};

// Hears everything the store hands over, in order.
struct RecordingListener : SettingsListener {
  // One text per call, in call order. Tests mostly compare the whole list, so an extra, missing or
  // reordered call fails them.
  std::vector<std::string> events;
  void selectionChanged(SettingControl control) override {
    events.push_back("selected " + std::to_string(static_cast<int>(control)));
  }
  void restartAveraging() override { events.emplace_back("restart"); }
  // This call and the two checks below are handed the store but leave it alone, so the tests see
  // only that the call came, with none of the work a real listener might do.
  void applySentenceChoice(SettingsStore &) override { events.emplace_back("applySentenceChoice"); }
  void checkSpeedSentences(SettingsStore &) override { events.emplace_back("checkSpeedSentences"); }
  void checkWindSentences(SettingsStore &) override { events.emplace_back("checkWindSentences"); }
  // An empty port leaves two spaces in the text: no port at 4800 baud is recorded as "serial
  // 4800".
  void configureSerialPort(const std::string &port, int rate) override {
    events.push_back("serial " + port + " " + std::to_string(rate));
  }
  void lescouleursenr() override { events.emplace_back("lescouleursenr"); }
};

// Must build the same text as RecordingListener::selectionChanged(), since expected lists made
// with this are compared with the recorded ones.
std::string selected(SettingControl control) {
  return "selected " + std::to_string(static_cast<int>(control));
}

// Appends byte by byte, so zeros are kept where a C string would end, and 0xFF becomes the single
// byte FF.
std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (const int v : values) text.push_back(static_cast<char>(v));
  return text;
}

TEST_F(SettingsStoreTest, EmptyOrMissingConfigFolderGivesEveryDefault) {
  Settings defaults;
  EXPECT_EQ(readSettingsAtStart(home_), defaults);
  // A missing folder counts as a folder without files: no error, and a result equal to a default
  // Settings.
  EXPECT_EQ(readSettingsAtStart(home_ / "nowhere"), defaults);
  EXPECT_EQ(defaults.maxBoatSpeedDiff, 5);
  EXPECT_EQ(defaults.averageSeconds, 10);
  EXPECT_EQ(defaults.newValuePercent, 100);
  EXPECT_EQ(defaults.windSpeedRange, 1);
  EXPECT_EQ(defaults.windAngleRange, 2);
  EXPECT_EQ(defaults.colours, ColourSlots{});
  EXPECT_EQ(defaults.exportFolder, "ocpn");

  // The controls stay as created, and only the export type's change behaviour runs.
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  store.loadColours();
  EXPECT_TRUE(readAtConfigurationCreation(store).empty());
  EXPECT_TRUE(readAtMainWindowActivation(store).empty());
  ConfigControls created;
  EXPECT_EQ(controls_, created);
  // Colours come first because loadColours() was called first. The creation read adds the serial
  // and one RadioGroup4 entry; the main window activation adds the second RadioGroup4 entry and
  // the two sentence checks.
  EXPECT_EQ(
      listener.events,
      (std::vector<std::string>{
          "lescouleursenr", "serial  4800", selected(SettingControl::RadioGroup4),
          selected(SettingControl::RadioGroup4), "checkSpeedSentences", "checkWindSentences"}));
  // Reading does not create the folder it looks in.
  EXPECT_FALSE(fs::exists(home_ / "nowhere"));
}

// Each row puts one byte in a file and calls the read for it. The byte is looked up in the
// control's table of values: 10 for RadioGroup1 gives item 3. A value without a row leaves the
// selection at its default but is still taken into use.
TEST_F(SettingsStoreTest, SelectingReadsFollowTheValueToItemTables) {
  struct Case {
    const char *legend;
    const char *file;
    SettingsFileResult (SettingsStore::*read)();
    int byte;
    SettingControl control;
    // For a check box this is 0 or 1. For a value in no row it is the item the control shows when
    // created, such as 2 for RadioGroup5.
    int expectedItem;
    // Whether a selection event is expected. It is false both when the item is already shown and
    // when the value has no row, because in either case the selection does not change.
    bool runs;
  };
  const std::vector<Case> cases{
      {"boat speed 1 selects the first item", "confecart", &SettingsStore::lireecart, 1,
       SettingControl::RadioGroup5, 0, true},
      {"boat speed 5 is already shown", "confecart", &SettingsStore::lireecart, 5,
       SettingControl::RadioGroup5, 2, false},
      {"boat speed 7 is in no row", "confecart", &SettingsStore::lireecart, 7,
       SettingControl::RadioGroup5, 2, false},
      {"wind speed 10", "confecartvvent", &SettingsStore::lireecartvvent, 10,
       SettingControl::RadioGroup1, 3, true},
      {"wind direction 2", "confecartdirvent", &SettingsStore::lireecartdirvent, 2,
       SettingControl::RadioGroup7, 0, true},
      {"averaging 15", "confmoyenne", &SettingsStore::liremoyenne, 15, SettingControl::RadioGroup6,
       3, true},
      {"percent 25", "confkpourcent", &SettingsStore::lirekpourcent, 25,
       SettingControl::RadioGroup8, 3, true},
      {"percent 60 is in no row", "confkpourcent", &SettingsStore::lirekpourcent, 60,
       SettingControl::RadioGroup8, 0, false},
      {"VTG", "confkrmcvtg", &SettingsStore::lirekrmcvtg, 1, SettingControl::RadioGroup9, 1, true},
      {"apparent wind", "confdonnevent", &SettingsStore::liredonnevent, 1,
       SettingControl::RadioGroup2, 1, true},
      {"wind data 2 is in no row", "confdonnevent", &SettingsStore::liredonnevent, 2,
       SettingControl::RadioGroup2, 0, false},
      {"only if higher cleared", "confknew", &SettingsStore::lireknew, 0, SettingControl::CheckBox2,
       0, true},
      {"only if higher 2 leaves the box", "confknew", &SettingsStore::lireknew, 2,
       SettingControl::CheckBox2, 1, false},
      {"only if low current checked", "confkcourant", &SettingsStore::lirekcourant, 1,
       SettingControl::CheckBox5, 1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // Fresh structs for each row: "boat speed 5 is already shown" holds only if RadioGroup5 still
    // stands at its default item.
    Settings settings;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(home_), settings, controls);
    RecordingListener listener;
    store.setListener(&listener);
    put(c.file, bytes({c.byte}));
    // A value in no row is not a read error, so the outcome is done for it too.
    EXPECT_EQ((store.*c.read)().outcome, SettingsFileResult::Outcome::done);
    EXPECT_EQ(selectedItem(controls, c.control), c.expectedItem);

    std::vector<std::string> expected;
    if (c.runs) expected.push_back(selected(c.control));
    // The averaging restart comes after the selection event, and only for controls that
    // restartsAveraging() names.
    if (c.runs && restartsAveraging(c.control)) expected.emplace_back("restart");
    EXPECT_EQ(listener.events, expected);

    // The value read is the value in use, whether or not an item shows it.
    const Settings &read = settings;
    // Finds the field that belongs to the control. The last branch takes whatever is left, which
    // is CheckBox5 in this table, so a row for another control needs a branch of its own.
    const int inUse = c.control == SettingControl::RadioGroup5   ? read.maxBoatSpeedDiff
                      : c.control == SettingControl::RadioGroup1 ? read.maxWindSpeedDiff
                      : c.control == SettingControl::RadioGroup7 ? read.maxWindDirDiff
                      : c.control == SettingControl::RadioGroup6 ? read.averageSeconds
                      : c.control == SettingControl::RadioGroup8 ? read.newValuePercent
                      : c.control == SettingControl::RadioGroup9 ? read.gpsSentence
                      : c.control == SettingControl::RadioGroup2 ? read.windData
                      : c.control == SettingControl::CheckBox2   ? read.onlyIfHigher
                                                                 : read.onlyIfLowCurrent;
    EXPECT_EQ(inUse, c.byte);
    fs::remove(home_ / "config" / c.file);
  }
}

// Covers three kinds of short input: single values, which are kept unless a full record is there;
// sentence flags, which are taken one by one; and colours, which are taken one full record at a
// time.
TEST_F(SettingsStoreTest, ShortAndMissingFilesKeepTheValues) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  // Both values differ from the defaults, 5 and item 2, so a read that fell back to the defaults
  // would show.
  settings_.maxBoatSpeedDiff = 3;
  controls_.RadioGroup5 = 1;
  EXPECT_EQ(store.lireecart().outcome, SettingsFileResult::Outcome::skipped);
  put("confecart", "");
  // An empty file was opened and read, so the outcome is done and not skipped, yet it changes
  // nothing either.
  EXPECT_EQ(store.lireecart().outcome, SettingsFileResult::Outcome::done);
  EXPECT_EQ(settings_.maxBoatSpeedDiff, 3);
  EXPECT_EQ(controls_.RadioGroup5, 1);

  put("confdonnevitesse", bytes({1, 0}));  // half a record
  // The record is four bytes. Taking the two that are there would give 1; the whole value is left
  // at 0 instead.
  store.liredonnevitesse();
  EXPECT_EQ(settings_.speedSource, 0);

  settings_.sentenceEnabled = {0, 1, 1, 1, 1};
  put("confphases.por", bytes({1, 0}));
  // Two flags in the file replace the first two of five, and the other three keep their 1. The
  // check marks are then set from the merged flags, not just from the bytes read.
  store.choisirphases();
  EXPECT_EQ(settings_.sentenceEnabled, (std::array<std::uint8_t, 5>{1, 0, 1, 1, 1}));
  EXPECT_EQ(controls_.sentenceChecks, (std::array<bool, 5>{true, false, true, true, true}));

  std::string tenColours;
  for (int i = 0; i < 10; ++i) tenColours += bytes({i + 1, 0, 0, 0});
  settings_.colours.awaSpdBackground = 77;
  // Ten full records and two stray bytes, 42 in all. Colours 0 to 9 become 1 to 10, the half
  // record is dropped, and later slots, such as the one set to 77, stay as they were.
  put("confcouleur", tenColours + bytes({9, 9}));
  store.loadColours();
  EXPECT_EQ(settings_.colours.curveColours[0], 1);
  EXPECT_EQ(settings_.colours.curveColours[9], 10);
  EXPECT_EQ(settings_.colours.curveColours[10], 0);
  EXPECT_EQ(settings_.colours.awaSpdBackground, 77);
}

TEST_F(SettingsStoreTest, SpeedSourceIsALittleEndianInt32AndMinusOneSelectsNothing) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  put("confdonnevitesse", bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  store.liredonnevitesse();
  EXPECT_EQ(settings_.speedSource, -1);
  // Minus one has a meaning of its own here: it clears the selection and counts as a change from
  // item 0, so the event runs. That differs from a value in no row, which leaves the selection
  // alone.
  EXPECT_EQ(controls_.RadioGroup3, -1);
  EXPECT_EQ(listener.events, std::vector<std::string>{selected(SettingControl::RadioGroup3)});

  put("confdonnevitesse", bytes({1, 0, 0, 0}));
  store.liredonnevitesse();
  EXPECT_EQ(settings_.speedSource, 1);
  EXPECT_EQ(controls_.RadioGroup3, 1);

  // The low byte comes first, so this is 0 + 1 * 256. Looking at the first byte alone would give 0
  // and wrongly select item 0.
  put("confdonnevitesse", bytes({0, 1, 0, 0}));  // 256: in no row
  store.liredonnevitesse();
  EXPECT_EQ(settings_.speedSource, 256);
  EXPECT_EQ(controls_.RadioGroup3, 1);

  // The write takes the value in use and not the selection: RadioGroup3 still shows item 1, yet
  // minus one goes to the file.
  settings_.speedSource = -1;
  store.enregistredonnevitesse();
  EXPECT_EQ(get("confdonnevitesse"), bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

// The mark follows the byte read and not the change of the check box, so the read has to set it
// even when CheckBox5 already agrees. No listener is set, and the reads work without one.
TEST_F(SettingsStoreTest, LowCurrentReadShowsOrHidesTheMainWindowMark) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  // Box already cleared, mark left showing: a 0 read changes no selection but hides the mark.
  controls_.cr1Visible = true;
  put("confkcourant", bytes({0}));
  store.lirekcourant();
  EXPECT_FALSE(controls_.cr1Visible);
  put("confkcourant", bytes({1}));
  store.lirekcourant();
  EXPECT_TRUE(controls_.CheckBox5);
  EXPECT_TRUE(controls_.cr1Visible);
  EXPECT_EQ(settings_.onlyIfLowCurrent, 1);
}

// The export type differs from the other selections in three ways: a missing file selects item 0
// instead of keeping the value, the change behaviour runs even if the selection stays, and the
// value in use follows the item shown.
TEST_F(SettingsStoreTest, ExportTypeAlwaysRunsItsChangeBehaviour) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  controls_.RadioGroup4 = 2;
  settings_.exportType = 2;
  settings_.exportFolder = "qtv";
  store.liretypepol();  // no file: item 0
  EXPECT_EQ(controls_.RadioGroup4, 0);
  EXPECT_EQ(settings_.exportType, 0);
  EXPECT_EQ(settings_.exportFolder, "ocpn");

  put("conftype", bytes({1}));
  store.liretypepol();
  EXPECT_EQ(settings_.exportFolder, "maxs");
  store.liretypepol();  // unchanged selection, still runs
  // One event for each of the three reads so far, including the last one, which changed nothing.
  EXPECT_EQ(listener.events.size(), 3u);

  // The 7 does not become the value in use. The change behaviour runs for the item still shown, so
  // the type and the folder stay those of item 1.
  put("conftype", bytes({7}));  // beyond the three items: the selection stays
  store.liretypepol();
  EXPECT_EQ(controls_.RadioGroup4, 1);
  EXPECT_EQ(settings_.exportType, 1);
  EXPECT_EQ(settings_.exportFolder, "maxs");

  // Selecting an item sets the type and folder in use as well, so the write that follows stores 2.
  store.select(SettingControl::RadioGroup4, 2);
  store.enregistretypepol();
  EXPECT_EQ(get("conftype"), bytes({2}));
  EXPECT_EQ(settings_.exportFolder, "qtv");
}

TEST_F(SettingsStoreTest, SentenceFlagsSetTheCheckMarksThenApplyTheChoice) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  put("confphases.por", bytes({1, 0, 1, 0, 0}));
  store.choisirphases();
  EXPECT_EQ(controls_.sentenceChecks, (std::array<bool, 5>{true, false, true, false, false}));
  // The listener is called once for the whole read, not once for each mark that changed.
  EXPECT_EQ(listener.events, std::vector<std::string>{"applySentenceChoice"});

  // A flag other than 1 is not a check mark; the write stores what the marks show.
  put("confphases.por", bytes({2, 1, 0, 0, 1}));
  store.choisirphases();
  EXPECT_EQ(controls_.sentenceChecks, (std::array<bool, 5>{false, true, false, false, true}));
  store.enregistrephases();
  EXPECT_EQ(get("confphases.por"), bytes({0, 1, 0, 0, 1}));
}

TEST_F(SettingsStoreTest, TextReadsTakeTheFirstLine) {
  struct Case {
    const char *legend;
    std::string file;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"CR LF", "0.5\r\n0.7\r\n", "0.5"},
      {"lone LF", "0.5\n", "0.5"},
      {"lone CR", "0.5\rjunk", "0.5"},
      {"no line end", "0.5", "0.5"},
      {"empty file", "", ""},
      {"not a number", "abc\r\n", "abc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(home_), settings, controls);
    put("confrangesw", c.file);
    store.lirerangesw();
    EXPECT_EQ(settings.windSpeedRangeText, c.expected);
    EXPECT_EQ(controls.Edit1, c.expected);
    // The text is kept exactly as read, while the number made from it falls back to 0 when the
    // text is empty or not a number. An empty file therefore gives 0, not the default of 1.
    EXPECT_EQ(settings.windSpeedRange, c.expected == "0.5" ? 0.5 : 0.0);
  }
}

// Values that cannot be used as they stand: a path with a control character is not used at
// all, a percent above 100 is taken as 100; each read says so in a warning naming the file.
TEST_F(SettingsStoreTest, PathsWithControlCharactersAndPercentsAbove100Warn) {
  struct Case {
    const char *legend;
    const char *file;
    std::string bytes;
    // Returns the setting the row is about. A function is needed because the rows look at
    // different fields, and some also check that the dialog shows the same value.
    std::function<std::string(const Settings &, const ConfigControls &)> inUse;
    std::string expected;  // the value in use after the read
    bool warns;
  };
  // An EXPECT can be used in a function that returns a value; an ASSERT could not, since it
  // returns without one.
  const auto copyFolder = [](const Settings &s, const ConfigControls &c) {
    EXPECT_EQ(c.Label1, s.sendToFolder);
    return s.sendToFolder;
  };
  const auto logFolder = [](const Settings &s, const ConfigControls &c) {
    EXPECT_EQ(c.LabeledEdit1, s.sentenceLogFolder);
    return s.sentenceLogFolder;
  };
  const auto port = [](const Settings &s, const ConfigControls &) { return s.portName; };
  // Puts value and item in one text, so a row can tell "60 item 3", where the value has no row and
  // the preset item stays, from "100 item 0", where the value was replaced and selected.
  const auto percent = [](const Settings &s, const ConfigControls &c) {
    return std::to_string(s.newValuePercent) + " item " + std::to_string(c.RadioGroup8);
  };
  // The row with a NUL gives its length, 9 bytes: four for "/tmp", one for the NUL, two for "/x"
  // and two for CR LF. Without the length the string would end at the NUL and the row would test a
  // plain path.
  const std::vector<Case> cases{
      {"a copy folder", "confrecup", "/media/usb\r\n", copyFolder, "/media/usb", false},
      {"no copy folder", "confrecup", "\r\n", copyFolder, "", false},
      {"a NUL in the copy folder", "confrecup", std::string("/tmp\0/x\r\n", 9), copyFolder, "",
       true},
      {"an escape in the copy folder", "confrecup", "a\x1B[2Jb\r\n", copyFolder, "", true},
      {"a TAB in the record folder", "confenrphases.por", "logs\tx\r\n", logFolder, "", true},
      {"DEL in the port name", "confportgps.por", "/dev/ttyUSB0\x7F\r\n", port, "", true},
      {"a plain port name", "confportgps.por", "/dev/ttyUSB0\r\n", port, "/dev/ttyUSB0", false},
      {"a percent of 100", "confkpourcent", bytes({100}), percent, "100 item 0", false},
      {"a percent of 60 stays in use", "confkpourcent", bytes({60}), percent, "60 item 3", false},
      {"a percent of 101", "confkpourcent", bytes({101}), percent, "100 item 0", true},
      {"a percent of 255", "confkpourcent", bytes({255}), percent, "100 item 0", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    put(c.file, c.bytes);
    Settings settings;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(home_), settings, controls);
    controls.RadioGroup8 = 3;  // "25", so that taking 100 shows
    const SettingsFileFailures results = readAtConfigurationCreation(store);
    EXPECT_EQ(c.inUse(settings, controls), c.expected);
    // The list holds only reads with something to report. The other configuration files are
    // missing in this test, and a missing file adds no entry.
    EXPECT_EQ(results.size(), c.warns ? 1u : 0u);
    if (!results.empty()) {
      EXPECT_EQ(results[0].path, home_ / "config" / c.file);
      // A warning is not a failure: the read went through, with a replacement value in use.
      EXPECT_FALSE(results[0].failed());
      EXPECT_TRUE(results[0].warned());
    }
    // The start reads each file several times and warns once, naming it.
    std::vector<std::string> warnings;
    readSettingsAtStart(home_, warnings);
    // Stops here on a wrong count, because the next check indexes the first warning.
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      // Position 0 means that the warning starts with the full path of the file.
      EXPECT_EQ(warnings[0].find((home_ / "config" / c.file).string()), 0u) << warnings[0];
    }
    // Needed before the next row: a file left behind would add its own warning to that row's
    // count.
    fs::remove(home_ / "config" / c.file);
  }
}

TEST_F(SettingsStoreTest, PortAndBaudRateRoundTrip) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  controls_.ComComboBox1 = "COM3";
  controls_.ComComboBox2 = "4800";
  // One call writes two files from the two selectors. The port name gets a line end and the baud
  // rate does not, and both layouts are fixed by the checks below.
  EXPECT_EQ(store.enregistreleportgps().outcome, SettingsFileResult::Outcome::done);
  EXPECT_EQ(get("confportgps.por"), "COM3\r\n");
  EXPECT_EQ(get("confvportgps.por"), "4800");  // no line end

  // A second store on empty structs, so the values checked below can only have come through the
  // files.
  Settings read;
  ConfigControls controls;
  SettingsStore fresh(buildSettingPaths(home_), read, controls);
  RecordingListener listener;
  fresh.setListener(&listener);
  readAtConfigurationCreation(fresh);
  EXPECT_EQ(read.portName, "COM3");
  EXPECT_EQ(read.baudRate, "4800");
  EXPECT_EQ(controls.Label23, "COM3");
  // The port is set up before the other events of the creation read, with the name and rate just
  // read.
  EXPECT_EQ(listener.events.front(), "serial COM3 4800");
  readAtConfigurationActivation(fresh);
  EXPECT_EQ(controls.ComComboBox1, "COM3");
  EXPECT_EQ(controls.ComComboBox2, "4800");
}

// The source name in confsource goes before the port name in confportgps.por, which is used when
// there is no confsource. The creation read puts the name into use and the activation read spreads
// it over the choice's fields.
TEST_F(SettingsStoreTest, TheSourceIsOneLineAndTheChoiceShowsIt) {
  put("confportgps.por", "/dev/ttyUSB0\r\n");
  put("confvportgps.por", "4800");
  const struct {
    const char *legend;
    std::string file;   // confsource; empty: no file
    std::string inUse;  // what the port gets and Label23 shows
    int kind;
    std::string host, port;  // the choice's fields
    std::string selector;    // the port selector
    std::string rate;        // the baud selector
  } cases[] = {
      {"no file: the serial port as always", "", "/dev/ttyUSB0", kSerialChoice, "", "",
       "/dev/ttyUSB0", "4800"},
      {"a multiplexer", "tcp://192.168.4.1:10110\r\n", "tcp://192.168.4.1:10110", kTcpChoice,
       "192.168.4.1", "10110", "/dev/ttyUSB0", "4800"},
      {"a broadcast", "udp://:10110\r\n", "udp://:10110", kUdpChoice, "", "10110", "/dev/ttyUSB0",
       "4800"},
      {"gpsd", "gpsd://localhost", "gpsd://localhost", kGpsdChoice, "localhost", "2947",
       "/dev/ttyUSB0", "4800"},
      {"another serial port with its rate", "/dev/ttyACM0@38400\r\n", "/dev/ttyACM0@38400",
       kSerialChoice, "", "", "/dev/ttyACM0", "38400"},
      {"a name that does not parse is used as it is", "tcp://boat\r\n", "tcp://boat", kSerialChoice,
       "", "", "/dev/ttyUSB0", "4800"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    std::error_code ignored;
    // Removes the previous row's file, so that a row with an empty text really runs without one.
    fs::remove(home_ / "config" / "confsource", ignored);
    if (!c.file.empty()) put("confsource", c.file);
    Settings read;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(home_), read, controls);
    RecordingListener listener;
    store.setListener(&listener);
    readAtConfigurationCreation(store);
    EXPECT_EQ(controls.Label23, c.inUse);
    // The name is passed on whole and the rate is the one from its own file: "/dev/ttyACM0@38400"
    // arrives with 4800 beside it. Only the selectors show the two parts separately.
    EXPECT_EQ(listener.events.front(), "serial " + c.inUse + " 4800");
    readAtConfigurationActivation(store);
    EXPECT_EQ(controls.sourceKind, c.kind);
    EXPECT_EQ(controls.sourceHost, c.host);
    EXPECT_EQ(controls.sourcePort, c.port);
    EXPECT_EQ(controls.ComComboBox1, c.selector);
    EXPECT_EQ(controls.ComComboBox2, c.rate);
  }

  // The close takes the choice: a network source from its fields, a serial one from the port
  // selector, and a choice that makes no source keeps the name in use.
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  controls_.sourceKind = kTcpChoice;
  // An IPv6 address has colons of its own, so the name written puts it in brackets to keep the
  // port apart.
  controls_.sourceHost = "fe80::1";
  controls_.sourcePort = "2000";
  store.enregistresource();
  EXPECT_EQ(get("confsource"), "tcp://[fe80::1]:2000\r\n");
  // This is not a port number, so no source can be made from the fields, and the file must still
  // hold the address from the write before.
  controls_.sourcePort = "x";
  store.enregistresource();
  EXPECT_EQ(get("confsource"), "tcp://[fe80::1]:2000\r\n");
  controls_.sourceKind = kGpsdChoice;
  controls_.sourceHost = "pi";
  // An empty port is accepted for gpsd and left out of the name, although reading such a name back
  // shows 2947 in the field.
  controls_.sourcePort = "";
  store.enregistresource();
  EXPECT_EQ(get("confsource"), "gpsd://pi\r\n");
  // The host field still holds "pi" here; for a serial choice only the port selector supplies the
  // name.
  controls_.sourceKind = kSerialChoice;
  controls_.ComComboBox1 = "/dev/ttyUSB1";
  store.enregistresource();
  EXPECT_EQ(get("confsource"), "/dev/ttyUSB1\r\n");
}

// A number that is not a known rate is treated like no number at all: "1234" gives 4800 just as
// "fast" does. The fallback is also why a start without files sets up the port at 4800.
TEST(BaudRate, UnknownOrEmptyTextGivesTheRateOfNmea0183) {
  EXPECT_EQ(baudRateFromText("9600"), 9600);
  EXPECT_EQ(baudRateFromText("115200"), 115200);
  EXPECT_EQ(baudRateFromText(""), 4800);
  EXPECT_EQ(baudRateFromText("1234"), 4800);
  EXPECT_EQ(baudRateFromText("fast"), 4800);
}

TEST_F(SettingsStoreTest, BoatNameIsWindows1252OnDisk) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  settings_.boatName = "Caf\u00E9";
  store.writeBoatName();
  // One byte, E9, stands for the accented letter on disk, and the text in memory is converted in
  // both directions.
  EXPECT_EQ(get("confnom.nom"), "Caf\xE9\r\n");
  // Emptied first, so the name found afterwards must have come from the file.
  settings_.boatName.clear();
  store.lirelenom();
  EXPECT_EQ(settings_.boatName, "Caf\u00E9");

  fs::remove(home_ / "config" / "confnom.nom");
  store.lirelenom();  // cannot be opened: the name stays
  EXPECT_EQ(settings_.boatName, "Caf\u00E9");
}

// The four lines are read in order and must be integers, the second being in tenths of a knot. A
// missing line counts as an empty text and gives 0, but text that is not an integer ends the read
// at that line.
TEST_F(SettingsStoreTest, RegattaFileLines) {
  struct Case {
    const char *legend;
    std::string file;
    RegattaSettings expected;
  };
  RegattaSettings tenths;
  tenths.spdTolerance = 0.5;
  tenths.texts = {"1", "5", "22", "160"};
  RegattaSettings twoLines;  // the missing lines read as empty texts, which give 0
  twoLines.awaTolerance = 3;
  twoLines.spdTolerance = 0.2;
  twoLines.deadAngleUpwind = 0;
  twoLines.deadAngleDownwind = 0;
  twoLines.texts = {"3", "2", "", ""};
  // The lines before the bad one are applied: 12, and 3 tenths as 0.3. The text "x" is kept as
  // read, its number stays at the default, and the fourth line, 30, is never reached, so that text
  // remains "160".
  RegattaSettings abandoned;  // the third line stops the read
  abandoned.awaTolerance = 12;
  abandoned.spdTolerance = 0.3;
  abandoned.texts = {"12", "3", "x", "160"};
  // A bad first line replaces only its own text; the numbers and the other three texts keep their
  // defaults.
  RegattaSettings badFirst;
  badFirst.texts = {"1.5", "1", "22", "160"};
  const std::vector<Case> cases{
      {"second line 5 is half a knot", "1\r\n5\r\n22\r\n160\r\n", tenths},
      {"two lines", "3\r\n2\r\n", twoLines},
      {"not an integer on the third line", "12\r\n3\r\nx\r\n30\r\n", abandoned},
      {"not an integer on the first line", "1.5\r\n9\r\n30\r\n150\r\n", badFirst},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(home_), settings, controls);
    put("confecartawaspd", c.file);
    store.lireecartawaspd();
    EXPECT_EQ(settings.regatta.awaTolerance, c.expected.awaTolerance);
    // Compares with a small tolerance, since tenths such as 0.3 have no exact binary form.
    EXPECT_DOUBLE_EQ(settings.regatta.spdTolerance, c.expected.spdTolerance);
    EXPECT_EQ(settings.regatta.deadAngleUpwind, c.expected.deadAngleUpwind);
    EXPECT_EQ(settings.regatta.deadAngleDownwind, c.expected.deadAngleDownwind);
    EXPECT_EQ(settings.regatta.texts, c.expected.texts);
  }

  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  // The write takes the texts and not the numbers: these were never turned into numbers here, and
  // still they are what reaches the file.
  settings_.regatta.texts = {"4", "15", "30", "170"};
  store.enregistreecartawaspd();
  EXPECT_EQ(get("confecartawaspd"), "4\r\n15\r\n30\r\n170\r\n");
}

TEST_F(SettingsStoreTest, ColoursAreTwentyFourLittleEndianRecords) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  // Without a file the colours in use stay, but the listener is told to apply them all the same.
  store.loadColours();  // no file: applied all the same
  EXPECT_EQ(listener.events, std::vector<std::string>{"lescouleursenr"});

  settings_.colours.curveColours[0] = 0x000000FF;
  settings_.colours.graphBackground = 0x00F0FBFF;
  settings_.colours.awaSpdBackground = -1;
  store.saveColours();
  const auto file = get("confcouleur");
  // 24 records of 4 bytes. It is an ASSERT because substr() throws if its start lies beyond the
  // end of a shorter file.
  ASSERT_EQ(file.size(), 96u);
  EXPECT_EQ(file.substr(0, 4), bytes({0xFF, 0, 0, 0}));
  // Byte 72 is the start of record 18, the graph background; 0x00F0FBFF is stored low byte first
  // as FF FB F0 00. Byte 92 is the start of record 23, the last one.
  EXPECT_EQ(file.substr(72, 4), bytes({0xFF, 0xFB, 0xF0, 0}));
  EXPECT_EQ(file.substr(92, 4), bytes({0xFF, 0xFF, 0xFF, 0xFF}));

  Settings read;
  SettingsStore(buildSettingPaths(home_), read, controls_).loadColours();
  EXPECT_EQ(read.colours, settings_.colours);
}

TEST_F(SettingsStoreTest, CloseWritesEveryConfigurationFileByteForByte) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  // Activation fills the controls from the values in use, as opening the window would. The close
  // takes its texts from the controls: Label1, set below, ends up in confrecup and in the send-to
  // folder.
  readAtConfigurationActivation(store);
  store.select(SettingControl::RadioGroup4, 2);  // "qtVlm"
  // Item 3 of this control stands for 10, the byte expected in confecart below.
  store.select(SettingControl::RadioGroup5, 3);
  controls_.Label1 = "D:\\Polaires";
  EXPECT_TRUE(writeAtConfigurationClose(store).empty());

  struct Case {
    const char *file;
    std::string expected;
  };
  // The layouts differ by file: text with CR LF, the baud rate as text without a line end, five
  // flag bytes, the speed source in four bytes and the other choices in one. An empty text still
  // gets its line end.
  const std::vector<Case> cases{
      {"confportgps.por", "\r\n"},
      {"confvportgps.por", ""},
      {"confsource", "\r\n"},
      {"confphases.por", bytes({0, 0, 0, 0, 0})},
      {"confkrmcvtg", bytes({0})},
      {"confdonnevent", bytes({0})},
      {"confdonnevitesse", bytes({0, 0, 0, 0})},
      {"confknew", bytes({1})},
      {"confkcourant", bytes({0})},
      {"confecart", bytes({10})},
      {"confecartvvent", bytes({4})},
      {"confecartdirvent", bytes({6})},
      {"confmoyenne", bytes({10})},
      {"confkpourcent", bytes({100})},
      {"conftype", bytes({2})},
      {"confrecup", "D:\\Polaires\r\n"},
      {"confcoefspeedo", "1\r\n"},
      {"confdecalvent", "0\r\n"},
      {"confrangesw", "1\r\n"},
      {"confrangeaw", "2\r\n"},
      {"confenrphases.por", "\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(get(c.file), c.expected);
  }
  EXPECT_EQ(settings_.exportFolder, "qtv");
  EXPECT_EQ(settings_.sendToFolder, "D:\\Polaires");
  // The regatta values, the boat name and the colours are kept by their own windows.
  EXPECT_FALSE(exists("confecartawaspd"));
  EXPECT_FALSE(exists("confnom.nom"));
  EXPECT_FALSE(exists("confcouleur"));
}

// The choices made here differ from the defaults, so a setting that was not written, or not read
// back, shows up as its default value.
TEST_F(SettingsStoreTest, WhatTheCloseWritesTheStartReadsBack) {
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  controls_.ComComboBox1 = "/dev/ttyUSB0";
  controls_.ComComboBox2 = "38400";
  controls_.sentenceChecks = {true, true, false, true, true};
  controls_.Edit1 = "0.7";
  controls_.Edit2 = "1.5";
  controls_.Edit3 = "-4";
  controls_.Edit4 = "1.05";
  controls_.LabeledEdit1 = "/tmp/nmea";
  // Items are positions and the files hold values: RadioGroup7 item 3 comes back as 10, and
  // RadioGroup8 item 2 as 50.
  store.select(SettingControl::RadioGroup9, 1);
  store.select(SettingControl::RadioGroup2, 1);
  store.select(SettingControl::RadioGroup3, 1);
  store.select(SettingControl::RadioGroup1, 0);
  store.select(SettingControl::RadioGroup7, 3);
  store.select(SettingControl::RadioGroup6, 0);
  store.select(SettingControl::RadioGroup8, 2);
  store.select(SettingControl::CheckBox2, 0);
  store.select(SettingControl::CheckBox5, 1);
  // The checks below mean little if a write failed, so the test ends here in that case.
  ASSERT_TRUE(writeAtConfigurationClose(store).empty());
  // Kept by their own windows, and read as those windows are created at start.
  settings_.boatName = "Aria";
  store.writeBoatName();
  settings_.regatta.texts = {"4", "15", "30", "170"};
  store.enregistreecartawaspd();

  // Builds a new Settings from the folder alone, sharing nothing with the store above.
  const Settings read = readSettingsAtStart(home_);
  EXPECT_EQ(read.boatName, "Aria");
  EXPECT_EQ(read.regatta.awaTolerance, 4);
  // The second regatta text, "15", is in tenths of a knot.
  EXPECT_DOUBLE_EQ(read.regatta.spdTolerance, 1.5);
  EXPECT_EQ(read.regatta.deadAngleDownwind, 170);
  EXPECT_EQ(read.portName, "/dev/ttyUSB0");
  EXPECT_EQ(read.baudRate, "38400");
  EXPECT_EQ(read.sentenceEnabled, (std::array<std::uint8_t, 5>{1, 1, 0, 1, 1}));
  EXPECT_EQ(read.gpsSentence, 1);
  EXPECT_EQ(read.windData, 1);
  EXPECT_EQ(read.speedSource, 1);
  EXPECT_EQ(read.maxWindSpeedDiff, 1);
  EXPECT_EQ(read.maxWindDirDiff, 10);
  EXPECT_EQ(read.averageSeconds, 1);
  EXPECT_EQ(read.newValuePercent, 50);
  EXPECT_EQ(read.onlyIfHigher, 0);
  EXPECT_EQ(read.onlyIfLowCurrent, 1);
  EXPECT_EQ(read.windSpeedRangeText, "0.7");
  EXPECT_DOUBLE_EQ(read.windSpeedRange, 0.7);
  EXPECT_DOUBLE_EQ(read.windAngleRange, 1.5);
  EXPECT_EQ(read.windAngleOffset, "-4");
  EXPECT_EQ(read.speedoCoefficient, "1.05");
  EXPECT_EQ(read.sentenceLogFolder, "/tmp/nmea");
}

TEST_F(SettingsStoreTest, ReadsRunInTheOrderOfEachWindowEvent) {
  // These values differ from the defaults, so reading them changes the selection and leaves an
  // event. Settings without a file leave none, apart from the port and the export type, which run
  // regardless.
  put("confkrmcvtg", bytes({1}));
  put("confphases.por", bytes({1, 1, 1, 1, 1}));
  put("confdonnevent", bytes({1}));
  put("confdonnevitesse", bytes({1, 0, 0, 0}));
  put("confecart", bytes({1}));
  put("confkcourant", bytes({1}));
  SettingsStore store(buildSettingPaths(home_), settings_, controls_);
  RecordingListener listener;
  store.setListener(&listener);
  readAtConfigurationCreation(store);
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{
                "serial  4800", selected(SettingControl::RadioGroup9), "applySentenceChoice",
                selected(SettingControl::RadioGroup2), selected(SettingControl::RadioGroup3),
                selected(SettingControl::RadioGroup4), selected(SettingControl::RadioGroup5),
                "restart", selected(SettingControl::CheckBox5)}));

  // Activation after the user changed everything back: each read selects again.
  ConfigControls created;
  // Without this the controls would already show what the files hold, and the selecting reads
  // would report nothing.
  controls_ = created;
  listener.events.clear();
  readAtConfigurationActivation(store);
  // Activation has an order of its own: the speed source comes first and the GPS sentence only
  // after the averaging restart. The export type is not read here, or its event, which runs on
  // every read, would be in the list.
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{selected(SettingControl::RadioGroup3), "applySentenceChoice",
                                      selected(SettingControl::RadioGroup2), "checkSpeedSentences",
                                      "checkWindSentences", selected(SettingControl::RadioGroup5),
                                      "restart", selected(SettingControl::RadioGroup9),
                                      selected(SettingControl::CheckBox5)}));
}

// A missing folder makes a write skipped, not failed, so the close reports nothing and does not
// create the folder.
TEST_F(SettingsStoreTest, WritesIntoAMissingFolderDoNothing) {
  Settings settings;
  ConfigControls controls;
  SettingsStore store(buildSettingPaths(home_ / "absent"), settings, controls);
  EXPECT_EQ(store.enregistreecart().outcome, SettingsFileResult::Outcome::skipped);
  EXPECT_EQ(store.saveColours().outcome, SettingsFileResult::Outcome::skipped);
  EXPECT_TRUE(writeAtConfigurationClose(store).empty());
  EXPECT_FALSE(fs::exists(home_ / "absent"));
}

TEST(SettingsFiles, AWriteErrorIsReportedWithThePathAndKeepsTheOldFile) {
  const halvane::testing::TemporaryFolder folder;
  const fs::path file = folder.path() / "confvportgps.por";
  ASSERT_EQ(writeSettingsFile(file, "48").outcome, SettingsFileResult::Outcome::done);
  SettingsFileResult result;
  {
    // The limit lives only inside these braces, so the checks and GoogleTest's own output run
    // after it has been destroyed.
    const halvane::testing::FileSizeLimit limit(2);  // the disk is full after two bytes
    result = writeSettingsFile(file, "4800");
  }
  EXPECT_TRUE(result.failed());
  EXPECT_EQ(result.path, file);
  EXPECT_FALSE(result.reason.empty());
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "48");
}

// The caller gives the most bytes a layout can have: 5000 of the file's 10000 are returned, and
// that still counts as done. What is not a regular file is skipped with a reason and not treated
// as a failure.
TEST(SettingsFiles, AReadTakesAtMostTheLayoutAndSkipsWhatIsNoFileWithoutWaiting) {
  const halvane::testing::TemporaryFolder folder;
  const fs::path file = folder.path() / "confvportgps.por";
  std::ofstream(file, std::ios::binary) << std::string(10000, '7');
  fs::create_directory(folder.path() / "confvitesse");
  halvane::testing::makeFifo(folder.path() / "confkpourcent");  // no writer: would block
  const struct {
    const char *legend;
    fs::path path;
    // No value means that nothing was read, which is different from an empty string, the result of
    // reading an empty file.
    std::optional<std::string> bytes;
    const char *reason;
  } cases[] = {
      {"a file longer than its layout", file, std::string(5000, '7'), ""},
      {"a missing file", folder.path() / "absent", std::nullopt, "cannot be opened"},
      {"a folder of the setting's name", folder.path() / "confvitesse", std::nullopt,
       "is a folder"},
      {"a FIFO", folder.path() / "confkpourcent", std::nullopt, "is not a regular file"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    SettingsFileResult result;
    EXPECT_EQ(readSettingsFile(c.path, 5000, result), c.bytes);
    EXPECT_EQ(result.outcome,
              c.bytes ? SettingsFileResult::Outcome::done : SettingsFileResult::Outcome::skipped);
    EXPECT_EQ(result.reason, c.reason);
  }
}

// CR LF counts as one end, while LF CR counts as two and leaves an empty line between them. An end
// at the close of the file starts no further line, so "a\r\nb\r\n" has two lines and an empty file
// has none.
TEST(SettingsFiles, TextLinesEndAtCrLfCrOrLf) {
  struct Case {
    const char *legend;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"lone CR and lone LF", "a\rb\nc", {"a", "b", "c"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"degree sign", "24\xB0\r\n", {"24\u00B0"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(textFileLines(c.bytes), c.lines);
  }
  // The way back: a line end follows each line, the last and the empty one included, and
  // characters become Windows-1252 bytes.
  EXPECT_EQ(textFileBytes({"Caf\u00E9", ""}), "Caf\xE9\r\n\r\n");
}

}  // namespace
}  // namespace halvane
