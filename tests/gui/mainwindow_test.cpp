// The main window and its dialogs as real widgets on the offscreen platform, on a temporary
// home folder. The timers are driven by calling their timeouts, in virtual time: ten replay
// ticks, then the recording tick when it runs, and the watchdog every third second.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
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

// The first non-empty cell of the grid (below and right of the headers), as "row,column=text".
std::string firstFilledCell(QTableWidget &grid) {
  for (int column = 1; column < grid.columnCount(); ++column) {
    for (int row = 1; row < grid.rowCount(); ++row) {
      const QString cell = grid.item(row, column)->text();
      if (!cell.isEmpty()) {
        return std::to_string(row) + "," + std::to_string(column) + "=" + cell.toStdString();
      }
    }
  }
  return {};
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { writeAriaHome(home.path()); }

  // Starts the program and runs its first activation.
  void startAndActivate() {
    windows.start();
    windows.mainWindow.activated();
  }

  // "Read" of the configuration window with the log chosen in its picker, then the
  // recording button, which shows the stopped look while no port is open.
  void startReplay() {
    windows.platform.replayFile = kLog.string();
    child<QPushButton>(windows.windows.configuration, "Button1")->click();
    auto *enronof = child<QPushButton>(windows.mainWindow, "enronof");
    EXPECT_EQ(enronof->text().toStdString(), "Recording OF >");
    enronof->click();
    EXPECT_EQ(enronof->text().toStdString(), "Recording ON >");
  }

  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(MainWindowTest, FirstActivationShowsTheBoatPolarInFullAuto) {
  startAndActivate();
  Tpolairedubateau &main = windows.mainWindow;
  EXPECT_EQ(main.windowTitle().toStdString(), "Polar of Aria Full auto");
  EXPECT_TRUE(child<QRadioButton>(main, "RadioGroup2_0")->isChecked());
  EXPECT_EQ(child<QRadioButton>(main, "RadioGroup2_0")->text().toStdString(),
            "Full auto recording        ");
  EXPECT_EQ(labelText(main, "nompolaire"), "Polar of Aria");
  EXPECT_EQ(labelText(main, "nboat"), "Aria");
  auto *grid = child<QTableWidget>(main, "StringGrid1");
  EXPECT_EQ(grid->rowCount(), 41);
  EXPECT_EQ(grid->columnCount(), 19);
  EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "A\\V");
  EXPECT_EQ(grid->item(40, 0)->text().toStdString(), "180\u00B0");
  // No port is chosen: the closed look, and the message once.
  auto *list = child<QListWidget>(main, "ListBox1");
  ASSERT_GT(list->count(), 0);
  EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(), "Closed");
  EXPECT_EQ(std::count(windows.platform.messages.begin(), windows.platform.messages.end(),
                       "No port COM !"),
            1);
  // The program's own texts, misspellings included.
  const struct {
    const char *name;
    const char *text;
  } buttons[] = {{"BitBtn1", "Hellp"},
                 {"BitBtn3", "Conf"},
                 {"Button1", "+"},
                 {"BitBtn5", "Edit and modify this polar"},
                 {"BitBtn8", "Edit a new polar"},
                 {"BitBtn7", "Regate mode"},
                 {"ecourant", "Edit the current"},
                 {"BitBtn2", "OK"},
                 {"Button2", "Load an existing polar"}};
  for (const auto &button : buttons) {
    SCOPED_TRACE(button.name);
    EXPECT_EQ(child<QPushButton>(main, button.name)->text().toStdString(), button.text);
  }
  EXPECT_EQ(labelText(main, "Label25"), "Port COM  :");
  EXPECT_EQ(child<QRadioButton>(main, "RadioGroup2_1")->text().toStdString(),
            "Auto recording with polar choise");
  EXPECT_EQ(child<QRadioButton>(main, "RadioGroup2_2")->text().toStdString(),
            "Auto recording with confimation");
  // Every window exists: no button is disabled for want of one ("Edit the current" is usable
  // with HDG ticked, as here).
  for (const char *button : {"BitBtn1", "BitBtn5", "BitBtn7", "ecourant"}) {
    SCOPED_TRACE(button);
    EXPECT_TRUE(child<QPushButton>(main, button)->isEnabled());
  }
}

TEST_F(MainWindowTest, ClosingTheMessageBoxActivatesAgainWithoutAnotherBox) {
  startAndActivate();
  // Each closed box activates the main window again; the checks run, the box does not return.
  for (int i = 0; i < 3; ++i) windows.mainWindow.activated();
  EXPECT_EQ(std::count(windows.platform.messages.begin(), windows.platform.messages.end(),
                       "No port COM !"),
            1);
}

TEST_F(MainWindowTest, ReplayFillsAGridCellAndThePolarFile) {
  startAndActivate();
  const std::filesystem::path polarFile = home.path() / "polaires/Aria.pl";
  const std::string before = std::filesystem::exists(polarFile) ? readFile(polarFile) : "";
  auto *grid = child<QTableWidget>(windows.mainWindow, "StringGrid1");
  ASSERT_TRUE(firstFilledCell(*grid).empty());

  startReplay();
  EXPECT_TRUE(windows.session.sources().replayActive());
  EXPECT_TRUE(child<QPushButton>(windows.mainWindow, "stopnmea")->isVisibleTo(&windows.mainWindow));
  runSeconds(windows.mainWindow, 120);

  const std::string cell = firstFilledCell(*grid);
  ASSERT_FALSE(cell.empty()) << "no point recorded in two minutes of replay";
  const std::string after = readFile(polarFile);
  EXPECT_NE(after, before);
  const std::string value = cell.substr(cell.find('=') + 1);
  EXPECT_NE(after.find(value), std::string::npos) << cell << " is not in the saved polar";
  EXPECT_TRUE(labelText(windows.mainWindow, "problemLabel").empty());

  // A picture of the window after the replay, for looking at the layout by eye.
  if (const char *picture = std::getenv("HALVANE_SCREENSHOT")) {
    windows.mainWindow.show();
    windows.mainWindow.grab().save(picture);
    windows.mainWindow.findChild<QWidget *>("Panel9")->grab().scaled(1000, 128).save(
        QString(picture) + ".top.png");
  }
}

TEST_F(MainWindowTest, AFailedSaveShowsARedLineNamingTheFile) {
  startAndActivate();
  // The polar file cannot be replaced: a folder stands in its place.
  const std::filesystem::path polarFile = home.path() / "polaires/Aria.pl";
  std::filesystem::remove(polarFile);
  std::filesystem::create_directories(polarFile / "blocked");
  startReplay();
  runSeconds(windows.mainWindow, 120);
  const std::string problem = labelText(windows.mainWindow, "problemLabel");
  EXPECT_NE(problem.find("Aria.pl"), std::string::npos) << problem;
  EXPECT_TRUE(windows.platform.messages.size() <= 1) << "a save failure must not open a box";
  // The recording goes on: the timer still runs.
  EXPECT_TRUE(windows.mainWindow.findChild<QTimer *>("Timer1")->isActive());
}

TEST_F(MainWindowTest, ViewerShowsTheReplayedSentences) {
  startAndActivate();
  child<QPushButton>(windows.mainWindow, "Button1")->click();
  Tleterminal &viewer = windows.windows.viewer;
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.windowTitle().toStdString(), "NMEA sentences");
  startReplay();
  runSeconds(windows.mainWindow, 2);
  auto *lines = child<QListWidget>(viewer, "ListBox1");
  EXPECT_EQ(lines->count(), 20);
  EXPECT_EQ(lines->item(0)->text().left(1).toStdString(), "$");
  viewer.close();
  EXPECT_FALSE(windows.session.sources().viewer().capturing());
}

TEST(FirstStartTest, ANameTypedInTheBoatNameWindowCreatesTheBoatPolars) {
  TemporaryFolder home;
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  Windows windows(home.path());
  windows.platform.boatNameToType = "Bora";
  windows.start();
  windows.mainWindow.activated();
  for (const char *polar : {"Bora", "Bora quiet sea", "Bora rough sea", "Bora roughest sea"}) {
    SCOPED_TRACE(polar);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "polaires" / (std::string(polar) + ".pl")));
  }
  EXPECT_EQ(labelText(windows.mainWindow, "nboat"), "Bora");
  EXPECT_FALSE(windows.platform.quitRequested());
}

TEST(FirstStartTest, NoNameEndsTheProgramWithItsMessage) {
  TemporaryFolder home;
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  EXPECT_NE(std::find(windows.platform.messages.begin(), windows.platform.messages.end(),
                      "A name is require !"),
            windows.platform.messages.end());
  EXPECT_TRUE(windows.platform.quitRequested());
}

}  // namespace
}  // namespace halvane
