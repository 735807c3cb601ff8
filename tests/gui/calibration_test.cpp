// The configuration window's masthead rotation and "Calibrate from logs...", as real widgets
// on the offscreen platform.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "qt/windows/calibrationpanel.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

TEST(CalibrationPanel, TheRotationIsShownEditedAndWrittenAtTheClose) {
  TemporaryFolder home;
  // The length is given because the fourth byte is NUL, which would otherwise end the string after
  // three bytes.
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  // The file holds tenths of a degree, so -25 is shown as -2.5.
  writeFile(home.path() / "config/confrotation", "-25\r\n");
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *edit = configuration.findChild<QLineEdit *>("EditMastheadRotation");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text(), "-2.5");
  edit->setText("3.04");
  // Setting the text from code does not emit this signal, so the test emits it to have the entry
  // taken: 3.04 is rounded to a tenth and shown with its sign.
  emit edit->editingFinished();
  EXPECT_EQ(edit->text(), "+3.0");
  edit->setText("three");  // no number: the rotation in use stays
  emit edit->editingFinished();
  EXPECT_EQ(edit->text(), "+3.0");
  configuration.accept();
  // Accepting the window writes the rotation in use, +3.0, as 30 tenths; the refused "three"
  // leaves no trace.
  EXPECT_EQ(readFile(home.path() / "config/confrotation"), "30\r\n");
}

TEST(CalibrationPanel, CalibratingFromLogsSetsWhatWasFoundOnceTheUserAgrees) {
  TemporaryFolder home;
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  const std::string log = (home.path() / "off.txt").string();
  // Simulates six hours of sailing with a known speedo factor and masthead offset, so the
  // calibration has errors to find. The fixed seed keeps the log the same from run to run.
  ASSERT_EQ(runCli({"simulate", "--polar", kDemoPolar.string(), "--minutes", "360", "--seed", "7",
                    "--speedo-factor", "0.94", "--masthead-offset", "3", "--out", log})
                .exitCode,
            0);
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *panel = configuration.findChild<CalibrationPanel *>("calibrationPanel");
  auto *button = configuration.findChild<QPushButton *>("calibrateLogs");
  auto *summary = configuration.findChild<QLabel *>("calibrationSummary");
  ASSERT_TRUE(panel && button && summary);
  std::vector<std::string> shown;
  // Both callbacks stand in for dialogs, which would wait for a user. This first confirmation
  // keeps the lines it was shown and declines, so the run must report its findings yet set
  // nothing.
  panel->chooseLogs = [&] { return std::vector<std::string>{log}; };
  panel->confirm = [&](const std::vector<std::string> &lines) {
    shown = lines;
    return false;
  };
  button->click();
  ASSERT_GE(shown.size(), 3u);
  // A match at position 0 checks the prefix alone, leaving room for whatever follows the factor on
  // that line.
  EXPECT_EQ(shown[0].rfind("speedo factor: 0.94", 0), 0u) << shown[0];
  EXPECT_EQ(summary->text(), "Set: nothing");

  panel->confirm = [](const std::vector<std::string> &) { return true; };
  // The same log is calibrated again, this time with consent, so the values reach the edits.
  button->click();
  EXPECT_EQ(summary->text().toStdString().rfind("Set: speedo coefficient 0.94, ", 0), 0u)
      << summary->text().toStdString();
  EXPECT_EQ(configuration.findChild<QLineEdit *>("Edit4")->text(), "0.94");
  // The rotation is only required to differ from zero; its exact value is not pinned here.
  EXPECT_NE(configuration.findChild<QLineEdit *>("EditMastheadRotation")->text(), "0");
  configuration.accept();
  EXPECT_EQ(readFile(home.path() / "config/confcoefspeedo"), "0.94\r\n");
  EXPECT_NE(readFile(home.path() / "config/confrotation"), "0\r\n");
}

}  // namespace
}  // namespace halvane
