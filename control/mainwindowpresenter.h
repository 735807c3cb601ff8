// The main window's presenter: its controls, what it paints (view()), its click handlers, the
// activation, the mode change, the colours and the forwarding of the polar editor, all on the
// run (control/session.h) it is given.
//
// The windowed program creates one on its Session and forwards each main-window event to the
// method of the same name; the other windows get the narrow object they work on (their own
// logic, the run's values they show) and reach the presenter only through the clicks that
// belong to the main window.
//
// The first formActivate either asks for the boat name (a first start) or selects "Full auto
// recording". Every later activation (also after any dialog closes) reads the settings again
// and runs the port checks; a message that those checks show is shown once, and again only
// after its condition has cleared and come back, so closing the message box (which activates
// the window again) cannot start a loop of boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "control/boatpolars.h"
#include "control/editpolairelogic.h"
#include "control/mainwindow.h"
#include "control/session.h"
#include "displays/colours.h"
#include "types/recordingmode.h"
#include "types/settings.h"

namespace halvane {

// The colours used while no colour has been chosen: the surfaces' "Original" colours and
// eighteen curve colours that differ from each other, from the grid's black and from the
// background, light winds in cool colours and strong winds in warm ones.
ColourSlots readableColours();

class MainWindowPresenter : public EditorSession {
 public:
  // The presenter of the main window on `run`, which must outlive it.
  explicit MainWindowPresenter(Session &run);
  ~MainWindowPresenter() override;
  MainWindowPresenter(const MainWindowPresenter &) = delete;
  MainWindowPresenter &operator=(const MainWindowPresenter &) = delete;

  // Program start: the run's start (home folders, formCreate, the configuration window's
  // creation), then the window's own part of its creation (its groups, the colours painted).
  void start();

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

  // Buttons of the main window.
  void bitBtn3Click();         // "Conf": the configuration window, modal
  void label25Click();         // "Port COM  :": the configuration window's port group only
  void button1Click();         // "+": the sentence viewer
  void stopnmeaClick();        // stops a replay, as "Stop" does
  void panel1Click();          // makes the table visible
  void stringGrid1DblClick();  // in "Manual Edit": as "Edit and modify this polar"
  void bitBtn7Click();         // "Regate mode"
  void ecourantClick();        // "Edit the current": toggles the current window
  // "Motoring": the switch turned on or off, while "Leave out motoring" is ticked.
  void motoringClick();
  void bitBtn1Click();  // "Hellp"
  void bitBtn5Click();  // "Edit and modify this polar"
  void bitBtn8Click();  // "Edit a new polar"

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
  void bitBtn2Click();                           // "OK": loads the polar named by the list
  void comboBox1Change(std::string_view entry);  // another entry picked in the list
  void button2Click();                           // "Load an existing polar"
  void radioGroup1Click(SeaState state);         // a sea state chosen
  void rename1Click(bool textSelected);          // "Rename" of the list's menu
  void boatNameWindowCreate();                   // Tnomboat created: the name read and shown
  void boatNameSaveClick();                      // "Save" of the boat-name window
  void boatNameWindowClose();                    // the boat-name window closed

  // The polar editor Teditpol, opened modally by "Edit and modify this polar" (the current
  // polar) and "Edit a new polar". Its window forwards its buttons here; each runs the editor's
  // operation on the run's polars and table and shows the failures of its saves in the
  // problem line. The host gives the file dialog and the curve-list refresh; without one no
  // file is ever chosen.
  EditorWindow &editorWindow() override { return editorWindow_; }
  const Settings &editorSettings() const override { return run_.settings(); }
  void setEditorHost(EditorHost *host) override { editorHost_ = host; }
  EditorHost *editorHost() const override { return editorHost_; }
  void editorOktypeClick() override;
  void editorTransformClick() override;
  void editorSaveClick() override;
  void editorInitialiserClick() override;
  void editorSupprimerClick() override;
  void editorRenampClick() override;
  void editorInterpolateToggled(bool checked) override;
  bool editorAskYesNo(std::string_view question) override {
    return run_.platform().askYesNo(kApplicationTitle, question);
  }

  // What the main window paints now.
  MainWindowView view() const;

  // The window's timers and the link's events, handed to the run.
  void timer1Tick() { run_.timer1Tick(); }
  void timer2Tick() { run_.timer2Tick(); }
  void replayTick() { run_.replayTick(); }
  void linkBytesReceived(std::string_view bytes) { run_.linkBytesReceived(bytes); }
  void linkConnected() { run_.linkConnected(); }
  void linkLost() { run_.linkLost(); }

  // What the window paints beside its view: the polar table, the hover text of a cell, the
  // colour slots and whether a replay runs (the "Stop" button); and the polar list's text it
  // edits.
  const PolarTable &table() const { return run_.table(); }
  std::string cellEvidenceText(int column, int row) { return run_.cellEvidenceText(column, row); }
  ColourSlots &colours() { return run_.settings().colours; }
  bool replayActive() const { return run_.sources().replayActive(); }
  std::string &polarListText() { return run_.choice().ComboBox1Text; }
  Platform &platform() { return run_.platform(); }

  // The run this presenter shows.
  Session &run() { return run_; }
  const Session &run() const { return run_; }
  // The main window's own controls, the curve choice of "Show graphics", the colours the
  // windows paint now, and the state of the colour, boat-name and rename windows.
  MainWindowControls &controls() { return controls_; }
  const MainWindowControls &controls() const { return controls_; }
  ShowGraphics &showGraphics() { return showGraphics_; }
  const ShowGraphics &showGraphics() const { return showGraphics_; }
  SurfaceColours &surfaces() { return surfaces_; }
  const SurfaceColours &surfaces() const { return surfaces_; }
  ColourWindow &colourWindow() { return colourWindow_; }
  BoatNameWindow &boatNameWindow() { return boatNameWindow_; }
  RenameWindow &renameWindow() { return renameWindow_; }
  // The links of the polar choice's operations to the run's state.
  PolarChoiceLinks polarLinks();

  std::uint8_t activationCount = 0;  // activations of the main window; 1 marks the first

 private:
  class PolarHost;

  void runActivation();
  void modeChange();
  // Runs one editor operation with its links to the run's state.
  void withEditorLinks(const std::function<void(EditorLinks &)> &action);
  void loadListedPolar();
  void reportBoatName(const BoatNameSaveResult &result);

  Session &run_;
  MainWindowControls controls_;
  ShowGraphics showGraphics_;
  SurfaceColours surfaces_;
  ColourWindow colourWindow_;
  BoatNameWindow boatNameWindow_;
  RenameWindow renameWindow_;
  EditorWindow editorWindow_;
  EditorHost *editorHost_ = nullptr;
  std::unique_ptr<PolarHost> polarHost_;

  // Activation: nested activations (a dialog closing inside one) run once it has ended.
  bool activating_ = false;
  bool activationPending_ = false;
  bool quitting_ = false;  // the application was told to end: no further activation
};

}  // namespace halvane
