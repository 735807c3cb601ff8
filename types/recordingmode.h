// The recording modes of the main window, in the order of its radio group.
#pragma once

#include <cstdint>

namespace halvane {

enum class RecordingMode : std::uint8_t {
  FullAuto = 0,              // "Full auto recording        "
  AutoWithChoice = 1,        // "Auto recording with polar choise"
  AutoWithConfirmation = 2,  // "Auto recording with confimation"
  ManualEdit = 3,            // "Manual Edit"
};

}  // namespace halvane
