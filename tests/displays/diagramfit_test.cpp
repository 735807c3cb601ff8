#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "displays/diagramdrawing.h"
#include "displays/diagramgeometry.h"
#include "displays/diagramkey.h"
#include "polarfiles/polarfile.h"

namespace halvane {
namespace {

// Keeps the box of everything drawn but the background fill, with the texts sized as the
// default estimate of Canvas::textSize.
class BoundsCanvas : public Canvas {
 public:
  struct Drawn {
    std::string what;
    Box box;
  };
  std::vector<Drawn> drawn;
  Colour pen = 0;

  void setPen(Colour colour, int) override { pen = colour; }
  void setBrush(Colour) override {}
  void fillRect(const Box &, Colour) override {}
  void drawLine(Point from, Point to) override {
    drawn.push_back({"line",
                     {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                      std::max(from.y, to.y)}});
  }
  void drawArc(Point c, int r, int, int) override {
    drawn.push_back({"ring", {c.x, c.y - r, c.x + r, c.y + r}});
  }
  void drawEllipse(const Box &b) override { drawn.push_back({"marker", b}); }
  void drawText(Point at, std::string_view text, Colour, Colour) override {
    const Point size = textSize(text);
    drawn.push_back({"text " + std::string(text), {at.x, at.y, at.x + size.x, at.y + size.y}});
  }
};

PolarTable demoPolar() {
  PolarTable table;
  const std::filesystem::path demo =
      std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";
  EXPECT_TRUE(readPolarFile(demo, table).read);
  return table;
}

TEST(DiagramFit, RingsFollowTheHighestSpeed) {
  struct Case {
    double highest;
    int knots, count;
  };
  // The outer ring closest beyond the highest speed, at most six rings; of two as close the
  // one of more rings.
  const std::vector<Case> cases = {
      {0, 3, 6},  {-1, 3, 6},    {0.4, 1, 1}, {5.2, 1, 6}, {6, 1, 6},   {7, 2, 4},     {8.3, 3, 3},
      {12, 2, 6}, {12.01, 3, 5}, {18, 3, 6},  {19, 4, 5},  {31, 10, 4}, {5000, 200, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.highest);
    const DiagramRings rings = diagramRings(c.highest);
    EXPECT_EQ(rings.knots, c.knots);
    EXPECT_EQ(rings.count, c.count);
  }
}

// The demo polar at the window's design size, maximised at 1366x768, at the smallest size and
// at two shapes far from it: every curve point, ring, angle label and key entry inside, the
// key clear of the rings, and a scale that uses the room (one more pixel per knot would not
// fit).
TEST(DiagramFit, TheDemoPolarFitsEverySurface) {
  const PolarTable table = demoPolar();
  CurveTicks ticks;
  ticks.fill(true);
  const double highest = highestShownSpeed(table, ticks);
  ASSERT_GT(highest, 6);
  ColourSlots colours;
  for (int i = 0; i < kPolarColumns; ++i) colours.curveColours[static_cast<std::size_t>(i)] = i + 1;

  const std::vector<DiagramSize> sizes = {
      {711, 599}, {1366, 749}, {300, 300}, {1200, 300}, {300, 1000}};
  int previousScale = 0;
  for (const DiagramSize size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    BoundsCanvas canvas;
    DiagramDrawing drawing;
    drawDiagram(drawing, canvas, {size, DiagramScale::Fit, 4, "Graphic of Demo"}, table, colours,
                ticks);
    const DiagramKey key = diagramKey(size, drawnCurves(table, ticks), colours,
                                      canvas.textSize(kDiagramKeyWidestText), 4);
    ASSERT_EQ(key.entries.size(), drawnCurves(table, ticks).size());
    int labels = 0, markers = 0;
    for (const auto &d : canvas.drawn) {
      SCOPED_TRACE(d.what);
      EXPECT_GE(d.box.left, 0);
      EXPECT_GE(d.box.top, 0);
      EXPECT_LE(d.box.right, size.width);
      EXPECT_LE(d.box.bottom, size.height);
      if (d.what.find("\u00B0") != std::string::npos) ++labels;
      if (d.what == "marker") ++markers;
      // The grid and the curves stay left of the key and above the bottom strip.
      if (d.what == "ring" || d.what.find("\u00B0") != std::string::npos) {
        EXPECT_LE(d.box.right, key.box.left);
        EXPECT_LE(d.box.bottom, size.height - 30);
      }
    }
    // Every angle label where there is room for them all; the smallest surfaces leave out
    // those that would overlap.
    if (size.width >= 711 && size.height >= 599) {
      EXPECT_EQ(labels, 39);
    }
    EXPECT_GE(labels, 10);
    int points = 0;
    for (const auto &column : drawing.pointOffsets) {
      for (const Point offset : column) {
        if (offset == Point{}) continue;
        ++points;
        const Point at{drawing.graphOrigin.x + offset.x, drawing.graphOrigin.y - offset.y};
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.y, size.height - 30);
        EXPECT_LE(at.x, key.box.left);
      }
    }
    EXPECT_EQ(markers, points + static_cast<int>(key.entries.size()));

    const DiagramGeometry fitted =
        fittedGeometry(size, {highest, canvas.textSize(kDiagramWidestAngleLabel), key.width});
    EXPECT_EQ(fitted.graphScale, drawing.graphScale);
    // One more pixel per knot puts something outside, wherever the origin goes.
    DiagramGeometry larger = fitted;
    larger.graphScale += 1;
    larger.ring = larger.ringKnots * larger.graphScale;
    larger.graphOrigin = {13, 0};
    const Point label = canvas.textSize(kDiagramWidestAngleLabel);
    const int outer = larger.ring * larger.rings;
    int up = outer + 6, down = outer, right = outer;
    for (const DiagramLabel &l : diagramGrid(size, larger, label).angleLabels) {
      up = std::max(up, -l.at.y);
      down = std::max(down, l.at.y + label.y);
      right = std::max(right, l.at.x - 13 + label.x);
    }
    EXPECT_TRUE(13 + right + 1 > size.width - key.width - 4 || up + down + 1 > size.height - 34)
        << "scale " << fitted.graphScale << " leaves room";
    if (size.width == 1366) {
      EXPECT_GT(drawing.graphScale, previousScale);
    }
    previousScale = drawing.graphScale;
  }
}

TEST(DiagramFit, KeyListsTheCurvesDrawnAndTakesMoreColumnsWhenLow) {
  PolarTable table;
  CurveTicks ticks{};
  for (int c : {1, 5, 9}) {
    table.setCellText(c, 10, "5");
    ticks[static_cast<std::size_t>(c - 1)] = true;
  }
  ticks[2] = true;                // ticked but empty: not in the key
  table.setCellText(7, 10, "6");  // drawn nowhere: not ticked
  ColourSlots colours;
  colours.curveColours[4] = 0x123456;
  EXPECT_EQ(drawnCurves(table, ticks), (std::vector<int>{1, 5, 9}));

  const DiagramKey key = diagramKey({711, 599}, {1, 5, 9}, colours, {42, 14}, 4);
  ASSERT_EQ(key.entries.size(), 3u);
  EXPECT_EQ(key.title.text, "Wind");
  EXPECT_EQ(key.entries[1].label.text, "10 nds");
  EXPECT_EQ(key.entries[1].colour, 0x123456);
  EXPECT_EQ(key.entries[0].label.at.x, key.entries[2].label.at.x);  // one column
  EXPECT_LT(key.entries[0].label.at.y, key.entries[1].label.at.y);
  EXPECT_LE(key.box.right, 711);

  std::vector<int> all(kPolarColumns);
  for (int c = 1; c <= kPolarColumns; ++c) all[static_cast<std::size_t>(c - 1)] = c;
  const DiagramKey tall = diagramKey({711, 599}, all, colours, {42, 14}, 4);
  const DiagramKey low = diagramKey({711, 300}, all, colours, {42, 14}, 120);
  EXPECT_GT(low.width, tall.width);
  EXPECT_GT(low.entries.back().label.at.x, low.entries.front().label.at.x);
  for (const auto &entry : low.entries) EXPECT_LE(entry.label.at.y + 14, 300 - 30);
  EXPECT_EQ(diagramKey({711, 599}, {}, colours, {42, 14}, 4).width, 0);
}

}  // namespace
}  // namespace halvane
