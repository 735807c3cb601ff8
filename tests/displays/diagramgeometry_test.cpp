/*
 * Checks the pixel arithmetic of the polar diagram in both directions, from surface size to drawn
 * points and from mouse position back to a cell or speed. An origin, a scale and a ring step come
 * from the size first, and the grid, the point offsets and the dragged speeds build on them. Point
 * offsets are relative to the origin with y upwards, while grid points are surface coordinates
 * with y downwards. The hit tests use hand-made offset tables, so they hold whatever the geometry.
 * Columns and rows count from 1 in results but from 0 in the arrays.
 */
#include "displays/diagramgeometry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nmea/GPS.h"

namespace halvane {
namespace {

TEST(DiagramGeometry, OriginScaleAndRingsFollowTheSurface) {
  struct Case {
    const char *legend;
    DiagramSize size;
    Point origin;
    int scale;
    int ring;
  };
  // The expected numbers agree with a scale of 0.045 times the width, a ring of three scales and
  // an origin halfway down the height less 30: 711 x 0.045 = 31.995 gives 32, 3 x 32 = 96, and
  // (599 - 30) / 2 = 284.
  const std::vector<Case> cases = {
      {"design size", {711, 599}, {13, 284}, 32, 96},
      {"300 wide: 13.5 rounds to the even 14", {300, 300}, {13, 135}, 14, 42},
      {"odd height truncates", {400, 331}, {13, 150}, 18, 54},
      {"lower than the margin: truncates toward zero", {100, 1}, {13, -14}, 4, 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    const DiagramGeometry geometry = diagramGeometry(c.size);
    EXPECT_EQ(geometry.graphOrigin, c.origin);
    EXPECT_EQ(geometry.graphScale, c.scale);
    EXPECT_EQ(geometry.ring, c.ring);
  }
}

TEST(DiagramGeometry, RoundCoordinate) {
  // Halves go to the even neighbour, so 13.5 and 12.5 round in opposite directions. Huge values
  // stop at a thousand million, because converting a double that int cannot hold is undefined
  // behaviour.
  const std::vector<std::pair<double, int>> cases = {
      {13.5, 14},   {12.5, 12},     {-2.5, -2},          {31.995, 32},
      {0.49999, 0}, {-175.4, -175}, {1e300, 1000000000}, {-1e300, -1000000000}};
  for (const auto &[value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(roundCoordinate(value), expected);
  }
}

TEST(DiagramGeometry, GridAtTheDesignSize) {
  const DiagramSize size{711, 599};
  const DiagramGrid grid = diagramGrid(size, diagramGeometry(size));
  EXPECT_EQ(grid.axis.from, (Point{13, 5}));
  EXPECT_EQ(grid.axis.to, (Point{13, 569}));
  EXPECT_EQ(grid.ringRadii, (std::vector<int>{96, 192, 288, 384, 480, 576}));

  // The horizontal labels come before those up the axis, so "3" is at index 3. Its y is 284 - 96 -
  // 6 = 182, one ring above the origin less 6.
  ASSERT_EQ(grid.speedLabels.size(), 9u);
  EXPECT_EQ(grid.speedLabels[0].at, (Point{389, 286}));  // "12" along the horizontal
  EXPECT_EQ(grid.speedLabels[0].text, "12");
  EXPECT_EQ(grid.speedLabels[3].at, (Point{3, 182}));  // "3" up the axis
  EXPECT_EQ(grid.speedLabels[3].text, "3");
  EXPECT_EQ(grid.speedLabels[8].at, (Point{3, -298}));  // "18": outside, clipped
  EXPECT_EQ(grid.speedLabels[8].text, "18");

  // 39 radials of 581 pixels, 24 to 176 degrees; none at 180, which lies on the axis.
  ASSERT_EQ(grid.radials.size(), 39u);
  ASSERT_EQ(grid.angleLabels.size(), 39u);
  EXPECT_EQ(grid.radials.front().from, (Point{13, 284}));
  // 581 sin 24 = 236 and 581 cos 24 = 531, so the end is (13 + 236, 284 - 531). Radials run off
  // the surface and rely on clipping.
  EXPECT_EQ(grid.radials.front().to, (Point{249, -247}));
  EXPECT_EQ(grid.radials.back().to, (Point{54, 864}));
  EXPECT_EQ(grid.angleLabels.front().at, (Point{250, -257}));
  EXPECT_EQ(grid.angleLabels.front().text, "24\u00B0");
  EXPECT_EQ(grid.angleLabels.back().at, (Point{54, 858}));
  EXPECT_EQ(grid.angleLabels.back().text, "176\u00B0");
}

TEST(DiagramGeometry, PointOffsets) {
  // Row r stands for 20 + 4r degrees. 6 knots x 32 = 192 pixels, with 192 sin 24 = 78 across and
  // 192 cos 24 = 175 up.
  EXPECT_EQ(pointOffset(1, 6, 32), (Point{78, 175}));    // 24 degrees
  EXPECT_EQ(pointOffset(40, 5, 32), (Point{0, -160}));   // 180 degrees: straight down
  EXPECT_EQ(pointOffset(20, 5, 32), (Point{158, -28}));  // 100 degrees
  EXPECT_EQ(pointOffset(7, 0, 32), (Point{0, 0}));       // an empty cell
}

TEST(DiagramGeometry, ColourOfCurve) {
  ColourSlots colours;
  for (std::size_t i = 0; i < colours.curveColours.size(); ++i) {
    // Distinct non-zero colours let a result name its slot and keep 0 free to mean no curve.
    colours.curveColours[i] = static_cast<Colour>(0x100 + i);
  }
  EXPECT_EQ(colourOfCurve(2, colours), 0x100);
  EXPECT_EQ(colourOfCurve(36, colours), 0x100 + 17);
  for (int tws : {0, 1, 3, 38, -2}) {
    SCOPED_TRACE(tws);
    EXPECT_EQ(colourOfCurve(tws, colours), 0);
  }
}

TEST(DiagramHitTests, HoverFindsDrawnPointsOfShownCurvesWithinTwoPixels) {
  PointOffsets offsets{};
  offsets[2][4] = {100, 50};  // column 3, row 5
  offsets[6][4] = {101, 51};  // column 7, row 5: overlaps
  CurveTicks checks{};
  checks[2] = true;
  checks[6] = true;

  // The tolerance applies to each axis: this point is 2 and 2 away from column 3, but 1 and 3 away
  // from column 7.
  EXPECT_EQ(hoveredCell(offsets, {102, 48}, checks), (CellIndex{3, 5}));  // only column 3
  EXPECT_EQ(hoveredCell(offsets, {101, 50}, checks), (CellIndex{7, 5}));  // both: the last
  EXPECT_FALSE(hoveredCell(offsets, {104, 50}, checks));
  EXPECT_FALSE(hoveredCell(offsets, {0, 0}, checks));  // (0, 0) is no point

  checks[6] = false;
  EXPECT_EQ(hoveredCell(offsets, {101, 50}, checks), (CellIndex{3, 5}));
  checks[2] = false;
  EXPECT_FALSE(hoveredCell(offsets, {100, 50}, checks));
}

TEST(DiagramHitTests, PressFindsTheRowWithinThreePixelsEvenOfEmptyCells) {
  // No ticks are passed here, so a press also finds points of hidden curves. Row 0 means nothing
  // was hit.
  PointOffsets offsets{};
  offsets[0][9] = {100, 50};
  EXPECT_EQ(pressedRow(offsets, {103, 47}), 10);
  EXPECT_EQ(pressedRow(offsets, {104, 50}), 0);
  // Near the origin every empty cell's (0, 0) matches; the last is column 18, row 40.
  EXPECT_EQ(pressedRow(offsets, {1, -2}), 40);
}

TEST(DiagramHitTests, ColumnOfColourTakesTheHighestMatch) {
  ColourSlots colours;
  colours.curveColours.fill(0x111111);
  colours.curveColours[3] = 0x0000FF;
  colours.curveColours[9] = 0x0000FF;
  EXPECT_EQ(columnOfColour(colours, 0x0000FF), 10);
  EXPECT_EQ(columnOfColour(colours, 0x111111), 18);
  EXPECT_EQ(columnOfColour(colours, 0x222222), 0);
  colours.curveColours[0] = static_cast<Colour>(0x7F00FF00);  // high bits paint nothing
  EXPECT_EQ(columnOfColour(colours, 0x00FF00), 1);
}

TEST(DiagramHitTests, DraggedSpeed) {
  const DiagramGeometry geometry = diagramGeometry({711, 599});  // origin (13, 284), scale 32
  struct Case {
    const char *legend;
    int row;
    Point release;
    std::string text;
  };
  // The release point is measured from (13, 284) and divided by 32. Row 20 takes the straight
  // distance, sqrt(96² + 72²) / 32 = 3.75. Rows 1 and 10 use only the horizontal part: 78 / sin 24
  // / 32 = 5.99. A speed of 0 is shown as empty text.
  const std::vector<Case> cases = {
      {"row 20: 96 pixels right on the origin's level", 20, {109, 284}, "3"},
      {"row 20 keeps the vertical offset", 20, {109, 356}, "3.75"},
      {"row 1: projected onto the 24-degree radial", 1, {91, 0}, "5.99"},
      {"row 10: projected onto the 60-degree radial", 10, {109, 0}, "3.46"},
      {"row 40: the vertical distance alone", 40, {63, 412}, "4"},
      {"row 40 released above the origin", 40, {13, 220}, "2"},
      {"row out of range", 41, {109, 284}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(realToText(draggedSpeed(c.row, c.release, geometry), 3, 1), c.text);
  }
  EXPECT_EQ(draggedSpeed(20, {109, 284}, diagramGeometry({10, 300})), 0);  // scale 0
}

}  // namespace
}  // namespace halvane
