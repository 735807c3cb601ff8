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
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// The estimates of the cells of one evidence as points join it, each in a time that does not
// grow with the points behind it. A cell's full fit (estimateCell's) is kept with the sums of
// its normal equations; a point that joins or leaves the cells around adds or takes away its
// share, weighted by its distance and by its biweight against that full fit, and the estimate
// is the solution of those sums. Once twice as many points have joined or left as the last
// full fit had, the next estimate is a full fit again, and below kFewPoints points every
// estimate is one (a handful of points lie close to any plane through them, so their residual scale
// weighs a new point badly). So a cell's estimate is its full fit right after one, and in
// between the fit that the full fit's weights give to the points since; the full fits' cost,
// spread over the points between them, is a few passes a point.
class CellFits {
 public:
  CellFits();
  ~CellFits();
  CellFits(const CellFits &) = delete;
  CellFits &operator=(const CellFits &) = delete;

  // A point joined the evidence (the add that just succeeded), and `left`, when not null, the
  // oldest point of its full cell, left it. Any other change of the evidence since the last
  // call is seen by its revision, and every cell is then fitted afresh when next asked.
  void changed(const CellEvidence &evidence, const EvidencePoint &added, const EvidencePoint *left);
  // The estimate of a cell, as estimateCell would give it right after a full fit.
  std::optional<double> estimate(const CellEvidence &evidence, int column, int row);
  // Forgets every fit.
  void reset();

  // Points gone through so far by the fits and the sums: the work, counted.
  std::uint64_t work() const { return work_; }

  struct State;

 private:
  static constexpr std::size_t kFewPoints = 10;
  void follow(const CellEvidence &evidence);
  State *stateOf(int column, int row);

  std::vector<State> states_;
  const CellEvidence *evidence_ = nullptr;
  std::uint64_t revision_ = 0;
  std::uint64_t work_ = 0;
};

}  // namespace halvane
