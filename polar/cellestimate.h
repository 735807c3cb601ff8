// A cell's boat speed estimated at its grid point from the points around it.
//
// The recording rule keeps the single highest average of all the winds that snapped onto a
// cell, so one gust or one surf makes a record that no later sailing can lower, and at low
// wind a cell's value depends on whether its best point came from above or below its grid
// wind. The estimate instead fits boat speed against wind speed and wind angle to the points
// of the cell and of the eight cells around it, and reads the fit at the grid point: each
// point counts for where it actually was.
//
// The fit is a plane with its own slope on either side of the grid point, for the wind speed
// and for the angle, since a polar may bend there (a polar interpolated between its cells
// bends exactly there); a side with fewer than three points, or a cell with fewer than three
// points of its own, shares one slope for both sides, and a slope the points cannot tell at
// all (every point at the same wind speed, or the same angle) is left out.
//
// The fit is weighted twice. By distance: a point's weight falls smoothly (tricube) with its
// distance from the grid point, reaching 0 two cells away (4 knots, 8 degrees), so the cell's
// own points weigh most and the far edges of the cells beside it little. By residual: Tukey's
// biweight on the residuals scaled by their median absolute deviation, after three Huber
// steps, so that a few wild averages (a gust, a surf, an average taken in a turn) are left
// out instead of pulling the fit.
//
// Too little evidence: a cell is estimated only when at least kMinPointsInCell of its own
// points and kMinPointsAround points in all (its own included) have a distance weight; any
// other cell stays as the recording rule leaves it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "polar/cellevidence.h"

namespace halvane {

inline constexpr std::size_t kMinPointsInCell = 1;
inline constexpr std::size_t kMinPointsAround = 5;

// One point of the fit.
struct FitPoint {
  double windSpeed = 0;  // knots
  double windAngle = 0;  // degrees
  double boatSpeed = 0;  // knots
};

// The boat speed that the robust, distance-weighted plane through the points gives at the
// grid point (gridWind knots, gridAngle degrees); nothing when no point has a distance weight.
// Points placed exactly on a plane give that plane's value at the grid point.
std::optional<double> fitAtGridPoint(std::span<const FitPoint> points, double gridWind,
                                     double gridAngle);

// The estimate of a cell from the evidence of it and the cells around it; nothing when there
// is too little evidence.
std::optional<double> estimateCell(const CellEvidence &evidence, int column, int row);

}  // namespace halvane
