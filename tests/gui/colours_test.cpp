// The colour window Tlescoul and the colour slots on the main window's surfaces, offscreen.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "qt/windows/choixdescouleurs.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// Answers the colour choice at once with a fixed value, so no dialog opens and waits.
class FixedColour : public ColourDialogs {
 public:
  explicit FixedColour(std::int32_t answer) : answer_(answer) {}
  std::int32_t chooseColour(std::int32_t) override { return answer_; }

 private:
  std::int32_t answer_;
};

// Packs a colour as the settings store it, with red in the low byte: pure red gives 0x0000FF and
// pure blue 0xFF0000.
std::int32_t bgr(const QColor &colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

class ColourWindowTest : public ::testing::Test {
 protected:
  // Kept out of the fixture's construction so that a test can put a colour file in the home folder
  // first.
  void start() {
    writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
    windows.start();
    windows.mainWindow.activated();
  }
  QTableWidget *table() {
    return windows.mainWindow.findChild<QFrame *>("Panel4")->findChild<QTableWidget *>(
        "StringGrid1");
  }

  // Must stay declared before `windows`, which is built from its path; members are initialised in
  // order of declaration.
  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(ColourWindowTest, TableRightClickShowsOnlyTheBoardRowAndCancelKeepsThePickedColour) {
  start();
  // The right click on the table asks, and on Yes the colour window opens on the table's row.
  emit table()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(windows.presenter.colourWindow().colourWindowMode, 2);

  Tlescoul &window = windows.windows.colours;
  FixedColour red(0x0000FF);
  window.setColourDialogs(&red);
  window.show();
  for (std::string_view name : kColourRowSwatches) {
    SCOPED_TRACE(name);
    // The length is passed along because a string_view need not end in a NUL.
    auto *swatch = window.findChild<ColourSwatch *>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    ASSERT_NE(swatch, nullptr);
    // In mode 2, set by the right click on the table, the board background is the one swatch left
    // visible.
    EXPECT_EQ(swatch->isVisible(), name == "fondtableau");
  }
  auto *label = window.findChild<QLabel *>("fondtableauLabel");
  EXPECT_EQ(label->text().toStdString(), "board background ");
  EXPECT_EQ(window.windowTitle().toStdString(), "Colors choise");

  // The press picks red through `red` and stores it straight away. Cancel then closes the window
  // without putting the former colour back, which the next checks confirm.
  emit window.findChild<ColourSwatch *>("fondtableau")->pressed();
  window.findChild<QPushButton *>("cancelButton")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(windows.session.settings().colours.boardBackground, 0x0000FF);
  // The table's palette is read after a render, which brings the stored colour to the surface.
  windows.mainWindow.render();
  EXPECT_EQ(bgr(table()->palette().color(QPalette::Base)), 0x0000FF);

  // The close of the main window writes the colour file with it.
  windows.mainWindow.close();
  const std::string file = readFile(home.path() / "config/confcouleur");
  ASSERT_EQ(file.size(), 24u * 4u);
  // The file has 24 slots of four bytes, low byte first. The board background is slot 19, at bytes
  // 76 to 79, so red is stored as FF 00 00 00.
  EXPECT_EQ(file.substr(19 * 4, 4), std::string("\xFF\0\0\0", 4));
}

TEST_F(ColourWindowTest, OriginalRestoresTheSurfacesAndAColourFileIsPaintedAsStored) {
  // A colour file: curve 1 green, every surface white.
  std::string bytes;
  for (int slot = 0; slot < 24; ++slot) {
    const std::int32_t value = slot == 0 ? 0x00FF00 : 0xFFFFFF;
    // Writes the low byte first: green, 0x00FF00, becomes 00 FF 00 00.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
  }
  writeFile(home.path() / "config/confcouleur", bytes);
  start();
  EXPECT_EQ(windows.session.settings().colours.curveColours[0], 0x00FF00);
  EXPECT_EQ(windows.mainWindow.findChild<ColourSwatch *>("Shape1")->colour(), 0x00FF00);
  EXPECT_EQ(bgr(table()->palette().color(QPalette::Base)), 0xFFFFFF);

  // Mode 0 opens the window with every row's swatch visible, unlike mode 2 above.
  windows.presenter.colourWindow().colourWindowMode = 0;
  Tlescoul &window = windows.windows.colours;
  window.show();
  for (std::string_view name : kColourRowSwatches) {
    auto *swatch = window.findChild<ColourSwatch *>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_TRUE(swatch->isVisible()) << name;
  }
  // Restores the surface colours from the white of the file to their defaults; slot 0, a curve,
  // has to stay green.
  window.findChild<QPushButton *>("originalButton")->click();
  const ColourSlots &chosen = windows.session.settings().colours;
  EXPECT_EQ(chosen.boardBackground, kColourCream);
  EXPECT_EQ(chosen.recordingChoiceColour, kColourPurple);
  EXPECT_EQ(chosen.curveColours[0], 0x00FF00);  // the curves keep theirs
  windows.mainWindow.render();
  EXPECT_EQ(bgr(table()->palette().color(QPalette::Base)), kColourCream);
}

TEST_F(ColourWindowTest, WithoutAColourFileTheSurfacesAndCurvesGetReadableDistinctColours) {
  start();
  const ColourSlots &chosen = windows.session.settings().colours;
  EXPECT_EQ(chosen.graphBackground, kColourCream);
  for (int a = 0; a < kCurveCount; ++a) {
    EXPECT_NE(chosen.curveColours[static_cast<std::size_t>(a)], 0) << a;
    // Starting at a + 1 compares each pair of curves once and never a curve with itself.
    for (int b = a + 1; b < kCurveCount; ++b) {
      EXPECT_NE(chosen.curveColours[static_cast<std::size_t>(a)],
                chosen.curveColours[static_cast<std::size_t>(b)])
          << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace halvane
