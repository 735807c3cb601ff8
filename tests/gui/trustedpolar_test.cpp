// The configuration window's "Trusted polar" group and the table's hover text, as real
// widgets on the offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

void writeRecordingHome(const std::filesystem::path &home) { writeAriaHome(home); }

TEST(TrustedPolarGroup, TheOptionsAndTheirLimitsAreKeptAtTheClose) {
  TemporaryFolder home;
  writeRecordingHome(home.path());
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();
  windows.platform.messages.clear();

  Tconfport &configuration = windows.windows.configuration;
  configuration.show();
  auto *points = configuration.findChild<QCheckBox *>("CheckBoxPoints");
  auto *steady = configuration.findChild<QCheckBox *>("CheckBoxSteady");
  auto *estimate = configuration.findChild<QCheckBox *>("CheckBoxEstimate");
  auto *turn = configuration.findChild<QDoubleSpinBox *>("EditTurnRate");
  auto *spread = configuration.findChild<QSpinBox *>("EditSpeedSpread");
  auto *settle = configuration.findChild<QSpinBox *>("EditSettle");
  ASSERT_TRUE(points && steady && estimate && turn && spread && settle);
  // As without any file: every option off, the limits at their defaults.
  EXPECT_FALSE(points->isChecked());
  EXPECT_FALSE(steady->isChecked());
  EXPECT_FALSE(estimate->isChecked());
  EXPECT_FALSE(turn->isEnabled());
  EXPECT_EQ(turn->value(), 3);
  EXPECT_EQ(spread->value(), 10);
  EXPECT_EQ(settle->value(), 5);

  steady->click();
  EXPECT_TRUE(turn->isEnabled());
  turn->setValue(4.5);
  settle->setValue(99);  // beyond its bounds: kept at the highest
  EXPECT_EQ(windows.session.settings().evidence.maxTurnRate, 4.5);
  EXPECT_EQ(windows.session.settings().evidence.settleSeconds, 60);
  // Typed beyond its bounds, a limit is refused in words, not read as another number; leaving
  // the box brings its value back.
  auto *refusal = configuration.findChild<QLabel *>("limitRefusal");
  ASSERT_NE(refusal, nullptr);
  const struct {
    QAbstractSpinBox *box;
    const char *typed;
    const char *says;
  } typedCases[] = {
      {turn, "999", "999 is refused: at most 20; the limit stays 4.5"},
      {spread, "75", "75 is refused: at most 50; the limit stays 10"},
  };
  for (const auto &c : typedCases) {
    SCOPED_TRACE(c.typed);
    const QString before = c.box->text();
    c.box->selectAll();
    for (const char key : std::string(c.typed)) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (key - '0'), Qt::NoModifier,
                      QString(QChar(key)));
      QApplication::sendEvent(c.box, &press);
    }
    EXPECT_EQ(c.box->text().toStdString(), c.typed);
    EXPECT_TRUE(refusal->isVisibleTo(&configuration));
    EXPECT_EQ(refusal->text().toStdString(), c.says);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(c.box, &enter);
    EXPECT_EQ(c.box->text(), before);
    EXPECT_TRUE(refusal->isVisibleTo(&configuration));  // still saying why
  }
  EXPECT_EQ(windows.session.settings().evidence.maxTurnRate, 4.5);
  EXPECT_EQ(windows.session.settings().evidence.maxSpeedSpread, 10);
  turn->setValue(5);  // a value taken: the refusal goes
  EXPECT_FALSE(refusal->isVisibleTo(&configuration));
  turn->setValue(4.5);
  points->click();
  EXPECT_EQ(windows.session.settings().evidence.keepPoints, 1);
  points->click();
  EXPECT_EQ(windows.session.settings().evidence.keepPoints, 0);
  // The estimate works from the points: they are kept while it is ticked.
  estimate->click();
  EXPECT_TRUE(points->isChecked());
  EXPECT_FALSE(points->isEnabled());

  configuration.accept();
  const auto config = home.path() / "config";
  EXPECT_EQ(readFile(config / "confpoints"), std::string(1, '\0'));
  EXPECT_EQ(readFile(config / "confsteady"), "\1");
  EXPECT_EQ(readFile(config / "confestimate"), "\1");
  EXPECT_EQ(readFile(config / "confsteadylimits"), "4.5\r\n10\r\n60\r\n");
}

TEST(TrustedPolarGroup, TheTableTellsWhatStandsBehindACell) {
  TemporaryFolder home;
  writeRecordingHome(home.path());
  std::string points = "# points\r\n";
  for (int i = 1; i <= 7; ++i) {
    points += std::to_string(i) + "\t12." + std::to_string(i) + "\t52\t7." + std::to_string(i) +
              "\t12\t52\t" + (i == 7 ? "1" : "0") + "\r\n";
  }
  writeFile(home.path() / "polaires/Aria.samples", points);
  // A value at 56 degrees, 12 knots, recorded before points were kept.
  PolarTable polar;
  polar.setCellText(6, 9, "6.5");
  writeFile(home.path() / "polaires/Aria.pl", encodePolarText(polar));
  Windows windows(home.path());
  windows.start();
  windows.mainWindow.activated();

  auto *grid = windows.mainWindow.findChild<QTableWidget *>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  QTableWidgetItem *cell = grid->item(8, 6);  // 52 degrees, 12 knots
  emit grid->itemEntered(cell);
  // Seven points 0.1 to 0.7 knot above the cell's wind, the boat a knot faster per knot: read
  // back at 12 knots, they give 7.
  EXPECT_EQ(cell->toolTip().toStdString(),
            "7 points (1 written), median 7.4 kn, spread 0.297 kn, 7 kn at the grid point");
  QTableWidgetItem *alone = grid->item(9, 6);
  ASSERT_EQ(alone->text().toStdString(), "6.5");
  emit grid->itemEntered(alone);
  EXPECT_EQ(alone->toolTip().toStdString(), "no points kept for this cell");
  QTableWidgetItem *empty = grid->item(10, 6);
  emit grid->itemEntered(empty);
  EXPECT_EQ(empty->toolTip().toStdString(), "");
}

}  // namespace
}  // namespace halvane
