// The polar editor as a real window on the offscreen platform, opened from the main window's
// buttons on a temporary home folder of the boat "Aria" in Manual Edit. The editor is shown
// without its modal loop, then driven through its controls as a user would.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "qt/windows/editpolaire.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// The file dialog answered from the test, recording what it was asked.
class ScriptedEditorHost : public EditorHost {
 public:
  std::optional<std::string> file;
  std::string title, filter;

  std::optional<std::string> chooseImportFile(std::string_view dialogTitle,
                                              std::string_view dialogFilter,
                                              std::string_view) override {
    title = dialogTitle;
    filter = dialogFilter;
    return file;
  }
};

// The line of a cell in a .pl file: column by column, 40 rows each.
std::string plLine(const std::filesystem::path &file, int column, int row) {
  const std::string bytes = readFile(file);
  std::size_t start = 0;
  for (int line = 1; line < (column - 1) * kPolarRows + row; ++line) {
    start = bytes.find("\r\n", start);
    if (start == std::string::npos) return "<missing>";
    start += 2;
  }
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// The editor of the cell being typed in, if one is open.
QLineEdit *openCellEditor(QTableWidget *grid) {
  for (QLineEdit *editor : grid->viewport()->findChildren<QLineEdit *>()) {
    if (editor->isVisible()) return editor;
  }
  return nullptr;
}

void pressKey(QWidget *target, int key, const QString &typed) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
  QApplication::sendEvent(target, &press);
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAriaHome(home.path());
    std::string emptyPolar;
    for (int line = 0; line < kPolarColumns * kPolarRows; ++line) emptyPolar += "\r\n";
    for (const char *name :
         {"Aria", "Aria quiet sea", "Aria rough sea", "Aria roughest sea", "Zephyr trip"}) {
      writeFile(polarFile(name), emptyPolar);
    }
    writeFile(home.path() / "polaires/ocpn/Zephyr trip.pol", "2 24 5.5\r\n");
    windows.platform.onModal = [this](WindowId id) {
      if (id == WindowId::Editor) windows.windows.editor.show();
    };
    windows.start();
    windows.mainWindow.activated();
    child<QRadioButton>(windows.mainWindow, "RadioGroup2_3")->click();  // "Manual Edit"
    windows.presenter.setEditorHost(&files);
    windows.platform.messages.clear();  // "No port COM !" of the first activation
  }

  Teditpol &editor() { return windows.windows.editor; }
  QTableWidget *grid() { return child<QTableWidget>(editor(), "StringGrid1"); }
  std::filesystem::path polarFile(const std::string &name) const {
    return home.path() / "polaires" / (name + ".pl");
  }
  void click(const char *name) { child<QAbstractButton>(editor(), name)->click(); }
  bool shown(const char *name) { return child<QWidget>(editor(), name)->isVisibleTo(&editor()); }

  // "Edit a new polar", then the source of the new polar.
  void newPolar(EditorSource source) {
    child<QPushButton>(windows.mainWindow, "BitBtn8")->click();
    ASSERT_TRUE(editor().isVisible());
    click(source == EditorSource::AtHand ? "RadioGroup1_0" : "RadioGroup1_1");
  }

  void typeName(const char *name) { child<QLineEdit>(editor(), "LabeledEdit1")->setText(name); }

  TemporaryFolder home;
  Windows windows{home.path()};
  ScriptedEditorHost files;
};

TEST_F(EditorTest, TypedPolarIsFilteredAndSavedUnderItsNewName) {
  newPolar(EditorSource::AtHand);
  QTableWidget *cells = grid();
  ASSERT_EQ(cells->rowCount(), 41);
  EXPECT_EQ(cells->item(0, 0)->text().toStdString(), "A\\V");
  EXPECT_EQ(cells->item(0, 3)->text().toStdString(), "6nds");
  EXPECT_EQ(cells->item(7, 0)->text().toStdString(), "48\u00B0");
  EXPECT_FALSE(shown("BitBtn1"));  // no name yet

  // A letter typed on the grid opens no cell; a digit does, and the rest goes to the cell:
  // "," becomes "." and letters and "-" are dropped.
  cells->setCurrentCell(7, 3);
  pressKey(cells, Qt::Key_X, "x");
  EXPECT_EQ(openCellEditor(cells), nullptr);
  pressKey(cells, Qt::Key_6, "6");
  QLineEdit *cellEditor = openCellEditor(cells);
  ASSERT_NE(cellEditor, nullptr);
  pressKey(cellEditor, Qt::Key_Comma, ",");
  pressKey(cellEditor, Qt::Key_A, "a");
  pressKey(cellEditor, Qt::Key_Minus, "-");
  pressKey(cellEditor, Qt::Key_5, "5");
  pressKey(cellEditor, Qt::Key_Return, "\r");
  QApplication::processEvents();  // the cell editor hands its text over queued
  EXPECT_EQ(cells->item(7, 3)->text().toStdString(), "6.5");

  // The column fill: the item "9" fills the selected column like the others.
  cells->setCurrentCell(2, 18);
  child<QAction>(editor(), "N101")->trigger();
  EXPECT_EQ(cells->item(1, 18)->text().toStdString(), "9");
  EXPECT_EQ(cells->item(40, 18)->text().toStdString(), "9");

  typeName("Typed");
  ASSERT_TRUE(shown("BitBtn1"));
  click("BitBtn1");
  EXPECT_FALSE(editor().isVisible());
  ASSERT_TRUE(std::filesystem::exists(polarFile("Typed")));
  EXPECT_EQ(plLine(polarFile("Typed"), 3, 7), "6.5");
  EXPECT_EQ(plLine(polarFile("Typed"), 18, 40), "9");
  EXPECT_EQ(plLine(polarFile("Typed"), 3, 8), "");
  // It is now the main window's polar.
  auto *main = child<QTableWidget>(windows.mainWindow, "StringGrid1");
  EXPECT_EQ(main->item(7, 3)->text().toStdString(), "6.5");
  EXPECT_EQ(windows.session.polars().polarName, "Typed");
}

TEST_F(EditorTest, ImportedTabTableIsTransformedOntoTheGridAndSaved) {
  const std::filesystem::path table = home.path() / "other" / "My boat.second.txt";
  writeFile(table, "TWA\t6\t8\t10\r\n52\t5.1\t6.0\t6.9\r\n");
  files.file = table.string();

  newPolar(EditorSource::ImportFile);
  ASSERT_TRUE(shown("RadioGrouptype"));
  EXPECT_TRUE(child<QRadioButton>(editor(), "RadioGrouptype_4")->isChecked());  // "auto"
  click("RadioGrouptype_1");                                                    // "Maxsea"
  click("oktype");
  EXPECT_EQ(files.title, "Importer une polaire");
  EXPECT_EQ(qtFileFilter(files.filter).toStdString(), "pol (*.pol);;csv (*.csv);;txt (*.txt)");

  // The raw fields first, with Transforme and no Save.
  QTableWidget *cells = grid();
  EXPECT_EQ(cells->item(0, 0)->text().toStdString(), "TWA");
  EXPECT_EQ(cells->item(1, 3)->text().toStdString(), "6.9");
  EXPECT_TRUE(shown("transform"));
  EXPECT_FALSE(shown("BitBtn1"));
  EXPECT_EQ(child<QLineEdit>(editor(), "LabeledEdit1")->text().toStdString(), "My boat");

  click("transform");
  EXPECT_FALSE(shown("transform"));
  ASSERT_EQ(cells->rowCount(), 41);
  const int row52 = (52 - 24) / 4 + 1;
  EXPECT_EQ(cells->item(row52, 3)->text().toStdString(), "5.1");
  EXPECT_EQ(cells->item(row52, 4)->text().toStdString(), "6.0");
  EXPECT_EQ(cells->item(row52, 5)->text().toStdString(), "6.9");
  EXPECT_EQ(cells->item(0, 3)->text().toStdString(), "6nds");

  ASSERT_TRUE(shown("BitBtn1"));
  click("BitBtn1");
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(plLine(polarFile("My boat"), 3, row52), "5.1");
  EXPECT_EQ(plLine(polarFile("My boat"), 5, row52), "6.9");
  EXPECT_TRUE(windows.platform.messages.empty());
}

TEST_F(EditorTest, BadImportFileIsNamedAndCannotBeSaved) {
  const std::filesystem::path table = home.path() / "other" / "wide.txt";
  std::string line = "TWA";
  for (int field = 0; field < 250; ++field) line += "\t" + std::to_string(field + 1);
  writeFile(table, line + "\r\n52\t5\r\n");
  files.file = table.string();

  newPolar(EditorSource::ImportFile);
  click("RadioGrouptype_2");  // "qtvlm"
  click("oktype");
  ASSERT_EQ(windows.platform.messages.size(), 1U);
  EXPECT_NE(windows.platform.messages[0].find("wide.txt"), std::string::npos);
  EXPECT_FALSE(shown("transform"));
  EXPECT_FALSE(shown("BitBtn1"));
  EXPECT_FALSE(std::filesystem::exists(polarFile("wide")));
}

TEST_F(EditorTest, DesignersTableAsANewUserTriesIt) {
  // A designer's table on its own grid, with decimal angles, as sailors exchange them.
  const std::filesystem::path table = home.path() / "other" / "First_40.pol";
  writeFile(table,
            "TWA\\TWS\t4.0\t6.0\t8.0\n30.0\t2.2\t3.3\t4.2\n40.8\t3.1\t4.6\t5.8\n"
            "52.0\t3.9\t5.5\t6.6\n");
  files.file = table.string();
  newPolar(EditorSource::ImportFile);
  ASSERT_TRUE(shown("interpolate"));
  EXPECT_FALSE(child<QCheckBox>(editor(), "interpolate")->isChecked());
  EXPECT_FALSE(shown("importTypeNote"));

  // The type "Ocpn" refuses it, names where and which type reads it, and keeps "OK".
  click("RadioGrouptype_0");
  click("oktype");
  ASSERT_EQ(windows.platform.messages.size(), 1U);
  EXPECT_NE(windows.platform.messages[0].find("line 1"), std::string::npos);
  EXPECT_NE(windows.platform.messages[0].find("the type Maxsea or qtvlm reads this file"),
            std::string::npos)
      << windows.platform.messages[0];
  EXPECT_TRUE(shown("oktype"));
  EXPECT_FALSE(shown("GroupBox1"));
  EXPECT_EQ(grid()->item(1, 1)->text().toStdString(), "");

  // "auto" reads it as the table it is, and says so.
  click("RadioGrouptype_4");
  click("oktype");
  ASSERT_EQ(windows.platform.messages.size(), 1U) << windows.platform.messages.back();
  EXPECT_EQ(qtFileFilter(files.filter).toStdString(),
            "polar tables (*.pol *.csv *.txt *.pl);;pol (*.pol);;csv (*.csv);;txt (*.txt);;"
            "pl (*.pl)");
  ASSERT_TRUE(shown("importTypeNote"));
  EXPECT_EQ(child<QLabel>(editor(), "importTypeNote")->text().toStdString(),
            "The file was read as Maxsea or qtvlm, the type its content shows.");
  EXPECT_EQ(grid()->item(2, 0)->text().toStdString(), "40.8");
  click("transform");
  const int row32 = (32 - 24) / 4 + 1;
  EXPECT_EQ(grid()->item(row32, 2)->text().toStdString(), "2.2");  // snapped: the point at 30

  // "Interpolate onto the grid" ticked after Transforme places the table again, and the box
  // is remembered at once.
  child<QCheckBox>(editor(), "interpolate")->click();
  EXPECT_EQ(readFile(home.path() / "config/confinterpol"), std::string("\1", 1));
  EXPECT_EQ(grid()->item(row32, 2)->text().toStdString(), "2.37");  // 4 knots, 32 degrees
  EXPECT_EQ(grid()->item(row32, 1)->text().toStdString(), "");      // 2 knots: outside
  typeName("First");
  ASSERT_TRUE(shown("BitBtn1"));
  click("BitBtn1");
  EXPECT_EQ(plLine(polarFile("First"), 2, row32), "2.37");
}

TEST_F(EditorTest, SaveUnderAnExistingNameAnsweredYesWritesIntoThatPolar) {
  const std::string current = windows.session.polars().polarName;
  ASSERT_FALSE(current.empty());
  ASSERT_NE(current, "Aria rough sea");
  const std::string currentBefore = readFile(polarFile(current));

  newPolar(EditorSource::AtHand);
  QTableWidget *cells = grid();
  cells->item(10, 4)->setText("7.25");
  typeName("Aria rough sea");
  windows.platform.yesNoAnswer = true;
  click("BitBtn1");

  ASSERT_EQ(windows.platform.questions.size(), 1U);
  EXPECT_EQ(windows.platform.questions[0],
            "A polar file with the same name exist !, replace the polar Aria rough sea with "
            "this one imported ?");
  EXPECT_FALSE(editor().isVisible());
  EXPECT_EQ(plLine(polarFile("Aria rough sea"), 4, 10), "7.25");
  EXPECT_EQ(readFile(polarFile(current)), currentBefore);
  EXPECT_EQ(windows.session.polars().polarName, "Aria rough sea");
}

TEST_F(EditorTest, DeleteRemovesAPolarThatIsNotTheBoatsAndLoadsTheFirst) {
  emit child<QComboBox>(windows.mainWindow, "ComboBox1")->textActivated("Zephyr trip");
  ASSERT_EQ(windows.session.polars().polarName, "Zephyr trip");
  child<QPushButton>(windows.mainWindow, "BitBtn5")->click();
  ASSERT_TRUE(editor().isVisible());
  EXPECT_TRUE(shown("renamp"));
  EXPECT_TRUE(shown("supprimer"));

  windows.platform.yesNoAnswer = true;
  click("supprimer");
  ASSERT_EQ(windows.platform.questions.size(), 1U);
  EXPECT_EQ(windows.platform.questions[0], "Delete this polar ?");
  EXPECT_FALSE(editor().isVisible());
  EXPECT_FALSE(std::filesystem::exists(home.path() / "polaires/ocpn/Zephyr trip.pol"));
  const auto &list = windows.session.polars().polarList;
  EXPECT_EQ(std::count(list.begin(), list.end(), "Zephyr trip"), 0);
  EXPECT_EQ(windows.session.polars().polarName, list.front());
  EXPECT_FALSE(std::filesystem::exists(polarFile("Zephyr trip")));  // nothing saved it back
}

TEST_F(EditorTest, MainWindowOpensTheEditorForTheCurrentOrANewPolar) {
  const std::string current = windows.session.choice().ComboBox1Text;
  windows.session.table().setCellText(2, 5, "4.5");
  windows.mainWindow.render();

  struct Opening {
    const char *legend;
    bool doubleClick;  // on the main grid instead of the button
  };
  for (const Opening &opening :
       {Opening{"Edit and modify this polar", false}, Opening{"double click on the table", true}}) {
    SCOPED_TRACE(opening.legend);
    auto *mainGrid = child<QTableWidget>(windows.mainWindow, "StringGrid1");
    if (opening.doubleClick) {
      emit mainGrid->cellDoubleClicked(5, 2);
    } else {
      child<QPushButton>(windows.mainWindow, "BitBtn5")->click();
    }
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().windowTitle().toStdString(), "Publish the polar " + current);
    EXPECT_FALSE(shown("RadioGroup1"));
    EXPECT_FALSE(shown("GroupBox2"));
    EXPECT_TRUE(shown("GroupBox3"));
    EXPECT_TRUE(shown("initialiser"));
    // A boat polar is never renamed or deleted.
    EXPECT_FALSE(shown("renamp"));
    EXPECT_FALSE(shown("supprimer"));
    EXPECT_TRUE(shown("BitBtn1"));
    EXPECT_EQ(grid()->item(5, 2)->text().toStdString(), "4.5");
    EXPECT_EQ(child<QLineEdit>(editor(), "LabeledEdit1")->text().toStdString(), current);
    editor().reject();
  }

  child<QPushButton>(windows.mainWindow, "BitBtn8")->click();
  ASSERT_TRUE(editor().isVisible());
  EXPECT_EQ(editor().windowTitle().toStdString(), "publish a new polar");
  EXPECT_TRUE(shown("RadioGroup1"));
  EXPECT_FALSE(child<QRadioButton>(editor(), "RadioGroup1_0")->isChecked());
  EXPECT_FALSE(child<QRadioButton>(editor(), "RadioGroup1_1")->isChecked());
  for (const char *hidden : {"transform", "athand", "GroupBox1", "BitBtn1", "GroupBox3", "oktype",
                             "RadioGrouptype", "interpolate"}) {
    SCOPED_TRACE(hidden);
    EXPECT_FALSE(shown(hidden));
  }
  EXPECT_EQ(grid()->item(5, 2)->text().toStdString(), "");
  EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  editor().reject();

  // The editor is reached from the table in every mode: in "Full auto recording" too.
  child<QRadioButton>(windows.mainWindow, "RadioGroup2_0")->click();
  windows.platform.modalsShown.clear();
  emit child<QTableWidget>(windows.mainWindow, "StringGrid1")->cellDoubleClicked(5, 2);
  EXPECT_EQ(windows.platform.modalsShown, std::vector<WindowId>{WindowId::Editor});
  // Save says what it does; closing with a changed cell asks first, and No keeps it open.
  editor().show();
  EXPECT_NE(editor().findChild<QLabel *>("saveEffect")->text().toStdString().find("Save writes"),
            std::string::npos);
  grid()->item(5, 2)->setText("7.7");
  windows.platform.yesNoAnswer = false;
  windows.platform.questions.clear();
  editor().reject();
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(windows.platform.questions, std::vector<std::string>{kDiscardEditorQuestion});
  windows.platform.yesNoAnswer = true;
  editor().reject();
  EXPECT_FALSE(editor().isVisible());
}

}  // namespace
}  // namespace halvane
