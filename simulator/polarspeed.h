// The boat speed a polar gives between its cells, for the simulated boat.
//
// The grid is the polar's: column c (1..18) is the true wind speed 2 x c knots, row r (1..40)
// the true wind angle 24 + 4 x (r - 1) degrees. A cell of 0 (or less) has no value.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "polar/polartable.h"

namespace halvane {

// Boat speeds in knots, column by column like the .pl file: index (c - 1) x 40 + (r - 1).
using PolarSpeeds = std::array<double, kPolarCells>;

// The numbers of a table's mirror (refreshMirror must have run); texts that are not numbers
// are 0 there and so have no value.
PolarSpeeds polarSpeedsFrom(const PolarTable &table);

// True when at least one cell holds a boat speed above 0.
bool polarHasValue(const PolarSpeeds &speeds);

// The fastest boat speed a simulated boat may sail, in knots.
inline constexpr double kFastestSimulatedSpeed = 60;

// Why a polar cannot be sailed by the simulator, or nothing: a cell faster than
// kFastestSimulatedSpeed (or not a finite number) names its wind speed and angle.
std::optional<std::string> polarSpeedProblem(const PolarSpeeds &speeds);

// The boat speed for a true wind, interpolated bilinearly in wind speed and angle between the
// four cells around it. Cells without a value are left out and the weights of the others
// renormalised; when none of the four has a value the boat has no way on (0). Below 24 degrees
// the boat has no way on; above 36 knots the 36-knot column is used; below 2 knots the speed
// falls linearly to 0 at no wind. The angle's sign (port or starboard) is ignored.
double polarBoatSpeed(const PolarSpeeds &speeds, double windSpeed, double windAngle);

}  // namespace halvane
