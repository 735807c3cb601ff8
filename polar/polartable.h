// The in-memory polar: the best boat speed known for each true wind speed and angle.
//
// The cell texts are the master data, kept exactly as their writer put them (UTF-8 inside;
// converted to Windows-1252 only at the file boundary). The empty text means "no value". A
// numeric mirror of the same cells is rebuilt from the texts by refreshMirror for the
// computations that need numbers; a text that is not a number counts as 0 there and stays
// unchanged in the cell.
//
// Columns and rows count from 1, as the rest of the program talks about them: column c holds
// the wind speed 2 x c knots (2..36), row r the wind angle 24 + 4 x (r - 1) degrees (24..180).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace halvane {

inline constexpr int kPolarColumns = 18;  // wind speeds 2, 4, ..., 36 knots
inline constexpr int kPolarRows = 40;     // wind angles 24, 28, ..., 180 degrees
inline constexpr int kPolarCells = kPolarColumns * kPolarRows;
inline constexpr int kWindSpeedStep = 2;  // knots between two columns
inline constexpr int kFirstRowAngle = 24;
inline constexpr int kAngleStep = 4;  // degrees between two rows

// The wind speed of a column, knots.
constexpr int columnTws(int column) { return kWindSpeedStep * column; }
// The wind angle of a row, degrees.
constexpr int rowAngle(int row) { return kFirstRowAngle + kAngleStep * (row - 1); }

// A cell of the table; -1 in a field means that no column or no row fits.
struct CellIndex {
  int column = -1;
  int row = -1;
  bool found() const { return column > 0 && row > 0; }
  bool operator==(const CellIndex &) const = default;
};

// Exact lookup of an already snapped wind: the column whose speed equals windSpeed and the row
// whose angle equals windAngle, -1 for each that does not exist. A speed of 0 or an angle of
// 22 or less gives (-1, -1). Nothing is rounded: 35.9 knots matches no column.
CellIndex findCell(double windSpeed, int windAngle);

// The same lookup without the guard, as the editor's import uses it: a speed of 0 or an angle
// of 0 simply matches no column or row.
CellIndex findCellUnguarded(double windSpeed, int windAngle);

// One record of the numeric mirror.
struct MirrorCell {
  double cellSpeed = 0;    // knots; 0 means no value
  std::int32_t angle = 0;  // the rowAngle of the cell's row
};

class PolarTable {
 public:
  // Every cell empty, every cellSpeed 0, headers written.
  PolarTable();

  // Plain access to a cell text; setting a text does not touch the mirror. Outside 1..18 x
  // 1..40 the getter gives the empty text and the setter does nothing.
  const std::string &cellText(int column, int row) const;
  void setCellText(int column, int row, std::string text);

  // The mirror's speed of a cell (0 outside the table). The diagram's drag sets it directly
  // beside the text.
  double cellSpeed(int column, int row) const;
  void setCellSpeed(int column, int row, double speed);

  // The mirror, column by column: the 40 rows of column 1, then those of column 2, ...
  const std::array<MirrorCell, kPolarCells> &mirror() const { return mirror_; }

  // Empties every cell text and sets every cellSpeed to 0; the headers are untouched.
  void tableau1vide();

  // What a save needs to merge the table with its file when another program wrote into that
  // file meanwhile. The base is the cell texts of the file as this program last read or wrote
  // it, with the file's name: a cell whose text differs from the base was changed here, a
  // file's cell that differs from it was changed there. A deliberate change (a dragged or
  // typed cell, a table emptied or replaced whole) wins over what the file holds.
  using CellTexts = std::array<std::string, kPolarCells>;
  // Takes the present cell texts as those of `file` and forgets the deliberate changes.
  void setBase(std::string file);
  // The base, when it is one of `file`; nullptr otherwise (no file read or written yet, or
  // another file's).
  const CellTexts *baseOf(std::string_view file) const;
  // The cell was set by the user on purpose; every cell was (Init, an import, an editor save).
  void markDeliberate(int column, int row);
  void markAllDeliberate();
  bool deliberate(int column, int row) const;
  const CellTexts &cellTexts() const { return cells_; }

  // Writes the header texts of the grid.
  void setHeaders();

  // Rebuilds the numeric mirror from the cell texts (textToReal, '.' as separator whatever
  // the locale) and the angle of every record from its row.
  void refreshMirror();

  // The header texts in grid coordinates: (0, 0) is "A\V", (c, 0) the wind speed of column c
  // right-aligned in three characters ("36...." for the last one, which also holds every wind
  // above 36 knots), (0, r) the row angle followed by the degree sign (UTF-8 here). Any other
  // position gives the empty text.
  const std::string &headerText(int gridColumn, int gridRow) const;

 private:
  static std::size_t indexOf(int column, int row);
  static bool inTable(int column, int row);

  std::array<std::string, kPolarCells> cells_;  // column by column, as the mirror
  std::array<MirrorCell, kPolarCells> mirror_{};
  std::array<std::string, kPolarColumns + 1> columnHeaders_;  // [0] is the corner "A\V"
  std::array<std::string, kPolarRows + 1> rowHeaders_;        // [0] unused (the corner)
  std::shared_ptr<const CellTexts> base_;  // shared by copies, never changed once made
  std::string baseFile_;
  std::bitset<kPolarCells> deliberate_;
};

}  // namespace halvane
