/*
 * Drives the configuration window: it turns clicks into changes of the settings store and the
 * source controls, and keeps the main window's labels, the recorder's timer and the port in step.
 * The window is the store's listener, so a selection made through the store comes back to
 * selectionChanged, whether it began as a click, a read or a sentence check. create() runs at
 * start, opened() marks the window as shown, activate() reads the settings once per opening, and
 * close() writes them and applies the source.
 */
#include "control/configwindow.h"

#include "control/completionsettings.h"
#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"

#include <cmath>

#include "control/sourcechoice.h"
#include "measure/averaging.h"
#include "nmea/windows1252.h"

namespace halvane {

namespace {

// The texts that the checks write on the main window. The blank after the first is the
// program's own: the recorder writes it so too.
constexpr std::string_view kNoWindDataLabel = "No wind data ! ";
constexpr std::string_view kNoSpeedDataLabel = "No speed data !";
// "Réel" is what the configuration window writes for the true wind; the main window's own
// activation writes "Real".
constexpr std::string_view kRealWindLabel = "R\u00E9el";
constexpr std::string_view kApparentWindLabel = "Apparent";
// Where the folder chooser starts when the copy is ticked with no folder set.
constexpr std::string_view kDefaultFolder = "C:\\";

// The limits are compared with the value before the step, not with the result. UpDown4 may go down
// from 0.02 to 0.01, but 0.01 is below its bottom of 0.02, so stepping stops there and does not
// reach 0.
struct UpDownRule {
  double step;
  double top;     // up only while the value is below it
  double bottom;  // down only while the value is at least this
  double scale;   // a result whose value times scale rounds to 0 is written "0"
};

UpDownRule ruleFor(UpDownControl control) {
  switch (control) {
    case UpDownControl::UpDown1:
      return {0.1, 1, 0.1, 10};
    case UpDownControl::UpDown2:
      return {0.5, 2, 0.5, 10};
    case UpDownControl::UpDown4:
      return {0.01, 2, 0.02, 100};
    case UpDownControl::OffsetUpDown:
      break;
  }
  // The offset's range in the same terms: up while below 10, down from -9 at the lowest, which
  // gives -10. stepUpDownText deals with the offset before it asks for a rule.
  return {1, 10, -9, 1};
}

std::string number(int value) { return std::to_string(value); }

bool checked(const ConfigControls &controls, SentenceFlag flag) {
  return controls.sentenceChecks[flag];
}

}  // namespace

// Works out the text after one click from the text now in the edit; no value means that the limit
// is reached and the edit should stay as it is.
std::optional<std::string> stepUpDownText(UpDownControl control, UpDownDirection direction,
                                          std::string_view text) {
  const double value = textToReal(text);
  if (control == UpDownControl::OffsetUpDown) {
    // The offset is a whole number of degrees from -10 to 10.
    const auto whole = static_cast<int>(std::lround(value));
    // The text was rounded to a whole number first, halves away from zero: "2.5" counts as 3, so
    // one step up gives "4".
    if (direction == UpDownDirection::Up) {
      if (whole >= 10) return std::nullopt;
      return number(whole + 1);
    }
    if (whole <= -10) return std::nullopt;
    return number(whole - 1);
  }
  const UpDownRule rule = ruleFor(control);
  double stepped = value;
  if (direction == UpDownDirection::Up) {
    // Written as a negation, the test also refuses a NaN, for which every comparison is false; the
    // test for stepping down does the same.
    if (!(value < rule.top)) return std::nullopt;
    stepped = value + rule.step;
  } else {
    if (!(value >= rule.bottom)) return std::nullopt;
    // For UpDown1 a typed 0.14 becomes 0.04 here; times the scale of 10 that is 0.4, which rounds
    // to 0, so the text becomes "0".
    stepped = value - rule.step;
  }
  // A difference of two decimal steps is seldom exactly 0 in binary: test at the step's
  // precision, and write "0" because realToText writes 0 as the empty text.
  if (std::lround(stepped * rule.scale) == 0) return std::string("0");
  return realToText(stepped, 3, 1);
}

std::string enronofCaptionForOnlyIfHigher(bool onlyIfHigher, bool timer1Enabled) {
  std::string caption = timer1Enabled ? "Recording ON" : "Recording OF";  // sic: "OF"
  if (onlyIfHigher) caption += " >";
  return caption;
}

ConfigWindow::ConfigWindow(ConfigWindowLinks links) : links_(links) {
  // From here on the store calls back into this object, so it must stay at its address, and the
  // store must outlive it because the destructor uses the store again.
  links_.store.setListener(this);
}

ConfigWindow::~ConfigWindow() {
  // Another listener may have been set since; it is left in place.
  if (links_.store.listener() == this) links_.store.setListener(nullptr);
}

// Brings the window's state up from the stored settings at program start. The reads come first
// because the heading rule, the labels, the folder box and the sentence recording all work from
// what they loaded.
ConfigCreationReport ConfigWindow::create(std::string_view shortDate) {
  ConfigCreationReport report;
  // "Stop" hidden, the replay finished and portActive set are the sources' starting state.
  links_.instruments.sampleCounts = {};
  // The port read, the serial port configured (configureSerialPort), Label23, then the reads.
  report.failures = readAtConfigurationCreation(links_.store);
  // Looks at the heading check mark, so it has to follow the reads that set the marks.
  applyHdgRule();
  writeDataUsedLabels(true);

  auto &controls = links_.store.controls();
  const Settings &settings = links_.store.settings();
  // Ticked exactly when a folder was read, so the branch that asks for a folder cannot be reached
  // at start. With a folder, this also saves the current polar at once.
  report.save = sendToClicked(!controls.Label1.empty());

  links_.sources.recordSentencesToggled(!settings.sentenceLogFolder.empty(), controls.LabeledEdit1,
                                        links_.prompts);
  links_.sources.configureRecording(settings.sentenceLogFolder, shortDate);
  // "Activate" starts checked, so the group "NMEA file" starts shown and portActive set,
  // unless the user left it unchecked: a home without a port then opens none and shows no
  // "No port COM !" at each start.
  SettingsFileResult read;
  const auto stored = readSettingsFile(links_.store.paths().portActivated, 1, read);
  if (read.failed()) report.failures.push_back(read);
  // A single 0 byte unticks "Activate"; a missing file or any other content leaves it as it
  // started.
  if (stored && *stored == std::string(1, '\0')) links_.sources.activateClicked(false, links_.port);
  return report;
}

// Refreshes the window each time it gains the focus, and reports which sentences are missing.
ConfigActivationReport ConfigWindow::activate() {
  ConfigActivationReport report;
  view_.caption = "Configure ";
  // The sentence checks can run deep inside the store's read, through the listener hooks. This
  // pointer lets them fill in the report; it is set back to null below because the report is a
  // local.
  activation_ = &report;
  // After the first activation of an opening, the sentence checks alone are run again: another
  // read would put the stored values over changes that close() has not written yet.
  if (open_ && readSinceOpened_) {
    checkSpeedSentences(links_.store);
    checkWindSentences(links_.store);
  } else {
    report.failures = readAtConfigurationActivation(links_.store);
    // Counts as read only if the window is open, so an activation before opened() does not use up
    // the read that the opening needs.
    readSinceOpened_ = open_;
  }
  activation_ = nullptr;
  writeSummaryLabels();
  return report;
}

// Has to be called at each opening: it arms the one read that activate() does while the window is
// open.
void ConfigWindow::opened() {
  open_ = true;
  readSinceOpened_ = false;
}

// Applies and stores what the window holds. The order matters: the source choice is checked before
// the settings are written, the port gets its new name before it is opened, and the state of
// "Activate" is stored after a network source may have ticked it.
ConfigCloseReport ConfigWindow::close() {
  ConfigCloseReport report;
  open_ = false;
  const ChosenSource chosen = chosenSourceName(links_.store.controls());
  if (!chosen.error.empty()) {
    // The stored source stays in use, and the choice shows it again.
    links_.prompts.showMessage(std::string(kSourceNotChangedMessage) + chosen.error);
    // Puts the controls back before the write below, so that the refused choice is not what gets
    // written.
    showSourceChoice(links_.store.controls(), links_.store.settings().source);
  }
  // Choosing a network source means using it: "Activate" is ticked with it, so that the
  // choice and the box never say different things.
  const bool networkChosen =
      chosen.error.empty() && links_.store.controls().sourceKind != kSerialChoice;
  report.failures = writeAtConfigurationClose(links_.store);
  // Taken from the settings as they stand after the write, not from the controls.
  const std::string portName = sourceNameInUse(links_.store.settings());
  links_.store.controls().Label23 = portName;
  SentenceLink &port = links_.port;
  if (port.portName() != portName) {
    // A port still open (or a link still trying) on the former name would keep it until the
    // next start.
    links_.sources.closePort(port);
    port.setPortName(portName);
  }
  // Ticking may open the port, so it waits until the port carries the new name. A box that is
  // already ticked is left to openPortIfWanted below.
  if (networkChosen && !links_.sources.controls().activateChoice) {
    report.opening = links_.sources.activateClicked(true, port);
  }
  const bool activate = links_.sources.controls().activateChoice;
  // create() reads this byte at the next start; written any earlier, it would miss the tick just
  // made for a network source.
  const SettingsFileResult written =
      writeSettingsFile(links_.store.paths().portActivated, std::string(1, activate ? '\1' : '\0'));
  if (written.failed()) report.failures.push_back(written);
  // Skipped if ticking "Activate" has already tried, so that one close does not make two attempts.
  if (!report.opening.attempted) report.opening = links_.sources.openPortIfWanted(port);
  // At the close no speed source leaves the wind label as it is.
  writeDataUsedLabels(false);
  writeSummaryLabels();
  // Done at every close, whether or not a setting changed.
  restartCollection(links_.recorder.measurement);
  return report;
}

// Hides everything that has a visibility flag here; showAllSections has to be called to bring the
// same five parts back.
void ConfigWindow::showPortSectionOnly() {
  view_.buttonsVisible = false;
  view_.sentencesGroupVisible = false;
  view_.exportGroupVisible = false;
  view_.dataToUseGroupVisible = false;
  view_.dataFiltersGroupVisible = false;
}

void ConfigWindow::showAllSections() {
  view_.buttonsVisible = true;
  view_.sentencesGroupVisible = true;
  view_.exportGroupVisible = true;
  view_.dataToUseGroupVisible = true;
  view_.dataFiltersGroupVisible = true;
}

// The consequences of a click come back through selectionChanged and restartAveraging, so a click
// and a selection made from code behave alike.
void ConfigWindow::choose(SettingControl control, int item) { links_.store.select(control, item); }

SettingsFileFailures ConfigWindow::sentenceList1Toggled(bool isChecked) {
  // The mark is set before the check, which reads it from the controls and may move the speed
  // source; the store's write comes last, so it runs on the outcome.
  links_.store.controls().sentenceChecks[kRmcOrVtg] = isChecked;
  checkSpeedSentences(true);
  SettingsFileFailures failures;
  const auto written = links_.store.enregistredonnevitesse();
  if (written.failed()) failures.push_back(written);
  return failures;
}

SettingsFileFailures ConfigWindow::sentenceList2Toggled(std::size_t flag, bool isChecked) {
  SettingsFileFailures failures;
  auto &checks = links_.store.controls().sentenceChecks;
  // The RMC or VTG mark belongs to the first list and has its own handler.
  if (flag == kRmcOrVtg || flag >= checks.size()) return failures;  // not an item of this list
  checks[flag] = isChecked;
  const auto phases = links_.store.enregistrephases();
  if (phases.failed()) failures.push_back(phases);
  // Both checks run whichever mark was changed, and with true they show their message at each
  // toggle while sentences are missing. A failed write before or after does not stop the rest.
  checkSpeedSentences(true);
  checkWindSentences(true);
  const auto speed = links_.store.enregistredonnevitesse();
  if (speed.failed()) failures.push_back(speed);
  applyHdgRule();
  return failures;
}

// Handles the tick for sending copies to a folder. Ticking with no folder asks for one, and a
// cancelled chooser takes the tick back; unticking empties the folder text, so the next tick asks
// again. The save's result is returned only if a save was made.
std::optional<SaveResult> ConfigWindow::sendToClicked(bool isChecked) {
  std::string &folder = links_.store.controls().Label1;
  view_.CheckBox1 = isChecked;
  if (isChecked && folder.empty()) {
    const auto chosen = links_.prompts.chooseFolder(std::string(kDefaultFolder));
    if (chosen) {
      folder = *chosen;
      view_.Label1Visible = true;
    } else {
      folder.clear();
      view_.CheckBox1 = false;
      view_.Label1Visible = false;
    }
  } else if (isChecked) {
    view_.Label1Visible = true;
  } else {
    folder.clear();
    view_.Label1Visible = false;
  }
  // Has to come before the save, which takes the copy's folder from the settings.
  useSendToFolder();
  if (view_.CheckBox1 && !folder.empty()) return links_.host.saveCurrentPolar();
  return std::nullopt;
}

void ConfigWindow::useSendToFolder() {
  // Every save reads the copy's folder live from the window: ticked, the folder shown.
  links_.store.settings().sendToFolder =
      view_.CheckBox1 ? links_.store.controls().Label1 : std::string();
}

void ConfigWindow::fillExportsClicked(bool isChecked) {
  links_.store.controls().fillExports = isChecked;
  links_.store.settings().fillExports = isChecked ? 1 : 0;
}

// ConfigControls has no field for this box: the setting itself is its state, and completeExports()
// reads it back from there.
void ConfigWindow::completeExportsClicked(bool isChecked) {
  links_.store.settings().completeExports = isChecked ? 1 : 0;
}

bool ConfigWindow::completeExports() const { return links_.store.settings().completeExports == 1; }

std::optional<std::string> ConfigWindow::chooseBasePolar(const std::filesystem::path &file) {
  // The namespace is needed: inside the class the plain name finds the member and hides the free
  // function. The same holds for forgetBasePolar below.
  return halvane::chooseBasePolar(links_.store.paths().configFolder, file, links_.store.settings());
}

void ConfigWindow::forgetBasePolar() {
  halvane::forgetBasePolar(links_.store.paths().configFolder, links_.store.settings());
}

std::string ConfigWindow::basePolarText() const {
  const auto base = baseTableOf(links_.store.settings().baseCells);
  if (!base) return "Base polar: none";
  int cells = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    // Columns and rows count from 1, and a speed of 0 or less is taken as an empty cell.
    for (int r = 1; r <= kPolarRows; ++r) cells += base->cellSpeed(c, r) > 0 ? 1 : 0;
  }
  return "Base polar: " + std::to_string(cells) + " cells";
}

std::string ConfigWindow::exportCopyFolder() const {
  // The home folder holds the settings folder; a relative folder is taken from it, as the
  // saves take it.
  const std::filesystem::path home = links_.store.paths().configFolder.parent_path();
  return pathToUtf8(copyFolderFor(home, links_.store.controls().Label1));
}

void ConfigWindow::seeExportFiles() { links_.host.browseExportFiles(exportCopyFolder()); }

// Leaves the tick alone, unlike sendToClicked: while it is off, the chosen folder is shown but the
// setting stays empty and nothing is saved.
std::optional<SaveResult> ConfigWindow::changeSendToFolder() {
  std::string &folder = links_.store.controls().Label1;
  // A cancelled chooser keeps the folder as it was.
  if (const auto chosen = links_.prompts.chooseFolder(exportCopyFolder())) folder = *chosen;
  useSendToFolder();
  if (view_.CheckBox1 && !folder.empty()) return links_.host.saveCurrentPolar();
  return std::nullopt;
}

void ConfigWindow::recordSentencesClicked(bool isChecked) {
  links_.sources.recordSentencesToggled(isChecked, links_.store.controls().LabeledEdit1,
                                        links_.prompts);
}

void ConfigWindow::seeRecordFiles() {
  links_.sources.seeRecordFiles(links_.store.controls().LabeledEdit1, links_.prompts);
}

void ConfigWindow::changeRecordFolder() {
  links_.sources.changeRecordFolder(links_.store.controls().LabeledEdit1, links_.prompts);
}

// Steps the text of the edit that belongs to the arrows. The two wind ranges take effect in the
// settings at once; the coefficient and the offset change in their edits alone here.
void ConfigWindow::upDown(UpDownControl control, UpDownDirection direction) {
  auto &controls = links_.store.controls();
  Settings &settings = links_.store.settings();
  std::string *edit = &controls.Edit1;
  switch (control) {
    case UpDownControl::UpDown1:
      edit = &controls.Edit1;
      break;
    case UpDownControl::UpDown2:
      edit = &controls.Edit2;
      break;
    case UpDownControl::UpDown4:
      edit = &controls.Edit4;
      break;
    case UpDownControl::OffsetUpDown:
      edit = &controls.Edit3;
      break;
  }
  const auto stepped = stepUpDownText(control, direction, *edit);
  // At a limit neither the edit nor the settings are touched.
  if (!stepped) return;
  *edit = *stepped;
  if (control == UpDownControl::UpDown1) settings.windSpeedRange = textToReal(*edit);
  if (control == UpDownControl::UpDown2) settings.windAngleRange = textToReal(*edit);
}

// The two ranges are shown as typed in their edits, the other figures from the settings.
void ConfigWindow::writeSummaryLabels() {
  const Settings &settings = links_.store.settings();
  const auto &controls = links_.store.controls();
  MainWindowLabels &labels = links_.mainLabels;
  labels.rangeswind = "Swind : " + controls.Edit1;
  labels.rangedwind = "Dwind : " + controls.Edit2;
  labels.pourcent = "% " + number(settings.newValuePercent);
  labels.Label19 = "Avg / " + number(settings.averageSeconds);
  // Two blanks here, one when the group is clicked: the label has always read so.
  labels.ecartv = "Dif sboat  " + number(settings.maxBoatSpeedDiff);
  labels.ecartvvent = "Dif swind " + number(settings.maxWindSpeedDiff);
  labels.ecartdirvent = "Dif dirwind " + number(settings.maxWindDirDiff);
  labels.nboat = settings.boatName;
}

// Shows the message when the condition begins, or at each call with always. With the condition
// true at two activations in a row, the first shows the text and sets the latch, and the second
// stays silent; once the condition has been false, the next time it is true shows the text again.
void ConfigWindow::showSentenceMessage(bool condition, bool &latch, bool always,
                                       std::string_view text) {
  if (condition && (always || !latch)) links_.prompts.showMessage(text);
  // Updated even if nothing was shown, because this is what lets the message come back later.
  latch = condition;
}

// Stops the timer in manual editing; otherwise starts it, unless the sentence list is red, in
// which case the timer stays as it is.
void ConfigWindow::setTimer1ForSpeedSentence() {
  const RecordingMode mode = links_.host.mode();
  if (mode == RecordingMode::ManualEdit) {
    links_.recorder.timer1Enabled = false;
  } else if (!links_.host.sentenceListRed()) {
    links_.recorder.timer1Enabled = true;
  }
}

// Makes the speed source follow the checked sentences. With none there is no source and recording
// stops; with one, that source is selected and the group is locked; with both, the user may
// choose. Returns whether no speed sentence is checked.
bool ConfigWindow::checkSpeedSentences(bool alwaysShowMessage) {
  SettingsStore &store = links_.store;
  const auto &controls = store.controls();
  const bool gps = checked(controls, kRmcOrVtg);
  const bool speedo = checked(controls, kVhw);
  auto &labels = links_.recorder.labels;
  const bool none = !gps && !speedo;
  if (none) {
    // Goes through the store, so the setting and the listener follow the emptied selection.
    store.select(SettingControl::RadioGroup3, -1);
    view_.RadioGroup3Enabled = false;
    labels.label13Text.clear();
    links_.mainLabels.Label12.clear();
    links_.recorder.label18Text = kNoSpeedDataLabel;
    labels.label17Text = kNoWindDataLabel;
    links_.recorder.timer1Enabled = false;
    // The speed values go with their texts: an empty text is no value.
    InstrumentState &instruments = links_.instruments;
    instruments.sogText.clear();
    instruments.sog = 0;
    instruments.stwText.clear();
    instruments.stw = 0;
  } else if (speedo && !gps) {
    store.select(SettingControl::RadioGroup3, 0);
    // The true wind is worked out from sog: with the speedo alone it takes the speedo speed.
    links_.instruments.sog = links_.instruments.stw;
    labels.label13Text = "Speedo";
    view_.RadioGroup3Enabled = false;
    setTimer1ForSpeedSentence();
  } else if (gps && !speedo) {
    labels.label13Text = "GPS";
    store.select(SettingControl::RadioGroup3, 1);
    setTimer1ForSpeedSentence();
    view_.RadioGroup3Enabled = false;
  } else {
    // Both sources are there: the current selection, the labels and the timer are left as they
    // are.
    view_.RadioGroup3Enabled = true;
  }
  showSentenceMessage(none, noSpeedShown_, alwaysShowMessage, kNoSpeedSentenceMessage);
  // Set only while activate() is running; a toggle in the lists has no report to fill.
  if (activation_ != nullptr) activation_->noSpeedSentence = none;
  return none;
}

// The counterpart for the wind: either MWV or VWR is enough. Returns whether neither is checked.
bool ConfigWindow::checkWindSentences(bool alwaysShowMessage) {
  SettingsStore &store = links_.store;
  const auto &controls = store.controls();
  const bool wind = checked(controls, kMwv) || checked(controls, kVwr);
  if (wind) {
    view_.RadioGroup2Enabled = true;
    // Repairs the empty selection that an earlier lack of wind sentences left behind; an item
    // already chosen is kept.
    if (controls.RadioGroup2 < 0) store.select(SettingControl::RadioGroup2, 0);
    if (!links_.host.sentenceListRed()) links_.recorder.timer1Enabled = true;
  } else {
    store.select(SettingControl::RadioGroup2, -1);
    view_.RadioGroup2Enabled = false;
    auto &labels = links_.recorder.labels;
    labels.label14Text.clear();
    labels.label16Text.clear();
    labels.label17Text = kNoWindDataLabel;
    links_.recorder.label18Text = kNoSpeedDataLabel;
    links_.recorder.timer1Enabled = false;
    InstrumentState &instruments = links_.instruments;
    instruments.awsText.clear();
    instruments.awaText.clear();
    instruments.twsText.clear();
    instruments.twaText.clear();
  }
  showSentenceMessage(!wind, noWindShown_, alwaysShowMessage, kNoWindSentenceMessage);
  if (activation_ != nullptr) activation_->noWindSentence = !wind;
  return !wind;
}

// Ties the low-current option to the heading sentence. Without it the box is cleared through the
// store, so the setting goes off as well as the display; when the sentence comes back the box is
// shown again but stays cleared.
void ConfigWindow::applyHdgRule() {
  SettingsStore &store = links_.store;
  if (checked(store.controls(), kHdg)) {
    view_.CheckBox5Visible = true;
    links_.mainLabels.ecourantEnabled = true;
  } else {
    store.select(SettingControl::CheckBox5, 0);
    view_.CheckBox5Visible = false;
    links_.mainLabels.ecourantEnabled = false;
  }
}

// Rewrites the labels that name the wind and the speed in use. The flag tells whether a missing
// speed source also empties the wind label: create() asks for that, close() does not.
void ConfigWindow::writeDataUsedLabels(bool noSpeedEmptiesWind) {
  const Settings &settings = links_.store.settings();
  links_.mainLabels.Label12 = settings.windData == 1 ? kApparentWindLabel : kRealWindLabel;
  auto &labels = links_.recorder.labels;
  switch (settings.speedSource) {
    case -1:
      if (noSpeedEmptiesWind) links_.mainLabels.Label12.clear();
      labels.label13Text.clear();
      labels.label15Text = kNoSpeedDataLabel;
      break;
    case 0:
      labels.label13Text = "Speedo";
      break;
    case 1:
      labels.label13Text = "GPS";
      break;
    default:
      break;
  }
}

// Called by the store once the setting has taken the item's value, so the labels can be built from
// the settings. Item 1 of RadioGroup5 stands for 3, for example, and the label reads "Dif sboat
// 3".
void ConfigWindow::selectionChanged(SettingControl control) {
  const Settings &settings = links_.store.settings();
  const auto &controls = links_.store.controls();
  MainWindowLabels &labels = links_.mainLabels;
  switch (control) {
    case SettingControl::RadioGroup2:
      if (controls.RadioGroup2 == 1) {
        // The apparent wind is used: the instrument's true wind is not.
        links_.instruments.twsText.clear();
        links_.instruments.twaText.clear();
      }
      break;
    case SettingControl::RadioGroup3:
      // An empty selection, -1, matches neither test and leaves the panel as it was.
      if (controls.RadioGroup3 == 0) view_.coefficientPanelVisible = true;
      if (controls.RadioGroup3 == 1) view_.coefficientPanelVisible = false;
      break;
    case SettingControl::RadioGroup5:
      labels.ecartv = "Dif sboat " + number(settings.maxBoatSpeedDiff);
      break;
    case SettingControl::RadioGroup6:
      labels.Label19 = "Avg / " + number(settings.averageSeconds);
      break;
    case SettingControl::RadioGroup1:
      labels.ecartvvent = "Dif swind " + number(settings.maxWindSpeedDiff);
      break;
    case SettingControl::RadioGroup7:
      labels.ecartdirvent = "Dif dirwind " + number(settings.maxWindDirDiff);
      break;
    case SettingControl::RadioGroup8:
      labels.pourcent = "% " + number(settings.newValuePercent);
      break;
    case SettingControl::CheckBox2:
      // The caption also depends on the timer, so it is built from the timer's state at this
      // moment.
      links_.host.enronofCaptionChanged(
          enronofCaptionForOnlyIfHigher(settings.onlyIfHigher == 1, links_.recorder.timer1Enabled));
      break;
    case SettingControl::RadioGroup4:  // exportFolder follows in the store
    case SettingControl::RadioGroup9:
    case SettingControl::CheckBox5:  // cr1 follows in the store
      break;
  }
}

void ConfigWindow::restartAveraging() { restartCollection(links_.recorder.measurement); }

// Applies the same source rules as the two sentence checks, but without their labels, timer
// changes, cleared readings and messages. With a wind sentence checked it just unlocks the group;
// an empty wind selection is filled by checkWindSentences, not here.
void ConfigWindow::applySentenceChoice(SettingsStore &store) {
  const auto &controls = store.controls();
  const bool gps = checked(controls, kRmcOrVtg);
  const bool speedo = checked(controls, kVhw);
  if (!gps && !speedo) {
    store.select(SettingControl::RadioGroup3, -1);
    view_.RadioGroup3Enabled = false;
  } else if (!gps) {
    store.select(SettingControl::RadioGroup3, 0);
    view_.RadioGroup3Enabled = false;
  } else if (!speedo) {
    store.select(SettingControl::RadioGroup3, 1);
    view_.RadioGroup3Enabled = false;
  } else {
    view_.RadioGroup3Enabled = true;
  }
  if (checked(controls, kMwv) || checked(controls, kVwr)) {
    view_.RadioGroup2Enabled = true;
  } else {
    store.select(SettingControl::RadioGroup2, -1);
    view_.RadioGroup2Enabled = false;
  }
}

// The hook the store calls; the bool overload does the work on links_.store. With false, the
// message appears when the sentences have newly gone missing, not at each activation.
void ConfigWindow::checkSpeedSentences(SettingsStore &store) {
  (void)store;
  checkSpeedSentences(false);
}

void ConfigWindow::checkWindSentences(SettingsStore &store) {
  (void)store;
  checkWindSentences(false);
}

// Passes on the name and the rate that were read at creation; close() later sets the name alone.
void ConfigWindow::configureSerialPort(const std::string &portName, int baudRate) {
  links_.port.setPortName(portName);
  links_.port.setBaudRate(baudRate);
}

}  // namespace halvane
