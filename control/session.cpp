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
    SaveResult result = s_.polars_.polarName.empty()
                            ? SaveResult{}
                            : enregistrer1(s_.polars_, table, s_.settings_);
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
    s_.controls_.RadioGroup2 = RecordingMode::ManualEdit;
    s_.modeChange();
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
    return s_.controls_.RadioGroup2.value_or(RecordingMode::FullAuto);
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

// What the polar choice asks of the main window.
class Session::PolarHost final : public PolarChoiceHost {
 public:
  explicit PolarHost(Session &session) : s_(session) {}
  RecordingMode mode() const override {
    return s_.controls_.RadioGroup2.value_or(RecordingMode::FullAuto);
  }
  void showMessage(std::string_view text) override {
    s_.platform_.showMessage(escapeControlBytes(text));
  }
  bool askYesNo(std::string_view text) override {
    return s_.platform_.askYesNo(kApplicationTitle, text);
  }
  void showRenameWindowModal(RenameWindow &) override {
    s_.platform_.showModal(WindowId::Rename);
  }
  void dessinegraphe() override {
    if (s_.diagramRefresh_) s_.diagramRefresh_();
  }
  void selectFullAuto() override { s_.radioGroup2Click(RecordingMode::FullAuto); }

 private:
  Session &s_;
};

Session::Session(std::filesystem::path home, SentenceLink &port, Platform &platform)
    : home_(std::move(home)),
      port_(port),
      platform_(platform),
      store_(buildSettingPaths(home_), settings_, configControls_),
      polars_(makePolarStore(home_)),
      polarHost_(std::make_unique<PolarHost>(*this)),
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

void Session::formCreate() {
  recordingOn = true;
  table_.tableau1vide();
  recorder_ = RecorderState{};
  controls_.diagramMayMovePoints = true;

  // "Typical" is the sea state the group starts with, so selecting it runs nothing.
  choice_.RadioGroup1 = SeaState::Typical;
  controls_.BitBtn2Visible = false;
  controls_.seaStateVisible = true;

  table_.setHeaders();
  table_.refreshMirror();
  controls_.StringGrid1Visible = true;
  controls_.StringGrid1Enabled = false;

  polars_ = makePolarStore(home_);
  if (const auto problem = listPolars(polars_)) {
    controls_.problemText = problemLine("Could not list", problem->path, problem->reason);
  }
  reportSettingsFailures({store_.loadColours()});
  applyColours();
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

void Session::formActivate() {
  if (quitting_) return;
  // A dialog that closes during an activation activates the window again; that activation
  // runs once this one has ended, instead of inside it.
  if (activating_) {
    activationPending_ = true;
    return;
  }
  activating_ = true;
  runActivation();
  for (int rerun = 0; activationPending_ && !quitting_ && rerun < 3; ++rerun) {
    activationPending_ = false;
    runActivation();
  }
  activationPending_ = false;
  activating_ = false;
}

void Session::runActivation() {
  reportSettingsFailures({store_.liretypepol()});
  // Saturates instead of wrapping, so that a long run never counts a first activation again.
  if (activationCount < 255) ++activationCount;
  reportSettingsFailures({store_.lirelenom()});

  if (settings_.boatName.empty() && activationCount == 1) {
    platform_.showModal(WindowId::BoatName);
    if (settings_.boatName.empty()) {
      platform_.showMessage(kNameRequiredMessage);
      platform_.quitApplication();
      quitting_ = true;
    }
    reportSave(createBoatPolars(polars_, table_, settings_.boatName, settings_));
    forgetEvidence();
    polars_.polarName = settings_.boatName;
    controls_.RadioGroup2 = RecordingMode::ManualEdit;
    modeChange();
    store_.itemChosen(SettingControl::RadioGroup4);
    bitBtn3Click();
    return;
  }

  controls_.Rename1Visible = false;
  if (activationCount == 1) {
    controls_.RadioGroup2 = RecordingMode::FullAuto;
    modeChange();
    polars_.polarName = settings_.boatName;
    const ReadResult read = lire1(polars_, table_);
    reportRead(read);
    if (read.problem && read.problem->kind == FileProblemKind::refused) {
      // The boat's file is no polar (the mode's load above has said so): nothing is recorded
      // onto it.
      polars_.polarName.clear();
    }
    choice_.modeSuffix = kModeSuffixes[modeIndex(RecordingMode::FullAuto)];
    choice_.displayedPolarName = settings_.boatName;
    choice_.nompolaireText = std::string(kPolarOfText) + settings_.boatName;
    choice_.Image1Visible = true;
  }

  controls_.labels.Label12 = settings_.windData == 0 ? "Real" : "Apparent";
  switch (settings_.speedSource) {
    case -1:
      controls_.labels.Label12.clear();
      recorder_.labels.label13Text.clear();
      recorder_.labels.label17Text = kNoWindDataText;
      recorder_.label18Text = kNoSpeedDataText;
      recorder_.timer1Enabled = false;
      break;
    case 0:
      recorder_.labels.label13Text = "Speedo";
      break;
    case 1:
      recorder_.labels.label13Text = "GPS";
      break;
    default:
      break;
  }
  choice_.Image1Visible = choice_.displayedPolarName == settings_.boatName;
  choice_.caption = std::string(kPolarOfText) + choice_.displayedPolarName + choice_.modeSuffix;

  configurationActivate();
  portChecks();
  applyColours();
}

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

bool Session::formCloseQuery() {
  recorder_.timer1Enabled = false;
  return true;
}

void Session::formClose() {
  sources_.viewer().closed();
  collectColours(surfaces_, settings_.colours);
  reportSettingsFailures({store_.saveColours()});
  saveCurrentPolar();
  recorder_.timer1Enabled = false;
  port_.close();
  platform_.quitApplication();
  quitting_ = true;
}

void Session::radioGroup2Click(RecordingMode mode) {
  controls_.RadioGroup2 = mode;
  modeChange();
}

void Session::modeChange() {
  if (!controls_.RadioGroup2) return;
  const RecordingMode mode = *controls_.RadioGroup2;
  const bool manual = mode == RecordingMode::ManualEdit;
  const auto firstEntry = [this] {
    return polars_.polarList.empty() ? std::string() : polars_.polarList.front();
  };

  controls_.BitBtn7Visible = !manual;
  controls_.diagramMayMovePoints = manual;
  controls_.legendVisible = manual;
  controls_.Rename1Visible = manual;
  if (manual) {
    recorder_.timer1Enabled = false;
    showRecordingStopped();
  }
  switch (mode) {
    case RecordingMode::FullAuto:
      choice_.ComboBox1Text = seaStatePolarName(settings_.boatName, choice_.RadioGroup1);
      break;
    case RecordingMode::AutoWithChoice:
    case RecordingMode::ManualEdit:
      choice_.ComboBox1Text = firstEntry();
      break;
    case RecordingMode::AutoWithConfirmation: {
      choice_.ComboBox1Text = settings_.boatName;
      PolarChoiceLinks links = polarLinks();
      reportLoad(seaStateChosen(links, choice_.RadioGroup1));
      break;
    }
  }
  choice_.modeSuffix = kModeSuffixes[modeIndex(mode)];
  controls_.dataUsedVisible = !manual;
  controls_.seaStateVisible =
      mode == RecordingMode::FullAuto || mode == RecordingMode::AutoWithConfirmation;
  controls_.modifyPolarVisible = manual;
  controls_.loadPolarVisible = mode != RecordingMode::FullAuto;
  if (mode != RecordingMode::FullAuto) controls_.BitBtn8Visible = manual;
  controls_.StringGrid1Enabled = true;

  loadListedPolar();
  if (manual) {
    platform_.hideWindow(WindowId::Regatta);
  } else {
    recorder_.timer1Enabled = true;
    if (sources_.controls().Label23 == PortLabelColour::Lime) {
      controls_.enronofLook = RecordingLook::Running;
      controls_.enronofText = enronofCaption(true, settings_.onlyIfHigher != 0);
      controls_.nompolaireLook = RecordingLook::Running;
      sources_.sentenceList().setColour(SentenceListColour::Silver);
    }
  }

  choice_.displayedPolarName = choice_.ComboBox1Text;
  choice_.Image1Visible = isBoatPolar(choice_.displayedPolarName, settings_.boatName);
  choice_.nompolaireText = std::string(kPolarOfText) + choice_.displayedPolarName;
}

void Session::loadListedPolar() {
  PolarChoiceLinks links = polarLinks();
  reportLoad(loadChosenPolar(links));
}

void Session::reportLoad(const LoadResult &result) {
  if (result.outcome == LoadResult::Outcome::Loaded ||
      result.outcome == LoadResult::Outcome::Started) {
    reportSave(result.save);
  }
}

void Session::reportBoatName(const BoatNameSaveResult &result) {
  // The polars made afresh have had their former points set aside.
  forgetEvidence();
  for (const SaveResult &save : result.saves) reportSave(save);
  if (result.nameFile.failed()) reportSettingsFailures({result.nameFile});
}

PolarChoiceLinks Session::polarLinks() {
  return PolarChoiceLinks{polars_, table_, store_, choice_, controls_.labels, *polarHost_};
}

void Session::bitBtn2Click() { loadListedPolar(); }

void Session::comboBox1Change(std::string_view entry) {
  PolarChoiceLinks links = polarLinks();
  const auto [save, load] = polarPicked(links, entry);
  reportSave(save);
  reportLoad(load);
}

void Session::button2Click() { loadAnotherPolar(choice_); }

void Session::radioGroup1Click(SeaState state) {
  PolarChoiceLinks links = polarLinks();
  reportLoad(seaStateChosen(links, state));
}

void Session::rename1Click(bool textSelected) {
  PolarChoiceLinks links = polarLinks();
  const ConfigWindowView &config = config_.view();
  const RenameClickResult result = renameClicked(links, renameWindow_, textSelected,
                                                 config.CheckBox1);
  evidence_.follow({});  // the points file may have moved with the polar
  if (result.load) reportLoad(*result.load);
}

void Session::boatNameWindowCreate() {
  PolarChoiceLinks links = polarLinks();
  reportSettingsFailures({boatNameWindowCreated(links, boatNameWindow_)});
}

void Session::boatNameSaveClick() {
  PolarChoiceLinks links = polarLinks();
  reportBoatName(boatNameSaved(links, boatNameWindow_));
}

void Session::boatNameWindowClose() {
  PolarChoiceLinks links = polarLinks();
  if (const auto result = boatNameWindowClosed(links)) reportBoatName(*result);
}

SaveResult Session::saveCurrentPolar() {
  if (!modeIs(RecordingMode::FullAuto)) polars_.polarName = choice_.ComboBox1Text;
  if (polars_.polarName.empty()) return {};
  const SaveResult result = enregistrer1(polars_, table_, settings_);
  reportSave(result);
  return result;
}

void Session::enronofClick() {
  const bool sourceRuns = portOpenOrReplay();
  if (modeIs(RecordingMode::ManualEdit) || !sourceRuns) {
    if (!sourceRuns) platform_.showMessage(kSelectPortMessage);
    return;
  }
  if (controls_.enronofLook == RecordingLook::Running) {
    recordingOn = false;
    showRecordingStopped();
  } else {
    recordingOn = true;
    recorder_.timer1Enabled = true;
    showRecordingStarted();
  }
}

void Session::nompolaireClick() {
  // A replay does not count here: only the serial port.
  if (modeIs(RecordingMode::ManualEdit) || !port_.isOpen()) return;
  if (controls_.nompolaireLook != RecordingLook::Running) {
    recordingOn = true;
    recorder_.timer1Enabled = true;
    showRecordingStarted();
  } else if (platform_.askYesNo(kApplicationTitle, kStopRecordingQuestion)) {
    recordingOn = false;
    showRecordingStopped();
  }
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
  if (!recorder_.timer1Enabled || !controls_.RadioGroup2 || logRecordingRuns_) {
    return std::nullopt;
  }
  RecordingMode mode = *controls_.RadioGroup2;
  Prompt prompt(platform_);
  TickHost host(*this);
  NoRegattaSink noRegatta;
  RegattaSink &regatta = regattaSink_ ? *regattaSink_ : noRegatta;
  TickOptions *const options = tickOptions();
  TickReport report = enregistrerlesnouveaupoint(
      {settings_, instruments_, recordingRuns(), currentIsLow(current_), options}, recorder_,
      table_, mode, prompt, host, regatta);
  // The points go to their file as they come.
  if (options != nullptr) {
    if (auto problem = evidence_.evidence().flush()) {
      controls_.problemText = problemLine("Could not keep the points in", problem->path,
                                          problem->reason);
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
  return halvane::cellEvidenceText(evidence_.evidence().cells(), column, row);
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
    const bool recordingWanted =
        enronofShowsRunningCaption() && !modeIs(RecordingMode::ManualEdit);
    const bool fresh = top != kNoDataText && top != kClosedText;
    // Fresh sentences bring the measurements back also while recording is stopped: the tick
    // then measures and shows without writing, instead of "No wind data !" over live data.
    if (fresh && !modeIs(RecordingMode::ManualEdit)) recorder_.timer1Enabled = true;
    if (fresh && recordingWanted) {
      sources_.openPortIfWanted(port_);
    } else if (top == kNoDataText && recordingWanted) {
      // A port that went away stays silent, so the alarm is on top by the time it comes
      // back: keep trying to reopen it, or recording would never resume by itself.
      sources_.openPortIfWanted(port_);
    }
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

std::unique_ptr<LogRecording> Session::beginLogRecording(
    std::vector<std::filesystem::path> files) {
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

void Session::startWithoutWindows(const std::string &sourceName,
                                  const std::string &polarName) {
  start();
  port_.setPortName(sourceName);
  configControls_.Label23 = sourceName;
  activationCount = 1;
  reportSettingsFailures({store_.liretypepol()});
  reportSettingsFailures({store_.lirelenom()});
  // The mode change of "Full auto recording" without its polar list: the polar is the one
  // given, and there is no window to show.
  controls_.RadioGroup2 = RecordingMode::FullAuto;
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

void Session::bitBtn3Click() { platform_.showModal(WindowId::Configuration); }

void Session::label25Click() {
  config_.showPortSectionOnly();
  platform_.showModal(WindowId::Configuration);
  config_.showAllSections();
}

void Session::button1Click() {
  sources_.viewer().open();
  platform_.showWindow(WindowId::Viewer);
}

void Session::stopnmeaClick() { sources_.stop(port_, platform_); }

void Session::panel1Click() { controls_.StringGrid1Visible = true; }

void Session::stringGrid1DblClick() {
  if (modeIs(RecordingMode::ManualEdit)) bitBtn5Click();
}

void Session::bitBtn7Click() {
  regatta_.openFromMainWindow(modeIs(RecordingMode::ManualEdit));
  platform_.showWindow(WindowId::Regatta);
}

void Session::ecourantClick() {
  if (platform_.windowVisible(WindowId::Current)) {
    platform_.hideWindow(WindowId::Current);
  } else {
    platform_.showWindow(WindowId::Current);
  }
}

void Session::bitBtn1Click() { platform_.showWindow(WindowId::Help); }

namespace {

// The editor's host while no window has given one: the file dialog chooses nothing.
class NoEditorHost final : public EditorHost {
 public:
  std::optional<std::string> chooseImportFile(std::string_view, std::string_view,
                                              std::string_view) override {
    return std::nullopt;
  }
};

}  // namespace

void Session::withEditorLinks(const std::function<void(EditorLinks &)> &action) {
  NoEditorHost noHost;
  PolarChoiceLinks links = polarLinks();
  EditorLinks editor{links, editorHost_ != nullptr ? *editorHost_ : noHost, renameWindow_};
  action(editor);
}

void Session::bitBtn5Click() {
  withEditorLinks([this](EditorLinks &links) { editorInitCurrent(editorWindow_, links); });
  platform_.showModal(WindowId::Editor);
}

void Session::bitBtn8Click() {
  editorInitNew(editorWindow_);
  platform_.showModal(WindowId::Editor);
}

void Session::editorOktypeClick() {
  withEditorLinks([this](EditorLinks &links) { oktypeClick(editorWindow_, links); });
}

void Session::editorTransformClick() {
  withEditorLinks([this](EditorLinks &links) { transformClick(editorWindow_, links); });
}

void Session::editorSaveClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorSaveResult result = editorSave(editorWindow_, links);
    forgetEvidence();  // the saved polar's points may have been set aside
    if (result.load) reportLoad(*result.load);
    for (const SaveResult &save : result.saves) reportSave(save);
  });
}

void Session::editorInitialiserClick() {
  withEditorLinks([this](EditorLinks &links) {
    if (const auto saved = editorInitialise(editorWindow_, links)) {
      forgetEvidence();  // the emptied polar's points have been set aside
      reportSave(*saved);
    }
  });
}

void Session::editorSupprimerClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorDeleteResult result = editorDelete(editorWindow_, links);
    evidence_.follow({});  // the points file went with the polar
    if (result.load) reportLoad(*result.load);
  });
}

void Session::editorRenampClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorRenameResult result = editorRename(editorWindow_, links);
    evidence_.follow({});  // the points file moved with the polar
    if (result.load) reportLoad(*result.load);
  });
}

void Session::editorInterpolateToggled(bool checked) {
  withEditorLinks([this, checked](EditorLinks &links) {
    const SettingsFileResult written = interpolateClick(links, checked);
    if (written.failed()) reportSettingsFailures({written});
  });
}

void Session::colourSettingsClick() {
  colourWindow_.colourWindowMode = 0;
  platform_.showModal(WindowId::Colours);
  collectColours(surfaces_, settings_.colours);
}

bool Session::applyColours() {
  const bool allZero = settings_.colours == ColourSlots{};
  if (allZero) settings_.colours = readableColours();
  lescouleursenr(settings_.colours, surfaces_);
  return allZero;
}

ColourSlots readableColours() {
  ColourSlots slots;
  // 0x00BBGGRR, from 2 knots (blue) to 36 knots (dark red).
  slots.curveColours = {0xC08000, 0xFF0000, 0xFF8000, 0xC0C000, 0x808000, 0x008000,
                        0x00A060, 0x00C000, 0x40A080, 0x008080, 0x0080C0, 0x0060FF,
                        0x0000FF, 0x4000C0, 0x800080, 0xC000C0, 0x000080, 0x202060};
  const auto surfaces = surfaceSlots(slots);
  for (std::size_t row = 0; row < surfaces.size(); ++row) {
    *surfaces[row] = kOriginalSurfaceColours[row];
  }
  return slots;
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

MainWindowView Session::view() const {
  MainWindowView v;
  v.caption = choice_.caption;
  v.RadioGroup2 = controls_.RadioGroup2 ? static_cast<int>(*controls_.RadioGroup2) : -1;
  v.RadioGroup1 = static_cast<int>(choice_.RadioGroup1);

  v.enronofCaption = controls_.enronofText;
  v.enronofFontColour = recordingLookColour(controls_.enronofLook);
  v.enronofHint = enronofShowsRunningCaption() ? kTurnOffHint : kTurnOnHint;
  v.nompolaireText = choice_.nompolaireText;
  v.nompolaireFontColour = recordingLookColour(controls_.nompolaireLook);

  v.Label23 = configControls_.Label23;
  v.Label23Colour = static_cast<std::int32_t>(sources_.controls().Label23);
  const SentenceList &list = sources_.sentenceList();
  v.ListBox1.assign(list.entries().begin(), list.entries().end());
  v.ListBox1Colour = static_cast<std::int32_t>(list.colour());

  const MeasurementLabels &m = recorder_.labels;
  v.Label12 = controls_.labels.Label12;
  v.Label13 = m.label13Text;
  v.Label14 = m.label14Text;
  v.Label15 = m.label15Text;
  v.Label16 = m.label16Text;
  v.Label17 = m.label17Text;
  v.Label18 = recorder_.label18Text;
  v.vmoypourcent = m.vmoypourcentText;
  v.anglemoyvent = m.anglemoyventText;
  v.vmoyvent = m.vmoyventText;
  v.vmoy = m.vmoyText;
  v.anglemoyventColour = m.anglemoyventColour;
  v.vmoyventColour = m.vmoyventColour;

  const MainWindowLabels &l = controls_.labels;
  v.rangeswind = l.rangeswind;
  v.rangedwind = l.rangedwind;
  v.pourcent = l.pourcent;
  v.Label19 = l.Label19;
  v.ecartv = l.ecartv;
  v.ecartvvent = l.ecartvvent;
  v.ecartdirvent = l.ecartdirvent;
  v.nboat = l.nboat;
  v.cr1Visible = configControls_.cr1Visible;

  v.BitBtn7Visible = controls_.BitBtn7Visible;
  v.dataUsedVisible = controls_.dataUsedVisible;
  v.seaStateVisible = controls_.seaStateVisible;
  v.modifyPolarVisible = controls_.modifyPolarVisible;
  v.loadPolarVisible = controls_.loadPolarVisible;
  v.BitBtn8Visible = controls_.BitBtn8Visible;
  v.BitBtn5Enabled = true;  // the polar editor
  v.BitBtn8Enabled = true;
  v.BitBtn2Visible = controls_.BitBtn2Visible;
  v.Rename1Visible = controls_.Rename1Visible;
  v.Image1Visible = choice_.Image1Visible;
  v.StringGrid1Visible = controls_.StringGrid1Visible;
  v.StringGrid1Enabled = controls_.StringGrid1Enabled;

  v.ComboBox1Items = polars_.polarList;
  v.ComboBox1Text = choice_.ComboBox1Text;
  v.ComboBox1Enabled = choice_.ComboBox1Enabled;
  v.Button2Visible = choice_.Button2Visible;
  v.BitBtn2FontColour = choice_.BitBtn2FontBlack ? kColourBlack : kColourNavy;

  v.ecourantFontColour = current_.ecourantColour;
  v.BitBtn1Enabled = true;
  v.BitBtn7Enabled = true;
  v.ecourantEnabled = controls_.labels.ecourantEnabled;
  v.problemText = controls_.problemText;
  v.coloursEnabled = true;

  v.Timer1Enabled = recorder_.timer1Enabled;
  v.Timer2Enabled = timer2Enabled;
  v.timerlecturenmeaEnabled = sources_.controls().timerlecturenmeaEnabled;
  return v;
}

}  // namespace halvane
