/*
 * Checks the regatta display from the wind triangle up to the saved settings. The apparent angle
 * decides which rows of the polar table lie outside the dead angles, the search picks the row with
 * the best speed made good among them, and the display compares the boat with that optimum and
 * sets texts and colours. The settings window changes the tolerances and dead angles that the
 * display reads, and reads and writes them as a four-line file. The display works on the caller's
 * table and settings, so tests change those after building it and expect the next call to follow.
 */
#include "displays/regatta.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "control/regattasettings.h"
#include "nmea/GPS.h"
#include "support/runcli.h"

namespace halvane {
namespace {

TEST(ApparentAngle, FromTrueWindAndBoatSpeed) {
  struct Case {
    const char *legend;
    double tws;
    int twa;
    double bsp;
    std::string shown;  // realToText(angle, 3, 1)
  };
  // The angle is atan(sin(twa) x tws / (cos(twa) x tws + bsp)), with 180 added when negative. For
  // 150 degrees, 5 / (-8.66 + 6) = -1.88, so atan gives -62 and the result is 118. When wind and
  // boat speed cancel along the axis the divisor is 0 and the result is 0, which realToText shows
  // as empty text.
  const std::vector<Case> cases = {
      {"upwind", 10, 40, 6, "25.2"},
      {"downwind: atan gives -62.0, plus 180", 10, 150, 6, "118"},
      {"nothing along the axis gives 0", 10, 180, 10, ""},
      {"dead downwind, boat slower than the wind", 10, 180, 6, "180"},
      {"no boat speed: the true angle", 10, 90, 0, "90"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    const double angle = apparentAngle(c.tws, c.twa, c.bsp);
    EXPECT_EQ(realToText(angle, 3, 1), c.shown);
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, 180);
  }
}

// A boat speed at which apparentAngle gives exactly `angle`, stepping one representable
// speed at a time from the worked-out value; none when the steps jump over it.
std::optional<double> speedForExactAngle(double tws, int twa, double angle) {
  const double r = degreesToRadians(twa);
  // The apparent-angle formula solved for the boat speed. Rounding can leave it a few
  // representable values off, so the loop below searches from here.
  double speed = std::sin(r) * tws / std::tan(degreesToRadians(angle)) - std::cos(r) * tws;
  const double first = apparentAngle(tws, twa, speed);
  const double direction = first > angle ? 1 : -1;  // more speed, smaller apparent angle
  for (int step = 0; step < 256; ++step) {
    const double a = apparentAngle(tws, twa, speed);
    if (a == angle) return speed;
    // Once the angle has passed to the other side of the target, further steps only lead away from
    // it.
    if ((a > angle) != (first > angle)) return std::nullopt;
    speed = std::nextafter(speed, direction * std::numeric_limits<double>::infinity());
  }
  return std::nullopt;
}

RegattaSettings regattaSettings(int upwind, int downwind) {
  RegattaSettings settings;
  settings.deadAngleUpwind = upwind;
  settings.deadAngleDownwind = downwind;
  return settings;
}

TEST(OptimumSearch, UpwindBestVmgOutsideTheDeadAngle) {
  // The row is chosen by speed x cos(angle), not by speed alone: 6 cos 40 = 4.60 against 6.5 cos
  // 48 = 4.35.
  PolarTable table;
  // Column 5, 10 knots: 40 degrees at 6 knots (VMG 4.60) beats 48 at 6.5 (4.35) and 32 at
  // 5 (4.24).
  table.setCellSpeed(5, 3, 5);
  table.setCellSpeed(5, 5, 6);
  table.setCellSpeed(5, 7, 6.5);
  // The 44 degrees only have to select the upwind half here; the row at 44 is empty and the answer
  // comes from 40. The row at 32 degrees has an apparent angle of 21.5, so the dead angle of 22
  // excludes it in any case.
  const RegattaOptimum optimum = optimumSearch(table, regattaSettings(22, 160), {10, 44});
  EXPECT_EQ(optimum.speed, 6);
  EXPECT_EQ(optimum.awa, 25);
  // With a dead angle of 26 the 40 degree row (apparent 25.2) is excluded.
  EXPECT_EQ(optimumSearch(table, regattaSettings(26, 160), {10, 44}).speed, 6.5);
}

TEST(OptimumSearch, ApparentAngleEqualToTheDeadAngleIsExcluded) {
  // No double that atan gives turns into exactly 22.0 degrees, so the boundary is shown at
  // a dead angle of 24, which an apparent angle can equal.
  std::optional<double> speed;
  int row = 2;
  for (; row <= 17 && !speed; ++row) speed = speedForExactAngle(10, rowAngle(row), 24.0);
  ASSERT_TRUE(speed) << "no speed gives exactly 24.0 degrees";
  // The loop adds one to row before it sees that a speed was found, so this steps back to the row
  // that speed belongs to.
  --row;
  PolarTable table;
  table.setCellSpeed(5, row, *speed);
  // Upwind the apparent angle must be strictly greater than the dead angle. Lowering the dead
  // angle to 23 lets the same cell through, which shows that the cell itself is valid.
  EXPECT_EQ(optimumSearch(table, regattaSettings(24, 160), {10, 60}), RegattaOptimum{});
  EXPECT_EQ(optimumSearch(table, regattaSettings(23, 160), {10, 60}).speed, *speed);
}

TEST(OptimumSearch, OnAVmgTieTheSmallerAngleWins) {
  // Row 10 (60 degrees) at a speed whose VMG equals that of row 5 (40 degrees) at 6 knots to
  // the last bit.
  const double vmg40 = std::cos(degreesToRadians(rowAngle(5))) * 6;
  const double cos60 = std::cos(degreesToRadians(rowAngle(10)));
  double speed60 = vmg40 / cos60;
  // The division above may be off in the last bit, and then the two values would not tie. Stepping
  // the speed by single representable values makes the products equal, and the assertion stops the
  // test if that fails.
  for (int step = 0; step < 8 && cos60 * speed60 != vmg40; ++step) {
    speed60 = std::nextafter(speed60, cos60 * speed60 < vmg40 ? 100.0 : 0.0);
  }
  ASSERT_EQ(cos60 * speed60, vmg40);
  PolarTable table;
  table.setCellSpeed(5, 5, 6);
  table.setCellSpeed(5, 10, speed60);
  EXPECT_EQ(optimumSearch(table, regattaSettings(22, 160), {10, 40}).speed, 6);

  // Downwind in 2 knots of wind: 120 degrees at 12 knots and 180 degrees at |cos 120| x 12
  // (the same |VMG|); both are outside the dead angle, the boat being faster than the wind.
  PolarTable downwind;
  downwind.setCellSpeed(1, 25, 12);
  // The run gets 6 knots, since |cos 120| x 12 = 6. At 11.9 knots the other row makes only 5.95,
  // which breaks the tie in favour of the run.
  downwind.setCellSpeed(1, 40, std::fabs(std::cos(degreesToRadians(120))) * 12);
  EXPECT_EQ(optimumSearch(downwind, regattaSettings(22, 160), {2, 150}).speed, 12);
  downwind.setCellSpeed(1, 25, 11.9);  // a hair less VMG: the run wins
  EXPECT_EQ(optimumSearch(downwind, regattaSettings(22, 160), {2, 150}).awa, 0);
}

TEST(OptimumSearch, DownwindRunWinsOnlyWithMoreVmgAndBelowTheDeadAngle) {
  struct Case {
    const char *legend;
    double speed152;  // row 33
    double speed180;  // row 40
    int deadAngle;
    RegattaOptimum expected;
  };
  // 152 degrees makes good 0.883 of its speed, 180 degrees all of it. So 12 knots at 152 gives
  // 10.6, which beats a run at 10 but loses to one at 11. Downwind the apparent angle must be
  // below the dead angle: a run at 7 knots in 10 knots of wind has 180 and is out, while one at 10
  // knots has 0 and is in. A speed of 0 counts as an empty cell.
  const std::vector<Case> cases = {
      // At 180 degrees and a boat slower than the wind the apparent angle is 180: excluded.
      {"run excluded by the dead angle", 8, 7, 160, {8, 100}},
      {"run at wind speed: apparent 0, more VMG", 8, 10, 160, {10, 0}},
      {"run with less VMG than 152 degrees", 12, 10, 160, {12, 56}},
      {"run with more VMG than 152 degrees", 12, 11, 160, {11, 0}},
      {"every row excluded", 0, 7, 160, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    PolarTable table;
    table.setCellSpeed(5, 33, c.speed152);
    table.setCellSpeed(5, 40, c.speed180);
    EXPECT_EQ(optimumSearch(table, regattaSettings(22, c.deadAngle), {10, 160}), c.expected);
  }
}

TEST(OptimumSearch, NothingToFind) {
  PolarTable table;
  table.setCellSpeed(5, 5, 6);
  table.setCellSpeed(5, 30, 7);
  const RegattaSettings settings = regattaSettings(22, 160);
  // An empty result has both members at zero, so callers can recognise that nothing was found. The
  // two inequalities at the end show that the table does hold an optimum for each half.
  EXPECT_EQ(optimumSearch(table, settings, {12, 44}), RegattaOptimum{});  // empty column
  EXPECT_EQ(optimumSearch(table, settings, {10, 90}), RegattaOptimum{});  // no such row
  EXPECT_EQ(optimumSearch(table, settings, {40, 44}), RegattaOptimum{});  // beyond the grid
  EXPECT_NE(optimumSearch(table, settings, {10, 44}), RegattaOptimum{});
  EXPECT_NE(optimumSearch(table, settings, {10, 136}), RegattaOptimum{});
}

class RegattaUpdate : public ::testing::Test {
 protected:
  // Declaration order matters: table and settings must exist before the display that is given
  // them. The values set here come after the display is built and still count.
  RegattaUpdate() {
    // Column 5, 10 knots: the optimum at 40 degrees, 6.4 knots (apparent 24.6).
    table.setCellSpeed(5, 5, 6.4);
    settings.regatta.awaTolerance = 30;
    settings.regatta.spdTolerance = 0.5;  // the edit at 5
  }
  PolarTable table;
  Settings settings;
  RegattaDisplay display{table, settings};
};

TEST_F(RegattaUpdate, OptimumAndBoatValues) {
  display.regattaUpdate({10, 44}, "5.8");
  EXPECT_EQ(display.view.Label2, "SPD : 6.4 nds");
  EXPECT_EQ(display.view.Label1, "AWA : 25 \u00B0");
  EXPECT_EQ(display.view.tws, "TWS : 10");
  // The boat's angle comes from its own true angle and speed: 6.95 / (7.19 + 5.8) gives 28.1. The
  // optimum above it comes from the table, at 40 degrees and 6.4 knots.
  EXPECT_EQ(display.view.awa, "AWA : 28");  // 44 degrees at 5.8 knots: 28.1
  EXPECT_EQ(display.view.spd, "SPD : 5.8");
}

TEST_F(RegattaUpdate, ColoursFollowTheTolerances) {
  struct Case {
    const char *legend;
    int awaTolerance;
    std::string boatSpeed;
    std::int32_t awaColour;
    std::int32_t spdColour;
  };
  // Angle comes first. The boat's 28.1 is 3.5 degrees from the optimum's 24.6, inside 30 but
  // outside 1, and outside the tolerance the speed is not judged and turns blue. The speed
  // tolerance works one way only: 0.6 below 6.4 exceeds 0.5 and is red, while any excess is green.
  const std::vector<Case> cases = {
      {"0.6 knot slower than the optimum", 30, "5.8", kColourGreen, kColourRed},
      {"0.4 knot slower", 30, "6", kColourGreen, kColourGreen},
      {"faster than the optimum", 30, "7", kColourGreen, kColourGreen},
      {"angle outside the tolerance", 1, "5.8", kColourRed, kColourBlue},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    settings.regatta.awaTolerance = c.awaTolerance;
    display.regattaUpdate({10, 44}, c.boatSpeed);
    EXPECT_EQ(display.view.awaColour, c.awaColour);
    EXPECT_EQ(display.view.spdColour, c.spdColour);
  }
}

TEST_F(RegattaUpdate, NoOptimumShowsEmptyNumbers) {
  // The three points fail in different ways: an angle with no row, a wind speed with no column and
  // a column without speeds. The labels keep their fixed parts, so two spaces remain where the
  // number would be.
  for (const PolarPoint point : {PolarPoint{10, 0}, PolarPoint{0, 44}, PolarPoint{20, 44}}) {
    display.regattaUpdate(point, "5");
    EXPECT_EQ(display.view.Label2, "SPD :  nds");
    EXPECT_EQ(display.view.Label1, "AWA :  \u00B0");
  }
}

// A font whose letters are 0.5 em wide and 1.2 em high.
class FakeMeasure final : public TextMeasure {
 public:
  explicit FakeMeasure(bool grows = true) : grows_(grows) {}
  Size measure(std::string_view text, int pixelSize) const override {
    // A size of zero never reaches the panel's limits, which tests that the search for a font size
    // ends by itself.
    if (!grows_) return {};
    return {static_cast<int>(text.size()) * pixelSize / 2, pixelSize * 6 / 5};
  }

 private:
  bool grows_;
};

TEST_F(RegattaUpdate, FontFitsThePanel) {
  struct Case {
    const char *legend;
    int width, height;
    bool grows;
    int size;
  };
  const std::vector<Case> cases = {
      // 14 characters: 7 px per pixel of size against 390; 1.2 px against 88.
      {"design size: the width decides", 400, 217, true, 56},
      {"wide and low: the height decides", 1000, 150, true, 46},
      {"too small for any size: one step", 10, 20, true, 9},
      {"a measure that never grows stops", 400, 217, false, RegattaDisplay::kMaxFontPixels},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    display.view.Label2 = "SPD : 6.4 nds";
    display.formResize(c.width, c.height, FakeMeasure(c.grows));
    EXPECT_EQ(display.view.bigFontPixels, c.size);
    EXPECT_EQ(display.view.Label2, "SPD : 6.4 nds");  // the text is kept
    // The expected offset uses the fake's real letter height, so it does not apply to the measure
    // that returns zero.
    if (c.grows) {
      EXPECT_EQ(display.view.Label2Top, display.view.Label1Top + c.size * 6 / 5);
    }
  }
}

TEST_F(RegattaUpdate, PrincipalWindowButtons) {
  // The steps build on each other, each starting from the button state the last one left. The two
  // buttons swap on a click, and the display only returns a request; hiding or showing the main
  // window is left to the caller.
  EXPECT_EQ(display.cacherClick(), MainWindowRequest::Hide);
  EXPECT_FALSE(display.view.cacherVisible);
  EXPECT_TRUE(display.view.voirVisible);
  display.openFromMainWindow(true);  // in "Manual Edit" voir stays
  EXPECT_TRUE(display.view.voirVisible);
  EXPECT_TRUE(display.view.cacherVisible);
  display.openFromMainWindow(false);
  EXPECT_FALSE(display.view.voirVisible);
  display.cacherClick();
  EXPECT_EQ(display.voirClick(), MainWindowRequest::Show);
  EXPECT_EQ(std::pair(display.view.cacherVisible, display.view.voirVisible),
            std::pair(true, false));
  EXPECT_EQ(display.formClose(), MainWindowRequest::Show);

  SurfaceColours surfaces;
  settings.colours.awaSpdBackground = kColourTeal;
  // Activation copies the configured background to the panel and rewrites the tolerance text from
  // the current settings.
  display.formActivate(surfaces);
  EXPECT_EQ(surfaces.regattaPanel, kColourTeal);
  EXPECT_EQ(display.view.delta, "AWA +- 30 SPD +- 0.5");
}

class RegattaSettingsWindowTest : public ::testing::Test {
 protected:
  // An output stream creates no directories, so the folder is made before a test writes a file.
  RegattaSettingsWindowTest() { std::filesystem::create_directory(home.path() / "config"); }

  void writeRegattaFile(const std::string &bytes) {
    std::ofstream(store.paths().regatta, std::ios::binary) << bytes;
  }
  std::string regattaFile() const {
    std::ifstream in(store.paths().regatta, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The order of these members is needed: the store takes its paths from home and is given
  // settings and controls, and the window is given the store and the display. Destruction runs in
  // reverse, so the folder outlasts its users.
  testing::TemporaryFolder home;
  Settings settings;
  ConfigControls controls;
  SettingsStore store{buildSettingPaths(home.path()), settings, controls};
  PolarTable table;
  RegattaDisplay regatta{table, settings};
  RegattaSettingsWindow window{store, regatta};
};

TEST_F(RegattaSettingsWindowTest, ReadShowsTolerancesAndDeadAngles) {
  // The lines are the angle tolerance, the speed tolerance in tenths of a knot, and the upwind and
  // downwind dead angles. So "5" becomes 0.5 while the edit still shows 5.
  writeRegattaFile("3\r\n5\r\n30\r\n150\r\n");
  window.formCreate();
  EXPECT_EQ(settings.regatta.awaTolerance, 3);
  EXPECT_EQ(settings.regatta.spdTolerance, 0.5);
  EXPECT_EQ(settings.regatta.deadAngleUpwind, 30);
  EXPECT_EQ(settings.regatta.deadAngleDownwind, 150);
  EXPECT_EQ(window.editText(RegattaEdit::ecartspd), "5");
  EXPECT_EQ(regatta.view.delta, "AWA +- 3 SPD +- 0.5");
  EXPECT_EQ(regatta.view.mort, "Dead Angles : 0 - 30  ;  150 - 180");
}

TEST_F(RegattaSettingsWindowTest, MissingFileKeepsTheDefaultTexts) {
  // Without a file nothing is converted, so the labels keep their initial texts and the settings
  // their defaults.
  window.formActivate();
  EXPECT_EQ(settings.regatta, RegattaSettings{});
  EXPECT_EQ(regatta.view.delta, "delta");
  EXPECT_EQ(regatta.view.mort, "mort");
}

TEST_F(RegattaSettingsWindowTest, UpDownButtonsStepWithinTheRanges) {
  struct Case {
    const char *legend;
    RegattaEdit edit;
    std::string start;
    bool up;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"awa up", RegattaEdit::ecartawa, "1", true, "2"},
      {"awa at its top", RegattaEdit::ecartawa, "30", true, "30"},
      {"spd at its bottom", RegattaEdit::ecartspd, "1", false, "1"},
      {"upwind dead angle at its bottom", RegattaEdit::mort0, "22", false, "22"},
      {"downwind dead angle at its top", RegattaEdit::mort180, "180", true, "180"},
      {"a value read beyond the range steps from the end", RegattaEdit::mort180, "200", false,
       "179"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    settings.regatta.texts[static_cast<std::size_t>(c.edit)] = c.start;
    window.upDownClick(c.edit, c.up);
    EXPECT_EQ(window.editText(c.edit), c.text);
  }
  // Index 1 is the text of ecartspd, since the texts are indexed by the enumerator's value.
  settings.regatta.texts[1] = "4";
  window.upDownClick(RegattaEdit::ecartspd, true);
  EXPECT_EQ(settings.regatta.spdTolerance, 0.5);
  // The angle tolerance is 2, from the first case, although its text now reads 30: that text was
  // put in directly, the click at the top left it unchanged, and clicks on other edits do not
  // convert it.
  EXPECT_EQ(regatta.view.delta, "AWA +- 2 SPD +- 0.5");
  EXPECT_EQ(settings.regatta.deadAngleDownwind, 179);
  EXPECT_EQ(regatta.view.mort, "Dead Angles : 0 - 22  ;  179 - 180");
}

TEST_F(RegattaSettingsWindowTest, BoatGroupFollowsTheCheckBoxAndCloseWritesTheTexts) {
  window.checkBox1Click(false);
  EXPECT_FALSE(regatta.view.GroupBox1Visible);
  window.checkBox1Click(true);
  EXPECT_TRUE(regatta.view.GroupBox1Visible);

  // Only this edit is clicked, yet closing writes all four texts, with the defaults for the other
  // three.
  window.upDownClick(RegattaEdit::mort0, true);
  EXPECT_FALSE(window.formClose().failed());
  EXPECT_EQ(regattaFile(), "1\r\n1\r\n23\r\n160\r\n");
  EXPECT_EQ(regatta.view.delta, "AWA +- 1 SPD +- 0.1");
  EXPECT_EQ(regatta.view.mort, "Dead Angles : 0 - 23  ;  160 - 180");
}

}  // namespace
}  // namespace halvane
