#include "control/session.h"

#include "control/mainwindowpresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// A serial port whose opens follow a script (true opens, false fails); past the script every
// open succeeds.
class FakePort : public SentenceLink {
 public:
  std::string portName() const override { return name; }
  void setPortName(const std::string &n) override { name = n; }
  int baudRate() const override { return baud; }
  void setBaudRate(int b) override { baud = b; }
  bool open(std::string &errorText) override {
    ++opens;
    if (reconnects && started) return isOpen_;
    started = true;
    bool ok = true;
    if (!script.empty()) {
      ok = script.front();
      script.pop_front();
    }
    if (!ok) errorText = "No such file or directory";
    isOpen_ = ok;
    return ok;
  }
  void close() override {
    isOpen_ = false;
    started = false;
  }
  bool isOpen() const override { return isOpen_; }
  bool reconnectsByItself() const override { return reconnects; }
  // The link connects or goes away by itself.
  void setConnected(bool connected) { isOpen_ = connected; }

  bool reconnects = false;  // a network link: a failed open leaves it started, trying
  bool started = false;     // opened and not closed since
  std::string name;
  int baud = 9600;
  std::deque<bool> script;
  int opens = 0;

 private:
  bool isOpen_ = false;
};

// Records what the session shows and answers from scripts.
class FakePlatform : public Platform {
 public:
  std::optional<std::string> chooseReplayFile(const std::string &) override { return replay; }
  std::optional<std::string> chooseFolder(const std::string &) override { return {}; }
  void browseFiles(const std::string &) override {}
  void browseExportFiles(const std::string &) override {}
  void showMessage(std::string_view text) override {
    messages.emplace_back(text);
    if (onMessage) onMessage();
  }
  bool configurationWindowVisible() const override { return false; }
  void closeConfigurationWindow() override {}
  void showConfigurationWindowModal() override { modals.push_back(WindowId::Configuration); }
  bool askYesNo(std::string_view, std::string_view text) override {
    questions.emplace_back(text);
    return yes;
  }
  PromptAnswer askYesNoCancel(const std::string &, const std::string &question) override {
    questions.push_back(question);
    return answer;
  }
  void showModal(WindowId window) override {
    modals.push_back(window);
    if (onModal) onModal(window);
  }
  void showWindow(WindowId window) override { shown.insert(window); }
  void hideWindow(WindowId window) override { shown.erase(window); }
  bool windowVisible(WindowId window) const override { return shown.count(window) > 0; }
  std::string shortDate() const override { return "26/12/2026"; }
  std::int64_t utcSeconds() const override { return now; }
  void quitApplication() override { quit = true; }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<WindowId> modals;
  std::set<WindowId> shown;
  std::function<void(WindowId)> onModal;
  std::function<void()> onMessage;
  std::optional<std::string> replay;
  bool yes = true;
  PromptAnswer answer = PromptAnswer::Yes;
  bool quit = false;
  std::int64_t now = 0;
};

void writeBytes(const fs::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A home folder with a port, "RMC or VTG" and "MWV ( Vent )" chosen (so the GPS speed and
// the true wind), one-second averages, and a boat name unless it is empty.
struct SessionFixture {
  TemporaryFolder home;
  FakePort port;
  FakePlatform platform;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainWindowPresenter> presenter;

  explicit SessionFixture(const std::string &boatName = "Aria",
                          const std::string &portName = "/dev/ttyFAKE", bool start = true) {
    const fs::path config = home.path() / "config";
    fs::create_directories(config);
    fs::create_directories(home.path() / "polaires");
    writeBytes(config / "confportgps.por", portName + "\r\n");
    writeBytes(config / "confphases.por", std::string("\1\1\0\0\0", 5));
    writeBytes(config / "confmoyenne", std::string("\1", 1));
    if (!boatName.empty()) {
      // The boat's four empty polars, as its first start left them.
      writeBytes(config / "confnom.nom", boatName + "\r\n");
      for (const char *suffix : {"", " quiet sea", " rough sea", " roughest sea"}) {
        std::string empty;
        for (int line = 0; line < 720; ++line) empty += "\r\n";
        writeBytes(home.path() / "polaires" / (boatName + suffix + ".pl"), empty);
      }
    }
    session = std::make_unique<Session>(home.path(), port, platform);
    presenter = std::make_unique<MainWindowPresenter>(*session);
    if (start) presenter->start();
  }

  Session &s() { return *session; }
  MainWindowPresenter &p() { return *presenter; }
  MainWindowView view() const { return presenter->view(); }
  fs::path polar(const std::string &name) const {
    return home.path() / "polaires" / (name + ".pl");
  }

  // A boat at 7.1 knots (GPS) in a true wind of 12 knots at 52 degrees: with one-second
  // averages every recording tick gives the cell of 12 knots and 52 degrees.
  void sailing() {
    InstrumentState &i = session->instruments();
    i.sogText = "7.1";
    i.sog = 7.1;
    i.awsText = "15";
    i.awaText = "40";
    i.twsText = "12";
    i.twaText = "52";
  }
};

const std::string kSentence = testing::withChecksum("GPRMC,120000,A,4700.0,N,00300.0,W,7.1,45");
const std::string kOtherSentence =
    testing::withChecksum("GPRMC,120001,A,4700.0,N,00300.0,W,7.2,45");

TEST(SessionStart, FirstStartWithoutABoatName) {
  {
    SCOPED_TRACE("the boat-name window cancelled: the name is required and the program ends");
    SessionFixture f("");
    f.p().formActivate();
    ASSERT_FALSE(f.platform.modals.empty());
    EXPECT_EQ(f.platform.modals.front(), WindowId::BoatName);
    EXPECT_EQ(f.platform.messages, std::vector<std::string>{"A name is require !"});
    EXPECT_TRUE(f.platform.quit);
    // No second activation runs once the application is ending.
    f.p().formActivate();
    EXPECT_EQ(f.platform.messages.size(), 1u);
  }
  {
    SCOPED_TRACE("a name typed: the four polars, Manual Edit, then the configuration window");
    SessionFixture f("");
    f.platform.onModal = [&](WindowId window) {
      if (window == WindowId::BoatName) f.s().settings().boatName = "Bora";
    };
    f.p().formActivate();
    EXPECT_FALSE(f.platform.quit);
    EXPECT_TRUE(f.platform.messages.empty());
    for (const char *name : {"Bora", "Bora quiet sea", "Bora rough sea", "Bora roughest sea"}) {
      EXPECT_EQ(fs::file_size(f.polar(name)), 1440u) << name;
    }
    EXPECT_EQ(f.s().mode(), RecordingMode::ManualEdit);
    EXPECT_EQ(f.platform.modals,
              (std::vector<WindowId>{WindowId::BoatName, WindowId::Configuration}));
    EXPECT_FALSE(f.view().Timer1Enabled);
  }
}

TEST(SessionStart, FirstStartWithABoatNameRecordsInFullAuto) {
  SessionFixture f("Aria");
  EXPECT_EQ(f.view().RadioGroup2, -1);  // no mode before the first activation
  f.p().formActivate();
  const MainWindowView v = f.view();
  EXPECT_EQ(f.s().mode(), RecordingMode::FullAuto);
  EXPECT_EQ(v.caption, "Polar of Aria Full auto");
  EXPECT_EQ(v.nompolaireText, "Polar of Aria");
  EXPECT_TRUE(v.Image1Visible);
  EXPECT_TRUE(v.Timer1Enabled);
  EXPECT_TRUE(f.port.isOpen());
  EXPECT_EQ(v.Label23Colour, 0x00FF00);
  EXPECT_EQ(v.enronofCaption, "Recording ON >");
  EXPECT_EQ(v.enronofFontColour, kColourGreen);
  EXPECT_EQ(v.nompolaireFontColour, kColourGreen);
  EXPECT_EQ(v.Label12, "Real");
  EXPECT_EQ(v.Label13, "GPS");
  EXPECT_TRUE(f.platform.messages.empty());
}

TEST(SessionStart, MissingHomeFoldersAreCreated) {
  TemporaryFolder home;
  FakePort port;
  FakePlatform platform;
  Session session(home.path() / "fresh", port, platform);
  session.start();
  for (const char *folder :
       {"config", "polaires", "polaires/ocpn", "polaires/maxs", "polaires/qtv"}) {
    EXPECT_TRUE(fs::is_directory(home.path() / "fresh" / folder)) << folder;
  }
  EXPECT_TRUE(session.controls().problemText.empty());
}

TEST(SessionModes, EachModeShowsItsGroupsAndLoadsItsPolar) {
  const struct {
    const char *legend;
    RecordingMode mode;
    bool regatta, dataUsed, seaState, modifyPolar, loadPolar, timer1;
    const char *suffix;
    const char *listText;
  } cases[] = {
      {"Full auto", RecordingMode::FullAuto, true, true, true, false, false, true, " Full auto",
       "Aria rough sea"},
      {"Auto with choice: the list's first entry, the polar loaded last",
       RecordingMode::AutoWithChoice, true, true, false, false, true, true, " Auto with choice",
       "Aria rough sea"},
      {"Auto with confirmation: the sea state's polar", RecordingMode::AutoWithConfirmation, true,
       true, true, false, true, true, " Auto with  confirmation", "Aria rough sea"},
      {"Manual Edit", RecordingMode::ManualEdit, false, false, false, true, true, false,
       " Manual Edit", "Aria rough sea"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    SessionFixture f("Aria");
    f.p().formActivate();
    // The sea state's polar is loaded, so it moves to the top of the list.
    f.p().radioGroup1Click(SeaState::Rough);
    f.p().radioGroup2Click(c.mode);
    const MainWindowView v = f.view();
    EXPECT_EQ(v.BitBtn7Visible, c.regatta);
    EXPECT_EQ(v.dataUsedVisible, c.dataUsed);
    EXPECT_EQ(v.seaStateVisible, c.seaState);
    EXPECT_EQ(v.modifyPolarVisible, c.modifyPolar);
    EXPECT_EQ(v.loadPolarVisible, c.loadPolar);
    EXPECT_EQ(v.Timer1Enabled, c.timer1);
    EXPECT_EQ(f.s().choice().modeSuffix, c.suffix);
    EXPECT_EQ(v.ComboBox1Text, c.listText);
    EXPECT_EQ(v.nompolaireText, std::string("Polar of ") + c.listText);
    EXPECT_TRUE(v.Image1Visible);
  }
}

TEST(SessionModes, ManualEditStopsTheLookAndFullAutoBringsItBack) {
  SessionFixture f("Aria");
  f.p().formActivate();
  f.p().radioGroup2Click(RecordingMode::ManualEdit);
  MainWindowView v = f.view();
  EXPECT_EQ(v.ListBox1, std::vector<std::string>{"STOP !!!"});
  EXPECT_EQ(v.ListBox1Colour, 0x0000FF);
  EXPECT_EQ(v.enronofFontColour, kColourRed);
  EXPECT_FALSE(v.Timer1Enabled);
  EXPECT_TRUE(f.s().recordingOn);  // the mode change leaves the switch alone

  f.p().radioGroup2Click(RecordingMode::FullAuto);
  v = f.view();
  EXPECT_EQ(v.enronofCaption, "Recording ON >");
  EXPECT_EQ(v.enronofFontColour, kColourGreen);
  EXPECT_EQ(v.nompolaireFontColour, kColourGreen);
  EXPECT_EQ(v.ListBox1Colour, 0xC0C0C0);
  EXPECT_TRUE(v.Timer1Enabled);
}

TEST(SessionRecordingSwitch, EnronofAndNompolaire) {
  {
    SCOPED_TRACE("enronof: running, stopped, running again");
    SessionFixture f;
    f.p().formActivate();
    f.p().enronofClick();
    EXPECT_FALSE(f.s().recordingOn);
    EXPECT_EQ(f.view().enronofCaption, "Recording OF >");
    EXPECT_EQ(f.view().ListBox1, std::vector<std::string>{"STOP !!!"});
    EXPECT_TRUE(f.view().Timer1Enabled);  // the tick keeps measuring, writes nothing
    f.p().enronofClick();
    EXPECT_TRUE(f.s().recordingOn);
    EXPECT_EQ(f.view().enronofCaption, "Recording ON >");
    EXPECT_EQ(f.view().enronofHint, "Click to turn OFF recording");
    EXPECT_TRUE(f.platform.messages.empty());
  }
  {
    SCOPED_TRACE("enronof in Manual Edit with the port open: nothing, no message");
    SessionFixture f;
    f.p().formActivate();
    f.p().radioGroup2Click(RecordingMode::ManualEdit);
    f.p().enronofClick();
    EXPECT_TRUE(f.s().recordingOn);
    EXPECT_TRUE(f.platform.messages.empty());
  }
  {
    SCOPED_TRACE("enronof with no port and no replay: the message only");
    SessionFixture f;
    f.p().formActivate();
    f.port.close();
    f.p().enronofClick();
    EXPECT_TRUE(f.s().recordingOn);
    EXPECT_EQ(f.platform.messages,
              std::vector<std::string>{"Select a COM Port with Nmea0183 data"});
  }
  {
    SCOPED_TRACE("nompolaire: No keeps recording, Yes stops, a click restarts without asking");
    SessionFixture f;
    f.p().formActivate();
    f.platform.yes = false;
    f.p().nompolaireClick();
    EXPECT_TRUE(f.s().recordingOn);
    f.platform.yes = true;
    f.p().nompolaireClick();
    EXPECT_FALSE(f.s().recordingOn);
    EXPECT_EQ(f.platform.questions, (std::vector<std::string>{"Stop recording", "Stop recording"}));
    f.p().nompolaireClick();
    EXPECT_TRUE(f.s().recordingOn);
    EXPECT_EQ(f.platform.questions.size(), 2u);
    EXPECT_EQ(f.view().nompolaireFontColour, kColourGreen);
  }
}

TEST(SessionWatchdog, NoDataAfterFourStaleTicksAndAFreshSentenceRestartsRecording) {
  SessionFixture f;
  f.p().formActivate();
  f.s().linkBytesReceived(kSentence + "\r\n");
  const std::vector<bool> timerAfterTick = {true, true, true, true, false};
  for (std::size_t tick = 0; tick < timerAfterTick.size(); ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    f.s().timer2Tick();
    const bool alarm = tick == 4;
    EXPECT_EQ(f.view().ListBox1.front(), alarm ? "No data" : kSentence + "\r\n");
    EXPECT_EQ(f.view().Timer1Enabled, timerAfterTick[tick]);
  }
  EXPECT_EQ(f.view().Label17, "No wind data !");
  EXPECT_EQ(f.view().Label18, "No speed data !");

  f.s().linkBytesReceived(kOtherSentence + "\r\n");
  f.s().timer2Tick();
  EXPECT_TRUE(f.view().Timer1Enabled);
  EXPECT_EQ(f.s().lastSentenceSeen, kOtherSentence + "\r\n");
  EXPECT_EQ(f.s().staleTicks, 0);

  SCOPED_TRACE("an empty list gives the alarm from its fifth tick");
  SessionFixture g;
  g.p().formActivate();
  g.s().sources().sentenceList().clear();
  g.s().lastSentenceSeen = "something";
  for (int tick = 1; tick <= 5; ++tick) {
    g.s().timer2Tick();
    EXPECT_EQ(g.s().lastSentenceSeen == "No data", tick >= 5) << tick;
  }
}

// A source at ten sentences a second, as the window's timers run it: each second ten
// sentences, then the recording tick (which empties the list), and every third second the
// watchdog, right after the tick.
void runSourceSeconds(SessionFixture &f, int seconds) {
  for (int second = 1; second <= seconds; ++second) {
    for (int line = 0; line < 10; ++line) {
      f.s().linkBytesReceived(testing::withChecksum("GPRMC,12" +
                                                    std::to_string(10000 + second * 10 + line) +
                                                    ",A,4700.0,N,00300.0,W,7.1,45") +
                              "\r\n");
    }
    if (f.view().Timer1Enabled) f.s().timer1Tick();
    if (second % 3 == 0) f.s().timer2Tick();
  }
}

TEST(SessionWatchdog, SentencesTheTickClearedAwayAreFreshAndMeasuringGoesOnWhileStopped) {
  SessionFixture f;
  f.p().formActivate();
  f.sailing();
  runSourceSeconds(f, 60);
  // The list is empty at every watchdog tick, yet sentences keep coming: no alarm.
  EXPECT_NE(f.view().Label17, "No wind data !");
  EXPECT_TRUE(f.view().Timer1Enabled);
  EXPECT_EQ(f.s().table().cellText(6, 8), "7.1");

  // Recording stopped, then silence until the alarm.
  f.p().enronofClick();
  EXPECT_FALSE(f.s().recordingOn);
  for (int tick = 0; tick < 6; ++tick) f.s().timer2Tick();
  EXPECT_FALSE(f.view().Timer1Enabled);
  EXPECT_EQ(f.view().Label17, "No wind data !");

  // Sentences are back: measured and shown again, though recording stays off.
  f.s().table().setCellText(6, 8, "");
  runSourceSeconds(f, 6);
  EXPECT_TRUE(f.view().Timer1Enabled);
  EXPECT_EQ(f.view().Label15, "7.1 Nds");
  EXPECT_EQ(f.view().vmoypourcent, "7.1");
  EXPECT_EQ(f.s().table().cellText(6, 8), "");

  // The switch on under a button that reads "Recording OF", as a start without a port
  // leaves it: nothing is written until the button is clicked.
  f.s().recordingOn = true;
  runSourceSeconds(f, 3);
  EXPECT_EQ(f.s().table().cellText(6, 8), "");
  f.p().enronofClick();
  EXPECT_EQ(f.view().enronofCaption, "Recording ON >");
  runSourceSeconds(f, 3);
  EXPECT_EQ(f.s().table().cellText(6, 8), "7.1");
}

TEST(SessionPort, NoPortMessageIsShownOnceUntilTheConditionComesBack) {
  SessionFixture f("Aria", "COM");
  f.p().formActivate();
  EXPECT_EQ(f.platform.messages, std::vector<std::string>{"No port COM !"});
  MainWindowView v = f.view();
  EXPECT_EQ(v.ListBox1.back(), "Closed");
  EXPECT_EQ(v.ListBox1Colour, 0x0000FF);
  EXPECT_EQ(v.enronofCaption, "Recording OF >");
  EXPECT_EQ(v.nompolaireFontColour, kColourRed);

  // Closing the box activates the window again: no second box.
  f.p().formActivate();
  EXPECT_EQ(f.platform.messages.size(), 1u);

  // A usable port set in between clears the condition; losing it again shows the box again.
  f.port.setPortName("/dev/ttyFAKE");
  f.p().formActivate();
  EXPECT_EQ(f.platform.messages.size(), 1u);
  EXPECT_TRUE(f.port.isOpen());
  f.port.close();
  f.port.setPortName("None");
  f.p().formActivate();
  EXPECT_EQ(f.platform.messages.size(), 2u);
}

TEST(SessionPort, AnActivationFromAClosingMessageRunsAfterTheCurrentOne) {
  SessionFixture f("Aria", "COM");
  // Closing the message box activates the window while the activation is still running.
  f.platform.onMessage = [&] { f.p().formActivate(); };
  f.p().formActivate();
  EXPECT_EQ(f.p().activationCount, 2);
  EXPECT_EQ(f.platform.messages, std::vector<std::string>{"No port COM !"});
  EXPECT_EQ(f.s().mode(), RecordingMode::FullAuto);
}

TEST(SessionPort, ALostPortIsReopenedByTheWatchdogAndRecordingResumes) {
  SessionFixture f;
  f.p().formActivate();
  f.s().linkBytesReceived(kSentence + "\r\n");
  f.s().linkLost();
  EXPECT_FALSE(f.port.isOpen());
  EXPECT_EQ(f.view().Label23Colour, 0x0000FF);

  // The device is still gone for a while: every attempt fails, the program goes on.
  f.port.script = {false, false, false, false, false, false, false};
  for (int tick = 0; tick < 7; ++tick) f.s().timer2Tick();
  EXPECT_FALSE(f.port.isOpen());
  EXPECT_EQ(f.view().ListBox1.front(), "No data");
  EXPECT_FALSE(f.view().Timer1Enabled);

  // It is back: the next tick reopens it, and a fresh sentence restarts the recording tick.
  f.s().timer2Tick();
  EXPECT_TRUE(f.port.isOpen());
  EXPECT_EQ(f.view().Label23Colour, 0x00FF00);
  f.s().linkBytesReceived(kOtherSentence + "\r\n");
  f.s().timer2Tick();
  EXPECT_TRUE(f.view().Timer1Enabled);
}

TEST(SessionPort, ANetworkLinkIsLeftTryingAndItsConnectionsBringTheLooksBack) {
  SessionFixture f("Aria", "tcp://192.168.4.1:10110");
  f.port.reconnects = true;
  f.port.script = {false};  // connecting: the connection comes later
  f.p().formActivate();
  EXPECT_TRUE(f.port.started);
  EXPECT_EQ(f.view().Label23, "tcp://192.168.4.1:10110");
  EXPECT_EQ(f.view().Label23Colour, 0x0000FF);
  EXPECT_EQ(f.view().ListBox1, (std::vector<std::string>{"Closed"}));
  EXPECT_EQ(f.view().enronofCaption, "Recording OF >");

  f.port.setConnected(true);
  f.s().linkConnected();
  EXPECT_EQ(f.view().Label23Colour, 0x00FF00);
  EXPECT_EQ(f.view().enronofCaption, "Recording ON >");
  EXPECT_TRUE(f.view().ListBox1.empty());
  EXPECT_EQ(f.view().ListBox1Colour, 0xC0C0C0);
  f.s().linkBytesReceived(kSentence + "\r\n");
  EXPECT_EQ(f.view().ListBox1.front(), kSentence + "\r\n");

  // Gone: red, but left trying; the watchdog's reopening does not disturb it.
  f.port.setConnected(false);
  f.s().linkLost();
  EXPECT_TRUE(f.port.started);
  EXPECT_EQ(f.view().Label23Colour, 0x0000FF);
  EXPECT_EQ(f.view().enronofCaption, "Recording ON >");
  for (int tick = 0; tick < 6; ++tick) f.s().timer2Tick();
  EXPECT_TRUE(f.port.started);
  EXPECT_EQ(f.view().ListBox1.front(), "No data");

  // Back: the recording goes on with the next sentence.
  f.port.setConnected(true);
  f.s().linkConnected();
  EXPECT_EQ(f.view().Label23Colour, 0x00FF00);
  f.s().linkBytesReceived(kOtherSentence + "\r\n");
  f.s().timer2Tick();
  EXPECT_TRUE(f.view().Timer1Enabled);

  // In "Manual Edit" a connection only turns the label lime.
  f.p().radioGroup2Click(RecordingMode::ManualEdit);
  f.s().linkConnected();
  EXPECT_EQ(f.view().Label23Colour, 0x00FF00);
  EXPECT_EQ(f.view().enronofCaption, "Recording OF >");
  f.p().formClose();
  EXPECT_FALSE(f.port.started);
}

TEST(SessionWithoutWindows, RecordsFromTheGivenSourceIntoTheGivenPolar) {
  SessionFixture f("Aria", "/dev/ttyFAKE", false);
  // The window's "Activate" was left unchecked: the source given is used all the same.
  writeBytes(f.home.path() / "config/confactivport.por", std::string(1, '\0'));
  f.s().startWithoutWindows("udp://:10110", "Trials");
  EXPECT_EQ(f.port.name, "udp://:10110");
  EXPECT_TRUE(f.port.isOpen());
  EXPECT_TRUE(f.s().modeIs(RecordingMode::FullAuto));
  EXPECT_TRUE(f.s().recordingOn);
  EXPECT_EQ(f.view().enronofCaption, "Recording ON >");
  EXPECT_EQ(f.s().polars().polarName, "Trials");
  EXPECT_TRUE(f.platform.modals.empty());

  f.sailing();
  const auto report = f.s().timer1TickReport();
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->wrote);
  // Saved at once, as the window saves it; the boat's own polar is left alone.
  PolarTable saved;
  ASSERT_TRUE(readPolarFile(f.polar("Trials"), saved).read);
  EXPECT_EQ(saved.cellText(6, 8), "7.1");
  std::string empty;
  for (int line = 0; line < 720; ++line) empty += "\r\n";
  EXPECT_EQ(testing::readFile(f.polar("Aria")), empty);
}

TEST(SessionRecording, TickWritesSavesAndCancelGoesToManualEdit) {
  {
    SCOPED_TRACE("Full auto: the point is written and saved");
    SessionFixture f;
    f.p().formActivate();
    f.sailing();
    f.s().timer1Tick();
    EXPECT_EQ(f.s().table().cellText(6, 8), "7.1");
    std::ifstream file(f.polar("Aria"), std::ios::binary);
    std::string line;
    for (int i = 0; i < 5 * 40 + 8; ++i) std::getline(file, line);
    EXPECT_EQ(line, "7.1\r");
  }
  {
    SCOPED_TRACE("confirmation answered Cancel: Manual Edit, timer off");
    SessionFixture f;
    f.p().formActivate();
    f.p().radioGroup2Click(RecordingMode::AutoWithConfirmation);
    f.sailing();
    f.platform.answer = PromptAnswer::Cancel;
    f.s().timer1Tick();
    EXPECT_EQ(f.platform.questions.size(), 1u);
    EXPECT_EQ(f.s().mode(), RecordingMode::ManualEdit);
    EXPECT_EQ(f.view().RadioGroup2, 3);
    EXPECT_FALSE(f.view().Timer1Enabled);
    EXPECT_EQ(f.view().ListBox1, std::vector<std::string>{"STOP !!!"});
  }
}

TEST(SessionRecording, AFailedSaveIsARedLineNotABox) {
  SessionFixture f;
  f.p().formActivate();
  // A folder where the polar file should be: the save cannot replace it.
  fs::remove(f.polar("Aria"));
  fs::create_directory(f.polar("Aria"));
  f.sailing();
  f.s().timer1Tick();
  const MainWindowView v = f.view();
  EXPECT_NE(v.problemText.find("Aria.pl"), std::string::npos) << v.problemText;
  EXPECT_EQ(v.problemColour, kColourRed);
  EXPECT_TRUE(f.platform.messages.empty());
  // The point stays in the table and the tick runs on.
  EXPECT_EQ(f.s().table().cellText(6, 8), "7.1");
  EXPECT_TRUE(v.Timer1Enabled);

  // The close saves again and reports the same way.
  f.s().controls().problemText.clear();
  EXPECT_TRUE(f.p().formCloseQuery());
  f.p().formClose();
  EXPECT_NE(f.view().problemText.find("Aria.pl"), std::string::npos);
  EXPECT_TRUE(f.platform.messages.empty());
  EXPECT_FALSE(f.port.isOpen());
  EXPECT_TRUE(f.platform.quit);
}

TEST(SessionRecording, ABoatFileThatIsNoPolarIsRefusedAndNeverRecordedOnto) {
  for (const std::string &bytes :
       {std::string("\x8F\x01\x00\xE3", 4), std::string("TWA\t6\t8\r\n52\t5.1\t6.2\r\n")}) {
    SCOPED_TRACE(bytes);
    SessionFixture f;
    writeBytes(f.polar("Aria"), bytes);
    f.p().formActivate();
    ASSERT_EQ(f.platform.messages.size(), 1u);
    EXPECT_NE(f.platform.messages[0].find("Aria.pl"), std::string::npos);
    EXPECT_NE(f.platform.messages[0].find("not a polar file"), std::string::npos);
    EXPECT_NE(f.view().problemText.find("Aria.pl"), std::string::npos);
    f.sailing();
    f.s().timer1Tick();
    f.s().timer1Tick();
    // Mode changes and the close save the current polar: none of them writes onto the file.
    f.p().radioGroup2Click(RecordingMode::AutoWithChoice);
    f.p().radioGroup2Click(RecordingMode::FullAuto);
    f.p().formClose();
    EXPECT_EQ(testing::readFile(f.polar("Aria")), bytes);
    EXPECT_FALSE(fs::exists(f.home.path() / "polaires/ocpn/Aria.pol"));
  }
}

TEST(SessionCurrent, TheTickSetsTheVerdictTheRecorderReads) {
  SessionFixture f;
  EXPECT_EQ(f.view().ecourantFontColour, kColourNavy);
  f.s().instruments().courseSpeedAverage = {};
  f.s().currentTick();
  EXPECT_EQ(f.view().ecourantFontColour, kColourGreen);
  EXPECT_TRUE(currentIsLow(f.s().current()));
}

TEST(SessionEvidence, ThePointsBehindEachCellAreKeptBesideTheCurrentPolar) {
  SessionFixture f;
  f.s().settings().evidence.keepPoints = 1;
  f.p().formActivate();
  f.sailing();
  for (int second = 0; second < 3; ++second) {
    f.platform.now = 1718445600 + second;
    f.s().timer1Tick();
  }
  const fs::path points = f.home.path() / "polaires/Aria.samples";
  const std::string kept = testing::readFile(points);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 4);  // the header and three points
  EXPECT_NE(kept.find("\n1718445601\t12\t52\t7.1\t12\t52\t0\r\n"), std::string::npos) << kept;
  EXPECT_EQ(f.s().cellEvidenceText(6, 8), "3 points (1 written), median 7.1 kn, spread 0 kn");
  EXPECT_EQ(f.s().cellEvidenceText(6, 9), "");

  // Another polar: its own points, none yet, so its value stands alone; the first polar's
  // file is left as it was.
  f.s().polars().polarName = "Aria quiet sea";
  EXPECT_EQ(f.s().cellEvidenceText(6, 8), "no points kept for this cell");
  f.platform.now += 10;
  f.s().timer1Tick();
  EXPECT_TRUE(fs::exists(f.home.path() / "polaires/Aria quiet sea.samples"));
  EXPECT_EQ(testing::readFile(points), kept);

  // Kept off: nothing more is written.
  f.s().settings().evidence.keepPoints = 0;
  f.s().polars().polarName = "Aria";
  f.platform.now += 10;
  f.s().timer1Tick();
  EXPECT_EQ(testing::readFile(points), kept);
}

TEST(SessionEvidence, InitSetsThePointsAsideAndTheyNeverComeBack) {
  SessionFixture f;
  f.s().settings().evidence.keepPoints = 1;
  f.s().settings().evidence.estimateCells = 1;
  f.p().formActivate();
  f.sailing();
  for (int second = 0; second < 3; ++second) {
    f.platform.now = 1718445600 + second;
    f.s().timer1Tick();
  }
  const fs::path points = f.home.path() / "polaires/Aria.samples";
  const std::string kept = testing::readFile(points);
  ASSERT_NE(f.s().cellEvidenceText(6, 8), "");

  // "Init" answered Yes: the polar is empty, and so is what stands behind its cells, in the
  // file and in what the session holds.
  f.p().editorInitialiserClick();
  EXPECT_EQ(f.s().table().cellText(6, 8), "");
  EXPECT_FALSE(fs::exists(points));
  EXPECT_EQ(testing::readFile(f.home.path() / "polaires/Aria.samples.old"), kept);
  EXPECT_EQ(f.s().cellEvidenceText(6, 8), "");
  f.platform.now += 10;
  f.s().timer1Tick();
  const std::string fresh = testing::readFile(points);
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 2) << fresh;  // header, one point
}

}  // namespace
}  // namespace halvane
