/*
 * Checks the current display by reading back the drawing commands it produces, without a screen.
 * Each updateCurrent call takes a current and a heading, adds a sample to the force and direction
 * histories, fits the force scale and redraws the graphs and both dials. The helpers filter the
 * commands by type, colour and pen width, so a test can compare exact pixels. State builds up in
 * the display from call to call, so most tests make their own and feed it in order.
 */
#include "displays/currentdisplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "displays/colours.h"

namespace halvane {
namespace {

// Collects the commands of one type in the order they were drawn, so tests may rely on positions
// such as "the line after the four ticks".
template <typename T>
std::vector<T> commandsOf(const Drawing &drawing) {
  std::vector<T> found;
  for (const DrawCommand &command : drawing.commands) {
    // get_if gives null when the command holds another type, which skips it.
    if (const T *item = std::get_if<T>(&command)) found.push_back(*item);
  }
  return found;
}

// The maroon lines of a drawing with the given pen width: width 1 the force bars, width 3
// the direction trace.
std::vector<DrawLine> maroonLines(const Drawing &drawing, int penWidth) {
  std::vector<DrawLine> lines;
  for (const DrawLine &line : commandsOf<DrawLine>(drawing)) {
    if (line.colour == kColourMaroon && line.penWidth == penWidth) lines.push_back(line);
  }
  return lines;
}

// Sets a current directly, as computeCurrent would have left it.
CurrentState currentOf(double force, double direction) {
  CurrentState state;
  state.currentForce = force;
  state.currentDirection = direction;
  return state;
}

// Only the heading matters here: it turns a direction relative to the boat into a true one.
CourseSpeedAverage heading(double degrees) {
  CourseSpeedAverage average;
  average.headingAverage = degrees;
  return average;
}

TEST(CurrentDisplay, StartsEmptyWithTheScaleAtFourKnots) {
  const CurrentDisplay display(204);
  // Eight pixels of the width are not used for samples: 204 - 8 = 196. A width of 3 would give -5,
  // which is raised to 1.
  EXPECT_EQ(display.historyLength(), 196);
  EXPECT_EQ(display.sampleIndex, -1);
  EXPECT_EQ(display.fmaxText(), "4 Nds");
  EXPECT_EQ(display.timerInterval, std::chrono::milliseconds(1000));
  EXPECT_EQ(display.timerItemChecked, (std::array<bool, 4>{}));
  EXPECT_EQ(CurrentDisplay(3).historyLength(), 1);  // a window too narrow still keeps one
}

TEST(CurrentDisplay, NoCurrentRecordsNothingAndDrawsTheEmptyGraphs) {
  CurrentDisplay display(208);
  CurrentState state;  // no course or heading yet: force and direction 0
  // With force and direction both 0 no sample is stored, so the index stays at -1, yet the verdict
  // text and colour are still brought up to date.
  display.updateCurrent(state, heading(0));
  EXPECT_EQ(display.sampleIndex, -1);
  EXPECT_EQ(state.laforceText, "0");
  EXPECT_EQ(state.ecourantColour, kColourGreen);

  const auto fills = commandsOf<FillRect>(display.graphs);
  ASSERT_EQ(fills.size(), 2u);
  // The graphs are 208 - 8 = 200 pixels wide. The force graph is 120 - 24 = 96 high and the
  // direction graph 258 - 160 = 98, the heights that the scaling in the later tests uses.
  EXPECT_EQ(fills[0], (FillRect{0, 24, 200, 120, kColourSilver}));
  EXPECT_EQ(fills[1], (FillRect{0, 160, 200, 258, kColourSilver}));
  // Grid lines stand at the quarters of each graph. For the lower one these are 24.5, 49 and 73.5
  // below 160, with the fraction dropped: 184, 209 and 233. The labels checked below sit 17 pixels
  // above those lines.
  std::vector<int> gridY;
  for (const DrawLine &line : commandsOf<DrawLine>(display.graphs)) {
    EXPECT_EQ(line.colour, kColourCream);
    gridY.push_back(line.from.y);
  }
  // Drawn in the background step and again after the curves.
  EXPECT_EQ(gridY, (std::vector<int>{48, 72, 96, 184, 209, 233, 48, 72, 96, 184, 209, 233}));
  EXPECT_EQ(display.Label8Top, 167);
  EXPECT_EQ(display.Label7Top, 192);
  EXPECT_EQ(display.Label9Top, 216);
  // Dials are not drawn before the first sample.
  EXPECT_EQ(commandsOf<DrawLine>(display.boatDial).size(), 0u);
}

TEST(CurrentDisplay, HistoryScrollsLeftOnceFull) {
  CurrentDisplay display(8 + 3);  // three samples fit
  const std::vector<double> forces{0.10, 0.20, 0.30, 0.40, 0.50};
  for (const double force : forces) {
    CurrentState state = currentOf(force, 10);
    display.updateCurrent(state, heading(0));
  }
  EXPECT_EQ(display.sampleIndex, 2);
  // The two oldest dropped out.
  EXPECT_EQ(display.forceHistory, (std::vector<std::int32_t>{30, 40, 50}));
  const auto bars = maroonLines(display.graphs, 1);
  ASSERT_EQ(bars.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bars[static_cast<std::size_t>(i)].from, (DrawPoint{i, 120}));
  }
  // The bar rises from the base line at 120 by 0.5 / 4 * 96 = 12 pixels.
  EXPECT_EQ(bars[2].to, (DrawPoint{2, 120 - 12}));  // 0.5 kn at 4 kn full height: 12 of 96
}

TEST(CurrentDisplay, TrueDirectionTraceRunsDownFromNorthAtTheTop) {
  CurrentDisplay display(208);
  struct Step {
    double direction;  // relative to the heading
    double heading;
    std::int32_t trueDirection;
  };
  // The true direction is the relative one plus the heading, rounded and brought into 0 to 359:
  // -80 + 10 = -70 becomes 290, and 260 + 350 = 610 becomes 250. The wrap must also catch a sum
  // that reaches 360 only by rounding.
  const std::vector<Step> steps = {
      {48.9, 90, 139},  // the force of 1.38 knots example
      {-80, 10, 290},   // a negative relative direction wraps to 0..359
      {260, 350, 250},  // above 360 wraps too
      {0.4, 359.5, 0},  // 359.9 rounds to 360, which is 0
  };
  for (const Step &step : steps) {
    CurrentState state = currentOf(1, step.direction);
    display.updateCurrent(state, heading(step.heading));
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(display.directionHistory[i], steps[i].trueDirection) << "sample " << i;
  }
  const auto trace = maroonLines(display.graphs, 3);
  // Four samples give three segments, each joining a sample to the next one a pixel to the right.
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0].from, (DrawPoint{0, 160 + 38}));  // Round(139 / (360 / 98))
  EXPECT_EQ(trace[0].to, (DrawPoint{1, 160 + 79}));    // 290
  EXPECT_EQ(trace[2].to, (DrawPoint{3, 160}));         // 0 at the top
}

TEST(CurrentDisplay, ScaleFitsTheNewestSample) {
  struct Case {
    const char *legend;
    int scale;
    double force;
    int expectedScale;
    std::int32_t stored;
  };
  const std::vector<Case> cases = {
      {"within the scale", 4, 1.38, 4, 138},
      {"exactly full height stays", 4, 4, 4, 400},
      {"one press", 4, 5, 8, 500},
      {"two presses from 2 knots", 2, 5, 8, 500},
      {"one press from 2 knots", 2, 3, 4, 300},
      {"above 8 knots is kept at 8", 2, 9.5, 8, 800},
      {"above 8 at 8 knots already", 8, 12, 8, 800},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    // A new display starts at 4 knots, so at most one of the two loops below runs. They end only
    // for the scales 2, 4 and 8, which the buttons can reach.
    CurrentDisplay display(208);
    while (display.forceScale > c.scale) display.bitBtn2Click();
    while (display.forceScale < c.scale) display.bitBtn1Click();
    CurrentState state = currentOf(c.force, 30);
    display.updateCurrent(state, heading(0));
    EXPECT_EQ(display.forceScale, c.expectedScale);
    // The stored value is limited along with the scale: 9.5 knots is kept as 800, not 950, so that
    // its bar cannot rise above the graph.
    EXPECT_EQ(display.forceHistory[0], c.stored);
    EXPECT_GE(maroonLines(display.graphs, 1).back().to.y, 24);  // the bar fits the graph
  }
}

TEST(CurrentDisplay, ScaleGrowsBackWhenAnOlderBarNoLongerFits) {
  CurrentDisplay display(208);
  CurrentState strong = currentOf(5, 30);
  display.updateCurrent(strong, heading(0));
  ASSERT_EQ(display.forceScale, 8);
  display.bitBtn2Click();
  EXPECT_EQ(display.fmaxText(), "4 Nds");
  CurrentState weak = currentOf(0.5, 30);
  // Pressing "-" lowers the scale without looking at the history. The next update does look: 0.5
  // knots would fit 4, but the stored 5 knots does not, so the scale returns to 8.
  display.updateCurrent(weak, heading(0));
  EXPECT_EQ(display.forceScale, 8);  // the 5 knot bar pressed "+ " again
  EXPECT_EQ(display.forceHistory[0], 500);
}

TEST(CurrentDisplay, PlusAndMinusStopAtTheEnds) {
  struct Case {
    const char *legend;
    std::vector<bool> presses;  // true "+ ", false "-"
    int scale;
  };
  const std::vector<Case> cases = {
      {"+ once", {true}, 8},
      {"+ at 8 knots changes nothing", {true, true, true}, 8},
      {"- once", {false}, 2},
      {"- at 2 knots changes nothing", {false, false}, 2},
      {"back and forth", {true, false, false, true}, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    CurrentDisplay display(208);
    // The buttons step through 2, 4 and 8, starting from 4. The last case goes 8, 4, 2 and back to
    // 4.
    for (const bool plus : c.presses) plus ? display.bitBtn1Click() : display.bitBtn2Click();
    EXPECT_EQ(display.forceScale, c.scale);
  }
}

TEST(CurrentDisplay, TimerMenuSetsTheIntervalAndChecksOneItem) {
  CurrentDisplay display(208);
  display.timerItemClick(2);
  EXPECT_EQ(display.timerInterval, std::chrono::milliseconds(30000));
  EXPECT_EQ(display.timerItemChecked, (std::array<bool, 4>{false, false, true, false}));
  display.timerItemClick(3);
  EXPECT_EQ(display.timerInterval, std::chrono::milliseconds(60000));
  EXPECT_EQ(display.timerItemChecked, (std::array<bool, 4>{false, false, false, true}));
  // An index outside 0 to 3 must leave the interval as it was.
  display.timerItemClick(4);  // no such item
  display.timerItemClick(-1);
  EXPECT_EQ(display.timerInterval, std::chrono::milliseconds(60000));
  display.timerItemClick(0);
  EXPECT_EQ(display.timerInterval, std::chrono::milliseconds(1000));
  EXPECT_EQ(display.timerItemChecked, (std::array<bool, 4>{true, false, false, false}));
}

TEST(CurrentDialGeometry, ArrowHeadStrokes) {
  struct Case {
    const char *legend;
    DrawPoint tail, tip;
    std::vector<DrawPoint> ends;
  };
  const std::vector<Case> cases = {
      // m = 16 div 2 = 8; back direction pi/2 (down): Trunc(8 cos 67.5), Trunc(8 sin 67.5).
      {"straight up", {20, 20}, {20, 4}, {{23, 11}, {17, 11}}},
      {"straight down", {20, 20}, {20, 36}, {{17, 29}, {23, 29}}},
      {"to the right", {20, 20}, {36, 20}, {{29, 23}, {29, 17}}},
      {"to the left", {20, 20}, {4, 20}, {{11, 17}, {11, 23}}},
      {"no length draws no head", {20, 20}, {20, 20}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    // Each head stroke starts at the tip, is half as long as the arrow and lies 22.5 degrees to
    // one side of the way back. For a length of 16 the offsets are 8 cos 67.5 = 3.06 and 8 sin
    // 67.5 = 7.39, cut to 3 and 7.
    const auto strokes = arrowHead(c.tail, c.tip, kColourRed, 3);
    // The sizes must agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(strokes.size(), c.ends.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_EQ(strokes[i].from, c.tip);
      EXPECT_EQ(strokes[i].to, c.ends[i]);
    }
  }
}

TEST(CurrentDialGeometry, HullIsSymmetricBowUpInsideTheDial) {
  const auto hull = hullOutline(20);
  // The argument is half the dial's size, so the centre is at (20, 20) and the outline must stay
  // within 0 to 40.
  ASSERT_GE(hull.size(), 6u);
  EXPECT_EQ(hull.front(), (DrawPoint{20, 2}));  // the bow
  int widest = 0;
  for (const DrawPoint &p : hull) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 40);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 40);
    widest = std::max(widest, std::abs(p.x - 20));
  }
  EXPECT_EQ(widest, 10);  // 0.5 h each side
  // Each port point has its starboard mirror.
  for (const DrawPoint &p : hull) {
    // Mirroring about x = 20 turns x into 40 - x. Points on the centre line, such as the bow, are
    // their own mirror.
    EXPECT_NE(std::find(hull.begin(), hull.end(), DrawPoint{40 - p.x, p.y}), hull.end());
  }
}

TEST(CurrentDialGeometry, DialsPointAtTheRelativeAndTrueDirections) {
  CurrentDisplay display(208);
  CurrentState state = currentOf(1.38, 48.9);
  display.updateCurrent(state, heading(90));

  const auto northLines = commandsOf<DrawLine>(display.northDial);
  ASSERT_FALSE(northLines.empty());
  const DrawLine arrow = northLines[4];  // after the four ticks
  EXPECT_EQ(arrow.from, (DrawPoint{20, 20}));
  // The north dial shows 48.9 + 90 = 138.9, rounded to 139, while the boat dial below shows the
  // relative direction, rounded to 49. Both arrows are 16 pixels long.
  EXPECT_EQ(arrow.to, dialPoint({20, 20}, 139, 16));
  EXPECT_EQ(arrow.colour, kColourRed);
  EXPECT_EQ(commandsOf<DrawCircle>(display.northDial).front().radius, 20);
  EXPECT_EQ(commandsOf<DrawText>(display.northDial).front().topLeft, (DrawPoint{16, 2}));

  const auto boatLines = commandsOf<DrawLine>(display.boatDial);
  ASSERT_EQ(boatLines.size(), 3u);  // the arrow and its head
  EXPECT_EQ(boatLines[0].to, dialPoint({20, 20}, 49, 16));
  // Angles run clockwise from the top, so 90 points right: 20 + 16 = 36.
  EXPECT_EQ(dialPoint({20, 20}, 90, 16), (DrawPoint{36, 20}));

  // A later tick without force (both speeds gone, the direction kept) records a zero sample:
  // the dials are drawn with a dot at the centre and then cleared.
  CurrentState calm = currentOf(0, 48.9);
  // The force is 0 but the direction is not, so unlike a current with both at 0 this one is
  // recorded as a sample.
  display.updateCurrent(calm, heading(90));
  EXPECT_EQ(display.forceHistory[1], 0);
  EXPECT_EQ(display.boatDial.commands.size(), 1u);
  EXPECT_EQ(display.northDial.commands,
            (std::vector<DrawCommand>{FillRect{0, 0, 40, 40, kColourCream}}));
}

}  // namespace
}  // namespace halvane
