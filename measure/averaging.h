// The measurement steps of the recording tick: one wind and one boat speed sample per tick,
// an average every N boat speed samples with its outlier filters and tack test, the blend of
// the boat speed with the previous average, and the snap of the averaged wind onto the grid.
//
// Buffers have 20 slots; slot 1 of the spoken rules is index 0. A slot holding 0 (a wind
// with speed 0 or angle 0) is empty. Slots keep their values after an average: only the
// counts restart, and the recorder empties slots 1..15 once a point has found its cell, so
// slots 16..20 and slots from earlier cycles can still take part in later averages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "measure/labelcolours.h"
#include "measure/polarpoint.h"
#include "measure/regattasink.h"
#include "measure/windcomputation.h"
#include "nmea/GPS.h"
#include "types/settings.h"

namespace halvane {

inline constexpr int kMeasurementSlots = 20;

struct WindSample {
  double speed = 0;  // knots
  int angle = 0;     // degrees
};

// Sample buffers and the blended speed, all 0 when the main window is created.
struct MeasurementState {
  std::array<WindSample, kMeasurementSlots> windSamples{};
  std::array<double, kMeasurementSlots> boatSpeedSamples{};  // knots
  std::uint8_t windSampleCount = 0;  // slot of the latest wind sample, 0..20
  std::uint8_t boatSampleCount = 0;  // slot of the latest boat speed sample, 0..20
  double mixedBoatSpeed = 0;         // percent-blended average, kept from cycle to cycle
  std::string boatSpeedText;         // the boat speed of the current tick, as shown
};

// The main window labels these steps write, as plain values for the window to show. Texts
// are UTF-8 ("°" is the degree sign); colours are 0x00BBGGRR (labelcolours.h).
struct MeasurementLabels {
  std::string label13Text;       // boat speed source: "GPS" or "Speedo"
  std::string label14Text;       // wind angle of the tick, "45 °"
  std::string label15Text;       // boat speed of the tick, "6.2 Nds" (GPS) or "6.2Nds" (speedo)
  std::string label16Text;       // wind speed of the tick, "12 Nds"
  std::string label17Text;       // wind warning, shown in red; the recorder empties it each tick
  std::string anglemoyventText;  // averaged wind angle, "45 °"
  std::string vmoyventText;      // averaged wind speed, "12 Nds"
  std::string vmoyText;          // averaged boat speed
  std::string vmoypourcentText;  // blended boat speed: the text a recorded cell receives
  std::int32_t anglemoyventColour = kColourNavy;  // red when the angle fits no row
  std::int32_t vmoyventColour = kColourNavy;      // red when the speed fits no column
  // False where no window shows them (a replay in virtual time): the texts that are only
  // shown (label13 to label16, anglemoyvent, vmoyvent, vmoy) are then not made at all. The
  // warning of label17 and vmoypourcent, the text a cell receives, are made either way.
  bool shown = true;
};

// Takes this tick's samples (steps 1 to 7): the wind of computeWindUsed, or a missing wind
// when its inputs are absent, then the boat speed of the chosen source. Returns false when the
// wind is missing: "No wind data ! " is shown, the wind count restarts, and no boat speed
// sample is taken.
bool sampleMeasurements(const Settings &settings, const InstrumentState &instruments,
                        MeasurementState &state, WindUsed &wind, MeasurementLabels &labels);

// Averages every non-empty slot of both buffers (not only those up to the counts), drops
// boat speeds farther than maxBoatSpeedDiff from the first-pass mean and winds farther than
// maxWindSpeedDiff or maxWindDirDiff, and averages again over what is left when at least N
// boat speeds and one wind remain (else the first-pass averages stand). A spread of the
// remaining wind angles beyond maxWindDirDiff (for a limit above 2) is a tack: the cycle is
// discarded with "Dif Dirwind over-taking ! " and an empty vmoypourcent. Gives all 0 when
// fewer than N boat speeds or no wind are present. The buffers are left as they are; both
// counts restart on every return.
MeasurementAverage averageMeasurements(const Settings &settings, MeasurementState &state,
                                       MeasurementLabels &labels);

// Snaps an averaged wind onto the polar grid, within windSpeedRange and windAngleRange of a
// grid value; 0 in a field means no column or no row fits. Angles above 180 fold to 360 - a.
// The recorder gives whole degrees; an imported table may give decimals.
PolarPoint levent(double windSpeed, double windAngle, const Settings &settings);

enum class MeasurementOutcome : std::uint8_t {
  WindMissing,    // the tick ends at once
  NoFullAverage,  // no average this tick, or one of its values is 0: go on to the tail
  PointReady,     // `point` and `mixedBoatSpeed` are ready for the polar cell
};

struct MeasurementStepsResult {
  MeasurementOutcome outcome = MeasurementOutcome::WindMissing;
  MeasurementAverage average;  // all 0 unless an average ran
  PolarPoint point;            // PointReady only (either field may still be 0)
  double mixedBoatSpeed = 0;   // PointReady only; its text is labels.vmoypourcentText
};

// Runs the measurement steps of one tick in order: the samples, the average once N boat
// speeds are in, the blend, the snap, the regatta update and the colours of the average
// labels.
MeasurementStepsResult runMeasurementSteps(const Settings &settings,
                                           const InstrumentState &instruments,
                                           MeasurementState &state, WindUsed &wind,
                                           MeasurementLabels &labels, RegattaSink &regatta);

// Empties slots 1..15 of both buffers and restarts both counts, once a point has found its
// cell, so the next average starts afresh.
void emptyRecordedSlots(MeasurementState &state);

// Restarts both counts, leaving the slots: collection starts again from slot 1 (used when
// the averaging length or a filter limit changes).
void restartCollection(MeasurementState &state);

}  // namespace halvane
