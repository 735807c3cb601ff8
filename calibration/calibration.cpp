#include "calibration/calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <tuple>

#include "measure/median.h"
#include "nmea/GPS.h"

namespace halvane {

namespace {

using Vector = std::complex<double>;  // east, north

constexpr double kMovingSpeed = 1;         // knots through the water
constexpr double kSteadyTurnRate = 3;      // degrees a second
constexpr double kLongestGap = 5;          // seconds between two samples of one stretch
constexpr double kWindowSeconds = 600;     // a window of the speedo fit
constexpr int kFewestInWindow = 60;        // at one sample a second; fewer for sparser logs
constexpr double kSeveralHeadings = 0.05;  // heading spread of a window, share of |U|^2
constexpr double kPointSeconds = 10;       // one point of the rotation fit
constexpr int kFewestInPoint = 7;
constexpr double kBeforeFrom = 75, kBeforeTo = 15;  // seconds before a change of side
constexpr double kAfterFrom = 30, kAfterTo = 90;    // seconds after it
constexpr int kFewestSteady = 30;
constexpr std::size_t kPlotPoints = 400;

// The fewest samples of a window, a point and a side of a manoeuvre, for the log's rate of
// samples: a log whose GPS sends every two seconds has half as many in the same time.
struct Fewest {
  std::size_t inWindow = kFewestInWindow;
  int inPoint = kFewestInPoint;
  std::size_t steady = kFewestSteady;
};

Fewest fewestFor(const std::vector<CalibrationSample> &s) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const double gap = s[i].time - s[i - 1].time;
    if (s[i].segment == s[i - 1].segment && gap > 0) gaps.push_back(gap);
  }
  double rate = 1;
  if (!gaps.empty()) {
    const auto mid = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), mid, gaps.end());
    rate = std::clamp(1 / *mid, 0.2, 1.0);
  }
  Fewest f;
  f.inWindow = static_cast<std::size_t>(std::ceil(kFewestInWindow * rate));
  f.inPoint = std::max(3, static_cast<int>(std::ceil(kFewestInPoint * rate)));
  f.steady = static_cast<std::size_t>(std::ceil(kFewestSteady * rate));
  return f;
}

double wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}
double wrap180(double a) {
  a = wrap360(a);
  return a > 180 ? a - 360 : a;
}

bool known(double v) { return !std::isnan(v); }

// The robust scale of residuals: 1.4826 times their median distance from 0.
double robustScale(const std::vector<double> &residuals) {
  return 1.4826 * medianMagnitude(residuals);
}

double huberWeight(double residual, double scale) {
  const double limit = 1.5 * std::max(scale, 1e-9);
  return std::fabs(residual) <= limit ? 1 : limit / std::fabs(residual);
}

// Every sample's steadiness: the direction the boat points (compass, else GPS course, else the
// apparent wind, whose turns show a manoeuvre as well) turned less than 3 degrees a second over
// the five seconds around it, and every neighbour within five seconds did so too.
std::vector<bool> steadySamples(const std::vector<CalibrationSample> &s) {
  const std::size_t n = s.size();
  const auto direction = [&](std::size_t i) {
    if (known(s[i].heading)) return s[i].heading;
    if (known(s[i].cog)) return s[i].cog;
    return s[i].awa;
  };
  std::vector<double> rate(n, kNoReading);
  for (std::size_t i = 2; i + 2 < n; ++i) {
    const std::size_t a = i - 2, b = i + 2;
    const double dt = s[b].time - s[a].time;
    if (s[a].segment != s[b].segment || dt <= 0 || dt > 4 * kLongestGap) continue;
    const double da = direction(a), db = direction(b);
    if (!known(da) || !known(db)) continue;
    rate[i] = std::fabs(wrap180(db - da)) / dt;
  }
  std::vector<bool> steady(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    bool ok = known(rate[i]);
    for (std::size_t j = i >= 5 ? i - 5 : 0; ok && j < std::min(n, i + 6); ++j) {
      if (s[j].segment != s[i].segment || std::fabs(s[j].time - s[i].time) > 5) continue;
      ok = known(rate[j]) && rate[j] < kSteadyTurnRate;
    }
    steady[i] = ok;
  }
  return steady;
}

Vector along(double speed, double degrees) {
  const double r = degreesToRadians(degrees);
  return {speed * std::sin(r), speed * std::cos(r)};
}

// ---- The speedo factor ----

struct SpeedWindow {
  std::vector<std::size_t> samples;
  Vector z{1, 0};
  Vector current{0, 0};
  double sxx = 0;
  Vector sxy{0, 0};
  double residualSquares = 0;
};

// Fits V = z U + C over the window's samples; drops the samples whose residual lies far
// beyond the others' and fits again.
void fitWindow(const std::vector<CalibrationSample> &s, SpeedWindow &w, const Fewest &fewest) {
  for (int pass = 0; pass < 2; ++pass) {
    Vector meanU{0, 0}, meanV{0, 0};
    for (const std::size_t i : w.samples) {
      meanU += along(s[i].stw, s[i].heading);
      meanV += along(s[i].sog, s[i].cog);
    }
    const double n = static_cast<double>(w.samples.size());
    meanU /= n;
    meanV /= n;
    w.sxx = 0;
    w.sxy = {0, 0};
    for (const std::size_t i : w.samples) {
      const Vector du = along(s[i].stw, s[i].heading) - meanU;
      const Vector dv = along(s[i].sog, s[i].cog) - meanV;
      w.sxx += std::norm(du);
      w.sxy += std::conj(du) * dv;
    }
    w.z = w.sxx > 0 ? w.sxy / w.sxx : Vector{1, 0};
    w.current = meanV - w.z * meanU;
    std::vector<double> residuals;
    residuals.reserve(w.samples.size());
    for (const std::size_t i : w.samples) {
      residuals.push_back(
          std::abs(along(s[i].sog, s[i].cog) - w.z * along(s[i].stw, s[i].heading) - w.current));
    }
    w.residualSquares = 0;
    for (const double r : residuals) w.residualSquares += r * r;
    if (pass == 1) break;
    const double limit = 4 * robustScale(residuals) + 0.05;
    std::vector<std::size_t> kept;
    for (std::size_t k = 0; k < w.samples.size(); ++k) {
      if (residuals[k] <= limit) kept.push_back(w.samples[k]);
    }
    if (kept.size() < fewest.inWindow || kept.size() == w.samples.size()) {
      break;
    }
    w.samples = std::move(kept);
  }
}

void findFactor(const std::vector<CalibrationSample> &s, const std::vector<bool> &steady,
                const CalibrationLogContents &contents, const Fewest &fewest,
                CalibrationResult &result) {
  Estimate &e = result.factor;
  if (contents.speedo == 0) {
    e.why = "the logs hold no speedo speed (VHW)";
    return;
  }
  if (contents.heading == 0) {
    e.why =
        "the logs hold no compass heading (HDG): without it the speed through the water "
        "has no direction to set against the GPS track";
    return;
  }
  if (contents.gps == 0) {
    e.why = "the logs hold no GPS speed and course (RMC or VTG)";
    return;
  }
  std::vector<SpeedWindow> windows;
  SpeedWindow current;
  double start = 0, last = 0;
  int segment = -1;
  std::size_t moving = 0;
  const auto close = [&] {
    if (current.samples.size() >= fewest.inWindow) {
      windows.push_back(std::move(current));
    }
    current = SpeedWindow{};
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const CalibrationSample &x = s[i];
    if (!known(x.stw) || !known(x.heading) || !known(x.sog) || !known(x.cog)) continue;
    if (x.stw <= kMovingSpeed) continue;
    ++moving;
    if (!steady[i]) continue;
    if (x.segment != segment || x.time - start >= kWindowSeconds || x.time - last > 120) {
      close();
      start = x.time;
      segment = x.segment;
    }
    last = x.time;
    current.samples.push_back(i);
  }
  close();
  if (moving < fewest.inWindow) {
    e.why =
        "the boat is at rest in the logs: not a minute of sailing faster than 1 knot "
        "through the water with heading and GPS";
    return;
  }
  std::vector<SpeedWindow> used;
  for (SpeedWindow &w : windows) {
    double meanSquare = 0;
    for (const std::size_t i : w.samples) meanSquare += s[i].stw * s[i].stw;
    meanSquare /= static_cast<double>(w.samples.size());
    fitWindow(s, w, fewest);
    if (w.sxx / static_cast<double>(w.samples.size()) >= kSeveralHeadings * meanSquare) {
      used.push_back(std::move(w));
    }
  }
  if (used.empty()) {
    e.why =
        "the boat held one heading in every window of ten minutes: the speedo factor needs "
        "tacks, gybes or legs on several headings";
    return;
  }
  // All windows together, each by how much its headings tell (sxx), down-weighting the
  // windows whose factor lies far from the others'.
  std::vector<double> weights(used.size(), 1);
  Vector z{1, 0};
  for (int iteration = 0; iteration < 8; ++iteration) {
    Vector sxy{0, 0};
    double sxx = 0;
    for (std::size_t k = 0; k < used.size(); ++k) {
      sxy += weights[k] * used[k].sxy;
      sxx += weights[k] * used[k].sxx;
    }
    z = sxy / sxx;
    std::vector<double> residuals;
    for (const SpeedWindow &w : used) residuals.push_back(std::abs(w.z) - std::abs(z));
    const double scale = robustScale(residuals);
    for (std::size_t k = 0; k < used.size(); ++k) weights[k] = huberWeight(residuals[k], scale);
  }
  e.value = std::abs(z);
  e.used = static_cast<int>(used.size());
  result.headingToTrack = -radiansToDegrees(std::arg(z));
  // Uncertainty: from the residuals of the samples, and from the spread of the windows'
  // factors when there are enough of them; the larger.
  double squares = 0, sxx = 0;
  std::size_t count = 0;
  std::vector<double> spread, currents;
  for (std::size_t k = 0; k < used.size(); ++k) {
    squares += used[k].residualSquares;
    sxx += weights[k] * used[k].sxx;
    count += used[k].samples.size();
    spread.push_back(std::abs(used[k].z) - *e.value);
    currents.push_back(std::abs(used[k].current));
  }
  const double dof =
      std::max(1.0, static_cast<double>(count) - 3.0 * static_cast<double>(used.size()));
  e.uncertainty = std::sqrt(squares / (2 * dof) / sxx);
  if (used.size() >= 5) {
    e.uncertainty =
        std::max(e.uncertainty, robustScale(spread) / std::sqrt(static_cast<double>(used.size())));
  }
  result.current = median(currents);
  // Points for the plot, spread over the whole log.
  std::size_t total = 0;
  for (const SpeedWindow &w : used) total += w.samples.size();
  const std::size_t every = std::max<std::size_t>(1, total / kPlotPoints);
  std::size_t seen = 0;
  for (const SpeedWindow &w : used) {
    for (const std::size_t i : w.samples) {
      if (seen++ % every != 0) continue;
      const Vector water = along(s[i].sog, s[i].cog) - w.current;
      result.speedPoints.push_back({*e.value * s[i].stw, std::abs(water)});
    }
  }
}

// ---- The masthead rotation ----

struct AnglePoint {
  bool starboard = true;
  bool upwind = true;
  int stretch = 0;  // points of one stretch of steady sailing on one side share it
  double aws = 0, stw = 0, folded = 0, awa = 0;
};

// Ten-second points of steady sailing on one side, with their mean raw readings.
std::vector<AnglePoint> anglePoints(const std::vector<CalibrationSample> &s,
                                    const std::vector<bool> &steady, const Fewest &fewest) {
  std::vector<AnglePoint> points;
  std::size_t i = 0;
  std::size_t lastEnd = 0;
  int stretch = 0;
  while (i < s.size()) {
    const auto usable = [&](std::size_t k) {
      return steady[k] && known(s[k].awa) && known(s[k].aws) && known(s[k].stw) &&
             s[k].stw > kMovingSpeed && s[k].aws > 2 && s[k].awa != 0;
    };
    if (!usable(i)) {
      ++i;
      continue;
    }
    const bool starboard = s[i].awa > 0;
    double aws = 0, stw = 0, awa = 0;
    std::size_t j = i;
    int n = 0;
    while (j < s.size() && usable(j) && (s[j].awa > 0) == starboard &&
           s[j].segment == s[i].segment && s[j].time - s[i].time < kPointSeconds &&
           (j == i || s[j].time - s[j - 1].time <= kLongestGap)) {
      aws += s[j].aws;
      stw += s[j].stw;
      awa += s[j].awa;
      ++n;
      ++j;
    }
    if (n >= fewest.inPoint) {
      AnglePoint p;
      p.starboard = starboard;
      // A point that does not follow straight on from the one before, on the same side,
      // starts a stretch of its own.
      if (points.empty() || i != lastEnd || points.back().starboard != starboard) ++stretch;
      p.stretch = stretch;
      p.aws = aws / n;
      p.stw = stw / n;
      p.awa = awa / n;
      p.folded = std::fabs(p.awa);
      p.upwind = p.folded < 90;
      points.push_back(p);
      lastEnd = j;
    }
    i = std::max(j, i + 1);
  }
  return points;
}

enum class Course { Upwind, Downwind };

// What is left of the rotation once the correction is taken off, by one way of pairing the
// tacks on one course.
struct SideFit {
  std::optional<double> rotation;
  double uncertainty = 0;
  int matched = 0;  // points matched on the other tack
};

// Solves the symmetric system a x = b in place (Gaussian elimination with pivoting); false
// when it is singular.
template <std::size_t N>
bool solve(std::array<std::array<double, N>, N> &a, std::array<double, N> &b) {
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < N; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (std::size_t row = col + 1; row < N; ++row) {
      const double f = a[row][col] / a[col][col];
      for (std::size_t k = col; k < N; ++k) a[row][k] -= f * a[col][k];
      b[row] -= f * b[col];
    }
  }
  for (std::size_t col = N; col-- > 0;) {
    for (std::size_t k = col + 1; k < N; ++k) b[col] -= a[col][k] * b[k];
    b[col] /= a[col][col];
  }
  return true;
}

// Estimates of one quantity combined by their variances, starting from their median and
// down-weighting one far from the others; the value and the uncertainty of the combination.
std::pair<double, double> combineRobustly(const std::vector<double> &estimates,
                                          const std::vector<double> &variances) {
  double r = median(estimates);
  double total = 0;
  for (int iteration = 0; iteration < 8; ++iteration) {
    double sum = 0;
    total = 0;
    for (std::size_t k = 0; k < estimates.size(); ++k) {
      const double w = huberWeight((estimates[k] - r) / std::sqrt(variances[k]), 1) / variances[k];
      sum += w * estimates[k];
      total += w;
    }
    r = sum / total;
  }
  return {r, std::sqrt(1 / total)};
}

// The points of one course as the correction sees them: the range is judged on the angle as
// corrected, so that its bounds cut both tacks alike.
struct CoursePoint {
  double aws, stw, folded, side;
  int stretch;
};

std::vector<CoursePoint> coursePoints(const std::vector<AnglePoint> &points,
                                      const InstrumentCorrection &correction, Course course) {
  std::vector<CoursePoint> out;
  for (const AnglePoint &p : points) {
    const double turned = wrap180(p.awa - correction.rotation);
    const double folded = std::fabs(turned);
    const bool inRange =
        course == Course::Upwind ? folded > 15 && folded < 70 : folded > 110 && folded < 165;
    if (!inRange) continue;
    out.push_back({p.aws, p.stw * correction.factor, folded, turned > 0 ? 1.0 : -1.0, p.stretch});
  }
  return out;
}

// Within a band of apparent wind speed (2 knots), the folded angle is fitted as a smooth
// function of the apparent wind speed and the boat speed (a quadratic surface) plus the
// rotation times the side (+1 starboard, -1 port): at like wind and boat speed the two tacks
// differ by twice the rotation. The bands' rotations are combined by their uncertainties,
// down-weighting a band far from the others; the uncertainty from the bands' own, or from
// their spread when there are several and it is larger.
SideFit bandFit(const std::vector<AnglePoint> &points, const InstrumentCorrection &correction,
                Course course) {
  std::map<long, std::vector<CoursePoint>> bands;
  for (const CoursePoint &p : coursePoints(points, correction, course)) {
    bands[std::lround(p.aws / 2)].push_back(p);
  }
  std::vector<double> estimates, variances;
  SideFit fit;
  for (const auto &[key, band] : bands) {
    int starboard = 0, port = 0;
    double ma = 0, ms = 0;
    for (const CoursePoint &p : band) {
      (p.side > 0 ? starboard : port) += 1;
      ma += p.aws;
      ms += p.stw;
    }
    if (starboard < 3 || port < 3) continue;
    const double n = static_cast<double>(band.size());
    ma /= n;
    ms /= n;
    constexpr std::size_t kTerms = 6;
    const auto terms = [&](const CoursePoint &p) {
      const double a = p.aws - ma, v = p.stw - ms;
      return std::array<double, kTerms>{1, a, v, v * v, a * v, p.side};
    };
    std::array<std::array<double, kTerms>, kTerms> normal{};
    std::array<double, kTerms> right{};
    for (const CoursePoint &p : band) {
      const auto t = terms(p);
      for (std::size_t i = 0; i < kTerms; ++i) {
        for (std::size_t j = 0; j < kTerms; ++j) normal[i][j] += t[i] * t[j];
        right[i] += t[i] * p.folded;
      }
    }
    // A little ridge on the shape terms: a band where the speeds do not vary (a single
    // stretch on each tack) still gives its difference.
    for (std::size_t i = 1; i + 1 < kTerms; ++i) normal[i][i] += 1e-6 * n + 1e-9;
    auto inverseRow = normal;
    std::array<double, kTerms> coefficients = right;
    if (!solve(normal, coefficients)) continue;
    // The variance of the side's coefficient: the last diagonal element of the inverse.
    std::array<double, kTerms> unit{};
    unit[kTerms - 1] = 1;
    if (!solve(inverseRow, unit)) continue;
    double squares = 0;
    for (const CoursePoint &p : band) {
      const auto t = terms(p);
      double predicted = 0;
      for (std::size_t i = 0; i < kTerms; ++i) predicted += coefficients[i] * t[i];
      squares += (p.folded - predicted) * (p.folded - predicted);
    }
    const double dof = std::max(1.0, n - static_cast<double>(kTerms));
    estimates.push_back(coefficients[kTerms - 1]);
    variances.push_back(std::max(unit[kTerms - 1] * squares / dof, 1e-6));
    fit.matched += std::min(starboard, port);
  }
  if (estimates.empty()) return fit;
  auto [value, uncertainty] = combineRobustly(estimates, variances);
  if (estimates.size() >= 3) {
    // The stretches of one band are not independent of each other: the bands' spread.
    double squares = 0, total = 0;
    for (std::size_t k = 0; k < estimates.size(); ++k) {
      const double w =
          huberWeight((estimates[k] - value) / std::sqrt(variances[k]), 1) / variances[k];
      squares += w * (estimates[k] - value) * (estimates[k] - value);
      total += w;
    }
    const double m = static_cast<double>(estimates.size());
    uncertainty = std::max(uncertainty, std::sqrt(squares / total / (m - 1)));
  }
  fit.rotation = value;
  fit.uncertainty = uncertainty;
  return fit;
}

// The same comparison made locally: the points fall into cells of 1 knot of apparent wind by
// half a knot of boat speed, and within each cell that holds two stretches or more on each
// tack the folded angle is fitted as a plane in the two speeds plus the rotation times the
// side. A cell's uncertainty counts each stretch as one piece of evidence (the points of one
// stretch share its wind and its helming), and the cells are combined by it, down-weighting
// a cell far from the others. The cells are laid four times, shifted by half a cell each way,
// and the four results averaged, so that no edge of a cell decides. A smooth surface over a
// whole band of wind misses how the angle sailed bends with the speeds, by a different amount
// for every set of legs; a plane over a small cell does not, so this comparison holds steadier
// from one day to the next once the logs are long enough to fill the cells.
SideFit cellFitOnce(const std::vector<CoursePoint> &course, double shiftWind, double shiftSpeed) {
  constexpr double kWindStep = 1, kSpeedStep = 0.5;  // knots
  constexpr std::size_t kFewestStretches = 2;
  std::vector<std::pair<std::pair<long, long>, std::size_t>> keyed;
  keyed.reserve(course.size());
  for (std::size_t k = 0; k < course.size(); ++k) {
    keyed.push_back({{static_cast<long>(std::floor(course[k].aws / kWindStep + shiftWind)),
                      static_cast<long>(std::floor(course[k].stw / kSpeedStep + shiftSpeed))},
                     k});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<double> estimates, variances;
  SideFit fit;
  std::size_t from = 0;
  while (from < keyed.size()) {
    std::size_t to = from;
    while (to < keyed.size() && keyed[to].first == keyed[from].first) ++to;
    std::vector<const CoursePoint *> cell;
    for (std::size_t k = from; k < to; ++k) cell.push_back(&course[keyed[k].second]);
    from = to;
    std::vector<int> starboardStretches, portStretches;
    for (const CoursePoint *p : cell) {
      (p->side > 0 ? starboardStretches : portStretches).push_back(p->stretch);
    }
    for (auto *list : {&starboardStretches, &portStretches}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    if (starboardStretches.size() < kFewestStretches || portStretches.size() < kFewestStretches) {
      continue;
    }
    double ma = 0, ms = 0;
    for (const CoursePoint *p : cell) {
      ma += p->aws;
      ms += p->stw;
    }
    const double n = static_cast<double>(cell.size());
    ma /= n;
    ms /= n;
    constexpr std::size_t kTerms = 4;
    const auto terms = [&](const CoursePoint &p) {
      return std::array<double, kTerms>{1, p.aws - ma, p.stw - ms, p.side};
    };
    std::array<std::array<double, kTerms>, kTerms> normal{};
    std::array<double, kTerms> right{};
    for (const CoursePoint *p : cell) {
      const auto t = terms(*p);
      for (std::size_t i = 0; i < kTerms; ++i) {
        for (std::size_t j = 0; j < kTerms; ++j) normal[i][j] += t[i] * t[j];
        right[i] += t[i] * p->folded;
      }
    }
    // A little ridge on the slopes: a cell whose speeds hardly vary still gives its
    // difference.
    for (std::size_t i = 1; i + 1 < kTerms; ++i) normal[i][i] += 1e-6 * n + 1e-9;
    auto inverse = normal;
    std::array<double, kTerms> coefficients = right;
    if (!solve(normal, coefficients)) continue;
    std::array<double, kTerms> sideRow{};  // the side's row of the inverse
    sideRow[kTerms - 1] = 1;
    if (!solve(inverse, sideRow)) continue;
    // Each point's share of the side's coefficient times its residual, summed by stretch.
    std::map<int, double> byStretch;
    for (const CoursePoint *p : cell) {
      const auto t = terms(*p);
      double predicted = 0, share = 0;
      for (std::size_t i = 0; i < kTerms; ++i) {
        predicted += coefficients[i] * t[i];
        share += sideRow[i] * t[i];
      }
      byStretch[p->stretch] += share * (p->folded - predicted);
    }
    double variance = 0;
    for (const auto &[stretch, sum] : byStretch) variance += sum * sum;
    const double stretches = static_cast<double>(byStretch.size());
    variance *= stretches / (stretches - 1);
    estimates.push_back(coefficients[kTerms - 1]);
    variances.push_back(std::max(variance, 0.01));
    fit.matched += static_cast<int>(std::min(starboardStretches.size(), portStretches.size()));
  }
  if (estimates.empty()) return fit;
  const auto [value, uncertainty] = combineRobustly(estimates, variances);
  fit.rotation = value;
  fit.uncertainty = uncertainty;
  return fit;
}

SideFit cellFit(const std::vector<AnglePoint> &points, const InstrumentCorrection &correction,
                Course course) {
  const std::vector<CoursePoint> onCourse = coursePoints(points, correction, course);
  SideFit fit;
  double sum = 0, uncertainty = 0;
  int grids = 0;
  for (const double shiftWind : {0.0, 0.5}) {
    for (const double shiftSpeed : {0.0, 0.5}) {
      const SideFit one = cellFitOnce(onCourse, shiftWind, shiftSpeed);
      if (!one.rotation) continue;
      sum += *one.rotation;
      uncertainty += one.uncertainty;
      fit.matched = std::max(fit.matched, one.matched);
      ++grids;
    }
  }
  if (grids == 0) return fit;
  fit.rotation = sum / grids;
  fit.uncertainty = uncertainty / grids;
  return fit;
}

using SideFitter = SideFit (*)(const std::vector<AnglePoint> &, const InstrumentCorrection &,
                               Course);

// The rotation one way of pairing finds: each fit gives what is left of the rotation once the
// rotation so far is taken off (the range bounds move with it).
std::optional<std::pair<double, SideFit>> iteratedRotation(const std::vector<AnglePoint> &points,
                                                           SideFitter fitter, Course course,
                                                           InstrumentCorrection c, int iterations) {
  SideFit fit;
  for (int iteration = 0; iteration < iterations; ++iteration) {
    fit = fitter(points, c, course);
    if (!fit.rotation) return std::nullopt;
    c.rotation += *fit.rotation;
    if (std::fabs(*fit.rotation) < 0.01) break;
  }
  return std::pair{c.rotation, fit};
}

struct RotationEstimate {
  double value = 0;
  double uncertainty = 0;
  int matched = 0;
};

// One way of pairing on one course, its uncertainty also judged by leaving out each eighth of
// the log in turn (a jackknife): the points of one stretch of sailing are not independent, and
// how the angle sailed bends with the speeds differs from one set of legs to the next; the
// larger uncertainty is kept. Nothing when the pairing finds nothing, or fails for more than
// two of the eighths.
std::optional<RotationEstimate> jackknifedRotation(const std::vector<AnglePoint> &points,
                                                   SideFitter fitter, Course course,
                                                   const InstrumentCorrection &start) {
  const auto full = iteratedRotation(points, fitter, course, start, 4);
  if (!full) return std::nullopt;
  RotationEstimate e{full->first, full->second.uncertainty, full->second.matched};
  constexpr std::size_t kParts = 8;
  if (points.size() < 10 * kParts) return e;
  std::vector<double> values;
  InstrumentCorrection from = start;
  from.rotation = e.value;
  for (std::size_t part = 0; part < kParts; ++part) {
    std::vector<AnglePoint> rest;
    const std::size_t first = points.size() * part / kParts;
    const std::size_t last = points.size() * (part + 1) / kParts;
    rest.insert(rest.end(), points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
    rest.insert(rest.end(), points.begin() + static_cast<std::ptrdiff_t>(last), points.end());
    if (const auto partial = iteratedRotation(rest, fitter, course, from, 2)) {
      values.push_back(partial->first);
    }
  }
  if (values.size() + 2 < kParts) return std::nullopt;
  const double k = static_cast<double>(values.size());
  double mean = 0;
  for (const double v : values) mean += v / k;
  double squares = 0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  e.uncertainty = std::max(e.uncertainty, std::sqrt(squares * (k - 1) / k));
  return e;
}

// The rotation upwind and downwind, each by the bands and by the cells; the estimates that
// stand are combined by their uncertainties. They rest on the same points, so the combination
// claims no smaller uncertainty than the best of them.
struct RotationFit {
  std::optional<double> rotation;
  double uncertainty = 0;
  int upwind = 0, downwind = 0;  // points matched on the other tack (by the bands)
  // The weight each way of pairing upwind has, for the upwind difference between the tacks.
  double upwindBandWeight = 0, upwindCellWeight = 0;
};

RotationFit fitRotation(const std::vector<AnglePoint> &points, const InstrumentCorrection &start) {
  RotationFit fit;
  double sum = 0, information = 0, best = 0;
  for (const Course course : {Course::Upwind, Course::Downwind}) {
    for (const SideFitter fitter : {&bandFit, &cellFit}) {
      const auto e = jackknifedRotation(points, fitter, course, start);
      if (!e) continue;
      const double w = 1 / std::max(e->uncertainty * e->uncertainty, 1e-6);
      sum += w * e->value;
      information += w;
      best = std::max(best, w);
      if (fitter == &bandFit) (course == Course::Upwind ? fit.upwind : fit.downwind) = e->matched;
      if (course == Course::Upwind) {
        (fitter == &bandFit ? fit.upwindBandWeight : fit.upwindCellWeight) = w;
      }
    }
  }
  if (information == 0 || fit.upwind + fit.downwind < 3) return fit;
  fit.rotation = sum / information;
  fit.uncertainty = std::sqrt(1 / best);
  return fit;
}

// The upwind folded angle, starboard minus port at like wind and boat speed, under a
// correction: twice the rotation left, by the bands and the cells as the fit weighed them.
std::optional<double> upwindDifference(const std::vector<AnglePoint> &points,
                                       const InstrumentCorrection &correction,
                                       const RotationFit &fit) {
  double sum = 0, weights = 0;
  if (const auto band = bandFit(points, correction, Course::Upwind).rotation) {
    const double w = fit.upwindBandWeight > 0 ? fit.upwindBandWeight : 1;
    sum += w * *band;
    weights += w;
  }
  if (fit.upwindCellWeight > 0) {
    if (const auto cell = cellFit(points, correction, Course::Upwind).rotation) {
      sum += fit.upwindCellWeight * *cell;
      weights += fit.upwindCellWeight;
    }
  }
  if (weights == 0) return std::nullopt;
  return 2 * sum / weights;
}

void findRotation(const std::vector<AnglePoint> &points, const CalibrationLogContents &contents,
                  const Fewest &fewest, CalibrationResult &result, RotationFit &fit) {
  Estimate &e = result.rotation;
  if (contents.apparentWind == 0) {
    e.why = "the logs hold no apparent wind (MWV with reference R, or VWR)";
    return;
  }
  if (contents.speedo == 0) {
    e.why = "the logs hold no speedo speed (VHW) to find like boat speeds on both tacks";
    return;
  }
  if (result.moving < fewest.inWindow) {
    e.why = "the boat is at rest in the logs: not a minute of sailing faster than 1 knot";
    return;
  }
  InstrumentCorrection c;
  c.factor = result.factor.value.value_or(1);
  fit = fitRotation(points, c);
  result.upwindPairs = fit.upwind;
  result.downwindPairs = fit.downwind;
  if (!fit.rotation) {
    e.why = "the logs hold no steady sailing on both tacks at like wind and boat speed";
    return;
  }
  e.value = fit.rotation;
  e.uncertainty = fit.uncertainty;
  e.used = fit.upwind + fit.downwind;
}

// ---- The folded wind-angle error ----

double meanDirection(const std::vector<CalibrationSample> &s, const std::vector<std::size_t> &idx,
                     const InstrumentCorrection &c) {
  Vector sum{0, 0};
  for (const std::size_t i : idx) {
    const double d = trueWindDirection(s[i], c);
    if (known(d)) sum += along(1, d);
  }
  return std::abs(sum) > 0 ? wrap360(radiansToDegrees(std::atan2(sum.real(), sum.imag())))
                           : kNoReading;
}

struct ManoeuvreWindows {
  Manoeuvre m;
  std::vector<std::size_t> before, after;
};

std::vector<ManoeuvreWindows> findManoeuvres(const std::vector<CalibrationSample> &s,
                                             const std::vector<bool> &steady,
                                             const Fewest &fewest) {
  std::vector<ManoeuvreWindows> found;
  const auto usable = [&](std::size_t k) {
    return known(s[k].awa) && known(s[k].aws) && known(s[k].stw) && known(s[k].heading);
  };
  double skipUntil = -1e18;
  int skipSegment = -1;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!usable(i) || !usable(i - 1) || s[i].segment != s[i - 1].segment) continue;
    if ((s[i].awa > 0) == (s[i - 1].awa > 0)) continue;
    if (s[i].segment == skipSegment && s[i].time < skipUntil) continue;
    const double t0 = s[i].time;
    skipSegment = s[i].segment;
    skipUntil = t0 + kAfterFrom;
    const bool starboardAfter = s[i].awa > 0;
    ManoeuvreWindows w;
    bool clean = true;
    // The samples around: before on the old side only, after on the new side only.
    std::size_t a = i;
    while (a > 0 && s[a - 1].segment == s[i].segment && s[a - 1].time >= t0 - kBeforeFrom) --a;
    std::size_t b = i;
    while (b + 1 < s.size() && s[b + 1].segment == s[i].segment && s[b + 1].time <= t0 + kAfterTo)
      ++b;
    double foldedBefore = 0, foldedAfter = 0;
    for (std::size_t k = a; k <= b && clean; ++k) {
      const double dt = s[k].time - t0;
      const bool inBefore = dt >= -kBeforeFrom && dt <= -kBeforeTo;
      const bool inAfter = dt >= kAfterFrom && dt <= kAfterTo;
      if (!inBefore && !inAfter) continue;
      if (!usable(k)) continue;
      if ((s[k].awa > 0) != (inAfter ? starboardAfter : !starboardAfter)) clean = false;
      if (!steady[k] || s[k].stw <= kMovingSpeed) continue;
      (inBefore ? w.before : w.after).push_back(k);
      (inBefore ? foldedBefore : foldedAfter) += std::fabs(s[k].awa);
    }
    if (!clean || w.before.size() < fewest.steady || w.after.size() < fewest.steady) {
      continue;
    }
    w.m.time = t0;
    w.m.toStarboard = starboardAfter;
    w.m.foldedBefore = foldedBefore / static_cast<double>(w.before.size());
    w.m.foldedAfter = foldedAfter / static_cast<double>(w.after.size());
    w.m.tack = w.m.foldedBefore + w.m.foldedAfter < 180;
    found.push_back(std::move(w));
  }
  return found;
}

double jumpOf(const std::vector<CalibrationSample> &s, const ManoeuvreWindows &w,
              const InstrumentCorrection &c) {
  const double before = meanDirection(s, w.before, c);
  const double after = meanDirection(s, w.after, c);
  return known(before) && known(after) ? wrap180(after - before) : kNoReading;
}

void findFoldedError(const std::vector<CalibrationSample> &s, const std::vector<bool> &steady,
                     const CalibrationLogContents &contents, const Fewest &fewest,
                     CalibrationResult &result) {
  Estimate &e = result.foldedError;
  if (contents.apparentWind == 0) {
    e.why = "the logs hold no apparent wind (MWV with reference R, or VWR)";
    return;
  }
  if (contents.heading == 0) {
    e.why = "the logs hold no compass heading (HDG) to follow the true wind direction";
    return;
  }
  if (contents.speedo == 0) {
    e.why = "the logs hold no speedo speed (VHW) to work out the true wind";
    return;
  }
  if (result.moving < fewest.inWindow) {
    e.why = "the boat is at rest in the logs: not a minute of sailing faster than 1 knot";
    return;
  }
  const std::vector<ManoeuvreWindows> found = findManoeuvres(s, steady, fewest);
  InstrumentCorrection c;
  c.factor = result.factor.value.value_or(1);
  c.rotation = result.rotation.value.value_or(0);
  // The jump is nearly linear in the error: a few steps of a robust fit of the local slope.
  double error = 0;
  std::vector<double> d, g;
  std::vector<double> weights;
  double scale = 0;
  for (int outer = 0; outer < 3; ++outer) {
    d.clear();
    g.clear();
    InstrumentCorrection at = c, next = c;
    at.foldedError = error;
    next.foldedError = error + 1;
    for (const ManoeuvreWindows &w : found) {
      const double j0 = jumpOf(s, w, at), j1 = jumpOf(s, w, next);
      if (!known(j0) || !known(j1) || std::fabs(j1 - j0) < 0.2) continue;
      d.push_back(j0);
      g.push_back(j1 - j0);
    }
    if (d.size() < 2) break;
    double delta = 0;
    weights.assign(d.size(), 1);
    for (int iteration = 0; iteration < 12; ++iteration) {
      double num = 0, den = 0;
      for (std::size_t k = 0; k < d.size(); ++k) {
        num += weights[k] * g[k] * d[k];
        den += weights[k] * g[k] * g[k];
      }
      delta = -num / den;
      std::vector<double> residuals;
      for (std::size_t k = 0; k < d.size(); ++k) residuals.push_back(d[k] + g[k] * delta);
      scale = robustScale(residuals);
      for (std::size_t k = 0; k < d.size(); ++k) weights[k] = huberWeight(residuals[k], scale);
    }
    error += delta;
  }
  if (d.size() < 2) {
    e.why = "the logs hold no two tacks or gybes with steady sailing before and after them";
    return;
  }
  e.value = error;
  double information = 0;
  for (std::size_t k = 0; k < d.size(); ++k) information += weights[k] * g[k] * g[k];
  e.uncertainty = scale / std::sqrt(information);
  e.used = static_cast<int>(d.size());
  InstrumentCorrection corrected = c;
  corrected.foldedError = error;
  for (const ManoeuvreWindows &w : found) {
    Manoeuvre m = w.m;
    m.jumpBefore = jumpOf(s, w, InstrumentCorrection{});
    m.jumpAfter = jumpOf(s, w, corrected);
    (m.tack ? result.tacks : result.gybes) += 1;
    result.manoeuvres.push_back(m);
  }
}

}  // namespace

double medianMagnitude(std::vector<double> values) {
  for (double &v : values) v = std::fabs(v);
  return median(std::move(values));
}

double correctedFoldedAngle(double awa, const InstrumentCorrection &c) {
  return std::fabs(wrap180(awa - c.rotation)) + c.foldedError;
}

double trueWindDirection(const CalibrationSample &x, const InstrumentCorrection &c) {
  if (!known(x.awa) || !known(x.aws) || !known(x.stw) || !known(x.heading)) return kNoReading;
  const double turned = wrap180(x.awa - c.rotation);
  const double folded = std::fabs(turned) + c.foldedError;
  const double signedAngle = degreesToRadians(turned < 0 ? -folded : folded);
  const double ahead = x.aws * std::cos(signedAngle) - x.stw * c.factor;
  const double across = x.aws * std::sin(signedAngle);
  if (ahead == 0 && across == 0) return kNoReading;
  return wrap360(x.heading + radiansToDegrees(std::atan2(across, ahead)));
}

InstrumentCorrection CalibrationResult::correction() const {
  InstrumentCorrection c;
  c.factor = factor.value.value_or(1);
  c.rotation = rotation.value.value_or(0);
  c.foldedError = foldedError.value.value_or(0);
  return c;
}

CalibrationResult calibrate(const std::vector<CalibrationSample> &samples,
                            const CalibrationLogContents &contents) {
  CalibrationResult result;
  result.samples = samples.size();
  for (const CalibrationSample &x : samples) result.moving += known(x.stw) && x.stw > kMovingSpeed;
  const std::vector<bool> steady = steadySamples(samples);
  const Fewest fewest = fewestFor(samples);
  findFactor(samples, steady, contents, fewest, result);
  const std::vector<AnglePoint> points = anglePoints(samples, steady, fewest);
  RotationFit rotation;
  findRotation(points, contents, fewest, result, rotation);
  findFoldedError(samples, steady, contents, fewest, result);
  const InstrumentCorrection c = result.correction();
  InstrumentCorrection raw;
  raw.factor = c.factor;
  result.upwindDifferenceBefore = upwindDifference(points, raw, rotation);
  result.upwindDifferenceAfter = upwindDifference(points, c, rotation);
  // The folded angles for the plot, raw and corrected.
  const std::size_t every = std::max<std::size_t>(1, points.size() / kPlotPoints);
  for (std::size_t k = 0; k < points.size(); k += every) {
    const AnglePoint &p = points[k];
    result.foldedPoints.push_back(
        {p.starboard, p.upwind, p.stw, p.folded, correctedFoldedAngle(p.awa, c)});
  }
  return result;
}

}  // namespace halvane
