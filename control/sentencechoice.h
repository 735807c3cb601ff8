// How the chosen sentences constrain where the boat speed comes from.
#pragma once

#include <cstdint>

#include "types/settings.h"

namespace halvane {

// The speed source that the configuration's sentence checks leave: with only "RMC or VTG"
// enabled the GPS speed, with only "VHW ( le speedo )" the speedo speed, with neither no
// speed source at all (-1), and with both the stored choice.
std::int32_t speedSourceForSentences(const Settings &settings);

}  // namespace halvane
