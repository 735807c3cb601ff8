// "Record from logs..." on the real windows offscreen: two logs recorded into the current polar
// give the polar file and export that halvane-cli replay gives on the same home, whatever the
// mode; the slow replay and the recording tick hold during the run and go on after it; Cancel
// halfway (the worker waiting on a pipe between two logs) saves a complete polar.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using namespace halvane::testing;

const fs::path kLog = fs::path(HALVANE_TEST_DATA) / "nmea/simulated-30min.log";
const fs::path kOther = fs::path(HALVANE_TEST_DATA) / "nmea/bundg-zeus-9.log";
const fs::path kDemoPolar = fs::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// A home with the boat "Aria", RMC, MWV, VHW and HDG, and a polar that holds a few cells.
void writeHome(const fs::path &home) {
  writeAriaHome(home);
  const std::string demo = readFile(kDemoPolar);
  std::string partial;
  std::size_t line = 0;
  for (std::size_t at = 0; at < demo.size();) {
    const std::size_t end = demo.find('\n', at);
    const std::string text = demo.substr(at, end - at + 1);
    partial += (line % 7 == 0) ? text : "\r\n";  // every seventh cell of the demo polar
    ++line;
    at = end + 1;
  }
  writeFile(home / "polaires/Aria.pl", partial);
}

int lineCount(const std::string &text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class RecordLogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeHome(home.path());
    windows.start();
    windows.mainWindow.activated();
  }

  QPushButton *button() {
    return windows.windows.configuration.findChild<QPushButton *>("recordLogs");
  }
  QProgressDialog *progress() {
    return windows.windows.configuration.findChild<QProgressDialog *>("recordLogsProgress");
  }
  // Lets the event loop run (the worker's end comes through it) until the run is over.
  void waitForTheEnd() {
    QDeadlineTimer deadline(120000);
    while (windows.session.logRecordingRuns() && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_FALSE(windows.session.logRecordingRuns()) << "the run did not end";
  }
  std::string summary() {
    return windows.windows.configuration.findChild<QLabel *>("recordLogsSummary")
        ->text()
        .toStdString();
  }

  TemporaryFolder home;
  Windows windows{home.path()};
};

TEST_F(RecordLogsTest, TwoLogsGiveThePolarOfTheReplayCommandInEveryMode) {
  TemporaryFolder cliFolder;
  writeHome(cliFolder.path());
  const CliRun cli = runCli({"replay", "--home", cliFolder.path().string(), "--polar", "Aria",
                             kLog.string(), kOther.string()});
  ASSERT_EQ(cli.exitCode, 0) << cli.err;

  // The confirmation mode would ask before each point: the run records in "Full auto
  // recording" and leaves the mode as it was.
  windows.mainWindow.findChild<QRadioButton *>("RadioGroup2_2")->click();
  ASSERT_EQ(windows.session.mode(), RecordingMode::AutoWithConfirmation);
  windows.platform.logFiles = {kLog.string(), kOther.string()};
  button()->click();
  ASSERT_TRUE(windows.session.logRecordingRuns());
  ASSERT_NE(progress(), nullptr);
  EXPECT_TRUE(progress()->isVisible());
  waitForTheEnd();

  EXPECT_EQ(readFile(home.path() / "polaires/Aria.pl"),
            readFile(cliFolder.path() / "polaires/Aria.pl"));
  EXPECT_EQ(readFile(home.path() / "polaires/ocpn/Aria.pol"),
            readFile(cliFolder.path() / "polaires/ocpn/Aria.pol"));
  EXPECT_EQ(windows.session.mode(), RecordingMode::AutoWithConfirmation);
  EXPECT_TRUE(windows.platform.questions.empty()) << windows.platform.questions.front();
  // "lines=N ticks=N averages=N points=N polar=Aria": the same counts in the summary.
  const std::string points = cli.out.substr(cli.out.find("points=") + 7);
  const std::string lines = cli.out.substr(6, cli.out.find(' ') - 6);
  EXPECT_EQ(summary().rfind("Recorded " + points.substr(0, points.find(' ')) + " points from " +
                                lines + " lines of 2 files in ",
                            0),
            0u)
      << summary();
  // The table shows the recorded polar, and the progress dialog is gone.
  PolarTable saved;
  ASSERT_TRUE(readPolarFile(home.path() / "polaires/Aria.pl", saved).read);
  auto *grid = windows.mainWindow.findChild<QTableWidget *>("StringGrid1");
  for (int column = 1; column <= kPolarColumns; ++column) {
    for (int row = 1; row <= kPolarRows; ++row) {
      ASSERT_EQ(grid->item(row, column)->text().toStdString(), saved.cellText(column, row))
          << column << "," << row;
    }
  }
  EXPECT_EQ(progress(), nullptr);
}

TEST_F(RecordLogsTest, CancelHalfwayKeepsACompletePolarAndTheSourcesResume) {
  // A slow replay runs; the run holds it, and it goes on afterwards.
  windows.platform.replayFile = kLog.string();
  windows.windows.configuration.findChild<QPushButton *>("Button1")->click();
  ASSERT_TRUE(windows.session.sources().replayActive());

  // The second "log" is a pipe that the test feeds: the worker reads the first log, then waits
  // on the pipe, and the third file is never reached once Cancel is pressed.
  const fs::path pipe = home.path() / "live.log";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string other = readFile(kOther);
  const std::string half = other.substr(0, other.size() / 2);
  std::promise<void> release;
  std::thread writer([&pipe, &half, done = release.get_future()]() mutable {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd < 0) return;
    ssize_t written = ::write(fd, half.data(), half.size());
    (void)written;
    done.wait();
    ::close(fd);
  });
  struct Release {
    std::promise<void> &promise;
    std::thread &thread;
    ~Release() {
      try {
        promise.set_value();
      } catch (const std::future_error &) {}
      thread.join();
    }
  } releaseAtTheEnd{release, writer};

  windows.platform.logFiles = {kLog.string(), pipe.string(), kOther.string()};
  button()->click();
  ASSERT_TRUE(windows.session.logRecordingRuns());

  // The window goes on painting while the worker waits: its progress reaches the pipe.
  QDeadlineTimer deadline(120000);
  while (!progress()->labelText().startsWith("File 2 of 3") && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  ASSERT_TRUE(progress()->labelText().startsWith("File 2 of 3"))
      << progress()->labelText().toStdString();
  const std::uint64_t shownBefore = windows.session.sources().sentenceList().insertions();
  for (int tick = 0; tick < 10; ++tick) windows.mainWindow.timerlecturenmeaTimeout();
  windows.mainWindow.timer1Timeout();
  EXPECT_EQ(windows.session.sources().sentenceList().insertions(), shownBefore)
      << "the slow replay holds during the run";

  // Its Cancel button, as a user presses it.
  QPushButton *cancel = progress()->findChild<QPushButton *>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  release.set_value();
  waitForTheEnd();

  const std::string polar = readFile(home.path() / "polaires/Aria.pl");
  EXPECT_EQ(lineCount(polar), 720);
  EXPECT_FALSE(readFile(home.path() / "polaires/ocpn/Aria.pol").empty());
  EXPECT_EQ(summary().rfind("Cancelled: ", 0), 0u) << summary();
  // Fewer lines than the three files hold: the third was never read.
  const int all = lineCount(readFile(kLog)) + lineCount(half) + 1 + lineCount(other);
  const std::string text = summary();
  const std::size_t from = text.find(" from ") + 6;
  EXPECT_LT(std::stoi(text.substr(from, text.find(' ', from) - from)), all);

  for (int tick = 0; tick < 10; ++tick) windows.mainWindow.timerlecturenmeaTimeout();
  EXPECT_GT(windows.session.sources().sentenceList().insertions(), shownBefore)
      << "the slow replay goes on";
}

TEST_F(RecordLogsTest, TheEditsShownInTheConfigurationWindowStayThroughTheRun) {
  // The window shown as the user opens it, then two choices the close has not yet stored
  // (the files hold the former ones: a first close wrote every file).
  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  ASSERT_TRUE(processEventsUntil([&] { return configuration.isActiveWindow(); }));
  child<QPushButton>(configuration, "closeButton")->click();
  ASSERT_FALSE(configuration.isVisible());
  configuration.show();
  ASSERT_TRUE(processEventsUntil([&] { return configuration.isActiveWindow(); }));
  auto *keepPoints = child<QCheckBox>(configuration, "CheckBoxPoints");
  auto *fiveSeconds = child<QRadioButton>(configuration, "RadioGroup6_1");  // "5 s"
  ASSERT_FALSE(keepPoints->isChecked() || fiveSeconds->isChecked());
  keepPoints->click();
  fiveSeconds->click();
  ASSERT_EQ(windows.session.settings().averageSeconds, 5);

  windows.platform.logFiles = {kLog.string()};
  button()->click();
  ASSERT_TRUE(windows.session.logRecordingRuns());
  waitForTheEnd();
  // The run used them: the points behind the cells were kept.
  const fs::path points = home.path() / "polaires" / ("Aria" + std::string(kEvidenceFileExtension));
  EXPECT_TRUE(fs::exists(points));

  // Back in the window (its activation, as when the progress dialog goes), the boxes still
  // show what the user chose.
  QApplication::setActiveWindow(nullptr);
  ASSERT_TRUE(processEventsUntil([&] { return !configuration.isActiveWindow(); }));
  configuration.activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return configuration.isActiveWindow(); }));
  QApplication::processEvents();
  EXPECT_TRUE(keepPoints->isChecked());
  EXPECT_TRUE(fiveSeconds->isChecked());
  EXPECT_EQ(windows.session.settings().averageSeconds, 5);

  // The close stores them: the main window's activation reads them back from the files.
  child<QPushButton>(configuration, "closeButton")->click();
  ASSERT_FALSE(configuration.isVisible());
  windows.mainWindow.activated();
  EXPECT_EQ(windows.session.settings().averageSeconds, 5);
  EXPECT_EQ(windows.session.settings().evidence.keepPoints, 1);

  // Opened again, its first activation reads the files as before.
  configuration.show();
  ASSERT_TRUE(processEventsUntil([&] { return configuration.isActiveWindow(); }));
  QApplication::processEvents();
  EXPECT_TRUE(fiveSeconds->isChecked());
  configuration.hide();
}

}  // namespace
}  // namespace halvane
