/*
 * Carries out the polar editor's actions on an EditorWindow, a plain state that the window draws.
 * Typed or imported cells live in its grid and reach the main table through editorSave, so until
 * then they can be dropped. An import goes either straight onto the polar grid or first into a raw
 * layout that transformClick places. The flags tableLayout and importIncomplete, with the name,
 * decide in updateSave whether Save is shown, so functions that change them refresh it afterwards.
 * Save, Delete and Rename end by loading a polar through loadAsByOk, which keeps the main window's
 * list and table in step.
 */
#include "control/editpolairelogic.h"

#include <algorithm>
#include <system_error>

#include "nmea/windows1252.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

constexpr int kRawLayoutRows = 40;  // the first line of a file and 39 data lines
// One column and one row more than the polar for the headers: 18 speeds and 40 angles make a grid
// of 19 x 41.
constexpr int kTableColumns = kPolarColumns + 1;
constexpr int kTableRows = kPolarRows + 1;

// EditorGrid::text returns a reference, so the text it gives for a place outside the grid must
// outlive the call.
const std::string kEmpty;

bool inList(const std::vector<std::string> &list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A polar of that name exists: it is listed, or its file is there although the list does not
// show it yet (such a file is never replaced without the question either).
bool polarExists(const PolarStore &polars, std::string_view name) {
  std::error_code error;
  // The overload with an error code does not throw: a path that cannot be examined counts as no
  // file.
  return inList(polars.polarList, name) ||
         std::filesystem::exists(polarFilePath(polars, name), error);
}

const Settings &settingsOf(EditorLinks &links) { return links.polarChoice.store.settings(); }

// The polar layout: "A\V", "2nds" ... "8nds", " 10" ... " 36" across, the angles down.
void setTableLayout(EditorWindow &window) {
  EditorGrid &grid = window.StringGrid1;
  // Clearing also drops every cell, so callers put their cells in after this call. Save is not
  // refreshed here; callers do that as well.
  grid.clear(kTableColumns, kTableRows);
  grid.setText(0, 0, "A\\V");
  for (int c = 1; c <= kPolarColumns; ++c) {
    const int speed = columnTws(c);
    grid.setText(c, 0, speed < 10 ? std::to_string(speed) + "nds" : " " + std::to_string(speed));
  }
  for (int r = 1; r <= kPolarRows; ++r) grid.setText(0, r, std::to_string(rowAngle(r)) + "\u00B0");
  window.tableLayout = true;
}

void setRawLayout(EditorWindow &window, int columns, int rows) {
  // The grid never gets smaller than the empty raw layout: a file of 5 columns and 12 lines still
  // shows 19 x 40, while one of 25 columns widens it to 25.
  window.StringGrid1.clear(std::max(columns, kTableColumns), std::max(rows, kRawLayoutRows));
  window.tableLayout = false;
}

void putCells(EditorWindow &window, const PolarTable &table) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    // Needs the polar layout set before: the smallest raw layout has rows 0 to 39, and setText
    // would silently drop the cells of row 40.
    for (int r = 1; r <= kPolarRows; ++r) window.StringGrid1.setText(c, r, table.cellText(c, r));
  }
}

void copyIntoMainTable(const EditorWindow &window, PolarTable &table) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, window.StringGrid1.text(c, r));
  }
}

// The editor's cells replace the main table's as the user's own change: every cell for a
// polar made or replaced from the editor, only the cells typed since the editor opened for the
// polar it was opened on (the others keep what the file holds, a recorder's cells among them).
void saveIntoMainTable(const EditorWindow &window, PolarTable &table, bool sameCells) {
  if (!sameCells) {
    copyIntoMainTable(window, table);
    table.markAllDeliberate();
    return;
  }
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const std::string &text = window.StringGrid1.text(c, r);
      // cellsAtOpen runs column by column, so column 2 row 1 is at index 40. The comparison is by
      // text: a cell typed over and then put back as it was counts as untouched, while "6" changed
      // to "6.0" counts as typed.
      if (text == window.cellsAtOpen[static_cast<std::size_t>((c - 1) * kPolarRows + r - 1)]) {
        continue;
      }
      table.setCellText(c, r, text);
      table.markDeliberate(c, r);
    }
  }
}

void updateSave(EditorWindow &window) {
  // The one rule for showing Save: a name, the polar layout and no import that failed or stopped.
  // It must run after whichever of the three has changed.
  window.BitBtn1Visible =
      !window.LabeledEdit1.empty() && window.tableLayout && !window.importIncomplete;
}

// A refused file: its message, and the editor as it was before the attempt.
void importFailed(EditorLinks &links, std::string_view fileName, std::string_view what) {
  links.polarChoice.host.showMessage(importProblemMessage(fileName, what));
}

// Nothing imported: the grid holds no polar read from a file.
void forgetImport(EditorWindow &window) {
  // The type, the bytes and the note go together: placeImportAgain takes a type that is set as
  // proof that the grid came from an import.
  window.importedType.reset();
  window.importedBytes.clear();
  window.importTypeNote.clear();
}

ImportPlacement importPlacement(const Settings &settings) {
  // Only the value 1 interpolates; any other value in the settings snaps.
  return settings.interpolateImport == 1 ? ImportPlacement::Interpolate : ImportPlacement::Snap;
}

// "Load as by OK" the polar named name.
LoadResult loadAsByOk(EditorLinks &links, const std::string &name) {
  // The load takes its polar from the list's text, so the name has to be put there first.
  links.polarChoice.choice.ComboBox1Text = name;
  return loadChosenPolar(links.polarChoice);
}

}  // namespace

const std::string &EditorGrid::text(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return kEmpty;
  // Texts are stored row by row, unlike the polar's own cells: with 19 columns, column 2 of row 1
  // is at 1 * 19 + 2 = 21.
  return texts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

void EditorGrid::setText(int column, int row, std::string text) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  texts_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
         static_cast<std::size_t>(column)] = std::move(text);
}

void EditorGrid::clear(int columns, int rows) {
  // A negative size becomes 0, which leaves a grid where every place is outside.
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  texts_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
}

std::optional<char32_t> filterGridKey(char32_t key) {
  // Control keys such as Backspace (8) and Enter (13) must get through, or the grid could not be
  // edited with them.
  if (key < 32 || key == 127) return key;
  if ((key >= U'0' && key <= U'9') || key == U'.') return key;
  if (key == U',') return U'.';
  return std::nullopt;
}

void editorInitNew(EditorWindow &window) {
  window.caption = "publish a new polar";
  window.GroupBox2Visible = true;
  // Besides showing the choice, this makes editsCurrentPolar false, so cells left in cellsAtOpen
  // by an earlier opening are not compared with.
  window.RadioGroup1Visible = true;
  window.RadioGroup1.reset();
  window.transformVisible = false;
  window.athandVisible = false;
  window.GroupBox1Visible = false;
  window.GroupBox3Visible = false;
  window.renampVisible = false;
  window.initialiserVisible = false;
  window.supprimerVisible = false;
  window.oktypeVisible = false;
  window.RadioGrouptypeVisible = false;
  window.importStore = {};
  window.importFileName.clear();
  window.importIncomplete = false;
  forgetImport(window);
  window.closed = false;
  setRawLayout(window, kTableColumns, kRawLayoutRows);
  // Comes after the layout and importIncomplete are set, since it refreshes Save from them.
  labeledEdit1Change(window, "");
  window.BitBtn1Visible = false;
  window.gridEditable = false;
}

void editorInitCurrent(EditorWindow &window, EditorLinks &links) {
  PolarChoiceLinks &pc = links.polarChoice;
  const Settings &settings = settingsOf(links);
  window.caption = "Publish the polar " + pc.choice.ComboBox1Text;
  window.importStore = {};
  window.importIncomplete = false;
  forgetImport(window);
  window.closed = false;
  window.RadioGroup1Visible = true;
  // Reuses the "At hand" choice to get an empty, editable polar grid and to drop a former import.
  // It also shows GroupBox1 and sets the instructions for a new polar, so the lines below that
  // change these must follow it.
  radioGroup1Click(window, EditorSource::AtHand, settings);
  // Hiding the choice is what makes editsCurrentPolar true, and with it the Save and unsaved work
  // rules for the current polar.
  window.RadioGroup1Visible = false;
  window.athandLines = {"fill the spreadsheet at hand", "then save it"};
  window.GroupBox1Visible = false;
  window.GroupBox2Visible = false;
  window.GroupBox3Visible = true;
  window.initialiserVisible = true;
  const bool boatPolar = isBoatPolar(pc.polars.polarName, settings.boatName);
  window.renampVisible = !boatPolar;
  window.supprimerVisible = !boatPolar;
  putCells(window, pc.table);
  // Taken from the same table as the grid's cells just above, so that nothing counts as typed when
  // the editor opens.
  window.cellsAtOpen = pc.table.cellTexts();
  labeledEdit1Change(window, pc.polars.polarName);
  // Set after the name, whose change refreshes Save by the usual rule. Save is thus shown even for
  // an empty name, where editorSave only closes the window.
  window.BitBtn1Visible = true;
}

void radioGroup1Click(EditorWindow &window, EditorSource source, const Settings &settings) {
  window.RadioGroup1 = source;
  // Either choice starts afresh: a raw import or a failed one must not affect what is typed or
  // imported next.
  window.importStore = {};
  window.importIncomplete = false;
  forgetImport(window);
  if (source == EditorSource::AtHand) {
    window.oktypeVisible = false;
    window.RadioGrouptypeVisible = false;
    window.transformVisible = false;
    setTableLayout(window);
    window.gridEditable = true;
    window.athandVisible = true;
    window.athandLines = {"Fill the spreadsheet at hand", "then complete the name of this polar",
                          "then save it"};
    window.GroupBox1Visible = true;
  } else {
    setRawLayout(window, kTableColumns, kRawLayoutRows);
    window.gridEditable = false;
    window.athandVisible = false;
    window.GroupBox1Visible = false;
    window.transformVisible = false;
    window.oktypeVisible = true;
    window.RadioGrouptypeVisible = true;
    // "auto": the tables sailors exchange are of every type, whatever this boat exports.
    (void)settings;
    // No type stands for "auto": oktypeClick passes the empty choice on and importFile then looks
    // at the content.
    window.RadioGrouptype.reset();
  }
  updateSave(window);
}

void radioGrouptypeClick(EditorWindow &window, std::optional<ImportType> type) {
  window.RadioGrouptype = type;
  window.oktypeVisible = true;
}

RecognisedImport recogniseImportType(std::string_view bytes, std::string_view fileName,
                                     const Settings &settings) {
  RecognisedImport recognised;
  recognised.type = detectImportType(bytes, fileName, settings);
  // The problem is filled just when no type was found, so a caller needs to test the type alone.
  if (!recognised.type) {
    recognised.problem =
        "its type cannot be told from its content: " + std::string(kEmptyImportProblem);
  }
  return recognised;
}

void oktypeClick(EditorWindow &window, EditorLinks &links) {
  const std::optional<ImportType> type = window.RadioGrouptype;
  const Settings &settings = settingsOf(links);
  // The filter and folder are set at each click, because importFile hands the dialog whatever the
  // window holds at that moment.
  if (!type) {
    window.OpenDialog1Filter = kAnyImportFileFilter;
    window.OpenDialog1InitialDir = pathToUtf8(copyFolderFor(links.polarChoice.polars, settings));
  } else if (*type == ImportType::Halvane) {
    window.OpenDialog1Filter = kPolarFileFilter;
    window.OpenDialog1InitialDir.clear();
  } else {
    window.OpenDialog1Filter = kTableFileFilter;
    // The folder the exports' copies are saved into, a relative one taken from the home folder.
    window.OpenDialog1InitialDir = pathToUtf8(copyFolderFor(links.polarChoice.polars, settings));
  }
  // The grid keeps what it shows until a file has been read: a cancelled dialog or a refused
  // file leaves it as it was.
  importFile(window, links, type);
}

void importFile(EditorWindow &window, EditorLinks &links, std::optional<ImportType> chosenType) {
  const std::optional<std::string> chosen = links.host.chooseImportFile(
      kImportDialogTitle, window.OpenDialog1Filter, window.OpenDialog1InitialDir);
  // Returns before anything in the window is touched; a dialog that gives an empty name counts as
  // cancelled.
  if (!chosen || chosen->empty()) return;
  const std::string &fileName = *chosen;
  const Settings &settings = settingsOf(links);
  const ImportPlacement placement = importPlacement(settings);

  const ImportFileRead read = readImportFile(pathFromUtf8(fileName));
  // With "auto", Ocpn only fills the variable until the content has been looked at. It stays when
  // the file could not be read, and then serves for nothing but the separator, since that case
  // returns before any parsing.
  ImportType type = chosenType.value_or(ImportType::Ocpn);
  std::string readAs;  // with "auto": what the file was read as
  if (!read.problem && !chosenType) {
    const RecognisedImport recognised = recogniseImportType(read.bytes, fileName, settings);
    if (!recognised.type) {
      importFailed(links, fileName, recognised.problem);
      return;
    }
    type = *recognised.type;
    readAs = std::string("read as ") + typeItemName(type) + ", the type its content shows";
  }
  // A refusal of the type "auto" chose says so, so that the user can choose another.
  const auto refusal = [&](std::string problem) {
    // A type the user chose leaves the problem as it is; with "auto" the type is added, as in
    // "PROBLEM (read as TYPE, the type its content shows)".
    return readAs.empty() ? problem : problem + " (" + readAs + ")";
  };
  const char separator = importSeparator(type, fileName);
  if (read.problem) {
    // Nothing is read, but the file's name is proposed: from now on nothing imported before
    // may be saved under it.
    importFailed(links, fileName, *read.problem);
    // The grid keeps the cells it shows, but the stored import goes, so neither Transforme nor
    // placeImportAgain can bring it back. importIncomplete must be set before labeledEdit1Change,
    // which would otherwise show Save for the old cells under the new file's name.
    window.importStore = {};
    forgetImport(window);
    window.importIncomplete = true;
    window.transformVisible = false;
    labeledEdit1Change(window, proposedPolarName(fileName));
    return;
  }
  if (type == ImportType::Maxsea || type == ImportType::Qtvlm) {
    // Parsed into a local store: a refused file returns below with the window's former import
    // still whole.
    TableImport raw = parseTableImport(read.bytes, separator);
    if (raw.problem) {
      importFailed(links, fileName,
                   refusal(withImportTypeHint(*raw.problem, read.bytes, type, fileName, settings)));
      return;
    }
    window.importStore = std::move(raw.store);
    const ImportStore &store = window.importStore;
    // Leaves tableLayout false, so Save stays hidden until Transforme has placed the lines.
    setRawLayout(window, store.columnsToUse, store.linesRead);
    for (std::size_t k = 0; k < store.shownLines.size(); ++k) {
      for (std::size_t j = 0; j < store.shownLines[k].size(); ++j) {
        // Line k goes to row k and field j to column j, both from 0, so the file's first line
        // lands where the polar grid has its headers. Fields beyond the grid are not shown.
        window.StringGrid1.setText(static_cast<int>(j), static_cast<int>(k),
                                   store.shownLines[k][j]);
      }
    }
    window.transformVisible = true;
    window.GroupBox1Visible = false;
  } else {
    // Filled apart from the grid, so that a file refused halfway leaves the cells shown as they
    // were.
    PolarTable table;
    const std::optional<std::string> problem =
        type == ImportType::Halvane
            ? parsePlImport(read.bytes, table)
            : parseOcpnImport(read.bytes, separator, settings, table, placement);
    if (problem) {
      importFailed(links, fileName,
                   refusal(withImportTypeHint(*problem, read.bytes, type, fileName, settings)));
      return;
    }
    // These types need no Transforme, so a raw import from an earlier file is dropped; otherwise
    // it would stay beside a grid it does not belong to.
    window.importStore = {};
    setTableLayout(window);
    putCells(window, table);
    window.transformVisible = false;
    window.GroupBox1Visible = true;
  }
  window.importFileName = fileName;
  window.separator = separator;
  window.oktypeVisible = false;
  // From here on the file was taken whole, which lifts the block an earlier failed import put on
  // Save.
  window.importIncomplete = false;
  window.importedType = type;
  // The bytes are kept for Ocpn alone, because placeImportAgain parses them anew. Maxsea and qtvlm
  // are placed again from importStore.
  window.importedBytes = type == ImportType::Ocpn ? read.bytes : std::string();
  window.importTypeNote = readAs.empty() ? std::string() : "The file was " + readAs + ".";
  // Last, because it refreshes Save from the layout and importIncomplete set above.
  labeledEdit1Change(window, proposedPolarName(fileName));
}

TransformResult transformClick(EditorWindow &window, EditorLinks &links) {
  const Settings &settings = settingsOf(links);
  PolarTable table;
  // Reads the raw import without using it up, as far as the window is concerned: importStore
  // stays, so the same lines can be placed again after the interpolation setting changes.
  TransformResult result =
      transformImport(window.importStore, settings, table, importPlacement(settings));
  setTableLayout(window);
  // Done for a stopped transform too: the grid then shows what the table holds, and the branch
  // below keeps it from being saved.
  putCells(window, table);
  window.GroupBox1Visible = true;
  window.transformVisible = false;
  if (result.complete()) {
    window.BitBtn1Visible = true;
  } else {
    // Hiding the button would not be enough: the next edit of the name runs updateSave, which
    // shows Save again unless this flag is set.
    window.importIncomplete = true;
    window.BitBtn1Visible = false;
    links.polarChoice.host.showMessage(
        importProblemMessage(window.importFileName, stoppedTransformProblem(result)));
  }
  return result;
}

std::string saveEffectText(const EditorWindow &window) {
  // Tied to the button itself, so the text and Save appear and vanish together.
  if (!window.BitBtn1Visible || window.LabeledEdit1.empty()) return {};
  if (window.editsCurrentPolar()) {
    return "Save writes these cells into the polar " + window.LabeledEdit1 + ".";
  }
  return "Save writes the polar " + window.LabeledEdit1 + " and makes it the current polar.";
}

bool editorHasUnsavedWork(const EditorWindow &window) {
  // In the raw layout nothing can be typed, so only the lines of an import count as work. An empty
  // raw grid can be closed without the question.
  if (!window.tableLayout) return !window.importStore.shownLines.empty();
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const std::string &text = window.StringGrid1.text(c, r);
      if (window.editsCurrentPolar()) {
        // Same index as in saveIntoMainTable, so the cells that count as unsaved here are those a
        // Save of the current polar would write.
        if (text != window.cellsAtOpen[static_cast<std::size_t>((c - 1) * kPolarRows + r - 1)]) {
          return true;
        }
      } else if (!text.empty()) {
        return true;
      }
    }
  }
  return false;
}

SettingsFileResult interpolateClick(EditorLinks &links, bool checked) {
  SettingsStore &store = links.polarChoice.store;
  // Changed in memory before the write, and so in force at once: placeImportAgain, called
  // afterwards, reads it from the same settings.
  store.settings().interpolateImport = checked ? 1 : 0;
  return store.writeInterpolateImport();
}

bool placeImportAgain(EditorWindow &window, EditorLinks &links) {
  // A raw import not yet transformed fails the first test, typed cells or a failed import the
  // second.
  if (!window.tableLayout || !window.importedType) return false;
  const Settings &settings = settingsOf(links);
  const bool table =
      *window.importedType == ImportType::Maxsea || *window.importedType == ImportType::Qtvlm;
  // The raw lines must still be there, since a table import is placed from them and not from the
  // file.
  if (table && !window.importStore.shownLines.empty()) {
    // Transforme again on the raw import it was given; the grid is read-only, so nothing
    // typed is lost.
    transformClick(window, links);
    return true;
  }
  if (*window.importedType == ImportType::Ocpn && !window.importedBytes.empty()) {
    PolarTable placed;
    // Uses the separator kept from the import, so the bytes are split as they were the first time.
    // The grid is cleared only after the parse has succeeded.
    if (parseOcpnImport(window.importedBytes, window.separator, settings, placed,
                        importPlacement(settings))) {
      return false;  // it was read whole before; nothing else can refuse it now
    }
    setTableLayout(window);
    putCells(window, placed);
    // Save and the name are left alone: the layout is the same as before, so the answer of
    // updateSave has not changed.
    return true;
  }
  return false;
}

void labeledEdit1Change(EditorWindow &window, std::string text) {
  window.LabeledEdit1 = std::move(text);
  updateSave(window);
}

void fillColumn(EditorWindow &window, int gridColumn, int digit) {
  if (digit < 1 || digit > 9) return;
  // Column 0 holds the angles and must keep them; the rows below start at 1 for the same reason,
  // to spare the speeds.
  if (gridColumn < 1 || gridColumn >= window.StringGrid1.columnCount()) return;
  for (int row = 1; row < window.StringGrid1.rowCount(); ++row) {
    // The digit becomes its character by its distance from '0': 7 gives "7".
    window.StringGrid1.setText(gridColumn, row, std::string(1, static_cast<char>('0' + digit)));
  }
}

PolarTable editorCells(const EditorWindow &window) {
  PolarTable table;
  // Works on a table of its own, so the main table is not touched by looking at the edited cells.
  copyIntoMainTable(window, table);
  table.refreshMirror();
  return table;
}

EditorSaveResult editorSave(EditorWindow &window, EditorLinks &links) {
  EditorSaveResult result;
  PolarChoiceLinks &pc = links.polarChoice;
  PolarStore &polars = pc.polars;
  const Settings &settings = settingsOf(links);
  const std::string name = window.LabeledEdit1;
  // Nothing is written or loaded here, and the result stays empty: saved is false and there is no
  // refusal.
  if (name.empty()) {
    window.closed = true;
    return result;
  }
  // A new polar also needs a name that every host can keep.
  if (const auto problem =
          polarExists(polars, name) ? polarNameProblem(name) : newPolarNameProblem(name)) {
    // Returns before the list, the current name or a file has changed, and with closed still
    // false, so the user can correct the name.
    result.refusal = "The polar \"" + name + "\" cannot be saved: " + *problem;
    pc.host.showMessage(result.refusal);
    return result;
  }
  // The points behind a polar's cells stay only while the editor saves the cells it took from
  // that very polar; a polar made afresh, or one whose cells are replaced by others, loses
  // the points of its former cells.
  const bool sameCells = window.editsCurrentPolar() && name == polars.polarName;
  // A name that exists needs no question when the editor was opened on the current polar.
  // sameCells has to be worked out before this point, because polarName is set to the new name
  // below and the comparison would then hold for any name.
  if (!polarExists(polars, name) || window.editsCurrentPolar()) {
    if (!inList(polars.polarList, name)) polars.polarList.push_back(name);
    pc.choice.ComboBox1Text = name;
    // The new polar's file is made first, so that loading it as by OK finds it.
    polars.polarName = name;
    // This first save writes the main table as it stands, before the edited cells are in it; they
    // come with the second save. Both results are kept in saves, in that order.
    result.saves.push_back(enregistrer1(polars, pc.table, settings));
    result.load = loadAsByOk(links, name);
    // Named again after the load, so that the save below goes to this polar whatever the load left
    // as the current name.
    polars.polarName = name;
    // Must follow the load: with sameCells only the typed cells are laid over what the table then
    // holds, and a load after this would undo them.
    saveIntoMainTable(window, pc.table, sameCells);
    result.saves.push_back(enregistrer1(polars, pc.table, settings));
    // Judged by the last save, the one that carries the edited cells, and not by the first, which
    // only made the file.
    if (!sameCells) setEvidenceAsideOnceSaved(polars, name, result.saves.back());
    // Reads the file back, so the main table shows what was really stored.
    lire1(polars, pc.table);
    result.saved = true;
  } else {
    const bool replace =
        pc.host.askYesNo("A polar file with the same name exist !, replace the polar " + name +
                         " with this one imported ?");
    if (replace) {
      polars.polarName = name;
      // Passing false replaces every cell: the grid holds another polar's cells, so none of those
      // in the existing file may remain.
      saveIntoMainTable(window, pc.table, false);
      result.saves.push_back(enregistrer1(polars, pc.table, settings));
      setEvidenceAsideOnceSaved(polars, name, result.saves.back());
      lire1(polars, pc.table);
      result.saved = true;
    }
    // Runs for No as well: the edited cells are dropped and the existing polar is loaded, with
    // saved left false.
    result.load = loadAsByOk(links, name);
  }
  // After the last change to the main table in either branch, because the curve lists are built
  // from it.
  links.host.refreshCurveLists();
  window.closed = true;
  return result;
}

std::optional<SaveResult> editorInitialise(EditorWindow &window, EditorLinks &links) {
  PolarChoiceLinks &pc = links.polarChoice;
  // No answers with no result, which a caller can tell from a save that was tried and failed.
  if (!pc.host.askYesNo("Delete all the value of this polar ?")) return std::nullopt;
  pc.table.tableau1vide();
  // The emptied cells count as the user's own change, as they do when saveIntoMainTable replaces a
  // whole polar.
  pc.table.markAllDeliberate();
  SaveResult saved = enregistrer1(pc.polars, pc.table, settingsOf(links));
  // Gets the result of the save, so the points are set aside only once the emptied polar is in its
  // file.
  setEvidenceAsideOnceSaved(pc.polars, pc.polars.polarName, saved);
  // Starts at 1 in both directions, so the speeds and angles of the headers stay.
  for (int c = 1; c < window.StringGrid1.columnCount(); ++c) {
    for (int r = 1; r < window.StringGrid1.rowCount(); ++r) window.StringGrid1.setText(c, r, "");
  }
  return saved;
}

std::vector<std::filesystem::path> deletePolarFiles(const PolarStore &polars,
                                                    const Settings &settings,
                                                    std::string_view name) {
  std::vector<std::filesystem::path> removed;
  // Checked before any path is built from the name, since the paths below are deleted without a
  // further question.
  if (polarNameProblem(name)) return removed;
  for (const auto &path :
       {polarFilePath(polars, name), exportFilePath(polars, name, settings.exportType),
        evidenceFilePath(polars, name), setAsideEvidencePath(polars, name)}) {
    std::error_code error;
    // remove gives false both for a file that was not there and for one that could not be deleted,
    // so the list holds just the files that are gone through this call.
    if (std::filesystem::remove(path, error)) removed.push_back(path);
  }
  return removed;
}

EditorDeleteResult editorDelete(EditorWindow &window, EditorLinks &links) {
  EditorDeleteResult result;
  PolarChoiceLinks &pc = links.polarChoice;
  PolarStore &polars = pc.polars;
  const Settings &settings = settingsOf(links);
  const std::string name = polars.polarName;
  // Comes before the question, so a boat polar is refused silently, with deleted false.
  if (isBoatPolar(name, settings.boatName)) return result;
  if (!pc.host.askYesNo("Delete this polar ?")) return result;
  auto &list = polars.polarList;
  const auto listed = std::find(list.begin(), list.end(), name);
  // The name may be missing from the list when only its file exists; the files are deleted all the
  // same.
  if (listed != list.end()) list.erase(listed);
  result.removed = deletePolarFiles(polars, settings, name);
  result.deleted = true;
  // The deleted polar is no longer the current one: no later save may write it back, even
  // when the polar loaded next is refused or the list is empty.
  polars.polarName.clear();
  window.closed = true;
  // The list no longer holds the deleted name, so its first entry is another polar. An empty list
  // loads the empty name.
  result.load = loadAsByOk(links, list.empty() ? std::string() : list.front());
  return result;
}

EditorRenameResult editorRename(EditorWindow &window, EditorLinks &links) {
  EditorRenameResult result;
  PolarChoiceLinks &pc = links.polarChoice;
  PolarStore &polars = pc.polars;
  const Settings &settings = settingsOf(links);
  const std::string oldName = polars.polarName;
  if (isBoatPolar(oldName, settings.boatName)) return result;
  RenameWindow &rename = links.renameWindow;
  // Without a folder to send to, the window is told so and its check box is ignored below, even if
  // it is still ticked.
  const bool sendTo = !settings.sendToFolder.empty();
  renameWindowActivated(rename, pc.choice.displayedPolarName, sendTo, settings.sendToFolder);
  pc.host.showRenameWindowModal(rename);
  // The window is modal, so its answers are read after it has closed. An empty new name is treated
  // like an abandoned rename.
  if (!rename.confirmed || rename.nname.empty()) return result;
  const std::string newName = rename.nname;
  result.rename = renamePolarFiles(polars, settings, oldName, newName, sendTo && rename.CheckBox1);
  // Tested before the list is touched: after a refusal the files keep the old name, and so must
  // the list.
  if (!result.rename.refusal.empty()) {
    pc.host.showMessage(result.rename.refusal);
    return result;
  }
  auto &list = polars.polarList;
  const auto old = std::find(list.begin(), list.end(), oldName);
  if (old != list.end()) list.erase(old);
  // The new name goes to the end of the list, not to the place the old one had.
  list.push_back(newName);
  window.closed = true;
  result.load = loadAsByOk(links, newName);
  return result;
}

}  // namespace halvane
