// What the current window Tafcourant shows: the force and direction histories drawn as bars
// and a trace, the scale of the force graph, the timer menu and the two 40 x 40 dials.
//
// Everything is plain values. The graphs and each dial are a Drawing, a list of commands in
// paint order in the image's pixel coordinates (x to the right, y down), which the window
// replays with its painter. The current itself (force, direction, the verdict colours) is
// displays/current.h; updateCurrent here runs after computeCurrent on each timer tick and on
// each paint of the window.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "displays/current.h"
#include "nmea/GPS.h"

namespace halvane {

struct DrawPoint {
  int x = 0;
  int y = 0;
  bool operator==(const DrawPoint &) const = default;
};

// The area (left, top)-(right, bottom) filled, the right and bottom edges excluded.
struct FillRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t colour = 0;
  bool operator==(const FillRect &) const = default;
};

// A straight line; a line whose ends are one point paints a dot of the pen's width.
struct DrawLine {
  DrawPoint from, to;
  std::int32_t colour = 0;
  int penWidth = 1;
  bool operator==(const DrawLine &) const = default;
};

// The outline of a circle, not filled.
struct DrawCircle {
  DrawPoint centre;
  int radius = 0;
  std::int32_t colour = 0;
  int penWidth = 1;
  bool operator==(const DrawCircle &) const = default;
};

// A closed outline through the points, not filled.
struct DrawPolygon {
  std::vector<DrawPoint> points;
  std::int32_t colour = 0;
  int penWidth = 1;
  bool operator==(const DrawPolygon &) const = default;
};

// A text whose top left corner is at the point.
struct DrawText {
  DrawPoint topLeft;
  std::string text;
  std::string fontFamily;
  int pointSize = 0;
  std::int32_t colour = 0;
  bool operator==(const DrawText &) const = default;
};

using DrawCommand = std::variant<FillRect, DrawLine, DrawCircle, DrawPolygon, DrawText>;

struct Drawing {
  std::vector<DrawCommand> commands;
  bool operator==(const Drawing &) const = default;
};

// The graphs' geometry in the window's image.
inline constexpr int kForceTop = 24;
inline constexpr int kForceBottom = 120;
inline constexpr int kForceHeight = kForceBottom - kForceTop;  // 96
inline constexpr int kDirectionTop = 160;
inline constexpr int kDirectionHeight = 98;
inline constexpr int kDialSize = 40;  // Image1 (boatDial) and Image3 (northDial)
inline constexpr int kCurrentDesignClientWidth = 196;
inline constexpr int kCurrentWindowHeight = 294;

// The right-click menu PopupMenu11 and the intervals it sets; the menu's own texts.
inline constexpr std::array<std::string_view, 4> kTimerItemNames{"imer2s1", "imer10s1", "imer30s1",
                                                                 "imer60s1"};
inline constexpr std::array<std::string_view, 4> kTimerItemTexts{
    "Timer \u00E0 1s", "Timer \u00E0 10s", "Timer \u00E0 30s", "Timer \u00E0 60s"};
inline constexpr std::array<std::chrono::milliseconds, 4> kTimerIntervals{
    std::chrono::milliseconds{1000}, std::chrono::milliseconds{10000},
    std::chrono::milliseconds{30000}, std::chrono::milliseconds{60000}};
inline constexpr std::string_view kCurrentHint = "Right click to change the timer";

// The bar height in pixels of a force sample (hundredths of a knot) at a scale (knots).
int forceBarHeight(std::int32_t sample, int forceScale);

// The point at angle degrees clockwise from straight up, radius pixels from the centre.
DrawPoint dialPoint(DrawPoint centre, double angle, int radius);

// The two strokes of an arrow head at the tip; none when the tail is the tip.
std::vector<DrawLine> arrowHead(DrawPoint tail, DrawPoint tip, std::int32_t colour, int penWidth);

// The arrow from tail to tip, red, pen width 3, with its head.
void drawArrow(Drawing &dial, DrawPoint tail, DrawPoint tip);

// The hull outline of boatDial, bow up: two circular arcs of radius 2.5 h, h the dial's
// half-width, meeting at the bow near the top; the arcs' centres lie 2 h to either side, so
// the beam is h at its widest point, 1.5 h below the bow; a transom closes the stern.
std::vector<DrawPoint> hullOutline(int halfWidth);

class CurrentDisplay {
 public:
  // The history length is the window's outer width less 8 (at least 1), fixed here.
  explicit CurrentDisplay(int outerWidth);

  // The labels, the background, the sample of this tick, the bars, the trace, the grid and
  // both dials, from the current that computeCurrent left in state and the averages it
  // used. Also sets the force label and the "Edit the current" verdict in state.
  void updateCurrent(CurrentState &state, const CourseSpeedAverage &average);

  // "+ " (BitBtn1): the scale 2 to 4 to 8; "-" (BitBtn2): 8 to 4 to 2. Nothing beyond the
  // ends.
  void bitBtn1Click();
  void bitBtn2Click();

  // A timer menu item 0..3 chosen: the interval set and that item alone checked.
  void timerItemClick(int item);

  // "4 Nds": the scale's number of knots followed by " Nds".
  std::string fmaxText() const;

  int historyLength() const { return historyLength_; }

  std::vector<std::int32_t> forceHistory;      // hundredths of a knot, one per pixel column
  std::vector<std::int32_t> directionHistory;  // true direction, degrees 0..359
  int sampleIndex = -1;                        // the newest sample, -1 for none
  int forceScale = 4;                          // knots at the top of the force graph

  std::chrono::milliseconds timerInterval{1000};
  std::array<bool, 4> timerItemChecked{};  // none checked at start

  // Tops of Label8 "90", Label7 "180" and Label9 "270" beside the direction graph.
  int Label8Top = 0;
  int Label7Top = 0;
  int Label9Top = 0;

  Drawing graphs;     // Image of the two graphs, length x 258
  Drawing boatDial;   // Image1, relative to the bow
  Drawing northDial;  // Image3, relative to north

 private:
  void drawBackground();
  void drawGrid();
  void recordSample(const CurrentState &state, const CourseSpeedAverage &average);
  void fitScale(std::int32_t &sample, bool clampAtTop);
  void drawHistories();
  void drawDials(const CurrentState &state);

  int historyLength_;
};

}  // namespace halvane
