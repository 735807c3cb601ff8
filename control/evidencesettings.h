// The files of the recording options beyond the recording rule, in the config folder:
//
//   confpoints          byte   keepPoints: 1 keeps the points behind each cell (the default)
//   confsteady          byte   steadyOnly: 1 lets only averages of steady sailing count
//   confestimate        byte   estimateCells: 1 gives each cell its estimate
//   confsteadylimits    text   three lines: maxTurnRate (degrees a second), maxSpeedSpread
//                              (percent), settleSeconds
//
// They follow the rules of the other settings files: a missing file or line keeps the value
// in use, a write that cannot create its file does nothing. A byte other than 0 or 1, or a
// limit that is not a number, is ignored; a limit outside its bounds is brought within them.
#pragma once

#include <filesystem>
#include <string>

#include "control/settingsstore.h"
#include "types/settings.h"

namespace halvane {

struct EvidenceSettingPaths {
  std::filesystem::path keepPoints;
  std::filesystem::path steadyOnly;
  std::filesystem::path estimateCells;
  std::filesystem::path steadyLimits;
};

EvidenceSettingPaths evidenceSettingPaths(const std::filesystem::path &configFolder);

SettingsFileFailures readEvidenceSettings(const std::filesystem::path &configFolder,
                                          EvidenceSettings &settings);
SettingsFileFailures writeEvidenceSettings(const std::filesystem::path &configFolder,
                                           const EvidenceSettings &settings);

// A limit as the configuration window and its file show it: at most 3 significant digits.
std::string steadyLimitText(double value);

}  // namespace halvane
