// Every window at its design size, on the fonts of this machine: each control's whole text
// fits its room, measured with the control's own font metrics (qt/windows/textfit.h). The
// windows are shown offscreen in the states that change what they show: the main window in each
// recording mode and during a replay, the configuration window whole and reduced to its port.
// With HALVANE_SCREENSHOT_DIR set, a picture of each window is saved there for a look by eye.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "qt/windows/textfit.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kLog =
    std::filesystem::path(HALVANE_TEST_DATA) / "nmea/simulated-30min.log";
const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// The texts of `window` that do not fit, one line each, named by control.
std::vector<std::string> overflows(QWidget &window) {
  std::vector<std::string> found;
  std::vector<QWidget *> controls{&window};
  for (QWidget *control : window.findChildren<QWidget *>()) {
    if (control->window() == &window) controls.push_back(control);
  }
  for (QWidget *control : controls) {
    const QString overflow = textOverflow(control);
    if (overflow.isEmpty()) continue;
    const QString name =
        control->objectName().isEmpty()
            ? QString("(%1 in %2)")
                  .arg(control->metaObject()->className(),
                       control->parentWidget() ? control->parentWidget()->objectName() : QString())
            : control->objectName();
    found.push_back((name + ": " + overflow).toStdString());
  }
  return found;
}

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAriaHome(home.path());
    writeFile(home.path() / "polaires/Aria.pl", readFile(kDemoPolar));
    windows.start();
    windows.mainWindow.show();
    windows.mainWindow.activated();
  }

  // Checks one window as it is shown now; `state` names the state in messages and pictures.
  void expectFits(QWidget &window, const std::string &state) {
    window.show();
    QApplication::processEvents();
    for (const std::string &overflow : overflows(window)) {
      ADD_FAILURE() << window.objectName().toStdString() << " (" << state << ") " << overflow;
    }
    EXPECT_GE(window.width(), titleBarWidth(window.windowTitle()))
        << window.objectName().toStdString() << " (" << state << ") is too narrow for its title '"
        << window.windowTitle().toStdString() << "'";
    if (const char *folder = std::getenv("HALVANE_SCREENSHOT_DIR")) {
      window.grab().save(QDir(folder).filePath(
          QString("%1-%2.png").arg(window.objectName(), QString::fromStdString(state))));
    }
  }

  void runSeconds(int seconds) {
    auto *timer1 = windows.mainWindow.findChild<QTimer *>("Timer1");
    auto *replay = windows.mainWindow.findChild<QTimer *>("timerlecturenmea");
    for (int second = 1; second <= seconds; ++second) {
      for (int line = 0; line < 10; ++line) {
        if (replay->isActive()) windows.mainWindow.timerlecturenmeaTimeout();
      }
      if (timer1->isActive()) windows.mainWindow.timer1Timeout();
      if (second % 3 == 0) windows.mainWindow.timer2Timeout();
    }
  }

  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(TextFitTest, TheMainWindowInEachModeAndDuringAReplay) {
  Tpolairedubateau &main = windows.mainWindow;
  expectFits(main, "start");
  for (int mode : {1, 2, 3, 0}) {
    main.findChild<QRadioButton *>(QString("RadioGroup2_%1").arg(mode))->click();
    expectFits(main, "mode" + std::to_string(mode));
  }
  windows.platform.replayFile = kLog.string();
  windows.windows.configuration.findChild<QPushButton *>("Button1")->click();
  main.findChild<QPushButton *>("enronof")->click();
  runSeconds(200);
  expectFits(main, "replay");
}

TEST_F(TextFitTest, TheConfigurationWindowWholeAndReducedToItsPort) {
  Tconfport &configuration = windows.windows.configuration;
  expectFits(configuration, "whole");
  configuration.hide();
  windows.session.configWindow().showPortSectionOnly();
  configuration.render();
  expectFits(configuration, "port");
}

TEST_F(TextFitTest, TheToolWindowsDuringAReplay) {
  ProgramWindows &w = windows.windows;
  // Five minutes of replay, recording, with the current and regatta windows open.
  w.current.show();
  w.regatta.show();
  windows.platform.replayFile = kLog.string();
  w.configuration.findChild<QPushButton *>("Button1")->click();
  windows.mainWindow.findChild<QPushButton *>("enronof")->click();
  for (int minute = 0; minute < 5; ++minute) {
    runSeconds(60);
    for (int second = 0; second < 60; ++second) w.current.timer1Timeout();
  }
  // Every curve in the diagram, and the legend of the strongest wind's last point, with recording
  // stopped (the hover shows nothing while it runs).
  windows.mainWindow.findChild<QPushButton *>("enronof")->click();
  windows.mainWindow.findChild<QPushButton *>("BitBtn4")->click();
  windows.session.table().setCellText(kPolarColumns, kPolarRows, "10.8");
  windows.session.table().refreshMirror();
  w.diagram.refreshGraph();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&w.diagram, &activate);
  const DiagramDrawing &drawing = w.diagram.diagram().drawing();
  const Point offset = drawing.pointOffsets[kPolarColumns - 1][kPolarRows - 1];
  const QPointF at(drawing.graphOrigin.x + offset.x, drawing.graphOrigin.y - offset.y);
  QMouseEvent move(QEvent::MouseMove, at, w.diagram.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&w.diagram, &move);
  EXPECT_NE(w.diagram.findChild<QLabel *>("awsoutws")->text().toStdString(), "");
  for (QWidget *window : std::initializer_list<QWidget *>{
           &w.boatName, &w.editor, &w.help, &w.viewer, &w.rename, &w.colours, &w.diagram,
           &w.regatta, &w.current, &w.regattaSettings}) {
    expectFits(*window, "shown");
  }
}

TEST(TextFit, ClippedTextsAreFoundAndPlacedLabelsGetAFontThatFits) {
  QWidget window;
  window.resize(300, 100);
  auto *button = new QPushButton("Recording only if the new value is higher", &window);
  button->setGeometry(0, 0, 60, 24);
  auto *covered = new QPushButton("Edit the current", &window);
  covered->setGeometry(0, 30, 200, 26);
  auto *panel = new QWidget(&window);
  panel->setGeometry(0, 45, 300, 55);  // above the lower part of the button's text
  EXPECT_NE(textOverflow(button).toStdString().find("needs"), std::string::npos);
  EXPECT_NE(textOverflow(covered).toStdString().find("hidden"), std::string::npos);

  // A label the window places itself: a text a little too wide gets a smaller font, a text that
  // fits again gets the font back.
  auto *label = new QLabel("Dif Dirwind over-taking ! ", &window);
  const QFont given = label->font();
  label->setGeometry(0, 60, label->sizeHint().width() * 9 / 10, 24);
  label->raise();
  fitTexts(&window);
  EXPECT_TRUE(textOverflow(label).isEmpty()) << textOverflow(label).toStdString();
  EXPECT_LT(label->font().pointSizeF(), given.pointSizeF());
  label->setText("No data");
  fitTexts(&window);
  EXPECT_EQ(label->font(), given);
  // Kept fonts are measured but not changed.
  keepFont(button);
  fitTexts(&window);
  EXPECT_FALSE(textOverflow(button).isEmpty());
}

}  // namespace
}  // namespace halvane
