// Steady sailing: whether the boat held its course and speed over an averaging window.
//
// An average taken in a tack, a gybe or a bear-away, or while the boat is still picking up
// speed after one, says nothing about the polar. The recorder takes one sample of the heading
// and the boat speed per tick; an average counts as steady when, over its window of N ticks,
// the heading turned less than maxTurnRate degrees a second, no manoeuvre ended within
// settleSeconds before the window, and the boat speed stayed within maxSpeedSpread percent
// (highest minus lowest, over their mean).
//
// The turn rate of a tick is the heading change over the last two ticks, halved, so that one
// noisy reading of the compass does not look like a manoeuvre. The heading is the compass
// (HDG) when that sentence is chosen and has been received, else the GPS course (COG); with
// neither, only the boat speed is judged. Nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "nmea/GPS.h"
#include "types/settings.h"

namespace halvane {

// The limits, with the bounds a setting may take.
struct SteadyLimits {
  double maxTurnRate = 3;      // degrees a second
  double maxSpeedSpread = 10;  // percent of the mean boat speed
  int settleSeconds = 10;      // seconds after a manoeuvre that are still left out
};
inline constexpr double kLowestTurnRateLimit = 0.5;
inline constexpr double kHighestTurnRateLimit = 20;
inline constexpr double kLowestSpeedSpreadLimit = 1;
inline constexpr double kHighestSpeedSpreadLimit = 50;
inline constexpr int kHighestSettleSeconds = 60;

// The limits of the settings, each brought within its bounds.
SteadyLimits steadyLimitsOf(const EvidenceSettings &settings);

// The heading the filter follows: the latest HDG heading when that sentence is chosen and one
// was received, else the latest GPS course; nothing when neither is known.
std::optional<double> steadyHeading(const Settings &settings, const InstrumentState &instruments);
// The boat speed of the chosen source (GPS or speedo); 0 when there is none.
double steadyBoatSpeed(const Settings &settings, const InstrumentState &instruments);

class SteadySailing {
 public:
  // One sample per tick: the heading, if known, and the boat speed (0 for none).
  void sample(std::optional<double> heading, double boatSpeed, const SteadyLimits &limits);

  // Whether the last `seconds` ticks (the averaging window) were steady.
  bool steady(int seconds, const SteadyLimits &limits) const;

  // Forgets every sample.
  void reset();

 private:
  static constexpr std::size_t kHistory = 64;  // ticks kept, more than the longest window
  struct Sample {
    double heading = 0;
    bool headingKnown = false;
    double boatSpeed = 0;
  };
  const Sample &back(std::size_t ticksAgo) const;

  std::array<Sample, kHistory> samples_{};
  std::size_t count_ = 0;  // samples taken, up to kHistory
  std::size_t next_ = 0;   // slot of the next sample
  std::size_t ticksSinceManoeuvre_ = kHistory + kHighestSettleSeconds + 1;
};

}  // namespace halvane
