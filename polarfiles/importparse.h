// Reading the polar tables of other software, and the program's own .pl files, into a polar.
//
// Four kinds of file, the editor's "Type" choice:
//   "Ocpn"     lines of a wind speed followed by pairs of angle and boat speed, separated by
//              single spaces or TABs: "2 24 5.5 28 6.12 32  36 ..." (an empty speed leaves
//              two spaces). The program's own Bluewater-OpenCpn export ends each line with
//              LF CR CR LF; other software ends them with CR LF or LF alone.
//   "Maxsea"   a TAB table: a first line naming the wind speeds after one leading field, then
//   "qtvlm"    one line per wind angle, the angle first. Both are read alike, through a store
//              of raw fields that Transforme then places on the polar grid.
//   "Halvane"  a .pl file: 720 lines column by column, or the older 200-line layout of 10
//              wind speeds by 20 angles.
// Whatever the type, a file whose extension is "csv" or "CSV" is split at ';'.
//
// Every value of an imported table is snapped onto the grid by levent with the recording
// ranges in use, and a cell keeps the highest value that snaps onto it. Values are kept as
// the file writes them (a non-number stays a text and counts as 0).
//
// A file that is not a polar table is refused with a message saying what is wrong; nothing is
// ever half-imported. The sizes are bounded so that no file can make the import slow.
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
// ...and at most the angle and one wind speed per knot from 0 to 60 per line.
inline constexpr int kMaxImportFields = 62;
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

// The raw lines of a "Maxsea" or "qtvlm" file, kept between the import and Transforme.
struct ImportStore {
  // lines[0] is the first line, lines[k] the k-th data line; each holds columnsToUse fields,
  // each cut to kImportFieldChars characters (UTF-8).
  std::vector<std::vector<std::string>> lines;
  // The same fields whole, as the raw grid shows them.
  std::vector<std::vector<std::string>> shownLines;
  int linesRead = 0;     // the first line included
  int columnsToUse = 0;  // the non-empty fields of the first line that a separator follows, + 1
};

// Splits the bytes of a table file into the store. The first line gives the number of
// columns: its fields followed by a separator that are not empty, plus one for the text after
// the last separator. Every line is then split into that many fields: the last takes the rest
// of the line, and fields past the end of a short line are empty. Refused: an empty file, a
// first line of more than kMaxImportFields fields, more than kMaxImportDataLines data lines.
struct TableImport {
  ImportStore store;
  std::optional<std::string> problem;
};
TableImport parseTableImport(std::string_view bytes, char separator);

// Puts one imported value onto the grid: an empty text is skipped, so is a point that fits no
// column or no row; otherwise the cell takes the text unchanged when its number is strictly
// greater than the cell's (0 for an empty cell or a non-number). Returns whether it took it.
bool placeImportedPoint(PolarTable &table, const PolarPoint &point, const std::string &valueText);

// Transforme: places every value of the store's data lines, with the wind speed of its column
// in the first line and the angle of its line, snapped by levent with the settings' ranges.
// The table is emptied first. A line whose first field is not a whole number stops the
// transform there; the values placed so far stay and `stoppedAtLine` names the line.
struct TransformResult {
  int placed = 0;                // values that went into a cell
  int stoppedAtLine = 0;         // 0 when every line was read; else the line, counting from 1
  std::string badAngle;          // the first field that stopped it
  bool complete() const { return stoppedAtLine == 0; }
};
TransformResult transformImport(const ImportStore &store, const Settings &settings,
                                PolarTable &table);

// Reads a Bluewater-OpenCpn file (separator '\0' for spaces or TABs, ';' for a csv file) into
// the table, which is emptied first; each value is snapped with levent like Transforme does.
// Refused: a line that does not read as a wind speed followed by angle and speed pairs (an
// angle that is not a whole number, a speed missing its angle), a file of tables with a
// header line, too many lines or pairs, a file with no line of pairs.
std::optional<std::string> parseOcpnImport(std::string_view bytes, char separator,
                                           const Settings &settings, PolarTable &table);

// Reads a .pl file into the table's cell texts. 200 lines or fewer: the older layout of 10
// wind speeds (4, 8, ..., 40 knots) by 20 angles (24, 32, ..., 176 degrees), line
// (c - 1) x 20 + r going to column 2c and row 2r - 1; the tenth column has no place and is
// dropped. More lines: the current layout of 720 lines. Refused: more than 720 lines (beyond
// empty ones at the end), or lines that are not empty yet none holds a number.
std::optional<std::string> parsePlImport(std::string_view bytes, PolarTable &table);

// The whole import of a file's bytes as a polar, as the editor's import, then Transforme for
// the table types, give it. `fileName` chooses the separator (csv). A problem leaves `table`
// without meaning; a transform stopped by a bad angle is a problem too.
struct ImportedPolar {
  PolarTable table;
  std::optional<std::string> problem;  // what is wrong, without the file's name
};
ImportedPolar importPolar(std::string_view bytes, ImportType type, std::string_view fileName,
                          const Settings &settings);

// The message of a transform stopped by a line whose first field is not a whole number.
std::string stoppedTransformProblem(const TransformResult &result);

}  // namespace halvane
