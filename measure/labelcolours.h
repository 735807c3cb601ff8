// Font colours of the labels and buttons that the core writes as plain display state.
//
// Each colour is 0x00BBGGRR, the same encoding as ColourSlots and the colour file, so a window
// can hand the value to its toolkit as it stands.
#pragma once

#include <cstdint>

namespace halvane {

inline constexpr std::int32_t kColourBlack = 0x000000;
inline constexpr std::int32_t kColourRed = 0x0000FF;
inline constexpr std::int32_t kColourGreen = 0x008000;
inline constexpr std::int32_t kColourNavy = 0x800000;

}  // namespace halvane
