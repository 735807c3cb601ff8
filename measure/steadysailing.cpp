/*
 * Judges whether the boat's course and speed held over a recent window of ticks. Each call of
 * sample stores one reading in a ring and restarts or advances a count of ticks since the last
 * turn; steady then reads that count and the stored speeds without changing them. It has to follow
 * the sample call of its tick, with limits already bounded by steadyLimitsOf.
 */
#include "measure/steadysailing.h"

#include <algorithm>
#include <cmath>

#include "nmea/calchaine.h"

namespace halvane {

namespace {

constexpr std::int32_t kGpsSpeed = 1;  // Settings::speedSource
// Ticks over which a turn is measured: long enough that the noise of single compass readings
// and the helm's small corrections do not look like a manoeuvre.
constexpr std::size_t kTurnBaseline = 4;

// The smallest turn from one heading to another, 0..180 degrees.
double turnBetween(double from, double to) {
  double turn = std::fmod(std::fabs(to - from), 360.0);
  // The short way round, so 350 to 10 gives 340 and then 20.
  if (turn > 180) turn = 360 - turn;
  return turn;
}

}  // namespace

SteadyLimits steadyLimitsOf(const EvidenceSettings &settings) {
  SteadyLimits limits;
  const auto within = [](double value, double low, double high, double otherwise) {
    // NaN would pass through clamp unchanged, so a non-finite setting keeps the default.
    return std::isfinite(value) ? std::clamp(value, low, high) : otherwise;
  };
  limits.maxTurnRate =
      within(settings.maxTurnRate, kLowestTurnRateLimit, kHighestTurnRateLimit, limits.maxTurnRate);
  limits.maxSpeedSpread = within(settings.maxSpeedSpread, kLowestSpeedSpreadLimit,
                                 kHighestSpeedSpreadLimit, limits.maxSpeedSpread);
  limits.settleSeconds = std::clamp(settings.settleSeconds, 0, kHighestSettleSeconds);
  return limits;
}

std::optional<double> steadyHeading(const Settings &settings, const InstrumentState &instruments) {
  if (settings.sentenceEnabled[kHdg] != 0 && !instruments.headingText.empty()) {
    return textToReal(instruments.headingText);
  }
  if (!instruments.cogText.empty()) return textToReal(instruments.cogText);
  return std::nullopt;
}

double steadyBoatSpeed(const Settings &settings, const InstrumentState &instruments) {
  return settings.speedSource == kGpsSpeed ? instruments.sog : instruments.stw;
}

const SteadySailing::Sample &SteadySailing::back(std::size_t ticksAgo) const {
  // Adding kHistory first keeps the unsigned index from going below zero: with next_ at 0, the
  // newest sample is slot 63.
  return samples_[(next_ + kHistory - 1 - ticksAgo) % kHistory];
}

void SteadySailing::sample(std::optional<double> heading, double boatSpeed,
                           const SteadyLimits &limits) {
  Sample &slot = samples_[next_];
  slot.headingKnown = heading.has_value() && std::isfinite(*heading);
  slot.heading = slot.headingKnown ? *heading : 0;
  slot.boatSpeed = std::isfinite(boatSpeed) && boatSpeed > 0 ? boatSpeed : 0;
  next_ = (next_ + 1) % kHistory;
  if (count_ < kHistory) ++count_;

  bool turning = false;
  // Five samples are needed before back(4) is a recorded one. From 350 to 10 degrees is 20 over 4
  // ticks, a rate of 5; an unknown heading at either end counts as no turn.
  if (count_ > kTurnBaseline) {
    const Sample &now = back(0);
    const Sample &before = back(kTurnBaseline);
    turning = now.headingKnown && before.headingKnown &&
              turnBetween(before.heading, now.heading) / kTurnBaseline > limits.maxTurnRate;
  }
  if (turning) {
    ticksSinceManoeuvre_ = 0;
  } else if (ticksSinceManoeuvre_ < kHistory + kHighestSettleSeconds + 1) {
    ++ticksSinceManoeuvre_;
  }
}

bool SteadySailing::steady(int seconds, const SteadyLimits &limits) const {
  const std::size_t window = static_cast<std::size_t>(std::clamp(seconds, 1, int{kHistory}));
  if (ticksSinceManoeuvre_ < window + static_cast<std::size_t>(limits.settleSeconds)) {
    return false;
  }
  double lowest = 0;
  double highest = 0;
  double sum = 0;
  std::size_t speeds = 0;
  for (std::size_t i = 0; i < std::min(window, count_); ++i) {
    const double speed = back(i).boatSpeed;
    // Ticks without a speed are left out, which also keeps the mean above zero.
    if (speed <= 0) continue;
    lowest = speeds == 0 ? speed : std::min(lowest, speed);
    highest = speeds == 0 ? speed : std::max(highest, speed);
    sum += speed;
    ++speeds;
  }
  if (speeds == 0) return true;
  const double mean = sum / static_cast<double>(speeds);
  // Speeds 5, 6 and 7 have mean 6 and deviate by at most 1, giving 16.7 percent.
  return std::max(highest - mean, mean - lowest) / mean * 100 <= limits.maxSpeedSpread;
}

void SteadySailing::reset() {
  samples_ = {};
  count_ = 0;
  next_ = 0;
  // Starts full, as if no turn had happened.
  ticksSinceManoeuvre_ = kHistory + kHighestSettleSeconds + 1;
}

}  // namespace halvane
