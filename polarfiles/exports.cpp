#include "polarfiles/exports.h"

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
    case static_cast<std::uint8_t>(ExportType::Maxsea): return maxseaText(table);
    case static_cast<std::uint8_t>(ExportType::QtVlm): return qtVlmText(table);
    default: return bluewaterOpenCpnText(table);
  }
}

}  // namespace halvane
