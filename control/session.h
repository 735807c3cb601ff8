// The state of one run of the program: what the windowed program, halvane-cli record and the
// tests share.
//
// A Session owns everything the run keeps: the settings and their store, the instrument
// values, the recorder, the polar table, its files and the polar choice, the current, the
// points behind the cells, the sentence sources, the configuration window's logic (which reads
// the settings) and the recording state (the mode, the recording switch and its looks, the
// watchdog, the problem line). Nothing here has a clock or a timer: the window's timers (or
// halvane-cli record's) call timer1Tick, timer2Tick, replayTick and currentTick while their
// enabled flags are set. The main window's presenter (control/mainwindowpresenter.h) runs the
// windows' events on it; tests create a fresh one per case on a temporary home folder, with
// fakes for the link and the platform.
//
// Start of the program: start() creates the home folders that are missing, then runs the run's
// part of the main window's creation (formCreate) and the creation of the configuration window.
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
#include "control/evidencerecorder.h"
#include "control/logrecording.h"
#include "control/mainwindow.h"
#include "control/platform.h"
#include "control/settingsstore.h"
#include "displays/current.h"
#include "displays/regatta.h"
#include "files/filelock.h"
#include "measure/motoring.h"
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

class Session {
 public:
  // A session on a home folder: settings in <home>/config, polars in <home>/polaires. The
  // link and the platform must outlive the session.
  Session(std::filesystem::path home, SentenceLink &port, Platform &platform);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Program start: the missing home folders are created (a folder that cannot be made is
  // named in the red problem line), then formCreate and the configuration window's creation
  // run in this order.
  void start();
  // Marks the home as used by this program for as long as the session lives; when another
  // program was using it already, the main window's problem line says so (each save keeps
  // what the other writes). The windowed program's start calls it.
  void markHomeInUse();

  // The run's part of the main window's creation: the table laid out and emptied, recordingOn
  // true, sea state "Typical", the polar list, the colours and the (still unnamed) polar read.
  void formCreate();
  // The configuration window created: every setting read, the serial port configured, the
  // sentence record path formed. Run by start() after formCreate.
  void configurationCreate();
  // The configuration window activated and closed (its window calls these, so that failed
  // reads and writes reach the main window's problem line).
  void configurationActivate();
  void configurationClose();

  // The port checks of every activation: "No port COM !" once while no usable port is set
  // (again only after one was set in between), the closed looks while nothing runs, and the
  // port opened when it can be and "Activate" is ticked.
  void portChecks();

  // The start of a run without windows (halvane-cli record): the program start, then the one
  // activation of the run in "Full auto recording" with recording on, from the source
  // `sourceName` (in place of the stored one) into `polarName` (read when its file exists;
  // the caller has checked that it can be): the settings read again and the port checks,
  // which open the port.
  void startWithoutWindows(const std::string &sourceName, const std::string &polarName);

  // "Motoring" beside the recording button, for boats whose engine data never reaches the
  // program: while it is on, and for the settle time after, no average counts. It acts only
  // while "Leave out motoring" is ticked, as the engine's sentences do; halvane-cli record
  // sets it from its signals and its control file.
  void motoringClick() { motoringSwitch = !motoringSwitch; }
  bool motoringSwitch = false;
  // The engine, the switch and the settle time as the last recording tick saw them (all
  // unknown and off while "Leave out motoring" is not ticked).
  const MotoringGate &motoringGate() const { return motoring_; }

  // The ticks.
  void timer1Tick();  // the recording tick, every 1000 ms while Timer1 is enabled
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

  // The looks of the recording switch and the alarm of the watchdog.
  void showRecordingStopped();
  void showRecordingStarted();
  void clearMeasurementDisplay();
  // The looks of a port just opened: the recording button by recordingOn, the polar label
  // green, the sentence list silver and empty.
  void openedLook();
  void closedLook();
  // Whether the recording button reads "Recording ON" (with or without " >").
  bool enronofShowsRunningCaption() const;
  // The port is open or a file is being replayed.
  bool portOpenOrReplay() const;

  // Shows the failures of a save (or clears the problem line when it went well).
  void reportSave(const SaveResult &result);
  // Shows a read problem in the problem line.
  void reportRead(const ReadResult &result);
  // Shows the saves of a polar load (a load that neither loaded nor started saved nothing).
  void reportLoad(const LoadResult &result);
  // Shows a settings file that could not be used in the problem line.
  void reportSettingsFailures(const SettingsFileFailures &failures);

  // The plain state of the run, for the presenter, halvane-cli record and the tests.
  const std::filesystem::path &home() const { return home_; }
  Settings &settings() { return settings_; }
  const Settings &settings() const { return settings_; }
  ConfigControls &configControls() { return configControls_; }
  const ConfigControls &configControls() const { return configControls_; }
  SettingsStore &settingsStore() { return store_; }
  InstrumentState &instruments() { return instruments_; }
  const InstrumentState &instruments() const { return instruments_; }
  RecorderState &recorder() { return recorder_; }
  const RecorderState &recorder() const { return recorder_; }
  PolarTable &table() { return table_; }
  const PolarTable &table() const { return table_; }
  PolarStore &polars() { return polars_; }
  const PolarStore &polars() const { return polars_; }
  PolarChoice &choice() { return choice_; }
  const PolarChoice &choice() const { return choice_; }
  CurrentState &current() { return current_; }
  const CurrentState &current() const { return current_; }
  SentenceSources &sources() { return sources_; }
  const SentenceSources &sources() const { return sources_; }
  ConfigWindow &configWindow() { return config_; }
  RecordingControls &controls() { return controls_; }
  const RecordingControls &controls() const { return controls_; }
  SentenceLink &port() { return port_; }
  Platform &platform() { return platform_; }

  // The recording mode: none selected until the first activation.
  std::optional<RecordingMode> mode() const { return controls_.mode; }
  bool modeIs(RecordingMode mode) const { return controls_.mode == mode; }
  // Where the mode change runs when the recording tick leaves for "Manual Edit" (the
  // presenter's); without one only the mode changes.
  void setModeChange(std::function<void()> modeChange) { modeChange_ = std::move(modeChange); }

  // What stands behind a cell of the current polar (cellEvidenceText), for the diagram's hover
  // and the table; the points file of the current polar is read first when it is another. A
  // cell that holds a value with no point behind it says kNoPointsKeptText.
  std::string cellEvidenceText(int column, int row);
  // The recording options beyond the rule and the points of the polar they follow.
  EvidenceRecorder &evidenceRecorder() { return evidence_; }
  // Forgets the points held for the current polar, after its cells were replaced wholesale;
  // the next use reads its points file again.
  void forgetEvidence();

  // Where the recorder hands its averaged points: the regatta window's display by default.
  void setRegattaSink(RegattaSink *sink) { regattaSink_ = sink; }
  // What the regatta window shows, refreshed by the recorder and opened by "Regate mode".
  RegattaDisplay &regatta() { return regatta_; }
  const RegattaDisplay &regatta() const { return regatta_; }
  // Where the diagram is redrawn after a recorded point; nothing by default.
  void setDiagramRefresh(std::function<void()> refresh) { diagramRefresh_ = std::move(refresh); }
  void refreshDiagram() const {
    if (diagramRefresh_) diagramRefresh_();
  }

  // The recording switch; the mode and the looks are in controls().
  bool recordingOn = false;  // the user wants points recorded
  // Points are written, and the diagram's hover is off, only while recording is on and the
  // recording button shows it ("Recording ON"): the closed look of a start without a port
  // leaves recordingOn set under a button that reads "Recording OF".
  bool recordingRuns() const {
    return recordingOn && controls_.enronofLook == RecordingLook::Running;
  }
  std::string lastSentenceSeen{kNoDataText};  // watchdog: the newest sentence last tick
  std::uint8_t staleTicks = 0;                // watchdog: ticks since the newest sentence changed
  bool timer2Enabled = true;                  // the watchdog runs from the start to the end

 private:
  class TickHost;
  class Prompt;
  class ConfigHost;

  // The recording options for a tick (nullptr when all are off), following the current polar.
  TickOptions *tickOptions();
  void followEvidence();
  SentenceContext sentenceContext();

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
  PolarChoice choice_;
  CurrentState current_;
  SentenceSources sources_;
  RecordingControls controls_;
  std::unique_ptr<ConfigHost> configHost_;
  ConfigWindow config_;

  RegattaDisplay regatta_{table_, settings_};
  RegattaSink *regattaSink_ = &regatta_;
  std::function<void()> diagramRefresh_;
  std::function<void()> modeChange_;
  EvidenceRecorder evidence_{settings_};
  MotoringGate motoring_;

  bool noPortMessageShown_ = false;   // "No port COM !" shows again only after it cleared
  std::uint64_t insertionsSeen_ = 0;  // the sentence list's insertions at the last watchdog
  bool logRecordingRuns_ = false;
  std::unique_ptr<FolderPresence> presence_;  // held while the program runs on the home
};

}  // namespace halvane
