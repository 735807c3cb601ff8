// The points file beside a polar: the evidence behind its cells, kept from run to run.
//
// <polarFolder>/<name>.samples is plain ASCII text, one averaged point a line, appended as
// points come, so that the evidence builds up over a season:
//
//   # points behind the cells: time, wind speed, wind angle, ...
//   1718445610<TAB>12.35<TAB>45<TAB>6.21<TAB>12<TAB>44<TAB>1<CR><LF>
//
// Fields, separated by one TAB: the time (whole seconds, see EvidencePoint), the averaged
// wind speed (knots, at most 3 decimals), the averaged wind angle (whole degrees, 0..180),
// the averaged boat speed (knots, at most 3 decimals), the cell as its grid wind speed
// (2..36) and angle (24..180), and 1 when the recorder wrote the cell for this point, else 0.
// Lines starting with '#' are comments. A line that does not read as a point is ignored, and
// so is a last line without its line end: a run killed in the middle of an append, or a full
// disk, loses that one point and nothing before it. The next append then starts on a line of
// its own.
//
// The file stays bounded: a cell keeps its newest kPointsKeptPerCell points, and once the
// file holds more than twice the lines kept (and some slack), it is rewritten whole, through
// a temporary file renamed over it, with only the points kept.
//
// Several programs may keep the points of one polar at once (the recorder, a replay, the
// window): every append and every rewrite holds the polar folder's lock, an append starts on
// a line of its own whatever another program left, and the rewrite works from the file as it
// stands: it keeps every point that the file holds, whoever wrote it, and copies every line
// that is no point as it is. A points file that is a link, or that has a second name (a hard
// link elsewhere), is neither read nor written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "polar/cellevidence.h"
#include "polarfiles/polarstore.h"
#include "types/fileresult.h"

namespace halvane {

inline constexpr std::string_view kEvidenceFileExtension = ".samples";
inline constexpr std::string_view kEvidenceFileHeader =
    "# points behind the cells: time, wind speed, wind angle, boat speed, cell wind speed, "
    "cell angle, written";

// The points file of a polar: <polarFolder>/<name>.samples.
std::filesystem::path evidenceFilePath(const PolarStore &store, std::string_view name);

// Where the points behind a polar's former cells go once its cells are replaced wholesale:
// <polarFolder>/<name>.samples.old. No name that ends so is ever read as points.
inline constexpr std::string_view kSetAsideEvidenceExtension = ".samples.old";
std::filesystem::path setAsideEvidencePath(const PolarStore &store, std::string_view name);

// The polar's cells were replaced wholesale (emptied by Init, replaced by an import, made
// afresh): the points behind the former cells would bring their values back into the new
// ones, since the estimate at a cell's grid point works from them. The points file is
// therefore moved aside to setAsideEvidencePath, replacing the one an earlier replacement left
// there: the season's points stay at hand, and nothing reads them as points any more. A points
// file that cannot be moved aside is removed. Only a regular file is moved (nothing else is
// ever read as points); a name that could leave the polar folder, or no points file, changes
// nothing. Returns the problem when the points file is still there.
std::optional<FileProblem> setEvidenceAside(const PolarStore &store, std::string_view name);
// setEvidenceAside after a save that replaced the polar's cells wholesale, once the save has
// written the polar's file (before, the file still holds the former cells, which its points
// stand behind); a problem joins the save's failures.
void setEvidenceAsideOnceSaved(const PolarStore &store, std::string_view name, SaveResult &saved);
// The points file beside a polar file: its name with the final ".pl" replaced by ".samples"
// (or ".samples" added when it has no ".pl").
std::filesystem::path evidenceFileBeside(const std::filesystem::path &polarFile);

// The fastest wind and boat speed a point may hold, knots: beyond, it is no measurement of
// sailing (a broken sensor, a line made by hand).
inline constexpr double kFastestPointSpeed = 60;

// Whether a point is one a boat can sail: its wind and boat speeds above 0 and at most
// kFastestPointSpeed, its cell in the table and its averaged wind near enough to that cell's
// grid point to have snapped onto it (at most a column's and a row's step away, or beyond
// the last column, which holds every stronger wind).
bool pointIsSailable(const EvidencePoint &point);

// The line of a point, without its line end.
std::string encodeEvidenceLine(const EvidencePoint &point);
// A point from a line without its line end (a trailing CR is allowed); nothing for a comment
// or for anything that is not a point.
std::optional<EvidencePoint> decodeEvidenceLine(std::string_view line);

// What reading points found.
struct EvidenceReadStats {
  std::size_t lines = 0;    // whole lines, comments included
  std::size_t points = 0;   // lines that read as points (duplicates included)
  std::size_t ignored = 0;  // whole lines that were neither comments nor points
  bool tornTail = false;    // the text ended inside a line, which was ignored
};

// Adds the points of a file's bytes to the evidence, in file order.
EvidenceReadStats decodeEvidenceText(std::string_view bytes, CellEvidence &evidence);

// The evidence of one polar and its points file.
class PolarEvidence {
 public:
  // Empties the evidence and reads the points file at path, when there is one. A missing
  // file is no problem: the evidence starts empty and the file is created by the first
  // flush. A file that exists but cannot be read (or is no plain file) is left alone: the
  // evidence stays closed, nothing is ever written to it, and its problem is returned.
  std::optional<FileProblem> open(const std::filesystem::path &path);
  // Forgets the file and the points: nothing is written until the next open.
  void close();

  bool isOpen() const { return !path_.empty(); }
  const std::filesystem::path &path() const { return path_; }
  const CellEvidence &cells() const { return cells_; }
  const EvidenceReadStats &readStats() const { return read_; }

  // Adds a point to its cell and to the lines waiting for the next flush, its speeds rounded
  // as its line will hold them; a point the cell holds already is not added. Returns whether
  // it was.
  bool add(const EvidencePoint &point);
  // The point added last was written into its cell.
  void markLastWritten();

  // Appends the waiting lines to the file, then rewrites the file with only the points kept
  // when it has grown to more than twice their number; the evidence in memory then holds
  // every point of the file, those of other programs included. Returns the problem of a write
  // that failed; the waiting lines are then dropped, the points stay in memory.
  std::optional<FileProblem> flush();
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::optional<FileProblem> compact();

  std::filesystem::path path_;
  CellEvidence cells_;
  EvidenceReadStats read_;
  std::vector<EvidencePoint> waiting_;
  bool lastAddedWaits_ = false;
  std::size_t linesOnDisk_ = 0;     // whole lines the file holds, header and bad lines included
  std::size_t badLinesOnDisk_ = 0;  // of those, lines that are no points
};

}  // namespace halvane
