// The tidal current, leeway included: the difference between the boat's motion over the
// ground (GPS course and speed) and its motion through the water (heading and speedo speed),
// worked out from the averaged course and speed samples.
#pragma once

#include <cstdint>
#include <string>

#include "measure/labelcolours.h"
#include "nmea/GPS.h"

namespace halvane {

// The last computed current and the verdict the recorder reads. Before any computation the
// "Edit the current" button keeps its initial navy, which is not green: with "Recording only
// if the current is lower  1 nd" ticked, nothing is recorded until a current is known.
struct CurrentState {
  double currentForce = 0;                    // knots
  double currentDirection = 0;                // degrees relative to the heading, in (-90, 270)
  std::int32_t ecourantColour = kColourNavy;  // red above 1 knot, green otherwise
  std::string laforceText;                    // the force as shown, "0" for no current
  std::int32_t laforceColour = kColourBlack;  // red above 1 knot, black otherwise
};

// Works out force and direction from the averages. Course equal to heading gives no current
// (force and direction 0). The direction keeps its previous value when a speed or the
// along-track component is 0.
void computeCurrent(const CourseSpeedAverage &average, CurrentState &state);

// Sets the force label and the verdict colours from the last computed force.
void updateCurrentVerdict(CurrentState &state);

// The recorder's test: true only when a computed current was at most 1 knot.
inline bool currentIsLow(const CurrentState &state) { return state.ecourantColour == kColourGreen; }

}  // namespace halvane
