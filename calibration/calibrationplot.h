// The picture of a calibration: what each estimate rests on, before and after the corrections.
#pragma once

#include <string>

#include "calibration/calibration.h"
#include "displays/canvas.h"

namespace halvane {

inline constexpr int kCalibrationPlotWidth = 900;
inline constexpr int kCalibrationPlotHeight = 960;

// Three panels, one above the other: the true wind direction's jump at each tack and gybe
// (grey before, blue after the corrections); the folded apparent angle against the boat speed
// on starboard (green) and port (red), pale as read and strong as corrected; the speed through
// the water as corrected against the speed over the ground less the window's current, with
// the line where they agree.
void drawCalibrationPlot(Canvas &canvas, const CalibrationResult &result);

// The same as an SVG document.
std::string calibrationPlotSvg(const CalibrationResult &result);

}  // namespace halvane
