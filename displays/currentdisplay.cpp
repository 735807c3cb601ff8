/*
 * Builds the paint commands for the current window: a scrolling bar graph of force, a trace of
 * true direction, and two small dials with an arrow. updateCurrent drives a pass: it sets the
 * verdict, restarts the graphs, stores a sample, replots the histories and rebuilds the dials. The
 * steps share sampleIndex, the histories and forceScale, which a strong sample raises by itself.
 * Their order matters because commands are painted in sequence and the dials read the newest
 * stored sample.
 */
#include "displays/currentdisplay.h"

#include <algorithm>
#include <cmath>

#include "displays/colours.h"
#include "measure/windcomputation.h"

namespace halvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kMaxForceSample = 800;  // 8 knots: stronger currents are kept at 8
constexpr int kDialHalf = kDialSize / 2;       // h
constexpr int kDialRadius = kDialHalf - 4;     // r, the arrow's length
constexpr DrawPoint kDialCentre{kDialHalf, kDialHalf};

// Degrees 0..359 whatever the sign of the angle.
int wrapDegrees(int angle) { return ((angle % 360) + 360) % 360; }

// The y of a true direction in the direction graph: 0 degrees at the top, 360 at the bottom.
int directionY(std::int32_t direction) {
  return kDirectionTop + roundHalfEven(direction / (360.0 / kDirectionHeight));
}

void clearDial(Drawing &dial) {
  dial.commands.clear();
  dial.commands.emplace_back(FillRect{0, 0, kDialSize, kDialSize, kColourCream});
}

}  // namespace

// 200 hundredths at scale 4 give 200 * 96 / 400 = 48 pixels. Nothing is clamped here; fitScale
// relies on a result above 96 to see that a sample does not fit.
int forceBarHeight(std::int32_t sample, int forceScale) {
  return roundHalfEven(sample * static_cast<double>(kForceHeight) / (forceScale * 100));
}

DrawPoint dialPoint(DrawPoint centre, double angle, int radius) {
  const double a = degreesToRadians(angle);
  return {centre.x + roundHalfEven(std::sin(a) * radius),
          centre.y - roundHalfEven(std::cos(a) * radius)};
}

std::vector<DrawLine> arrowHead(DrawPoint tail, DrawPoint tip, std::int32_t colour, int penWidth) {
  if (tail == tip) return {};
  const int dx = tip.x - tail.x;
  const int dy = tip.y - tail.y;
  // The direction from the tip back towards the tail, screen y down.
  double back = 0;
  if (dx == 0) {
    // A vertical arrow would divide by zero below. A tip above its tail has dy < 0, and back then
    // points down the screen.
    back = dy < 0 ? kPi / 2 : 3 * kPi / 2;
  } else {
    back = std::atan(static_cast<double>(dy) / dx);
    // atan yields only directions with a positive x part, right for an arrow pointing left; one
    // pointing right needs the opposite way back.
    if (dx > 0) back += kPi;
  }
  // Each stroke is half the shaft's length and 22.5 degrees off it. From (20, 20) to (36, 20) half
  // is 8, and truncation puts the ends at (29, 23) and (29, 17).
  const int half = roundHalfEven(std::sqrt(static_cast<double>(dx * dx + dy * dy))) / 2;
  std::vector<DrawLine> strokes;
  for (const double side : {back - kPi / 8, back + kPi / 8}) {
    const DrawPoint end{tip.x + static_cast<int>(std::trunc(half * std::cos(side))),
                        tip.y + static_cast<int>(std::trunc(half * std::sin(side)))};
    strokes.push_back(DrawLine{tip, end, colour, penWidth});
  }
  return strokes;
}

void drawArrow(Drawing &dial, DrawPoint tail, DrawPoint tip) {
  dial.commands.emplace_back(DrawLine{tail, tip, kColourRed, 3});
  for (const DrawLine &stroke : arrowHead(tail, tip, kColourRed, 3)) {
    dial.commands.emplace_back(stroke);
  }
}

std::vector<DrawPoint> hullOutline(int halfWidth) {
  const double h = halfWidth;
  const double radius = 2.5 * h;
  const double offset = 2 * h;  // the arcs' centres beside the axis: beam 0.5 h each side
  const double margin = h / 10;
  const double bowY = margin;
  const double widestY = bowY + 1.5 * h;  // the arcs' centres; sqrt(2.5^2 - 2^2) = 1.5
  const double sternY = 2 * h - margin;
  constexpr int kSteps = 12;
  std::vector<DrawPoint> port;
  // For half-width 20 the radius is 50 and y runs from 2 to 38. At the bow dy is -30, so x = 60 -
  // sqrt(2500 - 900) = 20, on the axis; at y 32 x is 10, the widest point.
  for (int i = 0; i <= kSteps; ++i) {
    const double y = bowY + (sternY - bowY) * i / kSteps;
    const double dy = y - widestY;
    const double x = h + offset - std::sqrt(radius * radius - dy * dy);
    port.push_back({roundHalfEven(x), roundHalfEven(y)});
  }
  // Port side from the bow to the stern, then the mirror image back up to the bow.
  std::vector<DrawPoint> outline = port;
  // Stops at 1 because the bow point lies on the axis and is already in the outline.
  for (int i = kSteps; i >= 1; --i) {
    const DrawPoint p = port[static_cast<std::size_t>(i)];
    outline.push_back({2 * halfWidth - p.x, p.y});
  }
  return outline;
}

// The minimum of 1 gives recordSample an element to write even for a very narrow window.
CurrentDisplay::CurrentDisplay(int outerWidth) : historyLength_(std::max(1, outerWidth - 8)) {
  forceHistory.assign(static_cast<std::size_t>(historyLength_), 0);
  directionHistory.assign(static_cast<std::size_t>(historyLength_), 0);
  clearDial(boatDial);
  clearDial(northDial);
}

void CurrentDisplay::bitBtn1Click() {
  if (forceScale < 8) forceScale *= 2;
}

void CurrentDisplay::bitBtn2Click() {
  if (forceScale > 2) forceScale /= 2;
}

void CurrentDisplay::timerItemClick(int item) {
  if (item < 0 || item >= static_cast<int>(kTimerIntervals.size())) return;
  timerInterval = kTimerIntervals[static_cast<std::size_t>(item)];
  timerItemChecked.fill(false);
  timerItemChecked[static_cast<std::size_t>(item)] = true;
}

std::string CurrentDisplay::fmaxText() const { return std::to_string(forceScale) + " Nds"; }

void CurrentDisplay::updateCurrent(CurrentState &state, const CourseSpeedAverage &average) {
  updateCurrentVerdict(state);
  drawBackground();
  // A state with both values 0 adds no sample and draws no bars; the graphs then hold only
  // background and grid.
  if (state.currentDirection != 0 || state.currentForce != 0) {
    recordSample(state, average);
    drawHistories();
  }
  // The first grid, from drawBackground, lies under the bars; this one runs over them.
  drawGrid();
  if (sampleIndex != -1) drawDials(state);
}

void CurrentDisplay::drawBackground() {
  graphs.commands.clear();
  graphs.commands.emplace_back(FillRect{0, kForceTop, historyLength_, kForceBottom, kColourSilver});
  graphs.commands.emplace_back(
      FillRect{0, kDirectionTop, historyLength_, kDirectionTop + kDirectionHeight, kColourSilver});
  constexpr int h = kDirectionHeight;
  // Each label starts 17 pixels above its grid line: h / 4 is 24, so the line is at 184 and the
  // label at 167.
  Label8Top = h / 4 + 143;
  Label7Top = (2 * h) / 4 + 143;
  Label9Top = (3 * h) / 4 + 143;
  drawGrid();
}

void CurrentDisplay::drawGrid() {
  constexpr int h = kDirectionHeight;
  for (const int y : {48, 72, 96, kDirectionTop + h / 4, kDirectionTop + (2 * h) / 4,
                      kDirectionTop + (3 * h) / 4}) {
    graphs.commands.emplace_back(DrawLine{{0, y}, {historyLength_, y}, kColourCream, 1});
  }
}

void CurrentDisplay::fitScale(std::int32_t &sample, bool clampAtTop) {
  const auto overTop = [&] {
    return kForceBottom - forceBarHeight(sample, forceScale) < kForceTop;
  };
  // Two doublings reach 8 from the lowest scale, 2. overTop reads the scale afresh each time: 500
  // hundredths need 240 pixels at 2, 120 at 4 and 60 at 8, which fits.
  if (overTop()) bitBtn1Click();
  if (overTop()) bitBtn1Click();
  if (clampAtTop && overTop()) sample = kMaxForceSample;
}

void CurrentDisplay::recordSample(const CurrentState &state, const CourseSpeedAverage &average) {
  // Adding the heading makes the direction true: 250 relative on heading 200 is 450, stored as 90.
  const std::int32_t direction =
      wrapDegrees(roundHalfEven(state.currentDirection + average.headingAverage) + 360);
  const std::int32_t force = roundHalfEven(state.currentForce * 100);
  if (sampleIndex < historyLength_ - 1) {
    ++sampleIndex;
  } else {
    // The oldest sample drops out: the graphs scroll left by one pixel.
    std::copy(forceHistory.begin() + 1, forceHistory.end(), forceHistory.begin());
    std::copy(directionHistory.begin() + 1, directionHistory.end(), directionHistory.begin());
  }
  const auto index = static_cast<std::size_t>(sampleIndex);
  forceHistory[index] = force;
  directionHistory[index] = direction;
  // The element is passed by reference, so a clamped value is what the history keeps.
  fitScale(forceHistory[index], true);
}

void CurrentDisplay::drawHistories() {
  for (int i = 0; i <= sampleIndex; ++i) {
    std::int32_t &sample = forceHistory[static_cast<std::size_t>(i)];
    // Samples were clamped when stored, so only the scale can change here: it rises again if the
    // user chose one too small for a sample in the history.
    fitScale(sample, false);
    const int top = kForceBottom - forceBarHeight(sample, forceScale);
    graphs.commands.emplace_back(DrawLine{{i, kForceBottom}, {i, top}, kColourMaroon, 1});
  }
  // The trace keeps the bars' pen colour, three pixels wide.
  for (int i = 1; i <= sampleIndex; ++i) {
    const auto from = directionY(directionHistory[static_cast<std::size_t>(i - 1)]);
    const auto to = directionY(directionHistory[static_cast<std::size_t>(i)]);
    graphs.commands.emplace_back(DrawLine{{i - 1, from}, {i, to}, kColourMaroon, 3});
  }
}

void CurrentDisplay::drawDials(const CurrentState &state) {
  const auto newest = static_cast<std::size_t>(sampleIndex);
  const bool hasForce = forceHistory[newest] > 0;

  clearDial(northDial);
  northDial.commands.emplace_back(DrawCircle{kDialCentre, kDialHalf, kColourBlack, 2});
  for (const int angle : {0, 90, 180, 270}) {
    northDial.commands.emplace_back(DrawLine{dialPoint(kDialCentre, angle, kDialRadius),
                                             dialPoint(kDialCentre, angle, kDialHalf), kColourBlack,
                                             2});
  }
  northDial.commands.emplace_back(DrawText{{kDialHalf - 4, 2}, "N", "Arial", 5, kColourBlack});
  const DrawPoint northTip =
      hasForce ? dialPoint(kDialCentre, directionHistory[newest], kDialRadius) : kDialCentre;
  drawArrow(northDial, kDialCentre, northTip);

  clearDial(boatDial);
  boatDial.commands.emplace_back(DrawPolygon{hullOutline(kDialHalf), kColourBlack, 3});
  // The state's direction is relative to the bow and can be negative: -45 becomes 315. The north
  // dial uses the stored true direction instead.
  const int relative = wrapDegrees(roundHalfEven(state.currentDirection) + 360);
  const DrawPoint boatTip = hasForce ? dialPoint(kDialCentre, relative, kDialRadius) : kDialCentre;
  drawArrow(boatDial, kDialCentre, boatTip);

  // Older samples keep sampleIndex above -1 when the force falls to 0, so the dials drawn above
  // are wiped to plain cream.
  if (state.currentForce == 0) {
    clearDial(northDial);
    clearDial(boatDial);
  }
}

}  // namespace halvane
