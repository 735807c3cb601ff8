#include "polar/cellestimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace halvane {

namespace {

constexpr double kReach = 2.0;            // cells: where the distance weight reaches 0
constexpr double kHuber = 1.345;          // tuning constants for 95 % efficiency
constexpr double kBiweight = 4.685;
constexpr int kHuberSteps = 3;
constexpr int kMostSteps = 10;
constexpr double kSettled = 1e-6;           // knots: a step that changes the fit less is the last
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

double medianOf(std::vector<double> &values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  return (upper + *std::max_element(values.begin(),
                                    values.begin() + static_cast<std::ptrdiff_t>(middle))) /
         2;
}

// The terms of the local model: a level, and a slope on either side of the grid point for
// the wind speed and for the angle, since the polar may bend there.
enum Term : std::size_t { kLevel, kAbove, kBelow, kWider, kNarrower, kTerms };
using Terms = std::array<double, kTerms>;

Terms termsOf(const Scaled &p) {
  return {1, std::max(p.x, 0.0), std::min(p.x, 0.0), std::max(p.y, 0.0), std::min(p.y, 0.0)};
}

// Weighted least squares of the speed on the terms in use, by Gaussian elimination with
// partial pivoting; the coefficients of terms not in use are 0. When a side's slope is not in
// use but the other side's is, that slope serves both sides. Returns false when the system is
// singular.
bool weightedFit(const std::vector<Scaled> &points, const std::vector<double> &weights,
                 const std::array<bool, kTerms> &used, Terms &coefficients) {
  // A side whose own slope is not in use shares the other side's: its offsets join that term.
  const auto design = [&used](const Scaled &p) {
    Terms z = termsOf(p);
    if (!used[kAbove] && used[kBelow]) z[kBelow] += z[kAbove];
    if (!used[kBelow] && used[kAbove]) z[kAbove] += z[kBelow];
    if (!used[kWider] && used[kNarrower]) z[kNarrower] += z[kWider];
    if (!used[kNarrower] && used[kWider]) z[kWider] += z[kNarrower];
    return z;
  };
  std::array<std::size_t, kTerms> terms{};
  std::size_t n = 0;
  for (std::size_t t = 0; t < kTerms; ++t) {
    if (used[t]) terms[n++] = t;
  }
  std::array<std::array<double, kTerms + 1>, kTerms> m{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double w = weights[i];
    if (w <= 0) continue;
    const Terms z = design(points[i]);
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) m[a][b] += w * z[terms[a]] * z[terms[b]];
      m[a][n] += w * z[terms[a]] * points[i].speed;
    }
  }
  const double scale = m[0][0];
  if (!(scale > 0)) return false;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    }
    std::swap(m[c], m[pivot]);
    const double p = m[c][c];
    if (std::fabs(p) <= 1e-12 * scale) return false;
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / p;
      for (std::size_t k = c; k <= n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  coefficients = {};
  for (std::size_t a = 0; a < n; ++a) coefficients[terms[a]] = m[a][n] / m[a][a];
  if (!used[kAbove] && used[kBelow]) coefficients[kAbove] = coefficients[kBelow];
  if (!used[kBelow] && used[kAbove]) coefficients[kBelow] = coefficients[kAbove];
  if (!used[kWider] && used[kNarrower]) coefficients[kWider] = coefficients[kNarrower];
  if (!used[kNarrower] && used[kWider]) coefficients[kNarrower] = coefficients[kWider];
  return true;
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

}  // namespace

std::optional<double> fitAtGridPoint(std::span<const FitPoint> points, double gridWind,
                                     double gridAngle) {
  // Working lists kept from fit to fit, so that a fit allocates nothing once they have grown.
  thread_local std::vector<Scaled> scaled;
  thread_local std::vector<double> weights;
  thread_local std::vector<double> residuals;
  thread_local std::vector<double> magnitudes;
  scaled.clear();
  for (const FitPoint &p : points) {
    Scaled s;
    s.x = (p.windSpeed - gridWind) / kWindSpeedStep;
    s.y = (p.windAngle - gridAngle) / kAngleStep;
    s.speed = p.boatSpeed;
    s.near = tricube(s.x) * tricube(s.y);
    if (s.near > 0 && std::isfinite(s.speed)) scaled.push_back(s);
  }
  if (scaled.empty()) return std::nullopt;

  const std::array<bool, kTerms> used = termsInUse(scaled);
  weights.resize(scaled.size());
  for (std::size_t i = 0; i < scaled.size(); ++i) weights[i] = scaled[i].near;
  Terms b{};
  if (!weightedFit(scaled, weights, used, b)) return std::nullopt;

  residuals.resize(scaled.size());
  magnitudes.resize(scaled.size());
  for (int step = 0; step < kMostSteps; ++step) {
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
    if (!weightedFit(scaled, weights, used, next)) break;
    double change = 0;
    for (std::size_t t = 0; t < kTerms; ++t) change = std::max(change, std::fabs(next[t] - b[t]));
    b = next;
    if (change < kSettled && step >= kHuberSteps) break;
  }
  if (!std::isfinite(b[0])) return std::nullopt;
  return b[0];
}

std::optional<double> estimateCell(const CellEvidence &evidence, int column, int row) {
  const double gridWind = columnTws(column);
  const double gridAngle = rowAngle(row);
  std::size_t inCell = 0;
  thread_local std::vector<FitPoint> around;
  around.clear();
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      for (const EvidencePoint &p : evidence.pointsOf(c, r)) {
        const FitPoint point{p.windSpeed, static_cast<double>(p.windAngle), p.boatSpeed};
        const double near = tricube((point.windSpeed - gridWind) / kWindSpeedStep) *
                            tricube((point.windAngle - gridAngle) / kAngleStep);
        if (near <= 0) continue;
        if (c == column && r == row) ++inCell;
        around.push_back(point);
      }
    }
  }
  if (inCell < kMinPointsInCell || around.size() < kMinPointsAround) return std::nullopt;
  const auto estimate = fitAtGridPoint(around, gridWind, gridAngle);
  if (!estimate || !(*estimate > 0)) return std::nullopt;
  return estimate;
}

}  // namespace halvane
