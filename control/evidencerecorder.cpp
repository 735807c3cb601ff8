#include "control/evidencerecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nmea/GPS.h"
#include "polar/cellestimate.h"

namespace halvane {

bool anyEvidenceOption(const EvidenceSettings &settings) {
  return settings.keepPoints != 0 || settings.steadyOnly != 0 || settings.estimateCells != 0;
}

bool keepsPoints(const EvidenceSettings &settings) {
  return settings.keepPoints != 0 || settings.estimateCells != 0;
}

std::string cellEvidenceText(const CellEvidence &evidence, int column, int row) {
  const CellSummary summary = evidence.summary(column, row);
  if (summary.points == 0) return {};
  const auto knots = [](double value) {
    const std::string text = realToText(value, 3, 1);
    return (text.empty() ? std::string("0") : text) + " kn";
  };
  std::string text = std::to_string(summary.points) + (summary.points == 1 ? " point" : " points") +
                     " (" + std::to_string(summary.written) + " written), median " +
                     knots(summary.median) + ", spread " + knots(summary.spread);
  if (const auto estimate = estimateCell(evidence, column, row)) {
    text += ", " + knots(*estimate) + " at the grid point";
  }
  return text;
}

namespace {

// The estimate of a cell, kept within the boat speeds of the points it is made from (the
// cell's and those of the cells around it): a fit steered by a few points far from the grid
// point could otherwise give a speed that no point ever showed. The cell's own points are
// looked at first; those around only when the estimate lies outside them.
std::optional<double> withinPoints(const CellEvidence &evidence, int column, int row,
                                   std::optional<double> estimate) {
  if (!estimate || !std::isfinite(*estimate)) return std::nullopt;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  // The range of each cell, taken in turn as over all their points in turn.
  const auto widen = [&](int c, int r) {
    const CellEvidence::SpeedRange range = evidence.speedRange(c, r);
    lowest = std::min(lowest, range.lowest);
    highest = std::max(highest, range.highest);
  };
  widen(column, row);
  if (*estimate >= lowest && *estimate <= highest) return estimate;
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (c != column || r != row) widen(c, r);
    }
  }
  if (!(lowest <= highest)) return std::nullopt;
  return std::clamp(*estimate, lowest, highest);
}

}  // namespace

EvidenceRecorder::EvidenceRecorder(const Settings &settings) : settings_(settings) {}

std::optional<FileProblem> EvidenceRecorder::follow(const std::filesystem::path &pointsFile) {
  if (evidence_.isOpen() && evidence_.path() == pointsFile) return std::nullopt;
  std::optional<FileProblem> problem = evidence_.flush();
  evidence_.close();
  if (!pointsFile.empty()) {
    if (auto opened = evidence_.open(pointsFile)) problem = std::move(opened);
  }
  return problem;
}

void EvidenceRecorder::tickStarted(const Settings &settings, const InstrumentState &instruments) {
  if (settings.evidence.steadyOnly == 0) return;
  steady_.sample(steadyHeading(settings, instruments), steadyBoatSpeed(settings, instruments),
                 steadyLimitsOf(settings.evidence));
}

bool EvidenceRecorder::averageCounts(const MeasurementAverage &) {
  const EvidenceSettings &options = settings_.evidence;
  if (options.steadyOnly == 0) return true;
  if (steady_.steady(settings_.averageSeconds, steadyLimitsOf(options))) return true;
  ++leftOut_;
  return false;
}

std::optional<double> EvidenceRecorder::pointFound(const AveragedPoint &point,
                                                   std::vector<CellEstimate> &around) {
  pointAdded_ = false;
  const EvidenceSettings &options = settings_.evidence;
  if (!keepsPoints(options) || !evidence_.isOpen()) return std::nullopt;
  EvidencePoint evidence;
  evidence.time = time_;
  evidence.windSpeed = point.average.windSpeed;
  const int angle = point.average.windAngle;
  evidence.windAngle = angle > 180 ? 360 - angle : angle;
  evidence.boatSpeed = point.average.boatSpeed;
  evidence.column = point.column;
  evidence.row = point.row;
  // The oldest point of a full cell leaves it as the new one joins.
  std::optional<EvidencePoint> left;
  if (const auto &kept = evidence_.cells().pointsOf(point.column, point.row);
      kept.size() >= kPointsKeptPerCell) {
    left = kept.front();
  }
  pointAdded_ = evidence_.add(evidence);
  if (options.estimateCells == 0 || !pointAdded_) return std::nullopt;
  // The cell's points asked for again: before the first point is added there are no cells,
  // and pointsOf gives a queue of none that never holds the new one.
  fits_.changed(evidence_.cells(), evidence_.cells().pointsOf(point.column, point.row).back(),
                left ? &*left : nullptr);
  // The point is evidence for the cells around its own too.
  for (int c = point.column - 1; c <= point.column + 1; ++c) {
    for (int r = point.row - 1; r <= point.row + 1; ++r) {
      if ((c == point.column && r == point.row) || evidence_.cells().pointsOf(c, r).empty()) {
        continue;
      }
      if (const auto speed =
              withinPoints(evidence_.cells(), c, r, fits_.estimate(evidence_.cells(), c, r))) {
        around.push_back({c, r, *speed});
      }
    }
  }
  return withinPoints(evidence_.cells(), point.column, point.row,
                      fits_.estimate(evidence_.cells(), point.column, point.row));
}

void EvidenceRecorder::pointDone(bool written) {
  if (written && pointAdded_) evidence_.markLastWritten();
  pointAdded_ = false;
}

}  // namespace halvane
