/*
 * Keeps the latest averaged points of each polar cell and answers questions about them. A point
 * passes through add, which refuses repeats, drops the oldest point of a full cell and keeps the
 * cell's speed range and the revision in step. Readers then take one cell's points, range or
 * median, or all points merged back into arrival order. The range is a cache that add may
 * invalidate and speedRange rebuilds on demand.
 */
#include "polar/cellevidence.h"

#include <algorithm>
#include <cmath>

#include "measure/median.h"

namespace halvane {

namespace {

// Leaves out the written flag, which can be set after the add, so a replayed point still matches
// its marked copy.
bool sameMeasurement(const EvidencePoint &a, const EvidencePoint &b) {
  return a.time == b.time && a.windSpeed == b.windSpeed && a.windAngle == b.windAngle &&
         a.boatSpeed == b.boatSpeed;
}

}  // namespace

CellEvidence::CellEvidence() : cells_(static_cast<std::size_t>(kPolarCells)) {}

bool CellEvidence::inTable(int column, int row) {
  return column >= 1 && column <= kPolarColumns && row >= 1 && row <= kPolarRows;
}

std::size_t CellEvidence::indexOf(int column, int row) {
  // Column 3, row 2 with 40 rows gives 2 * 40 + 1 = 81.
  return static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1));
}

bool CellEvidence::add(const EvidencePoint &point) {
  if (!inTable(point.column, point.row)) return false;
  Kept &cell = cells_[indexOf(point.column, point.row)];
  // Runs before anything is dropped, so a refused repeat costs the cell no point and leaves the
  // revision alone.
  for (const EvidencePoint &kept : cell.points) {
    if (sameMeasurement(kept, point)) return false;
  }
  if (cell.points.size() >= kPointsKeptPerCell) {
    // A speed strictly inside the range leaves it as it is; an end leaving it (or a speed
    // equal to one, which may be the one std::min or std::max kept) makes it be found again.
    const double leaving = cell.points.front().boatSpeed;
    if (leaving <= cell.range.lowest || leaving >= cell.range.highest) cell.rangeKnown = false;
    cell.points.pop_front();
    cell.order.pop_front();
    --size_;
  }
  // An unknown range stays unknown here; the next speedRange scan will include this point.
  if (cell.rangeKnown) {
    cell.range.lowest = std::min(cell.range.lowest, point.boatSpeed);
    cell.range.highest = std::max(cell.range.highest, point.boatSpeed);
  }
  cell.points.push_back(point);
  // Pushed and popped together with points, so index i means the same point in both rings.
  cell.order.push_back(sequence_++);
  ++size_;
  ++revision_;
  return true;
}

const KeptRing<EvidencePoint> &CellEvidence::pointsOf(int column, int row) const {
  static const KeptRing<EvidencePoint> kNone;
  if (!inTable(column, row)) return kNone;
  return cells_[indexOf(column, row)].points;
}

CellEvidence::SpeedRange CellEvidence::speedRange(int column, int row) const {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (!inTable(column, row)) return {kInfinity, -kInfinity};
  const Kept &cell = cells_[indexOf(column, row)];
  if (!cell.rangeKnown) {
    cell.range = {kInfinity, -kInfinity};
    for (const EvidencePoint &point : cell.points) {
      // The running value goes first: std::min returns its first argument when the comparison with
      // a NaN is false.
      cell.range.lowest = std::min(cell.range.lowest, point.boatSpeed);
      cell.range.highest = std::max(cell.range.highest, point.boatSpeed);
    }
    cell.rangeKnown = true;
  }
  return cell.range;
}

EvidencePoint *CellEvidence::newestOf(int column, int row) {
  if (!inTable(column, row)) return nullptr;
  auto &points = cells_[indexOf(column, row)].points;
  // The pointer holds only until the cell next changes, since an add may move the ring's values.
  return points.empty() ? nullptr : &points.back();
}

CellSummary CellEvidence::summary(int column, int row) const {
  CellSummary summary;
  const auto &points = pointsOf(column, row);
  summary.points = points.size();
  if (points.empty()) return summary;
  std::vector<double> speeds;
  speeds.reserve(points.size());
  for (const EvidencePoint &point : points) {
    speeds.push_back(point.boatSpeed);
    if (point.written) ++summary.written;
  }
  summary.median = medianOf(speeds);
  for (double &speed : speeds) speed = std::fabs(speed - summary.median);
  // Speeds 5, 6 and 9 have median 6 and deviations 1, 0 and 3, whose median 1 gives a spread of
  // 1.4826.
  summary.spread = 1.4826 * medianOf(speeds);
  return summary;
}

std::vector<EvidencePoint> CellEvidence::inOrder() const {
  std::vector<std::pair<std::uint64_t, const EvidencePoint *>> all;
  all.reserve(size_);
  for (const Kept &cell : cells_) {
    for (std::size_t i = 0; i < cell.points.size(); ++i) {
      all.emplace_back(cell.order[i], &cell.points[i]);
    }
  }
  // Sequence numbers are unique, so the order is fully determined without a stable sort.
  std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<EvidencePoint> points;
  points.reserve(all.size());
  for (const auto &entry : all) points.push_back(*entry.second);
  return points;
}

void CellEvidence::clear() {
  for (Kept &cell : cells_) cell = Kept{};
  size_ = 0;
  sequence_ = 0;
  // Counts on instead of restarting, or a follower could take the emptied evidence for the state
  // it last saw.
  ++revision_;
}

}  // namespace halvane
