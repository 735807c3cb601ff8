// The writing of what a calibration found into the settings files of a home.
#pragma once

#include <filesystem>
#include <string>

#include "calibration/calibrationreport.h"
#include "control/settingsfiles.h"
#include "types/settings.h"

namespace halvane {

// What applying a calibration wrote.
struct AppliedCalibration {
  std::string summary;            // one line: what was written, or that nothing could be
  SettingsFileFailures failures;  // the files that could not be written
};

// Writes the settings the calibration could tell into the settings files of configFolder
// (the speedo coefficient, the wind-angle offset, the masthead rotation) and into `settings`;
// those it could not tell stay as they are.
AppliedCalibration applyCalibration(const std::filesystem::path &configFolder,
                                    const CalibratedSettings &calibrated, Settings &settings);

}  // namespace halvane
