// The polar diagram window Tgraph on the offscreen platform: the curve choice of the main
// window, the painted picture read back pixel by pixel at the points the core computed, a
// drag of a point in "Manual Edit" through real mouse events, and the saved pictures.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/support/windows.h"
#include "nmea/GPS.h"
#include "polarfiles/polarfile.h"
#include "qt/windows/legraph.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// Answers every colour dialog with one colour.
class FixedColour : public ColourDialogs {
 public:
  explicit FixedColour(std::int32_t answer) : answer_(answer) {}
  std::int32_t chooseColour(std::int32_t) override { return answer_; }

 private:
  std::int32_t answer_;
};

Colour pixel(const QImage &image, Point at) {
  const QRgb rgb = image.pixel(at.x, at.y);
  return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

int countPixels(const QImage &image, Colour colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += pixel(image, {x, y}) == colour ? 1 : 0;
  }
  return count;
}

void sendMouse(QWidget &widget, QEvent::Type type, Point at) {
  const QPointF local(at.x, at.y);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, widget.mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

class DiagramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAriaHome(home.path());
    writeFile(home.path() / "polaires/Aria.pl", readFile(kDemoPolar));
    windows.start();
    windows.mainWindow.activated();
  }

  Tgraph &graph() { return windows.windows.diagram; }
  template <typename T>
  T *child(const char *name) {
    return windows.mainWindow.findChild<T *>(name);
  }
  const DiagramDrawing &drawing() { return graph().diagram().drawing(); }
  // The controls of "Show graphics", looked up in the left panel: the other windows, children
  // of the main window, have controls of the same names.
  template <typename T>
  T *showGraphics(const QString &name) {
    return windows.mainWindow.findChild<QFrame *>("Panel3")->findChild<T *>(name);
  }
  QListWidgetItem *curveItem(int column) {
    auto *list = showGraphics<QListWidget>(QString("CheckListBox%1").arg((column - 1) / 6 + 1));
    return list->item((column - 1) % 6);
  }
  // The screen point of a cell's point, as the core placed it.
  Point pointOf(int column, int row) {
    const Point offset = drawing().pointOffsets[column - 1][row - 1];
    return {drawing().graphOrigin.x + offset.x, drawing().graphOrigin.y - offset.y};
  }
  Colour curveColour(int column) {
    return paintedColour(windows.session.settings().colours.curveColours[column - 1]);
  }

  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(DiagramWindowTest, TickedCurveIsPaintedInItsColourWhereTheCoreComputedIt) {
  EXPECT_FALSE(graph().isVisible());
  const int column = 5;  // 10 knots
  curveItem(column)->setCheckState(Qt::Checked);
  ASSERT_TRUE(graph().isVisible());
  EXPECT_EQ(graph().windowTitle().toStdString(), "Graphic of Aria");

  const QImage &image = graph().image();
  ASSERT_EQ(image.size(), graph().size());
  int drawn = 0;
  for (int row = 1; row <= kPolarRows; ++row) {
    SCOPED_TRACE(row);
    if (windows.session.table().cellText(column, row).empty()) continue;
    ++drawn;
    // The ring marker of radius 3 around the point, three pixels wide.
    const Point at = pointOf(column, row);
    EXPECT_EQ(pixel(image, {at.x + 3, at.y}), curveColour(column));
    EXPECT_EQ(pixel(image, {at.x - 3, at.y}), curveColour(column));
  }
  EXPECT_GT(drawn, 10);
  // Only the ticked curve is drawn.
  EXPECT_EQ(countPixels(image, curveColour(9)), 0);

  // A new colour from the swatch redraws the curve in it.
  FixedColour magenta(0xFF00FF);
  windows.mainWindow.setColourDialogs(&magenta);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(showGraphics<ColourSwatch>("Shape5"), &press);
  EXPECT_EQ(curveColour(column), 0xFF00FF);
  const Point first = pointOf(column, 10);
  EXPECT_EQ(pixel(graph().image(), {first.x + 3, first.y}), 0xFF00FF);
}

TEST_F(DiagramWindowTest, AllShowsEveryCurveAndNoneOrClosingHidesTheWindow) {
  showGraphics<QPushButton>("BitBtn4")->click();
  ASSERT_TRUE(graph().isVisible());
  for (int column = 1; column <= kPolarColumns; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(curveItem(column)->checkState(), Qt::Checked);
    // Light winds have points close to the origin: every curve leaves some pixels.
    EXPECT_GT(countPixels(graph().image(), curveColour(column)), 0);
  }
  // A picture of the full diagram, for a look by eye.
  if (const char *folder = std::getenv("HALVANE_SCREENSHOT_DIR")) {
    graph().image().save(QString::fromUtf8(folder) + "/diagram-all-curves.png");
  }
  showGraphics<QPushButton>("BitBtn6")->click();
  EXPECT_FALSE(graph().isVisible());
  EXPECT_EQ(curveItem(3)->checkState(), Qt::Unchecked);

  curveItem(3)->setCheckState(Qt::Checked);
  ASSERT_TRUE(graph().isVisible());
  graph().close();
  EXPECT_FALSE(graph().isVisible());
  EXPECT_EQ(curveItem(3)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(windows.mainWindow.isVisibleTo(nullptr) || !windows.mainWindow.isHidden());
}

TEST_F(DiagramWindowTest, DragInManualEditWritesTheCellAndThePolarFile) {
  windows.mainWindow.findChild<QRadioButton *>("RadioGroup2_3")->click();
  ASSERT_TRUE(windows.presenter.controls().diagramMayMovePoints);
  const int column = 6;  // 12 knots
  const int row = 20;    // 100 degrees
  curveItem(column)->setCheckState(Qt::Checked);
  ASSERT_TRUE(graph().isVisible());
  const std::string before = windows.session.table().cellText(column, row);
  ASSERT_FALSE(before.empty());

  // Pressed on the ring right of the point, released 40 pixels further out.
  const Point at = pointOf(column, row);
  const Point press{at.x + 3, at.y};
  ASSERT_EQ(pixel(graph().image(), press), curveColour(column));
  const Point release{press.x + 40, press.y + 25};
  sendMouse(graph(), QEvent::MouseButtonPress, press);
  EXPECT_EQ(graph().diagram().state().dragRow, row);
  EXPECT_EQ(graph().diagram().state().dragColumn, column);
  sendMouse(graph(), QEvent::MouseMove, {press.x + 20, press.y + 10});
  // The speed comes from the scale the point was dragged on: the fitted redraw after the
  // release may change it.
  const DiagramGeometry geometry{drawing().graphOrigin, drawing().graphScale, 0};
  sendMouse(graph(), QEvent::MouseButtonRelease, release);

  const std::string expected = realToText(draggedSpeed(row, release, geometry), 3, 1);
  ASSERT_NE(expected, before);
  EXPECT_EQ(windows.session.table().cellText(column, row), expected);
  // The window's grid and the file show it too.
  EXPECT_EQ(windows.mainWindow.findChild<QFrame *>("Panel4")
                ->findChild<QTableWidget *>("StringGrid1")
                ->item(row, column)
                ->text()
                .toStdString(),
            expected);
  PolarTable reread;
  ASSERT_FALSE(lire1(windows.session.polars(), reread).problem.has_value());
  EXPECT_EQ(reread.cellText(column, row), expected);
  // The point was redrawn where the new speed puts it.
  const Point moved = pointOf(column, row);
  EXPECT_EQ(pixel(graph().image(), {moved.x + 3, moved.y}), curveColour(column));

  // Outside "Manual Edit" a press drags nothing.
  windows.mainWindow.findChild<QRadioButton *>("RadioGroup2_0")->click();
  const std::string now = windows.session.table().cellText(column, row);
  sendMouse(graph(), QEvent::MouseButtonPress, {moved.x + 3, moved.y});
  sendMouse(graph(), QEvent::MouseButtonRelease, {moved.x + 60, moved.y});
  EXPECT_EQ(windows.session.table().cellText(column, row), now);
}

TEST_F(DiagramWindowTest, SavesThePictureAsPngAndSvg) {
  curveItem(5)->setCheckState(Qt::Checked);
  const auto png = home.path() / "diagram.png";
  const auto svg = home.path() / "diagram.svg";
  ASSERT_TRUE(graph().savePng(QString::fromStdString(png.string())));
  ASSERT_TRUE(graph().saveSvg(QString::fromStdString(svg.string())));
  const QImage saved(QString::fromStdString(png.string()));
  ASSERT_EQ(saved.size(), graph().size());
  EXPECT_EQ(pixel(saved, {pointOf(5, 10).x + 3, pointOf(5, 10).y}), curveColour(5));
  const std::string document = readFile(svg);
  EXPECT_EQ(document.rfind("<?xml", 0), 0u);
  EXPECT_NE(document.find("</svg>"), std::string::npos);
  EXPECT_FALSE(graph().savePng(QString::fromStdString((home.path() / "no/such/d.png").string())));
  EXPECT_FALSE(graph().saveSvg(QString::fromStdString((home.path() / "no/such/d.svg").string())));

  // Through the menu's dialogs, a name typed without an extension gets the chosen kind's.
  for (const char *kind : {"Png", "Svg"}) {
    SCOPED_TRACE(kind);
    const auto typed = home.path() / (std::string("typed") + kind);
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(typed.string()));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    graph().findChild<QAction *>(QString("save%1Action").arg(kind))->trigger();
    const std::string suffix = std::string(".") + (kind[0] == 'P' ? "png" : "svg");
    EXPECT_TRUE(std::filesystem::exists(typed.string() + suffix));
    EXPECT_FALSE(std::filesystem::exists(typed));
  }
  EXPECT_EQ(withPictureSuffix("", "png").toStdString(), "");  // a cancelled dialog
  EXPECT_EQ(withPictureSuffix("/a/b.svg", "png").toStdString(), "/a/b.svg");
}

TEST_F(DiagramWindowTest, HoverShowsAPointWhileTheButtonReadsRecordingOf) {
  // No port: the button reads "Recording OF >", and the diagram's hover works under it.
  ASSERT_EQ(child<QPushButton>("enronof")->text().toStdString(), "Recording OF >");
  curveItem(6)->setCheckState(Qt::Checked);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&graph(), &activate);
  EXPECT_FALSE(graph().findChild<QWidget *>("GroupBox1")->isHidden());
  const auto legend = [this](const char *line) {
    return graph().findChild<QLabel *>(line)->text().toStdString();
  };
  const Point at = pointOf(6, 10);
  sendMouse(graph(), QEvent::MouseMove, {at.x + 2, at.y - 2});
  EXPECT_EQ(legend("awaoutwa"), "TWA : 60\u00B0");
  EXPECT_EQ(legend("awsoutws"), "TWS : 12 nds");
  EXPECT_EQ(legend("stwousog"), "STW : " + windows.session.table().cellText(6, 10));
  auto *grid = windows.mainWindow.findChild<QTableWidget *>("StringGrid1");
  EXPECT_EQ(grid->currentRow(), 10);
  EXPECT_EQ(grid->currentColumn(), 6);
  // Beside the point the legend is empty again.
  sendMouse(graph(), QEvent::MouseMove, {at.x + 3, at.y});
  EXPECT_EQ(legend("awaoutwa"), "");

  // Recording on: the hover shows nothing.
  windows.session.recordingOn = true;
  windows.session.controls().enronofLook = RecordingLook::Running;
  sendMouse(graph(), QEvent::MouseMove, at);
  EXPECT_EQ(legend("awaoutwa"), "");
}

}  // namespace
}  // namespace halvane
