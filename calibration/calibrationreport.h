// What a calibration found, as the lines the command and the window show, and as the values
// of the settings that mend it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "types/settings.h"

namespace halvane {

// The settings a calibration gives, each only when the logs could tell it: the speedo
// coefficient at its 0.01 step (0.01..2), the wind-angle offset in whole degrees (-10..10)
// and the masthead rotation in tenths of a degree (-200..200). A value brought within its
// bounds says so in `notes`.
struct CalibratedSettings {
  std::optional<std::string> speedoCoefficient;
  std::optional<std::string> windAngleOffset;
  std::optional<std::int32_t> mastheadRotation;
  std::vector<std::string> notes;
};
CalibratedSettings calibratedSettings(const CalibrationResult &result);

inline constexpr std::int32_t kMastheadRotationLimit = 200;  // tenths of a degree

// The masthead rotation as shown: "+3.0", "-2.5", "0".
std::string mastheadRotationText(std::int32_t tenths);

// One line per estimate (the value, its uncertainty, what it rests on and the setting in use,
// or why the logs cannot tell), then the true wind direction's jump across tacks and the
// upwind difference between the tacks before and after the corrections, when known.
std::vector<std::string> calibrationReport(const CalibrationResult &result, const Settings &inUse);

// When the logs hold the instruments' own true wind (MWV T), the speedo factor or the folded
// error is off and no rotation is found (a rotation makes the decoder work that wind out again
// from the corrected readings): the line that says the corrections mend it only in part;
// empty otherwise.
std::string instrumentTrueWindNote(const CalibrationResult &result,
                                   const CalibrationLogContents &contents);

}  // namespace halvane
