// Reading the polar tables of other software, and the program's own .pl files, into a polar.
//
// Four kinds of file, the editor's "Type" choice:
//   "Ocpn"     lines of a wind speed followed by pairs of angle and boat speed, separated by
//              single spaces or TABs: "2 24 5.5 28 6.12 32  36 ..." (an empty speed leaves
//              two spaces). The program's own Bluewater-OpenCpn export ends each line with
//              LF CR CR LF; other software ends them with CR LF or LF alone.
//   "Maxsea"   a table: a first line naming the wind speeds after one leading field of any
//   "qtvlm"    text ("TWA\TWS", "TWA/TWS", "TWA", nothing), then one line per wind angle, the
//              angle first. The separator is found on the first line: TAB, ';' or runs of
//              blanks. Speeds and angles may carry decimals ("6.0", "40.8", "6,5"); blank
//              lines and separators at the end of a line are ignored. Both types are read
//              alike, through a store of raw fields that Transforme then places on the grid.
//   "Halvane"  a .pl file: 720 lines column by column, or the older 200-line layout of 10
//              wind speeds by 20 angles.
// A UTF-8 byte order mark at the start of a file is skipped. A file whose extension is "csv"
// or "CSV" is split at ';' whatever the type.
//
// Values reach the grid in one of two ways. Snapped (the default): each value goes onto the
// cell whose recording ranges (levent) hold its wind speed and angle, a cell keeping the
// highest value that snaps onto it, the text as the file writes it (a non-number counts as 0
// and is never placed). Interpolated: every cell inside the table's range of wind speeds and
// angles gets the bilinear value of the table's four points around it, with three
// significant digits.
//
// A file that is not a polar table is refused with a message saying what is wrong, naming
// the line and the field where it can; nothing is ever half-imported. The sizes are bounded
// so that no file can make the import slow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/polarpoint.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// The editor's RadioGrouptype, in the order of its items.
enum class ImportType : std::uint8_t {
  Ocpn = 0,     // "Ocpn"
  Maxsea = 1,   // "Maxsea"
  Qtvlm = 2,    // "qtvlm"
  Halvane = 3,  // "Halvane": a .pl file
};

// Largest file the import reads: far above any polar table, small enough to read at once.
inline constexpr std::size_t kMaxImportBytes = 1 << 20;
// A table holds at most one row per degree from 0 to 180 after its first line...
inline constexpr int kMaxImportDataLines = 181;
// ...and at most the angle and one wind speed per half knot from 0 to 100 per line: tables
// wider than the grid (0 to 70 knots by 1 knot) are taken, their speeds beyond the grid left
// out.
inline constexpr int kMaxImportFields = 202;
// Fields of the store are cut to this many characters; the raw grid shows them whole.
inline constexpr std::size_t kImportFieldChars = 10;
// A Bluewater-OpenCpn file holds at most one line per knot from 0 to 60...
inline constexpr int kMaxOcpnLines = 61;
// ...and at most one pair per degree from 0 to 360 on a line.
inline constexpr int kMaxOcpnPairs = 361;

// The field separator of a type and a chosen file: ';' for a "csv" or "CSV" extension (the
// text after the first '.' of the file's name, so "a.b.csv" is not one), else TAB for
// "Maxsea" and "qtvlm" and none ('\0') for "Ocpn" and "Halvane".
char importSeparator(ImportType type, std::string_view fileName);

// The editor's item of a type as messages name it; the two table types, read alike, are
// "Maxsea or qtvlm".
const char *typeItemName(ImportType type);

// The name the editor proposes for an imported file: the file's name without its folder (the
// part after the last '\' or '/'), cut before its first '.': "My boat.second.pol" gives
// "My boat".
std::string proposedPolarName(std::string_view fileName);

// The bytes of a chosen file, or why it cannot be read (it cannot be opened, is a folder, or
// is larger than kMaxImportBytes).
struct ImportFileRead {
  std::string bytes;
  std::optional<std::string> problem;  // what is wrong, without the file's name
};
ImportFileRead readImportFile(const std::filesystem::path &path);

// "Cannot import <file>: <what>."
std::string importProblemMessage(std::string_view fileName, std::string_view what);

// How imported values reach the grid.
enum class ImportPlacement : std::uint8_t {
  Snap,         // onto the cell whose ranges hold the value, the highest kept
  Interpolate,  // every cell inside the table's range: the bilinear value around it
};

// One value of an imported table: its wind speed (knots) and angle (degrees) as the file
// gives them, and the boat speed as the file writes it (a decimal comma made a point; the
// empty text where the file leaves the value out).
struct ImportedValue {
  double windSpeed = 0;
  double windAngle = 0;
  std::string text;
};

// The raw lines of a "Maxsea" or "qtvlm" file, kept between the import and Transforme.
struct ImportStore {
  // lines[0] is the first line, lines[k] the k-th data line (blank lines left out); each
  // holds columnsToUse fields, each cut to kImportFieldChars characters (UTF-8).
  std::vector<std::vector<std::string>> lines;
  // The same fields whole, as the raw grid shows them.
  std::vector<std::vector<std::string>> shownLines;
  // The line of the file each of them is, counting from 1.
  std::vector<int> lineNumbers;
  int linesRead = 0;     // the first line included
  int columnsToUse = 0;  // the leading field and one per wind speed of the first line
};

// Splits the bytes of a table file into the store. The separator is found on the first line
// that holds something: TAB when it holds one, else ';', else runs of blanks; `separator`
// ';' (a csv file) puts ';' first. The first field of the first line is any text, the others
// name the wind speeds; each data line starts with its wind angle, then one boat speed per
// wind speed (a short line leaves its last values empty). Refused, naming the line and the
// field: a wind speed or an angle that is not a number, a value beyond the last wind speed,
// an empty file, a table with no line of angles, more than kMaxImportFields fields or more
// than kMaxImportDataLines data lines.
struct TableImport {
  ImportStore store;
  std::optional<std::string> problem;
};
TableImport parseTableImport(std::string_view bytes, char separator);

// Puts one imported value onto the grid: an empty text is skipped, so is a point that fits no
// column or no row; otherwise the cell takes the text unchanged when its number is strictly
// greater than the cell's (0 for an empty cell or a non-number). Returns whether it took it.
bool placeImportedPoint(PolarTable &table, const PolarPoint &point, const std::string &valueText);

// The table emptied, then every value snapped with levent and the settings' ranges, in order
// (placeImportedPoint). Returns the values placed.
int snapImportedValues(const std::vector<ImportedValue> &values, const Settings &settings,
                       PolarTable &table);

// The table emptied, then each cell whose wind speed and angle lie within the values' range
// gets the bilinear value of the four values around it: the nearest wind speeds and angles at
// or below and at or above the cell's (on a wind speed or an angle of the values, linear
// along the other one, and the value itself where both meet). A value of 0 is a real boat
// speed; a missing or unreadable value among those four leaves the cell empty, and so does a
// result of 0. Nothing is extrapolated. Written with three significant digits. Angles beyond
// 180 degrees stand for their side's mirror (360 - angle); where two values meet on one point
// the higher counts. Returns the cells filled.
int interpolateImportedValues(const std::vector<ImportedValue> &values, PolarTable &table);

// Transforme: the values of the store's data lines, with the wind speed of their column in
// the first line and the angle of their line, placed on the emptied table. A line whose first
// field is not a number stops the transform there; the values placed so far stay and
// `stoppedAtLine` names the line of the file.
struct TransformResult {
  int placed = 0;         // values snapped into a cell, or cells interpolated
  int stoppedAtLine = 0;  // 0 when every line was read; else the line, counting from 1
  std::string badAngle;   // the first field that stopped it
  bool complete() const { return stoppedAtLine == 0; }
};
TransformResult transformImport(const ImportStore &store, const Settings &settings,
                                PolarTable &table,
                                ImportPlacement placement = ImportPlacement::Snap);

// Reads a Bluewater-OpenCpn file (separator '\0' for spaces or TABs, ';' for a csv file) into
// the table, which is emptied first; the values are placed like Transforme places them.
// Angles may carry decimals ("52.5", "52,5"), as in the tables. Refused, naming the line and
// the field: a line that does not read as a wind speed followed by angle and speed pairs (an
// angle that is not a number, an angle without its speed), a file of tables with a header
// line, too many lines or pairs, a file with no line of pairs.
std::optional<std::string> parseOcpnImport(std::string_view bytes, char separator,
                                           const Settings &settings, PolarTable &table,
                                           ImportPlacement placement = ImportPlacement::Snap);

// Reads a .pl file into the table's cell texts. 200 lines or fewer: the older layout of 10
// wind speeds (4, 8, ..., 40 knots) by 20 angles (24, 32, ..., 176 degrees), line
// (c - 1) x 20 + r going to column 2c and row 2r - 1; the tenth column has no place and is
// dropped. More lines: the current layout of 720 lines. Refused: more than 720 lines (beyond
// empty ones at the end), or lines that are not empty yet none holds a number.
std::optional<std::string> parsePlImport(std::string_view bytes, PolarTable &table);

// The whole import of a file's bytes as a polar, as the editor's import, then Transforme for
// the table types, give it. `fileName` chooses the separator (csv). A problem leaves `table`
// without meaning; a transform stopped by a bad angle is a problem too. When another type
// reads the file, the problem says so (importTypeHint). A file that gives no cell at all
// (empty, blank lines, a polar of empty cells, a table without speeds) is refused with
// kEmptyImportProblem, whatever the type: a polar replaced by it would only lose its cells.
inline constexpr std::string_view kEmptyImportProblem = "it is empty, not a polar table";
bool anyCellFilled(const PolarTable &table);
struct ImportedPolar {
  PolarTable table;
  std::optional<std::string> problem;  // what is wrong, without the file's name
};
ImportedPolar importPolar(std::string_view bytes, ImportType type, std::string_view fileName,
                          const Settings &settings,
                          ImportPlacement placement = ImportPlacement::Snap);

// The type a file's content looks like: a .pl when no line holds a separator, a pair table
// when its first line starts with a number and reads as wind speed and pairs, else a table of
// angles by wind speeds (given as Maxsea). Nothing for a file with no line that holds
// anything.
std::optional<ImportType> detectImportType(std::string_view bytes, std::string_view fileName,
                                           const Settings &settings);

// The problem of a file refused as `refused`, followed, when the file's content looks like
// another type that reads it whole, by " (the type ... reads this file)".
std::string withImportTypeHint(std::string problem, std::string_view bytes, ImportType refused,
                               std::string_view fileName, const Settings &settings);

// The message of a transform stopped by a line whose first field is not a number.
std::string stoppedTransformProblem(const TransformResult &result);

}  // namespace halvane
