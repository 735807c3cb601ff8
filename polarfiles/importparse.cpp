#include "polarfiles/importparse.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "measure/averaging.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "polarfiles/polarfile.h"

namespace halvane {

namespace {

constexpr int kOldLayoutLines = 200;  // 10 wind speeds x 20 angles
constexpr int kOldLayoutRows = 20;
constexpr int kOldLayoutColumns = 10;

// The lines of a file: a line ends at CR LF, LF or a lone CR; a last line without a line end
// still counts. Only the first `keep` lines are kept, but every line is counted.
struct LineSplit {
  std::vector<std::string_view> lines;
  std::size_t total = 0;         // every line
  std::size_t lastNonEmpty = 0;  // the number of the last line that holds something, 0 if none
};

// The same lines one at a time, for a reader that may stop early.
class LineReader {
 public:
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
    const bool crLf = bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n';
    at_ = end + (crLf ? 2 : 1);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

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
  if (start < bytes.size()) endLine(bytes.size());
  return split;
}

std::string count(std::size_t n) { return std::to_string(n); }

// A field as the cells hold it: Windows-1252 bytes to UTF-8, at most `limit` bytes first.
std::string fieldText(std::string_view field, std::size_t limit) {
  return windows1252ToUtf8(field.substr(0, limit));
}

// Splits a line into exactly `fields` fields: while the rest holds a separator the field is
// the text before it, the last field is the rest of the line, fields past the end are empty.
std::vector<std::string_view> splitInto(std::string_view line, char separator, int fields) {
  std::vector<std::string_view> out;
  out.reserve(static_cast<std::size_t>(fields));
  std::string_view rest = line;
  bool ended = false;
  for (int k = 0; k < fields; ++k) {
    if (ended) {
      out.emplace_back();
      continue;
    }
    const std::size_t at = rest.find(separator);
    if (k == fields - 1 || at == std::string_view::npos) {
      out.push_back(rest);
      ended = true;
    } else {
      out.push_back(rest.substr(0, at));
      rest.remove_prefix(at + 1);
    }
  }
  return out;
}

// Every field between separators, empty ones included.
std::vector<std::string_view> splitAll(std::string_view line, char separator) {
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
  if (text.empty() || !isNumericText(text)) return false;
  if (textToReal(text) != 0) return true;
  // Zero written out ("0", "0.0", "00."): digits are all zeros, one point at most, no sign.
  return text.find_first_not_of("0.") == std::string_view::npos &&
         text.find('0') != std::string_view::npos &&
         text.find('.') == text.rfind('.');
}

std::string shownText(std::string_view text) {
  std::string shown = windows1252ToUtf8(text.substr(0, 20));
  if (text.size() > 20) shown += "...";
  return "\"" + shown + "\"";
}

// The pairs after the wind speed, or nothing when they do not read as angle and speed pairs.
// A trailing separator leaves one empty field more, which is not a pair.
std::optional<std::vector<std::string_view>> anglePairs(std::vector<std::string_view> fields) {
  if (fields.size() % 2 == 1 && fields.back().empty()) fields.pop_back();
  if (fields.size() % 2 == 1) return std::nullopt;
  for (std::size_t k = 0; k < fields.size(); k += 2) {
    if (fields[k].empty() || !textToInt(fields[k])) return std::nullopt;
  }
  return fields;
}

}  // namespace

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

std::string proposedPolarName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

ImportFileRead readImportFile(const std::filesystem::path &path) {
  ImportFileRead result;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    result.problem = "it is a folder, not a file";
    return result;
  }
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    result.problem = "it cannot be opened (" +
                     std::error_code(errno, std::generic_category()).message() + ")";
    return result;
  }
  char buffer[16384];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    result.bytes.append(buffer, got);
    if (result.bytes.size() > kMaxImportBytes) {
      result.problem = "it is larger than " + count(kMaxImportBytes / 1024) +
                       " KiB, far too large for a polar table";
      break;
    }
    if (got < sizeof buffer) {
      if (std::ferror(file) != 0) result.problem = "it could not be read to its end";
      break;
    }
  }
  std::fclose(file);
  if (result.problem) result.bytes.clear();
  return result;
}

std::string importProblemMessage(std::string_view fileName, std::string_view what) {
  return "Cannot import " + std::string(fileName) + ": " + std::string(what) + ".";
}

TableImport parseTableImport(std::string_view bytes, char separator) {
  TableImport result;
  if (bytes.size() > kMaxImportBytes) {
    result.problem = "it is far too large for a polar table";
    return result;
  }
  const LineSplit split = splitLines(bytes, static_cast<std::size_t>(kMaxImportDataLines) + 1);
  if (split.lastNonEmpty == 0) {
    result.problem = "it is empty, not a polar table";
    return result;
  }
  const std::string_view header = split.lines.front();
  const std::vector<std::string_view> headerFields = splitAll(header, separator);
  const std::string separatorName = separator == ';' ? "\";\"" : "TAB";
  if (headerFields.size() == 1) {
    result.problem = "it is not a polar table: its first line holds no " + separatorName;
    return result;
  }
  if (headerFields.size() > static_cast<std::size_t>(kMaxImportFields)) {
    result.problem = "its first line has " + count(headerFields.size()) +
                     " fields, too many fields for a polar table (at most " +
                     count(kMaxImportFields) + ")";
    return result;
  }
  // Trailing empty lines are not data lines.
  const std::size_t dataLines = split.lastNonEmpty - 1;
  if (dataLines > static_cast<std::size_t>(kMaxImportDataLines)) {
    result.problem = "it has " + count(dataLines) + " data lines, too many lines for a polar " +
                     "table (at most " + count(kMaxImportDataLines) + ")";
    return result;
  }
  // The fields that a separator follows; the text after the last one is the +1.
  int columns = 1;
  for (std::size_t k = 0; k + 1 < headerFields.size(); ++k) {
    if (!headerFields[k].empty()) ++columns;
  }
  if (columns < 2) {
    result.problem = "it is not a polar table: its first line names no wind speed";
    return result;
  }
  ImportStore &store = result.store;
  store.columnsToUse = columns;
  store.linesRead = static_cast<int>(split.lastNonEmpty);
  for (std::size_t k = 0; k < split.lastNonEmpty; ++k) {
    std::vector<std::string> cut;
    std::vector<std::string> whole;
    for (const std::string_view field : splitInto(split.lines[k], separator, columns)) {
      cut.push_back(fieldText(field, kImportFieldChars));
      whole.push_back(fieldText(field, field.size()));
    }
    store.lines.push_back(std::move(cut));
    store.shownLines.push_back(std::move(whole));
  }
  return result;
}

bool placeImportedPoint(PolarTable &table, const PolarPoint &point, const std::string &valueText) {
  if (valueText.empty()) return false;
  const CellIndex cell = findCellUnguarded(point.columnTws, point.rowTwa);
  if (!cell.found()) return false;
  if (!(textToReal(valueText) > textToReal(table.cellText(cell.column, cell.row)))) return false;
  table.setCellText(cell.column, cell.row, valueText);
  return true;
}

TransformResult transformImport(const ImportStore &store, const Settings &settings,
                                PolarTable &table) {
  TransformResult result;
  table.tableau1vide();
  if (store.lines.empty()) return result;
  const std::vector<std::string> &header = store.lines.front();
  for (std::size_t line = 1; line < store.lines.size(); ++line) {
    const std::vector<std::string> &fields = store.lines[line];
    if (fields.empty()) continue;
    const std::optional<std::int32_t> angle = textToInt(fields.front());
    if (!angle) {
      result.stoppedAtLine = static_cast<int>(line) + 1;
      result.badAngle = fields.front();
      return result;
    }
    const std::size_t columns = std::min(fields.size(), header.size());
    for (std::size_t j = 1; j < columns; ++j) {
      const PolarPoint point = levent(textToReal(header[j]), *angle, settings);
      if (placeImportedPoint(table, point, fields[j])) ++result.placed;
    }
  }
  return result;
}

std::string stoppedTransformProblem(const TransformResult &result) {
  return "line " + count(static_cast<std::size_t>(result.stoppedAtLine)) +
         " does not start with a wind angle in whole degrees (" +
         shownText(utf8ToWindows1252(result.badAngle)) +
         "), so the table cannot be read to its end";
}

std::optional<std::string> parseOcpnImport(std::string_view bytes, char separator,
                                           const Settings &settings, PolarTable &table) {
  table.tableau1vide();
  if (bytes.size() > kMaxImportBytes) return "it is far too large for a polar table";
  LineReader lines(bytes);
  std::string_view line;
  std::size_t lineNumber = 0;  // counts the lines that hold something
  bool anyPair = false;
  while (lines.next(line)) {
    if (trimmed(line).empty()) continue;
    ++lineNumber;
    if (lineNumber > static_cast<std::size_t>(kMaxOcpnLines)) {
      return "it has more than " + count(kMaxOcpnLines) +
             " lines of wind speeds, too many lines for a polar table";
    }
    const std::string where = "line " + count(lineNumber);

    std::vector<std::string_view> fields;
    const bool spaces = separator == '\0' && line.find('\t') == std::string_view::npos;
    if (separator == '\0' && !spaces) {
      fields = splitAll(line, '\t');
    } else {
      fields = splitAll(line, spaces ? ' ' : separator);
    }
    if (!spaces) {
      for (auto &field : fields) field = trimmed(field);
    }
    if (fields.size() > static_cast<std::size_t>(kMaxOcpnPairs) * 2 + 2) {
      return where + " has " + count(fields.size()) + " fields, too many fields for a polar " +
             "table (at most " + count(kMaxOcpnPairs) + " angles)";
    }
    const std::string_view windSpeed = fields.front();
    if (!isNumber(windSpeed)) {
      return "it is not a polar table of this type: " + where + " starts with " +
             shownText(windSpeed) + " where a wind speed should be" +
             (lineNumber == 1 ? " (a table with a first line of wind speeds is of the type "
                                "Maxsea or qtvlm)"
                              : "");
    }
    std::optional<std::vector<std::string_view>> pairs =
        anglePairs(std::vector<std::string_view>(fields.begin() + 1, fields.end()));
    if (!pairs && spaces) {
      // Columns aligned with several blanks: every speed is then written out.
      const std::vector<std::string_view> runs = splitBlankRuns(line);
      pairs = anglePairs(std::vector<std::string_view>(runs.begin() + 1, runs.end()));
    }
    if (!pairs) {
      return "it is not a polar table of this type: " + where +
             " does not read as a wind speed followed by pairs of a whole angle and a speed";
    }
    const double speed = textToReal(windSpeed);
    for (std::size_t p = 0; p < pairs->size(); p += 2) {
      anyPair = true;
      const std::int32_t angle = *textToInt((*pairs)[p]);
      const std::string value = fieldText((*pairs)[p + 1], (*pairs)[p + 1].size());
      placeImportedPoint(table, levent(speed, angle, settings), value);
    }
  }
  if (!anyPair) return "it is not a polar table: no line holds an angle and a boat speed";
  return std::nullopt;
}

std::optional<std::string> parsePlImport(std::string_view bytes, PolarTable &table) {
  if (bytes.size() > kMaxImportBytes) return "it is far too large for a polar file";
  const LineSplit split = splitLines(bytes, static_cast<std::size_t>(kOldLayoutLines));
  if (split.lastNonEmpty > static_cast<std::size_t>(kPolarCells)) {
    return "it has " + count(split.lastNonEmpty) + " lines, too many lines for a polar file (" +
           count(kPolarCells) + ")";
  }
  PolarTable read;
  if (split.total <= static_cast<std::size_t>(kOldLayoutLines)) {
    read.tableau1vide();
    for (std::size_t k = 0; k < split.lines.size(); ++k) {
      const int oldColumn = static_cast<int>(k) / kOldLayoutRows + 1;
      const int oldRow = static_cast<int>(k) % kOldLayoutRows + 1;
      // The tenth column, 40 knots, has no place on the grid.
      if (oldColumn >= kOldLayoutColumns) continue;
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
  if (anyText && !anyNumber) {
    return "it is not a polar file: none of its lines holds a boat speed";
  }
  table = std::move(read);
  return std::nullopt;
}

ImportedPolar importPolar(std::string_view bytes, ImportType type, std::string_view fileName,
                          const Settings &settings) {
  ImportedPolar result;
  const char separator = importSeparator(type, fileName);
  switch (type) {
    case ImportType::Ocpn:
      result.problem = parseOcpnImport(bytes, separator, settings, result.table);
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
      const TransformResult transformed = transformImport(raw.store, settings, result.table);
      if (!transformed.complete()) result.problem = stoppedTransformProblem(transformed);
      break;
    }
  }
  result.table.refreshMirror();
  return result;
}

}  // namespace halvane
