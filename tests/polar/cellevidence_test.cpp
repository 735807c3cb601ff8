#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>

#include "polar/cellevidence.h"

namespace halvane {
namespace {

EvidencePoint pointAt(std::int64_t time, double boatSpeed, int column = 6, int row = 8) {
  return {time, 12.3, 52, boatSpeed, column, row, false};
}

TEST(CellEvidence, ACellKeepsItsNewestPointsInTheirOrder) {
  CellEvidence evidence;
  const std::size_t total = kPointsKeptPerCell + 10;
  for (std::size_t i = 0; i < total; ++i) {
    EXPECT_TRUE(evidence.add(pointAt(static_cast<std::int64_t>(i), 6.0)));
  }
  evidence.add(pointAt(1000, 5.0, 7, 8));
  const auto &kept = evidence.pointsOf(6, 8);
  ASSERT_EQ(kept.size(), kPointsKeptPerCell);
  EXPECT_EQ(kept.front().time, 10);  // the ten oldest left
  EXPECT_EQ(kept.back().time, static_cast<std::int64_t>(total - 1));
  EXPECT_EQ(evidence.size(), kPointsKeptPerCell + 1);
  const auto all = evidence.inOrder();
  ASSERT_EQ(all.size(), evidence.size());
  EXPECT_EQ(all.front().time, 10);
  EXPECT_EQ(all.back().time, 1000);
}

// The range kept as points come and go is, bit for bit, what std::min and std::max give over
// the points kept: speeds drawn from a few values (so that ends tie and leave often), signed
// zeros and a NaN among them, through many turns of a full cell and a clear.
TEST(CellEvidence, TheSpeedRangeIsTheFoldOfThePointsKept) {
  const auto fold = [](const KeptRing<EvidencePoint> &points) {
    CellEvidence::SpeedRange range{std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    for (const EvidencePoint &p : points) {
      range.lowest = std::min(range.lowest, p.boatSpeed);
      range.highest = std::max(range.highest, p.boatSpeed);
    }
    return range;
  };
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const double speeds[] = {6.0, 5.5, 7.25, 0.0, -0.0, 6.0, std::nan(""), 7.25, 5.5, 4.0, 8.5};
  CellEvidence evidence;
  std::uint64_t state = 12345;
  for (int round = 0; round < 2; ++round) {
    for (std::int64_t i = 0; i < 3 * static_cast<std::int64_t>(kPointsKeptPerCell); ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      const double speed = speeds[(state >> 33) % std::size(speeds)];
      const int column = 6 + static_cast<int>((state >> 20) % 2);
      evidence.add(pointAt(i, speed, column));
      for (int c = 5; c <= 8; ++c) {
        const CellEvidence::SpeedRange kept = evidence.speedRange(c, 8);
        const CellEvidence::SpeedRange folded = fold(evidence.pointsOf(c, 8));
        ASSERT_TRUE(same(kept.lowest, folded.lowest)) << i << " " << c;
        ASSERT_TRUE(same(kept.highest, folded.highest)) << i << " " << c;
      }
    }
    evidence.clear();
    EXPECT_TRUE(std::isinf(evidence.speedRange(6, 8).lowest));
  }
  EXPECT_TRUE(std::isinf(evidence.speedRange(0, 8).highest));  // outside the table
}

TEST(CellEvidence, RefusesPointsOutsideTheTableAndTheSameMeasurementTwice) {
  CellEvidence evidence;
  EXPECT_FALSE(evidence.add(pointAt(1, 6.0, 0, 8)));
  EXPECT_FALSE(evidence.add(pointAt(1, 6.0, 6, 41)));
  EXPECT_TRUE(evidence.add(pointAt(1, 6.0)));
  EvidencePoint again = pointAt(1, 6.0);
  again.written = true;  // the same log replayed with other options
  EXPECT_FALSE(evidence.add(again));
  EXPECT_TRUE(evidence.add(pointAt(1, 6.1)));  // another average at the same moment
  EXPECT_EQ(evidence.size(), 2u);
  EXPECT_TRUE(evidence.pointsOf(0, 0).empty());
  EXPECT_EQ(evidence.newestOf(19, 1), nullptr);
}

TEST(CellEvidence, SummaryGivesCountMedianAndARobustSpread) {
  CellEvidence evidence;
  EXPECT_EQ(evidence.summary(6, 8).points, 0u);
  // Nine points close to 6 and one wild one: the median and the spread ignore it.
  const double speeds[] = {5.9, 6.0, 6.1, 6.0, 5.9, 6.1, 6.0, 6.0, 6.05, 9.5};
  std::int64_t time = 0;
  for (double speed : speeds) evidence.add(pointAt(++time, speed));
  evidence.newestOf(6, 8)->written = true;
  const CellSummary summary = evidence.summary(6, 8);
  EXPECT_EQ(summary.points, 10u);
  EXPECT_EQ(summary.written, 1u);
  EXPECT_DOUBLE_EQ(summary.median, 6.0);
  // Deviations 0.1, 0, 0.1, 0, 0.1, 0.1, 0, 0, 0.05, 3.5: their median is 0.075.
  EXPECT_NEAR(summary.spread, 1.4826 * 0.075, 1e-12);
}

}  // namespace
}  // namespace halvane
