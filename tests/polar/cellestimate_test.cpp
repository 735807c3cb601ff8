#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "nmea/GPS.h"
#include "polar/cellestimate.h"

namespace halvane {
namespace {

// A plane of boat speed over wind speed and angle.
struct Plane {
  double level;  // knots at (12 knots, 52 degrees)
  double perKnot;
  double perDegree;
  double at(double windSpeed, double windAngle) const {
    return level + perKnot * (windSpeed - 12) + perDegree * (windAngle - 52);
  }
};

// Points spread over the cell (12 knots, 52 degrees) and the cells around it, none on a grid
// value, at whole-degree angles as the averages give them.
std::vector<EvidencePoint> offGridPoints(const Plane &plane, int count) {
  std::vector<EvidencePoint> points;
  for (int i = 0; i < count; ++i) {
    const double windSpeed = 9.3 + 5.4 * std::fmod(i * 0.618034, 1.0);  // 9.3 .. 14.7
    const int windAngle = 47 + (i * 7) % 11;                            // 47 .. 57
    // The cell the default recording ranges snap it onto (1 knot, 2 degrees).
    const int column = static_cast<int>(std::floor((windSpeed + 1) / 2));
    const int row = (windAngle - 22) / 4 + 1;
    points.push_back({i, windSpeed, windAngle, plane.at(windSpeed, windAngle), column, row, false});
  }
  return points;
}

TEST(CellEstimate, RecoversAPlaneExactlyFromPointsOffTheGrid) {
  const Plane planes[] = {{7.1, 0.25, 0.01}, {5.0, -0.1, 0.0}, {6.5, 0.0, -0.03}, {8.0, 0, 0}};
  for (const Plane &plane : planes) {
    SCOPED_TRACE(::testing::Message() << plane.level << " + " << plane.perKnot << " per knot + "
                                      << plane.perDegree << " per degree");
    CellEvidence evidence;
    std::size_t inCell = 0;
    for (const EvidencePoint &point : offGridPoints(plane, 60)) {
      evidence.add(point);
      if (point.column == 6 && point.row == 8) ++inCell;
    }
    ASSERT_GE(inCell, kMinPointsInCell);
    const auto estimate = estimateCell(evidence, 6, 8);
    ASSERT_TRUE(estimate);
    EXPECT_NEAR(*estimate, plane.level, 1e-9);
    EXPECT_EQ(realToText(*estimate, 3, 1), realToText(plane.level, 3, 1));
  }
}

TEST(CellEstimate, APolarThatBendsAtTheGridPointIsReadAtItsCorner) {
  // Steeper below the grid wind than above it, and the other way round for the angle, as a
  // polar interpolated between its cells is.
  const auto bent = [](double windSpeed, double windAngle) {
    const double dx = windSpeed - 12;
    const double dy = windAngle - 52;
    return 7.1 + (dx > 0 ? 0.15 : 0.3) * dx + (dy > 0 ? 0.02 : 0.005) * dy;
  };
  CellEvidence evidence;
  for (EvidencePoint point : offGridPoints({0, 0, 0}, 80)) {
    point.boatSpeed = bent(point.windSpeed, point.windAngle);
    evidence.add(point);
  }
  const auto estimate = estimateCell(evidence, 6, 8);
  ASSERT_TRUE(estimate);
  EXPECT_NEAR(*estimate, 7.1, 1e-9);
}

TEST(CellEstimate, CorrectsForWhatThePointsCanTell) {
  const Plane plane{7.1, 0.25, 0.02};
  const struct {
    const char *legend;
    std::vector<FitPoint> points;
    double expected;
  } cases[] = {
      {"all above the grid wind: one slope for both sides",
       {{12.2, 50, 0}, {12.9, 51, 0}, {13.6, 53, 0}, {12.5, 55, 0}, {14.1, 49, 0}, {12.7, 52, 0}},
       plane.level},
      {"all at one angle: corrected for the wind, not for the angle",
       {{11.2, 53, 0}, {12.6, 53, 0}, {13.4, 53, 0}, {10.5, 53, 0}},
       plane.at(12, 53)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    std::vector<FitPoint> points = c.points;
    for (FitPoint &p : points) p.boatSpeed = plane.at(p.windSpeed, p.windAngle);
    const auto estimate = fitAtGridPoint(points, 12, 52);
    ASSERT_TRUE(estimate);
    EXPECT_NEAR(*estimate, c.expected, 1e-9);
  }
  // A single point fixes no slope: it is taken as it is.
  const FitPoint one{12.8, 50, plane.at(12.8, 50)};
  EXPECT_DOUBLE_EQ(fitAtGridPoint({&one, 1}, 12, 52).value_or(0), one.boatSpeed);
  EXPECT_FALSE(fitAtGridPoint({&one, 1}, 20, 52));  // too far from that grid point
}

TEST(CellEstimate, AGustOrASurfDoesNotMakeARecord) {
  const Plane plane{7.1, 0.25, 0.01};
  std::vector<EvidencePoint> points = offGridPoints(plane, 30);
  // Three averages far above what the boat does: a gust, a surf, an average in a turn.
  for (int i : {3, 11, 20}) points[static_cast<std::size_t>(i)].boatSpeed += 1.5;
  CellEvidence evidence;
  for (const EvidencePoint &point : points) evidence.add(point);
  const auto estimate = estimateCell(evidence, 6, 8);
  ASSERT_TRUE(estimate);
  EXPECT_NEAR(*estimate, plane.level, 1e-6);
}

TEST(CellEstimate, TooLittleEvidenceGivesNoEstimate) {
  const Plane plane{7.1, 0.25, 0.01};
  CellEvidence evidence;
  // Points around the cell but none in it.
  for (const EvidencePoint &point : offGridPoints(plane, 60)) {
    if (point.column != 6 || point.row != 8) evidence.add(point);
  }
  EXPECT_FALSE(estimateCell(evidence, 6, 8));
  // One point in the cell, but fewer than kMinPointsAround in all.
  CellEvidence sparse;
  sparse.add({1, 12.4, 51, 7.2, 6, 8, false});
  sparse.add({2, 13.6, 55, 7.6, 7, 9, false});
  EXPECT_FALSE(estimateCell(sparse, 6, 8));
}

// A noisy log over a block of cells, in the order a boat would sail it: every point a new
// time, its wind and angle spread over the block, its speed from a plane with scatter and a
// few wild averages.
struct NoisyLog {
  std::uint32_t state = 12345;
  double uniform() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
  EvidencePoint next(std::int64_t time, int columns, int rows) {
    const double windSpeed = 5.2 + 2.0 * columns * uniform();  // columns from 3 (6 knots)
    const int windAngle =
        46 + static_cast<int>(4.0 * rows * uniform());  // rows from 7 (48 degrees)
    const int column = static_cast<int>(std::floor((windSpeed + 1) / 2));
    const int row = (windAngle - 22) / 4 + 1;
    double speed = 4 + 0.2 * windSpeed + 0.01 * windAngle + 0.08 * (uniform() - 0.5);
    if (uniform() < 0.03) speed += 1.2;  // a surf
    return {time, windSpeed, windAngle, speed, column, row, false};
  }
};

// Feeds the log point by point as the recorder does: the point's cell and the eight around
// it estimated after each point. Returns the work of the fits per point over the last
// `measured` points of a log of `length`.
double workPerPoint(int length, int measured, CellEvidence &evidence, CellFits &fits,
                    const std::function<void(int, int, double)> &check = {}) {
  NoisyLog log;
  std::uint64_t before = 0;
  for (int i = 0; i < length; ++i) {
    if (i == length - measured) before = fits.work();
    const EvidencePoint point = log.next(i + 1, 8, 8);
    const auto &kept = evidence.pointsOf(point.column, point.row);
    std::optional<EvidencePoint> left;
    if (kept.size() >= kPointsKeptPerCell) left = kept.front();
    if (!evidence.add(point)) continue;
    fits.changed(evidence, kept.back(), left ? &*left : nullptr);
    for (int c = point.column - 1; c <= point.column + 1; ++c) {
      for (int r = point.row - 1; r <= point.row + 1; ++r) {
        if (evidence.pointsOf(c, r).empty()) continue;
        const auto estimate = fits.estimate(evidence, c, r);
        if (check && estimate) check(c, r, *estimate);
      }
    }
  }
  return static_cast<double>(fits.work() - before) / measured;
}

TEST(CellFits, TheWorkPerPointDoesNotGrowWithTheLengthOfTheLog) {
  // 64 cells: a short log leaves about 30 points in a cell, a long one about 250, just below
  // what a cell keeps, so every point of the long log still counts in the fits around it.
  CellEvidence shortEvidence, longEvidence;
  CellFits shortFits, longFits;
  const double early = workPerPoint(2000, 1000, shortEvidence, shortFits);
  const double late = workPerPoint(16000, 8000, longEvidence, longFits);
  std::printf("fit work per point: %.0f over points 1000-2000, %.0f over 8000-16000\n", early,
              late);
  // Refitting the nine cells around each point from all their points would cost about eight
  // times as much per point at the end of the long log as at the end of the short one.
  EXPECT_LT(late, 2 * early);
  // And beyond what cells keep, the oldest points leaving as new ones come.
  CellEvidence fullEvidence;
  CellFits fullFits;
  const double full = workPerPoint(40000, 8000, fullEvidence, fullFits);
  EXPECT_LT(full, 2 * early);
}

TEST(CellFits, ComeAsCloseToThePolarAsTheFullFits) {
  // Estimated as points come, over logs of a few points a cell to a few hundred.
  for (const int length : {600, 6000}) {
    SCOPED_TRACE(length);
    CellEvidence evidence;
    CellFits fits;
    workPerPoint(length, 1, evidence, fits);
    std::vector<double> kept, full;
    for (int c = 3; c <= 10; ++c) {
      for (int r = 7; r <= 14; ++r) {
        if (evidence.pointsOf(c, r).empty()) continue;
        const auto fitted = fits.estimate(evidence, c, r);
        const auto fresh = estimateCell(evidence, c, r);
        ASSERT_EQ(fitted.has_value(), fresh.has_value());
        if (!fresh) continue;
        const double truth = 4 + 0.2 * columnTws(c) + 0.01 * rowAngle(r);
        kept.push_back(std::fabs(*fitted - truth));
        full.push_back(std::fabs(*fresh - truth));
      }
    }
    ASSERT_GE(kept.size(), 40u);
    std::sort(kept.begin(), kept.end());
    std::sort(full.begin(), full.end());
    const std::size_t half = kept.size() / 2;
    const std::size_t most = kept.size() * 9 / 10;
    std::printf(
        "%d points: |error| median %.4f kn, 90th percentile %.4f kn (full fits %.4f, %.4f)\n",
        length, kept[half], kept[most], full[half], full[most]);
    EXPECT_LT(kept[half], full[half] + 0.005);
    EXPECT_LT(kept[most], full[most] + 0.01);
  }
}

TEST(CellFits, AChangeTheyDidNotSeeBringsTheFullFitBack) {
  CellEvidence evidence;
  CellFits fits;
  workPerPoint(3000, 1, evidence, fits);
  // Right after a change it did not see, every estimate is the full fit again.
  evidence.add({999999, 9.1, 57, 6.9, 5, 10, false});
  for (int c = 3; c <= 10; ++c) {
    for (int r = 7; r <= 14; ++r) {
      const auto full = estimateCell(evidence, c, r);
      const auto estimate = fits.estimate(evidence, c, r);
      ASSERT_EQ(full.has_value(), estimate.has_value());
      if (full) {
        EXPECT_EQ(*full, *estimate);
      }
    }
  }
  evidence.clear();
  EXPECT_FALSE(fits.estimate(evidence, 5, 10));
}

}  // namespace
}  // namespace halvane
