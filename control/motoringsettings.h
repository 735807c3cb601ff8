// The files of recording under sail only, in the config folder:
//
//   confmotoring        byte   leaveOut: 1 leaves out the averages taken while motoring (0, the
//                              default, records as if there were no engine)
//   confmotoringlimits  text   two lines: rpmThreshold (revolutions a minute from which an
//                              engine runs, 1..5000), settleSeconds (seconds after motoring
//                              still left out, 0..600)
//
// They follow the rules of the other settings files: a missing file or line keeps the value
// in use, a write that cannot create its file does nothing. A byte other than 0 or 1, or a
// limit that is not a whole number, is not used, and a limit outside its bounds is brought
// within them; either gives a warning that names the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "control/settingsfiles.h"
#include "types/settings.h"

namespace halvane {

struct MotoringSettingPaths {
  std::filesystem::path leaveOut;
  std::filesystem::path limits;
};

MotoringSettingPaths motoringSettingPaths(const std::filesystem::path &configFolder);

SettingsFileFailures readMotoringSettings(const std::filesystem::path &configFolder,
                                          MotoringSettings &settings);
SettingsFileFailures writeMotoringSettings(const std::filesystem::path &configFolder,
                                           const MotoringSettings &settings);

// The configuration window's box and edits.
enum class MotoringLimit : std::uint8_t { RpmThreshold, SettleSeconds };

struct MotoringControls {
  bool leaveOut = false;
  bool limitsEnabled = false;  // the limits can be changed while the box is ticked
  std::string rpmThreshold;
  std::string settleSeconds;
};
MotoringControls motoringControlsOf(const MotoringSettings &settings);

// A limit typed in its edit: a whole number brought within its bounds; anything else keeps
// the value in use.
void setMotoringLimit(MotoringSettings &settings, MotoringLimit limit, std::string_view text);

}  // namespace halvane
