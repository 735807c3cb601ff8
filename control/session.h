// The state of one run of the program and the main window's event handlers.
//
// A Session owns everything the run keeps: the settings and their store, the instrument
// values, the recorder, the polar table and its files, the current, the sentence sources and
// the main window's controls. The windowed program creates one and forwards each window event
// to the method of the same name; tests create a fresh one per case on a temporary home
// folder, with fakes for the serial port and the platform. Nothing here has a clock or a
// timer: the window's timers call timer1Tick, timer2Tick, replayTick and currentTick while
// their enabled flags (in view()) are set.
//
// Start of the program: start() creates the home folders that are missing, then runs the
// creation of the main window (formCreate) and of the configuration window. The first
// formActivate either asks for the boat name (a first start) or selects "Full auto
// recording". Every later activation (also after any dialog closes) reads the settings again
// and runs the port checks; a message that those checks show is shown once, and again only
// after its condition has cleared and come back, so closing the message box (which activates
// the window again) cannot start a loop of boxes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/boatpolars.h"
#include "control/configcontrols.h"
#include "control/configwindow.h"
#include "control/editpolairelogic.h"
#include "control/evidencerecorder.h"
#include "control/logrecording.h"
#include "control/mainwindow.h"
#include "control/platform.h"
#include "control/settingsstore.h"
#include "displays/colours.h"
#include "displays/current.h"
#include "displays/regatta.h"
#include "measure/regattasink.h"
#include "nmea/GPS.h"
#include "polar/polartable.h"
#include "polar/recordingtick.h"
#include "polarfiles/polarfile.h"
#include "sources/sentencelink.h"
#include "sources/sentencesources.h"
#include "types/recordingmode.h"
#include "types/settings.h"

namespace halvane {

// The colours used while no colour has been chosen: the surfaces' "Original" colours and
// eighteen curve colours that differ from each other, from the grid's black and from the
// background, light winds in cool colours and strong winds in warm ones.
ColourSlots readableColours();

class Session : public EditorSession {
 public:
  // A session on a home folder: settings in <home>/config, polars in <home>/polaires. The
  // port and the platform must outlive the session.
  Session(std::filesystem::path home, SentenceLink &port, Platform &platform);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Program start: the missing home folders are created (a folder that cannot be made is
  // named in the red problem line), then the main window's creation and the configuration
  // window's creation run in this order.
  void start();

  // Main window created: the table laid out and emptied, recordingOn true, the setting paths,
  // sea state "Typical", the polar list, the colours and the (still unnamed) polar read.
  void formCreate();
  // The configuration window created: every setting read, the serial port configured, the
  // sentence record path formed. Run by start() after formCreate.
  void configurationCreate();
  // The configuration window activated and closed (its window calls these, so that failed
  // reads and writes reach the main window's problem line).
  void configurationActivate();
  void configurationClose();

  // Main window activated (at every activation, also after a dialog closed).
  void formActivate();
  // Close asked: Timer1 off; the close is allowed.
  bool formCloseQuery();
  // Main window closed: viewer capture off, colours and the current polar saved, Timer1 off,
  // the port closed, the application told to end.
  void formClose();

  // RadioGroup2: a mode chosen by the user or from code; runs the mode change.
  void radioGroup2Click(RecordingMode mode);

  // The recording button and the polar label.
  void enronofClick();
  void enronofMouseMove() {}  // the hint follows the caption in view()
  void nompolaireClick();

  // The window's timers.
  void timer1Tick();   // the recording tick, every 1000 ms while Timer1 is enabled
  // The same, telling what the tick did; nothing when Timer1 is off (no tick ran).
  std::optional<TickReport> timer1TickReport();
  void timer2Tick();   // the data watchdog, every 3000 ms
  void replayTick();   // timerlecturenmea, every 100 ms while enabled
  void currentTick();  // the current window's timer: current and verdict

  // Bytes the link (serial port or network) received, in any chunks.
  void linkBytesReceived(std::string_view bytes);
  // The link reported that it is gone (unplugged, read error): closed, reopened by the
  // watchdog once it can be opened again. A link that reconnects by itself is left trying.
  void linkLost();
  // A link that reconnects by itself came up on its own: the port counts as opened, with the
  // looks the activation's port checks give an opened port (outside "Manual Edit").
  void linkConnected();

  // The start of a run without windows (halvane-cli record): the program start, then the one
  // activation of the run in "Full auto recording" with recording on, from the source
  // `sourceName` (in place of the stored one) into `polarName` (read when its file exists;
  // the caller has checked that it can be): the settings read again and the port checks,
  // which open the port.
  void startWithoutWindows(const std::string &sourceName, const std::string &polarName);

  // Buttons of the main window.
  void bitBtn3Click();         // "Conf": the configuration window, modal
  void label25Click();         // "Port COM  :": the configuration window's port group only
  void button1Click();         // "+": the sentence viewer
  void stopnmeaClick();        // stops a replay, as "Stop" does
  void panel1Click();          // makes the table visible
  void stringGrid1DblClick();  // in "Manual Edit": as "Edit and modify this polar"
  void bitBtn7Click();         // "Regate mode"
  void ecourantClick();        // "Edit the current": toggles the current window
  void bitBtn1Click();         // "Hellp"
  void bitBtn5Click();         // "Edit and modify this polar"
  void bitBtn8Click();         // "Edit a new polar"

  // " Color Settings" of the configuration window: the colour window with all six rows,
  // modal; afterwards the slots are taken back from what they colour.
  void colourSettingsClick();
  // Paints the colour slots (lescouleursenr). Slots that are all 0 (no colour file yet, or
  // one written as zeros) would paint every curve and surface black, text on the table
  // included, and make every curve the same colour for the drag's colour test: they are
  // replaced first by readableColours(). Returns true when that happened.
  bool applyColours();

  // The "Load a polar" and "Sea state" groups and the boat-name and rename windows; each
  // runs the polar choice's operation and shows the failures of its saves in the problem line.
  void bitBtn2Click();                         // "OK": loads the polar named by the list
  void comboBox1Change(std::string_view entry);  // another entry picked in the list
  void button2Click();                         // "Load an existing polar"
  void radioGroup1Click(SeaState state);       // a sea state chosen
  void rename1Click(bool textSelected);        // "Rename" of the list's menu
  void boatNameWindowCreate();                 // Tnomboat created: the name read and shown
  void boatNameSaveClick();                    // "Save" of the boat-name window
  void boatNameWindowClose();                  // the boat-name window closed

  // The polar editor Teditpol, opened modally by "Edit and modify this polar" (the current
  // polar) and "Edit a new polar". Its window forwards its buttons here; each runs the editor's
  // operation on this session's polars and table and shows the failures of its saves in the
  // problem line. The host gives the file dialog and the curve-list refresh; without one no
  // file is ever chosen.
  EditorWindow &editorWindow() override { return editorWindow_; }
  const Settings &editorSettings() const override { return settings_; }
  void setEditorHost(EditorHost *host) override { editorHost_ = host; }
  EditorHost *editorHost() const override { return editorHost_; }
  void editorOktypeClick() override;
  void editorTransformClick() override;
  void editorSaveClick() override;
  void editorInitialiserClick() override;
  void editorSupprimerClick() override;
  void editorRenampClick() override;
  void editorInterpolateToggled(bool checked) override;

  // "Record from logs...": the current polar recorded from sentence logs by a LogRecording
  // that the window runs on a worker thread (nothing when there is no file or no current
  // polar, or a run is on). Until endLogRecording the live sources are paused: the bytes of
  // the port and the replay timer's lines are not taken, the recording tick and the watchdog
  // hold, so that nothing else writes the table. endLogRecording takes the recorded table,
  // saves it once with its export (unless a file could not be read), reads it back, redraws the
  // diagram, lets the sources run again and returns the summary line (also kept in
  // recordLogsSummary); `seconds` is how long the run took.
  std::unique_ptr<LogRecording> beginLogRecording(std::vector<std::filesystem::path> files);
  std::string endLogRecording(const LogRecording &recording, double seconds);
  bool logRecordingRuns() const { return logRecordingRuns_; }
  std::string recordLogsSummary;

  // Outside "Full auto recording" the polar list's text becomes the current polar; then the
  // polar is saved with its export. A failure shows in the red problem line.
  SaveResult saveCurrentPolar();

  // The recording looks and the alarm of the watchdog, also used by the other windows.
  void showRecordingStopped();
  void showRecordingStarted();
  void clearMeasurementDisplay();

  // Shows the failures of a save (or clears the problem line when it went well).
  void reportSave(const SaveResult &result);
  // Shows a read problem in the problem line.
  void reportRead(const ReadResult &result);

  // What the main window paints now.
  MainWindowView view() const;

  // The plain state of the run. The windows read it to paint; the other windows' logic
  // changes it through the session's methods or directly, as the main window's own handlers do.
  const std::filesystem::path &home() const { return home_; }
  Settings &settings() { return settings_; }
  const Settings &settings() const { return settings_; }
  ConfigControls &configControls() { return configControls_; }
  SettingsStore &store() { return store_; }
  InstrumentState &instruments() { return instruments_; }
  const InstrumentState &instruments() const { return instruments_; }
  RecorderState &recorder() { return recorder_; }
  const RecorderState &recorder() const { return recorder_; }
  PolarTable &table() { return table_; }
  const PolarTable &table() const { return table_; }
  PolarStore &polars() { return polars_; }
  const PolarStore &polars() const { return polars_; }
  CurrentState &current() { return current_; }
  const CurrentState &current() const { return current_; }
  SentenceSources &sources() { return sources_; }
  const SentenceSources &sources() const { return sources_; }
  ConfigWindow &configWindow() { return config_; }
  PolarChoice &choice() { return choice_; }
  const PolarChoice &choice() const { return choice_; }
  BoatNameWindow &boatNameWindow() { return boatNameWindow_; }
  RenameWindow &renameWindow() { return renameWindow_; }
  // The links of the polar choice's operations to this session's state.
  PolarChoiceLinks polarLinks();
  MainWindowControls &controls() { return controls_; }
  // The curve choice of "Show graphics", the colours the windows paint now and the colour
  // window's state.
  ShowGraphics &showGraphics() { return showGraphics_; }
  const ShowGraphics &showGraphics() const { return showGraphics_; }
  SurfaceColours &surfaces() { return surfaces_; }
  const SurfaceColours &surfaces() const { return surfaces_; }
  ColourWindow &colourWindow() { return colourWindow_; }
  const MainWindowControls &controls() const { return controls_; }
  SentenceLink &port() { return port_; }
  Platform &platform() { return platform_; }

  // The recording mode: none selected until the first activation.
  std::optional<RecordingMode> mode() const { return controls_.RadioGroup2; }
  bool modeIs(RecordingMode mode) const { return controls_.RadioGroup2 == mode; }

  // What stands behind a cell of the current polar (cellEvidenceText), for the diagram's hover
  // and the table; the points file of the current polar is read first when it is another.
  std::string cellEvidenceText(int column, int row);
  // The recording options beyond the rule and the points of the polar they follow.
  EvidenceRecorder &evidence() { return evidence_; }

  // Where the recorder hands its averaged points: the regatta window's display by default.
  void setRegattaSink(RegattaSink *sink) { regattaSink_ = sink; }
  // What the regatta window shows, refreshed by the recorder and opened by "Regate mode".
  RegattaDisplay &regatta() { return regatta_; }
  const RegattaDisplay &regatta() const { return regatta_; }
  // Where the diagram is redrawn after a recorded point; nothing by default.
  void setDiagramRefresh(std::function<void()> refresh) { diagramRefresh_ = std::move(refresh); }

  // The control state of the main window. The mode suffix, the displayed polar name and the
  // caption are in choice().
  bool recordingOn = false;           // the user wants points recorded
  // Points are written, and the diagram's hover is off, only while recording is on and the
  // recording button shows it ("Recording ON"): the closed look of a start without a port
  // leaves recordingOn set under a button that reads "Recording OF".
  bool recordingRuns() const {
    return recordingOn && controls_.enronofLook == RecordingLook::Running;
  }
  std::uint8_t activationCount = 0;   // activations of the main window; 1 marks the first
  std::string lastSentenceSeen{kNoDataText};  // watchdog: the newest sentence last tick
  std::uint8_t staleTicks = 0;        // watchdog: ticks since the newest sentence changed
  bool timer2Enabled = true;          // the watchdog runs from the start to the end

 private:
  class TickHost;
  class Prompt;
  class ConfigHost;
  class PolarHost;

  void runActivation();
  void portChecks();
  void closedLook();
  // The looks of a port just opened: the recording button by recordingOn, the polar label
  // green, the sentence list silver and empty.
  void openedLook();
  void modeChange();
  // Runs one editor operation with its links to this session's state.
  void withEditorLinks(const std::function<void(EditorLinks &)> &action);
  void loadListedPolar();
  void reportLoad(const LoadResult &result);
  void reportBoatName(const BoatNameSaveResult &result);
  bool portOpenOrReplay() const;
  bool enronofShowsRunningCaption() const;
  // The recording options for a tick (nullptr when all are off), following the current polar.
  TickOptions *tickOptions();
  void followEvidence();
  // Forgets the points held for the current polar, after its cells were replaced wholesale;
  // the next use reads its points file again.
  void forgetEvidence();
  SentenceContext sentenceContext();
  void reportSettingsFailures(const SettingsFileFailures &failures);

  std::filesystem::path home_;
  SentenceLink &port_;
  Platform &platform_;

  Settings settings_;
  ConfigControls configControls_;
  SettingsStore store_;
  InstrumentState instruments_;
  RecorderState recorder_;
  PolarTable table_;
  PolarStore polars_;
  CurrentState current_;
  SentenceSources sources_;
  MainWindowControls controls_;
  PolarChoice choice_;
  ShowGraphics showGraphics_;
  SurfaceColours surfaces_;
  ColourWindow colourWindow_;
  BoatNameWindow boatNameWindow_;
  RenameWindow renameWindow_;
  EditorWindow editorWindow_;
  EditorHost *editorHost_ = nullptr;
  std::unique_ptr<PolarHost> polarHost_;
  std::unique_ptr<ConfigHost> configHost_;
  ConfigWindow config_;

  RegattaDisplay regatta_{table_, settings_};
  RegattaSink *regattaSink_ = &regatta_;
  std::function<void()> diagramRefresh_;
  EvidenceRecorder evidence_{settings_};

  // Activation: nested activations (a dialog closing inside one) run once it has ended, and
  // "No port COM !" shows again only after its condition cleared.
  bool activating_ = false;
  bool activationPending_ = false;
  bool noPortMessageShown_ = false;
  std::uint64_t insertionsSeen_ = 0;  // the sentence list's insertions at the last watchdog
  bool quitting_ = false;  // the application was told to end: no further activation
  bool logRecordingRuns_ = false;
};

}  // namespace halvane
