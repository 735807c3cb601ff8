// The values sent to the deck every second: how fast the polar says the boat should go, how
// close it is, and what to steer for the best VMG.
//
// Inputs are the wind the polar is recorded against (the true wind as the settings make it, or
// the apparent wind when the settings record against that), the boat speed of the chosen
// speed source and the heading. A value that cannot be worked out is left out (no value),
// never written as 0: the sentences then leave its field empty and Signal K leaves the path
// out. Speeds are knots, angles degrees; the side of the wind is kept apart from the angle.
#pragma once

#include <cstdint>
#include <optional>

#include "performance/deckpolar.h"

namespace halvane {

// Which side the wind comes over: starboard (the wind angle 0..180 clockwise from the bow)
// or port.
enum class WindSide : std::int8_t { Port = -1, Starboard = 1 };

struct DeckInputs {
  std::optional<double> windSpeed;  // knots
  std::optional<double> windAngle;  // degrees 0..180 off the bow, folded
  WindSide side = WindSide::Starboard;
  std::optional<double> boatSpeed;  // knots
  std::optional<double> heading;    // degrees 0..360
};

struct DeckValues {
  std::optional<double> polarSpeed;  // knots
  std::optional<double> polarRatio;  // boat speed / polar speed (0.95 for 95 %)
  std::optional<double> beatAngle;   // degrees 0..90
  std::optional<double> beatSpeed;   // knots
  std::optional<double> gybeAngle;   // degrees 90..180
  std::optional<double> gybeSpeed;   // knots
  // The target of the side of the wind the boat sails now: upwind (a wind angle below 90
  // degrees) the beat, downwind the gybe. The angle is signed: negative to port.
  std::optional<double> targetAngle;
  std::optional<double> targetSpeed;  // knots
  std::optional<double> vmg;          // knots, positive upwind, negative downwind
  // VMG / the target's VMG (both taken positive), 1.0 at the target.
  std::optional<double> vmgRatio;
  // The heading after a tack or gybe, degrees 0..360: the wind's direction from the heading
  // and the wind angle now, sailed at the target angle on the other side (the present angle
  // mirrored when there is no target).
  std::optional<double> otherTackHeading;
  WindSide side = WindSide::Starboard;

  // Whether anything at all could be worked out.
  bool any() const;
  bool operator==(const DeckValues &) const = default;
};

// The values of one second.
DeckValues computeDeckValues(const DeckPolar &polar, const DeckInputs &inputs);

// The values of successive seconds, with short gaps bridged: while the inputs are missing or
// not fresh (no sentence came in since the last second), the last values stay for
// kDeckHoldSeconds, then there is nothing until the inputs come back.
inline constexpr int kDeckHoldSeconds = 3;

class DeckFeed {
 public:
  // One second. `fresh`: sentences arrived since the previous second. Returns the values to
  // send, or nothing.
  std::optional<DeckValues> second(const DeckPolar &polar, const DeckInputs &inputs, bool fresh);

  // The values last sent (for the windows), nothing once they have run out.
  const std::optional<DeckValues> &current() const { return current_; }

 private:
  std::optional<DeckValues> current_;
  int staleSeconds_ = 0;
};

}  // namespace halvane
