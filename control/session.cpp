#include "control/session.h"

#include <algorithm>

#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

std::string problemLine(std::string_view action, const std::filesystem::path &path,
                        std::string_view reason) {
  std::string line = std::string(action) + " " + pathToUtf8(path);
  if (!reason.empty()) line += ": " + std::string(reason);
  return escapeControlBytes(line);
}

std::size_t modeIndex(RecordingMode mode) { return static_cast<std::size_t>(mode); }

}  // namespace

// The recorder's question goes to the platform's Yes/No/Cancel box.
class Session::Prompt final : public RecordingPrompt {
 public:
  explicit Prompt(Platform &platform) : platform_(platform) {}
  PromptAnswer ask(const std::string &caption, const std::string &question) override {
    return platform_.askYesNoCancel(caption, question);
  }

 private:
  Platform &platform_;
};

// What the recording tick asks of the main window.
class Session::TickHost final : public RecordingTickHost {
 public:
  explicit TickHost(Session &session) : s_(session) {}

  // enregistrer1, then lire1. The file is read back only when the .pl was written: reading
  // the old file back after a failed write would throw the point just recorded away.
  SaveResult savePolar(PolarTable &table) override {
    SaveResult result =
        s_.polars_.polarName.empty() ? SaveResult{} : enregistrer1(s_.polars_, table, s_.settings_);
    const auto plFile = polarFilePath(s_.polars_, s_.polars_.polarName);
    const bool plWritten =
        std::find(result.written.begin(), result.written.end(), plFile) != result.written.end();
    if (plWritten || s_.polars_.polarName.empty()) {
      s_.reportRead(lire1(s_.polars_, table));
    } else {
      table.refreshMirror();
    }
    s_.reportSave(result);
    return result;
  }

  void refreshDiagram() override {
    if (s_.diagramRefresh_) s_.diagramRefresh_();
  }

  void modeChangedToManualEdit() override {
    s_.controls_.mode = RecordingMode::ManualEdit;
    if (s_.modeChange_) s_.modeChange_();
  }

  void tickTail() override {
    SentenceList &list = s_.sources_.sentenceList();
    if (list.size() >= 10) list.clear();
  }

 private:
  Session &s_;
};

// What the configuration window asks of the main window.
class Session::ConfigHost final : public ConfigWindowHost {
 public:
  explicit ConfigHost(Session &session) : s_(session) {}

  // Before the first activation no mode is selected: the configuration's checks then treat
  // the mode as one that records.
  RecordingMode mode() const override {
    return s_.controls_.mode.value_or(RecordingMode::FullAuto);
  }
  bool sentenceListRed() const override {
    return s_.sources_.sentenceList().colour() == SentenceListColour::Red;
  }
  void enronofCaptionChanged(const std::string &caption) override {
    s_.controls_.enronofText = caption;
  }
  SaveResult saveCurrentPolar() override { return s_.saveCurrentPolar(); }
  void browseExportFiles(const std::string &folder) override {
    s_.platform_.browseExportFiles(folder);
  }

 private:
  Session &s_;
};

Session::Session(std::filesystem::path home, SentenceLink &port, Platform &platform)
    : home_(std::move(home)),
      port_(port),
      platform_(platform),
      store_(buildSettingPaths(home_), settings_, configControls_),
      polars_(makePolarStore(home_)),
      configHost_(std::make_unique<ConfigHost>(*this)),
      config_(ConfigWindowLinks{store_, instruments_, recorder_, controls_.labels, sources_, port_,
                                platform_, *configHost_}) {}

Session::~Session() = default;

void Session::start() {
  if (const auto problem = ensureHomeFolders(home_)) {
    controls_.problemText = problemLine("Could not create", problem->path, problem->reason);
  }
  formCreate();
  configurationCreate();
}

void Session::markHomeInUse() {
  presence_ = std::make_unique<FolderPresence>(polarFolderFor(home_));
  if (presence_->othersPresent()) {
    controls_.problemText = "Another program is using this home too (" + pathToUtf8(home_) +
                            "): the cells each one records are kept";
  }
}

void Session::formCreate() {
  recordingOn = true;
  table_.tableau1vide();
  recorder_ = RecorderState{};

  // "Typical" is the sea state the group starts with, so selecting it runs nothing.
  choice_.RadioGroup1 = SeaState::Typical;

  table_.setHeaders();
  table_.refreshMirror();

  polars_ = makePolarStore(home_);
  if (const auto problem = listPolars(polars_)) {
    controls_.problemText = problemLine("Could not list", problem->path, problem->reason);
  }
  reportSettingsFailures({store_.loadColours()});
  reportRead(lire1(polars_, table_));
  lastSentenceSeen = kNoDataText;
  controls_.enronofText = enronofCaption(true, settings_.onlyIfHigher != 0);
}

void Session::configurationCreate() {
  const ConfigCreationReport report = config_.create(platform_.shortDate());
  reportSettingsFailures(report.failures);
  if (report.save) reportSave(*report.save);
}

void Session::configurationActivate() { reportSettingsFailures(config_.activate().failures); }

void Session::configurationClose() { reportSettingsFailures(config_.close().failures); }

void Session::portChecks() {
  const std::string name = port_.portName();
  const bool portActive = sources_.controls().portActive;
  const bool noPort = name == "COM" || name == "None" || (name.empty() && portActive);
  if (noPort) {
    // Closing the box activates the window again: the message shows once, and again only
    // after a usable port was set in between.
    if (!noPortMessageShown_) {
      noPortMessageShown_ = true;
      platform_.showMessage(kNoPortMessage);
    }
    closedLook();
  } else {
    noPortMessageShown_ = false;
  }
  if (!port_.isOpen() && !sources_.replayActive()) closedLook();
  if (!port_.isOpen() && isOpenablePortName(name) && portActive) {
    if (sources_.openPortIfWanted(port_).opened) openedLook();
  }
}

void Session::openedLook() {
  const bool running = recordingOn;
  controls_.enronofLook = running ? RecordingLook::Running : RecordingLook::Stopped;
  controls_.enronofText = enronofCaption(running, settings_.onlyIfHigher != 0);
  controls_.nompolaireLook = RecordingLook::Running;
  sources_.sentenceList().setColour(SentenceListColour::Silver);
  sources_.sentenceList().clear();
}

void Session::closedLook() {
  controls_.nompolaireLook = RecordingLook::Stopped;
  controls_.enronofLook = RecordingLook::Stopped;
  controls_.enronofText = enronofCaption(false, settings_.onlyIfHigher != 0);
  sources_.sentenceList().setColour(SentenceListColour::Red);
  sources_.sentenceList().addAtEnd(kClosedText);
}

void Session::reportLoad(const LoadResult &result) {
  if (result.outcome == LoadResult::Outcome::Loaded ||
      result.outcome == LoadResult::Outcome::Started) {
    reportSave(result.save);
  }
}

SaveResult Session::saveCurrentPolar() {
  if (!modeIs(RecordingMode::FullAuto)) polars_.polarName = choice_.ComboBox1Text;
  if (polars_.polarName.empty()) return {};
  SaveResult result = enregistrer1(polars_, table_, settings_);
  reportSave(result);
  return result;
}

void Session::showRecordingStopped() {
  SentenceList &list = sources_.sentenceList();
  list.clear();
  list.setColour(SentenceListColour::Red);
  list.addAtEnd(kStopText);
  controls_.nompolaireLook = RecordingLook::Stopped;
  controls_.enronofLook = RecordingLook::Stopped;
  controls_.enronofText = enronofCaption(false, settings_.onlyIfHigher != 0);
}

void Session::showRecordingStarted() {
  SentenceList &list = sources_.sentenceList();
  list.clear();
  list.setColour(SentenceListColour::Silver);
  controls_.nompolaireLook = RecordingLook::Running;
  controls_.enronofLook = RecordingLook::Running;
  controls_.enronofText = enronofCaption(true, settings_.onlyIfHigher != 0);
}

void Session::clearMeasurementDisplay() {
  recorder_.timer1Enabled = false;
  MeasurementLabels &labels = recorder_.labels;
  labels.vmoypourcentText.clear();
  labels.anglemoyventText.clear();
  labels.vmoyventText.clear();
  labels.vmoyText.clear();
  labels.label15Text.clear();
  labels.label16Text.clear();
  labels.label14Text.clear();
  labels.label17Text = kNoWindDataText;
  recorder_.label18Text = kNoSpeedDataText;
}

void Session::timer1Tick() { timer1TickReport(); }

std::optional<TickReport> Session::timer1TickReport() {
  if (!recorder_.timer1Enabled || !controls_.mode || logRecordingRuns_) {
    return std::nullopt;
  }
  RecordingMode mode = *controls_.mode;
  Prompt prompt(platform_);
  TickHost host(*this);
  NoRegattaSink noRegatta;
  RegattaSink &regatta = regattaSink_ ? *regattaSink_ : noRegatta;
  TickOptions *const options = tickOptions();
  TickInputs inputs{settings_, instruments_, recordingRuns(), currentIsLow(current_), options};
  if (settings_.motoring.leaveOut != 0) {
    motoring_.tick(instruments_.engines, motoringSwitch, settings_.motoring);
    inputs.motoring = !motoring_.averageCounts(settings_.averageSeconds, settings_.motoring);
  } else {
    motoring_ = MotoringGate{};
  }
  TickReport report =
      enregistrerlesnouveaupoint(inputs, recorder_, table_, mode, prompt, host, regatta);
  // The points go to their file as they come.
  if (options != nullptr) {
    if (auto problem = evidence_.evidence().flush()) {
      controls_.problemText =
          problemLine("Could not keep the points in", problem->path, problem->reason);
    }
  }
  return report;
}

TickOptions *Session::tickOptions() {
  if (!anyEvidenceOption(settings_.evidence)) return nullptr;
  followEvidence();
  evidence_.setTime(platform_.utcSeconds());
  return &evidence_;
}

void Session::forgetEvidence() {
  // Without a flush: between ticks no point waits, and the file may no longer be the polar's.
  evidence_.evidence().close();
}

void Session::followEvidence() {
  // The points file of the current polar; none for a name the polar folder cannot hold.
  const std::string &name = polars_.polarName;
  const std::filesystem::path file = name.empty() || polarNameProblem(name)
                                         ? std::filesystem::path()
                                         : evidenceFilePath(polars_, name);
  if (auto problem = evidence_.follow(file)) {
    controls_.problemText =
        problemLine("Could not read the points in", problem->path, problem->reason);
  }
}

std::string Session::cellEvidenceText(int column, int row) {
  followEvidence();
  std::string text = halvane::cellEvidenceText(evidence_.evidence().cells(), column, row);
  // A value recorded (or typed, or imported) before points were kept has none behind it.
  if (text.empty() && !table_.cellText(column, row).empty()) text = kNoPointsKeptText;
  return text;
}

void Session::timer2Tick() {
  if (!timer2Enabled || logRecordingRuns_) return;
  SentenceList &list = sources_.sentenceList();
  // While a source runs the recording tick empties the list every second: a sentence that
  // came since the last watchdog tick is fresh even when the list no longer holds it.
  const bool arrived = list.insertions() != insertionsSeen_;
  insertionsSeen_ = list.insertions();
  if (list.empty() && !arrived) {
    if (staleTicks < 255) ++staleTicks;
    if (staleTicks >= 5) lastSentenceSeen = kNoDataText;
  } else {
    const std::string top(list.empty() ? list.newest() : list.top());
    const bool recordingWanted = enronofShowsRunningCaption() && !modeIs(RecordingMode::ManualEdit);
    const bool fresh = top != kNoDataText && top != kClosedText;
    // Fresh sentences bring the measurements back also while recording is stopped: the tick
    // then measures and shows without writing, instead of "No wind data !" over live data.
    if (fresh && !modeIs(RecordingMode::ManualEdit)) recorder_.timer1Enabled = true;
    // A port that went away stays silent, so the alarm is on top by the time it comes back:
    // keep trying to reopen it, or recording would never resume by itself.
    if (recordingWanted && (fresh || top == kNoDataText)) sources_.openPortIfWanted(port_);
    if (top != lastSentenceSeen) {
      lastSentenceSeen = top;
      staleTicks = 0;
    } else if (staleTicks < 100) {
      ++staleTicks;
    }
    if (top == lastSentenceSeen && staleTicks >= 4) lastSentenceSeen = kNoDataText;
  }
  if (lastSentenceSeen == kNoDataText) {
    list.setTop(kNoDataText);
    clearMeasurementDisplay();
  }
}

std::unique_ptr<LogRecording> Session::beginLogRecording(std::vector<std::filesystem::path> files) {
  if (files.empty() || polars_.polarName.empty() || logRecordingRuns_) return nullptr;
  logRecordingRuns_ = true;
  // The run reads the points file itself and adds to it; the points held here are read again
  // afterwards.
  std::filesystem::path pointsFile;
  if (!polarNameProblem(polars_.polarName)) {
    pointsFile = evidenceFilePath(polars_, polars_.polarName);
  }
  evidence_.follow({});
  return std::make_unique<LogRecording>(settings_, table_, std::move(files), pointsFile);
}

std::string Session::endLogRecording(const LogRecording &recording, double seconds) {
  logRecordingRuns_ = false;
  if (!recording.problem()) {
    table_ = recording.table();
    const SaveResult saved = enregistrer1(polars_, table_, settings_);
    reportSave(saved);
    if (saved.ok()) reportRead(lire1(polars_, table_));
    if (const auto &problem = recording.pointsProblem()) {
      controls_.problemText =
          problemLine("Could not keep the points in", problem->path, problem->reason);
    }
    if (diagramRefresh_) diagramRefresh_();
  }
  recordLogsSummary = logRecordingSummary(recording, seconds);
  return recordLogsSummary;
}

void Session::replayTick() {
  if (!logRecordingRuns_) sources_.replayTick(sentenceContext());
}

void Session::currentTick() {
  computeCurrent(instruments_.courseSpeedAverage, current_);
  updateCurrentVerdict(current_);
}

void Session::linkBytesReceived(std::string_view bytes) {
  if (logRecordingRuns_) return;  // paused: what arrives meanwhile is not recorded
  sources_.receiveBytes(bytes, sentenceContext());
  if (auto message = sources_.takeMessage()) controls_.problemText = std::move(*message);
}

void Session::linkLost() { sources_.portLost(port_); }

void Session::linkConnected() {
  sources_.portConnected();
  if (modeIs(RecordingMode::ManualEdit)) return;
  openedLook();
}

void Session::startWithoutWindows(const std::string &sourceName, const std::string &polarName) {
  start();
  port_.setPortName(sourceName);
  configControls_.Label23 = sourceName;
  reportSettingsFailures({store_.liretypepol()});
  reportSettingsFailures({store_.lirelenom()});
  // The mode change of "Full auto recording" without its polar list: the polar is the one
  // given, and there is no window to show.
  controls_.mode = RecordingMode::FullAuto;
  choice_.modeSuffix = kModeSuffixes[modeIndex(RecordingMode::FullAuto)];
  polars_.polarName = polarName;
  reportRead(lire1(polars_, table_));
  choice_.ComboBox1Text = polarName;
  choice_.displayedPolarName = polarName;
  choice_.nompolaireText = std::string(kPolarOfText) + polarName;
  recordingOn = true;
  recorder_.timer1Enabled = true;
  configurationActivate();
  // The source given is the one to use, whatever the window's "Activate" box was left at.
  if (!sources_.controls().portActive && sources_.activateToggled(true, port_).opened) {
    openedLook();
  }
  portChecks();
}

void Session::reportSave(const SaveResult &result) {
  if (result.ok()) {
    controls_.problemText.clear();
    return;
  }
  std::string text;
  for (const FileProblem &problem : result.failures) {
    if (!text.empty()) text += "; ";
    text += problemLine("Could not save", problem.path, problem.reason);
  }
  controls_.problemText = std::move(text);
}

void Session::reportRead(const ReadResult &result) {
  if (result.problem) {
    controls_.problemText =
        problemLine("Could not read", result.problem->path, result.problem->reason);
  }
}

void Session::reportSettingsFailures(const SettingsFileFailures &failures) {
  for (const SettingsFileResult &failure : failures) {
    if (failure.failed()) {
      controls_.problemText = problemLine("Could not use", failure.path, failure.reason);
    } else if (failure.warned()) {
      controls_.problemText = problemLine("Could not use", failure.path, failure.warning);
    }
  }
}

bool Session::portOpenOrReplay() const { return port_.isOpen() || sources_.replayActive(); }

bool Session::enronofShowsRunningCaption() const {
  return controls_.enronofText == "Recording ON" || controls_.enronofText == "Recording ON >";
}

SentenceContext Session::sentenceContext() {
  return {settings_, instruments_, controls_.enronofLook == RecordingLook::Running};
}

}  // namespace halvane
