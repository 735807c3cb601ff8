/*
 * Works out one second's values from the polar and the instrument inputs, and carries them over
 * short gaps. computeDeckValues keeps no state and fills in only what its inputs allow.
 * DeckFeed::second calls it when the inputs are fresh and keeps the last result that held
 * anything, with a count of the calls since. The hold is counted in calls, so its length in time
 * follows how often the owner calls.
 */
#include "performance/deckvalues.h"

#include <cmath>

#include "nmea/GPS.h"

namespace halvane {

namespace {

bool usable(const std::optional<double> &value) { return value && std::isfinite(*value); }

// fmod keeps the sign of its argument, so -30 stays -30 and then becomes 330. A tiny negative
// remainder plus 360 can round to 360.0 itself, which the last step turns into 0.
double wrapDegrees(double angle) {
  double wrapped = std::fmod(angle, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

}  // namespace

bool DeckValues::any() const {
  return polarSpeed || polarRatio || beatAngle || gybeAngle || targetAngle || targetSpeed || vmg ||
         otherTackHeading;
}

DeckValues computeDeckValues(const DeckPolar &polar, const DeckInputs &inputs) {
  DeckValues values;
  values.side = inputs.side;
  const double sign = inputs.side == WindSide::Port ? -1.0 : 1.0;
  const bool haveWind = usable(inputs.windSpeed) && usable(inputs.windAngle) &&
                        *inputs.windSpeed > 0 && *inputs.windAngle >= 0 && *inputs.windAngle <= 180;
  const bool haveBoat = usable(inputs.boatSpeed) && *inputs.boatSpeed >= 0;

  if (haveWind) {
    values.polarSpeed = polar.speed(*inputs.windSpeed, *inputs.windAngle);
    if (values.polarSpeed && haveBoat) values.polarRatio = *inputs.boatSpeed / *values.polarSpeed;

    const BestVmg best = polar.bestVmg(*inputs.windSpeed);
    values.beatAngle = best.beatAngle;
    values.beatSpeed = best.beatSpeed;
    values.gybeAngle = best.gybeAngle;
    values.gybeSpeed = best.gybeSpeed;
    const bool upwind = *inputs.windAngle < 90;
    const auto &angle = upwind ? best.beatAngle : best.gybeAngle;
    const auto &speed = upwind ? best.beatSpeed : best.gybeSpeed;
    if (angle && speed) {
      values.targetAngle = sign * *angle;
      values.targetSpeed = *speed;
    }

    const double cosine = std::cos(degreesToRadians(*inputs.windAngle));
    if (haveBoat) values.vmg = *inputs.boatSpeed * cosine;
    if (values.vmg && angle && speed) {
      const double targetVmg = std::fabs(*speed * std::cos(degreesToRadians(*angle)));
      if (targetVmg > 0) values.vmgRatio = std::fabs(*values.vmg) / targetVmg;
    }

    if (usable(inputs.heading)) {
      // The wind comes from heading + angle on starboard, heading - angle on port; on the other
      // side it is sailed at the target angle (or this one) the other way round.
      const double windDirection = *inputs.heading + sign * *inputs.windAngle;
      // Heading 40 with the wind at 45 to starboard puts the wind at 85; with a target angle of 42
      // the other tack is 85 + 42 = 127.
      const double otherAngle = angle ? *angle : *inputs.windAngle;
      values.otherTackHeading = wrapDegrees(windDirection + sign * otherAngle);
    }
  }
  return values;
}

std::optional<DeckValues> DeckFeed::second(const DeckPolar &polar, const DeckInputs &inputs,
                                           bool fresh) {
  if (fresh) {
    DeckValues values = computeDeckValues(polar, inputs);
    if (values.any()) {
      current_ = values;
      staleSeconds_ = 0;
      return current_;
    }
  }
  // Fresh inputs that give no value count as a gap too. Three such calls in a row still return the
  // held values; the fourth clears them.
  if (current_ && ++staleSeconds_ <= kDeckHoldSeconds) return current_;
  current_.reset();
  return std::nullopt;
}

}  // namespace halvane
