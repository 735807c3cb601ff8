/*
 * Drives SentenceSources with a scripted port and scripted dialogs, so that no hardware or window
 * is needed. Serial bytes pass through the splitter and a checksum gate, then reach the sentence
 * list, the viewer, the record file and the decoder; replayed lines come from a file, one at most
 * per tick, and stay out of the record. The tests also follow the hand-over between port and
 * replay, since read() closes the port and stop() opens it again. Real files are written to a
 * temporary folder that belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sources/sentencesources.h"
#include "support/hostilefiles.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using halvane::testing::readFile;
using halvane::testing::TemporaryFolder;
using halvane::testing::withChecksum;

// Holds no line end, so that each test can add the one it needs: carriage return and line feed,
// line feed alone, or none.
const std::string kMwv = "$IIMWV,214.8,R,12.5,N,A*04";

// An in-memory port whose opens succeed or fail as the test scripts them.
class FakePort final : public SentenceLink {
 public:
  explicit FakePort(std::string name) : name_(std::move(name)) {}
  std::string portName() const override { return name_; }
  void setPortName(const std::string &name) override { name_ = name; }
  int baudRate() const override { return baud_; }
  void setBaudRate(int baudRate) override { baud_ = baudRate; }
  bool open(std::string &errorText) override {
    // Counts failed opens too, so that a test can tell "not tried" from "tried and refused".
    ++opens;
    // Counts down, so a test that sets 1 sees one refusal and then a port that opens.
    if (failNextOpens > 0) {
      --failNextOpens;
      errorText = "Device not found";
      return false;
    }
    open_ = true;
    return true;
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }

  int opens = 0;
  int failNextOpens = 0;

 private:
  std::string name_;
  int baud_ = 4800;
  bool open_ = false;
};

// Scripted answers for the dialogs, and a log of what was shown.
class ScriptedPrompts final : public SourcePrompts {
 public:
  // An empty optional stands for a cancelled dialog.
  std::optional<std::string> chooseReplayFile(const std::string &initialFolder) override {
    pickerFolders.push_back(initialFolder);
    return replayFile;
  }
  std::optional<std::string> chooseFolder(const std::string &startFolder) override {
    // Both choosers log to the same vector, so its size is the number of dialogs shown, whichever
    // kind they were.
    pickerFolders.push_back(startFolder);
    return folder;
  }
  void browseFiles(const std::string &folderText) override { browsed.push_back(folderText); }
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  bool configurationWindowVisible() const override { return configurationVisible; }
  void closeConfigurationWindow() override {
    // The fake keeps the visibility in step with the call, because stop() behaves differently once
    // the configuration window has been closed.
    configurationVisible = false;
    ++closes;
  }
  void showConfigurationWindowModal() override { ++modalShows; }

  std::optional<std::string> replayFile;
  std::optional<std::string> folder;
  bool configurationVisible = true;
  std::vector<std::string> pickerFolders;
  std::vector<std::string> browsed;
  std::vector<std::string> messages;
  int closes = 0;
  int modalShows = 0;
};

class SentenceSourcesTest : public ::testing::Test {
 protected:
  // Sets each sentence flag to 1, so that the tests start with no sentence switched off.
  SentenceSourcesTest() { settings.sentenceEnabled.fill(1); }

  SentenceContext context(bool recordingLookRunning = true) {
    // The decoder's results land in the fixture's instruments, which is where the tests read them
    // after a call.
    return {settings, instruments, recordingLookRunning};
  }

  std::filesystem::path writeLog(const std::string &name, const std::string &bytes) {
    const auto path = folder.path() / name;
    // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file is
    // closed, and its bytes written out, before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  Settings settings;
  InstrumentState instruments;
  SentenceSources sources;
  FakePort port{"/dev/ttyUSB0"};
  ScriptedPrompts prompts;
  TemporaryFolder folder;
};

TEST_F(SentenceSourcesTest, SerialGateChecksTheRealignedCopyAndShowsThePacketAsDelivered) {
  const struct {
    const char *legend;
    std::string packet;
    bool accepted;
  } cases[] = {
      {"matching digits", kMwv + "\r\n", true},
      {"one digit changed", "$IIMWV,214.8,R,12.5,N,A*05\r\n", false},
      {"lower-case digits",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n", true},
      {"two stray characters in front", "xy" + kMwv + "\r\n", true},
      {"no dollar at all, checked as if it had one", kMwv.substr(1) + "\r\n", true},
      {"no star", "$IIMWV,214.8,R,12.5,N,A\r\n", false},
      {"ending in a star", "$IIMWV,214.8,R,12.5,N,A*", false},
      {"ending in a star and one character", "$IIMWV,214.8,R,12.5,N,A*0", false},
      {"too short", "$\n", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // Sources and instruments are new for each case; otherwise the texts and list entries of an
    // accepted packet would still be there when a rejected one is checked.
    SentenceSources fresh;
    InstrumentState state;
    // A viewer that is not open captures nothing, and the check for no lines after a rejected
    // packet would then prove nothing.
    fresh.viewer().open();
    EXPECT_EQ(fresh.receivePacket(c.packet, {settings, state, true}), c.accepted);
    if (c.accepted) {
      // The entry equals the packet byte for byte, with its line end and any stray characters in
      // front.
      EXPECT_EQ(fresh.sentenceList().top(), c.packet);
      EXPECT_EQ(fresh.viewer().lines(), std::vector<std::string>{c.packet});
    } else {
      EXPECT_TRUE(fresh.sentenceList().empty());
      EXPECT_TRUE(fresh.viewer().lines().empty());
      EXPECT_EQ(state.awaText, "");
      EXPECT_EQ(state.sogText, "");
    }
  }
}

TEST_F(SentenceSourcesTest, StrayCharactersStayInTheTextThatIsDecoded) {
  // The gate passes the realigned copy, but the list and the decoder get the packet as it
  // came. The decoder's own checksum then covers the stray characters and ignores it, so the
  // sentence is shown and not used. (The splitter never delivers such a packet; this is the
  // contract of receivePacket for any caller.)
  EXPECT_TRUE(sources.receivePacket("xy" + kMwv + "\r\n", context()));
  // Both halves of the rule show here: the entry keeps the "xy", and the wind angle text stays
  // empty because the decoder did not use the sentence.
  EXPECT_EQ(sources.sentenceList().top(), "xy" + kMwv + "\r\n");
  EXPECT_EQ(instruments.awaText, "");
}

TEST_F(SentenceSourcesTest, BytesInChunksReachListViewerAndDecoder) {
  const std::string rmc = withChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,6.4,054.7,230394,,");
  sources.viewer().open();
  // The noise has no dollar and is dropped. The first nine characters, "$IIMWV,21", wait in the
  // splitter for the next call.
  sources.receiveBytes("noise" + kMwv.substr(0, 9), context(true));
  EXPECT_TRUE(sources.sentenceList().empty());
  // One read finishes the waiting sentence, brings a whole second one, and ends with a third whose
  // checksum does not match. That leaves two entries, not three.
  sources.receiveBytes(kMwv.substr(9) + "\r\n" + rmc + "\r\n$IIMWV,1*00\r\n", context(false));
  ASSERT_EQ(sources.sentenceList().size(), 2u);
  EXPECT_EQ(sources.sentenceList().entries()[0], rmc + "\r\n");  // newest at the top
  EXPECT_EQ(sources.sentenceList().entries()[1], kMwv + "\r\n");
  EXPECT_EQ(sources.viewer().lines().size(), 2u);
  // The colour follows the flag in the context of the latest sentences: false gives red, and true
  // gives cream further down.
  EXPECT_EQ(sources.viewer().background(), ViewerBackground::Red);
  // The sentence says 214.8 degrees. Beyond 180 the angle is shown from the other side: 360 -
  // 214.8 = 145.2.
  EXPECT_EQ(instruments.awaText, "145.2");
  EXPECT_EQ(instruments.awsText, "12.5");
  EXPECT_EQ(instruments.sogText, "6.4");
  sources.receiveBytes(kMwv + "\n", context(true));
  EXPECT_EQ(sources.viewer().background(), ViewerBackground::Cream);
}

TEST(SentenceViewer, ThirtyFirstLineEmptiesTheList) {
  SentenceViewer viewer;
  viewer.add("$ignored", true);
  EXPECT_TRUE(viewer.lines().empty()) << "no capture before the viewer is opened";
  viewer.open();
  // Thirty lines fit. The next one empties the list and is not kept itself, so the line after it
  // is the first of a new list.
  for (int i = 1; i <= 30; ++i) viewer.add("$line" + std::to_string(i), true);
  EXPECT_EQ(viewer.lines().size(), 30u);
  viewer.add("$line31", true);
  EXPECT_TRUE(viewer.lines().empty());
  viewer.add("$line32", true);
  EXPECT_EQ(viewer.lines(), std::vector<std::string>{"$line32"});
  viewer.closed();
  // After closing, the line is no longer captured, but the background still follows the flag,
  // hence red below.
  viewer.add("$after close", false);
  EXPECT_EQ(viewer.lines().size(), 1u);
  EXPECT_EQ(viewer.background(), ViewerBackground::Red);
}

TEST(SentenceViewer, ControlScrollingTogglesCaptureCaptionAndDelete) {
  SentenceViewer viewer;
  viewer.open();
  viewer.shown();
  EXPECT_FALSE(viewer.deleteVisible());
  // This caption lasts until the first press. From then on the text names what the next press will
  // do, resume or stop.
  EXPECT_EQ(viewer.controlScrollingCaption(), "Control scrolling");
  viewer.add("$one", true);

  // The first press stops the capture and reveals the delete button. The lines already captured
  // stay.
  viewer.controlScrolling();
  EXPECT_FALSE(viewer.capturing());
  EXPECT_EQ(viewer.controlScrollingCaption(), "Reprendre le défilement");
  EXPECT_TRUE(viewer.deleteVisible());
  viewer.add("$not captured", true);
  EXPECT_EQ(viewer.lines().size(), 1u);

  // The second press resumes the capture; the next check reads the other caption.
  viewer.controlScrolling();
  EXPECT_TRUE(viewer.capturing());
  EXPECT_EQ(viewer.controlScrollingCaption(), "Arrêter le défilement");
  viewer.deleteLines();
  EXPECT_TRUE(viewer.lines().empty());
  viewer.shown();  // shown again: "Delete" hidden until the next press
  EXPECT_FALSE(viewer.deleteVisible());
}

TEST(SentenceList, NewestOnTopAndBoundedWithoutTheRecordingTick) {
  SentenceList list;
  EXPECT_EQ(list.top(), "");
  // On an empty list setTop() adds an entry. On a filled one it replaces the top, as the second
  // call shows when "No data" takes the place of "$B".
  list.setTop("No data");
  EXPECT_EQ(list.size(), 1u);
  list.insertAtTop("$B");
  // As long as the list is not full, addAtEnd() adds below the last entry and removes nothing.
  list.addAtEnd("Closed");
  EXPECT_EQ(list.entries(), (std::deque<std::string>{"$B", "No data", "Closed"}));
  list.setTop("No data");
  EXPECT_EQ(list.top(), "No data");
  // Twice the capacity is inserted, so the older half has to fall off the bottom while the top
  // stays the latest number.
  for (std::size_t i = 0; i < 2 * SentenceList::kMaxEntries; ++i) {
    list.insertAtTop("$" + std::to_string(i));
  }
  EXPECT_EQ(list.size(), SentenceList::kMaxEntries);
  EXPECT_EQ(list.top(), "$" + std::to_string(2 * SentenceList::kMaxEntries - 1));
}

// The list is a ring: once it has wrapped, the order from the top down, the bottom entry that
// addAtEnd replaces and a clear followed by new entries still read as a list.
TEST(SentenceList, KeepsItsOrderOnceTheRingHasWrapped) {
  constexpr std::size_t n = SentenceList::kMaxEntries;
  SentenceList list;
  // Inserts the numbers 0 to n + 2 into n places, so 0, 1 and 2 are pushed out. The top is n + 2
  // and the bottom is 3, which gives entry i the value n + 2 - i.
  for (std::size_t i = 0; i < n + 3; ++i) list.insertAtTop(std::to_string(i));
  const std::vector<std::string> entries(list.entries().begin(), list.entries().end());
  ASSERT_EQ(entries.size(), n);
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(entries[i], std::to_string(n + 2 - i));
  // The list is full, so the bottom entry "3" gives way. The one above it, at n - 2, is still n +
  // 2 - (n - 2) = 4.
  list.addAtEnd("Closed");
  EXPECT_EQ(list.entries()[n - 1], "Closed");
  EXPECT_EQ(list.entries()[n - 2], "4");
  list.clear();
  list.addAtEnd("STOP !!!");
  list.insertAtTop("$A");
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"$A", "STOP !!!"}));
  EXPECT_EQ(list.newest(), "$A");
  // Counts the calls of insertAtTop(): n + 3 in the loop and one after clear(). Neither clear()
  // nor addAtEnd() changes the number.
  EXPECT_EQ(list.insertions(), n + 4);
}

TEST_F(SentenceSourcesTest, ReplayOfFiftyLinesTakesFiftyTicksThenStopsReading) {
  std::string log;
  // The line ends alternate, so that both forms must read as a single line.
  for (int i = 0; i < 50; ++i) log += kMwv + (i % 2 ? "\r\n" : "\n");
  prompts.replayFile = writeLog("fifty.txt", log).string();
  sources.read(port, prompts, settings);
  ASSERT_TRUE(sources.replayActive());
  EXPECT_FALSE(sources.replayFinished());
  sources.viewer().open();
  for (int tick = 0; tick < 50; ++tick) sources.replayTick(context());
  EXPECT_EQ(sources.sentenceList().size(), 50u);
  EXPECT_EQ(sources.sentenceList().top(), kMwv);  // without its line end
  // The fiftieth tick takes the last line without noticing the end of the file. It takes one more
  // tick, which adds no entry, to mark the replay as finished.
  EXPECT_FALSE(sources.replayFinished());
  sources.replayTick(context());
  EXPECT_TRUE(sources.replayFinished());
  // Ticks after the end must add nothing, so a timer that is still running does no harm to the
  // list.
  for (int tick = 0; tick < 10; ++tick) sources.replayTick(context());
  EXPECT_EQ(sources.sentenceList().size(), 50u);
  EXPECT_EQ(instruments.awaText, "145.2");
}

TEST_F(SentenceSourcesTest, ReplayRealignsLinesAndCutsOverlongOnes) {
  constexpr std::size_t kMax = LineReader::kMaxLineLength;
  // Three times the limit, so the line is cut to its first kMax characters. The line of 'y' in the
  // same file has exactly kMax and passes whole.
  const std::string overlong(kMax * 3, 'x');
  prompts.replayFile = writeLog("mixed.txt", "ab" + kMwv + "\r\n" + "GPX\r\n" + "\r\n" + overlong +
                                                 "\n" + std::string(kMax, 'y') + "\r\n" + "$last")
                           .string();
  sources.read(port, prompts, settings);
  std::vector<std::string> shown;
  // Six lines are shown and one tick finds the end, which makes seven. A higher count therefore
  // shows that some ticks went into dropping the rest of the cut line.
  int ticks = 0;
  // The bound of 20 ticks turns a replay that does not finish into a failed check instead of an
  // endless loop.
  while (!sources.replayFinished() && ticks < 20) {
    const auto before = sources.sentenceList().size();
    sources.replayTick(context());
    ++ticks;
    // A new line is recognised by the growth of the list, which works as long as the list stays
    // below its maximum size.
    if (sources.sentenceList().size() > before) shown.emplace_back(sources.sentenceList().top());
  }
  // Characters before the dollar are cut off, and a line without one gets it put in front, so even
  // an empty line becomes "$". The last line counts although it has no line end.
  const std::vector<std::string> expected{
      kMwv, "$GPX", "$", "$" + std::string(kMax, 'x'), "$" + std::string(kMax, 'y'), "$last"};
  EXPECT_EQ(shown, expected);
  // The rest of the cut line is dropped at most one line length per tick, so a few ticks show
  // nothing.
  EXPECT_GT(ticks, 7);
  EXPECT_TRUE(sources.replayFinished());
  EXPECT_EQ(instruments.awaText, "145.2");
}

TEST_F(SentenceSourcesTest, CancelledReadLeavesPortAndReplayAsTheyWere) {
  ASSERT_TRUE(sources.activateToggled(true, port).opened);
  // A cancelled dialog and an empty file name must act alike: read() returns before it touches the
  // port, the controls or the window.
  for (const std::optional<std::string> &answer :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    prompts.replayFile = answer;
    sources.read(port, prompts, settings);
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(sources.controls().portActive);
    EXPECT_EQ(sources.controls().Label23, PortLabelColour::Lime);
    EXPECT_TRUE(sources.controls().Button1Visible);
    EXPECT_FALSE(sources.replayActive());
    // Without a replay the state reads as finished, so "not active" and "finished" hold together
    // here.
    EXPECT_TRUE(sources.replayFinished());
    EXPECT_EQ(prompts.closes, 0);
  }
}

TEST_F(SentenceSourcesTest, ReadReplacesThePortAndStopBringsItBack) {
  settings.sentenceLogFolder = folder.path().string();
  ASSERT_TRUE(sources.activateToggled(true, port).opened);
  prompts.replayFile = writeLog("one.txt", kMwv + "\r\n").string();
  sources.read(port, prompts, settings);
  // The chooser has to open in the folder named in the settings.
  EXPECT_EQ(prompts.pickerFolders, std::vector<std::string>{settings.sentenceLogFolder});
  // A reference, so the checks after stop() see the new state and not a copy from before.
  const SourceControls &controls = sources.controls();
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(controls.portActive);
  EXPECT_FALSE(controls.CheckBox3);
  // The check box is both cleared and disabled while the replay has the place of the port. stop()
  // enables and sets it again.
  EXPECT_FALSE(controls.CheckBox3Enabled);
  EXPECT_FALSE(controls.GroupBox10Visible);
  EXPECT_EQ(controls.Label23, PortLabelColour::Red);
  EXPECT_FALSE(controls.Button1Visible);
  EXPECT_TRUE(controls.stoplectureVisible);
  EXPECT_EQ(prompts.closes, 1);
  EXPECT_TRUE(controls.timerlecturenmeaEnabled);
  EXPECT_TRUE(sources.replayActive());

  sources.replayTick(context());
  // read() closed the configuration window, so the fake now reports it as hidden. That is why
  // stop() opens it as a modal window and shows no message.
  sources.stop(port, prompts);  // from the main window: the configuration window is shown
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(prompts.modalShows, 1);
  EXPECT_FALSE(sources.replayActive());
  EXPECT_TRUE(sources.replayFinished());
  EXPECT_FALSE(controls.timerlecturenmeaEnabled);
  EXPECT_TRUE(controls.Button1Visible);
  EXPECT_FALSE(controls.stoplectureVisible);
  EXPECT_TRUE(controls.CheckBox3);
  EXPECT_TRUE(controls.CheckBox3Enabled);
  EXPECT_TRUE(controls.portActive);
  EXPECT_TRUE(controls.GroupBox10Visible);
  // The port is really open again; the controls alone would not prove it.
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(controls.Label23, PortLabelColour::Lime);

  // With the window visible, stop() must not show it a second time, so the count of modal shows
  // stays at 1.
  prompts.configurationVisible = true;
  sources.stop(port, prompts);  // nothing open any more
  // The text is compared character by character, so its spelling has to match the one in the
  // program.
  EXPECT_EQ(prompts.messages, std::vector<std::string>{"File not open ! , purhaps still in used"});
  EXPECT_EQ(prompts.modalShows, 1);
}

TEST_F(SentenceSourcesTest, UnreadableReplayFileYieldsNothingAndStopComplains) {
  prompts.replayFile = (folder.path() / "missing.txt").string();
  sources.read(port, prompts, settings);
  // A file that cannot be opened does not start a replay, and the tick that follows finds nothing
  // to read.
  EXPECT_FALSE(sources.replayActive());
  EXPECT_TRUE(sources.replayFinished());
  sources.replayTick(context());
  EXPECT_TRUE(sources.sentenceList().empty());
  sources.stop(port, prompts);
  EXPECT_EQ(prompts.messages, std::vector<std::string>{"File not open ! , purhaps still in used"});
}

TEST_F(SentenceSourcesTest, PortsWithoutARealNameAreNeverOpened) {
  for (const char *name : {"COM", "None", ""}) {
    SCOPED_TRACE(name);
    FakePort unnamed(name);
    SentenceSources fresh;
    // Checks the attempt and not just the result: the port is not asked at all, and the counter of
    // opens stays at 0.
    EXPECT_FALSE(fresh.activateToggled(true, unnamed).attempted);
    EXPECT_FALSE(fresh.openPortIfWanted(unnamed).attempted);
    EXPECT_EQ(unnamed.opens, 0);
    EXPECT_EQ(fresh.controls().Label23, PortLabelColour::Red);
  }
}

TEST_F(SentenceSourcesTest, FailedOrLostPortLeavesACleanClosedStateUntilTheWatchdogReopens) {
  // The first open is refused and the second succeeds, which stands for a device that appears
  // later.
  port.failNextOpens = 1;
  const PortOpening failed = sources.activateToggled(true, port);
  EXPECT_TRUE(failed.attempted);
  EXPECT_FALSE(failed.opened);
  EXPECT_EQ(failed.errorText, "Device not found");
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Red);

  // The failed open did not withdraw the wish to have the port active, so this call tries again
  // without a new toggle.
  const PortOpening opened = sources.openPortIfWanted(port);  // the watchdog's retry
  EXPECT_TRUE(opened.opened);
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Lime);
  EXPECT_FALSE(sources.openPortIfWanted(port).attempted) << "already open";

  // Unplugged in the middle of a sentence: the partial packet must not join the next one.
  sources.receiveBytes("$IIMWV,214.8,R,1", context());
  // Losing the port closes it and empties the splitter, but portActive stays true. This lets the
  // watchdog open it again, unlike switching it off.
  sources.portLost(port);
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Red);
  EXPECT_TRUE(sources.controls().portActive);
  EXPECT_EQ(sources.splitter().pendingSize(), 0u);
  EXPECT_TRUE(sources.openPortIfWanted(port).opened);

  // Switching off clears portActive as well, so the watchdog's call no longer makes an attempt.
  sources.activateToggled(false, port);
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(sources.controls().portActive);
  EXPECT_FALSE(sources.controls().GroupBox10Visible);
  EXPECT_FALSE(sources.openPortIfWanted(port).attempted) << "not active";
}

TEST(SentenceRecord, PathIsNamedAfterTheShortDate) {
  // A slash would split the name into folders, so it becomes an underscore. Dots can stay, as the
  // next check shows.
  EXPECT_EQ(sentenceRecordPath("/logs", "26/12/2026"),
            std::filesystem::path("/logs") / "NMEA du 26_12_2026.txt");
  EXPECT_EQ(sentenceRecordPath("/logs", "26.12.26"),
            std::filesystem::path("/logs") / "NMEA du 26.12.26.txt");
  // An empty folder gives an empty path, not a file name relative to the working directory.
  EXPECT_TRUE(sentenceRecordPath("", "26/12/2026").empty());
}

TEST_F(SentenceSourcesTest, RecordsAcceptedSerialSentencesOneLineEach) {
  sources.configureRecording(folder.path().string(), "26/12/2026");
  const auto record = folder.path() / "NMEA du 26_12_2026.txt";
  EXPECT_EQ(sources.recorder().path(), record);
  // The splitter drops the "xx" and the gate refuses the second sentence. The third ends in a bare
  // line feed, yet the record gives both accepted sentences the same carriage return and line
  // feed.
  sources.receiveBytes("xx" + kMwv + "\r\n$IIMWV,214.8,R,12.5,N,A*05\r\n" + kMwv + "\n", context());
  EXPECT_EQ(readFile(record), kMwv + "\r\n" + kMwv + "\r\n");

  // A replay does not copy its file into the record.
  prompts.replayFile = writeLog("replay.txt", kMwv + "\n").string();
  sources.read(port, prompts, settings);
  sources.replayTick(context());
  EXPECT_EQ(readFile(record), kMwv + "\r\n" + kMwv + "\r\n");

  // Appends to the day's file across runs.
  SentenceSources later;
  // A second object stands for a later run. With the same folder and date it gets the same file
  // name and must add to the lines there.
  later.configureRecording(folder.path().string(), "26/12/2026");
  later.receivePacket(kMwv + "\r\n", context());
  EXPECT_EQ(readFile(record), kMwv + "\r\n" + kMwv + "\r\n" + kMwv + "\r\n");
  EXPECT_FALSE(later.takeMessage());
}

TEST_F(SentenceSourcesTest, FailedRecordIsReportedOnceAndDecodingGoesOn) {
  // The folder "gone" is not created, so the record file cannot be opened in it.
  sources.configureRecording((folder.path() / "gone").string(), "26/12/2026");
  sources.receivePacket(kMwv + "\r\n", context());
  // Taking the message also clears it. The first failure stops the recording as well, so the
  // second packet leaves no new message.
  const auto message = sources.takeMessage();
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("NMEA du 26_12_2026.txt"), std::string::npos) << *message;
  EXPECT_FALSE(sources.recorder().recording());
  sources.receivePacket(kMwv + "\r\n", context());
  EXPECT_FALSE(sources.takeMessage());
  EXPECT_EQ(sources.sentenceList().size(), 2u);
  EXPECT_EQ(instruments.awaText, "145.2");
}

TEST_F(SentenceSourcesTest, RecordNeverWritesThroughWhatIsPlantedAtItsName) {
  namespace fs = std::filesystem;
  // Its content is the witness: were a write to go through a link, "keep" would be changed or
  // followed by a sentence.
  const fs::path victim = folder.path() / "victim.txt";
  writeLog("victim.txt", "keep");
  struct Case {
    const char *legend;
    std::function<void(const fs::path &)> plant;
  };
  // The dangling link matters because a plain open for writing would create its target. The FIFO
  // matters because such an open normally blocks until a reader comes, which would hang the test.
  const std::vector<Case> cases = {
      {"a link to another file", [&](const fs::path &at) { fs::create_symlink(victim, at); }},
      {"a dangling link",
       [&](const fs::path &at) { fs::create_symlink(folder.path() / "elsewhere.txt", at); }},
      {"a FIFO", [](const fs::path &at) { testing::makeFifo(at); }},
      {"a folder", [](const fs::path &at) { fs::create_directory(at); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // Each case gets its own folder, named after its legend, so the same record name is free
    // again.
    const fs::path logs = folder.path() / c.legend;
    fs::create_directory(logs);
    const fs::path record = logs / "NMEA du 26_12_2026.txt";
    c.plant(record);
    SentenceSources fresh;
    fresh.configureRecording(logs.string(), "26/12/2026");
    fresh.receivePacket(kMwv + "\r\n", context());
    // A second packet shows that the message does not come back and that the list keeps growing
    // without a record.
    fresh.receivePacket(kMwv + "\r\n", context());
    const auto message = fresh.takeMessage();
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("NMEA du 26_12_2026.txt"), std::string::npos) << *message;
    EXPECT_FALSE(fresh.takeMessage()) << "reported once";
    EXPECT_FALSE(fresh.recorder().recording());
    EXPECT_EQ(fresh.sentenceList().size(), 2u) << "the sentences are still shown";
  }
  EXPECT_EQ(readFile(victim), "keep");
  // The target of the dangling link must not have come into being.
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere.txt"));

  // The name is checked at every line: a link put in place of the day's file in the middle of
  // a run stops the record instead of writing through it.
  sources.configureRecording(folder.path().string(), "26/12/2026");
  const fs::path record = folder.path() / "NMEA du 26_12_2026.txt";
  // Creates a regular file first, so the refusal below comes from the check at a later line and
  // not from the start of the record.
  sources.receivePacket(kMwv + "\r\n", context());
  fs::remove(record);
  fs::create_symlink(victim, record);
  sources.receivePacket(kMwv + "\r\n", context());
  EXPECT_TRUE(sources.takeMessage());
  EXPECT_FALSE(sources.recorder().recording());
  EXPECT_EQ(readFile(victim), "keep");
}

TEST_F(SentenceSourcesTest, RecordFolderCheckBoxAndMenu) {
  std::string folderText;
  // With no folder set, the chooser starts at "C:\\". Cancelling it takes the tick back and leaves
  // the text empty.
  sources.recordSentencesToggled(true, folderText, prompts);  // cancelled chooser
  EXPECT_EQ(prompts.pickerFolders, std::vector<std::string>{"C:\\"});
  EXPECT_FALSE(sources.controls().CheckBox4);
  EXPECT_FALSE(sources.controls().LabeledEdit1Visible);
  EXPECT_EQ(folderText, "");

  prompts.folder = "/logs";
  sources.recordSentencesToggled(true, folderText, prompts);
  EXPECT_EQ(folderText, "/logs");
  EXPECT_TRUE(sources.controls().CheckBox4);
  EXPECT_TRUE(sources.controls().LabeledEdit1Visible);

  prompts.folder.reset();
  sources.changeRecordFolder(folderText, prompts);  // cancelled: kept
  EXPECT_EQ(folderText, "/logs");
  prompts.folder = "/other";
  sources.changeRecordFolder(folderText, prompts);
  EXPECT_EQ(folderText, "/other");
  sources.seeRecordFiles(folderText, prompts);
  EXPECT_EQ(prompts.browsed, std::vector<std::string>{"/other"});

  sources.recordSentencesToggled(true, folderText, prompts);  // a folder is set: only shown
  // Two toggles and two changes have asked so far, which makes four. This toggle finds a folder
  // and asks nothing.
  EXPECT_EQ(prompts.pickerFolders.size(), 4u);
  sources.recordSentencesToggled(false, folderText, prompts);
  // Switching the record off forgets the folder, so the next toggle would have to ask again.
  EXPECT_EQ(folderText, "");
  EXPECT_FALSE(sources.controls().LabeledEdit1Visible);
}

}  // namespace
}  // namespace halvane
