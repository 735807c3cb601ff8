// Reading and writing the settings files of the config folder.
#pragma once

#include <filesystem>

#include "control/settings.h"

namespace halvane {

// Reads every setting from <homeFolder>/config the way the program's start reads them; a
// missing folder or file leaves the default of that value.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder);

}  // namespace halvane
