/*
 * Turns the bytes of a polar table written by other software into the cells of a PolarTable.
 * importPolar drives it: the type picks a parser, and the result carries either a filled table or
 * a problem text meant for the user. Label-and-grid tables are first held as text in an
 * ImportStore and then transformed, pair tables are read line by line, and both end as a list of
 * ImportedValue that is snapped to or interpolated onto the grid; one-cell-per-line files go
 * straight into cells. When a parser refuses the bytes, the likely type is detected and tried, so
 * the message can name it. The functions share no state: everything passes through arguments and
 * results.
 */
#include "polarfiles/importparse.h"

#include "files/readfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "files/readfile.h"
#include "measure/averaging.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "polarfiles/polarfile.h"

namespace halvane {

namespace {

// Also the threshold between the two layouts of a one-cell-per-line file: parsePlImport reads up
// to 200 lines as this layout, and hands 201 or more to decodePolarText.
constexpr int kOldLayoutLines = 200;  // 10 wind speeds x 20 angles
constexpr int kOldLayoutRows = 20;
constexpr int kOldLayoutColumns = 10;

// The lines of a file: a line ends at CR LF, LF or a lone CR; a last line without a line end
// still counts. Only the first `keep` lines are kept, but every line is counted.
struct LineSplit {
  // Views into the bytes given to splitLines, so that buffer must outlive them.
  std::vector<std::string_view> lines;
  std::size_t total = 0;         // every line
  std::size_t lastNonEmpty = 0;  // the number of the last line that holds something, 0 if none
};

// The same lines one at a time, for a reader that may stop early.
class LineReader {
 public:
  // Keeps a view, not a copy: the buffer must outlive the reader and the lines it hands out. When
  // next returns false, `line` keeps its former value.
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
  bool next(std::string_view &line) {
    if (at_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find_first_of("\r\n", at_);
    if (end == std::string_view::npos) {
      line = bytes_.substr(at_);
      at_ = bytes_.size();
      return true;
    }
    line = bytes_.substr(at_, end - at_);
    // CR LF has to count as one end, or each line of such a file would be followed by an empty one
    // and the line numbers in messages would double. "a\r\n\r\nb" gives "a", an empty line and
    // "b".
    const bool crLf = bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n';
    at_ = end + (crLf ? 2 : 1);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Walks the bytes once and calls endLine at each line end. The total goes on after `keep` lines
// are stored, because parsePlImport tells its layouts apart by the full count. A line of blanks
// only counts as holding something here, since just its length is tested.
LineSplit splitLines(std::string_view bytes, std::size_t keep) {
  LineSplit split;
  std::size_t start = 0;
  const auto endLine = [&](std::size_t end) {
    ++split.total;
    if (end > start) split.lastNonEmpty = split.total;
    if (split.lines.size() < keep) split.lines.push_back(bytes.substr(start, end - start));
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch == '\r' || ch == '\n') {
      endLine(i);
      i += (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Bytes that end with a line end leave start at the size, so no extra empty line is counted:
  // "a\n" is one line, and so is "a".
  if (start < bytes.size()) endLine(bytes.size());
  return split;
}

std::string count(std::size_t n) { return std::to_string(n); }

// A field as the cells hold it: Windows-1252 bytes to UTF-8, at most `limit` bytes first.
std::string fieldText(std::string_view field, std::size_t limit) {
  // The cut comes before the conversion, while a character is still one byte; cutting the UTF-8
  // text could split a character in two.
  return windows1252ToUtf8(field.substr(0, limit));
}

// Every field between separators, empty ones included.
std::vector<std::string_view> splitAll(std::string_view line, char separator) {
  // The result holds at least one field, even for an empty line, which is what lets
  // parseOcpnImport take front() and begin() + 1 unchecked. "a;;b;" gives "a", an empty field, "b"
  // and an empty field.
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(separator, start);
    if (at == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The fields between runs of blanks.
std::vector<std::string_view> splitBlankRuns(std::string_view line) {
  // Yields no empty field, so an empty cell can't be seen in this reading: "52  60 4.8" gives
  // three fields, where splitAll on ' ' gives four.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A text that reads as a number: textToReal reads anything else as 0, and so does "0".
bool isNumber(std::string_view text) {
  // A non-zero reading settles it at once. A reading of 0 is ambiguous, so the spelling decides:
  // "0.0" passes, while "." has no digit and "0.0.0" has two points.
  if (text.empty() || !isNumericText(text)) return false;
  if (textToReal(text) != 0) return true;
  // Zero written out ("0", "0.0", "00."): digits are all zeros, one point at most, no sign.
  return text.find_first_not_of("0.") == std::string_view::npos &&
         text.find('0') != std::string_view::npos && text.find('.') == text.rfind('.');
}

// Expects Windows-1252 bytes, as the file holds them; a text already in UTF-8 must be converted
// back first, as stoppedTransformProblem does. A long field is cut to 20 bytes to keep the message
// readable.
std::string shownText(std::string_view text) {
  std::string shown = windows1252ToUtf8(text.substr(0, 20));
  if (text.size() > 20) shown += "...";
  return "\"" + shown + "\"";
}

// Left in place, these three bytes would stick to the first field, and a pair table's first wind
// speed would no longer read as a number.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  }
  return bytes;
}

// A number as tables write it: an optional '-', digits, and a decimal point written '.' or
// ','. Returns the text with a point, or nothing for anything else.
std::optional<std::string> decimalText(std::string_view field) {
  // Works on a copy because the comma is overwritten in place. A comma next to a point, or a
  // second comma, is refused rather than taken for a thousands separator: "6,5" gives "6.5", but
  // "1,234.5" and "1,2,3" give nothing.
  std::string text(field);
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) {
    if (text.find('.') != std::string::npos || text.find(',', comma + 1) != std::string::npos) {
      return std::nullopt;
    }
    text[comma] = '.';
  }
  if (!isNumber(text)) return std::nullopt;
  return text;
}

// Keeps a written zero apart from an unreadable field, which textToReal alone can't do: "0" gives
// 0 and "abc" gives nothing.
std::optional<double> decimalNumber(std::string_view field) {
  const std::optional<std::string> text = decimalText(field);
  if (!text) return std::nullopt;
  return textToReal(*text);
}

// A boat speed as the grid keeps it: a decimal comma becomes a point, anything else stays as
// the file writes it.
std::string valueText(const std::string &field) {
  // A text without a comma passes unchecked, so "n/a" comes out as it went in. Sorting out
  // unreadable speeds is left to the placing step, which skips them.
  if (field.find(',') == std::string::npos) return field;
  std::optional<std::string> text = decimalText(field);
  if (text) return std::move(*text);
  return field;
}

// The separator of a table, from its first line: ';' first for a csv file, then TAB, ';'
// and blanks; '\0' when the line holds none of them between two fields.
char tableSeparator(std::string_view firstLine, char preferred) {
  // The order matters because a label may itself hold blanks: "TWA TWS", a TAB and "6" must split
  // at the TAB. The line is trimmed only for the blank test, so that a blank at either end doesn't
  // count as a separator, while a leading TAB or ';' before an empty corner does.
  if (preferred == ';' && firstLine.find(';') != std::string_view::npos) return ';';
  if (firstLine.find('\t') != std::string_view::npos) return '\t';
  if (firstLine.find(';') != std::string_view::npos) return ';';
  if (trimmed(firstLine).find(' ') != std::string_view::npos) return ' ';
  return '\0';
}

std::string separatorName(char separator) {
  switch (separator) {
    case '\t':
      return "TAB";
    case ';':
      return "\";\"";
    default:
      return "blanks";
  }
}

// The fields of a table line, each without the blanks around it, the empty ones at the end
// left out. With blanks as the separator, a first line that starts with a blank has an
// empty first field (a table whose corner is left empty).
std::vector<std::string_view> tableFields(std::string_view line, char separator, bool firstLine) {
  // "52;4.1;;" gives two fields, so separators at the end of a line don't make it longer than the
  // header. A line of separators alone gives no field at all, and callers must expect that before
  // they use front().
  std::vector<std::string_view> fields;
  if (separator == ' ') {
    // Runs of blanks would swallow an empty corner and shift each wind speed one column to the
    // left. With this field, "  6 8" gives an empty field, "6" and "8", so 6 stays above the first
    // speeds of the data lines.
    if (firstLine && !line.empty() && isBlank(line.front())) fields.emplace_back();
    for (const std::string_view field : splitBlankRuns(line)) fields.push_back(field);
  } else {
    fields = splitAll(line, separator);
    for (auto &field : fields) field = trimmed(field);
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// The field index starts at 0 and is shown counted from 1, so index 0 reads "field 1".
std::string fieldPlace(int line, std::size_t field) {
  return "line " + std::to_string(line) + ", field " + std::to_string(field + 1);
}

// The fields after a line's wind speed when they read as pairs of an angle (whole or decimal,
// "52", "52.5", "52,5") and a boat speed; a last empty field is a separator at the end.
// Otherwise nothing, and `problem` says which field spoils them (the wind speed is field 1).
std::optional<std::vector<std::string_view>> anglePairs(std::vector<std::string_view> fields,
                                                        int line, std::string *problem) {
  // Only an odd count drops its empty last field. With an even count, the empty field is the
  // missing speed of the last angle and stays as that pair's value: "52;" is the angle 52 without
  // a speed.
  if (fields.size() % 2 == 1 && fields.back().empty()) fields.pop_back();
  for (std::size_t k = 0; k < fields.size(); k += 2) {
    // The loop also visits a last angle that has no partner, so by the odd-count test below it is
    // known to be a number. k + 1 in the message allows for the wind speed, which was taken off
    // before the call.
    if (fields[k].empty() || !decimalText(fields[k])) {
      if (problem != nullptr) {
        *problem = fieldPlace(line, k + 1) + ": " +
                   (fields[k].empty() ? std::string("an empty field") : shownText(fields[k])) +
                   " where a wind angle in degrees should be";
      }
      return std::nullopt;
    }
  }
  if (fields.size() % 2 == 1) {
    if (problem != nullptr) {
      *problem = fieldPlace(line, fields.size()) + ": the angle " + shownText(fields.back()) +
                 " has no boat speed after it";
    }
    return std::nullopt;
  }
  return fields;
}

// Both types are read by the same parser and transform, so suggesting one after refusing the other
// would help nobody.
bool isTableType(ImportType type) {
  return type == ImportType::Maxsea || type == ImportType::Qtvlm;
}

}  // namespace

const char *typeItemName(ImportType type) {
  switch (type) {
    case ImportType::Ocpn:
      return "Ocpn";
    case ImportType::Halvane:
      return "Halvane";
    default:
      return "Maxsea or qtvlm";
  }
}

// Returns '\0' when neither the name nor the type settles the separator; parseOcpnImport then
// decides for each line between TAB and blanks. The result is only a preference for
// parseTableImport, which looks at the first line itself.
char importSeparator(ImportType type, std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("\\/");
  const std::string_view name =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    // Only the text after the first point counts, in these two spellings.
    const std::string_view extension = name.substr(dot + 1);
    if (extension == "csv" || extension == "CSV") return ';';
  }
  return type == ImportType::Maxsea || type == ImportType::Qtvlm ? '\t' : '\0';
}

// Drops the folders, with either slash, and everything from the first point on:
// "polars/boat.v2.pol" proposes "boat". A name that starts with a point proposes an empty text.
std::string proposedPolarName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

ImportFileRead readImportFile(const std::filesystem::path &path) {
  ImportFileRead result;
  // Opened without waiting: a FIFO or a device is refused before a byte is read.
  ReadableFile file(path);
  if (!file.isOpen()) {
    const FileProblem &problem = *file.problem();
    result.problem = problem.kind == FileProblemKind::refused
                         ? problem.reason
                         : "it cannot be opened (" + problem.reason + ")";
    return result;
  }
  char buffer[16384];
  while (true) {
    // A read of 0 bytes means the end of the file or a failure, so the file's problem has to be
    // asked for before the bytes count as complete.
    const std::size_t got = file.read(buffer, sizeof buffer);
    if (got == 0) {
      if (file.problem()) result.problem = "it could not be read to its end";
      break;
    }
    result.bytes.append(buffer, got);
    // Tested after each block instead of trusting a size given beforehand, so at most one buffer
    // more than the limit is ever held.
    if (result.bytes.size() > kMaxImportBytes) {
      result.problem = "it is larger than " + count(kMaxImportBytes / 1024) +
                       " KiB, far too large for a polar table";
      break;
    }
  }
  // A file read in part is never handed on: with a problem set, the bytes are empty.
  if (result.problem) result.bytes.clear();
  return result;
}

// `what` comes without a final point, since this adds it.
std::string importProblemMessage(std::string_view fileName, std::string_view what) {
  return "Cannot import " + std::string(fileName) + ": " + std::string(what) + ".";
}

// The first line with any field is the header and fixes both the separator and the number of
// columns for the rest. One bad line refuses the whole table, and the store may then hold the
// lines before it, so callers test `problem` before using the store.
TableImport parseTableImport(std::string_view bytes, char separator) {
  TableImport result;
  if (bytes.size() > kMaxImportBytes) {
    result.problem = "it is far too large for a polar table";
    return result;
  }
  ImportStore &store = result.store;
  LineReader lines(withoutByteOrderMark(bytes));
  std::string_view line;
  int lineNumber = 0;
  char used = '\0';
  std::size_t columns = 0;
  while (lines.next(line)) {
    ++lineNumber;
    if (trimmed(line).empty()) continue;
    // Depends on what is stored, not on the line number: after blank lines, or a line of
    // separators only, the next line still counts as the header and chooses the separator anew.
    const bool first = store.lines.empty();
    if (first) {
      used = tableSeparator(line, separator);
      if (used == '\0') {
        result.problem =
            "it is not a polar table: its first line holds no TAB, \";\" or blank "
            "between wind speeds";
        return result;
      }
    }
    const std::vector<std::string_view> fields = tableFields(line, used, first);
    if (fields.empty()) continue;  // a line of separators only
    if (first) {
      if (fields.size() > static_cast<std::size_t>(kMaxImportFields)) {
        result.problem = "its first line has " + count(fields.size()) +
                         " fields, too many fields for a polar table (at most " +
                         count(kMaxImportFields) + ")";
        return result;
      }
      if (fields.size() < 2) {
        result.problem = "it is not a polar table: its first line names no wind speed";
        return result;
      }
      // Starts at 1 because the corner may hold any label or nothing. The check here means that
      // each stored column has a readable wind speed.
      for (std::size_t k = 1; k < fields.size(); ++k) {
        if (fields[k].empty()) {
          result.problem = fieldPlace(lineNumber, k) + " is empty where a wind speed should be";
          return result;
        }
        if (!decimalNumber(fields[k])) {
          result.problem = fieldPlace(lineNumber, k) + ": " + shownText(fields[k]) +
                           " is not a wind speed in knots";
          return result;
        }
      }
      columns = fields.size();
    } else {
      // The stored lines include the header, so this lets through exactly kMaxImportDataLines data
      // lines: with a limit of 3, a fourth is refused when 4 lines are stored.
      if (store.lines.size() > static_cast<std::size_t>(kMaxImportDataLines)) {
        result.problem = "it has more than " + count(kMaxImportDataLines) +
                         " lines of wind angles, too many lines for a polar table";
        return result;
      }
      // Only longer lines are refused. A shorter one is valid, and its missing fields become empty
      // cells: under "TWA;6;8", the line "52;4.1" is stored as "52", "4.1" and an empty text.
      if (fields.size() > columns) {
        result.problem = fieldPlace(lineNumber, columns) + ": " + shownText(fields[columns]) +
                         " stands beyond the last wind speed of line " +
                         count(static_cast<std::size_t>(store.lineNumbers.front())) + " (" +
                         separatorName(used) + " between the fields)";
        return result;
      }
      if (fields.front().empty()) {
        result.problem = fieldPlace(lineNumber, 0) + " is empty where a wind angle should be";
        return result;
      }
      if (!decimalNumber(fields.front())) {
        result.problem = fieldPlace(lineNumber, 0) + ": " + shownText(fields.front()) +
                         " is not a wind angle in degrees";
        return result;
      }
    }
    // Both copies are sized to the header, so stored lines all have the same length.
    // transformImport reads the shortened copy; the full one goes to shownLines.
    std::vector<std::string> cut(columns);
    std::vector<std::string> whole(columns);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      cut[k] = fieldText(fields[k], kImportFieldChars);
      whole[k] = fieldText(fields[k], fields[k].size());
    }
    // lines, shownLines and lineNumbers are parallel: an index must mean the same line in all
    // three, so they are extended together.
    store.lines.push_back(std::move(cut));
    store.shownLines.push_back(std::move(whole));
    store.lineNumbers.push_back(lineNumber);
  }
  if (store.lines.empty()) {
    result.problem = "it is empty, not a polar table";
    return result;
  }
  if (store.lines.size() == 1) {
    result.problem = "it is not a polar table: no line of wind angles follows its first line";
    return result;
  }
  // Both counts include the header: the label column in columnsToUse and the first line in
  // linesRead.
  store.columnsToUse = static_cast<int>(columns);
  store.linesRead = static_cast<int>(store.lines.size());
  return result;
}

bool placeImportedPoint(PolarTable &table, const PolarPoint &point, const std::string &valueText) {
  if (valueText.empty()) return false;
  const CellIndex cell = findCellUnguarded(point.columnTws, point.rowTwa);
  if (!cell.found()) return false;
  // The highest speed for a cell wins, whatever the order of the values. An empty cell reads as 0,
  // so a zero or an unreadable text is never placed, and an equal speed doesn't replace the text
  // already there. Written as a negated comparison so that a NaN is refused too.
  if (!(textToReal(valueText) > textToReal(table.cellText(cell.column, cell.row)))) return false;
  table.setCellText(cell.column, cell.row, valueText);
  return true;
}

// The result counts placements, not cells: 4.1 followed by 4.5 for the same cell counts twice,
// although only 4.5 remains.
int snapImportedValues(const std::vector<ImportedValue> &values, const Settings &settings,
                       PolarTable &table) {
  table.tableau1vide();
  int placed = 0;
  // The last column holds every recorded wind above 36 knots, but a table names its wind
  // speeds: those beyond the grid's range (a table of 0 to 70 knots) are left out.
  const double highest = columnTws(kPolarColumns) + settings.windSpeedRange;
  for (const ImportedValue &value : values) {
    if (value.windSpeed > highest) continue;
    const PolarPoint point = levent(value.windSpeed, value.windAngle, settings);
    if (placeImportedPoint(table, point, value.text)) ++placed;
  }
  return placed;
}

// Rebuilds the file's own grid of angles and wind speeds, then computes each cell of the table
// from the four file points around it. Unlike snapping, it uses no settings, fills cells that the
// file doesn't name and leaves the file's exact texts behind, since each result is written anew.
int interpolateImportedValues(const std::vector<ImportedValue> &values, PolarTable &table) {
  table.tableau1vide();
  // The table's own grid: every wind speed and angle it names, in order.
  const auto foldedAngle = [](double angle) { return angle > 180 ? 360 - angle : angle; };
  // Folding brings the port side onto starboard, so 270 becomes 90. Angles above 360 fold to a
  // negative number and are dropped, as 400 gives -40.
  const auto onGrid = [&](const ImportedValue &value) {
    const double angle = foldedAngle(value.windAngle);
    return value.windSpeed >= 0 && std::isfinite(value.windSpeed) && angle >= 0 && angle <= 180;
  };
  std::vector<double> speeds;
  std::vector<double> angles;
  // Points without a readable speed still put their wind speed and angle on the axes. They remain
  // holes in the grid, so that cells beside them stay empty instead of being interpolated across
  // the gap.
  for (const ImportedValue &value : values) {
    if (!onGrid(value)) continue;
    speeds.push_back(value.windSpeed);
    angles.push_back(foldedAngle(value.windAngle));
  }
  const auto sortUnique = [](std::vector<double> &axis) {
    std::sort(axis.begin(), axis.end());
    axis.erase(std::unique(axis.begin(), axis.end()), axis.end());
  };
  sortUnique(speeds);
  sortUnique(angles);
  if (speeds.empty()) return 0;
  const auto indexOf = [](const std::vector<double> &axis, double at) {
    // Gives the exact position of a value that is on the axis, and otherwise the first entry above
    // it; bracket relies on both. The axis must be sorted, and a value beyond its end gives its
    // size, which is no valid index.
    return static_cast<std::size_t>(std::lower_bound(axis.begin(), axis.end(), at) - axis.begin());
  };
  // The readable boat speed at each point of that grid; the higher where two meet.
  std::vector<std::optional<double>> known(speeds.size() * angles.size());
  const auto at = [&](std::size_t angle, std::size_t speed) -> std::optional<double> & {
    // One row of wind speeds per angle, so the stride is the number of speeds.
    return known[angle * speeds.size() + speed];
  };
  for (const ImportedValue &value : values) {
    if (!onGrid(value)) continue;
    const std::optional<double> number = decimalNumber(value.text);
    if (!number || !std::isfinite(*number)) continue;
    std::optional<double> &cell =
        at(indexOf(angles, foldedAngle(value.windAngle)), indexOf(speeds, value.windSpeed));
    // Two values meet here when the file names both sides, such as 90 and 270. A speed of 0 is
    // kept as known, so it can serve as a corner.
    if (!cell || *number > *cell) cell = *number;
  }
  // The nearest entries of an axis at or below and at or above a value, with the weight of the
  // upper one; nothing outside the axis.
  struct Bracket {
    std::size_t below = 0;
    std::size_t above = 0;
    double weight = 0;
  };
  const auto bracket = [&](const std::vector<double> &axis,
                           double value) -> std::optional<Bracket> {
    // Nothing is extrapolated. The test also protects the indexing below: indexOf stays inside the
    // axis, and when it gives 0 the value equals the first entry, so found.above - 1 isn't taken.
    if (value < axis.front() || value > axis.back()) return std::nullopt;
    Bracket found;
    found.above = indexOf(axis, value);
    // For 8 on an axis of 6 and 10, above is 1, below is 0 and the weight is 0.5. For 10 itself
    // both are 1 and the weight stays 0, which also avoids a division by zero.
    found.below = axis[found.above] == value ? found.above : found.above - 1;
    if (found.above != found.below) {
      found.weight = (value - axis[found.below]) / (axis[found.above] - axis[found.below]);
    }
    return found;
  };
  int filled = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    const std::optional<Bracket> speed = bracket(speeds, columnTws(c));
    if (!speed) continue;
    for (int r = 1; r <= kPolarRows; ++r) {
      const std::optional<Bracket> angle = bracket(angles, rowAngle(r));
      if (!angle) continue;
      const std::optional<double> lowLow = at(angle->below, speed->below);
      const std::optional<double> lowHigh = at(angle->below, speed->above);
      const std::optional<double> highLow = at(angle->above, speed->below);
      const std::optional<double> highHigh = at(angle->above, speed->above);
      // All four corners must be known. When the cell lies on a line of the file, corners
      // coincide, so fewer distinct points are needed, down to one where both its angle and its
      // wind speed are named.
      if (!lowLow || !lowHigh || !highLow || !highHigh) continue;
      // On a line of the table a weight is 0, and the corners beyond it drop out exactly.
      const double s = speed->weight;
      // First along the wind speed at each angle, then between the angles. With corners 4 and 6 at
      // the lower angle, 5 and 7 at the upper one and both weights 0.5, the two halves give 5 and
      // 6, and the cell 5.5.
      const double a = angle->weight;
      const double value =
          (1 - a) * ((1 - s) * *lowLow + s * *lowHigh) + a * ((1 - s) * *highLow + s * *highHigh);
      if (!(value > 0) || !std::isfinite(value)) continue;
      // A value of a thousand knots or more would be written with an exponent, which no
      // cell reads back as a number: such a cell stays empty.
      std::string text = realToText(value, 3, 1);
      if (!(textToReal(text) > 0)) continue;
      table.setCellText(c, r, std::move(text));
      ++filled;
    }
  }
  return filled;
}

// Joins each field with the wind speed of its column and the angle of its line. Speeds are matched
// by index, so index 0, the label column, stays unused.
TransformResult transformImport(const ImportStore &store, const Settings &settings,
                                PolarTable &table, ImportPlacement placement) {
  TransformResult result;
  std::vector<ImportedValue> values;
  if (!store.lines.empty()) {
    const std::vector<std::string> &header = store.lines.front();
    std::vector<std::optional<double>> speeds(header.size());
    for (std::size_t j = 1; j < header.size(); ++j) speeds[j] = decimalNumber(header[j]);
    for (std::size_t line = 1; line < store.lines.size(); ++line) {
      const std::vector<std::string> &fields = store.lines[line];
      if (fields.empty()) continue;
      const std::optional<double> angle = decimalNumber(fields.front());
      // Reading stops here, yet the values of earlier lines are still placed below. The caller has
      // to look at the result to know that the table is only partly read.
      if (!angle) {
        result.stoppedAtLine =
            line < store.lineNumbers.size() ? store.lineNumbers[line] : static_cast<int>(line) + 1;
        result.badAngle = fields.front();
        break;
      }
      const std::size_t columns = std::min(fields.size(), header.size());
      for (std::size_t j = 1; j < columns; ++j) {
        if (speeds[j]) values.push_back({*speeds[j], *angle, valueText(fields[j])});
      }
    }
  }
  result.placed = placement == ImportPlacement::Interpolate
                      ? interpolateImportedValues(values, table)
                      : snapImportedValues(values, settings, table);
  return result;
}

// badAngle comes from the store and is UTF-8, hence the conversion back before shownText, which
// converts again.
std::string stoppedTransformProblem(const TransformResult &result) {
  return "line " + count(static_cast<std::size_t>(result.stoppedAtLine)) +
         " does not start with a wind angle (" + shownText(utf8ToWindows1252(result.badAngle)) +
         "), so the table cannot be read to its end";
}

// Each line stands alone: a wind speed, then its own angles and speeds, so lines may name
// different angles. Values are placed only after the last line has been accepted; a problem found
// earlier means none of them reaches the table.
std::optional<std::string> parseOcpnImport(std::string_view bytes, char separator,
                                           const Settings &settings, PolarTable &table,
                                           ImportPlacement placement) {
  table.tableau1vide();
  if (bytes.size() > kMaxImportBytes) return "it is far too large for a polar table";
  LineReader lines(withoutByteOrderMark(bytes));
  std::string_view line;
  std::size_t lineNumber = 0;  // counts the lines that hold something
  std::vector<ImportedValue> values;
  int fileLine = 0;  // counts every line, as the messages name them
  while (lines.next(line)) {
    ++fileLine;
    if (trimmed(line).empty()) continue;
    ++lineNumber;
    if (lineNumber > static_cast<std::size_t>(kMaxOcpnLines)) {
      return "it has more than " + count(kMaxOcpnLines) +
             " lines of wind speeds, too many lines for a polar table";
    }
    const std::string where = "line " + count(static_cast<std::size_t>(fileLine));

    std::vector<std::string_view> fields;
    // Blanks are split one by one at first, because two in a row can mark an empty speed: "6 52
    // 60 4.8" is 52 without a speed and 60 with 4.8. Reading runs of blanks first would pair 52
    // with 60.
    const bool spaces = separator == '\0' && line.find('\t') == std::string_view::npos;
    if (separator == '\0' && !spaces) {
      fields = splitAll(line, '\t');
    } else {
      fields = splitAll(line, spaces ? ' ' : separator);
    }
    if (!spaces) {
      for (auto &field : fields) field = trimmed(field);
    }
    // The 2 stands for the wind speed in front and one empty field left by a separator at the end.
    if (fields.size() > static_cast<std::size_t>(kMaxOcpnPairs) * 2 + 2) {
      return where + " has " + count(fields.size()) + " fields, too many fields for a polar " +
             "table (at most " + count(kMaxOcpnPairs) + " angles)";
    }
    const std::string_view windSpeed = fields.front();
    if (!isNumber(windSpeed)) {
      return "it is not a polar table of this type: " + where + " starts with " +
             shownText(windSpeed) + " where a wind speed should be";
    }
    std::string problem;
    std::optional<std::vector<std::string_view>> pairs = anglePairs(
        std::vector<std::string_view>(fields.begin() + 1, fields.end()), fileLine, &problem);
    if (!pairs && spaces) {
      // Columns aligned with several blanks: every speed is then written out.
      const std::vector<std::string_view> runs = splitBlankRuns(line);
      // "6  52  4.1" fails the first reading on an empty angle and succeeds here as 52 with 4.1.
      // No problem text is asked for, so a refusal still reports what the first reading found. The
      // line isn't blank, so there is at least one run.
      pairs = anglePairs(std::vector<std::string_view>(runs.begin() + 1, runs.end()), fileLine,
                         nullptr);
    }
    if (!pairs) {
      return "it is not a polar table of this type: " + where +
             " does not read as a wind speed followed by pairs of an angle and a speed (" +
             problem + ")";
    }
    const double speed = textToReal(windSpeed);
    for (std::size_t p = 0; p < pairs->size(); p += 2) {
      // Dereferenced without a test because anglePairs has already accepted this field as a
      // decimal number.
      const double angle = textToReal(*decimalText((*pairs)[p]));
      values.push_back(
          {speed, angle, valueText(fieldText((*pairs)[p + 1], (*pairs)[p + 1].size()))});
    }
  }
  // Reached with lines that were all valid but held a wind speed alone, since anglePairs accepts
  // an empty list.
  if (values.empty()) return "it is not a polar table: no line holds an angle and a boat speed";
  if (placement == ImportPlacement::Interpolate) {
    interpolateImportedValues(values, table);
  } else {
    snapImportedValues(values, settings, table);
  }
  return std::nullopt;
}

// Reads one cell per line, in either of two layouts told apart by the number of lines. The work is
// done in a separate table that is moved out only at the end, so a refused file leaves the
// caller's table untouched.
std::optional<std::string> parsePlImport(std::string_view bytes, PolarTable &table) {
  if (bytes.size() > kMaxImportBytes) return "it is far too large for a polar file";
  const LineSplit split = splitLines(bytes, static_cast<std::size_t>(kOldLayoutLines));
  // Measured at the last line that holds something, so empty lines at the end don't make a file
  // too long.
  if (split.lastNonEmpty > static_cast<std::size_t>(kPolarCells)) {
    return "it has " + count(split.lastNonEmpty) + " lines, too many lines for a polar file (" +
           count(kPolarCells) + ")";
  }
  PolarTable read;
  // The total includes empty lines, so a full-size file with few speeds in it isn't taken for the
  // old layout.
  if (split.total <= static_cast<std::size_t>(kOldLayoutLines)) {
    read.tableau1vide();
    for (std::size_t k = 0; k < split.lines.size(); ++k) {
      const int oldColumn = static_cast<int>(k) / kOldLayoutRows + 1;
      const int oldRow = static_cast<int>(k) % kOldLayoutRows + 1;
      // The tenth column, 40 knots, has no place on the grid.
      if (oldColumn >= kOldLayoutColumns) continue;
      // The old grid is half as fine, so its cells land on even columns and odd rows. Index 25 is
      // old column 2, row 6, and goes to column 4, row 11; index 180 is the first of the tenth
      // column and is skipped.
      read.setCellText(2 * oldColumn, 2 * oldRow - 1, windows1252ToUtf8(split.lines[k]));
    }
  } else {
    decodePolarText(bytes, read);
  }
  bool anyText = false;
  bool anyNumber = false;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const std::string &text = read.cellText(c, r);
      anyText = anyText || !text.empty();
      anyNumber = anyNumber || isNumber(text);
    }
  }
  // Only text without a single number is refused. A file of empty lines passes, and importPolar
  // reports it through anyCellFilled.
  if (anyText && !anyNumber) {
    return "it is not a polar file: none of its lines holds a boat speed";
  }
  table = std::move(read);
  return std::nullopt;
}

namespace {

// Kept apart from importPolar so that withImportTypeHint can try another type without asking for a
// hint in turn, which could recurse.
ImportedPolar importWithoutHint(std::string_view bytes, ImportType type, std::string_view fileName,
                                const Settings &settings, ImportPlacement placement) {
  ImportedPolar result;
  const char separator = importSeparator(type, fileName);
  switch (type) {
    case ImportType::Ocpn:
      result.problem = parseOcpnImport(bytes, separator, settings, result.table, placement);
      break;
    case ImportType::Halvane:
      result.problem = parsePlImport(bytes, result.table);
      break;
    case ImportType::Maxsea:
    case ImportType::Qtvlm: {
      const TableImport raw = parseTableImport(bytes, separator);
      if (raw.problem) {
        result.problem = raw.problem;
        break;
      }
      const TransformResult transformed =
          transformImport(raw.store, settings, result.table, placement);
      // The table still holds the lines read before the stop, so the problem, not the cells, tells
      // whether the import succeeded.
      if (!transformed.complete()) result.problem = stoppedTransformProblem(transformed);
      break;
    }
  }
  result.table.refreshMirror();
  return result;
}

}  // namespace

bool anyCellFilled(const PolarTable &table) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (!table.cellText(c, r).empty()) return true;
    }
  }
  return false;
}

// Content that is blank, or that leaves no cell filled, gets the fixed empty-import message
// without a hint. Other refusals come from a parser and may be extended with the type that does
// read the file.
ImportedPolar importPolar(std::string_view bytes, ImportType type, std::string_view fileName,
                          const Settings &settings, ImportPlacement placement) {
  const std::string_view content = withoutByteOrderMark(bytes);
  if (content.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    ImportedPolar blank;
    blank.problem = std::string(kEmptyImportProblem);
    return blank;
  }
  ImportedPolar result = importWithoutHint(bytes, type, fileName, settings, placement);
  if (!result.problem && !anyCellFilled(result.table)) {
    // Nothing to import: a polar replaced by it would only lose its cells.
    result.problem = std::string(kEmptyImportProblem);
    return result;
  }
  if (result.problem) {
    result.problem =
        withImportTypeHint(std::move(*result.problem), bytes, type, fileName, settings);
  }
  return result;
}

// Judges by shape: no separator in any line means one cell per line, a leading number that parses
// as pairs means a pair table, and the rest is taken for a grid table. Maxsea stands for both grid
// types. The answer is a guess, so withImportTypeHint tries it before naming it.
std::optional<ImportType> detectImportType(std::string_view bytes, std::string_view fileName,
                                           const Settings &settings) {
  if (bytes.size() > kMaxImportBytes) return std::nullopt;
  LineReader lines(withoutByteOrderMark(bytes));
  std::string_view line;
  std::optional<std::string_view> first;
  bool separated = false;  // some line holds fields between separators
  while (lines.next(line)) {
    const std::string_view text = trimmed(line);
    if (text.empty()) continue;
    // The untrimmed line is kept, because a blank or TAB at its start marks an empty corner, which
    // tableFields needs to see.
    if (!first) first = line;
    if (text.find_first_of("\t; ") != std::string_view::npos) {
      separated = true;
      break;
    }
  }
  if (!first) return std::nullopt;
  if (!separated) return ImportType::Halvane;
  // A pair table starts with a wind speed; a table's first field is a label or nothing.
  const char separator = tableSeparator(*first, importSeparator(ImportType::Maxsea, fileName));
  const std::vector<std::string_view> fields = tableFields(*first, separator, true);
  if (!fields.empty() && isNumber(fields.front())) {
    PolarTable table;
    // A leading number isn't enough, since a grid table may have one in its corner: 0, 6, 8 and 10
    // between TABs would pair 6 with 8 and leave 10 alone, so it is refused as pairs. The whole
    // file is parsed into a scratch table that is then dropped.
    if (!parseOcpnImport(bytes, importSeparator(ImportType::Ocpn, fileName), settings, table)) {
      return ImportType::Ocpn;
    }
  }
  return ImportType::Maxsea;
}

std::string withImportTypeHint(std::string problem, std::string_view bytes, ImportType refused,
                               std::string_view fileName, const Settings &settings) {
  const std::optional<ImportType> likely = detectImportType(bytes, fileName, settings);
  if (!likely || *likely == refused || (isTableType(*likely) && isTableType(refused))) {
    return problem;
  }
  // The hint is given only if the likely type reads the bytes without a problem. Snap serves for
  // this trial whatever placement the user chose, since only the problem is looked at.
  if (importWithoutHint(bytes, *likely, fileName, settings, ImportPlacement::Snap).problem) {
    return problem;
  }
  return problem + " (the type " + typeItemName(*likely) + " reads this file)";
}

}  // namespace halvane
