#include "polar/cellestimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "measure/median.h"

namespace halvane {

namespace {

constexpr double kReach = 2.0;    // cells: where the distance weight reaches 0
constexpr double kHuber = 1.345;  // tuning constants for 95 % efficiency
constexpr double kBiweight = 4.685;
constexpr int kHuberSteps = 3;
constexpr int kMostSteps = 10;
constexpr double kSettled = 1e-6;         // knots: a step that changes the fit less is the last
constexpr double kSmallestScale = 0.01;   // knots: residuals below this are all as good
constexpr double kSmallestSpread = 0.05;  // cells: less spread than this fixes no slope
constexpr std::size_t kSidePoints = 3;    // points that fix the slope of one side

double tricube(double u) {
  const double a = std::fabs(u) / kReach;
  if (a >= 1) return 0;
  const double b = 1 - a * a * a;
  return b * b * b;
}

// A point in cell units around the grid point.
struct Scaled {
  double x = 0;      // wind speed offset, columns
  double y = 0;      // angle offset, rows
  double speed = 0;  // knots
  double near = 0;   // distance weight
};

// The terms of the local model: a level, and a slope on either side of the grid point for
// the wind speed and for the angle, since the polar may bend there.
enum Term : std::size_t { kLevel, kAbove, kBelow, kWider, kNarrower, kTerms };
using Terms = std::array<double, kTerms>;

Terms termsOf(const Scaled &p) {
  return {1, std::max(p.x, 0.0), std::min(p.x, 0.0), std::max(p.y, 0.0), std::min(p.y, 0.0)};
}

// The elimination of solveNormal for n terms known when it is compiled, so that its loops
// unroll; the steps and their order are the same for every n.
template <std::size_t N>
bool eliminate(std::array<std::array<double, kTerms + 1>, kTerms> &m, double scale) {
  for (std::size_t c = 0; c < N; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < N; ++r) {
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    }
    if (pivot != c) std::swap(m[c], m[pivot]);
    const double p = m[c][c];
    if (std::fabs(p) <= 1e-12 * scale) return false;
    for (std::size_t r = 0; r < N; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / p;
      for (std::size_t k = c; k <= N; ++k) m[r][k] -= f * m[c][k];
    }
  }
  return true;
}

// Solves the normal equations m (n rows of the terms in use, `terms`, with the right-hand
// side in column n) by Gaussian elimination with partial pivoting; the coefficients of terms
// not in use are 0, or the other side's slope when a side shares it. Returns false when the
// system is singular.
bool solveNormal(std::array<std::array<double, kTerms + 1>, kTerms> &m,
                 const std::array<std::size_t, kTerms> &terms, std::size_t n,
                 const std::array<bool, kTerms> &used, Terms &coefficients) {
  const double scale = m[0][0];
  if (!(scale > 0)) return false;
  bool solved = false;
  switch (n) {
    case 1:
      solved = eliminate<1>(m, scale);
      break;
    case 2:
      solved = eliminate<2>(m, scale);
      break;
    case 3:
      solved = eliminate<3>(m, scale);
      break;
    case 4:
      solved = eliminate<4>(m, scale);
      break;
    case 5:
      solved = eliminate<5>(m, scale);
      break;
    default:
      return false;
  }
  if (!solved) return false;
  coefficients = {};
  for (std::size_t a = 0; a < n; ++a) coefficients[terms[a]] = m[a][n] / m[a][a];
  if (!used[kAbove] && used[kBelow]) coefficients[kAbove] = coefficients[kBelow];
  if (!used[kBelow] && used[kAbove]) coefficients[kBelow] = coefficients[kAbove];
  if (!used[kWider] && used[kNarrower]) coefficients[kWider] = coefficients[kNarrower];
  if (!used[kNarrower] && used[kWider]) coefficients[kNarrower] = coefficients[kWider];
  return true;
}

// The terms in use of one point for the weighted least squares: those that are not 0 (at most
// three, since a point lies on one side of each axis), each with its place among the terms in
// use. A term of 0 adds exactly nothing to the sums (weights, offsets and speeds are finite),
// so the sums of the terms that are not 0 are the sums of all, bit for bit.
struct DesignRow {
  std::array<std::size_t, kTerms> place{};
  std::array<double, kTerms> value{};
  std::size_t count = 0;
  double speed = 0;
};

// The design rows of the points for the terms in use (`terms`, n of them). When a side's slope
// is not in use but the other side's is, that slope serves both sides: the side's offsets join
// that term.
void designRows(const std::vector<Scaled> &points, const std::array<bool, kTerms> &used,
                const std::array<std::size_t, kTerms> &terms, std::size_t n,
                std::vector<DesignRow> &rows) {
  rows.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Terms z = termsOf(points[i]);
    if (!used[kAbove] && used[kBelow]) z[kBelow] += z[kAbove];
    if (!used[kBelow] && used[kAbove]) z[kAbove] += z[kBelow];
    if (!used[kWider] && used[kNarrower]) z[kNarrower] += z[kWider];
    if (!used[kNarrower] && used[kWider]) z[kWider] += z[kNarrower];
    DesignRow &row = rows[i];
    row.count = 0;
    row.speed = points[i].speed;
    for (std::size_t a = 0; a < n; ++a) {
      const double v = z[terms[a]];
      if (v == 0) continue;
      row.place[row.count] = a;
      row.value[row.count] = v;
      ++row.count;
    }
  }
}

// Weighted least squares of the speed on the terms in use (`terms`, n of them, with their
// design rows), by Gaussian elimination with partial pivoting; the coefficients of terms not
// in use are 0. Returns false when the system is singular.
bool weightedFit(const std::vector<DesignRow> &rows, const std::vector<double> &weights,
                 const std::array<bool, kTerms> &used, const std::array<std::size_t, kTerms> &terms,
                 std::size_t n, Terms &coefficients) {
  std::array<std::array<double, kTerms + 1>, kTerms> m{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double w = weights[i];
    if (w <= 0) continue;
    const DesignRow &row = rows[i];
    for (std::size_t j = 0; j < row.count; ++j) {
      std::array<double, kTerms + 1> &line = m[row.place[j]];
      const double wz = w * row.value[j];
      for (std::size_t k = 0; k < row.count; ++k) line[row.place[k]] += wz * row.value[k];
      line[n] += wz * row.speed;
    }
  }
  return solveNormal(m, terms, n, used, coefficients);
}

double predicted(const Terms &coefficients, const Scaled &p) {
  const Terms z = termsOf(p);
  double value = 0;
  for (std::size_t t = 0; t < kTerms; ++t) value += coefficients[t] * z[t];
  return value;
}

// Which slopes the points can fix. A side fixes its own slope with at least kSidePoints
// points spread over it; an axis whose sides cannot both do so gets one slope for both when
// its points spread enough over the whole axis, and none otherwise.
std::array<bool, kTerms> termsInUse(const std::vector<Scaled> &points) {
  const auto side = [&points](double Scaled::*offset, bool above) {
    std::size_t count = 0;
    double reach = 0;
    double weight = 0;
    for (const Scaled &p : points) {
      const double v = p.*offset;
      if (above ? v <= 0 : v >= 0) continue;
      ++count;
      reach += p.near * std::fabs(v);
      weight += p.near;
    }
    return count >= kSidePoints && weight > 0 && reach / weight >= kSmallestSpread;
  };
  const auto spread = [&points](double Scaled::*offset) {
    double sum = 0;
    double weight = 0;
    for (const Scaled &p : points) {
      sum += p.near * (p.*offset);
      weight += p.near;
    }
    const double mean = sum / weight;
    double variance = 0;
    for (const Scaled &p : points) variance += p.near * (p.*offset - mean) * (p.*offset - mean);
    return std::sqrt(variance / weight) >= kSmallestSpread;
  };
  std::size_t central = 0;
  for (const Scaled &p : points) {
    if (std::fabs(p.x) <= 0.5 && std::fabs(p.y) <= 0.5) ++central;
  }
  std::array<bool, kTerms> used{true, false, false, false, false};
  const auto axis = [&](double Scaled::*offset, Term above, Term below) {
    const bool both = central >= kSidePoints && side(offset, true) && side(offset, false);
    if (both) {
      used[above] = used[below] = true;
    } else if (spread(offset)) {
      used[above] = true;  // one slope for both sides
    }
  };
  axis(&Scaled::x, kAbove, kBelow);
  axis(&Scaled::y, kWider, kNarrower);
  return used;
}

// The robust fit of the scaled points: distance weights first, then three Huber steps and
// Tukey's biweight until a step moves the fit by less than kSettled, at most kMostSteps steps.
// `visited` counts the points each pass went through.
std::optional<Terms> robustFit(const std::vector<Scaled> &scaled, std::uint64_t &visited) {
  // Working lists kept from fit to fit, so that a fit allocates nothing once they have grown.
  thread_local std::vector<double> weights;
  thread_local std::vector<double> residuals;
  thread_local std::vector<double> magnitudes;
  thread_local std::vector<DesignRow> rows;
  if (scaled.empty()) return std::nullopt;

  const std::array<bool, kTerms> used = termsInUse(scaled);
  std::array<std::size_t, kTerms> terms{};
  std::size_t n = 0;
  for (std::size_t t = 0; t < kTerms; ++t) {
    if (used[t]) terms[n++] = t;
  }
  designRows(scaled, used, terms, n, rows);
  weights.resize(scaled.size());
  for (std::size_t i = 0; i < scaled.size(); ++i) weights[i] = scaled[i].near;
  Terms b{};
  visited += 2 * scaled.size();
  if (!weightedFit(rows, weights, used, terms, n, b)) return std::nullopt;

  residuals.resize(scaled.size());
  magnitudes.resize(scaled.size());
  for (int step = 0; step < kMostSteps; ++step) {
    visited += scaled.size();
    for (std::size_t i = 0; i < scaled.size(); ++i) {
      residuals[i] = scaled[i].speed - predicted(b, scaled[i]);
      magnitudes[i] = std::fabs(residuals[i]);
    }
    const double scale = std::max(1.4826 * medianOf(magnitudes), kSmallestScale);
    for (std::size_t i = 0; i < scaled.size(); ++i) {
      double robust = 1;
      if (step < kHuberSteps) {
        const double u = std::fabs(residuals[i]) / (kHuber * scale);
        robust = u <= 1 ? 1 : 1 / u;
      } else {
        const double u = residuals[i] / (kBiweight * scale);
        robust = std::fabs(u) < 1 ? (1 - u * u) * (1 - u * u) : 0;
      }
      weights[i] = scaled[i].near * robust;
    }
    Terms next{};
    if (!weightedFit(rows, weights, used, terms, n, next)) break;
    double change = 0;
    for (std::size_t t = 0; t < kTerms; ++t) change = std::max(change, std::fabs(next[t] - b[t]));
    b = next;
    if (change < kSettled && step >= kHuberSteps) break;
  }
  if (!std::isfinite(b[0])) return std::nullopt;
  return b;
}

Scaled scaledPoint(double windSpeed, double windAngle, double boatSpeed, double gridWind,
                   double gridAngle) {
  Scaled s;
  s.x = (windSpeed - gridWind) / kWindSpeedStep;
  s.y = (windAngle - gridAngle) / kAngleStep;
  s.speed = boatSpeed;
  s.near = tricube(s.x) * tricube(s.y);
  return s;
}

// The points of a cell and of the eight around it that have a distance weight at the cell's
// grid point, and how many of them are the cell's own.
std::size_t gatherAround(const CellEvidence &evidence, int column, int row,
                         std::vector<Scaled> &around) {
  const double gridWind = columnTws(column);
  const double gridAngle = rowAngle(row);
  std::size_t inCell = 0;
  around.clear();
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      for (const EvidencePoint &p : evidence.pointsOf(c, r)) {
        const Scaled s = scaledPoint(p.windSpeed, static_cast<double>(p.windAngle), p.boatSpeed,
                                     gridWind, gridAngle);
        if (s.near <= 0) continue;
        if (c == column && r == row) ++inCell;
        around.push_back(s);
      }
    }
  }
  return inCell;
}

bool enoughEvidence(std::size_t inCell, std::size_t around) {
  return inCell >= kMinPointsInCell && around >= kMinPointsAround;
}

double biweightOf(double residual, double scale) {
  const double u = residual / (kBiweight * scale);
  return std::fabs(u) < 1 ? (1 - u * u) * (1 - u * u) : 0;
}

}  // namespace

std::optional<double> fitAtGridPoint(std::span<const FitPoint> points, double gridWind,
                                     double gridAngle) {
  thread_local std::vector<Scaled> scaled;
  scaled.clear();
  for (const FitPoint &p : points) {
    const Scaled s = scaledPoint(p.windSpeed, p.windAngle, p.boatSpeed, gridWind, gridAngle);
    if (s.near > 0 && std::isfinite(s.speed)) scaled.push_back(s);
  }
  std::uint64_t visited = 0;
  const auto b = robustFit(scaled, visited);
  if (!b) return std::nullopt;
  return (*b)[0];
}

std::optional<double> estimateCell(const CellEvidence &evidence, int column, int row) {
  thread_local std::vector<Scaled> around;
  const std::size_t inCell = gatherAround(evidence, column, row, around);
  if (!enoughEvidence(inCell, around.size())) return std::nullopt;
  std::erase_if(around, [](const Scaled &s) { return !std::isfinite(s.speed); });
  std::uint64_t visited = 0;
  const auto b = robustFit(around, visited);
  if (!b || !((*b)[0] > 0)) return std::nullopt;
  return (*b)[0];
}

// What a cell's fit keeps between two full fits. Everything in it is a sum over the points
// around the cell, so that a point joining or leaving changes it in constant time:
// - the counts and sums that decide the evidence and the slopes in use;
// - the weighted sums of the normal equations over every term, each point weighted by its
//   distance weight times its biweight against the last full fit (its coefficients and its
//   residual scale), which a later point cannot change.
struct CellFits::State {
  bool valid = false;         // the sums follow the evidence
  bool fitted = false;        // the last full fit gave coefficients
  std::size_t inCell = 0;     // points with a distance weight: the cell's own
  std::size_t around = 0;     //                                 all
  std::size_t atFullFit = 0;  // points around at the last full fit
  std::size_t changes = 0;    // points that joined or left since
  Terms reference{};          // the last full fit
  double scale = 0;           // its residual scale, knots
  // Per axis (x, y): points on either side and their distance-weighted reach, and the
  // distance-weighted sums for the spread.
  std::array<std::size_t, 4> sideCount{};  // x above, x below, y above (wider), y below
  std::array<double, 4> sideReach{};
  std::array<double, 4> sideWeight{};
  std::size_t central = 0;
  double weight = 0;
  std::array<double, 2> sum{};
  std::array<double, 2> squares{};
  // Normal equations over the five terms and the speed.
  std::array<std::array<double, kTerms>, kTerms> normal{};
  Terms right{};
};

namespace {

// Adds (sign +1) or takes away (sign -1) one point's share of the sums.
void account(CellFits::State &state, const Scaled &p, bool own, double sign) {
  const auto count = [sign](std::size_t &n) {
    if (sign > 0) {
      ++n;
    } else if (n > 0) {
      --n;
    }
  };
  count(state.around);
  if (own) count(state.inCell);
  const std::array<double, 2> offsets{p.x, p.y};
  for (std::size_t axis = 0; axis < 2; ++axis) {
    const double v = offsets[axis];
    if (v > 0 || v < 0) {
      const std::size_t side = 2 * axis + (v > 0 ? 0 : 1);
      count(state.sideCount[side]);
      state.sideReach[side] += sign * p.near * std::fabs(v);
      state.sideWeight[side] += sign * p.near;
    }
    state.sum[axis] += sign * p.near * v;
    state.squares[axis] += sign * p.near * v * v;
  }
  if (std::fabs(p.x) <= 0.5 && std::fabs(p.y) <= 0.5) count(state.central);
  state.weight += sign * p.near;
  if (!state.fitted) return;
  const double w = sign * p.near * biweightOf(p.speed - predicted(state.reference, p), state.scale);
  if (w == 0) return;
  // Only the terms that are not 0 add anything (see DesignRow): at most three of the five.
  const Terms z = termsOf(p);
  std::array<std::size_t, kTerms> live{};
  std::size_t lives = 0;
  for (std::size_t a = 0; a < kTerms; ++a) {
    if (z[a] != 0) live[lives++] = a;
  }
  for (std::size_t i = 0; i < lives; ++i) {
    const std::size_t a = live[i];
    const double wz = w * z[a];
    for (std::size_t j = 0; j < lives; ++j) state.normal[a][live[j]] += wz * z[live[j]];
    state.right[a] += wz * p.speed;
  }
}

// The slopes in use, as termsInUse decides them, from the sums.
std::array<bool, kTerms> termsInUse(const CellFits::State &state) {
  const auto side = [&state](std::size_t s) {
    return state.sideCount[s] >= kSidePoints && state.sideWeight[s] > 0 &&
           state.sideReach[s] / state.sideWeight[s] >= kSmallestSpread;
  };
  const auto spread = [&state](std::size_t axis) {
    if (!(state.weight > 0)) return false;
    const double mean = state.sum[axis] / state.weight;
    const double variance = std::max(state.squares[axis] / state.weight - mean * mean, 0.0);
    return std::sqrt(variance) >= kSmallestSpread;
  };
  std::array<bool, kTerms> used{true, false, false, false, false};
  const auto axis = [&](std::size_t a, Term above, Term below) {
    if (state.central >= kSidePoints && side(2 * a) && side(2 * a + 1)) {
      used[above] = used[below] = true;
    } else if (spread(a)) {
      used[above] = true;
    }
  };
  axis(0, kAbove, kBelow);
  axis(1, kWider, kNarrower);
  return used;
}

// The fit from the sums: the normal equations of the terms in use, a side without a slope of
// its own sharing the other side's.
std::optional<Terms> fitFromSums(const CellFits::State &state) {
  const std::array<bool, kTerms> used = termsInUse(state);
  // Each term in use is a sum of raw terms: its own, and the other side's when that side
  // shares its slope (at most two).
  std::array<std::size_t, kTerms> terms{};
  std::array<std::array<std::size_t, 2>, kTerms> raw{};
  std::array<std::size_t, kTerms> raws{};
  const auto partner = [](std::size_t t) -> std::size_t {
    switch (t) {
      case kAbove:
        return kBelow;
      case kBelow:
        return kAbove;
      case kWider:
        return kNarrower;
      case kNarrower:
        return kWider;
      default:
        return kLevel;
    }
  };
  std::size_t n = 0;
  for (std::size_t t = 0; t < kTerms; ++t) {
    if (!used[t]) continue;
    raw[n][0] = t;
    raws[n] = 1;
    const std::size_t other = partner(t);
    if (other != kLevel && !used[other]) raw[n][raws[n]++] = other;
    terms[n++] = t;
  }
  std::array<std::array<double, kTerms + 1>, kTerms> m{};
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      double v = 0;
      for (std::size_t i = 0; i < raws[a]; ++i) {
        for (std::size_t j = 0; j < raws[b]; ++j) v += state.normal[raw[a][i]][raw[b][j]];
      }
      m[a][b] = v;
    }
    double r = 0;
    for (std::size_t i = 0; i < raws[a]; ++i) r += state.right[raw[a][i]];
    m[a][n] = r;
  }
  Terms b{};
  if (!solveNormal(m, terms, n, used, b) || !std::isfinite(b[0])) return std::nullopt;
  return b;
}

}  // namespace

// The states are made with the first estimate asked for, as the points are.
CellFits::CellFits() = default;
CellFits::~CellFits() = default;

CellFits::State *CellFits::stateOf(int column, int row) {
  if (column < 1 || column > kPolarColumns || row < 1 || row > kPolarRows) return nullptr;
  if (states_.empty()) states_.resize(static_cast<std::size_t>(kPolarCells));
  return &states_[static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1))];
}

void CellFits::reset() {
  for (State &state : states_) state = State{};
  evidence_ = nullptr;
  revision_ = 0;
}

void CellFits::follow(const CellEvidence &evidence) {
  if (evidence_ == &evidence && revision_ == evidence.revision()) return;
  reset();
  evidence_ = &evidence;
  revision_ = evidence.revision();
}

void CellFits::changed(const CellEvidence &evidence, const EvidencePoint &added,
                       const EvidencePoint *left) {
  if (evidence_ != &evidence || revision_ + 1 != evidence.revision()) {
    follow(evidence);
    return;
  }
  revision_ = evidence.revision();
  for (int c = added.column - 1; c <= added.column + 1; ++c) {
    for (int r = added.row - 1; r <= added.row + 1; ++r) {
      State *state = stateOf(c, r);
      if (state == nullptr || !state->valid) continue;
      const double gridWind = columnTws(c);
      const double gridAngle = rowAngle(r);
      const bool own = c == added.column && r == added.row;
      const auto apply = [&](const EvidencePoint &p, double sign) {
        const Scaled s = scaledPoint(p.windSpeed, static_cast<double>(p.windAngle), p.boatSpeed,
                                     gridWind, gridAngle);
        if (!(s.near > 0) || !std::isfinite(s.speed)) return;
        ++work_;
        account(*state, s, own, sign);
        ++state->changes;
      };
      apply(added, 1);
      if (left != nullptr) apply(*left, -1);
    }
  }
}

std::optional<double> CellFits::estimate(const CellEvidence &evidence, int column, int row) {
  follow(evidence);
  State *state = stateOf(column, row);
  if (state == nullptr) return std::nullopt;
  // A full fit again once twice as many points have changed around as the last one had: its
  // cost, spread over the points that came since, stays the same per point however many points
  // the cell has. Below kFewPoints every estimate is a full fit, which costs little there.
  const bool due = !state->valid || state->atFullFit < kFewPoints ||
                   state->changes > 2 * state->atFullFit ||
                   (!state->fitted && enoughEvidence(state->inCell, state->around));
  if (!due) {
    if (!enoughEvidence(state->inCell, state->around)) return std::nullopt;
    const auto b = fitFromSums(*state);
    if (!b || !((*b)[0] > 0)) return std::nullopt;
    return (*b)[0];
  }

  thread_local std::vector<Scaled> around;
  const std::size_t inCell = gatherAround(evidence, column, row, around);
  const bool enough = enoughEvidence(inCell, around.size());
  std::erase_if(around, [](const Scaled &s) { return !std::isfinite(s.speed); });
  work_ += around.size();
  *state = State{};
  state->valid = true;
  std::optional<Terms> fit;
  if (enough) fit = robustFit(around, work_);
  if (fit) {
    // The residual scale of the fit, which weighs every later point against it.
    thread_local std::vector<double> magnitudes;
    magnitudes.resize(around.size());
    for (std::size_t i = 0; i < around.size(); ++i) {
      magnitudes[i] = std::fabs(around[i].speed - predicted(*fit, around[i]));
    }
    work_ += around.size();
    state->fitted = true;
    state->reference = *fit;
    state->scale = std::max(1.4826 * medianOf(magnitudes), kSmallestScale);
  }
  // The sums count every point around; own is told by the points of the cell itself.
  const double gridWind = columnTws(column);
  const double gridAngle = rowAngle(row);
  for (const EvidencePoint &p : evidence.pointsOf(column, row)) {
    const Scaled s = scaledPoint(p.windSpeed, static_cast<double>(p.windAngle), p.boatSpeed,
                                 gridWind, gridAngle);
    if (s.near > 0 && std::isfinite(s.speed)) account(*state, s, true, 1);
  }
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (c == column && r == row) continue;
      for (const EvidencePoint &p : evidence.pointsOf(c, r)) {
        const Scaled s = scaledPoint(p.windSpeed, static_cast<double>(p.windAngle), p.boatSpeed,
                                     gridWind, gridAngle);
        if (s.near > 0 && std::isfinite(s.speed)) account(*state, s, false, 1);
      }
    }
  }
  state->atFullFit = state->around;
  state->changes = 0;
  if (!fit || !((*fit)[0] > 0)) return std::nullopt;
  return (*fit)[0];
}

}  // namespace halvane
