// The current and leeway window on the offscreen platform: its timer and menu, what one tick
// paints, the verdict on the main window's "Edit the current", and that button's toggle.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/support/windows.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

QRgb rgb(std::int32_t bgr) { return colourFromBgr(bgr).rgb(); }

class CurrentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The boat "Aria" with RMC, MWV, VHW and HDG: "Edit the current" is usable.
    writeAriaHome(home.path());
    windows.start();
    windows.mainWindow.activated();
  }

  TemporaryFolder home;
  Windows windows{home.path()};
  Tafcourant &current = windows.windows.current;
};

TEST_F(CurrentWindowTest, TimerMenuSetsTheIntervalAndChecksOnlyThatItem) {
  auto *timer = child<QTimer>(current, "Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive()) << "the timer runs from creation on, window hidden";
  EXPECT_EQ(timer->interval(), 1000);
  const char *items[] = {"imer2s1", "imer10s1", "imer30s1", "imer60s1"};
  for (const char *item : items) {
    EXPECT_FALSE(child<QAction>(current, item)->isChecked()) << item << " checked at start";
  }
  const struct {
    int item;
    const char *text;
    int interval;
  } cases[] = {{1, "Timer \u00E0 10s", 10000},
               {3, "Timer \u00E0 60s", 60000},
               {2, "Timer \u00E0 30s", 30000},
               {0, "Timer \u00E0 1s", 1000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    QAction *action = child<QAction>(current, items[c.item]);
    EXPECT_EQ(action->text().toStdString(), c.text);
    action->trigger();
    EXPECT_EQ(timer->interval(), c.interval);
    EXPECT_TRUE(timer->isActive());
    for (int other = 0; other < 4; ++other) {
      EXPECT_EQ(child<QAction>(current, items[other])->isChecked(), other == c.item) << other;
    }
  }
}

TEST_F(CurrentWindowTest, ATickPaintsTheForceBarTheDialsAndTheVerdict) {
  struct Case {
    const char *legend;
    CourseSpeedAverage average;  // sog, cog, stw, heading
    std::string force;
    std::int32_t verdict;  // laforce is red above 1 knot, black otherwise
    std::int32_t laforceColour;
  };
  const std::vector<Case> cases = {
      {"1.38 knots at 48.9 degrees from the bow", {6, 100, 5, 90}, "1.38", kColourRed, kColourRed},
      {"0.44 knot: the button turns green", {5, 95, 5, 90}, "0.436", kColourGreen, kColourBlack},
  };
  auto *ecourant = child<QPushButton>(windows.mainWindow, "ecourant");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    windows.session.instruments().courseSpeedAverage = c.average;
    current.timer1Timeout();
    EXPECT_EQ(child<QLabel>(current, "laforce")->text().toStdString(), c.force);
    EXPECT_EQ(child<QLabel>(current, "laforce")->palette().color(QPalette::WindowText).rgb(),
              rgb(c.laforceColour));
    EXPECT_EQ(ecourant->palette().color(QPalette::ButtonText).rgb(), rgb(c.verdict));
  }

  // Newest sample at column 1: 44 hundredths, a bar of Round(44 x 96 / 400) = 11 pixels
  // above y 120; column 0 holds the 1.38 knots, 33 pixels high, at the scale of 4 knots.
  const QImage image = current.grab().toImage();
  EXPECT_EQ(image.pixel(0, 100), rgb(kColourMaroon));
  EXPECT_EQ(image.pixel(0, 80), rgb(kColourSilver)) << "above the 33-pixel bar";
  EXPECT_EQ(image.pixel(1, 112), rgb(kColourMaroon));
  EXPECT_EQ(image.pixel(1, 100), rgb(kColourSilver)) << "above the 11-pixel bar";
  EXPECT_EQ(image.pixel(150, 100), rgb(kColourSilver)) << "no sample there yet";
  // The bars end at the graph's lower edge: the band of "Direction" below stays cream.
  for (int x : {0, 1}) EXPECT_EQ(image.pixel(x, 120), rgb(kColourCream)) << x;
  EXPECT_EQ(child<QLabel>(current, "fmax")->text().toStdString(), "4 Nds");

  // Both dials carry the red arrow of a current.
  for (const char *dial : {"Image1", "Image3"}) {
    SCOPED_TRACE(dial);
    const QImage painted = child<QWidget>(current, dial)->grab().toImage();
    int red = 0;
    for (int y = 0; y < painted.height(); ++y) {
      for (int x = 0; x < painted.width(); ++x) red += painted.pixel(x, y) == rgb(kColourRed);
    }
    EXPECT_GT(red, 5);
  }

  // A picture of the window, for looking at it by eye.
  if (const char *folder = std::getenv("HALVANE_SCREENSHOT_DIR")) {
    current.grab().save(QString(folder) + "/current.png");
  }

  // "+ " doubles the scale, "-" halves it.
  child<QPushButton>(current, "BitBtn1")->click();
  EXPECT_EQ(child<QLabel>(current, "fmax")->text().toStdString(), "8 Nds");
  child<QPushButton>(current, "BitBtn2")->click();
  child<QPushButton>(current, "BitBtn2")->click();
  EXPECT_EQ(child<QLabel>(current, "fmax")->text().toStdString(), "2 Nds");
}

TEST_F(CurrentWindowTest, EditTheCurrentTogglesTheWindow) {
  auto *ecourant = child<QPushButton>(windows.mainWindow, "ecourant");
  ASSERT_TRUE(ecourant->isEnabled());
  EXPECT_FALSE(current.isVisible());
  ecourant->click();
  EXPECT_TRUE(current.isVisible());
  ecourant->click();
  EXPECT_FALSE(current.isVisible());
  // Hidden, the timer goes on working out the current for the verdict.
  EXPECT_TRUE(child<QTimer>(current, "Timer1")->isActive());
}

}  // namespace
}  // namespace halvane
