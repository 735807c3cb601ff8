#include "displays/current.h"

#include <cmath>

namespace halvane {

void computeCurrent(const CourseSpeedAverage &average, CurrentState &state) {
  double e = average.cogAverage - average.headingAverage;
  if (e == 0) {
    state.currentForce = 0;
    state.currentDirection = 0;
    return;
  }
  if (e < -180) e += 360;
  if (e > 180) e -= 360;

  const double sog = average.sogAverage;
  const double stw = average.stwAverage;
  const double r = degreesToRadians(e);
  const double x = std::cos(r) * sog - stw;
  const double y = std::sin(r) * sog;
  // The length of the ground-speed vector minus the water-speed vector, by the law of
  // cosines. Rounding can push a zero length a hair below 0; that is no current.
  const double squared = sog * sog + stw * stw - std::cos(r) * (2 * sog * stw);
  state.currentForce = squared > 0 ? std::sqrt(squared) : 0;
  if (sog != 0 && stw != 0 && x != 0) {
    double direction = radiansToDegrees(std::atan(y / x));
    if (x < 0) direction += 180;
    state.currentDirection = direction;
  }
}

void updateCurrentVerdict(CurrentState &state) {
  if (state.currentForce > 1) {
    state.laforceColour = kColourRed;
    state.ecourantColour = kColourRed;
  } else {
    state.laforceColour = kColourBlack;
    state.ecourantColour = kColourGreen;
  }
  state.laforceText = state.currentForce == 0 ? "0" : realToText(state.currentForce, 3, 1);
}

}  // namespace halvane
