/*
 * Turns one tick of instrument readings into stored samples and, once enough boat speeds are in,
 * into an averaged point on the polar grid. runMeasurementSteps drives the rest: it samples,
 * averages in two passes with outliers dropped between them, blends the boat speed with the
 * previous result and snaps the wind to a column and a row. The buffers, their counts and the
 * blended speed live in MeasurementState, which must be kept from tick to tick. Zero serves
 * throughout as the mark for nothing: an empty slot, no average, no column or row.
 */
#include "measure/averaging.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "nmea/calchaine.h"
#include "nmea/numbertext.h"

namespace halvane {

namespace {

constexpr std::int32_t kGpsSpeed = 1;  // Settings::speedSource

constexpr const char *kNoWindData = "No wind data ! ";  // the trailing blank is the program's
constexpr const char *kTackWarning = "Dif Dirwind over-taking ! ";
constexpr const char *kDegrees = " \u00b0";
constexpr const char *kKnots = " Nds";

// Fixed-size working lists for one average; nothing is allocated.
struct WindList {
  // Filled from a buffer of the same length, so size cannot run past the end.
  std::array<WindSample, kMeasurementSlots> entries{};
  int size = 0;
};
struct BoatList {
  std::array<double, kMeasurementSlots> entries{};
  int size = 0;
};

// The list must not be empty, or this divides 0 by 0; averageCycle checks the sizes before each
// call.
double meanOf(const BoatList &boats) {
  double sum = 0;
  for (int i = 0; i < boats.size; ++i) sum += boats.entries[static_cast<std::size_t>(i)];
  return sum / boats.size;
}

// The mean wind speed and the mean of the integer angles, rounded half to even.
void meanWind(const WindList &winds, double &speed, int &angle) {
  double speedSum = 0;
  // Summed in whole numbers, so the mean is rounded once only: angles 44 and 45 give 89, then
  // 44.5, then 44.
  std::int64_t angleSum = 0;
  for (int i = 0; i < winds.size; ++i) {
    speedSum += winds.entries[static_cast<std::size_t>(i)].speed;
    angleSum += winds.entries[static_cast<std::size_t>(i)].angle;
  }
  speed = speedSum / winds.size;
  angle = roundHalfEven(static_cast<double>(angleSum) / winds.size);
}

MeasurementAverage averageOf(const BoatList &boats, const WindList &winds) {
  MeasurementAverage average;
  average.boatSpeed = meanOf(boats);
  meanWind(winds, average.windSpeed, average.windAngle);
  return average;
}

// Both counts restart whatever the outcome of an average.
MeasurementAverage averageCycle(const Settings &settings, const MeasurementState &state,
                                MeasurementLabels &labels) {
  const int n = settings.averageSeconds;
  // At least one boat speed is needed for a mean, whatever the setting says.
  const int needed = std::max(n, 1);

  BoatList boats;
  // The non-zero slots are packed together here, so boats.size can differ from boatSampleCount:
  // slots left from earlier cycles add to it, and slots holding 0 do not.
  for (double speed : state.boatSpeedSamples) {
    if (speed != 0) boats.entries[static_cast<std::size_t>(boats.size++)] = speed;
  }
  WindList winds;
  for (const WindSample &sample : state.windSamples) {
    if (sample.speed != 0 && sample.angle != 0) {
      winds.entries[static_cast<std::size_t>(winds.size++)] = sample;
    }
  }
  // The all-zero average is what runMeasurementSteps recognises as no result.
  if (boats.size < needed || winds.size == 0) return {};

  const MeasurementAverage firstPass = averageOf(boats, winds);

  BoatList keptBoats;
  for (int i = 0; i < boats.size; ++i) {
    const double speed = boats.entries[static_cast<std::size_t>(i)];
    // A speed exactly at the limit stays. With speeds 6, 6 and 9 the mean is 7, so a limit of 1.5
    // keeps both sixes and drops the 9.
    if (std::fabs(speed - firstPass.boatSpeed) <= settings.maxBoatSpeedDiff) {
      keptBoats.entries[static_cast<std::size_t>(keptBoats.size++)] = speed;
    }
  }
  WindList keptWinds;
  int smallestAngle = 0;
  int largestAngle = 0;
  for (int i = 0; i < winds.size; ++i) {
    const WindSample &sample = winds.entries[static_cast<std::size_t>(i)];
    const double angleDistance =
        std::fabs(static_cast<double>(sample.angle) - static_cast<double>(firstPass.windAngle));
    // Speed and angle are judged together: a sample that fails either test is dropped whole, so
    // both means come from the same winds.
    if (std::fabs(sample.speed - firstPass.windSpeed) > settings.maxWindSpeedDiff ||
        angleDistance > settings.maxWindDirDiff) {
      continue;
    }
    // The first kept wind sets both extremes; otherwise their initial 0 would pass for a real
    // angle and widen the spread.
    if (keptWinds.size == 0 || sample.angle < smallestAngle) smallestAngle = sample.angle;
    if (keptWinds.size == 0 || sample.angle > largestAngle) largestAngle = sample.angle;
    keptWinds.entries[static_cast<std::size_t>(keptWinds.size++)] = sample;
  }

  // A wind direction that swung farther than the limit within one cycle is a tack or a gybe;
  // the boat speeds of such a cycle say nothing about the polar.
  const double spread = static_cast<double>(largestAngle) - static_cast<double>(smallestAngle);
  // Kept angles lie within the limit of the mean, yet can be up to twice the limit apart. With a
  // limit of 10, angles 32 and 48 both stay around their mean of 40, but their spread of 16 makes
  // the cycle a tack.
  if (keptWinds.size >= 2 && settings.maxWindDirDiff > 2 && spread > settings.maxWindDirDiff) {
    // Stays empty after a tack, because runMeasurementSteps returns on the zero average before it
    // would write a new text.
    labels.vmoypourcentText.clear();
    labels.label17Text = kTackWarning;
    return {};
  }

  if (keptBoats.size >= needed && keptWinds.size >= 1) return averageOf(keptBoats, keptWinds);
  return firstPass;
}

}  // namespace

bool sampleMeasurements(const Settings &settings, const InstrumentState &instruments,
                        MeasurementState &state, WindUsed &wind, MeasurementLabels &labels) {
  double speed = 0;
  int angle = 0;
  if (windInputsPresent(settings, instruments)) {
    computeWindUsed(settings, instruments, wind);
    speed = numbertext::readReal(wind.windSpeedUsedText);
    angle = roundHalfEven(numbertext::readReal(wind.windAngleUsedText));
  }
  // The angle is tested after rounding, so a wind at 0.4 degrees counts as missing just like one
  // without inputs.
  if (speed == 0 || angle == 0) {
    labels.label17Text = kNoWindData;
    // Only the wind count restarts. Boat speeds already counted still bring the next average
    // nearer.
    state.windSampleCount = 0;
    return false;
  }

  // The count goes up before the write, so it names the slot just filled. At 20 it stops, and each
  // later sample overwrites the last slot.
  if (state.windSampleCount < kMeasurementSlots) ++state.windSampleCount;
  state.windSamples[state.windSampleCount - 1u] = WindSample{speed, angle};

  if (labels.shown) {
    labels.label14Text = realToText(angle, 3, 1);
    labels.label14Text += kDegrees;
    labels.label16Text = realToText(speed, 3, 1);
    labels.label16Text += kKnots;
  }

  const bool gps = settings.speedSource == kGpsSpeed;
  const std::string_view boatSpeed =
      withoutLeadingZeros(gps ? instruments.sogText : instruments.stwText);
  numbertext::assignText(state.boatSpeedText, boatSpeed);
  if (labels.shown) {
    labels.label13Text = gps ? "GPS" : "Speedo";
    labels.label15Text = state.boatSpeedText;
    // No blank for the speedo, as the window always showed it.
    labels.label15Text += gps ? kKnots : "Nds";
  }

  // An empty text takes no slot, while a speed of 0 takes one and raises the count, although
  // averageCycle will skip it.
  if (!state.boatSpeedText.empty()) {
    if (state.boatSampleCount < kMeasurementSlots) ++state.boatSampleCount;
    state.boatSpeedSamples[state.boatSampleCount - 1u] = numbertext::readReal(state.boatSpeedText);
  }
  return true;
}

MeasurementAverage averageMeasurements(const Settings &settings, MeasurementState &state,
                                       MeasurementLabels &labels) {
  // averageCycle has several returns; restarting the counts out here covers each of them.
  const MeasurementAverage average = averageCycle(settings, state, labels);
  restartCollection(state);
  return average;
}

PolarPoint levent(double windSpeed, double windAngle, const Settings &settings) {
  PolarPoint point;
  const double speedRange = settings.windSpeedRange;
  for (int v = 2; v <= 34; v += 2) {
    // The lower edge belongs to the column and the upper one does not: with a range of 1, a wind
    // of 7 goes to 8, not 6. Where a wider range makes columns overlap, the highest match wins.
    if (v - speedRange <= windSpeed && windSpeed < v + speedRange) point.columnTws = v;
  }
  // The last column has no upper edge, so a wind of 50 knots also lands in 36.
  if (windSpeed >= 36 - speedRange) point.columnTws = 36;

  // Port and starboard share the rows: 315 becomes 45.
  const double a = windAngle > 180 ? 360.0 - windAngle : windAngle;
  // This floor holds however wide the range is: with a range of 6, row 24 would otherwise reach
  // down to 18.
  if (a >= 20) {
    const double angleRange = settings.windAngleRange;
    for (int r = 24; r <= 180; r += 4) {
      if (r - angleRange <= a && a < r + angleRange) point.rowTwa = r;
    }
  }
  return point;
}

MeasurementStepsResult runMeasurementSteps(const Settings &settings,
                                           const InstrumentState &instruments,
                                           MeasurementState &state, WindUsed &wind,
                                           MeasurementLabels &labels, RegattaSink &regatta) {
  MeasurementStepsResult result;
  if (!sampleMeasurements(settings, instruments, state, wind, labels)) return result;
  const double previous = state.mixedBoatSpeed;

  result.outcome = MeasurementOutcome::NoFullAverage;
  // The count alone decides when an average is tried; averageCycle then checks how many usable
  // speeds there are.
  if (state.boatSampleCount < settings.averageSeconds) return result;

  const MeasurementAverage average = averageMeasurements(settings, state, labels);
  result.average = average;
  // Written before the test for zeros, so a discarded cycle shows zeros instead of the previous
  // averages.
  if (labels.shown) {
    labels.anglemoyventText = realToText(average.windAngle, 3, 1);
    labels.anglemoyventText += kDegrees;
    labels.vmoyventText = realToText(average.windSpeed, 3, 1);
    labels.vmoyventText += kKnots;
    labels.vmoyText = realToText(average.boatSpeed, 3, 1);
  }
  // Returning here leaves mixedBoatSpeed as it was, so a failed cycle does not pull the blend
  // towards 0.
  if (average.boatSpeed == 0 || average.windSpeed == 0 || average.windAngle == 0) {
    return result;
  }

  const double p = settings.newValuePercent;
  // With p at 30, an average of 7 and a previous blend of 6, this gives (210 + 420) / 100 = 6.3.
  state.mixedBoatSpeed = (p * average.boatSpeed + (100 - p) * previous) / 100;
  labels.vmoypourcentText = realToText(state.mixedBoatSpeed, 3, 1);

  const PolarPoint point = levent(average.windSpeed, average.windAngle, settings);
  // Called even when the point fits no column or row, and given the boat speed text of this tick,
  // not the average.
  regatta.regattaUpdate(point, state.boatSpeedText);
  labels.anglemoyventColour = point.rowTwa == 0 ? kColourRed : kColourNavy;
  labels.vmoyventColour = point.columnTws == 0 ? kColourRed : kColourNavy;

  result.outcome = MeasurementOutcome::PointReady;
  result.point = point;
  result.mixedBoatSpeed = state.mixedBoatSpeed;
  return result;
}

void emptyRecordedSlots(MeasurementState &state) {
  for (std::size_t i = 0; i < 15; ++i) {
    state.windSamples[i] = WindSample{};
    state.boatSpeedSamples[i] = 0;
  }
  restartCollection(state);
}

void restartCollection(MeasurementState &state) {
  // The next samples go to slot 1 again and overwrite old values one by one; until then those
  // values still enter averages.
  state.windSampleCount = 0;
  state.boatSampleCount = 0;
}

}  // namespace halvane
