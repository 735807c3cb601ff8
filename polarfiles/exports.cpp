#include "polarfiles/exports.h"

#include <utility>
#include <vector>

#include "nmea/GPS.h"
#include "nmea/windows1252.h"

namespace halvane {

namespace {

constexpr const char *kLineEnd = "\r\n";

// A whole number as the exports write it ("0" included, which realToText leaves empty).
std::string wholeNumber(int value) {
  return value == 0 ? std::string("0") : realToText(value, 9, 1);
}

std::string cellBytes(const PolarTable &table, int column, int row) {
  return utf8ToWindows1252(table.cellText(column, row));
}

}  // namespace

std::string bluewaterOpenCpnText(const PolarTable &table) {
  std::string text;
  text.reserve(18 * 600);
  for (int c = 1; c <= kPolarColumns; ++c) {
    text += wholeNumber(columnTws(c));
    for (int r = 1; r <= kPolarRows; ++r) {
      text += ' ';
      text += wholeNumber(rowAngle(r));
      text += ' ';
      // The cell as its number, 4 significant digits: "7.0" gives "7", "6,5" nothing.
      text += realToText(textToReal(table.cellText(c, r)), 4, 1);
    }
    // LF CR before the line end: the readers of this dialect expect these four bytes.
    text += "\n\r";
    text += kLineEnd;
  }
  return text;
}

std::string maxseaText(const PolarTable &table) {
  // No TAB after the last field: a reader would take it for one more, empty wind speed.
  std::string text = "TWA";
  for (int c = 1; c <= kPolarColumns; ++c) text += '\t' + wholeNumber(columnTws(c));
  text += kLineEnd;
  for (int r = 1; r <= kPolarRows; ++r) {
    text += wholeNumber(rowAngle(r));
    for (int c = 1; c <= kPolarColumns; ++c) text += '\t' + cellBytes(table, c, r);
    text += kLineEnd;
  }
  return text;
}

std::string qtVlmText(const PolarTable &table) {
  std::string text = "TWA\\TWS\t0";
  for (int c = 1; c <= kPolarColumns; ++c) text += '\t' + wholeNumber(columnTws(c));
  text += "\t60";
  text += kLineEnd;
  // The row for 0 degrees: the angle and a speed of 0 at every wind speed, 0 and 60 included.
  text += '0';
  for (int field = 0; field < kPolarColumns + 2; ++field) text += "\t0";
  text += kLineEnd;
  for (int r = 1; r <= kPolarRows; ++r) {
    text += wholeNumber(rowAngle(r));
    text += "\t0";
    for (int c = 1; c <= kPolarColumns; ++c) text += '\t' + cellBytes(table, c, r);
    text += "\t0";
    text += kLineEnd;
  }
  return text;
}

std::string exportText(const PolarTable &table, std::uint8_t exportType) {
  switch (exportType) {
    case static_cast<std::uint8_t>(ExportType::Maxsea):
      return maxseaText(table);
    case static_cast<std::uint8_t>(ExportType::QtVlm):
      return qtVlmText(table);
    default:
      return bluewaterOpenCpnText(table);
  }
}

PolarTable filledForRouting(const PolarTable &table, int *filled) {
  PolarTable result = table;
  int count = 0;
  const auto number = [&result](int c, int r) { return textToReal(result.cellText(c, r)); };
  // Fills the holes of one line of cells (a wind speed's rows, or an angle's columns) that
  // lie between two cells of the line holding a value; position(k) is the angle or the wind
  // speed of its k-th cell.
  const auto fillLine = [&](int length, const auto &cellAt, const auto &position) {
    std::vector<double> values(static_cast<std::size_t>(length) + 1);
    for (int k = 1; k <= length; ++k) {
      const auto [c, r] = cellAt(k);
      values[static_cast<std::size_t>(k)] = number(c, r);
    }
    int below = 0;  // the last cell holding a value, 0 before the first
    for (int k = 1; k <= length; ++k) {
      if (values[static_cast<std::size_t>(k)] > 0) {
        below = k;
        continue;
      }
      if (below == 0) continue;
      int above = k + 1;
      while (above <= length && !(values[static_cast<std::size_t>(above)] > 0)) ++above;
      if (above > length) break;
      const double low = values[static_cast<std::size_t>(below)];
      const double high = values[static_cast<std::size_t>(above)];
      const double weight =
          (position(k) - position(below)) / static_cast<double>(position(above) - position(below));
      // A value written with an exponent (a thousand knots or more) would read back as no
      // number: such a hole stays a hole.
      std::string text = realToText(low + (high - low) * weight, 3, 1);
      if (!(textToReal(text) > 0)) continue;
      const auto [c, r] = cellAt(k);
      result.setCellText(c, r, std::move(text));
      ++count;
    }
  };
  for (int c = 1; c <= kPolarColumns; ++c) {
    fillLine(
        kPolarRows,
        [c](int r) {
          return std::pair{c, r};
        },
        [](int r) { return rowAngle(r); });
  }
  for (int r = 1; r <= kPolarRows; ++r) {
    fillLine(
        kPolarColumns,
        [r](int c) {
          return std::pair{c, r};
        },
        [](int c) { return columnTws(c); });
  }
  if (filled != nullptr) *filled = count;
  return result;
}

}  // namespace halvane
