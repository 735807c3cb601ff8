// "Calibrate from logs..." of the configuration window: the logs read, the instruments' errors
// found, and what they would set.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/calibrationreport.h"
#include "control/configcontrols.h"
#include "types/settings.h"

namespace halvane {

struct CalibrationRun {
  std::optional<std::string> problem;  // a log that could not be read: nothing found
  CalibrationResult result;
  std::vector<std::string> report;  // calibrationReport's lines
  CalibratedSettings calibrated;
};

// Reads the logs one after the other, each a log of its own, through the line reader (bounded
// lines), and calibrates from them against the settings in use.
CalibrationRun calibrateLogs(const std::vector<std::filesystem::path> &files,
                             const Settings &inUse);

// Sets what the calibration could tell into the configuration window: the coefficient and the
// offset into their edits and the settings in use, the rotation into the settings; the window's
// close writes them as it writes the others. The one line that says what was set.
std::string setCalibration(const CalibratedSettings &calibrated, Settings &settings,
                           ConfigControls &controls);

}  // namespace halvane
