// Every window of the program on the screen the test program was given (1024 x 600 or
// 1366 x 768): opened as the user opens it, each lies inside the screen with its frame and
// title bar, and so does each of its controls; what a scrolling area holds is reached through
// the area, which lies inside. With HALVANE_SHOTS=FOLDER each window is also saved there as a
// picture, named after the screen and the window.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "displays/diagramkey.h"
#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "qt/windows/screenfit.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

QString screenName() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return QString("%1x%2").arg(screen.width()).arg(screen.height());
}

void saveShot(QWidget &window, const char *name) {
  const char *folder = std::getenv("HALVANE_SHOTS");
  if (folder == nullptr) return;
  window.grab().save(QString::fromUtf8(folder) + "/" + screenName() + "-" + name + ".png");
}

// Inside a scrolling area's content: reached by scrolling the area.
bool scrolled(const QWidget *control, const QWidget *window) {
  for (const QWidget *level = control; level != window; level = level->parentWidget()) {
    const QWidget *parent = level->parentWidget();
    if (const auto *area = qobject_cast<const QScrollArea *>(parent->parentWidget());
        area != nullptr && area->widget() == level) {
      return true;
    }
  }
  return false;
}

QString describe(const QRect &r) {
  return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void expectInsideScreen(QWidget &window, const char *name) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(processEventsUntil([&] { return window.isVisible(); }));
  QApplication::processEvents();
  const QRect screen = window.screen()->availableGeometry();
  const FrameMargins frame = frameOf(&window);
  const QRect framed =
      window.geometry().adjusted(-frame.left, -frame.top, frame.right, frame.bottom);
  EXPECT_TRUE(screen.contains(framed))
      << name << " with its frame " << describe(framed).toStdString() << " on "
      << describe(screen).toStdString();
  int checked = 0;
  for (QWidget *control : window.findChildren<QWidget *>()) {
    if (control->isWindow() || !control->isVisibleTo(&window) || scrolled(control, &window)) {
      continue;
    }
    // The inner parts of a list or table (its viewport, bars, headers) follow the list.
    if (qobject_cast<QAbstractScrollArea *>(control->parentWidget()) != nullptr) continue;
    ++checked;
    const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(screen.contains(global))
        << control->metaObject()->className() << " " << control->objectName().toStdString()
        << " at " << describe(global).toStdString();
  }
  EXPECT_GT(checked, 0);
  saveShot(window, name);
}

// The editor's file dialog answered with one file.
class OneFileHost : public EditorHost {
 public:
  explicit OneFileHost(std::string file) : file_(std::move(file)) {}
  std::optional<std::string> chooseImportFile(std::string_view, std::string_view,
                                              std::string_view) override {
    return file_;
  }

 private:
  std::string file_;
};

class ScreenFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
    writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
    writeFile(home.path() / "polaires/Aria.pl", readFile(kDemoPolar));
    windows.start();
    windows.mainWindow.show();
    windows.mainWindow.activated();
  }
  template <typename T>
  T *child(const char *name) {
    return windows.mainWindow.findChild<T *>(name);
  }

  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(ScreenFitTest, EveryWindowAndItsControlsLieInsideTheScreen) {
  ProgramWindows &w = windows.windows;
  expectInsideScreen(windows.mainWindow, "main");

  w.configuration.show();
  expectInsideScreen(w.configuration, "configuration");
  // Its own Close button, always in view, closes it.
  auto *close = w.configuration.findChild<QPushButton *>("closeButton");
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_FALSE(w.configuration.isVisible());

  child<QPushButton>("BitBtn4")->click();  // "All": the diagram of every curve
  expectInsideScreen(w.diagram, "diagram");
  child<QPushButton>("BitBtn6")->click();

  child<QPushButton>("Button1")->click();  // "+": the sentence viewer
  expectInsideScreen(w.viewer, "viewer");
  w.viewer.close();
  child<QPushButton>("BitBtn1")->click();  // "Hellp"
  expectInsideScreen(w.help, "help");
  w.help.close();
  child<QPushButton>("BitBtn7")->click();  // "Regate mode"
  expectInsideScreen(w.regatta, "regatta");
  w.regatta.close();
  child<QPushButton>("ecourant")->click();  // "Edit the current"
  expectInsideScreen(w.current, "current");
  w.current.close();

  for (auto [window, name] :
       {std::pair<QWidget *, const char *>{&w.regattaSettings, "regatta-settings"},
        {&w.colours, "colours"},
        {&w.boatName, "boat-name"},
        {&w.rename, "rename"}}) {
    window->show();
    expectInsideScreen(*window, name);
    window->hide();
  }

  // The editor, on the current polar ("Edit and modify this polar" in "Manual Edit") and on a
  // new one.
  child<QRadioButton>("RadioGroup2_3")->click();
  child<QPushButton>("BitBtn5")->click();
  w.editor.show();
  expectInsideScreen(w.editor, "editor");
  w.editor.hide();
  child<QPushButton>("BitBtn8")->click();
  w.editor.show();
  expectInsideScreen(w.editor, "editor-new");
  // A designer's table imported with the type "auto", then put onto the grid: the type's five
  // choices, the line that says what the file was read as, and Save with its line.
  const std::filesystem::path table = home.path() / "First_40.txt";
  writeFile(table, "TWA\\TWS\t6\t8\t10\r\n52\t5.1\t6.0\t6.9\r\n90\t6.2\t7.1\t7.6\r\n");
  OneFileHost files{table.string()};
  windows.presenter.setEditorHost(&files);
  w.editor.findChild<QRadioButton *>("RadioGroup1_1")->click();  // "Import a file"
  w.editor.findChild<QPushButton *>("oktype")->click();
  w.editor.findChild<QPushButton *>("transform")->click();
  ASSERT_TRUE(w.editor.findChild<QWidget *>("importTypeNote")->isVisible());
  expectInsideScreen(w.editor, "editor-import");
  windows.presenter.setEditorHost(nullptr);
  w.editor.hide();
}

// The diagram of the demo polar at its first size and maximised: every point of every curve
// and every angle label inside the window.
TEST_F(ScreenFitTest, TheDiagramShowsEveryPointAndAngleLabel) {
  Tgraph &graph = windows.windows.diagram;
  child<QPushButton>("BitBtn4")->click();
  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised ? "maximised" : "first size");
    if (maximised) graph.showMaximized();
    ASSERT_TRUE(processEventsUntil([&] { return graph.isVisible(); }));
    QApplication::processEvents();
    graph.refreshGraph();
    const DiagramDrawing &drawing = graph.diagram().drawing();
    const QSize size = graph.size();
    int points = 0;
    for (const auto &column : drawing.pointOffsets) {
      for (const Point offset : column) {
        if (offset == Point{}) continue;
        ++points;
        const QPoint at(drawing.graphOrigin.x + offset.x, drawing.graphOrigin.y - offset.y);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(at)) << at.x() << "," << at.y();
      }
    }
    EXPECT_GT(points, 600);
    // The grid as the window drew it, with the window's font.
    const QFontMetrics metrics(graph.font());
    const auto measured = [&](std::string_view text) {
      return Point{metrics.horizontalAdvance(QString::fromUtf8(text.data(), text.size())),
                   metrics.height()};
    };
    const Settings &settings = windows.session.settings();
    const PolarTable &table = windows.session.table();
    const CurveTicks &ticks = windows.presenter.showGraphics().ticked;
    const DiagramSize surface{size.width(), size.height()};
    const DiagramFrame frame = graph.diagram().frame(surface);
    const DiagramKey key = diagramKey(surface, drawnCurves(table, ticks), settings.colours,
                                      measured(kDiagramKeyWidestText), frame.keyTop);
    const Point label = measured(kDiagramWidestAngleLabel);
    const DiagramGeometry geometry =
        fittedGeometry(surface, {highestShownSpeed(table, ticks), label, key.width});
    ASSERT_EQ(geometry.graphScale, drawing.graphScale);
    const DiagramGrid grid = diagramGrid(surface, geometry, label);
    EXPECT_EQ(grid.angleLabels.size(), 39u);
    for (const DiagramLabel &l : grid.angleLabels) {
      EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(QRect(l.at.x, l.at.y, label.x, label.y)))
          << l.text;
    }
    for (const DiagramKeyEntry &entry : key.entries) {
      EXPECT_LE(entry.label.at.x + measured(entry.label.text).x, size.width());
      EXPECT_LE(entry.label.at.y + label.y, size.height());
    }
    if (maximised) saveShot(graph, "diagram-maximised");
  }
}

}  // namespace
}  // namespace halvane
