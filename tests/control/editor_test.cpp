/*
 * Runs the polar editor's functions on an EditorWindow that holds only state, against real polar
 * files in a temporary home. A session begins with editorInitNew or editorInitCurrent; a new polar
 * then takes a source, and an import also a type, an OK and, for tables, a Transforme before it
 * can be saved. Save, delete and rename change the files, the list of polars, the current name and
 * the table in memory together, so the tests check all of these. The host answers the dialogs from
 * fields the test sets and records what was asked or shown.
 */
#include "control/editpolairelogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "polarfiles/exports.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using halvane::testing::readBytes;
using halvane::testing::TempFolder;
using halvane::testing::writeBytes;

// One line for each cell, 18 wind speeds by 40 angles, and two bytes for each line: its line end
// alone.
constexpr std::size_t kEmptyPolarBytes = 1440;  // 720 empty lines

// Column 0 holds the angles, so 2 knots is column 1 and 36 knots is column 18. An odd speed falls
// to the column below it.
int col(int knots) { return knots / 2; }
// Row 0 holds the wind speeds, so 24 degrees is row 1, 52 is row 8 and 180 is row 40. An angle
// between two rows falls to the lower one: row(90) is 17, the row of 88 degrees.
int row(int degrees) { return (degrees - 24) / 4 + 1; }

// One object plays both hosts, so the messages of a polar's loading and those of the editor land
// in the same list, and a count of messages covers both.
class FakeHost final : public PolarChoiceHost, public EditorHost {
 public:
  RecordingMode mode() const override { return RecordingMode::ManualEdit; }
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  bool askYesNo(std::string_view text) override {
    questions.emplace_back(text);
    return answerYes;
  }
  // Without a script the window comes back untouched, which plays a rename the user abandoned. A
  // script stays set until the test replaces it and runs at each later rename too.
  void showRenameWindowModal(RenameWindow &window) override {
    if (renameScript) renameScript(window);
  }
  // Title, filter and start folder are joined with bars into one text. The filter has bars of its
  // own, so an expected text ending in a bar means that the start folder was empty.
  std::optional<std::string> chooseImportFile(std::string_view title, std::string_view filter,
                                              std::string_view initialDir) override {
    dialogs.push_back(std::string(title) + "|" + std::string(filter) + "|" +
                      std::string(initialDir));
    return chosenFile;
  }
  void refreshCurveLists() override { ++curveRefreshes; }

  // Yes is the standing answer. A test that wants a No must set it, and it holds until it is
  // changed.
  bool answerYes = true;
  std::optional<std::string> chosenFile;
  std::function<void(RenameWindow &)> renameScript;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> dialogs;
  int curveRefreshes = 0;
};

// A home folder with the polars Aria (the boat's) and Test, Test being the current polar.
class EditorTest : public ::testing::Test {
 protected:
  // The order counts: the polars are written before listPolars looks for them, and the current
  // name is set before lire1, which loads the polar of that name into the table. Being the boat's
  // name, Aria is the polar that may not be renamed or deleted.
  EditorTest() {
    EXPECT_FALSE(ensureHomeFolders(home.path()).has_value());
    settings.boatName = "Aria";
    writePolar("Aria", "4.4");
    writePolar("Test", "5.5");
    listPolars(polars);
    polars.polarName = "Test";
    choice.ComboBox1Text = "Test";
    choice.displayedPolarName = "Test";
    lire1(polars, table);
  }

  fs::path polarPath(const std::string &name) const { return polars.polarFolder / (name + ".pl"); }
  fs::path exportPath(const std::string &name) const {
    return polars.polarFolder / "ocpn" / (name + ".pol");
  }
  // A polar whose first cell (2 knots, 24 degrees) holds firstCell, with its export.
  void writePolar(const std::string &name, const std::string &firstCell) {
    PolarTable written;
    written.setCellText(1, 1, firstCell);
    // The polar and its export are written from the same cells, so the delete and rename tests can
    // follow both files.
    writeBytes(polarPath(name), encodePolarText(written));
    writeBytes(exportPath(name), bluewaterOpenCpnText(written));
  }
  PolarTable readPolar(const std::string &name) {
    PolarTable read;
    readPolarFile(polarPath(name), read);
    return read;
  }
  // A file to import, chosen in the dialog.
  fs::path chooseFile(const std::string &name, const std::string &bytes) {
    // Imports lie in a folder of their own, apart from the polars, so a file called Test.pl here
    // is not the polar Test.
    const fs::path path = home.path() / "imports" / name;
    fs::create_directories(path.parent_path());
    writeBytes(path, bytes);
    host.chosenFile = path.string();
    return path;
  }
  // The clicks of an import in the order the editor needs them. Choosing the source puts the type
  // back to auto, so the type has to be clicked after it. An empty type means auto, where the
  // content decides.
  void importAs(std::optional<ImportType> type) {
    radioGroup1Click(window, EditorSource::ImportFile, settings);
    radioGrouptypeClick(window, type);
    oktypeClick(window, links);
  }

  // Each member is built after those it uses: the store needs the home, the settings and the
  // controls, polarLinks ties the polars, table, store and host together, and links needs
  // polarLinks. Keep that order when adding a member.
  TempFolder home;
  Settings settings;
  ConfigControls controls;
  SettingsStore store{buildSettingPaths(home.path()), settings, controls};
  PolarStore polars = makePolarStore(home.path());
  PolarTable table;
  PolarChoice choice;
  MainWindowLabels labels;
  FakeHost host;
  PolarChoiceLinks polarLinks{polars, table, store, choice, labels, host};
  RenameWindow renameWindow;
  EditorLinks links{polarLinks, host, renameWindow};
  EditorWindow window;
};

// The filter gives the key to use, or nothing to drop it. Control keys pass so that Backspace and
// Return still work in the grid, and a comma turns into a point, so 7,1 typed on such a keyboard
// becomes 7.1. The minus is dropped, as is whatever lies above 127.
TEST(EditorKeys, FilterPassesDigitsPointAndControlsOnly) {
  struct Case {
    const char *legend;
    char32_t key;
    std::optional<char32_t> result;
  };
  const std::vector<Case> cases = {
      {"digit", U'7', U'7'},
      {"point", U'.', U'.'},
      {"comma becomes a point", U',', U'.'},
      {"backspace", 8, 8},
      {"return", 13, 13},
      {"DEL", 127, 127},
      {"minus", U'-', std::nullopt},
      {"letter", U'a', std::nullopt},
      {"blank", U' ', std::nullopt},
      {"above 127", U'\u00E9', std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(filterGridKey(c.key), c.result);
  }
}

TEST_F(EditorTest, ColumnFillPutsTheDigitInEveryDataRow) {
  editorInitNew(window);
  radioGroup1Click(window, EditorSource::AtHand, settings);
  // Column 3 is 6 knots. The fill starts at row 1, or the header 6nds would be overwritten.
  fillColumn(window, 3, 9);
  for (int r = 1; r <= kPolarRows; ++r) EXPECT_EQ(window.StringGrid1.text(3, r), "9");
  EXPECT_EQ(window.StringGrid1.text(3, 0), "6nds");  // the header stays
  EXPECT_EQ(window.StringGrid1.text(2, 1), "");
  // Column 0 holds the angles. A fill there would wipe out the labels that tell which row is
  // which, so the call must do nothing.
  fillColumn(window, 0, 1);  // the header column is not a data column
  EXPECT_EQ(window.StringGrid1.text(0, 1), "24\u00B0");
}

// The whole path of a polar typed by hand: a new editor shows the choice of source alone, the
// source opens the grid, and a name brings up the save button. The save then makes the new polar
// the current one.
TEST_F(EditorTest, PolarTypedAtHandIsSavedAsANewPolar) {
  editorInitNew(window);
  EXPECT_EQ(window.caption, "publish a new polar");
  EXPECT_TRUE(window.RadioGroup1Visible);
  EXPECT_FALSE(window.RadioGroup1.has_value());
  EXPECT_FALSE(window.BitBtn1Visible || window.GroupBox1Visible || window.GroupBox3Visible ||
               window.transformVisible || window.oktypeVisible || window.gridEditable);

  radioGroup1Click(window, EditorSource::AtHand, settings);
  EXPECT_TRUE(window.gridEditable && window.GroupBox1Visible && window.tableLayout);
  EXPECT_EQ(window.StringGrid1.text(0, 0), "A\\V");
  EXPECT_EQ(window.StringGrid1.text(1, 0), "2nds");
  EXPECT_EQ(window.StringGrid1.text(18, 0), " 36");
  EXPECT_EQ(window.StringGrid1.text(0, 40), "180\u00B0");
  EXPECT_FALSE(window.BitBtn1Visible);
  labeledEdit1Change(window, "Typed");
  EXPECT_TRUE(window.BitBtn1Visible);

  window.StringGrid1.setText(col(12), row(52), "7.1");
  const EditorSaveResult saved = editorSave(window, links);
  EXPECT_TRUE(saved.saved);
  EXPECT_TRUE(window.closed);
  EXPECT_TRUE(host.questions.empty());
  // Read back from the file, while the table checked below is the one in memory: a save must leave
  // both with the new cell.
  EXPECT_EQ(readPolar("Typed").cellText(col(12), row(52)), "7.1");
  EXPECT_EQ(readPolar("Test").cellText(1, 1), "5.5");
  EXPECT_EQ(polars.polarName, "Typed");
  EXPECT_EQ(polars.polarList.front(), "Typed");  // loaded as by OK: first in the list
  EXPECT_EQ(table.cellText(col(12), row(52)), "7.1");
  // The text of a cell and its number are held side by side, so a load has to set both.
  EXPECT_EQ(table.cellSpeed(col(12), row(52)), 7.1);
  EXPECT_EQ(host.curveRefreshes, 1);
}

// A new polar under a name already taken needs a Yes. With a No the file keeps its 3.3, but the
// editor still closes and the existing polar Other becomes the current one, so the table in memory
// shows 3.3 as well.
TEST_F(EditorTest, SaveUnderAnExistingNameAsksBeforeReplacingIt) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    // The Yes round replaces this file and makes Other the current polar, so each round writes,
    // lists and loads everything again.
    writePolar("Other", "3.3");
    listPolars(polars);
    polars.polarName = "Test";
    lire1(polars, table);
    editorInitNew(window);
    radioGroup1Click(window, EditorSource::AtHand, settings);
    window.StringGrid1.setText(1, 1, "8.8");
    labeledEdit1Change(window, "Other");
    host.answerYes = yes;
    host.questions.clear();
    const EditorSaveResult saved = editorSave(window, links);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "A polar file with the same name exist !, replace the polar "
              "Other with this one imported ?");
    EXPECT_EQ(saved.saved, yes);
    EXPECT_EQ(readPolar("Other").cellText(1, 1), yes ? "8.8" : "3.3");
    // Test was the current polar when the save began. It must keep its own cells, whichever polar
    // the save goes to.
    EXPECT_EQ(readPolar("Test").cellText(1, 1), "5.5");  // the polar current before
    EXPECT_EQ(polars.polarName, "Other");
    EXPECT_EQ(table.cellText(1, 1), yes ? "8.8" : "3.3");
    EXPECT_TRUE(window.closed);
  }
}

// The name typed becomes a file name, and one with a path in it could write outside the polar
// folder. Such a name is refused with a message and the editor stays open for another try, whereas
// an empty name closes it without saving and without a message.
TEST_F(EditorTest, SaveRefusesANameThatIsNoFileName) {
  editorInitNew(window);
  radioGroup1Click(window, EditorSource::AtHand, settings);
  labeledEdit1Change(window, "../outside");
  const EditorSaveResult saved = editorSave(window, links);
  EXPECT_FALSE(saved.saved);
  EXPECT_FALSE(window.closed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(fs::exists(home.path() / "outside.pl"));
  EXPECT_EQ(polars.polarName, "Test");

  labeledEdit1Change(window, "");
  EXPECT_FALSE(editorSave(window, links).saved);  // an empty name only closes
  EXPECT_TRUE(window.closed);
}

// A table goes through two stages. OK reads it raw, with the file's own speeds and angles in the
// header row and column, and Transforme then places the values on the polar's fixed grid. Only the
// second stage can be saved.
TEST_F(EditorTest, TabFileImportedTransformedAndSaved) {
  // The name has two points in it: the one proposed for the polar stops at the first, which gives
  // My boat.
  chooseFile("My boat.second.pol", "TWA\t6\t8\t10\r\n52\t5.1\t6.0\t6.9\r\n");
  editorInitNew(window);
  settings.exportType = 1;
  radioGroup1Click(window, EditorSource::ImportFile, settings);
  EXPECT_EQ(window.RadioGrouptype, std::nullopt);  // "auto", whatever the export type
  EXPECT_TRUE(window.oktypeVisible && window.RadioGrouptypeVisible && !window.gridEditable);
  radioGrouptypeClick(window, ImportType::Maxsea);
  oktypeClick(window, links);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0], "Importer une polaire|pol|*.pol|csv|*.csv|txt|*.txt|");
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  // The raw grid: the first line in the header row, the first fields in the header column.
  EXPECT_FALSE(window.tableLayout);
  EXPECT_EQ(window.StringGrid1.text(0, 0), "TWA");
  EXPECT_EQ(window.StringGrid1.text(3, 0), "10");
  EXPECT_EQ(window.StringGrid1.text(0, 1), "52");
  EXPECT_EQ(window.StringGrid1.text(2, 1), "6.0");
  EXPECT_TRUE(window.transformVisible);
  EXPECT_FALSE(window.oktypeVisible);
  EXPECT_EQ(window.LabeledEdit1, "My boat");
  EXPECT_FALSE(window.BitBtn1Visible);  // nothing to save before Transforme
  // A name alone normally brings up the save button. Here it must not, because the raw grid is not
  // yet laid out as a polar.
  labeledEdit1Change(window, "My boat");
  EXPECT_FALSE(window.BitBtn1Visible);

  EXPECT_TRUE(transformClick(window, links).complete());
  EXPECT_TRUE(window.tableLayout && window.GroupBox1Visible && window.BitBtn1Visible);
  EXPECT_FALSE(window.transformVisible);
  // The three speeds of the 52 degree line land in row 8, under 6, 8 and 10 knots, which are
  // columns 3, 4 and 5.
  EXPECT_EQ(window.StringGrid1.text(col(6), row(52)), "5.1");
  EXPECT_EQ(window.StringGrid1.text(col(8), row(52)), "6.0");
  EXPECT_EQ(window.StringGrid1.text(col(10), row(52)), "6.9");

  EXPECT_TRUE(editorSave(window, links).saved);
  const PolarTable saved = readPolar("My boat");
  EXPECT_EQ(saved.cellText(col(10), row(52)), "6.9");
  // The export must agree with the polar as it was stored, so the expected text is made from the
  // cells read back and not from the grid on screen.
  EXPECT_EQ(readBytes(polars.polarFolder / "maxs" / "My boat.pol"), maxseaText(saved));
}

// A relative copy folder is taken from the home, so the dialog opens where the saves put their
// copies, whatever the current folder is.
TEST_F(EditorTest, TheImportDialogStartsInTheCopyFolderTheSavesWrite) {
  settings.sendToFolder = "copies";
  importAs(ImportType::Maxsea);  // the dialog is cancelled
  ASSERT_FALSE(host.dialogs.empty());
  EXPECT_EQ(host.dialogs.back(), std::string(kImportDialogTitle) + "|" + kTableFileFilter + "|" +
                                     copyFolderFor(polars, settings).string());
  EXPECT_EQ(copyFolderFor(polars, settings), home.path() / "copies");
}

// These two types already hold a polar on the fixed grid, so OK fills the grid and offers the save
// in one step, with no Transforme in between.
TEST_F(EditorTest, PolarFilesGoStraightToTheGrid) {
  PolarTable ownPolar;
  ownPolar.setCellText(col(20), row(90), "9.25");
  struct Case {
    const char *legend;
    ImportType type;
    std::string file;
    std::string bytes;
    const char *filter;
  };
  const std::vector<Case> cases = {
      {".pl", ImportType::Halvane, "Saved.pl", encodePolarText(ownPolar), "pl|*.pl"},
      {"Bluewater-OpenCpn", ImportType::Ocpn, "Saved.pol", bluewaterOpenCpnText(ownPolar),
       "pol|*.pol|csv|*.csv|txt|*.txt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // The check below looks at the first dialog, so those of the round before must go.
    host.dialogs.clear();
    chooseFile(c.file, c.bytes);
    editorInitNew(window);
    importAs(c.type);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_EQ(host.dialogs.at(0), std::string("Importer une polaire|") + c.filter + "|");
    EXPECT_TRUE(window.tableLayout && window.GroupBox1Visible && window.BitBtn1Visible);
    EXPECT_FALSE(window.transformVisible);
    EXPECT_EQ(window.LabeledEdit1, "Saved");
    // Both cases give the same 9.25 in the same cell, written and looked up with the same col and
    // row.
    EXPECT_EQ(window.StringGrid1.text(col(20), row(90)), "9.25");
  }
}

// Three ways in which an import yields nothing to save: too long a file, one that cannot be read,
// and a cancelled dialog. The first two give one message each, the cancel gives none.
TEST_F(EditorTest, BadFileShowsWhatIsWrongAndCannotBeSaved) {
  std::string tooLong = "TWA\t6\n";
  // Counting from 0 up to and including the limit writes one data line more than is allowed; the
  // header line is written apart from them.
  for (int k = 0; k <= kMaxImportDataLines; ++k) tooLong += "52\t5\n";
  const fs::path path = chooseFile("long.pol", tooLong);
  editorInitNew(window);
  importAs(ImportType::Qtvlm);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(path.string()), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("too many lines"), std::string::npos) << host.messages[0];
  EXPECT_FALSE(window.transformVisible);
  labeledEdit1Change(window, "long");
  // Typing a name must not open the way to a save when no polar was read.
  EXPECT_FALSE(window.BitBtn1Visible);

  // A file that cannot be read still proposes its name, but offers nothing to save.
  host.messages.clear();
  host.chosenFile = (home.path() / "missing.pl").string();
  editorInitNew(window);
  importAs(ImportType::Halvane);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(window.LabeledEdit1, "missing");
  EXPECT_FALSE(window.BitBtn1Visible);

  // A cancelled dialog changes nothing.
  host.messages.clear();
  host.chosenFile.reset();
  editorInitNew(window);
  importAs(ImportType::Maxsea);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(window.oktypeVisible);
}

// A refusal must not cost the user anything: what an earlier import left stays in place, and OK
// stays visible for another try. The message names the file, the place in it and, where it can, a
// type that would read it.
TEST_F(EditorTest, RefusedFileLeavesTheEditorAsItWas) {
  // A designer's table on its own grid, decimal angles: the type "Ocpn" refuses it and says
  // which type reads it.
  const std::string designer = "TWA\\TWS\t4.0\t6.0\r\n30.0\t2.2\t3.3\r\n40.8\t3.1\t4.4\r\n";
  const fs::path path = chooseFile("First_40.pol", designer);
  editorInitNew(window);
  importAs(ImportType::Ocpn);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(path.string()), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("line 1"), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("the type Maxsea or qtvlm reads this file"), std::string::npos)
      << host.messages[0];
  EXPECT_TRUE(window.oktypeVisible);  // another type can be tried at once
  EXPECT_EQ(window.LabeledEdit1, "");
  EXPECT_FALSE(window.transformVisible || window.GroupBox1Visible || window.BitBtn1Visible);

  // As Maxsea it reads through Transforme, its decimal angles snapped onto the grid.
  radioGrouptypeClick(window, ImportType::Maxsea);
  oktypeClick(window, links);
  // The count is still the one message of the refused try, so the second reading went through
  // without a word.
  ASSERT_EQ(host.messages.size(), 1u) << host.messages.back();
  EXPECT_EQ(window.StringGrid1.text(0, 2), "40.8");
  EXPECT_TRUE(window.transformVisible);
  EXPECT_EQ(window.LabeledEdit1, "First_40");

  // A second file refused after that leaves the raw grid, the name and Transforme of the
  // first, and "OK" to try again.
  const EditorGrid raw = window.StringGrid1;
  chooseFile("broken.txt", "TWA\t6\n52\t5.1\nnot an angle\t6\n");
  radioGrouptypeClick(window, ImportType::Maxsea);
  oktypeClick(window, links);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].find("line 3, field 1"), std::string::npos) << host.messages[1];
  EXPECT_TRUE(window.oktypeVisible && window.transformVisible);
  EXPECT_EQ(window.LabeledEdit1, "First_40");
  for (int r = 0; r < raw.rowCount(); ++r) {
    for (int c = 0; c < raw.columnCount(); ++c) {
      ASSERT_EQ(window.StringGrid1.text(c, r), raw.text(c, r)) << c << " " << r;
    }
  }
  EXPECT_TRUE(transformClick(window, links).complete());
  // 40.8 degrees snaps to the row of 40, and 30.0, which lies halfway between 28 and 32, goes to
  // 32. That the first file can still be transformed shows that its points outlived the refused
  // one.
  EXPECT_EQ(window.StringGrid1.text(col(4), row(40)), "3.1");
  EXPECT_EQ(window.StringGrid1.text(col(6), row(32)), "3.3");
  EXPECT_TRUE(window.BitBtn1Visible);
}

// The box is written to its file at the click, with no window to close, and each import reads the
// setting. Without it the values go to the nearest cell and the cells between stay empty; with it
// those cells are worked out from the points around them.
TEST_F(EditorTest, InterpolationIsAnImportOptionKeptInTheSettings) {
  const fs::path file = home.path() / "config" / "confinterpol";
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(interpolateClick(links, true).failed());
  EXPECT_EQ(readBytes(file), std::string("\1", 1));
  EXPECT_EQ(settings.interpolateImport, 1);

  chooseFile("table.pol", "TWA\t4\t8\n40\t4\t6\n48\t5\t8\n");
  editorInitNew(window);
  importAs(ImportType::Maxsea);
  ASSERT_TRUE(window.interpolateVisible());
  transformClick(window, links);
  // 6 knots and 44 degrees lie midway between the file's two speeds and two angles, so the four
  // corners weigh the same. A cell that has a point of its own keeps it, as 4 does at 4 knots and
  // 40 degrees.
  EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "5.75");  // (4 + 6 + 5 + 8) / 4
  EXPECT_EQ(window.StringGrid1.text(col(4), row(40)), "4");

  // The pair lines of the Bluewater-OpenCpn type go straight to the grid, interpolated too.
  chooseFile("pairs.pol", "4 40 4 48 5\n8 40 6 48 8\n");
  editorInitNew(window);
  importAs(ImportType::Ocpn);
  EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "5.75");

  // Cleared, the next import snaps again, and the file says so for the next run.
  EXPECT_FALSE(interpolateClick(links, false).failed());
  // The length is needed here, since a C string would end at the zero byte and the comparison
  // would be with an empty text.
  EXPECT_EQ(readBytes(file), std::string("\0", 1));
  // The same file is still chosen and the editor is not started afresh, so the empty cell checked
  // next also shows that the earlier 5.75 does not linger.
  importAs(ImportType::Ocpn);
  EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "");
  EXPECT_EQ(window.StringGrid1.text(col(8), row(48)), "8");
  Settings read;
  ConfigControls shown;
  // A store of its own with fresh settings plays the next run, so the 1 it reads can only come
  // from the file.
  SettingsStore again(buildSettingPaths(home.path()), read, shown);
  writeBytes(file, "\1");
  again.readInterpolateImport();
  EXPECT_EQ(read.interpolateImport, 1);
}

// With auto, the content decides the type and a note names it. Polar texts go straight to the
// grid, while a table, whether split by tabs or by semicolons, still needs its Transforme. The
// same cell must come out of all four files.
TEST_F(EditorTest, AutoTellsTheTypeFromTheContent) {
  PolarTable ownPolar;
  ownPolar.setCellText(col(20), row(90), "9.25");
  struct Case {
    const char *file;
    std::string bytes;
    const char *readAs;  // the type named in the note
    bool transform;      // a table: raw first, then Transforme
  };
  // The two tables name 88 degrees, which is the row that row(90) gives, so all the cases can be
  // checked at one place.
  const std::vector<Case> cases = {
      {"Saved.pl", encodePolarText(ownPolar), "Halvane", false},
      {"Saved.pol", bluewaterOpenCpnText(ownPolar), "Ocpn", false},
      {"Saved.txt", "TWA\t20\r\n88\t9.25\r\n", "Maxsea or qtvlm", true},
      {"Saved.csv", "TWA;20\r\n88;9.25\r\n", "Maxsea or qtvlm", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    host.dialogs.clear();
    chooseFile(c.file, c.bytes);
    editorInitNew(window);
    radioGroup1Click(window, EditorSource::ImportFile, settings);
    ASSERT_EQ(window.RadioGrouptype, std::nullopt);  // "auto" is the first choice
    oktypeClick(window, links);
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_EQ(host.dialogs.at(0), std::string("Importer une polaire|") + kAnyImportFileFilter +
                                      "|" + copyFolderFor(polars, settings).string());
    EXPECT_EQ(window.importTypeNote,
              std::string("The file was read as ") + c.readAs + ", the type its content shows.");
    EXPECT_EQ(window.transformVisible, c.transform);
    // Only a table has this second step; the polar texts are on the grid once OK is done, and the
    // checks that follow are the same for both.
    if (c.transform) {
      EXPECT_TRUE(transformClick(window, links).complete());
    }
    EXPECT_TRUE(window.tableLayout && window.GroupBox1Visible && window.BitBtn1Visible);
    EXPECT_EQ(window.LabeledEdit1, "Saved");
    EXPECT_EQ(window.StringGrid1.text(col(20), row(90)), "9.25");
  }

  // A file that holds nothing cannot be told; one that is refused as the type its content
  // shows says which type that was, so that another can be chosen. Either leaves the editor
  // as it was, "OK" shown.
  const struct {
    const char *file;
    const char *bytes;
    const char *says;
  } refused[] = {
      {"blank.pol", " \r\n\r\n", "its type cannot be told from its content: it is empty"},
      {"broken.txt", "TWA\t6\n52\t5.1\nnot an angle\t6\n", "line 3, field 1"},
  };
  // Neither file may leave a note or a name behind. A text of blanks and line ends counts as
  // empty.
  for (const auto &r : refused) {
    SCOPED_TRACE(r.file);
    host.messages.clear();
    const fs::path path = chooseFile(r.file, r.bytes);
    editorInitNew(window);
    importAs(std::nullopt);
    ASSERT_EQ(host.messages.size(), 1u);
    // A search from the end that is limited to position 0 finds the text only if the message
    // starts with it.
    EXPECT_EQ(host.messages[0].rfind("Cannot import " + path.string() + ": ", 0), 0u)
        << host.messages[0];
    EXPECT_NE(host.messages[0].find(r.says), std::string::npos) << host.messages[0];
    EXPECT_TRUE(window.oktypeVisible);
    EXPECT_FALSE(window.transformVisible || window.GroupBox1Visible || window.BitBtn1Visible);
    EXPECT_EQ(window.importTypeNote, "");
  }
  // The messages are cleared at the start of each round, so this is the one for broken.txt. It
  // depends on that file standing last in the list.
  EXPECT_NE(host.messages[0].find("(read as Maxsea or qtvlm, the type its content shows)"),
            std::string::npos)
      << host.messages[0];
}

// Changing the box after an import places the same points again, with no second dialog. This works
// on the points read from the file and not on the cells shown, which is why a cleared box can
// empty the interpolated cell again.
TEST_F(EditorTest, InterpolateChangedAfterTheImportPlacesItAgain) {
  struct Case {
    const char *legend;
    ImportType type;
    const char *bytes;
  };
  const Case cases[] = {
      {"table, after Transforme", ImportType::Maxsea, "TWA\t4\t8\n40\t4\t6\n48\t5\t8\n"},
      {"pair lines", ImportType::Ocpn, "4 40 4 48 5\n8 40 6 48 8\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // The setting outlives a round, so it is put off here; the first placing must be a snapped one
    // for the later difference to show.
    ASSERT_FALSE(interpolateClick(links, false).failed());
    chooseFile("table.pol", c.bytes);
    editorInitNew(window);
    importAs(c.type);
    if (c.type == ImportType::Maxsea) {
      // Before Transforme the raw fields stay: Transforme reads the box.
      EXPECT_FALSE(placeImportAgain(window, links));
      EXPECT_EQ(window.StringGrid1.text(0, 1), "40");
      transformClick(window, links);
    }
    EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "");  // snapped: between the points
    labeledEdit1Change(window, "Typed name");

    ASSERT_FALSE(interpolateClick(links, true).failed());
    EXPECT_TRUE(placeImportAgain(window, links));
    EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "5.75");  // (4 + 6 + 5 + 8) / 4
    EXPECT_EQ(window.StringGrid1.text(col(4), row(40)), "4");
    // Only the cells are placed again. The name proposed by the import must not come back over the
    // one the user typed.
    EXPECT_EQ(window.LabeledEdit1, "Typed name");
    EXPECT_TRUE(window.BitBtn1Visible);

    ASSERT_FALSE(interpolateClick(links, false).failed());
    EXPECT_TRUE(placeImportAgain(window, links));
    EXPECT_EQ(window.StringGrid1.text(col(6), row(44)), "");
    EXPECT_EQ(window.StringGrid1.text(col(8), row(48)), "8");
  }
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();

  // A polar typed at hand or the current polar is never replaced by the box.
  editorInitCurrent(window, links);
  ASSERT_FALSE(interpolateClick(links, true).failed());
  EXPECT_FALSE(placeImportAgain(window, links));
  EXPECT_EQ(window.StringGrid1.text(1, 1), "5.5");
}

// Editing an existing polar starts with a filled grid, a name and the save button, and offers the
// buttons to empty, rename and delete it. For the boat's own polar the last two are withheld.
TEST_F(EditorTest, EditingTheCurrentPolar) {
  editorInitCurrent(window, links);
  EXPECT_EQ(window.caption, "Publish the polar Test");
  EXPECT_FALSE(window.RadioGroup1Visible || window.GroupBox1Visible || window.GroupBox2Visible);
  EXPECT_TRUE(window.GroupBox3Visible && window.initialiserVisible && window.renampVisible &&
              window.supprimerVisible && window.BitBtn1Visible && window.gridEditable);
  EXPECT_EQ(window.athandLines,
            (std::vector<std::string>{"fill the spreadsheet at hand", "then save it"}));
  EXPECT_EQ(window.LabeledEdit1, "Test");
  EXPECT_EQ(window.StringGrid1.text(1, 1), "5.5");

  window.StringGrid1.setText(1, 2, "6.1");
  EXPECT_TRUE(editorSave(window, links).saved);
  EXPECT_TRUE(host.questions.empty());  // its own name is not asked about
  EXPECT_EQ(readPolar("Test").cellText(1, 2), "6.1");

  // A boat polar cannot be renamed or deleted.
  polars.polarName = "Aria";
  choice.ComboBox1Text = "Aria";
  editorInitCurrent(window, links);
  EXPECT_TRUE(window.initialiserVisible);
  EXPECT_FALSE(window.renampVisible || window.supprimerVisible);
  // The delete itself refuses the boat's polar, so it does not rely on its button being hidden.
  EXPECT_FALSE(editorDelete(window, links).deleted);
  EXPECT_TRUE(fs::exists(polarPath("Aria")));
}

// After a Yes the polar is emptied but its file stays, with one blank line for each cell. The
// table in memory and the grid lose their cells too, while the header row remains. A No gives an
// empty result and writes nothing.
TEST_F(EditorTest, InitEmptiesTheCurrentPolarAfterYes) {
  editorInitCurrent(window, links);
  host.answerYes = false;
  EXPECT_FALSE(editorInitialise(window, links).has_value());
  EXPECT_EQ(readPolar("Test").cellText(1, 1), "5.5");
  host.answerYes = true;
  const auto saved = editorInitialise(window, links);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->ok());
  EXPECT_EQ(host.questions.back(), "Delete all the value of this polar ?");
  EXPECT_EQ(readBytes(polarPath("Test")).size(), kEmptyPolarBytes);
  EXPECT_EQ(table.cellText(1, 1), "");
  EXPECT_EQ(window.StringGrid1.text(1, 1), "");
  EXPECT_EQ(window.StringGrid1.text(1, 0), "2nds");
}

// A delete removes the polar and its export after a Yes, then loads the first polar left in the
// list so that there is always a current one. A copy sent to another folder is the user's own and
// is not touched.
TEST_F(EditorTest, DeleteRemovesThePolarAndLoadsTheFirstOfTheList) {
  fs::create_directories(home.path() / "copies");
  writeBytes(home.path() / "copies" / "Test.pol", "copy");
  settings.sendToFolder = (home.path() / "copies").string();
  editorInitCurrent(window, links);
  host.answerYes = false;
  EXPECT_FALSE(editorDelete(window, links).deleted);
  EXPECT_TRUE(fs::exists(polarPath("Test")));

  host.answerYes = true;
  const EditorDeleteResult result = editorDelete(window, links);
  EXPECT_TRUE(result.deleted);
  EXPECT_EQ(host.questions.back(), "Delete this polar ?");
  EXPECT_FALSE(fs::exists(polarPath("Test")));
  EXPECT_FALSE(fs::exists(exportPath("Test")));
  EXPECT_TRUE(fs::exists(home.path() / "copies" / "Test.pol"));  // the copy stays
  EXPECT_EQ(polars.polarList, (std::vector<std::string>{"Aria"}));
  EXPECT_EQ(polars.polarName, "Aria");
  EXPECT_EQ(table.cellText(1, 1), "4.4");
  EXPECT_TRUE(window.closed);
}

// A rename moves the polar and its export, and the new name takes the place of the old one in the
// list, at its head. The editor closes only when the rename went through.
TEST_F(EditorTest, RenameMovesThePolarAndLoadsItUnderItsNewName) {
  editorInitCurrent(window, links);
  // Plays the user in the rename window: the new name has to be entered before OK, which acts on
  // it.
  host.renameScript = [](RenameWindow &w) {
    renameNameEdited(w, "Test2");
    renameWindowOk(w);
  };
  const EditorRenameResult result = editorRename(window, links);
  EXPECT_TRUE(result.rename.renamed);
  EXPECT_FALSE(fs::exists(polarPath("Test")));
  EXPECT_EQ(readPolar("Test2").cellText(1, 1), "5.5");
  EXPECT_TRUE(fs::exists(exportPath("Test2")));
  EXPECT_EQ(polars.polarName, "Test2");
  EXPECT_EQ(polars.polarList.front(), "Test2");
  EXPECT_EQ(std::count(polars.polarList.begin(), polars.polarList.end(), "Test"), 0);
  EXPECT_TRUE(window.closed);

  // Onto an existing polar: refused with its message, nothing changes.
  writePolar("Other", "1");
  listPolars(polars);
  polars.polarName = "Other";
  editorInitCurrent(window, links);
  // The script set above still runs, so this tries to call Other Test2, a name that is taken by
  // now. Both polars must keep their own cells, 1 and 5.5.
  const EditorRenameResult refused = editorRename(window, links);
  EXPECT_FALSE(refused.rename.renamed);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(readPolar("Other").cellText(1, 1), "1");
  EXPECT_EQ(readPolar("Test2").cellText(1, 1), "5.5");
  EXPECT_FALSE(window.closed);

  // An abandoned rename changes nothing.
  host.renameScript = [](RenameWindow &) {};
  EXPECT_FALSE(editorRename(window, links).rename.renamed);
  EXPECT_TRUE(fs::exists(polarPath("Other")));
}

// The points behind a polar's cells stand behind those cells only: a polar whose cells are
// replaced wholesale (or made afresh under a name that left points behind) has them set
// aside, where nothing reads them as points; saving the cells the editor took from the polar
// itself keeps them.
TEST_F(EditorTest, CellsReplacedWholesaleSetTheirPointsAside) {
  // The points lie beside the polar under its name, and those set aside get a further ending, so
  // there is room for one older set for each polar.
  const auto points = [this](const std::string &name) {
    return polars.polarFolder / (name + ".samples");
  };
  const auto aside = [this](const std::string &name) {
    return polars.polarFolder / (name + ".samples.old");
  };
  struct Case {
    const char *legend;
    const char *polar;  // the polar whose points are looked at
    std::function<void()> act;
    bool setAside;
  };
  // Each case acts on the editor and says whether the points of the polar it names should be set
  // aside. What decides is where the saved cells come from: from the polar itself, the points
  // still fit; from an import, another polar or an emptied grid, they do not. An answer of No
  // changes nothing.
  const std::vector<Case> cases = {
      {"Init answered Yes", "Test",
       [&] {
         editorInitCurrent(window, links);
         host.answerYes = true;
         ASSERT_TRUE(editorInitialise(window, links));
       },
       true},
      {"Init answered No", "Test",
       [&] {
         editorInitCurrent(window, links);
         host.answerYes = false;
         EXPECT_FALSE(editorInitialise(window, links));
       },
       false},
      {"the current polar edited and saved", "Test",
       [&] {
         editorInitCurrent(window, links);
         window.StringGrid1.setText(1, 2, "6.1");
         EXPECT_TRUE(editorSave(window, links).saved);
       },
       false},
      {"the current polar's cells saved under another polar's name", "Aria",
       [&] {
         editorInitCurrent(window, links);
         labeledEdit1Change(window, "Aria");
         EXPECT_TRUE(editorSave(window, links).saved);
       },
       true},
      {"an import saved over an existing polar", "Test",
       [&] {
         chooseFile("Test.pl", readBytes(polarPath("Aria")));
         editorInitNew(window);
         importAs(ImportType::Halvane);
         host.answerYes = true;
         EXPECT_TRUE(editorSave(window, links).saved);
       },
       true},
      {"an import not saved over it (No)", "Test",
       [&] {
         chooseFile("Test.pl", readBytes(polarPath("Aria")));
         editorInitNew(window);
         importAs(ImportType::Halvane);
         host.answerYes = false;
         EXPECT_FALSE(editorSave(window, links).saved);
       },
       false},
      {"a new polar where an old one left its points", "Gone",
       [&] {
         editorInitNew(window);
         radioGroup1Click(window, EditorSource::AtHand, settings);
         window.StringGrid1.setText(1, 1, "7.7");
         labeledEdit1Change(window, "Gone");
         EXPECT_TRUE(editorSave(window, links).saved);
       },
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    writePolar("Aria", "4.4");
    writePolar("Test", "5.5");
    // The last case needs a polar that does not exist while its points do, so the file must be
    // gone before the list is read.
    fs::remove(polarPath("Gone"));
    listPolars(polars);
    polars.polarName = "Test";
    choice.ComboBox1Text = "Test";
    lire1(polars, table);
    const std::string before = std::string("points of ") + c.polar + "\r\n";
    writeBytes(points(c.polar), before);
    // An older set already lies there. The points set aside now have to replace it, which the
    // comparison with before shows; adding to it or keeping it would fail.
    writeBytes(aside(c.polar), "an older replacement\r\n");
    c.act();
    if (c.setAside) {
      EXPECT_FALSE(fs::exists(points(c.polar)));
      EXPECT_EQ(readBytes(aside(c.polar)), before);
    } else {
      EXPECT_EQ(readBytes(points(c.polar)), before);
    }
    // Removed so that no points of this round are left for the next case, which may look at the
    // same polar.
    fs::remove(points(c.polar));
    fs::remove(aside(c.polar));
  }

  // Deleting a polar takes the points set aside with it; renaming carries them along.
  writeBytes(points("Test"), "points\r\n");
  writeBytes(aside("Test"), "older\r\n");
  // The last case left Gone as the current polar, so Test has to be named again before it is
  // opened.
  polars.polarName = "Test";
  editorInitCurrent(window, links);
  host.renameScript = [](RenameWindow &w) {
    renameNameEdited(w, "Test2");
    renameWindowOk(w);
  };
  ASSERT_TRUE(editorRename(window, links).rename.renamed);
  // Both files keep their own contents under the new name, so the rename does not mistake the set
  // aside points for the current ones.
  EXPECT_EQ(readBytes(points("Test2")), "points\r\n");
  EXPECT_EQ(readBytes(aside("Test2")), "older\r\n");
  editorInitCurrent(window, links);
  host.answerYes = true;
  ASSERT_TRUE(editorDelete(window, links).deleted);
  // If points stayed behind, a later polar of the same name would find them beside its cells.
  EXPECT_FALSE(fs::exists(points("Test2")));
  EXPECT_FALSE(fs::exists(aside("Test2")));
}

}  // namespace
}  // namespace halvane
