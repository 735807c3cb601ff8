// The regatta window and its settings on the offscreen platform: the optimum of a known polar,
// the recorder's refresh through the window, "Regate mode" with voir and cacher, the main
// window hidden and shown again, and the settings written when their window closes.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kLog =
    std::filesystem::path(HALVANE_TEST_DATA) / "nmea/simulated-30min.log";

void leftClick(QWidget *widget) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

class RegattaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { writeAriaHome(home.path()); }

  void startAndActivate() {
    windows.start();
    windows.mainWindow.activated();
  }

  TemporaryFolder home;
  Windows windows{home.path()};
  Tregate &regatta = windows.windows.regatta;
  Treglages &settings = windows.windows.regattaSettings;
};

TEST_F(RegattaWindowTest, ShowsTheOptimumOfTheCurrentPolarAndTheBoatsValues) {
  // Tolerances 30 degrees and 0.5 knot, dead angles 22 and 160.
  writeFile(home.path() / "config/confecartawaspd", "30\r\n5\r\n22\r\n160\r\n");
  startAndActivate();
  // Ten knots of wind: the best VMG upwind is 6.4 knots at 40 degrees (apparent 24.6).
  windows.session.table().setCellSpeed(5, 5, 6.4);
  windows.session.table().setCellSpeed(5, 10, 6.9);  // 60 degrees, less VMG
  static_cast<RegattaSink &>(regatta).regattaUpdate({10, 44}, "5.8");
  EXPECT_EQ(labelText(regatta, "Label2"), "SPD : 6.4 nds");
  EXPECT_EQ(labelText(regatta, "Label1"), "AWA : 25 \u00B0");
  EXPECT_EQ(labelText(regatta, "tws"), "TWS : 10");
  EXPECT_EQ(labelText(regatta, "awa"), "AWA : 28");
  EXPECT_EQ(labelText(regatta, "spd"), "SPD : 5.8");
  // Within 30 degrees of the optimum angle, but 0.6 knot slower than 6.4.
  EXPECT_EQ(child<QLabel>(regatta, "awa")->palette().color(QPalette::WindowText),
            colourFromBgr(kColourGreen));
  EXPECT_EQ(child<QLabel>(regatta, "spd")->palette().color(QPalette::WindowText),
            colourFromBgr(kColourRed));
  EXPECT_EQ(labelText(regatta, "delta"), "AWA +- 30 SPD +- 0.5");
  EXPECT_EQ(labelText(regatta, "mort"), "Dead Angles : 0 - 22  ;  160 - 180");

  // Pictures of the two windows, for looking at them by eye.
  if (const char *folder = std::getenv("HALVANE_SCREENSHOT_DIR")) {
    regatta.show();
    regatta.grab().save(QString(folder) + "/regatta.png");
    regatta.resize(800, 400);
    regatta.grab().save(QString(folder) + "/regatta-800.png");
    settings.show();
    settings.grab().save(QString(folder) + "/regatta-settings.png");
    settings.reject();
  }
}

TEST_F(RegattaWindowTest, TheRecorderRefreshesTheWindowDuringAReplay) {
  startAndActivate();
  windows.platform.replayFile = kLog.string();
  child<QPushButton>(windows.windows.configuration, "Button1")->click();
  child<QPushButton>(windows.mainWindow, "enronof")->click();
  // Two minutes of the log, with the watchdog every third second, as the program runs it.
  auto *timer1 = windows.mainWindow.findChild<QTimer *>("Timer1");
  for (int second = 1; second <= 120; ++second) {
    for (int line = 0; line < 10; ++line) windows.mainWindow.timerlecturenmeaTimeout();
    if (timer1->isActive()) windows.mainWindow.timer1Timeout();
    if (second % 3 == 0) windows.mainWindow.timer2Timeout();
  }
  const std::string tws = labelText(regatta, "tws");
  EXPECT_EQ(tws.rfind("TWS : ", 0), 0u) << tws;
  EXPECT_GT(tws.size(), std::string("TWS : ").size()) << "no averaged wind reached the window";
}

TEST_F(RegattaWindowTest, RegateModeShowsTheWindowAndItsLabelsHideAndShowTheMainWindow) {
  startAndActivate();
  windows.mainWindow.show();
  auto *bitBtn7 = child<QPushButton>(windows.mainWindow, "BitBtn7");
  ASSERT_TRUE(bitBtn7->isEnabled());
  bitBtn7->click();
  EXPECT_TRUE(regatta.isVisible());
  EXPECT_EQ(regatta.windowTitle().toStdString(), "Apparent wind angle and boat speed optimum");
  auto *cacher = child<QLabel>(regatta, "cacher");
  auto *voir = child<QLabel>(regatta, "voir");
  EXPECT_EQ(cacher->text().toStdString(), "Hint  the principal window");
  EXPECT_TRUE(cacher->isVisible());
  EXPECT_FALSE(voir->isVisible());

  leftClick(cacher);
  EXPECT_FALSE(windows.mainWindow.isVisible());
  EXPECT_TRUE(regatta.isVisible()) << "hiding the main window leaves the regatta window";
  EXPECT_TRUE(voir->isVisible());
  EXPECT_FALSE(cacher->isVisible());
  EXPECT_EQ(voir->text().toStdString(), "Sea the principal window");

  // "Regate mode" again while voir shows: outside "Manual Edit" voir is hidden, cacher shown.
  bitBtn7->click();
  EXPECT_FALSE(voir->isVisible());
  EXPECT_TRUE(cacher->isVisible());

  leftClick(cacher);
  leftClick(voir);
  EXPECT_TRUE(windows.mainWindow.isVisible());
  EXPECT_FALSE(voir->isVisible());

  // Closing the regatta window shows the main window again.
  leftClick(cacher);
  regatta.close();
  EXPECT_FALSE(regatta.isVisible());
  EXPECT_TRUE(windows.mainWindow.isVisible());

  // "Manual Edit" hides the button and the regatta window.
  bitBtn7->click();
  child<QRadioButton>(windows.mainWindow, "RadioGroup2_3")->click();
  EXPECT_FALSE(regatta.isVisible());
  EXPECT_FALSE(bitBtn7->isVisible());
}

TEST_F(RegattaWindowTest, SettingsAreReadAtStartAndWrittenWhenTheirWindowCloses) {
  writeFile(home.path() / "config/confecartawaspd", "3\r\n50\r\n40\r\n150\r\n");
  startAndActivate();
  EXPECT_EQ(labelText(regatta, "delta"), "AWA +- 3 SPD +- 5");

  settings.show();
  auto step = [&](const char *upDown, const char *direction) {
    child<QToolButton>(*child<QWidget>(settings, upDown), direction)->click();
  };
  step("upawa", "up");      // 3 -> 4
  step("upspd", "up");      // 50 is the top of its range
  step("UpDown1", "up");    // 40 is the top of its range
  step("UpDown2", "down");  // 150 -> 149
  EXPECT_EQ(child<QLineEdit>(settings, "ecartawa")->text().toStdString(), "4");
  EXPECT_EQ(labelText(regatta, "delta"), "AWA +- 4 SPD +- 5");
  EXPECT_EQ(labelText(regatta, "mort"), "Dead Angles : 0 - 40  ;  149 - 180");
  child<QCheckBox>(settings, "CheckBox1")->setChecked(false);
  EXPECT_FALSE(child<QGroupBox>(regatta, "GroupBox1")->isVisibleTo(&regatta));

  const std::filesystem::path file = home.path() / "config/confecartawaspd";
  EXPECT_EQ(readFile(file), "3\r\n50\r\n40\r\n150\r\n") << "written only at close";
  settings.close();
  const std::string written = readFile(file);
  for (const char *value : {"4", "50", "40", "149"}) {
    EXPECT_NE(written.find(value), std::string::npos) << value << " in " << written;
  }
  EXPECT_EQ(written.find("150"), std::string::npos) << written;
}

}  // namespace
}  // namespace halvane
