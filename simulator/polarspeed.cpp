/*
 * Copies a polar table's parsed cell speeds into a flat array, checks that array, and interpolates
 * a boat speed from it for a given wind. The lookup folds the angle, finds the surrounding grid
 * nodes and averages those that hold a value. Nothing is kept between calls, so the table's mirror
 * must be current when the array is taken.
 */
#include "simulator/polarspeed.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

// The speed of a grid node, where column 0 is a made-up column of no wind whose speed is 0
// and always known. Returns false for a node without a value.
bool nodeSpeed(const PolarSpeeds &speeds, int column, int row, double &speed) {
  if (column == 0) {
    speed = 0;
    return true;
  }
  const double value = speeds[static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1))];
  // Written as a negation so that a NaN also counts as no value; speed is then left untouched.
  if (!(value > 0)) return false;
  speed = value;
  return true;
}

}  // namespace

PolarSpeeds polarSpeedsFrom(const PolarTable &table) {
  PolarSpeeds speeds{};
  for (std::size_t i = 0; i < speeds.size(); ++i) speeds[i] = table.mirror()[i].cellSpeed;
  return speeds;
}

bool polarHasValue(const PolarSpeeds &speeds) {
  return std::any_of(speeds.begin(), speeds.end(), [](double v) { return v > 0; });
}

std::optional<std::string> polarSpeedProblem(const PolarSpeeds &speeds) {
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    if (speeds[i] <= kFastestSimulatedSpeed) continue;  // false for a NaN too
    // Undoes the column-by-column index: i = 45 gives column 2, row 6, so 4 knots and 44 degrees.
    const int column = static_cast<int>(i) / kPolarRows + 1;
    const int row = static_cast<int>(i) % kPolarRows + 1;
    return "its boat speed at " + std::to_string(2 * column) + " knots of wind and " +
           std::to_string(24 + 4 * (row - 1)) + " degrees is above " +
           std::to_string(static_cast<int>(kFastestSimulatedSpeed)) +
           " knots, faster than any boat sails";
  }
  return std::nullopt;
}

double polarBoatSpeed(const PolarSpeeds &speeds, double windSpeed, double windAngle) {
  double angle = std::fabs(windAngle);
  if (!std::isfinite(angle) || !std::isfinite(windSpeed)) return 0;
  angle = std::fmod(angle, 360.0);
  // Folds onto one side: 200 becomes 160, and 350 becomes 10, which the next test rejects.
  if (angle > 180) angle = 360 - angle;
  if (angle < kFirstRowAngle || windSpeed <= 0) return 0;

  const double rowPosition = (angle - kFirstRowAngle) / kAngleStep;  // 0 .. 39
  // 30 degrees gives position 1.5, so rows 2 and 3 with fraction 0.5.
  int row0 = static_cast<int>(std::floor(rowPosition)) + 1;
  double rowFraction = rowPosition - (row0 - 1);
  if (row0 >= kPolarRows) {
    row0 = kPolarRows;
    rowFraction = 0;
  }
  const int row1 = std::min(row0 + 1, kPolarRows);

  const double speedPosition =
      std::min(windSpeed, double{columnTws(kPolarColumns)}) / kWindSpeedStep;  // 0 .. 18
  // Below 2 knots this is 0, the no-wind column, which nodeSpeed answers without indexing the
  // array.
  int column0 = static_cast<int>(std::floor(speedPosition));
  double columnFraction = speedPosition - column0;
  if (column0 >= kPolarColumns) {
    column0 = kPolarColumns;
    columnFraction = 0;
  }
  const int column1 = std::min(column0 + 1, kPolarColumns);

  const struct {
    int column;
    int row;
    double weight;
  } corners[] = {
      {column0, row0, (1 - columnFraction) * (1 - rowFraction)},
      {column1, row0, columnFraction * (1 - rowFraction)},
      {column0, row1, (1 - columnFraction) * rowFraction},
      {column1, row1, columnFraction * rowFraction},
  };
  double weighted = 0;
  double weights = 0;
  for (const auto &corner : corners) {
    double speed = 0;
    if (corner.weight > 0 && nodeSpeed(speeds, corner.column, corner.row, speed)) {
      weighted += corner.weight * speed;
      weights += corner.weight;
    }
  }
  // Four weights of 0.25 with one empty cell and speeds 4, 5 and 6 give 3.75 / 0.75 = 5.
  return weights > 0 ? weighted / weights : 0;
}

}  // namespace halvane
