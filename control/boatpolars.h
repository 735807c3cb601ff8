// The boat's polars: the sea states, the choice of the polar to load, the boat-name window
// and the renaming of a polar.
//
// A boat has one polar per sea state, named after it: the boat name alone for "Typical", and
// the boat name followed by " quiet sea", " rough sea" or " roughest sea". These boat polars
// are never renamed.
//
// Loading a polar never writes one polar's values under another polar's name: a listed polar
// whose file has gone missing or cannot be read is refused with a message naming the file,
// and the polar in use stays as it was. A boat polar that has no file yet is not refused: it
// starts empty and the save that ends the load creates it.
//
// The windows render PolarChoice, BoatNameWindow and RenameWindow and forward their clicks
// here; messages, the Yes/No question and the modal rename window go through
// PolarChoiceHost. Every save hands its SaveResult back, for the main window to show its
// failures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/settingsstore.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "types/mainwindowlabels.h"
#include "types/recordingmode.h"
#include "types/seastate.h"

namespace halvane {

// "", " quiet sea", " rough sea" or " roughest sea".
std::string_view seaStateSuffix(SeaState state);

// The boat's polar for a sea state: boatName + the suffix.
std::string seaStatePolarName(std::string_view boatName, SeaState state);

// True when name is boatName, or boatName followed by one of the three sea-state suffixes
// (exact, case-sensitive).
bool isBoatPolar(std::string_view name, std::string_view boatName);

// The caption suffix that loading a polar sets from the mode: " Full auto",
// " Auto with choice", " Auto with  confirmation" (two blanks, as the load has always written
// it), " Manual Edit".
std::string_view loadModeSuffix(RecordingMode mode);

// The main window's "Load a polar" and "Sea state" groups and the current polar's name as the
// main window shows it.
struct PolarChoice {
  std::string ComboBox1Text;     // the list's text: the polar that OK loads
  bool ComboBox1Enabled = true;  // disabled after a pick until "Load an existing polar"
  bool Button2Visible = false;   // "Load an existing polar"
  bool BitBtn2FontBlack = true;  // "OK": black once a load ran
  SeaState RadioGroup1 = SeaState::Typical;

  std::string displayedPolarName;  // normally the current polar
  std::string modeSuffix;
  std::string caption;         // the main window's caption
  std::string nompolaireText;  // "Polar of " + displayedPolarName
  bool Image1Visible = false;  // the boat mark: the displayed polar is a boat polar

  bool operator==(const PolarChoice &) const = default;
};

// The boat-name window Tnomboat: caption "Boat Name", the edit "Boat Name ", "Save".
struct BoatNameWindow {
  std::string LabeledEdit1;   // the name being typed
  bool closedWithOk = false;  // set when a save closed the window
};

// The rename window Trenampol.
struct RenameWindow {
  std::string caption = "Rename a polar";
  std::string nname;              // "The new name"; kept from one use to the next
  bool CheckBox1 = false;         // "Rename also in": the copy in the export folder too
  bool CheckBox1Visible = false;  // only while "send them  to...." is ticked
  std::string CheckBox1Caption = "Rename also in";
  bool Button1Visible = false;  // "OK", only while nname is not empty
  bool confirmed = false;       // closed with OK; cleared each time it is shown
};

// What loading a polar asks of the rest of the program.
class PolarChoiceHost {
 public:
  virtual ~PolarChoiceHost() = default;
  virtual RecordingMode mode() const = 0;
  // A message box with one OK button.
  virtual void showMessage(std::string_view text) = 0;
  // A warning with Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view text) = 0;
  // Shows the rename window modally (after renameWindowActivated) and returns once it has
  // closed; the window edits `window`.
  virtual void showRenameWindowModal(RenameWindow &window) = 0;
  // Redraws the polar diagram (dessinegraphe).
  virtual void dessinegraphe() {}
  // The recording mode becomes Full auto and the main window's mode change runs.
  virtual void selectFullAuto() {}
};

// What the polar choice works on; all must outlive the calls.
struct PolarChoiceLinks {
  PolarStore &polars;  // the folder, polarName and the list ComboBox1
  PolarTable &table;
  SettingsStore &store;  // boatName and the export settings; the boat-name file
  PolarChoice &choice;
  MainWindowLabels &mainLabels;  // nboat
  PolarChoiceHost &host;
};

struct LoadResult {
  enum class Outcome : std::uint8_t {
    Nothing,  // the list's text is empty
    Loaded,   // read from its file
    Started,  // a boat polar with no file yet: started empty, created by the save
    Refused,  // the file is missing or unreadable, or the name cannot be a file name
  };
  Outcome outcome = Outcome::Nothing;
  std::string message;  // the refusal, as shown
  SaveResult save;      // the save that ends a load
};

// "OK" of the "Load a polar" group (BitBtn2Click): loads the polar named by the list's text.
// It becomes polarName and the displayed polar, moves to the top of the list, is read, the
// diagram redrawn, the caption, nompolaire and Image1 follow, then it is saved back with its
// export. A refusal shows its message, puts the current polar's name back into the list's
// text and leaves the table, polarName and the list as they were.
LoadResult loadChosenPolar(PolarChoiceLinks &links);

// The user picked another entry of the list (ComboBox1Change): the current polar is saved,
// the entry loaded, the diagram redrawn, the list disabled and "Load an existing polar"
// shown. Returns the first save and the load.
std::pair<SaveResult, LoadResult> polarPicked(PolarChoiceLinks &links, std::string_view entry);

// "Load an existing polar" (Button2Click): the list usable again, the button hidden.
void loadAnotherPolar(PolarChoice &choice);

// A sea state chosen (RadioGroup1Click): the boat's polar for it is loaded, then the diagram
// redrawn.
LoadResult seaStateChosen(PolarChoiceLinks &links, SeaState state);

// Tnomboat.FormCreate: the boat name read from its file and shown in the edit.
SettingsFileResult boatNameWindowCreated(PolarChoiceLinks &links, BoatNameWindow &window);

// The edit of the boat-name window changed: the main caption becomes "Polaires de " +
// displayedPolarName + modeSuffix and nompolaire "Polaires de " + displayedPolarName.
void boatNameEdited(PolarChoice &choice, BoatNameWindow &window, std::string text);

struct BoatNameSaveResult {
  bool saved = false;             // the name is now boatName and the window closed
  std::string refusal;            // why a typed name was refused, as shown
  std::vector<SaveResult> saves;  // the polars created, then the load's save
  SettingsFileResult nameFile;    // the write of the boat-name file
  LoadResult load;
};

// "Save" of the boat-name window (Button1Click, then enregistre when the edit is not empty).
// A name that could not be a file name, or whose characters do not fit the boat-name file, is
// refused with a message before anything is created. Otherwise the missing polars of the new
// name are created empty (the typical one only when the name really changes; saving the same
// name in other letter case shows "Vous n'avez pas changé le nom !"), the name becomes
// boatName and is written, its polar loaded, the mode becomes Full auto, the window closes
// with OK, the list is read again and nboat shows the name.
BoatNameSaveResult boatNameSaved(PolarChoiceLinks &links, BoatNameWindow &window);

// Tnomboat.FormClose: the list's text becomes boatName; when boatName is not yet in the list
// it is added, becomes the current polar with an empty table, saved and loaded. Nothing
// more for an empty boat name.
std::optional<BoatNameSaveResult> boatNameWindowClosed(PolarChoiceLinks &links);

// Trenampol.FormActivate: the caption "Renommer la polaire " + displayedPolarName, the
// confirmation cleared, "Rename also in" shown only while "send them  to...." is ticked,
// captioned "Rename also the polar in " + sendToFolder.
void renameWindowActivated(RenameWindow &window, std::string_view displayedPolarName,
                           bool sendToChecked, std::string_view sendToFolder);
// The new name typed: OK shown exactly when it is not empty.
void renameNameEdited(RenameWindow &window, std::string text);
// OK of the rename window: confirmed, then the window closes.
void renameWindowOk(RenameWindow &window);

struct RenameResult {
  bool renamed = false;                        // the polar's files were renamed
  std::string refusal;                         // why the new name was refused, as shown
  std::vector<std::filesystem::path> skipped;  // renames skipped (missing source, target)
};

// renamePolarFiles: renames <polarFolder>/old.pl to new.pl, the export <polarFolder>/
// <exportFolder>/old.pol to new.pol, and, with alsoSendTo, <sendToFolder>/old.pol too. The new
// name goes through the safe-name check, and an existing polar of that name is never
// overwritten: both are refused with a message in `refusal`, renaming nothing. An export
// rename that cannot be done (missing source, existing target) is skipped silently.
RenameResult renamePolarFiles(const PolarStore &polars, const Settings &settings,
                              std::string_view oldName, std::string_view newName, bool alsoSendTo);

struct RenameClickResult {
  RenameResult rename;
  std::optional<LoadResult> load;  // the renamed polar loaded
};

// "Rename" of the list's menu (Rename1Click). With no text highlighted in the list: "No file
// selected !". Only in Manual Edit, after "Rename this file ?" is answered Yes, and not for a
// boat polar: the rename window is shown; when it is confirmed with a new name the files are
// renamed (a refusal shows its message and changes nothing), the old entry leaves the list,
// the new one is added at its end, becomes the list's text and is loaded.
RenameClickResult renameClicked(PolarChoiceLinks &links, RenameWindow &window, bool textSelected,
                                bool sendToChecked);

}  // namespace halvane
