/*
 * Turns the main window's events into calls on the session, the polar choice and the editor, and
 * assembles from their state the values the window paints. State is shared through run_ and
 * controls_: handlers write it, hand save and load results to run_'s report functions, and view()
 * copies it without changing anything. A mode change, whether from a click, an activation, the
 * session's callback or the polar choice, ends in modeChange(), which loads the matching polar.
 * start() has to come before the first formActivate(), because it would overwrite what
 * modeChange() has set.
 */
#include "control/mainwindowpresenter.h"

#include "nmea/calchaine.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

// The enumerator's value is the index into the four suffixes, without a range check, so a new mode
// needs an entry in kModeSuffixes as well.
std::size_t modeIndex(RecordingMode mode) { return static_cast<std::size_t>(mode); }

}  // namespace

// What the polar choice asks of the main window.
class MainWindowPresenter::PolarHost final : public PolarChoiceHost {
 public:
  explicit PolarHost(MainWindowPresenter &presenter) : s_(presenter) {}
  RecordingMode mode() const override {
    // There is no mode before the first activation; the polar choice then sees Full auto, the mode
    // an ordinary first activation sets.
    return s_.run_.controls().mode.value_or(RecordingMode::FullAuto);
  }
  void showMessage(std::string_view text) override {
    s_.run_.platform().showMessage(escapeControlBytes(text));
  }
  bool askYesNo(std::string_view text) override {
    return s_.run_.platform().askYesNo(kApplicationTitle, text);
  }
  void showRenameWindowModal(RenameWindow &) override {
    // The argument is not needed here: the platform knows the window by its id, and its state is
    // the presenter's own renameWindow_.
    s_.run_.platform().showModal(WindowId::Rename);
  }
  void dessinegraphe() override { s_.run_.refreshDiagram(); }
  // Takes the same path as a click on the mode group, so the whole of modeChange(), including its
  // load, runs before the polar choice function that asked for it goes on.
  void selectFullAuto() override { s_.radioGroup2Click(RecordingMode::FullAuto); }

 private:
  MainWindowPresenter &s_;
};

// PolarHost receives *this while the presenter is still being built; that works because its
// constructor only stores the reference.
MainWindowPresenter::MainWindowPresenter(Session &run)
    : run_(run), polarHost_(std::make_unique<PolarHost>(*this)) {
  run_.setModeChange([this] { modeChange(); });
}

// The callback captures this and the session is only referenced, so it may live longer than the
// presenter; an empty function keeps it from calling a destroyed object.
MainWindowPresenter::~MainWindowPresenter() { run_.setModeChange({}); }

void MainWindowPresenter::start() {
  run_.start();
  // The window's own part of its creation.
  controls_.diagramMayMovePoints = true;
  controls_.BitBtn2Visible = false;
  controls_.seaStateVisible = true;
  controls_.StringGrid1Visible = true;
  controls_.StringGrid1Enabled = false;
  applyColours();
}

// Runs one activation at a time. quitting_ is tested again before each rerun, since an activation
// can itself decide to quit.
void MainWindowPresenter::formActivate() {
  if (quitting_) return;
  // A dialog that closes during an activation activates the window again; that activation
  // runs once this one has ended, instead of inside it.
  if (activating_) {
    activationPending_ = true;
    return;
  }
  activating_ = true;
  runActivation();
  // The limit keeps a dialog that opens at each activation from looping here: one run and at most
  // three reruns, so four in all. A request still pending after that is dropped below.
  for (int rerun = 0; activationPending_ && !quitting_ && rerun < 3; ++rerun) {
    activationPending_ = false;
    runActivation();
  }
  activationPending_ = false;
  activating_ = false;
}

void MainWindowPresenter::runActivation() {
  run_.reportSettingsFailures({run_.settingsStore().liretypepol()});
  // Saturates instead of wrapping, so that a long run never counts a first activation again.
  if (activationCount < 255) ++activationCount;
  run_.reportSettingsFailures({run_.settingsStore().lirelenom()});

  // The name is asked for only at the first activation; a later one with an empty name takes the
  // ordinary path below.
  if (run_.settings().boatName.empty() && activationCount == 1) {
    run_.platform().showModal(WindowId::BoatName);
    if (run_.settings().boatName.empty()) {
      run_.platform().showMessage(kNameRequiredMessage);
      run_.platform().quitApplication();
      quitting_ = true;
    }
    run_.reportSave(
        createBoatPolars(run_.polars(), run_.table(), run_.settings().boatName, run_.settings()));
    run_.forgetEvidence();
    run_.polars().polarName = run_.settings().boatName;
    // A new boat starts in Manual Edit. The mode has to be stored before modeChange(), which takes
    // no argument and returns at once when none is set.
    run_.controls().mode = RecordingMode::ManualEdit;
    modeChange();
    run_.settingsStore().itemChosen(SettingControl::RadioGroup4);
    bitBtn3Click();
    // The port checks and the caption are left to the next activation, which the closing dialogs
    // ask for. activationCount is then 2, so the first-start block below is skipped and the mode
    // stays Manual Edit.
    return;
  }

  controls_.Rename1Visible = false;
  if (activationCount == 1) {
    run_.controls().mode = RecordingMode::FullAuto;
    modeChange();
    run_.polars().polarName = run_.settings().boatName;
    const ReadResult read = lire1(run_.polars(), run_.table());
    run_.reportRead(read);
    if (read.problem && read.problem->kind == FileProblemKind::refused) {
      // The boat's file is no polar (the mode's load above has said so): nothing is recorded
      // onto it.
      run_.polars().polarName.clear();
    }
    run_.choice().modeSuffix = kModeSuffixes[modeIndex(RecordingMode::FullAuto)];
    // modeChange() has just filled these from ComboBox1Text; they are set again so that the first
    // display names the boat's own polar.
    run_.choice().displayedPolarName = run_.settings().boatName;
    run_.choice().nompolaireText = std::string(kPolarOfText) + run_.settings().boatName;
    run_.choice().Image1Visible = true;
  }

  run_.controls().labels.Label12 = run_.settings().windData == 0 ? "Real" : "Apparent";
  // Comes after Label12 has been written, because the case without a speed source clears that
  // label again. A value other than -1, 0 or 1 leaves the labels as they were.
  switch (run_.settings().speedSource) {
    case -1:
      run_.controls().labels.Label12.clear();
      run_.recorder().labels.label13Text.clear();
      run_.recorder().labels.label17Text = kNoWindDataText;
      run_.recorder().label18Text = kNoSpeedDataText;
      // The first activation's modeChange() has just started the tick; without a speed source it
      // is stopped again.
      run_.recorder().timer1Enabled = false;
      break;
    case 0:
      run_.recorder().labels.label13Text = "Speedo";
      break;
    case 1:
      run_.recorder().labels.label13Text = "GPS";
      break;
    default:
      break;
  }
  run_.choice().Image1Visible = run_.choice().displayedPolarName == run_.settings().boatName;
  // Within this class the caption is put together only here, so a new mode or polar reaches it at
  // the next activation. A boat "Alba" in the first mode gives "Polar of Alba Full auto".
  run_.choice().caption =
      std::string(kPolarOfText) + run_.choice().displayedPolarName + run_.choice().modeSuffix;

  run_.configurationActivate();
  run_.portChecks();
  applyColours();
}

// Stops the recording tick before the window closes and then lets the close go on in every case;
// the saving is done in formClose().
bool MainWindowPresenter::formCloseQuery() {
  run_.recorder().timer1Enabled = false;
  return true;
}

void MainWindowPresenter::formClose() {
  run_.sources().viewer().closed();
  // The surfaces hold the colours in use, so they have to be gathered into the settings before
  // saveColours() writes them; in the other order, changes since the last gathering would be lost.
  collectColours(surfaces_, run_.settings().colours);
  run_.reportSettingsFailures({run_.settingsStore().saveColours()});
  run_.saveCurrentPolar();
  run_.recorder().timer1Enabled = false;
  run_.port().close();
  run_.platform().quitApplication();
  // From here on formActivate() returns at once, so an activation that arrives during the shutdown
  // opens no dialog.
  quitting_ = true;
}

void MainWindowPresenter::radioGroup2Click(RecordingMode mode) {
  run_.controls().mode = mode;
  modeChange();
}

// Sets up the window for the mode in run_.controls() and loads its polar. The order matters: first
// the name in ComboBox1Text, then the load, then the displayed name taken from that text. The
// session's callback may come before a mode exists; nothing happens then.
void MainWindowPresenter::modeChange() {
  if (!run_.controls().mode) return;
  const RecordingMode mode = *run_.controls().mode;
  const bool manual = mode == RecordingMode::ManualEdit;
  // front() on an empty list is undefined, so an empty list gives an empty name.
  const auto firstEntry = [this] {
    return run_.polars().polarList.empty() ? std::string() : run_.polars().polarList.front();
  };

  controls_.BitBtn7Visible = !manual;
  controls_.diagramMayMovePoints = manual;
  controls_.legendVisible = manual;
  controls_.Rename1Visible = manual;
  // Manual Edit stops the tick and shows the recording as stopped before its polar is loaded, so
  // no tick writes into the polar being edited.
  if (manual) {
    run_.recorder().timer1Enabled = false;
    run_.showRecordingStopped();
  }
  switch (mode) {
    case RecordingMode::FullAuto:
      run_.choice().ComboBox1Text =
          seaStatePolarName(run_.settings().boatName, run_.choice().RadioGroup1);
      break;
    case RecordingMode::AutoWithChoice:
    case RecordingMode::ManualEdit:
      run_.choice().ComboBox1Text = firstEntry();
      break;
    case RecordingMode::AutoWithConfirmation: {
      // This mode starts from the boat's name and then applies the selected sea state, as a click
      // on the sea state group would. The load common to all modes still follows below.
      run_.choice().ComboBox1Text = run_.settings().boatName;
      PolarChoiceLinks links = polarLinks();
      run_.reportLoad(seaStateChosen(links, run_.choice().RadioGroup1));
      break;
    }
  }
  run_.choice().modeSuffix = kModeSuffixes[modeIndex(mode)];
  controls_.dataUsedVisible = !manual;
  controls_.seaStateVisible =
      mode == RecordingMode::FullAuto || mode == RecordingMode::AutoWithConfirmation;
  controls_.modifyPolarVisible = manual;
  controls_.loadPolarVisible = mode != RecordingMode::FullAuto;
  // Full auto leaves this button as the mode before it did: still shown after Manual Edit, still
  // hidden after either of the other two automatic modes.
  if (mode != RecordingMode::FullAuto) controls_.BitBtn8Visible = manual;
  controls_.StringGrid1Enabled = true;

  loadListedPolar();
  if (manual) {
    run_.platform().hideWindow(WindowId::Regatta);
  } else {
    // The tick starts in each automatic mode, whatever the port's state; the running looks and the
    // list colour also need a lime port label.
    run_.recorder().timer1Enabled = true;
    if (run_.sources().controls().Label23 == PortLabelColour::Lime) {
      run_.controls().enronofLook = RecordingLook::Running;
      run_.controls().enronofText = enronofCaption(true, run_.settings().onlyIfHigher != 0);
      run_.controls().nompolaireLook = RecordingLook::Running;
      run_.sources().sentenceList().setColour(SentenceListColour::Silver);
    }
  }

  // Read after the loads, so that the label, the image and the next caption follow whatever text
  // they left in ComboBox1Text.
  run_.choice().displayedPolarName = run_.choice().ComboBox1Text;
  run_.choice().Image1Visible =
      isBoatPolar(run_.choice().displayedPolarName, run_.settings().boatName);
  run_.choice().nompolaireText = std::string(kPolarOfText) + run_.choice().displayedPolarName;
}

void MainWindowPresenter::loadListedPolar() {
  PolarChoiceLinks links = polarLinks();
  run_.reportLoad(loadChosenPolar(links));
}

// Shared by both ways of ending the boat name window, its save button and its closing, so that the
// saves and the points are handled alike.
void MainWindowPresenter::reportBoatName(const BoatNameSaveResult &result) {
  // The polars made afresh have had their former points set aside.
  run_.forgetEvidence();
  for (const SaveResult &save : result.saves) run_.reportSave(save);
  if (result.nameFile.failed()) run_.reportSettingsFailures({result.nameFile});
}

// Bundles what the polar choice functions work on. Callers build it afresh for each action instead
// of keeping it.
PolarChoiceLinks MainWindowPresenter::polarLinks() {
  return PolarChoiceLinks{run_.polars(), run_.table(),           run_.settingsStore(),
                          run_.choice(), run_.controls().labels, *polarHost_};
}

void MainWindowPresenter::bitBtn2Click() { loadListedPolar(); }

void MainWindowPresenter::comboBox1Change(std::string_view entry) {
  PolarChoiceLinks links = polarLinks();
  // Picking an entry yields two results, a save and a load; they are reported separately and in
  // that order, so a failed save is not hidden behind the load.
  const auto [save, load] = polarPicked(links, entry);
  run_.reportSave(save);
  run_.reportLoad(load);
}

void MainWindowPresenter::button2Click() { loadAnotherPolar(run_.choice()); }

void MainWindowPresenter::radioGroup1Click(SeaState state) {
  PolarChoiceLinks links = polarLinks();
  run_.reportLoad(seaStateChosen(links, state));
}

// The editor's rename uses the same renameWindow_, so what one of them leaves in it is there for
// the other.
void MainWindowPresenter::rename1Click(bool textSelected) {
  PolarChoiceLinks links = polarLinks();
  const ConfigWindowView &config = run_.configWindow().view();
  const RenameClickResult result =
      renameClicked(links, renameWindow_, textSelected, config.CheckBox1);
  run_.evidenceRecorder().follow({});  // the points file may have moved with the polar
  if (result.load) run_.reportLoad(*result.load);
}

void MainWindowPresenter::boatNameWindowCreate() {
  PolarChoiceLinks links = polarLinks();
  run_.reportSettingsFailures({boatNameWindowCreated(links, boatNameWindow_)});
}

void MainWindowPresenter::boatNameSaveClick() {
  PolarChoiceLinks links = polarLinks();
  reportBoatName(boatNameSaved(links, boatNameWindow_));
}

void MainWindowPresenter::boatNameWindowClose() {
  PolarChoiceLinks links = polarLinks();
  // Closing can end without a result; then nothing was saved, and the recorded points must not be
  // forgotten.
  if (const auto result = boatNameWindowClosed(links)) reportBoatName(*result);
}

// Toggles recording, for an open port or a replay. Without either, the message appears in every
// mode; Manual Edit with a source running ignores the click silently.
void MainWindowPresenter::enronofClick() {
  const bool sourceRuns = run_.portOpenOrReplay();
  if (run_.modeIs(RecordingMode::ManualEdit) || !sourceRuns) {
    if (!sourceRuns) run_.platform().showMessage(kSelectPortMessage);
    return;
  }
  if (run_.controls().enronofLook == RecordingLook::Running) {
    // Pausing clears recordingOn but leaves timer1Enabled alone. Starting sets both, because the
    // tick may have been stopped elsewhere, for instance by an activation without a speed source.
    run_.recordingOn = false;
    run_.showRecordingStopped();
  } else {
    run_.recordingOn = true;
    run_.recorder().timer1Enabled = true;
    run_.showRecordingStarted();
  }
}

void MainWindowPresenter::motoringClick() {
  // The same condition as motoringEnabled in view(), tested again so that a click that arrives
  // with the option off changes nothing.
  if (run_.settings().motoring.leaveOut == 0) return;
  run_.motoringClick();
}

void MainWindowPresenter::nompolaireClick() {
  // A replay does not count here: only the serial port.
  if (run_.modeIs(RecordingMode::ManualEdit) || !run_.port().isOpen()) return;
  // Tests the label's own look, which can differ from the button's: with the label green and the
  // button red, a click here asks whether to stop, while one on the button starts. Only stopping
  // needs a confirmation.
  if (run_.controls().nompolaireLook != RecordingLook::Running) {
    run_.recordingOn = true;
    run_.recorder().timer1Enabled = true;
    run_.showRecordingStarted();
  } else if (run_.platform().askYesNo(kApplicationTitle, kStopRecordingQuestion)) {
    run_.recordingOn = false;
    run_.showRecordingStopped();
  }
}

void MainWindowPresenter::bitBtn3Click() { run_.platform().showModal(WindowId::Configuration); }

void MainWindowPresenter::label25Click() {
  run_.configWindow().showPortSectionOnly();
  run_.platform().showModal(WindowId::Configuration);
  // Has to follow the modal call: the other sections are hidden just for this opening, and
  // bitBtn3Click() shows the same window expecting all of them.
  run_.configWindow().showAllSections();
}

void MainWindowPresenter::button1Click() {
  run_.sources().viewer().open();
  run_.platform().showWindow(WindowId::Viewer);
}

void MainWindowPresenter::stopnmeaClick() { run_.sources().stop(run_.port(), run_.platform()); }

void MainWindowPresenter::panel1Click() { controls_.StringGrid1Visible = true; }

void MainWindowPresenter::stringGrid1DblClick() {
  // The editor of the current polar from the table in every mode, not only in "Manual Edit".
  bitBtn5Click();
}

void MainWindowPresenter::bitBtn7Click() {
  // The window is told whether Manual Edit is on at this moment; a later change to that mode hides
  // it in modeChange().
  run_.regatta().openFromMainWindow(run_.modeIs(RecordingMode::ManualEdit));
  run_.platform().showWindow(WindowId::Regatta);
}

void MainWindowPresenter::ecourantClick() {
  // Asks the platform instead of keeping a flag, so the toggle stays right when the window was
  // closed by other means.
  if (run_.platform().windowVisible(WindowId::Current)) {
    run_.platform().hideWindow(WindowId::Current);
  } else {
    run_.platform().showWindow(WindowId::Current);
  }
}

void MainWindowPresenter::bitBtn1Click() { run_.platform().showWindow(WindowId::Help); }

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

// Lends the editor functions their links for one action. noHost, links and editor live on this
// stack frame, so the action must not keep a reference to them after it returns.
void MainWindowPresenter::withEditorLinks(const std::function<void(EditorLinks &)> &action) {
  NoEditorHost noHost;
  PolarChoiceLinks links = polarLinks();
  EditorLinks editor{links, editorHost_ != nullptr ? *editorHost_ : noHost, renameWindow_};
  action(editor);
}

void MainWindowPresenter::bitBtn5Click() {
  // The editor is filled before it is shown, and the links are gone again by the time the modal
  // window opens; each button in it builds its own.
  withEditorLinks([this](EditorLinks &links) { editorInitCurrent(editorWindow_, links); });
  run_.platform().showModal(WindowId::Editor);
}

void MainWindowPresenter::bitBtn8Click() {
  editorInitNew(editorWindow_);
  run_.platform().showModal(WindowId::Editor);
}

void MainWindowPresenter::editorOktypeClick() {
  withEditorLinks([this](EditorLinks &links) { oktypeClick(editorWindow_, links); });
}

void MainWindowPresenter::editorTransformClick() {
  withEditorLinks([this](EditorLinks &links) { transformClick(editorWindow_, links); });
}

void MainWindowPresenter::editorSaveClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorSaveResult result = editorSave(editorWindow_, links);
    run_.forgetEvidence();  // the saved polar's points may have been set aside
    if (result.load) run_.reportLoad(*result.load);
    for (const SaveResult &save : result.saves) run_.reportSave(save);
  });
}

void MainWindowPresenter::editorInitialiserClick() {
  withEditorLinks([this](EditorLinks &links) {
    // An empty result means that nothing was emptied, so the points are kept and there is no save
    // to report.
    if (const auto saved = editorInitialise(editorWindow_, links)) {
      run_.forgetEvidence();  // the emptied polar's points have been set aside
      run_.reportSave(*saved);
    }
  });
}

void MainWindowPresenter::editorSupprimerClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorDeleteResult result = editorDelete(editorWindow_, links);
    // The points file no longer exists under this polar, so the recorder is detached from it
    // before the load is reported.
    run_.evidenceRecorder().follow({});  // the points file went with the polar
    if (result.load) run_.reportLoad(*result.load);
  });
}

void MainWindowPresenter::editorRenampClick() {
  withEditorLinks([this](EditorLinks &links) {
    const EditorRenameResult result = editorRename(editorWindow_, links);
    run_.evidenceRecorder().follow({});  // the points file moved with the polar
    if (result.load) run_.reportLoad(*result.load);
  });
}

void MainWindowPresenter::editorInterpolateToggled(bool checked) {
  withEditorLinks([this, checked](EditorLinks &links) {
    const SettingsFileResult written = interpolateClick(links, checked);
    // A failed write is reported, but the import is still placed again below, so the table follows
    // the box even when the setting could not be stored.
    if (written.failed()) run_.reportSettingsFailures({written});
    // A polar already placed from an import is placed again as the box now says.
    placeImportAgain(editorWindow_, links);
  });
}

void MainWindowPresenter::colourSettingsClick() {
  colourWindow_.colourWindowMode = 0;
  run_.platform().showModal(WindowId::Colours);
  // Gathers the chosen colours into the settings once the window has closed; formClose() gathers
  // them again and writes them to the file.
  collectColours(surfaces_, run_.settings().colours);
}

// Paints the surfaces from the settings and returns whether the colours had to be filled in. All
// slots zero would mean black everywhere, so that case counts as unset. The readable colours are
// stored in the settings too, so a second call returns false.
bool MainWindowPresenter::applyColours() {
  const bool allZero = run_.settings().colours == ColourSlots{};
  if (allZero) run_.settings().colours = readableColours();
  lescouleursenr(run_.settings().colours, surfaces_);
  return allZero;
}

ColourSlots readableColours() {
  // The 18 curve colours go in steps of 2 knots: index 0 is 2 knots, index 4 is 10 knots and index
  // 17 is 36 knots.
  ColourSlots slots;
  // 0x00BBGGRR, from 2 knots (blue) to 36 knots (dark red).
  slots.curveColours = {0xC08000, 0xFF0000, 0xFF8000, 0xC0C000, 0x808000, 0x008000,
                        0x00A060, 0x00C000, 0x40A080, 0x008080, 0x0080C0, 0x0060FF,
                        0x0000FF, 0x4000C0, 0x800080, 0xC000C0, 0x000080, 0x202060};
  // These are pointers into the local slots, so writing through them fills the object returned
  // below. kOriginalSurfaceColours must have at least as many entries, in the same order.
  const auto surfaces = surfaceSlots(slots);
  for (std::size_t row = 0; row < surfaces.size(); ++row) {
    *surfaces[row] = kOriginalSurfaceColours[row];
  }
  return slots;
}

// Builds a complete copy at each call, so the window can paint it after the session has moved on.
// A field not assigned here keeps its default from MainWindowView.
MainWindowView MainWindowPresenter::view() const {
  MainWindowView v;
  v.caption = run_.choice().caption;
  v.RadioGroup2 = run_.controls().mode ? static_cast<int>(*run_.controls().mode) : -1;
  v.RadioGroup1 = static_cast<int>(run_.choice().RadioGroup1);

  v.enronofCaption = run_.controls().enronofText;
  v.enronofFontColour = recordingLookColour(run_.controls().enronofLook);
  // The hint follows the caption the button shows, not its colour, so the two texts agree even
  // when the look differs.
  v.enronofHint = run_.enronofShowsRunningCaption() ? kTurnOffHint : kTurnOnHint;
  v.nompolaireText = run_.choice().nompolaireText;
  v.nompolaireFontColour = recordingLookColour(run_.controls().nompolaireLook);

  v.Label23 = run_.configControls().Label23;
  // The enumerator's value is itself the colour, so the cast needs no table; the sentence list's
  // colour below works the same way.
  v.Label23Colour = static_cast<std::int32_t>(run_.sources().controls().Label23);
  const SentenceList &list = run_.sources().sentenceList();
  v.ListBox1.assign(list.entries().begin(), list.entries().end());
  v.ListBox1Colour = static_cast<std::int32_t>(list.colour());

  const MeasurementLabels &m = run_.recorder().labels;
  v.Label12 = run_.controls().labels.Label12;
  v.Label13 = m.label13Text;
  v.Label14 = m.label14Text;
  v.Label15 = m.label15Text;
  v.Label16 = m.label16Text;
  v.Label17 = m.label17Text;
  v.Label18 = run_.recorder().label18Text;
  v.vmoypourcent = m.vmoypourcentText;
  v.anglemoyvent = m.anglemoyventText;
  v.vmoyvent = m.vmoyventText;
  v.vmoy = m.vmoyText;
  v.anglemoyventColour = m.anglemoyventColour;
  v.vmoyventColour = m.vmoyventColour;

  const MainWindowLabels &l = run_.controls().labels;
  v.rangeswind = l.rangeswind;
  v.rangedwind = l.rangedwind;
  v.pourcent = l.pourcent;
  v.Label19 = l.Label19;
  v.ecartv = l.ecartv;
  v.ecartvvent = l.ecartvvent;
  v.ecartdirvent = l.ecartdirvent;
  v.nboat = l.nboat;
  v.cr1Visible = run_.configControls().cr1Visible;

  v.BitBtn7Visible = controls_.BitBtn7Visible;
  v.dataUsedVisible = controls_.dataUsedVisible;
  v.seaStateVisible = controls_.seaStateVisible;
  v.modifyPolarVisible = controls_.modifyPolarVisible;
  v.loadPolarVisible = controls_.loadPolarVisible;
  v.BitBtn8Visible = controls_.BitBtn8Visible;
  // The defaults in MainWindowView are disabled, so the buttons whose windows can be opened have
  // to be enabled explicitly here and below.
  v.BitBtn5Enabled = true;  // the polar editor
  v.BitBtn8Enabled = true;
  v.BitBtn2Visible = controls_.BitBtn2Visible;
  v.Rename1Visible = controls_.Rename1Visible;
  v.Image1Visible = run_.choice().Image1Visible;
  v.StringGrid1Visible = controls_.StringGrid1Visible;
  v.StringGrid1Enabled = controls_.StringGrid1Enabled;

  v.ComboBox1Items = run_.polars().polarList;
  v.ComboBox1Text = run_.choice().ComboBox1Text;
  v.ComboBox1Enabled = run_.choice().ComboBox1Enabled;
  v.Button2Visible = run_.choice().Button2Visible;
  v.BitBtn2FontColour = run_.choice().BitBtn2FontBlack ? kColourBlack : kColourNavy;

  v.ecourantFontColour = run_.current().ecourantColour;
  v.BitBtn1Enabled = true;
  v.BitBtn7Enabled = true;
  v.ecourantEnabled = run_.controls().labels.ecourantEnabled;
  v.motoringEnabled = run_.settings().motoring.leaveOut != 0;
  // The switch may still be on while the option is off; the button then appears released, and
  // pressed again once the option returns.
  v.motoringOn = v.motoringEnabled && run_.motoringSwitch;
  // The order sets the priority: option off, then switch on, then engine running. With the switch
  // on and the engine running, the hint therefore says how to switch it off again.
  if (!v.motoringEnabled) {
    v.motoringHint =
        "Tick \"Leave out motoring\" in Conf to leave out what is recorded under engine";
  } else if (v.motoringOn) {
    v.motoringHint = "Motoring: no average counts. Click again once the sails are up";
  } else if (run_.motoringGate().engine() == EngineState::Running) {
    v.motoringHint = "The engine runs: no average counts";
  } else {
    v.motoringHint = "Click while motoring: no average counts until the sails are up again";
  }
  v.problemText = run_.controls().problemText;
  v.coloursEnabled = true;

  // The three timers have different owners: the recorder, the session and the sources. The window
  // starts and stops its own timers from these values at each render.
  v.Timer1Enabled = run_.recorder().timer1Enabled;
  v.Timer2Enabled = run_.timer2Enabled;
  v.timerlecturenmeaEnabled = run_.sources().controls().timerlecturenmeaEnabled;
  return v;
}

}  // namespace halvane
