// Instrument errors found from the sailing itself.
//
// Three errors are common and no filter mends them; each is found from a relation the
// readings must keep when the instruments are right:
// - The speedo factor: the velocity through the water (the speedo speed times the factor,
//   along the heading) plus a current that changes slowly is the velocity over the ground.
//   Over a window of ten minutes the current is taken as constant; a window in which the boat
//   sails several headings then tells the factor apart from the current. The fit is complex:
//   factor times a turn, so that a constant angle between the compass and the GPS track
//   (variation, deviation) does not bias it.
// - The masthead rotation (positive: the unit reads the wind too far to starboard): at like
//   apparent wind speed and boat speed the boat sails like angles on both tacks, so the folded
//   apparent angle differs between starboard and port by twice the rotation.
// - The folded wind-angle error (the angle reads too close to the bow, or too far off it, by
//   the same amount on both tacks once folded): the true wind direction then jumps one way at
//   every change of tack and back at the next; the error is the one that makes the steady
//   wind before and after each tack and gybe agree.
// The rotation and the folded error do not disturb the first fit, the factor and the folded
// error do not disturb the second; the third is fitted with the first two applied.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calibration/calibrationlog.h"

namespace halvane {

// Corrections applied to the raw readings: the speedo speed times `factor`; the apparent
// angle turned by -rotation, then folded, then `foldedError` added.
struct InstrumentCorrection {
  double factor = 1;
  double rotation = 0;     // degrees, positive: the unit reads too far to starboard
  double foldedError = 0;  // degrees added to the folded angle
};

// One estimate: the value, its standard uncertainty and how many windows, pairs or
// manoeuvres it rests on; or why the logs cannot tell.
struct Estimate {
  std::optional<double> value;
  double uncertainty = 0;
  int used = 0;
  std::string why;  // when there is no value
};

// One change of tack or gybe with its steady sailing before and after.
struct Manoeuvre {
  double time = 0;
  bool tack = true;          // through the wind; false: a gybe
  bool toStarboard = false;  // the wind on starboard after it
  double foldedBefore = 0;   // the raw folded apparent angle before and after
  double foldedAfter = 0;
  double jumpBefore = 0;  // true wind direction after minus before, raw readings
  double jumpAfter = 0;   // the same with the corrections found
};

// A point of the plots.
struct SpeedPoint {
  double corrected = 0;   // speedo speed times the factor
  double overGround = 0;  // speed over the ground less the window's current
};
struct FoldedPoint {
  bool starboard = true;
  bool upwind = true;
  double boatSpeed = 0;  // raw speedo
  double foldedRaw = 0;
  double foldedCorrected = 0;
};

struct CalibrationResult {
  Estimate factor;
  double headingToTrack = 0;  // degrees the track lies to starboard of the heading, on average
  double current = 0;         // knots, median of the windows'
  Estimate rotation;
  int upwindPairs = 0;
  int downwindPairs = 0;
  // The folded apparent angle upwind, starboard minus port at like wind and boat speed,
  // before and after the corrections.
  std::optional<double> upwindDifferenceBefore;
  std::optional<double> upwindDifferenceAfter;
  Estimate foldedError;
  int tacks = 0;
  int gybes = 0;
  std::vector<Manoeuvre> manoeuvres;
  std::vector<SpeedPoint> speedPoints;    // a few hundred at most, for the plot
  std::vector<FoldedPoint> foldedPoints;  // likewise
  std::size_t samples = 0;
  std::size_t moving = 0;  // samples with the boat making way through the water

  // The corrections found, with 1, 0 and 0 where the logs cannot tell.
  InstrumentCorrection correction() const;
};

// Finds the three errors from the samples of the logs.
CalibrationResult calibrate(const std::vector<CalibrationSample> &samples,
                            const CalibrationLogContents &contents);

// The true wind direction (degrees, 0..360, where it blows from) of one sample through the
// water under a correction; NaN when a reading is missing.
double trueWindDirection(const CalibrationSample &sample, const InstrumentCorrection &correction);

// The folded angle of a raw apparent angle under a correction (may leave 0..180 by the error).
double correctedFoldedAngle(double awa, const InstrumentCorrection &correction);

// Median of the absolute values; 0 for none.
double medianMagnitude(std::vector<double> values);

}  // namespace halvane
