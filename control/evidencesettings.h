// The files of the recording options beyond the recording rule, in the config folder:
//
//   confpoints          byte   keepPoints: 1 keeps the points behind each cell (0, the default,
//                              keeps none unless the estimate is on)
//   confsteady          byte   steadyOnly: 1 lets only averages of steady sailing count
//   confestimate        byte   estimateCells: 1 gives each cell its estimate
//   confsteadylimits    text   three lines: maxTurnRate (degrees a second), maxSpeedSpread
//                              (percent), settleSeconds
//
// They follow the rules of the other settings files: a missing file or line keeps the value
// in use, a write that cannot create its file does nothing. A byte other than 0 or 1, or a
// limit that is not a number, is ignored; a limit outside its bounds is brought within them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "control/settingsfiles.h"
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

// The configuration window's boxes and edits of the options.
enum class EvidenceOption : std::uint8_t { KeepPoints, SteadyOnly, EstimateCells };
enum class SteadyLimit : std::uint8_t { TurnRate, SpeedSpread, SettleSeconds };

// What they show: the estimate works from the points, so while it is ticked "Keep the points"
// shows ticked and cannot be cleared; the limits can be changed while steady sailing is ticked.
struct EvidenceControls {
  bool keepPoints = false;
  bool keepPointsEnabled = true;
  bool steadyOnly = false;
  bool limitsEnabled = false;
  bool estimateCells = false;
};
EvidenceControls evidenceControlsOf(const EvidenceSettings &settings);

// A box ticked or cleared.
void setEvidenceOption(EvidenceSettings &settings, EvidenceOption option, bool on);
// A limit changed in its edit, brought within its bounds (the settle time to whole seconds).
void setSteadyLimit(EvidenceSettings &settings, SteadyLimit limit, double value);

// A number typed into a limit's edit outside its bounds is refused in words rather than read
// as another value: "999 is refused: at most 20; the limit stays 3". Empty within the bounds.
// `typed` is the number as the user typed it, `current` the limit kept.
std::string steadyLimitRefusal(SteadyLimit limit, double value, std::string_view typed,
                               double current);

}  // namespace halvane
