// The masthead rotation's file in the config folder, and its text in an edit.
//
//   confrotation   text, one line: the masthead rotation, a whole number of tenths of a
//                  degree, -200..200 (positive: the unit reads the wind too far to starboard)
//
// It follows the rules of the other settings files: a missing file keeps the value in use (0
// at start, so a home without the file reads every angle as before), a write that cannot
// create its file does nothing. A line that is not a whole number is not used and a value
// beyond the bounds is brought within them; both with a warning that names the file.
#pragma once

#include <filesystem>
#include <string>

#include <cstdint>
#include <optional>

#include "control/settingsfiles.h"
#include "types/settings.h"

namespace halvane {

std::filesystem::path mastheadRotationPath(const std::filesystem::path &configFolder);

SettingsFileResult readMastheadRotation(const std::filesystem::path &configFolder,
                                        Settings &settings);
SettingsFileResult writeMastheadRotation(const std::filesystem::path &configFolder,
                                         const Settings &settings);

// The rotation as an edit shows it ("+3.0", "-2.5", "0") and read back from an edit's text
// (degrees, one decimal; nothing for a text that is no number), brought within the bounds.
std::string mastheadRotationEditText(std::int32_t tenths);
std::optional<std::int32_t> mastheadRotationFromEdit(const std::string &text);

}  // namespace halvane
