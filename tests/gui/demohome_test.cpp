// The demo home of scripts/run.sh, taken through the README's steps on the real windows: no
// question at the start, the curves of an earlier sail, "Read" opening in the home folder and
// listing the demo log, measuring while the button reads "Recording OF >", recording once it
// is clicked, and "Stop".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/support/windows.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kScripts = std::filesystem::path(HALVANE_TEST_DATA) / "../../scripts";

int filledCells(const PolarTable &table) {
  int filled = 0;
  for (int column = 1; column <= kPolarColumns; ++column) {
    for (int row = 1; row <= kPolarRows; ++row)
      filled += table.cellText(column, row).empty() ? 0 : 1;
  }
  return filled;
}

TEST(DemoHome, TheReadmeStepsWorkAsWritten) {
  TemporaryFolder home;
  const std::string prepare = "bash '" + (kScripts / "demo-home.sh").string() + "' '" +
                              home.path().string() + "' '" HALVANE_CLI "'";
  ASSERT_EQ(std::system(prepare.c_str()), 0);
  Windows windows(home.path());
  windows.platform.realDialogs = true;
  windows.start();
  Tpolairedubateau &main = windows.mainWindow;
  main.activated();

  // The first start asks nothing, and the polar already holds an earlier sail.
  EXPECT_TRUE(windows.platform.messages.empty());
  EXPECT_TRUE(windows.platform.modalsShown.empty());
  EXPECT_EQ(main.windowTitle().toStdString(), "Polar of Demo Full auto");
  const int earlier = filledCells(windows.session.table());
  EXPECT_GT(earlier, 20);
  main.findChild<QPushButton *>("BitBtn4")->click();  // "All"
  EXPECT_TRUE(windows.windows.diagram.isVisible());

  // No rate stored: the baud selector shows the rate the port then runs at, that of NMEA 0183,
  // and the close keeps the setting empty.
  auto *rates = windows.windows.configuration.findChild<QComboBox *>("ComComboBox2");
  EXPECT_EQ(rates->currentText().toStdString(), "4800");
  EXPECT_EQ(windows.session.configControls().ComComboBox2, "");

  // "Read" opens in the home folder, where its first filter lists the demo log.
  auto *configuration = &windows.windows.configuration;
  std::string shownFolder;
  QStringList filters;
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "replayDialog");
    shownFolder = dialog->directory().absolutePath().toStdString();
    filters = dialog->nameFilters();
    dialog->selectFile(QDir(dialog->directory()).filePath("demo.txt"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  configuration->findChild<QPushButton *>("Button1")->click();
  EXPECT_EQ(shownFolder,
            QDir(QString::fromStdString(home.path().string())).absolutePath().toStdString());
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_EQ(filters.front().toStdString(), "txt (*.txt)");
  EXPECT_TRUE(filters.contains("NMEA logs (*.txt *.log *.nmea)"));
  EXPECT_TRUE(filters.contains("All files (*)"));
  ASSERT_TRUE(windows.session.sources().replayActive());
  EXPECT_EQ(windows.session.sources().controls().replayFileName,
            (home.path() / "demo.txt").string());

  // Replayed while the button reads "Recording OF >": measured and shown, nothing written.
  auto *enronof = main.findChild<QPushButton *>("enronof");
  EXPECT_EQ(enronof->text().toStdString(), "Recording OF >");
  runSeconds(main, 60);
  EXPECT_NE(main.findChild<QLabel *>("Label15")->text().toStdString().find("Nds"),
            std::string::npos);
  EXPECT_TRUE(main.findChild<QLabel *>("Label18")->text().isEmpty());
  EXPECT_EQ(filledCells(windows.session.table()), earlier);

  // Clicked: recorded.
  enronof->click();
  EXPECT_EQ(enronof->text().toStdString(), "Recording ON >");
  runSeconds(main, 900);
  EXPECT_GT(filledCells(windows.session.table()), earlier);

  // "Stop" beside the sentence line ends the replay and opens the configuration window, where
  // "Activate" is as the demo left it.
  main.findChild<QPushButton *>("stopnmea")->click();
  EXPECT_FALSE(windows.session.sources().replayActive());
  EXPECT_EQ(windows.platform.modalsShown, std::vector<WindowId>{WindowId::Configuration});
  EXPECT_FALSE(configuration->findChild<QCheckBox *>("CheckBox3")->isChecked());
  EXPECT_TRUE(windows.platform.messages.empty());

  // "Record from logs..." in the same group, demo.txt chosen in its dialog: the whole log at
  // once, and a line that says what it did.
  const int replayed = filledCells(windows.session.table());
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "recordLogsDialog");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->selectFile(QDir(dialog->directory()).filePath("demo.txt"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  auto *recordLogs = configuration->findChild<QPushButton *>("recordLogs");
  EXPECT_EQ(recordLogs->parentWidget()->objectName().toStdString(), "replayGroup");
  recordLogs->click();
  QDeadlineTimer deadline(120000);
  while (windows.session.logRecordingRuns() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const std::string summary =
      configuration->findChild<QLabel *>("recordLogsSummary")->text().toStdString();
  EXPECT_EQ(summary.rfind("Recorded ", 0), 0u) << summary;
  EXPECT_NE(summary.find(" points from 36000 lines of demo.txt in "), std::string::npos) << summary;
  EXPECT_GE(filledCells(windows.session.table()), replayed);
}

}  // namespace
}  // namespace halvane
