// "Leave out motoring" in the configuration window and the "Motoring" switch of the main window,
// as real widgets on the offscreen platform: while the switch is on a replay writes nothing.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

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

int filledCells(QTableWidget &grid) {
  int filled = 0;
  for (int column = 1; column < grid.columnCount(); ++column) {
    for (int row = 1; row < grid.rowCount(); ++row)
      filled += grid.item(row, column)->text().isEmpty() ? 0 : 1;
  }
  return filled;
}

TEST(MotoringSwitch, TheOptionTheSwitchAndAReplayUnderEngine) {
  TemporaryFolder home;
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  windows.platform.messages.clear();

  auto *motoring = windows.mainWindow.findChild<QPushButton *>("motoring");
  ASSERT_NE(motoring, nullptr);
  EXPECT_EQ(motoring->text().toStdString(), "Motoring");
  // Without the option the switch can do nothing, and says how to have it.
  EXPECT_FALSE(motoring->isEnabled());
  EXPECT_NE(motoring->toolTip().toStdString().find("Leave out motoring"), std::string::npos);

  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *leaveOut = configuration.findChild<QCheckBox *>("CheckBoxMotoring");
  auto *rpm = configuration.findChild<QSpinBox *>("EditRpm");
  auto *settle = configuration.findChild<QSpinBox *>("EditMotoringSettle");
  ASSERT_TRUE(leaveOut && rpm && settle);
  EXPECT_FALSE(leaveOut->isChecked());
  EXPECT_FALSE(rpm->isEnabled());
  EXPECT_EQ(rpm->value(), 100);
  EXPECT_EQ(settle->value(), 30);
  leaveOut->click();
  EXPECT_TRUE(rpm->isEnabled());
  rpm->setValue(800);
  settle->setValue(10);
  configuration.accept();
  const auto config = home.path() / "config";
  EXPECT_EQ(readFile(config / "confmotoring"), "\1");
  EXPECT_EQ(readFile(config / "confmotoringlimits"), "800\r\n10\r\n");

  windows.mainWindow.activated();
  ASSERT_TRUE(motoring->isEnabled());
  motoring->click();
  EXPECT_TRUE(motoring->isChecked());
  EXPECT_TRUE(windows.session.motoringSwitch);
  EXPECT_NE(motoring->styleSheet().toStdString().find("background"), std::string::npos);

  // A replay under engine: averages come, none counts.
  windows.platform.replayFile = kLog.string();
  configuration.findChild<QPushButton *>("Button1")->click();
  auto *enronof = windows.mainWindow.findChild<QPushButton *>("enronof");
  enronof->click();
  ASSERT_EQ(enronof->text().toStdString(), "Recording ON >");
  auto *grid = windows.mainWindow.findChild<QTableWidget *>("StringGrid1");
  runSeconds(windows.mainWindow, 120);
  EXPECT_EQ(filledCells(*grid), 0);

  // Sails up: after the settle time the averages count again.
  motoring->click();
  EXPECT_FALSE(motoring->isChecked());
  EXPECT_FALSE(windows.session.motoringSwitch);
  EXPECT_EQ(motoring->styleSheet().toStdString(), "");
  runSeconds(windows.mainWindow, 120);
  EXPECT_GT(filledCells(*grid), 0);
}

}  // namespace
}  // namespace halvane
