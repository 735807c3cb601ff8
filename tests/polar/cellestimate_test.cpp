#include <gtest/gtest.h>

#include <cmath>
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
    const double windSpeed = 9.3 + 5.4 * std::fmod(i * 0.618034, 1.0);   // 9.3 .. 14.7
    const int windAngle = 47 + (i * 7) % 11;                             // 47 .. 57
    // The cell the default recording ranges snap it onto (1 knot, 2 degrees).
    const int column = static_cast<int>(std::floor((windSpeed + 1) / 2));
    const int row = (windAngle - 22) / 4 + 1;
    points.push_back({i, windSpeed, windAngle, plane.at(windSpeed, windAngle), column, row,
                      false});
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
       {{11.2, 53, 0}, {12.6, 53, 0}, {13.4, 53, 0}, {10.5, 53, 0}}, plane.at(12, 53)},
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

}  // namespace
}  // namespace halvane
