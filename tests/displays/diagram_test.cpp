/*
 * Checks the polar diagram at two levels: the drawing functions by themselves, and a Diagram
 * driven by mouse and window events. One canvas turns drawing calls into text that can be compared
 * exactly; the other keeps pixels, because a press identifies its curve by the colour under the
 * pointer. In the fixture the table, ticks, colours and flags are linked to the Diagram, so a test
 * changes them between events and watches the state, the table and the events noted by the fake
 * host. Mouse tests first call refreshGraph, which paints the pixels and stores the point offsets
 * that the hit tests use.
 */
#include "displays/diagram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "displays/diagramdrawing.h"
#include "nmea/GPS.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

// Writes every call as one line, to check what the drawing issues.
class RecordingCanvas : public Canvas {
 public:
  std::vector<std::string> calls;

  void setPen(Colour colour, int width) override {
    calls.push_back("pen " + std::to_string(colour) + " " + std::to_string(width));
  }
  void setBrush(Colour colour) override { calls.push_back("brush " + std::to_string(colour)); }
  void fillRect(const Box &b, Colour colour) override {
    calls.push_back("fill " + box(b) + " " + std::to_string(colour));
  }
  void drawLine(Point from, Point to) override {
    calls.push_back("line " + point(from) + " " + point(to));
  }
  void drawArc(Point centre, int radius, int start, int span) override {
    calls.push_back("arc " + point(centre) + " " + std::to_string(radius) + " " +
                    std::to_string(start) + " " + std::to_string(span));
  }
  void drawEllipse(const Box &b) override { calls.push_back("ellipse " + box(b)); }
  void drawText(Point at, std::string_view text, Colour, Colour) override {
    calls.push_back("text " + point(at) + " " + std::string(text));
  }

  // Keeps the calls that begin with the prefix, in the order issued, so front() and back() are the
  // first and last of their kind. Giving rfind position 0 makes it try the start of the string and
  // nowhere else.
  std::vector<std::string> starting(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto &call : calls) {
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
  }

 private:
  static std::string point(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  static std::string box(const Box &b) {
    return point({b.left, b.top}) + "-" + point({b.right, b.bottom});
  }
};

// A small RGB raster: filled rectangles, thick lines, arcs and ring markers, so the hit tests
// can read back the colour under the pointer as the window's image gives it. Text paints its
// paper box only.
class RasterCanvas : public Canvas {
 public:
  // Pixels are stored row by row, at index y * width + x, and start as 0, which is black.
  RasterCanvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

  void setPen(Colour colour, int width) override {
    pen_ = colour;
    penWidth_ = width;
  }
  void setBrush(Colour colour) override { brush_ = colour; }
  // Right and bottom are exclusive, so a box of 0,0-711,599 covers a 711x599 raster exactly. Parts
  // outside the raster are dropped by set().
  void fillRect(const Box &b, Colour colour) override {
    for (int y = b.top; y < b.bottom; ++y) {
      for (int x = b.left; x < b.right; ++x) set(x, y, colour);
    }
  }
  void drawLine(Point from, Point to) override {
    // A disc of the pen's width stamped at every pixel step along the line.
    const double half = penWidth_ / 2.0;
    // Taking the longer axis keeps neighbouring stamps at most one pixel apart, so the line has no
    // gaps. A line of zero length gives 0 steps, hence the guard against dividing by zero below;
    // it still gets one stamp.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 0; i <= steps; ++i) {
      const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
      const double cx = from.x + t * (to.x - from.x), cy = from.y + t * (to.y - from.y);
      // The extra pixel on each side makes up for the cast cutting towards zero; the distance test
      // below decides what is painted.
      for (int y = static_cast<int>(cy - half) - 1; y <= static_cast<int>(cy + half) + 1; ++y) {
        for (int x = static_cast<int>(cx - half) - 1; x <= static_cast<int>(cx + half) + 1; ++x) {
          // With a pen of 3, half is 1.5 and the limit 2.25: around a whole-pixel centre the
          // diagonal neighbour (1 + 1 = 2) is painted and the pixel two away (4) is not, which
          // gives a 3x3 block.
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= half * half) set(x, y, pen_);
        }
      }
    }
  }
  void drawArc(Point c, int radius, int start, int span) override {
    const double half = penWidth_ / 2.0;
    for (int y = c.y - radius - penWidth_; y <= c.y + radius + penWidth_; ++y) {
      for (int x = c.x - radius - penWidth_; x <= c.x + radius + penWidth_; ++x) {
        // Squared distances are compared, which spares a root for each pixel. For radius 96 and a
        // pen of 1 the band runs from 95.5 to 96.5 pixels.
        const double d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
        if (!inside(x, y) || d2 < (radius - half) * (radius - half) ||
            d2 > (radius + half) * (radius + half)) {
          continue;
        }
        // Screen y grows downwards, so c.y - y makes angles count anticlockwise from the right, in
        // degrees from -180 to 180.
        double angle = std::atan2(c.y - y, x - c.x) * 180 / 3.14159265358979323846;
        // Lifts angles below the start by a full turn so one upper bound is enough. For the grid's
        // start of -90 and span of 180, a pixel at -135 becomes 225, lies beyond 90 and is
        // skipped, leaving the right half.
        if (angle < start) angle += 360;
        if (angle <= start + span) set(x, y, pen_);
      }
    }
  }
  // Takes the radius from the width alone, so the box must be square. A marker reaching 3 pixels
  // each way with a pen of 3 has its ring from 1.5 to 4.5 pixels and brush colour inside that.
  // This is why the tests press 3 pixels beside a point to meet the curve's colour.
  void drawEllipse(const Box &b) override {
    const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    const double radius = (b.right - b.left) / 2.0, half = penWidth_ / 2.0;
    for (int y = b.top - penWidth_; y <= b.bottom + penWidth_; ++y) {
      for (int x = b.left - penWidth_; x <= b.right + penWidth_; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (std::abs(d - radius) <= half) {
          set(x, y, pen_);
        } else if (d < radius) {
          set(x, y, brush_);
        }
      }
    }
  }
  void drawText(Point at, std::string_view text, Colour, Colour paper) override {
    fillRect({at.x, at.y, at.x + 7 * static_cast<int>(text.size()), at.y + 14}, paper);
  }
  // RecordingCanvas does not override this, so it stands for a canvas whose pixels cannot be read.
  std::optional<Colour> pixelColourAt(int x, int y) const override {
    if (!inside(x, y)) return std::nullopt;
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
  }

 private:
  // Must be asked before indexing: an x of -1 would otherwise land on the last pixel of the row
  // above.
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void set(int x, int y, Colour colour) {
    if (inside(x, y)) pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
  }

  int width_, height_;
  std::vector<Colour> pixels_;
  Colour pen_ = 0, brush_ = 0;
  int penWidth_ = 1;
};

constexpr Colour kCream = 0xF0FBFF;
// At this size the fixed geometry has its origin at 13,284 and 32 pixels per knot, the numbers
// that the expectations below are worked from.
constexpr DiagramSize kDesign{711, 599};

// Gives each curve a colour of its own, since a press finds its column by colour. Each step adds
// 0x0A0300, so slot 4 is 0x280CF0. The low byte stays F0, so no curve matches the cream background
// (FF) or black (00).
ColourSlots distinctColours() {
  ColourSlots colours;
  for (std::size_t i = 0; i < colours.curveColours.size(); ++i) {
    colours.curveColours[i] = static_cast<Colour>(0x0000F0 + 0x0A0000 * i + 0x000300 * i);
  }
  colours.graphBackground = kCream;
  return colours;
}

TEST(DiagramDrawing, BackgroundAndGridAtTheDesignSize) {
  DiagramDrawing drawing;
  RecordingCanvas canvas;
  dessinegraphe(drawing, canvas, kDesign, distinctColours());
  EXPECT_EQ(drawing.graphOrigin, (Point{13, 284}));
  EXPECT_EQ(drawing.graphScale, 32);
  ASSERT_GE(canvas.calls.size(), 3u);
  EXPECT_EQ(canvas.calls[0], "fill 0,0-711,599 " + std::to_string(kCream));
  EXPECT_EQ(canvas.starting("line").front(), "line 13,5 13,569");
  const auto arcs = canvas.starting("arc");
  ASSERT_EQ(arcs.size(), 6u);
  // The rings are 96 pixels apart, 3 knots at 32 pixels each, so the sixth has a radius of 576, or
  // 18 knots. An arc reads as centre, radius, start angle and span.
  EXPECT_EQ(arcs.front(), "arc 13,284 96 -90 180");
  EXPECT_EQ(arcs.back(), "arc 13,284 576 -90 180");
  EXPECT_EQ(canvas.starting("line").size(), 1u + 39u);
  EXPECT_EQ(canvas.starting("text").size(), 9u + 39u);
  EXPECT_TRUE(canvas.starting("ellipse").empty());
}

TEST(DiagramDrawing, CurveIsOnePolylineThroughItsFilledCells) {
  PolarTable table;
  table.setCellText(4, 5, "5");
  table.setCellText(4, 6, "5.5");
  table.setCellText(4, 20, "7");
  table.setCellText(4, 21, "6,5");  // not a number: drawn as nothing
  table.setCellText(2, 7, "4");     // a curve not ticked
  CurveTicks checks{};
  // Ticks and colours count from 0 while table columns count from 1, so slot 3 belongs to column
  // 4.
  checks[3] = true;
  const ColourSlots colours = distinctColours();

  // The grid is drawn alone first to learn how many calls it makes. That many are then cut from
  // the front of the full drawing, which relies on the grid being drawn before the curves.
  RecordingCanvas gridOnly;
  DiagramDrawing scratch;
  dessinegraphe(scratch, gridOnly, kDesign, colours);

  DiagramDrawing drawing;
  drawing.pointOffsets[1][6] = {9, 9};  // a curve not drawn keeps its last offsets
  RecordingCanvas canvas;
  drawPolarDiagram(drawing, canvas, kDesign, table, colours, checks);
  const std::vector<std::string> curve(
      canvas.calls.begin() + static_cast<long>(gridOnly.calls.size()), canvas.calls.end());

  const Point p5 = pointOffset(5, 5, 32), p6 = pointOffset(6, 5.5, 32);
  const Point p20 = pointOffset(20, 7, 32);
  // Offsets are measured from the origin with y upwards, so y is subtracted to reach the screen.
  const auto at = [](Point p, int dx, int dy) {
    return std::to_string(13 + p.x + dx) + "," + std::to_string(284 - p.y + dy);
  };
  const auto marker = [&](Point p) { return "ellipse " + at(p, -3, -3) + "-" + at(p, 3, 3); };
  const auto line = [&](Point a, Point b) { return "line " + at(a, 0, 0) + " " + at(b, 0, 0); };
  const std::string pen = "pen " + std::to_string(colours.curveColours[3]) + " 3";
  // Each filled cell sets the pen and draws its marker, then a line back to the previous filled
  // cell. Empty rows do not break the curve: row 6 is joined straight to row 20.
  EXPECT_EQ(curve, (std::vector<std::string>{pen, marker(p5), pen, marker(p6), line(p5, p6), pen,
                                             marker(p20), line(p6, p20)}));
  // Offsets are stored as [column - 1][row - 1]. Row 21, whose text is not a number, is left at
  // 0,0.
  EXPECT_EQ(drawing.pointOffsets[3][19], p20);
  EXPECT_EQ(drawing.pointOffsets[3][20], (Point{0, 0}));
  EXPECT_EQ(drawing.pointOffsets[1][6], (Point{9, 9}));
  EXPECT_EQ(drawing.pointCounter, 0);
}

// Two curves of one point each: if the last point of the first were carried over into the second,
// a 41st line would appear.
TEST(DiagramDrawing, EachCurveStartsItsOwnLine) {
  PolarTable table;
  table.setCellText(1, 10, "4");
  table.setCellText(18, 3, "9");
  CurveTicks checks{};
  checks.fill(true);
  DiagramDrawing drawing;
  RecordingCanvas canvas;
  drawPolarDiagram(drawing, canvas, kDesign, table, distinctColours(), checks);
  EXPECT_EQ(canvas.starting("ellipse").size(), 2u);
  EXPECT_EQ(canvas.starting("line").size(), 40u);  // the grid's only: no line joins the curves
}

// A session's worth of links for the diagram, on a temporary home folder.
struct DiagramFixture : ::testing::Test {
  // Stands in for the surrounding program and notes the requests in order. Cell selections and
  // save results are kept apart from the events, so the exact event lists stay short.
  class Host : public DiagramHost {
   public:
    std::vector<std::string> events;
    bool answer = false;
    std::vector<SaveResult> saves;
    CellIndex selection;
    void selectTableCell(int column, int row) override { selection = {column, row}; }
    void showTable() override { events.push_back("showTable"); }
    void setMainWindowVisible(bool visible) override {
      events.push_back(visible ? "showMain" : "hideMain");
    }
    void restoreDiagramWindow() override { events.push_back("restore"); }
    void untickAllCurves() override {
      events.push_back("none");
      // Clears the fixture's own ticks, as closing the diagram leaves the unticking to the host.
      if (checks != nullptr) checks->fill(false);
    }
    bool askYesNo(std::string_view text) override {
      events.push_back(std::string(text));
      return answer;
    }
    void editGraphBackground() override { events.push_back("editBackground"); }
    void polarSaved(const SaveResult &result) override { saves.push_back(result); }
    std::string cellEvidenceText(int column, int row) override {
      return column == 5 && row == 20 ? "12 points" : "";
    }
    CurveTicks *checks = nullptr;
  };

  DiagramFixture() {
    // The hit tests below work on the design geometry; the fitted one has tests of its own.
    diagram.setScale(DiagramScale::Fixed);
    ensureHomeFolders(home.path());
    store = makePolarStore(home.path());
    // The name appears in the caption "Graphic of Boat" and picks the file that the drag test
    // reads back.
    store.polarName = "Boat";
    settings.colours = distinctColours();
    host.checks = &checks;
  }

  // Screen position of a point under the fixed geometry at kDesign, so it holds just for drawings
  // made at that size and scale.
  Point screenOf(int row, double speed) const {
    const Point offset = pointOffset(row, speed, 32);
    return {13 + offset.x, 284 - offset.y};
  }

  testing::TemporaryFolder home;
  PolarTable table;
  PolarStore store;
  Settings settings;
  CurveTicks checks{};
  std::string nompolaire = "Polar of Boat";
  // Recording stops the hover and keeps the legend hidden; without mayMovePoints, presses and
  // releases are ignored. legendVisible goes the other way: the diagram writes it.
  bool recordingOn = false;
  bool mayMovePoints = true;
  bool legendVisible = false;
  Host host;
  // Declared after everything it is linked to, because members are built in this order and
  // destroyed in reverse. The constructor body and the tests change the linked values later and
  // expect the diagram to see it.
  Diagram diagram{
      {table, store, settings, checks, nompolaire, recordingOn, mayMovePoints, legendVisible},
      host};
  RasterCanvas canvas{kDesign.width, kDesign.height};
};

TEST_F(DiagramFixture, RefreshShowsTheWindowOnlyWhileACurveIsTicked) {
  RecordingCanvas recorded;
  EXPECT_EQ(diagram.state().caption, "graph");
  // With no curve ticked, the refresh leaves the window hidden and issues no drawing call at all.
  diagram.refreshGraph(recorded, kDesign);
  EXPECT_FALSE(diagram.state().visible);
  EXPECT_TRUE(recorded.calls.empty());

  table.setCellText(5, 20, "5");
  checks[4] = true;
  diagram.refreshGraph(recorded, kDesign);
  EXPECT_TRUE(diagram.state().visible);
  EXPECT_EQ(diagram.state().caption, "Graphic of Boat");
  EXPECT_EQ(recorded.starting("ellipse").size(), 1u);

  EXPECT_TRUE(diagram.formCloseQuery());
  EXPECT_FALSE(diagram.state().visible);
  EXPECT_FALSE(anyCurveTicked(checks));
  // The ticks are cleared before the main window is shown again.
  EXPECT_EQ(host.events, (std::vector<std::string>{"none", "showMain"}));
}

TEST_F(DiagramFixture, HoverFillsTheLegendAfterTheWindAndSpeedChoices) {
  struct Case {
    const char *legend;
    std::uint8_t windData;
    std::int32_t speedSource;
    std::string line1, line2, line3;
  };
  const std::vector<Case> cases = {
      {"real wind, speedo", 0, 0, "TWA : 100\u00B0", "TWS : 10 nds", "STW : 5"},
      {"apparent wind, GPS", 1, 1, "AWA : 100\u00B0", "AWS : 10 nds", "SOG : 5"},
  };
  table.setCellText(5, 20, "5");
  checks[4] = true;
  diagram.refreshGraph(canvas, kDesign);
  const Point point = screenOf(20, 5);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    settings.windData = c.windData;
    settings.speedSource = c.speedSource;
    // Two pixels off on both axes still counts as on the point, while three pixels sideways, tried
    // below, does not.
    diagram.formMouseMove(canvas, {point.x + 2, point.y - 2});
    EXPECT_EQ(diagram.state().awaoutwa, c.line1);
    EXPECT_EQ(diagram.state().awsoutws, c.line2);
    EXPECT_EQ(diagram.state().stwousog, c.line3);
    EXPECT_EQ(diagram.state().evidenceText, "12 points");  // the hover text
    EXPECT_EQ(host.selection, (CellIndex{5, 20}));
    EXPECT_EQ(diagram.state().cursor, DiagramCursor::PointingHand);
  }
  EXPECT_EQ(host.events.back(), "showTable");

  // Three pixels off is no hover: the legend empties and nothing is selected.
  diagram.formMouseMove(canvas, {point.x + 3, point.y});
  EXPECT_EQ(diagram.state().awaoutwa, "");
  EXPECT_EQ(diagram.state().stwousog, "");
  EXPECT_EQ(diagram.state().evidenceText, "");
  // A miss is passed on to the host as cell -1,-1, which replaces the earlier selection.
  EXPECT_EQ(host.selection, (CellIndex{-1, -1}));
  EXPECT_EQ(diagram.state().cursor, DiagramCursor::Arrow);
}

TEST_F(DiagramFixture, HoverOverACurveTakesItsColourAndStopsWhileRecording) {
  table.setCellText(5, 20, "5");
  checks[4] = true;
  diagram.refreshGraph(canvas, kDesign);
  const Point point = screenOf(20, 5);
  mayMovePoints = false;

  diagram.formMouseMove(canvas, {point.x + 3, point.y});  // on the marker's ring
  EXPECT_EQ(diagram.state().legendColour, settings.colours.curveColours[4]);
  EXPECT_EQ(diagram.state().cursor, DiagramCursor::Arrow);  // hovered, but cannot move
  // Black belongs to no curve, so the legend keeps the last colour it found.
  diagram.formMouseMove(canvas, {13, 100});                 // on the black axis
  EXPECT_EQ(diagram.state().legendColour, settings.colours.curveColours[4]);

  diagram.formMouseMove(canvas, point);
  EXPECT_EQ(host.selection, (CellIndex{5, 20}));
  recordingOn = true;
  // Away from every point, this move would reset the selection to -1,-1; that it stays at 5,20
  // shows the move was ignored.
  diagram.formMouseMove(canvas, {400, 100});
  EXPECT_EQ(host.selection, (CellIndex{5, 20}));

  checks[4] = false;  // unticked: the offsets stay but cannot be hovered
  recordingOn = false;
  diagram.formMouseMove(canvas, point);
  EXPECT_EQ(host.selection, (CellIndex{-1, -1}));
}

TEST_F(DiagramFixture, DraggingAPointWritesTheCellAndSavesThePolar) {
  table.setCellText(5, 20, "5");
  table.setCellText(5, 40, "5");
  checks[4] = true;
  diagram.refreshGraph(canvas, kDesign);

  const Point point = screenOf(20, 5);
  // A press needs two finds: the row from a nearby point and the column from the pixel's colour.
  // It reaches three pixels out, where the hover already misses, so that the ring can be pressed.
  diagram.formMouseDown(canvas, {point.x + 3, point.y});  // on the ring: the curve's colour
  EXPECT_EQ(diagram.state().dragRow, 20);
  EXPECT_EQ(diagram.state().dragColumn, 5);
  // The release lies 96 pixels from the origin, and 96 / 32 gives 3 knots. The row stays the one
  // pressed, though the pointer is now at another angle.
  diagram.formMouseUp(canvas, kDesign, {13 + 96, 284});
  EXPECT_EQ(table.cellText(5, 20), "3");
  EXPECT_EQ(table.cellSpeed(5, 20), 3);
  ASSERT_EQ(host.saves.size(), 1u);
  EXPECT_TRUE(host.saves[0].ok());
  PolarTable saved;
  ASSERT_TRUE(readPolarFile(polarFilePath(store, "Boat"), saved).read);
  EXPECT_EQ(saved.cellText(5, 20), "3");
  // The redraw put the point at its new place.
  EXPECT_EQ(diagram.drawing().pointOffsets[4][19], pointOffset(20, 3, 32));

  // The 180-degree point takes the vertical distance from the origin.
  const Point bottom = screenOf(40, 5);
  diagram.formMouseDown(canvas, {bottom.x + 3, bottom.y});
  EXPECT_EQ(diagram.state().dragRow, 40);
  // 128 pixels down gives 128 / 32 = 4 knots; the 50 pixels sideways do not count. The straight
  // distance, about 137 pixels, would have given 4.3.
  diagram.formMouseUp(canvas, kDesign, {13 + 50, 284 + 128});
  EXPECT_EQ(table.cellText(5, 40), "4");

  // A release without a new press uses the last pressed cell again.
  diagram.formMouseUp(canvas, kDesign, {13, 284 + 64});
  EXPECT_EQ(table.cellText(5, 40), "2");
  EXPECT_EQ(host.saves.size(), 3u);
}

TEST_F(DiagramFixture, PressesThatMoveNothing) {
  table.setCellText(5, 20, "5");
  checks[4] = true;
  diagram.refreshGraph(canvas, kDesign);
  const Point point = screenOf(20, 5);

  // On the marker's inside the pixel is the background: no column, the release does nothing.
  diagram.formMouseDown(canvas, point);
  EXPECT_EQ(diagram.state().dragRow, 20);
  EXPECT_EQ(diagram.state().dragColumn, 0);
  diagram.formMouseUp(canvas, kDesign, {13 + 96, 284});
  EXPECT_EQ(table.cellText(5, 20), "5");

  // Away from every point: nothing pressed.
  diagram.formMouseDown(canvas, {600, 500});
  EXPECT_EQ(diagram.state().dragRow, 0);

  // Outside "Manual Edit" neither press nor release does anything.
  diagram.formMouseDown(canvas, {point.x + 3, point.y});
  mayMovePoints = false;
  diagram.formMouseDown(canvas, {600, 500});
  diagram.formMouseUp(canvas, kDesign, {13 + 96, 284});
  EXPECT_EQ(table.cellText(5, 20), "5");
  EXPECT_TRUE(host.saves.empty());

  // On a surface too narrow for a scale every point sits on the origin; a release there
  // leaves the cell alone.
  mayMovePoints = true;
  // (A black curve on a black background makes a press at the origin find the column.)
  settings.colours.curveColours[4] = 0;
  settings.colours.graphBackground = 0;
  table.setCellText(5, 40, "5");
  // The raster is wider than the 10 pixels given as the surface, so the pixel at the origin's x of
  // 13 can still be read.
  RasterCanvas narrow(30, 300);
  diagram.refreshGraph(narrow, {10, 300});
  diagram.formMouseDown(narrow, {13, 135});
  // Both filled cells of the curve now share the origin, and the later row is the one reported.
  EXPECT_EQ(diagram.state().dragRow, 40);
  EXPECT_EQ(diagram.state().dragColumn, 5);
  diagram.formMouseUp(narrow, {10, 300}, {5, 200});
  EXPECT_EQ(table.cellText(5, 40), "5");
  EXPECT_TRUE(host.saves.empty());
  settings.colours = distinctColours();
  diagram.refreshGraph(canvas, kDesign);

  // A canvas that cannot be read back gives no column either.
  RecordingCanvas unreadable;
  // The column was 5 after the press above, so 0 shows that an unreadable pixel clears it.
  diagram.formMouseDown(unreadable, {point.x + 3, point.y});
  EXPECT_EQ(diagram.state().dragColumn, 0);
}

TEST_F(DiagramFixture, FailedSaveReachesTheHost) {
  // The folder does not exist, so writing fails. The table still keeps the dragged value: a failed
  // save is reported to the host, not rolled back.
  store.polarFolder = home.path() / "missing";
  table.setCellText(5, 20, "5");
  checks[4] = true;
  diagram.refreshGraph(canvas, kDesign);
  const Point point = screenOf(20, 5);
  diagram.formMouseDown(canvas, {point.x + 3, point.y});
  diagram.formMouseUp(canvas, kDesign, {13 + 96, 284});
  EXPECT_EQ(table.cellText(5, 20), "3");
  ASSERT_EQ(host.saves.size(), 1u);
  EXPECT_FALSE(host.saves[0].ok());
}

TEST_F(DiagramFixture, LabelsLegendAndBackgroundQuestion) {
  // The two labels take turns: one click hides the main window and restores the diagram, the other
  // brings the main window back, and exactly one of them is visible after each.
  diagram.cacherClick();
  EXPECT_FALSE(diagram.state().cacherVisible);
  EXPECT_TRUE(diagram.state().voirVisible);
  diagram.voirClick();
  EXPECT_TRUE(diagram.state().cacherVisible);
  EXPECT_FALSE(diagram.state().voirVisible);
  EXPECT_EQ(host.events, (std::vector<std::string>{"hideMain", "restore", "showMain"}));

  recordingOn = false;
  // Activating the window sets the legend flag to the opposite of recordingOn.
  diagram.formActivate();
  EXPECT_TRUE(legendVisible);
  recordingOn = true;
  diagram.formActivate();
  EXPECT_FALSE(legendVisible);

  host.events.clear();
  // The host answers no here, so the question is the sole event; after the yes below, the question
  // is followed by the background editor.
  diagram.formContextPopup();
  host.answer = true;
  diagram.formContextPopup();
  const std::string question(kBackgroundQuestion);
  EXPECT_EQ(host.events, (std::vector<std::string>{question, question, "editBackground"}));
}

}  // namespace
}  // namespace halvane
