#include "polarfiles/completion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "measure/median.h"
#include "nmea/GPS.h"
#include "polarfiles/exports.h"

namespace halvane {

namespace {

// The distance between two cells counts one column (2 knots of wind) as two rows (8 degrees):
// the ratio between two boats changes faster with the wind than with the angle. A recorded
// cell's ratio weighs 1 / distance^4, so the nearest cells decide.
constexpr double kReachColumns = 1.0;
constexpr double kReachRows = 2.0;
// The weight of the boat's overall ratio beside the ratios around a hole: next to recorded
// cells it counts for little, far from all of them it is what is left.
constexpr double kOverallWeight = 1.0 / 256;  // a recorded cell 4 columns away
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

struct Ratio {
  int column = 0;
  int row = 0;
  double value = 0;
};

// The holes the base has a value for: its value times the local correction factor.
int fromBase(const PolarTable &recorded, const PolarTable &base, PolarTable &result) {
  std::vector<Ratio> ratios;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (!holds(recorded, c, r) || !holds(base, c, r)) continue;
      const double ratio = valueOf(recorded, c, r) / valueOf(base, c, r);
      ratios.push_back({c, r, std::clamp(ratio, kLowestRatio, kHighestRatio)});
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
        const double dc = (ratio.column - c) / kReachColumns;
        const double dr = (ratio.row - r) / kReachRows;
        const double d2 = dc * dc + dr * dr;
        const double w = 1 / (d2 * d2);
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

CompletedPolar completedPolar(const PolarTable &recorded, const PolarTable *base) {
  CompletedPolar completed;
  completed.table = recorded;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) completed.recorded += holds(recorded, c, r) ? 1 : 0;
  }
  if (base != nullptr) completed.fromBase = fromBase(recorded, *base, completed.table);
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

std::string exportTextFor(const PolarTable &table, const Settings &settings) {
  if (settings.completeExports == 1) {
    const std::optional<PolarTable> base = baseTableOf(settings.baseCells);
    return completedExportText(completedPolar(table, base ? &*base : nullptr).table,
                               settings.exportType);
  }
  if (settings.fillExports == 1) return exportText(filledForRouting(table), settings.exportType);
  return exportText(table, settings.exportType);
}

}  // namespace halvane
