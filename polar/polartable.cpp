/*
 * Keeps the polar grid as cell texts with a numeric mirror beside them, and looks up the cell of a
 * snapped wind. Texts, mirror, base and deliberate marks all use the position given by indexOf, so
 * one cell sits at the same place in each. Text writes leave the mirror stale until refreshMirror
 * runs.
 */
#include "polar/polartable.h"

#include "nmea/GPS.h"

namespace halvane {

namespace {

const std::string kEmptyText;
constexpr const char *kDegreeSign = "\xC2\xB0";  // U+00B0 in UTF-8; the byte 0xB0 on disk

// The speed of a column right-aligned in three characters, as the grid heads it.
std::string columnHeader(int column) {
  if (column == kPolarColumns) return "36....";  // this column also holds every stronger wind
  // The subtraction below is unsigned, so digits must hold at most three characters; a longer text
  // would wrap to a huge count.
  std::string digits = realToText(columnTws(column), 4, 1);
  return std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace

CellIndex findCellUnguarded(double windSpeed, int windAngle) {
  CellIndex cell;
  // Small integers are exact as doubles, so == is dependable here: 12.0 knots gives column 6, 12.5
  // leaves -1.
  for (int c = 1; c <= kPolarColumns; ++c) {
    if (static_cast<double>(columnTws(c)) == windSpeed) cell.column = c;
  }
  for (int r = 1; r <= kPolarRows; ++r) {
    if (rowAngle(r) == windAngle) cell.row = r;
  }
  return cell;
}

CellIndex findCell(double windSpeed, int windAngle) {
  // The guard clears both fields: 12 knots at 20 degrees gives (-1, -1), while the unguarded
  // lookup still reports column 6.
  if (windSpeed == 0 || windAngle <= 22) return {};
  return findCellUnguarded(windSpeed, windAngle);
}

PolarTable::PolarTable() {
  setHeaders();
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) mirror_[indexOf(c, r)].angle = rowAngle(r);
  }
}

bool PolarTable::inTable(int column, int row) {
  return column >= 1 && column <= kPolarColumns && row >= 1 && row <= kPolarRows;
}

std::size_t PolarTable::indexOf(int column, int row) {
  // Column 2, row 3 gives 42. Check inTable first: (1, 41) would give 40, which belongs to column
  // 2, row 1.
  return static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1));
}

const std::string &PolarTable::cellText(int column, int row) const {
  return inTable(column, row) ? cells_[indexOf(column, row)] : kEmptyText;
}

void PolarTable::setCellText(int column, int row, std::string text) {
  if (inTable(column, row)) cells_[indexOf(column, row)] = std::move(text);
}

double PolarTable::cellSpeed(int column, int row) const {
  return inTable(column, row) ? mirror_[indexOf(column, row)].cellSpeed : 0;
}

void PolarTable::setCellSpeed(int column, int row, double speed) {
  if (inTable(column, row)) mirror_[indexOf(column, row)].cellSpeed = speed;
}

void PolarTable::tableau1vide() {
  // The base and the deliberate marks survive this; marking the emptied cells is a separate call.
  for (auto &text : cells_) text.clear();
  for (auto &cell : mirror_) cell.cellSpeed = 0;
}

void PolarTable::setHeaders() {
  columnHeaders_[0] = "A\\V";
  for (int c = 1; c <= kPolarColumns; ++c)
    columnHeaders_[static_cast<std::size_t>(c)] = columnHeader(c);
  rowHeaders_[0].clear();
  for (int r = 1; r <= kPolarRows; ++r) {
    rowHeaders_[static_cast<std::size_t>(r)] = realToText(rowAngle(r), 4, 1) + kDegreeSign;
  }
}

void PolarTable::refreshMirror() {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      MirrorCell &cell = mirror_[indexOf(c, r)];
      const std::string &text = cells_[indexOf(c, r)];
      cell.cellSpeed = text.empty() ? 0 : textToReal(text);
      cell.angle = rowAngle(r);
    }
  }
}

void PolarTable::setBase(std::string file) {
  // A fresh snapshot replaces the pointer, so copies of this table that share the old base keep it
  // unchanged.
  base_ = std::make_shared<const CellTexts>(cells_);
  baseFile_ = std::move(file);
  deliberate_.reset();
}

const PolarTable::CellTexts *PolarTable::baseOf(std::string_view file) const {
  return base_ && baseFile_ == file ? base_.get() : nullptr;
}

void PolarTable::markDeliberate(int column, int row) {
  if (inTable(column, row)) deliberate_.set(indexOf(column, row));
}

void PolarTable::markAllDeliberate() { deliberate_.set(); }

bool PolarTable::deliberate(int column, int row) const {
  return inTable(column, row) && deliberate_.test(indexOf(column, row));
}

const std::string &PolarTable::headerText(int gridColumn, int gridRow) const {
  // Row 0 is tested first, so the corner (0, 0) comes from columnHeaders_.
  if (gridRow == 0 && gridColumn >= 0 && gridColumn <= kPolarColumns) {
    return columnHeaders_[static_cast<std::size_t>(gridColumn)];
  }
  if (gridColumn == 0 && gridRow >= 1 && gridRow <= kPolarRows) {
    return rowHeaders_[static_cast<std::size_t>(gridRow)];
  }
  return kEmptyText;
}

}  // namespace halvane
