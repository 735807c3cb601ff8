// The polar editor Teditpol: typing a polar, importing one, and Save, Init, Delete and Rename.
//
// The editor works on a grid of its own and hands the result to the main table only on Save.
// Two flows open it: a new polar (editorInitNew: typed "At hand", or imported from a file and,
// for the table types, moved onto the grid by Transforme), and the current polar
// (editorInitCurrent: its cells to edit, then Save, Init, Delete or Rename).
//
// Everything the window shows is in EditorWindow; the window renders it and forwards its
// events to the functions below. Messages, the Yes/No questions and the rename window go
// through PolarChoiceHost, the file dialog and the diagram's curve lists through EditorHost.
// Loading a polar "as by OK" is the main window's loadChosenPolar.
//
// Save is offered only while the grid holds a polar table that was read whole: never for a
// raw import before Transforme, nor after an import that failed, so that no half-read file is
// ever saved as a polar.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/boatpolars.h"
#include "polarfiles/importparse.h"

namespace halvane {

// The editor's grid StringGrid1, column 0 and row 0 being the headers.
class EditorGrid {
 public:
  EditorGrid() { clear(kPolarColumns + 1, kPolarRows); }

  int columnCount() const { return columns_; }
  int rowCount() const { return rows_; }
  // The empty text outside the grid; a set outside it does nothing.
  const std::string &text(int column, int row) const;
  void setText(int column, int row, std::string text);
  // A grid of that size with every text empty.
  void clear(int columns, int rows);

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::string> texts_;  // row by row
};

// RadioGroup1: where a new polar comes from.
enum class EditorSource : std::uint8_t { AtHand = 0, ImportFile = 1 };

// The dialog texts of OpenDialog1.
inline constexpr const char *kImportDialogTitle = "Importer une polaire";
inline constexpr const char *kTableFileFilter = "pol|*.pol|csv|*.csv|txt|*.txt";
inline constexpr const char *kPolarFileFilter = "pl|*.pl";
// The filter of the type "auto": every file a type reads, or one of them.
inline constexpr const char *kAnyImportFileFilter =
    "polar tables|*.pol *.csv *.txt *.pl|pol|*.pol|csv|*.csv|txt|*.txt|pl|*.pl";
// The fifth item of RadioGrouptype after the four types: the type told from the file's content.
inline constexpr const char *kAutoTypeItem = "auto";
inline constexpr int kAutoTypeIndex = 4;

struct EditorWindow {
  std::string caption;
  EditorGrid StringGrid1;
  bool gridEditable = false;
  bool tableLayout = false;  // the 19 x 41 polar layout; false for the raw import layout

  bool GroupBox1Visible = false;  // "Ceate this new polar" (sic, as the window has always
                                  // shown it), holding LabeledEdit1
  std::string LabeledEdit1;       // "The name of this new polar"
  bool GroupBox2Visible = true;   // "Publish and change a polar"
  bool RadioGroup1Visible = true;
  std::optional<EditorSource> RadioGroup1;  // "At hand", "Import a file"; none at first
  bool RadioGrouptypeVisible = false;
  // The chosen type; none for "auto", the type told from the file's content (the first choice).
  std::optional<ImportType> RadioGrouptype;
  // After an import with "auto": the type its content was read as, in one line.
  std::string importTypeNote;
  bool oktypeVisible = false;
  bool transformVisible = false;  // "Transforme"
  bool BitBtn1Visible = false;    // "Save"
  bool athandVisible = false;
  std::vector<std::string> athandLines;
  bool GroupBox3Visible = false;    // "For this polar :"
  bool renampVisible = false;       // "Rename"
  bool initialiserVisible = false;  // "Init"
  bool supprimerVisible = false;    // "Delete"

  // OpenDialog1 as the chosen type sets it; an empty folder is the dialog's own default.
  std::string OpenDialog1Filter = kTableFileFilter;
  std::string OpenDialog1InitialDir;

  // The raw import kept for Transforme, the file it came from and its separator ('\0' for
  // none).
  ImportStore importStore;
  std::string importFileName;
  char separator = '\0';
  // What the grid's polar was imported from, so that "Interpolate onto the grid" changed
  // afterwards places it again: the type read (none before a file has been read) and, for the
  // pair lines of "Ocpn", the file's bytes.
  std::optional<ImportType> importedType;
  std::string importedBytes;
  // An import failed or a Transforme stopped: what the grid holds must not be saved.
  bool importIncomplete = false;

  bool closed = false;  // the window has closed itself (Save, Delete, Rename)

  // The cells of the current polar as the editor took them: a Save of the same polar changes
  // only the cells typed since, and keeps what a recorder wrote into the others meanwhile.
  PolarTable::CellTexts cellsAtOpen;

  // The window edits the current polar: RadioGroup1 is hidden only then.
  bool editsCurrentPolar() const { return !RadioGroup1Visible; }
  // "Interpolate onto the grid" stands beside the type choice; its check mark is the
  // remembered Settings::interpolateImport.
  bool interpolateVisible() const { return RadioGrouptypeVisible; }
};

// What the editor asks of the platform beyond messages and questions.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // The file dialog with its title, filter and start folder; nothing when it is cancelled.
  virtual std::optional<std::string> chooseImportFile(std::string_view title,
                                                      std::string_view filter,
                                                      std::string_view initialDir) = 0;
  // The diagram's three curve lists are built again from the main table.
  virtual void refreshCurveLists() {}
};

// What the editor window needs of the run it edits: the editor's state, the settings its
// choices read, the host slot it fills, and one event per button.
class EditorSession {
 public:
  virtual ~EditorSession() = default;
  virtual EditorWindow &editorWindow() = 0;
  virtual const Settings &editorSettings() const = 0;
  virtual void setEditorHost(EditorHost *host) = 0;
  virtual EditorHost *editorHost() const = 0;
  virtual void editorOktypeClick() = 0;       // "OK" of the type: the file dialog and the import
  virtual void editorTransformClick() = 0;    // "Transforme"
  virtual void editorSaveClick() = 0;         // "Save"
  virtual void editorInitialiserClick() = 0;  // "Init"
  virtual void editorSupprimerClick() = 0;    // "Delete"
  virtual void editorRenampClick() = 0;       // "Rename"
  virtual void editorInterpolateToggled(bool checked) = 0;  // "Interpolate onto the grid"
  // A warning with Yes and No; true for Yes.
  virtual bool editorAskYesNo(std::string_view question) {
    (void)question;
    return true;
  }
};

// What the editor works on; all must outlive the calls.
struct EditorLinks {
  PolarChoiceLinks &polarChoice;  // the polars, the main table, the settings, the list, the host
  EditorHost &host;
  RenameWindow &renameWindow;  // the rename window, which keeps its new name between uses
};

// What Save does, in one line, while it is shown ("" otherwise): for the current polar it
// writes the cells into that polar; for a new one it also makes it the current polar.
std::string saveEffectText(const EditorWindow &window);

// The window holds work a close would lose: cells typed or imported that no Save took (for
// the current polar, cells that differ from those it opened with).
bool editorHasUnsavedWork(const EditorWindow &window);
inline constexpr const char *kDiscardEditorQuestion =
    "Close the editor and lose what was typed or imported ?";

// The key filter of the grid: control characters (0 to 31) and DEL pass, so do the digits and
// '.'; ',' becomes '.'; anything else (letters, blank, '-', characters above 127) is dropped.
std::optional<char32_t> filterGridKey(char32_t key);

// init for a new polar: "publish a new polar", RadioGroup1 shown with no choice, every other
// group hidden, the grid emptied to the raw import layout and read-only, the name emptied.
void editorInitNew(EditorWindow &window);

// init for the current polar: "Publish the polar " + the list's text, "At hand" chosen and
// RadioGroup1 hidden, "For this polar :" with Init, and Rename and Delete unless it is a boat
// polar, Save shown, the main table's cells in the grid and the polar's name in LabeledEdit1.
void editorInitCurrent(EditorWindow &window, EditorLinks &links);

// RadioGroup1 chosen. "At hand": an empty editable polar grid with its headers and the
// instructions, GroupBox1 shown. "Import a file": the raw import layout, read-only, the type
// choice shown with the configuration's export type chosen.
void radioGroup1Click(EditorWindow &window, EditorSource source, const Settings &settings);

// A type chosen (none: "auto"): "OK" is shown.
void radioGrouptypeClick(EditorWindow &window, std::optional<ImportType> type);

// What "auto" reads a file as: the type its content looks like (detectImportType), or the
// problem that says it cannot be told (a file with nothing in it).
struct RecognisedImport {
  std::optional<ImportType> type;
  std::string problem;
};
RecognisedImport recogniseImportType(std::string_view bytes, std::string_view fileName,
                                     const Settings &settings);

// "OK" of the type: the dialog's filter and start folder of that type, then importFile.
void oktypeClick(EditorWindow &window, EditorLinks &links);

// Imports a file of the type. A cancelled dialog changes nothing. "Maxsea" and "qtvlm" show
// the file's fields raw and "Transforme"; "Ocpn" and "Halvane" go straight to the polar grid
// with GroupBox1 ("Ocpn" snapped or interpolated as "Interpolate onto the grid" says). The
// file's name is proposed as the polar's name and "OK" is hidden; Save is shown for a file
// that is already a polar grid. A file that is not a polar table of the type shows a message
// naming it, the line and field that are wrong and the type that reads it when another does,
// and leaves the editor as it was (grid, name, "OK", Transforme, Save). A file that cannot
// be read shows its message and proposes its name; nothing imported before may then be
// saved.
// With "auto" (no type) the type is told from the file's content and said in
// importTypeNote; a file refused as that type says which type it was read as, so that
// another can be chosen.
void importFile(EditorWindow &window, EditorLinks &links, std::optional<ImportType> type);

// "Transforme": the raw import placed onto the polar grid (transformImport, snapped or
// interpolated as "Interpolate onto the grid" says), GroupBox1 and Save shown, Transforme
// hidden. A line that stops it shows a message, and Save stays hidden.
TransformResult transformClick(EditorWindow &window, EditorLinks &links);

// "Interpolate onto the grid" ticked or cleared: the setting takes it and its file is written
// at once, so the choice is kept for the next import.
SettingsFileResult interpolateClick(EditorLinks &links, bool checked);

// After "Interpolate onto the grid" changed: a polar already placed on the grid from an
// import (after Transforme, or the pair lines of "Ocpn") is placed again as the box now says;
// the name typed stays. Nothing for a raw import before Transforme (Transforme reads the box)
// nor for a grid that was not imported. True when the grid was placed again.
bool placeImportAgain(EditorWindow &window, EditorLinks &links);

// The name edited: Save is shown exactly when it is not empty and the grid holds a polar
// table that can be saved.
void labeledEdit1Change(EditorWindow &window, std::string text);

// A digit 1 to 9 of the grid's menu "Mettre une valeur dans toute la colonne": every data row
// of that grid column gets the digit. A header column or a column outside the grid is left.
void fillColumn(EditorWindow &window, int gridColumn, int digit);

struct EditorSaveResult {
  bool saved = false;              // the edited cells went into a polar's file
  std::string refusal;             // why the name was refused, as shown
  std::vector<SaveResult> saves;   // every save, in order
  std::optional<LoadResult> load;  // the polar loaded as by OK
};

// "Save" (BitBtn1Click). An empty name closes the window without saving; a name that cannot
// be a file name is refused with a message and the window stays open. A new name, or the
// current polar: the name is added to the list, becomes the current polar (its file made),
// is loaded as by OK, takes the edited cells and is saved and read back. A new polar under a
// name that exists asks "A polar file with the same name exist !, replace the polar <name>
// with this one imported ?": Yes writes the edited cells into that polar, No drops them;
// either way that polar is loaded. The curve lists are refreshed and the window closes.
// The points file of the saved polar is set aside (setEvidenceAside) once its file holds the
// edited cells, unless they are the cells the editor took from that same polar: a new polar
// and a polar whose cells are replaced by others keep no points of their former cells.
EditorSaveResult editorSave(EditorWindow &window, EditorLinks &links);

// "Init": after "Delete all the value of this polar ?" is answered Yes, the main table is
// emptied and saved, its points file set aside once the file is empty, and the editor's cells
// are emptied. Nothing when answered No.
std::optional<SaveResult> editorInitialise(EditorWindow &window, EditorLinks &links);

// Deletes <polarFolder>/name.pl, its export <polarFolder>/<exportFolder>/name.pol (not the
// copy in sendToFolder) and its points files (name.samples and the one set aside).
// Failures are ignored; returns the files that were removed. A name that could leave the
// polar folder removes nothing.
std::vector<std::filesystem::path> deletePolarFiles(const PolarStore &polars,
                                                    const Settings &settings,
                                                    std::string_view name);

struct EditorDeleteResult {
  bool deleted = false;
  std::vector<std::filesystem::path> removed;
  std::optional<LoadResult> load;  // the list's first polar loaded as by OK
};

// "Delete", not for a boat polar: after "Delete this polar ?" is answered Yes the polar leaves
// the list, its files are deleted, it stops being the current polar (nothing saves it back),
// the window closes and the list's first polar is loaded as by OK.
EditorDeleteResult editorDelete(EditorWindow &window, EditorLinks &links);

struct EditorRenameResult {
  RenameResult rename;
  std::optional<LoadResult> load;  // the polar loaded under its new name
};

// "Rename", not for a boat polar: the rename window is shown; confirmed with a new name, the
// polar's files are renamed (renamePolarFiles: a refusal shows its message and changes
// nothing), the old name leaves the list, the new one is added and becomes the list's text,
// the window closes and the polar is loaded under its new name as by OK. An abandoned rename
// changes nothing.
EditorRenameResult editorRename(EditorWindow &window, EditorLinks &links);

// The edited cells as a polar table (grid columns 1..18, rows 1..40).
PolarTable editorCells(const EditorWindow &window);

}  // namespace halvane
