// The evidence behind the cells of a polar: the averaged points that found each cell.
//
// Every average that snaps onto a cell is one point: the averaged wind as it was (not the
// cell's grid values), the averaged boat speed, the cell it found and whether the recorder
// wrote it. A cell keeps its newest points only, so the evidence of a whole season stays
// small: once a cell holds kPointsKeptPerCell points, each new one pushes the oldest out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "polar/polartable.h"

namespace halvane {

inline constexpr std::size_t kPointsKeptPerCell = 256;
static_assert((kPointsKeptPerCell & (kPointsKeptPerCell - 1)) == 0,
              "a ring's room doubles up to it");

// The newest values of one cell, oldest first, at most kPointsKeptPerCell of them: a ring, so
// that the oldest leaves without moving the others. It takes no memory until its first value
// and grows by doubling, so the 720 cells of a table that gets no point cost nothing to make.
template <class T>
class KeptRing {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The room is a power of two: a position wraps with a mask.
  const T &operator[](std::size_t i) const { return slots_[(first_ + i) & (slots_.size() - 1)]; }
  T &operator[](std::size_t i) { return slots_[(first_ + i) & (slots_.size() - 1)]; }
  const T &front() const { return (*this)[0]; }
  const T &back() const { return (*this)[size_ - 1]; }
  T &back() { return (*this)[size_ - 1]; }

  // For a ring not yet full (kPointsKeptPerCell values).
  void push_back(const T &value) {
    if (size_ == slots_.size()) grow();
    (*this)[size_++] = value;
  }
  void pop_front() {
    first_ = (first_ + 1) & (slots_.size() - 1);
    --size_;
  }

  class const_iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    const_iterator(const KeptRing *ring, std::size_t at) : ring_(ring), at_(at) {}
    const T &operator*() const { return (*ring_)[at_]; }
    const T *operator->() const { return &(*ring_)[at_]; }
    const_iterator &operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const const_iterator &other) const { return at_ == other.at_; }

   private:
    const KeptRing *ring_;
    std::size_t at_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  void grow() {
    std::vector<T> grown;
    grown.reserve(slots_.empty() ? 4 : 2 * slots_.size());
    for (std::size_t i = 0; i < size_; ++i) grown.push_back((*this)[i]);
    grown.resize(grown.capacity());
    slots_ = std::move(grown);
    first_ = 0;
  }

  std::vector<T> slots_;
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

// One averaged point that found its cell.
struct EvidencePoint {
  // When it was averaged: UTC seconds since 1970 when recorded live, the virtual second of
  // the replay (from 1) when recorded from a log.
  std::int64_t time = 0;
  double windSpeed = 0;  // knots, the averaged wind
  int windAngle = 0;     // degrees, 0..180, the averaged wind angle folded as the grid folds it
  double boatSpeed = 0;  // knots, the averaged boat speed (not blended with earlier averages)
  int column = 0;        // the cell: 1..18
  int row = 0;           //           1..40
  bool written = false;  // the recorder wrote a value into the cell for this point

  bool operator==(const EvidencePoint &) const = default;
};

// What stands behind one cell.
struct CellSummary {
  std::size_t points = 0;   // points kept
  std::size_t written = 0;  // of those, points the recorder wrote
  double median = 0;        // median boat speed of the points, knots; 0 without points
  // Robust spread of their boat speeds: 1.4826 times the median absolute deviation from the
  // median, which is the standard deviation for normal scatter but ignores a few wild points.
  double spread = 0;
};

class CellEvidence {
 public:
  CellEvidence();

  // Adds a point to its cell, the oldest point of a full cell leaving. A point outside the
  // table, or one that the cell already holds (the same time, wind and boat speed, as when
  // the same log is replayed again), is not added; returns whether it was.
  bool add(const EvidencePoint &point);

  // The points of a cell, oldest first; none outside the table.
  const KeptRing<EvidencePoint> &pointsOf(int column, int row) const;
  // The newest point of a cell, to mark it written; nullptr when the cell holds none.
  EvidencePoint *newestOf(int column, int row);

  CellSummary summary(int column, int row) const;

  // The lowest and the highest boat speed of a cell's points, as std::min and std::max give
  // them taken over the points oldest first from +infinity and -infinity (so a NaN speed
  // counts for neither); +infinity and -infinity for a cell without points. Kept as points
  // come, and found again from the points only when one of its ends leaves.
  struct SpeedRange {
    double lowest = 0;
    double highest = 0;
  };
  SpeedRange speedRange(int column, int row) const;

  // Points kept in all cells.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Every point kept, in the order they were added (oldest first).
  std::vector<EvidencePoint> inOrder() const;

  void clear();

  // Counts every change of the points (an add, a clear), so that what is derived from them
  // can tell it still follows them.
  std::uint64_t revision() const { return revision_; }

 private:
  struct Kept {
    KeptRing<EvidencePoint> points;  // oldest first
    KeptRing<std::uint64_t> order;   // the sequence number of each point
    // The speed range of the points, while rangeKnown.
    mutable SpeedRange range{std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    mutable bool rangeKnown = true;
  };
  static bool inTable(int column, int row);
  static std::size_t indexOf(int column, int row);

  std::vector<Kept> cells_;  // column by column, as the table
  std::size_t size_ = 0;
  std::uint64_t sequence_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace halvane
