/*
 * Draws a calibration result as three stacked panels on any Canvas, or as an SVG text. Each panel
 * pairs a pixel box with axis ranges, and every data point goes through the same mapping from
 * values to pixels. For each panel the ranges are settled first, then the frame is drawn, then
 * reference lines and dots, so that later marks lie over earlier ones. Nothing is computed back
 * into the result.
 */
#include "calibration/calibrationplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "displays/svgcanvas.h"

namespace halvane {

namespace {

// Colours hold blue in the high byte of the three, then green, then red: 0x002020D0 is red, not
// blue.
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;
constexpr Colour kGrid = 0x00D0D0D0;
constexpr Colour kGrey = 0x00A0A0A0;
constexpr Colour kBlue = 0x00C05010;
constexpr Colour kGreen = 0x00209020;
constexpr Colour kPaleGreen = 0x00B0E0B0;
constexpr Colour kRed = 0x002020D0;
constexpr Colour kPaleRed = 0x00B0B0F0;

// A panel: a box on the canvas and the ranges of its axes.
struct Panel {
  Box box;
  double xLow, xHigh, yLow, yHigh;

  // Pixel rows grow downwards, so y is measured up from the bottom edge. In a box from 40 to 290
  // with y from -30 to 30, the value 0 lands on 290 - 125 = 165. Both ranges must have a width
  // above zero, as they are divisors.
  Point at(double x, double y) const {
    const double fx = (x - xLow) / (xHigh - xLow);
    const double fy = (y - yLow) / (yHigh - yLow);
    return {box.left + static_cast<int>(std::lround(fx * (box.right - box.left))),
            box.bottom - static_cast<int>(std::lround(fy * (box.bottom - box.top)))};
  }
  // The edges count as inside; a NaN fails every comparison and so is outside.
  bool inside(double x, double y) const {
    return x >= xLow && x <= xHigh && y >= yLow && y <= yHigh;
  }
};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Grid lines start at the first multiple of the step within the range; the 1e-9 keeps the last
// line when repeated adding overshoots slightly. Both steps must be positive or the loops do not
// end.
void frame(Canvas &canvas, const Panel &p, const std::string &title, double xStep, double yStep,
           const std::string &xLabel) {
  canvas.setPen(kGrid, 1);
  for (double x = std::ceil(p.xLow / xStep) * xStep; x <= p.xHigh + 1e-9; x += xStep) {
    canvas.drawLine(p.at(x, p.yLow), p.at(x, p.yHigh));
    const Point below = p.at(x, p.yLow);
    canvas.drawText({below.x - 8, below.y + 4}, number(x), kBlack, kWhite);
  }
  for (double y = std::ceil(p.yLow / yStep) * yStep; y <= p.yHigh + 1e-9; y += yStep) {
    canvas.drawLine(p.at(p.xLow, y), p.at(p.xHigh, y));
    const Point left = p.at(p.xLow, y);
    canvas.drawText({left.x - 40, left.y - 7}, number(y), kBlack, kWhite);
  }
  canvas.setPen(kBlack, 1);
  canvas.drawLine({p.box.left, p.box.top}, {p.box.right, p.box.top});
  canvas.drawLine({p.box.right, p.box.top}, {p.box.right, p.box.bottom});
  canvas.drawLine({p.box.right, p.box.bottom}, {p.box.left, p.box.bottom});
  canvas.drawLine({p.box.left, p.box.bottom}, {p.box.left, p.box.top});
  canvas.drawText({p.box.left, p.box.top - 22}, title, kBlack, kWhite);
  canvas.drawText({p.box.right - 220, p.box.bottom + 20}, xLabel, kBlack, kWhite);
}

// A point outside the ranges is left out, not moved to the edge: a jump of 35 degrees does not
// show in a panel ending at 30.
void dot(Canvas &canvas, const Panel &p, double x, double y, Colour colour) {
  if (!p.inside(x, y)) return;
  const Point c = p.at(x, y);
  canvas.setPen(colour, 1);
  canvas.setBrush(colour);
  canvas.drawEllipse({c.x - 2, c.y - 2, c.x + 3, c.y + 3});
}

}  // namespace

void drawCalibrationPlot(Canvas &canvas, const CalibrationResult &r) {
  canvas.fillRect({0, 0, kCalibrationPlotWidth, kCalibrationPlotHeight}, kWhite);
  const int left = 70, right = kCalibrationPlotWidth - 30;

  // 1. The jumps of the true wind direction.
  const double count = std::max<double>(1, static_cast<double>(r.manoeuvres.size()));
  const Panel jumps{{left, 40, right, 290}, 0, count + 1, -30, 30};
  frame(canvas, jumps,
        "True wind direction after minus before each tack and gybe (degrees): grey as read, "
        "blue corrected",
        std::max(1.0, std::ceil(count / 10)), 10, "manoeuvre");
  canvas.setPen(kBlack, 1);
  canvas.drawLine(jumps.at(0, 0), jumps.at(count + 1, 0));
  for (std::size_t k = 0; k < r.manoeuvres.size(); ++k) {
    const Manoeuvre &m = r.manoeuvres[k];
    const double x = static_cast<double>(k + 1);
    // Port to starboard and back show the error with opposite signs: each jump is shown
    // as seen going to starboard.
    const double sign = m.toStarboard ? 1 : -1;
    if (!std::isnan(m.jumpBefore)) dot(canvas, jumps, x, sign * m.jumpBefore, kGrey);
    if (!std::isnan(m.jumpAfter)) dot(canvas, jumps, x, sign * m.jumpAfter, kBlue);
  }

  // 2. The folded apparent angles.
  double fastest = 1;
  for (const FoldedPoint &f : r.foldedPoints) fastest = std::max(fastest, f.boatSpeed);
  // Leaves at least half a knot beyond the fastest point: 6.2 gives 7, 6.6 gives 8.
  const double speedHigh = std::ceil(fastest + 0.5);
  const Panel angles{{left, 350, right, 620}, 0, speedHigh, 0, 180};
  frame(canvas, angles,
        "Folded apparent angle (degrees) against the speedo: starboard green, port red; pale "
        "as read, strong corrected",
        1, 30, "speedo speed (knots)");
  for (const FoldedPoint &f : r.foldedPoints) {
    dot(canvas, angles, f.boatSpeed, f.foldedRaw, f.starboard ? kPaleGreen : kPaleRed);
  }
  // A second pass, so that no pale dot covers a corrected one.
  for (const FoldedPoint &f : r.foldedPoints) {
    dot(canvas, angles, f.boatSpeed, f.foldedCorrected, f.starboard ? kGreen : kRed);
  }

  // 3. The speeds.
  double top = 1;
  for (const SpeedPoint &s : r.speedPoints) top = std::max({top, s.corrected, s.overGround});
  top = std::ceil(top + 0.5);
  const Panel speeds{{left, 680, right, kCalibrationPlotHeight - 40}, 0, top, 0, top};
  frame(canvas, speeds,
        "Speed over the ground less the current (knots) against the corrected speed through "
        "the water",
        1, 1, "speedo x factor (knots)");
  canvas.setPen(kBlack, 1);
  // Both axes share one range, so this diagonal marks equal speeds.
  canvas.drawLine(speeds.at(0, 0), speeds.at(top, top));
  for (const SpeedPoint &s : r.speedPoints) dot(canvas, speeds, s.corrected, s.overGround, kBlue);
}

std::string calibrationPlotSvg(const CalibrationResult &result) {
  SvgCanvas canvas(kCalibrationPlotWidth, kCalibrationPlotHeight, "Calibration");
  drawCalibrationPlot(canvas, result);
  return canvas.document();
}

}  // namespace halvane
