#include "polarfiles/evidencefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "files/atomicfile.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

constexpr std::size_t kFields = 7;
constexpr std::size_t kLongestLine = 200;  // a real line is under 50 bytes
constexpr double kHighestSpeed = 1000;     // knots; anything beyond is not a measurement
// Lines the file may hold beyond twice the points kept before it is rewritten.
constexpr std::size_t kCompactionSlack = 1024;

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void appendNumber(std::string &out, double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 3);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  out.append(text);
}

// The value as a line gives it back: written with 3 decimals and read again, so that a point
// in memory equals the same point read from the file.
double asWritten(double value) {
  std::string text;
  appendNumber(text, value);
  double back = value;
  std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::fixed);
  return back;
}

// Digits only, at most 18 of them.
std::optional<long long> wholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

// Digits with at most one '.', not starting or ending with it, above 0 and below the highest
// speed.
std::optional<double> speed(std::string_view text) {
  if (text.empty() || text.size() > 16 || text.front() == '.' || text.back() == '.') {
    return std::nullopt;
  }
  int points = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (points > 1) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(value > 0 && value < kHighestSpeed)) return std::nullopt;
  return value;
}

// Calls line(text, whole) for each line of the bytes; whole is false for a last line
// without its line end. Line ends are LF or CR LF; the CR is left on the text.
template <typename LineFunction>
void forEachLine(std::string_view bytes, LineFunction &&line) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      line(bytes.substr(start), false);
      return;
    }
    line(bytes.substr(start, end - start), true);
    start = end + 1;
  }
}

}  // namespace

std::filesystem::path evidenceFilePath(const PolarStore &store, std::string_view name) {
  std::string file(name);
  file.append(kEvidenceFileExtension);
  return store.polarFolder / file;
}

std::filesystem::path setAsideEvidencePath(const PolarStore &store, std::string_view name) {
  std::string file(name);
  file.append(kSetAsideEvidenceExtension);
  return store.polarFolder / file;
}

std::optional<FileProblem> setEvidenceAside(const PolarStore &store, std::string_view name) {
  if (name.empty() || polarNameProblem(name)) return std::nullopt;
  const std::filesystem::path points = evidenceFilePath(store, name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(points, error))) {
    return std::nullopt;
  }
  std::filesystem::rename(points, setAsideEvidencePath(store, name), error);
  if (!error) return std::nullopt;
  // No room for the longer name, or something else in its place: the points go all the same.
  std::error_code removeError;
  std::filesystem::remove(points, removeError);
  if (!removeError) return std::nullopt;
  return FileProblem{points,
                     "it holds the points behind the former cells and can be neither moved "
                     "aside nor removed (" + removeError.message() + ")"};
}

void setEvidenceAsideOnceSaved(const PolarStore &store, std::string_view name, SaveResult &saved) {
  const std::filesystem::path polar = polarFilePath(store, name);
  if (std::find(saved.written.begin(), saved.written.end(), polar) == saved.written.end()) return;
  if (auto problem = setEvidenceAside(store, name)) saved.failures.push_back(std::move(*problem));
}

std::filesystem::path evidenceFileBeside(const std::filesystem::path &polarFile) {
  std::string name = polarFile.filename().string();
  if (name.size() > 3 && name.ends_with(".pl")) name.resize(name.size() - 3);
  name.append(kEvidenceFileExtension);
  return polarFile.parent_path() / name;
}

std::string encodeEvidenceLine(const EvidencePoint &point) {
  std::string line = std::to_string(point.time);
  line += '\t';
  appendNumber(line, point.windSpeed);
  line += '\t';
  line += std::to_string(point.windAngle);
  line += '\t';
  appendNumber(line, point.boatSpeed);
  line += '\t';
  line += std::to_string(columnTws(point.column));
  line += '\t';
  line += std::to_string(rowAngle(point.row));
  line += '\t';
  line += point.written ? '1' : '0';
  return line;
}

std::optional<EvidencePoint> decodeEvidenceLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#' || line.size() > kLongestLine) return std::nullopt;
  std::array<std::string_view, kFields> fields;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (count == kFields) return std::nullopt;  // one field too many
    fields[count++] = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != kFields) return std::nullopt;

  const auto time = wholeNumber(fields[0]);
  const auto windSpeed = speed(fields[1]);
  const auto windAngle = wholeNumber(fields[2]);
  const auto boatSpeed = speed(fields[3]);
  const auto cellSpeed = wholeNumber(fields[4]);
  const auto cellAngle = wholeNumber(fields[5]);
  if (!time || !windSpeed || !windAngle || *windAngle > 180 || !boatSpeed || !cellSpeed ||
      !cellAngle || (fields[6] != "0" && fields[6] != "1")) {
    return std::nullopt;
  }
  const CellIndex cell = findCell(static_cast<double>(*cellSpeed), static_cast<int>(*cellAngle));
  if (!cell.found()) return std::nullopt;

  EvidencePoint point;
  point.time = *time;
  point.windSpeed = *windSpeed;
  point.windAngle = static_cast<int>(*windAngle);
  point.boatSpeed = *boatSpeed;
  point.column = cell.column;
  point.row = cell.row;
  point.written = fields[6] == "1";
  return point;
}

EvidenceReadStats decodeEvidenceText(std::string_view bytes, CellEvidence &evidence) {
  EvidenceReadStats stats;
  forEachLine(bytes, [&](std::string_view line, bool whole) {
    if (!whole) {
      stats.tornTail = true;
      return;
    }
    ++stats.lines;
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') return;
    if (const auto point = decodeEvidenceLine(text)) {
      ++stats.points;
      evidence.add(*point);
    } else {
      ++stats.ignored;
    }
  });
  return stats;
}

std::optional<FileProblem> PolarEvidence::open(const std::filesystem::path &path) {
  close();
  path_ = path;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  // A file that cannot be read is left alone: appending to it, and rewriting it later with
  // only the points read, would lose what it holds.
  if (status.type() != std::filesystem::file_type::regular) {
    close();
    return FileProblem{path, "not a regular file"};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const FileProblem problem{path, errnoText(errno)};
    close();
    return problem;
  }

  // Read in blocks, carrying an unfinished line over, so that a large file never has to fit
  // in memory: only the points kept do.
  std::string carry;
  std::array<char, 1 << 16> block{};
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    carry.append(block.data(), got);
    const std::size_t lastEnd = carry.rfind('\n');
    if (lastEnd == std::string::npos) {
      // No line end yet: a line this long is no point; keep only enough to see its end.
      if (carry.size() > 2 * kLongestLine) carry.erase(0, carry.size() - kLongestLine - 1);
      continue;
    }
    const EvidenceReadStats part =
        decodeEvidenceText(std::string_view(carry).substr(0, lastEnd + 1), cells_);
    read_.lines += part.lines;
    read_.points += part.points;
    read_.ignored += part.ignored;
    carry.erase(0, lastEnd + 1);
  }
  if (in.bad()) {
    close();
    return FileProblem{path, "read error"};
  }
  read_.tornTail = !carry.empty();
  linesOnDisk_ = read_.lines;
  needsLineEnd_ = read_.tornTail;
  return std::nullopt;
}

void PolarEvidence::close() {
  path_.clear();
  cells_.clear();
  read_ = {};
  waiting_.clear();
  lastAddedWaits_ = false;
  linesOnDisk_ = 0;
  needsLineEnd_ = false;
}

bool PolarEvidence::add(const EvidencePoint &point) {
  EvidencePoint kept = point;
  kept.windSpeed = asWritten(point.windSpeed);
  kept.boatSpeed = asWritten(point.boatSpeed);
  lastAddedWaits_ = cells_.add(kept);
  if (lastAddedWaits_) waiting_.push_back(kept);
  return lastAddedWaits_;
}

void PolarEvidence::markLastWritten() {
  if (!lastAddedWaits_ || waiting_.empty()) return;
  EvidencePoint &last = waiting_.back();
  last.written = true;
  if (EvidencePoint *kept = cells_.newestOf(last.column, last.row)) kept->written = true;
}

std::optional<FileProblem> PolarEvidence::flush() {
  if (path_.empty() || waiting_.empty()) return std::nullopt;
  std::string bytes;
  std::size_t lines = waiting_.size();
  if (needsLineEnd_) bytes += "\r\n";
  if (linesOnDisk_ == 0 && !needsLineEnd_) {
    bytes.append(kEvidenceFileHeader);
    bytes += "\r\n";
    ++lines;
  }
  for (const EvidencePoint &point : waiting_) {
    bytes += encodeEvidenceLine(point);
    bytes += "\r\n";
  }
  waiting_.clear();
  lastAddedWaits_ = false;
  if (auto problem = appendToFile(path_, bytes)) return problem;
  if (needsLineEnd_) ++linesOnDisk_;  // the torn line, now ended, counts as a (bad) line
  needsLineEnd_ = false;
  linesOnDisk_ += lines;
  if (linesOnDisk_ > 2 * cells_.size() + kCompactionSlack) return compact();
  return std::nullopt;
}

std::optional<FileProblem> PolarEvidence::compact() {
  std::string bytes(kEvidenceFileHeader);
  bytes += "\r\n";
  const std::vector<EvidencePoint> points = cells_.inOrder();
  for (const EvidencePoint &point : points) {
    bytes += encodeEvidenceLine(point);
    bytes += "\r\n";
  }
  if (auto problem = writeFileAtomically(path_, bytes)) return problem;
  linesOnDisk_ = points.size() + 1;
  return std::nullopt;
}

}  // namespace halvane
