#include "control/settingsstore.h"

namespace halvane {

Settings readSettingsAtStart(const std::filesystem::path &) { return Settings{}; }

}  // namespace halvane
