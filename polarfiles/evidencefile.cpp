#include "polarfiles/evidencefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "files/atomicfile.h"
#include "files/filelock.h"
#include "files/readfile.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

constexpr std::size_t kFields = 7;
constexpr std::size_t kLongestLine = 200;  // a real line is under 50 bytes
// Lines the file may hold beyond twice the points kept before it is rewritten.
constexpr std::size_t kCompactionSlack = 1024;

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

// Digits with at most one '.', not starting or ending with it, above 0 and no faster than a
// boat sails or a polar's wind blows.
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
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(value > 0 && value <= kFastestPointSpeed)) return std::nullopt;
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
                     "aside nor removed (" +
                         removeError.message() + ")"};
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
  if (!pointIsSailable(point)) return std::nullopt;
  return point;
}

bool pointIsSailable(const EvidencePoint &point) {
  const auto withinSpeed = [](double value) { return value > 0 && value <= kFastestPointSpeed; };
  if (!withinSpeed(point.windSpeed) || !withinSpeed(point.boatSpeed)) return false;
  if (point.column < 1 || point.column > kPolarColumns || point.row < 1 || point.row > kPolarRows ||
      point.windAngle < 0 || point.windAngle > 180) {
    return false;
  }
  // The averaged wind snapped onto the cell: it lies no more than a column's and a row's
  // step from the grid point, or beyond the last column, which holds every stronger wind.
  const double tws = columnTws(point.column);
  const bool speedFits = std::fabs(point.windSpeed - tws) <= kWindSpeedStep ||
                         (point.column == kPolarColumns && point.windSpeed > tws);
  return speedFits && std::abs(point.windAngle - rowAngle(point.row)) <= kAngleStep;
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

namespace {

// How a file ends, for an append that must start on a line of its own.
enum class FileTail { empty, atLineEnd, insideALine };

FileTail fileTail(const std::filesystem::path &path) {
  ReadableFile file(path, ReadOptions{false, false});
  const std::optional<char> last = file.isOpen() ? file.lastByte() : std::nullopt;
  if (!last) return FileTail::empty;
  return *last == '\n' ? FileTail::atLineEnd : FileTail::insideALine;
}

// Feeds a file's lines, in blocks, to line(text, whole) in bounded memory: a line longer than
// any point is handed on in pieces (whole false for all but its last), and a last line without
// its line end as one more piece with whole false. Returns the problem of a read that failed.
template <typename LineFunction>
std::optional<FileProblem> forEachLineOf(ReadableFile &file, LineFunction &&line) {
  std::string carry;
  bool inLongLine = false;  // carry continues a line already handed on in pieces
  std::array<char, 1 << 16> block{};
  while (const std::size_t got = file.read(block.data(), block.size())) {
    carry.append(block.data(), got);
    std::size_t start = 0;
    for (std::size_t end; (end = carry.find('\n', start)) != std::string::npos; start = end + 1) {
      line(std::string_view(carry).substr(start, end + 1 - start), true, inLongLine);
      inLongLine = false;
    }
    carry.erase(0, start);
    if (carry.size() > 2 * kLongestLine) {
      line(std::string_view(carry), false, inLongLine);
      inLongLine = true;
      carry.clear();
    }
  }
  if (file.problem()) return file.problem();
  if (!carry.empty() || inLongLine) line(std::string_view(carry), false, inLongLine);
  return std::nullopt;
}

// A line without its line end (LF, or CR LF).
std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

constexpr ReadOptions kPointsFileReading{/*followLinks=*/false, /*singleLinkOnly=*/true};

}  // namespace

std::optional<FileProblem> PolarEvidence::open(const std::filesystem::path &path) {
  close();
  path_ = path;
  // A file that cannot be read is left alone: appending to it, and rewriting it later with
  // only the points read, would lose what it holds. So is a link (to a file outside the
  // folder, whatever its kind) and a file with a second name elsewhere.
  ReadableFile file(path, kPointsFileReading);
  if (file.missing()) return std::nullopt;
  if (!file.isOpen()) {
    const FileProblem problem{path, file.problem()->reason == kNotRegularInputReason
                                        ? std::string("not a regular file")
                                        : file.problem()->reason};
    close();
    return problem;
  }
  // Only the points kept have to fit in memory, never the file.
  bool tornTail = false;
  const auto problem = forEachLineOf(file, [&](std::string_view line, bool whole, bool inLongLine) {
    tornTail = !whole;
    if (!whole) return;
    if (inLongLine) {  // the end of a line longer than any point
      ++read_.lines;
      ++read_.ignored;
      return;
    }
    const EvidenceReadStats part = decodeEvidenceText(line, cells_);
    read_.lines += part.lines;
    read_.points += part.points;
    read_.ignored += part.ignored;
  });
  if (problem) {
    close();
    return FileProblem{path, "read error"};
  }
  read_.tornTail = tornTail;
  linesOnDisk_ = read_.lines;
  badLinesOnDisk_ = read_.ignored;
  return std::nullopt;
}

void PolarEvidence::close() {
  path_.clear();
  cells_.clear();
  read_ = {};
  waiting_.clear();
  lastAddedWaits_ = false;
  linesOnDisk_ = 0;
  badLinesOnDisk_ = 0;
}

bool PolarEvidence::add(const EvidencePoint &point) {
  EvidencePoint kept = point;
  kept.windSpeed = asWritten(point.windSpeed);
  kept.boatSpeed = asWritten(point.boatSpeed);
  // What the file could not give back as a point is not kept either.
  lastAddedWaits_ = pointIsSailable(kept) && cells_.add(kept);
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
  // Other programs append to the same file and compact it: each append starts from what the
  // file holds now, under the lock of the folder.
  const FolderLock lock(path_.parent_path());
  std::string bytes;
  std::size_t lines = waiting_.size();
  const FileTail tail = fileTail(path_);
  if (tail == FileTail::insideALine) bytes += "\r\n";
  if (tail == FileTail::empty) {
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
  if (tail == FileTail::insideALine) {  // the torn line, now ended, counts as a bad line
    ++linesOnDisk_;
    ++badLinesOnDisk_;
  }
  linesOnDisk_ += lines;
  if (linesOnDisk_ - badLinesOnDisk_ > 2 * cells_.size() + kCompactionSlack) return compact();
  return std::nullopt;
}

std::optional<FileProblem> PolarEvidence::compact() {
  // The file is rewritten from what it holds, not from memory: the points other programs
  // appended stay, and so does every line that is no point, in its place, for whoever wants
  // to look at it. Only points pushed out of their cell by newer ones go.
  ReadableFile in(path_, kPointsFileReading);
  if (!in.isOpen()) return in.missing() ? std::nullopt : in.problem();
  AtomicFileWriter out(path_);
  out.write(kEvidenceFileHeader);
  out.write("\r\n");
  CellEvidence kept;
  std::size_t bad = 0;
  bool unended = false;  // the last bytes copied end inside a line
  const auto problem = forEachLineOf(in, [&](std::string_view line, bool whole, bool inLongLine) {
    if (whole && !inLongLine) {
      const std::string_view text = withoutLineEnd(line);
      if (text == kEvidenceFileHeader) return;
      if (const auto point = decodeEvidenceLine(text)) {
        kept.add(*point);
        return;
      }
    }
    out.write(line);
    unended = !whole;
    if (whole) ++bad;
  });
  if (problem) return problem;
  if (unended) {  // a torn last line: ended, so that the points after it keep their lines
    out.write("\r\n");
    ++bad;
  }
  const std::vector<EvidencePoint> points = kept.inOrder();
  for (const EvidencePoint &point : points) {
    out.write(encodeEvidenceLine(point));
    out.write("\r\n");
  }
  if (auto failed = out.commit()) return failed;
  // What is in memory now is every point the file holds.
  cells_ = std::move(kept);
  linesOnDisk_ = points.size() + 1 + bad;
  badLinesOnDisk_ = bad;
  return std::nullopt;
}

}  // namespace halvane
