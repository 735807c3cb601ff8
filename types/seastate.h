// The sea states a boat keeps a polar for.
#pragma once

#include <cstdint>

namespace halvane {

// The main window's "Sea state" group RadioGroup1, in the order of its items.
enum class SeaState : std::uint8_t {
  Typical = 0,   // "Typical": the boat name alone
  Quiet = 1,     // "Quiet"
  Rough = 2,     // "Rough"
  Roughest = 3,  // "Roughest"
};

}  // namespace halvane
