// The two sentence sources, the serial port and the replay of a file, and what they feed.
//
// Exactly one source runs at a time: starting a replay closes the port, stopping it activates
// the port again. Both end in the same steps: the sentence goes to the top of the main
// window's sentence list, into the viewer while it captures, and to the decoder.
//
// Serial path: the window hands the received bytes to receiveBytes as they arrive; the packet
// splitter cuts them into "$" ... line feed packets; each packet passes the checksum gate on
// a copy realigned on its first "$", and the packet as delivered (not the copy) is shown,
// recorded when "Record the sentences" is on, and decoded. A rejected packet is dropped
// without a message.
//
// Replay path: the window's 100 ms replay timer calls replayTick while it is enabled;
// each tick reads one line, realigned on "$", and shows and decodes it without a gate (the
// decoder's own checksum test decides). So a replay delivers at most 10 sentences a second.
//
// The states of the controls named below are plain values that the windows render; the
// windows forward their clicks to the functions here. Questions, file pickers and messages
// go through SourcePrompts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nmea/GPS.h"
#include "sources/packetsplitter.h"
#include "sources/replaysource.h"
#include "sources/sentencelink.h"
#include "sources/sentencelist.h"
#include "sources/sentencerecorder.h"
#include "sources/sentenceviewer.h"
#include "types/settings.h"

namespace halvane {

// Shown by "Stop" when no replay file was open. The spelling is the program's own.
inline constexpr std::string_view kFileNotOpenMessage = "File not open ! , purhaps still in used";

// What a sentence needs on its way from a source to the decoder.
struct SentenceContext {
  const Settings &settings;
  InstrumentState &instruments;
  bool recordingLookRunning;  // the recording button shows its running look: cream viewer
};

// The checksum gate of the serial path: the rule of sentenceChecksumOk applied to a copy of
// the packet realigned on its first "$" (or with "$" put in front when it holds none).
bool serialPacketAccepted(std::string_view packet);
// The same, with what the check learnt for the decoder when the packet itself was checked
// (it starts with "$"); a packet checked through a realigned copy comes back without its
// '*' (star null), and the decoder checks it again as delivered.
std::optional<CheckedSentence> serialPacketChecked(std::string_view packet);

// The steps both sources share for a sentence to show: top of the sentence list, the viewer,
// then the decoder with the session's settings and instrument values.
void showAndDecode(std::string_view sentence, SentenceList &sentenceList, SentenceViewer &viewer,
                   const SentenceContext &context);

// The file pickers, folder chooser, messages and configuration window that the source
// controls use. The window layer implements it with its dialogs; tests script the answers.
class SourcePrompts {
 public:
  virtual ~SourcePrompts() = default;

  // The open-file dialog of "Read": default extension ".txt", filter "txt|*.txt", starting
  // in initialFolder. Nothing when cancelled. The path is UTF-8.
  virtual std::optional<std::string> chooseReplayFile(const std::string &initialFolder) = 0;

  // The folder chooser, starting at startFolder; nothing when cancelled. UTF-8.
  virtual std::optional<std::string> chooseFolder(const std::string &startFolder) = 0;

  // "See the files in that directory": a file dialog on the folder, default extension ".txt",
  // filter "txt|*.txt", for looking only.
  virtual void browseFiles(const std::string &folder) = 0;

  // A message box with one OK button.
  virtual void showMessage(std::string_view text) = 0;

  virtual bool configurationWindowVisible() const = 0;

  // Closes the configuration window, which runs its closing actions.
  virtual void closeConfigurationWindow() = 0;

  // Shows the configuration window modally and returns once it has closed.
  virtual void showConfigurationWindowModal() = 0;
};

// The main window's port label, 0x00BBGGRR as the other colours of the program.
enum class PortLabelColour : std::int32_t {
  Lime = 0x00FF00,  // port open
  Red = 0x0000FF,   // port closed
};

// The controls of the sources, with their states when the configuration window is created.
struct SourceControls {
  bool portActive = true;  // the port may be opened ("Activate" is checked)
  bool CheckBox3 = true;   // "Activate", checked
  // The user's own choice of "Activate", kept while a replay unchecks the box from code; it
  // is stored when the configuration window closes and read when it is created.
  bool activateChoice = true;
  bool CheckBox3Enabled = true;
  bool GroupBox10Visible = true;  // the group "NMEA file", shown while "Activate" is checked
  PortLabelColour Label23 = PortLabelColour::Red;
  bool Button1Visible = true;           // "Read"
  bool stoplectureVisible = false;      // "Stop"
  bool timerlecturenmeaEnabled = true;  // the replay timer: enabled at start, inert until a file
  std::string replayFileName;           // the file chosen with "Read", UTF-8
  bool CheckBox4 = false;               // "Record the sentences"
  bool LabeledEdit1Visible = false;     // the record folder edit
};

// The outcome of a decision to open the port.
struct PortOpening {
  bool attempted = false;  // the port was closed, its name openable and portActive set
  bool opened = false;
  std::string errorText;  // the system's reason when the open failed
};

// The sources of one session: the sentence list, the viewer, the splitter, the replay, the
// record, and the states of their controls.
class SentenceSources {
 public:
  // Bytes from the serial port, in any chunks (readyRead).
  void receiveBytes(std::string_view bytes, const SentenceContext &context);

  // One packet of the serial path: the gate, then shown, recorded and decoded. Returns
  // whether it was accepted.
  bool receivePacket(std::string_view packet, const SentenceContext &context);

  // One tick of the replay timer: one line of the replay file, when a replay runs.
  void replayTick(const SentenceContext &context);

  // "Read": picks a file and starts its replay in place of the port. Cancelling the picker or
  // an empty name changes nothing.
  void read(SentenceLink &port, SourcePrompts &prompts, const Settings &settings);

  // "Stop" (also the main window's stop): ends the replay, shows kFileNotOpenMessage when no
  // file was open, then activates the port again (after showing the configuration window
  // modally when it is not visible). A user who had unchecked "Activate" before the replay
  // finds it unchecked again: there is no port to go back to.
  void stop(SentenceLink &port, SourcePrompts &prompts);

  // "Activate" checked or unchecked, by the user or from code. Checked: a closed port with an
  // openable name is opened; when it opens, the group "NMEA file" is shown, portActive set and
  // Label23 turns lime; in every other case nothing changes. Unchecked: portActive cleared,
  // the group hidden, the port closed, Label23 red.
  PortOpening activateToggled(bool checked, SentenceLink &port);
  // "Activate" clicked by the user: the choice is remembered, then as activateToggled.
  PortOpening activateClicked(bool checked, SentenceLink &port);

  // Opens the port when it is closed, its name openable and portActive set; Label23 turns
  // lime when it opens. A failed open leaves the port closed and Label23 red: the next call
  // (the watchdog's) tries again. Used when the configuration window closes, at the main
  // window's activation and by the data watchdog.
  PortOpening openPortIfWanted(SentenceLink &port);

  // The port reported that it is gone (unplugged, or a read error): it is closed, a partial
  // packet forgotten and Label23 turns red. portActive stays, so the watchdog reopens it. A
  // link that reconnects by itself is left trying.
  void portLost(SentenceLink &port);

  // A link that reconnects by itself came up on its own (not inside open()): it counts as the
  // port opened, as by "Activate": a partial packet forgotten, the group "NMEA file" shown,
  // portActive set and Label23 lime.
  void portConnected();

  // Closes the port (a link stops trying), forgets a partial packet; Label23 turns red.
  void closePort(SentenceLink &port);

  // "Record the sentences" checked or unchecked; folderText is the edit LabeledEdit1, which
  // holds sentenceLogFolder. Checked with no folder: the folder chooser starts at "C:\", a
  // chosen folder goes into the edit and shows it, cancelling clears the edit, unchecks the
  // box and hides the edit. Checked with a folder: the edit is shown. Unchecked: the edit is
  // cleared and hidden.
  void recordSentencesToggled(bool checked, std::string &folderText, SourcePrompts &prompts);

  // "See the files in that directory" of the edit's menu.
  void seeRecordFiles(const std::string &folderText, SourcePrompts &prompts);

  // "Change this directory": the folder chooser at the current folder; a chosen folder goes
  // into the edit.
  void changeRecordFolder(std::string &folderText, SourcePrompts &prompts);

  // Forms the record file path from sentenceLogFolder and today's short date, as the
  // configuration window's creation does; an empty folder turns the record off.
  void configureRecording(std::string_view folder, std::string_view shortDate);

  // A message for the main window that the serial path could not show itself (a failed
  // record write), once. The window asks after each receiveBytes.
  std::optional<std::string> takeMessage() { return recorder_.takeMessage(); }

  bool replayActive() const { return replay_.replayActive(); }
  bool replayFinished() const { return replay_.finished(); }

  const SourceControls &controls() const { return controls_; }
  SentenceList &sentenceList() { return sentenceList_; }
  const SentenceList &sentenceList() const { return sentenceList_; }
  SentenceViewer &viewer() { return viewer_; }
  const SentenceViewer &viewer() const { return viewer_; }
  const SentenceRecorder &recorder() const { return recorder_; }
  const PacketSplitter &splitter() const { return splitter_; }
  // Packets the splitter delivered to the serial path, accepted or not.
  std::size_t packetsReceived() const { return packetsReceived_; }

 private:
  SourceControls controls_;
  SentenceList sentenceList_;
  SentenceViewer viewer_;
  PacketSplitter splitter_;
  ReplaySource replay_;
  SentenceRecorder recorder_;
  std::size_t packetsReceived_ = 0;
};

}  // namespace halvane
