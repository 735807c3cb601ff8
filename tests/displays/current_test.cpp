#include "displays/current.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace halvane {
namespace {

CourseSpeedAverage averages(double sog, double cog, double stw, double heading) {
  CourseSpeedAverage average;
  average.sogAverage = sog;
  average.cogAverage = cog;
  average.stwAverage = stw;
  average.headingAverage = heading;
  return average;
}

TEST(ComputeCurrent, ForceAndDirectionFromGroundAndWaterMotion) {
  CurrentState state;
  computeCurrent(averages(6, 100, 5, 90), state);
  EXPECT_EQ(realToText(state.currentForce, 3, 1), "1.38");
  EXPECT_EQ(realToText(state.currentDirection, 3, 1), "48.9");
  EXPECT_EQ(std::lround(state.currentDirection + 90), 139);  // the true direction

  updateCurrentVerdict(state);
  EXPECT_EQ(state.laforceText, "1.38");
  EXPECT_EQ(state.laforceColour, kColourRed);
  EXPECT_EQ(state.ecourantColour, kColourRed);
  EXPECT_FALSE(currentIsLow(state));
}

TEST(ComputeCurrent, CourseMinusHeadingIsBroughtIntoPlusMinus180) {
  struct Case {
    const char *legend;
    double cog;
    double heading;
    double e;  // the corrected difference
  };
  // The corrected angle gives the same sine and cosine as the raw one only up to the last
  // bits, so the results must match those of the corrected difference exactly.
  const std::vector<Case> cases = {
      {"340 above 180: 360 subtracted", 350, 10, -20},
      {"-340 below -180: 360 added", 10, 350, 20},
      {"250 above 180: 360 subtracted", 350, 100, -110},
      {"-180 is left alone", 0, 180, -180},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    CurrentState corrected;
    computeCurrent(averages(6, c.cog, 5, c.heading), corrected);
    CurrentState expected;
    computeCurrent(averages(6, c.e + 90, 5, 90), expected);
    EXPECT_EQ(corrected.currentForce, expected.currentForce);
    EXPECT_EQ(corrected.currentDirection, expected.currentDirection);
  }
  // e = -20 and e = 20 differ only in the side of the current.
  CurrentState port;
  computeCurrent(averages(6, 350, 5, 10), port);
  CurrentState starboard;
  computeCurrent(averages(6, 10, 5, 350), starboard);
  EXPECT_DOUBLE_EQ(port.currentForce, starboard.currentForce);
  EXPECT_DOUBLE_EQ(port.currentDirection, -starboard.currentDirection);
}

TEST(ComputeCurrent, SpecialCasesKeepOrClearTheDirection) {
  CurrentState state;
  computeCurrent(averages(6, 100, 5, 90), state);
  const double direction = state.currentDirection;

  // No speedo speed: the force is the ground speed, the direction is kept.
  computeCurrent(averages(6, 120, 0, 90), state);
  EXPECT_DOUBLE_EQ(state.currentForce, 6);
  EXPECT_EQ(state.currentDirection, direction);

  // Ground track and heading agree (or are both still unknown): no current at all.
  computeCurrent(averages(6, 90, 5, 90), state);
  EXPECT_EQ(state.currentForce, 0);
  EXPECT_EQ(state.currentDirection, 0);
  updateCurrentVerdict(state);
  EXPECT_EQ(state.laforceText, "0");
  EXPECT_EQ(state.laforceColour, kColourBlack);
  EXPECT_EQ(state.ecourantColour, kColourGreen);
  EXPECT_TRUE(currentIsLow(state));

  // The current flows astern of the beam: x < 0 puts the direction past 90.
  computeCurrent(averages(4, 150, 5, 90), state);
  EXPECT_GT(state.currentDirection, 90);
  EXPECT_LT(state.currentDirection, 270);
}

TEST(CurrentVerdict, NotGreenUntilComputedAndRedOnlyAboveOneKnot) {
  CurrentState state;
  EXPECT_EQ(state.ecourantColour, kColourNavy);
  EXPECT_FALSE(currentIsLow(state));

  // 1 knot exactly is still low: sog 1 at right angles to a zero water speed.
  computeCurrent(averages(1, 90, 0, 0), state);
  updateCurrentVerdict(state);
  EXPECT_EQ(state.laforceText, "1");
  EXPECT_TRUE(currentIsLow(state));
}

}  // namespace
}  // namespace halvane
