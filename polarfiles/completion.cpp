#include "polarfiles/completion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "measure/median.h"
#include "nmea/GPS.h"
#include "polarfiles/exports.h"

namespace halvane {

namespace {

// The reach of a ratio: within a column of wind (2 knots) and 8 rows of angle (32 degrees) a
// recorded cell weighs about as much as the hole's neighbour; beyond, its weight falls with
// the fourth power of the distance. The ratio of a boat to its base changes faster with the
// wind than with the angle.
constexpr double kReachKnots = 2.0;
constexpr double kReachDegrees = 32.0;
// The weight of the boat's overall ratio beside the ratios around a hole: next to recorded
// cells it counts for little, far from all of them it is what is left.
constexpr double kOverallWeight = 1.0 / 256;  // a cell 6 knots (or 96 degrees) away
// A single cell's ratio beyond these is an error of the recording or of the base, not a
// difference between the boats.
constexpr double kLowestRatio = 0.5;
constexpr double kHighestRatio = 2.0;

double valueOf(const PolarTable &table, int column, int row) {
  return textToReal(table.cellText(column, row));
}

bool holds(const PolarTable &table, int column, int row) { return valueOf(table, column, row) > 0; }

// A completed value as its text: three significant digits; empty when it would read back as
// no number (0, or a value so large it takes an exponent).
std::string completedText(double value) {
  std::string text = realToText(value, 3, 1);
  if (!(textToReal(text) > 0)) text.clear();
  return text;
}

// What one cell tells of the boat against its base: the ratio, and the wind speed and angle
// it was measured at.
struct Ratio {
  double windSpeed = 0;
  double windAngle = 0;
  double value = 0;
};

// The base's speeds, column by column (0 for no value), read once from its texts.
class BaseSpeeds {
 public:
  explicit BaseSpeeds(const PolarTable &base) {
    for (int c = 1; c <= kPolarColumns; ++c) {
      for (int r = 1; r <= kPolarRows; ++r)
        speeds_[index(c, r)] = std::max(valueOf(base, c, r), 0.0);
    }
  }
  double at(int column, int row) const { return speeds_[index(column, row)]; }

  // The value at any wind, bilinear between the four cells around it; the grid's edges hold
  // beyond it (the 36-knot column for stronger winds, 24 and 180 degrees for the angles past
  // them), and below 2 knots the value falls in proportion to the wind, to nothing at 0. 0
  // where a cell it leans on has no value.
  double at(double windSpeed, double windAngle) const {
    if (!std::isfinite(windSpeed) || !std::isfinite(windAngle)) return 0;
    double scale = 1;
    if (windSpeed < columnTws(1)) {
      scale = std::max(windSpeed, 0.0) / columnTws(1);
      windSpeed = columnTws(1);
    }
    windSpeed = std::min(windSpeed, static_cast<double>(columnTws(kPolarColumns)));
    windAngle = std::clamp(windAngle, static_cast<double>(rowAngle(1)),
                           static_cast<double>(rowAngle(kPolarRows)));
    const double x = windSpeed / kWindSpeedStep - 1;  // 0 at column 1
    const double y = (windAngle - kFirstRowAngle) / kAngleStep;
    const int c = std::min(static_cast<int>(x), kPolarColumns - 2) + 1;
    const int r = std::min(static_cast<int>(y), kPolarRows - 2) + 1;
    const double fx = x - (c - 1);
    const double fy = y - (r - 1);
    double value = 0;
    for (const auto &[dc, dr, weight] :
         {std::tuple{0, 0, (1 - fx) * (1 - fy)}, std::tuple{1, 0, fx * (1 - fy)},
          std::tuple{0, 1, (1 - fx) * fy}, std::tuple{1, 1, fx * fy}}) {
      if (weight <= 0) continue;
      const double v = at(c + dc, r + dr);
      if (!(v > 0)) return 0;
      value += weight * v;
    }
    return scale * value;
  }

 private:
  static std::size_t index(int column, int row) {
    return static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1));
  }
  std::array<double, kPolarCells> speeds_{};
};

// The best the base gives within a cell's recording ranges: what a boat sailing the base
// would have kept in the cell from averages snapped onto it. Bilinear values take their
// highest at the corners of the cells they lie between, so the span's corners, middles and
// grid point are enough.
double bestOfSpan(const BaseSpeeds &base, int column, int row, const RecordingEvidence &evidence) {
  double best = 0;
  for (const double dw : {-1.0, 0.0, 1.0}) {
    for (const double da : {-1.0, 0.0, 1.0}) {
      best = std::max(best, base.at(columnTws(column) + dw * evidence.windSpeedRange,
                                    rowAngle(row) + da * evidence.windAngleRange));
    }
  }
  return best > 0 ? best : base.at(column, row);
}

// The ratio a cell tells, when it tells one: from its points (the median of each one's boat
// speed over the base at its own wind, at the points' median wind), else from its recorded
// value over the best of the base within its span, at its grid point.
std::optional<Ratio> ratioOf(const PolarTable &recorded, const BaseSpeeds &base, int column,
                             int row, const RecordingEvidence &evidence) {
  if (!(base.at(column, row) > 0)) return std::nullopt;
  if (evidence.points != nullptr) {
    std::vector<double> ratios, speeds, angles;
    for (const EvidencePoint &point : evidence.points->pointsOf(column, row)) {
      const double reference = base.at(point.windSpeed, static_cast<double>(point.windAngle));
      if (!(reference > 0) || !(point.boatSpeed > 0)) continue;
      ratios.push_back(point.boatSpeed / reference);
      speeds.push_back(point.windSpeed);
      angles.push_back(point.windAngle);
    }
    if (!ratios.empty()) {
      return Ratio{medianOf(speeds), medianOf(angles),
                   std::clamp(medianOf(ratios), kLowestRatio, kHighestRatio)};
    }
  }
  if (!holds(recorded, column, row)) return std::nullopt;
  const double ratio = valueOf(recorded, column, row) / bestOfSpan(base, column, row, evidence);
  return Ratio{static_cast<double>(columnTws(column)), static_cast<double>(rowAngle(row)),
               std::clamp(ratio, kLowestRatio, kHighestRatio)};
}

// The holes the base has a value for: its value times the local correction factor.
int fromBase(const PolarTable &recorded, const PolarTable &base, const RecordingEvidence &evidence,
             PolarTable &result) {
  const BaseSpeeds speeds(base);
  std::vector<Ratio> ratios;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (auto ratio = ratioOf(recorded, speeds, c, r, evidence)) ratios.push_back(*ratio);
    }
  }
  std::vector<double> values;
  values.reserve(ratios.size());
  for (const Ratio &ratio : ratios) values.push_back(ratio.value);
  // With no cell to compare, the base is taken as it is.
  const double overall =
      std::clamp(values.empty() ? 1.0 : medianOf(values), kLowestFactor, kHighestFactor);
  int count = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (holds(recorded, c, r) || !holds(base, c, r)) continue;
      double sum = kOverallWeight * overall;
      double weight = kOverallWeight;
      for (const Ratio &ratio : ratios) {
        const double dw = (ratio.windSpeed - columnTws(c)) / kReachKnots;
        const double da = (ratio.windAngle - rowAngle(r)) / kReachDegrees;
        const double near = 1 + dw * dw + da * da;
        const double w = 1 / (near * near);
        sum += w * ratio.value;
        weight += w;
      }
      const double factor = std::clamp(sum / weight, kLowestFactor, kHighestFactor);
      std::string text = completedText(valueOf(base, c, r) * factor);
      if (text.empty()) continue;
      result.setCellText(c, r, std::move(text));
      ++count;
    }
  }
  return count;
}

// The holes at the ends of each angle's wind speeds, from the nearest cell of the angle that
// holds a value: its value above it, its value scaled down with the wind speed below it.
int fromEdges(PolarTable &result) {
  int count = 0;
  for (int r = 1; r <= kPolarRows; ++r) {
    int lowest = 0;
    int highest = 0;
    for (int c = 1; c <= kPolarColumns; ++c) {
      if (!holds(result, c, r)) continue;
      if (lowest == 0) lowest = c;
      highest = c;
    }
    if (lowest == 0) continue;
    const double low = valueOf(result, lowest, r);
    const double high = valueOf(result, highest, r);
    for (int c = 1; c < lowest; ++c) {
      std::string text = completedText(low * static_cast<double>(columnTws(c)) / columnTws(lowest));
      if (text.empty()) continue;
      result.setCellText(c, r, std::move(text));
      ++count;
    }
    for (int c = highest + 1; c <= kPolarColumns; ++c) {
      std::string text = completedText(high);
      if (text.empty()) continue;
      result.setCellText(c, r, std::move(text));
      ++count;
    }
  }
  return count;
}

}  // namespace

bool hasAnyValue(const PolarTable &table) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (holds(table, c, r)) return true;
    }
  }
  return false;
}

CompletedPolar completedPolar(const PolarTable &recorded, const PolarTable *base,
                              const RecordingEvidence &evidence) {
  CompletedPolar completed;
  completed.table = recorded;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) completed.recorded += holds(recorded, c, r) ? 1 : 0;
  }
  if (base != nullptr) completed.fromBase = fromBase(recorded, *base, evidence, completed.table);
  completed.table = filledForRouting(completed.table, &completed.filled);
  if (base == nullptr) completed.fromEdges = fromEdges(completed.table);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r)
      completed.unfilled += holds(completed.table, c, r) ? 0 : 1;
  }
  completed.table.refreshMirror();
  return completed;
}

std::vector<std::string> baseCellsOf(const PolarTable &table) {
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(kPolarCells));
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) cells.push_back(table.cellText(c, r));
  }
  return cells;
}

std::optional<PolarTable> baseTableOf(const std::vector<std::string> &cells) {
  if (cells.size() != static_cast<std::size_t>(kPolarCells)) return std::nullopt;
  PolarTable table;
  std::size_t k = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, cells[k++]);
  }
  table.refreshMirror();
  if (!hasAnyValue(table)) return std::nullopt;
  return table;
}

std::string completedExportText(const PolarTable &completed, std::uint8_t exportType) {
  std::string text = exportText(completed, exportType);
  if (exportType != static_cast<std::uint8_t>(ExportType::QtVlm)) return text;
  // Each row of angles ends with TAB 0 for 60 knots: that field becomes the row's value at
  // 36 knots. Rows are the third line on (the header and the row of 0 degrees stay).
  std::string result;
  result.reserve(text.size() + 256);
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string_view row(text.data() + start, end - start);
    ++line;
    const int r = line - 2;
    if (r >= 1 && r <= kPolarRows && row.size() >= 2 && row.substr(row.size() - 2) == "\t0") {
      const std::string &at36 = completed.cellText(kPolarColumns, r);
      result.append(row.substr(0, row.size() - 1));
      result += textToReal(at36) > 0 ? at36 : std::string("0");
    } else {
      result.append(row);
    }
    if (end < text.size()) result += "\r\n";
    start = end + 2;
  }
  return result;
}

std::string exportTextFor(const PolarTable &table, const Settings &settings,
                          const CellEvidence *points) {
  if (settings.completeExports == 1) {
    const std::optional<PolarTable> base = baseTableOf(settings.baseCells);
    const RecordingEvidence evidence{points, settings.windSpeedRange, settings.windAngleRange};
    return completedExportText(completedPolar(table, base ? &*base : nullptr, evidence).table,
                               settings.exportType);
  }
  if (settings.fillExports == 1) return exportText(filledForRouting(table), settings.exportType);
  return exportText(table, settings.exportType);
}

}  // namespace halvane
