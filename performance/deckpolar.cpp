#include "performance/deckpolar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "nmea/GPS.h"
#include "polarfiles/exports.h"

namespace halvane {

namespace {

constexpr double kLowestWind = columnTws(1);
constexpr double kHighestWind = columnTws(kPolarColumns);
constexpr double kLowestAngle = rowAngle(1);
constexpr double kHighestAngle = rowAngle(kPolarRows);

// A position on one axis: the index below (1-based), the one above and the weight of the one
// above. On a grid line both indexes are the same.
struct AxisPosition {
  int low = 0;
  int high = 0;
  double weight = 0;
};

AxisPosition axisPosition(double value, double first, double step, int count) {
  const double offset = (value - first) / step;  // 0 at index 1
  const double floorOffset = std::floor(offset);
  AxisPosition position;
  position.low = static_cast<int>(floorOffset) + 1;
  position.weight = offset - floorOffset;
  if (position.low >= count) {
    position.low = count;
    position.weight = 0;
  }
  position.high = position.weight > 0 ? position.low + 1 : position.low;
  return position;
}

}  // namespace

DeckPolar::DeckPolar(const PolarTable &table) {
  const PolarTable filled = filledForRouting(table);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const double value = textToReal(filled.cellText(c, r));
      const bool usable = std::isfinite(value) && value > 0;
      speeds_[static_cast<std::size_t>((c - 1) * kPolarRows + (r - 1))] = usable ? value : 0;
      if (usable) empty_ = false;
    }
  }
}

std::optional<double> DeckPolar::speed(double windSpeed, double windAngle) const {
  if (empty_ || !std::isfinite(windSpeed) || !std::isfinite(windAngle)) return std::nullopt;
  if (windSpeed < kLowestWind || windAngle < kLowestAngle || windAngle > kHighestAngle) {
    return std::nullopt;
  }
  if (windSpeed > kHighestWind) windSpeed = kHighestWind;
  const AxisPosition column = axisPosition(windSpeed, kLowestWind, kWindSpeedStep, kPolarColumns);
  const AxisPosition row = axisPosition(windAngle, kLowestAngle, kAngleStep, kPolarRows);
  const auto cell = [this](int c, int r) {
    return speeds_[static_cast<std::size_t>((c - 1) * kPolarRows + (r - 1))];
  };
  const double a = cell(column.low, row.low);
  const double b = cell(column.high, row.low);
  const double c = cell(column.low, row.high);
  const double d = cell(column.high, row.high);
  if (!(a > 0 && b > 0 && c > 0 && d > 0)) return std::nullopt;
  const double lowRow = a + (b - a) * column.weight;
  const double highRow = c + (d - c) * column.weight;
  return lowRow + (highRow - lowRow) * row.weight;
}

BestVmg DeckPolar::bestVmg(double windSpeed) const {
  BestVmg best;
  if (empty_) return best;
  // Tenths of a degree counted as integers, so that the grid's own angles are met exactly.
  // Whole degrees first, then the tenths within a degree of the best one: the VMG of a polar
  // changes slowly along the angle, and this takes a tenth of the work of every tenth.
  struct Search {
    int first, last;  // tenths
    bool upwind;
  };
  const auto scan = [&](const Search &range, int step, double &bestVmg, int &bestTenths) {
    for (int tenths = range.first; tenths <= range.last; tenths += step) {
      const double angle = tenths / 10.0;
      const auto boatSpeed = speed(windSpeed, angle);
      if (!boatSpeed) continue;
      const double vmg = std::fabs(*boatSpeed * std::cos(degreesToRadians(angle)));
      // Of equal VMGs the smaller angle wins upwind, the larger downwind.
      if (range.upwind ? vmg > bestVmg : vmg >= bestVmg && vmg > 0) {
        bestVmg = vmg;
        bestTenths = tenths;
      }
    }
  };
  for (const Search whole : {Search{240, 890, true}, Search{910, 1800, false}}) {
    double bestVmg = 0;
    int bestTenths = 0;
    scan(whole, 10, bestVmg, bestTenths);
    if (bestTenths == 0) continue;
    const Search fine{std::max(whole.first, bestTenths - 9), std::min(whole.last, bestTenths + 9),
                      whole.upwind};
    scan(fine, 1, bestVmg, bestTenths);
    const double angle = bestTenths / 10.0;
    const double boatSpeed = *speed(windSpeed, angle);
    if (whole.upwind) {
      best.beatAngle = angle;
      best.beatSpeed = boatSpeed;
    } else {
      best.gybeAngle = angle;
      best.gybeSpeed = boatSpeed;
    }
  }
  return best;
}

}  // namespace halvane
