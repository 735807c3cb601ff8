/*
 * Builds courses and boat speeds tick by tick and checks when a stretch of sailing counts as
 * steady. The window test composes tick lists with sailing and then; steadyAfter feeds them in
 * order to a fresh SteadySailing before asking about the last ticks, so no case inherits samples
 * from another. The remaining tests check how settings become limits and which instrument supplies
 * the heading and the boat speed.
 */
#include "measure/steadysailing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace halvane {
namespace {

struct Tick {
  double heading;
  double boatSpeed;
};

// Feeds the ticks and tells whether the last `window` of them were steady.
bool steadyAfter(const std::vector<Tick> &ticks, int window, const SteadyLimits &limits = {}) {
  SteadySailing steady;
  for (const Tick &t : ticks) steady.sample(t.heading, t.boatSpeed, limits);
  return steady.steady(window, limits);
}

// `count` ticks from `heading`, turning `rate` degrees a tick, with a wobble of +-1.5 degrees
// and the boat speed `speed` +- `speedWobble`.
std::vector<Tick> sailing(int count, double heading, double rate, double speed = 6,
                          double speedWobble = 0.1) {
  std::vector<Tick> ticks;
  for (int i = 0; i < count; ++i) {
    // The sine advances 1.7 radians a tick, so the wobble alone moves the heading by up to about
    // 2.2 degrees between ticks. On the bear-away of 2 degrees a tick, neighbours can thus differ
    // by over 4 degrees although the mean turn is 2.
    const double wobble = 1.5 * std::sin(i * 1.7);
    // Adding two turns keeps the operand positive, as fmod keeps the sign of a negative one.
    ticks.push_back({std::fmod(heading + rate * i + wobble + 720, 360.0),
                     speed + speedWobble * std::sin(i * 2.3)});
  }
  return ticks;
}

std::vector<Tick> then(std::vector<Tick> a, const std::vector<Tick> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SteadySailing, JudgesTheWindowAndTheSecondsBeforeIt) {
  const SteadyLimits limits;             // 3 degrees a second, 10 %, 5 seconds after a manoeuvre
  const auto tack = sailing(15, 40, 6);  // 90 degrees at 6 degrees a second
  const struct {
    const char *legend;
    std::vector<Tick> ticks;
    bool steady;
  } cases[] = {
      {"a steady course with the helm's wobble", sailing(40, 200, 0), true},
      {"across north", sailing(40, 358, 0.2), true},
      {"a slow bear-away, 2 degrees a second", sailing(40, 200, 2), true},
      {"a tack ending in the window", then(sailing(20, 310, 0), then(tack, sailing(5, 130, 0))),
       false},
      {"a tack ending just before the window",
       then(sailing(20, 310, 0), then(tack, sailing(13, 130, 0))), false},
      {"a tack long before the window", then(tack, sailing(30, 130, 0)), true},
      {"a boat speed 15 % off its mean", then(sailing(35, 200, 0), sailing(5, 200, 0, 7.8, 0)),
       false},
      {"a boat speed within 10 % of its mean",
       then(sailing(35, 200, 0), sailing(5, 200, 0, 6.5, 0)), true},
  };
  // With a window of 10 and 5 settling seconds, a tack that ended 13 ticks ago still counts and
  // one 30 ticks ago does not. Five ticks at 6 and five at 7.8 average 6.9, about 13 % from
  // either; with 6.5 the mean is 6.25, 4 % from either.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(steadyAfter(c.ticks, 10, limits), c.steady);
  }
}

TEST(SteadySailing, WithoutAHeadingOnlyTheBoatSpeedIsJudged) {
  SteadySailing steady;
  const SteadyLimits limits;
  for (int i = 0; i < 20; ++i) steady.sample(std::nullopt, 6.0, limits);
  EXPECT_TRUE(steady.steady(10, limits));
  // Nine ticks at 6 and one at 8 average 6.2, so the last is about 29 % off.
  steady.sample(std::nullopt, 8.0, limits);
  EXPECT_FALSE(steady.steady(10, limits));
}

TEST(SteadySailing, LimitsStayWithinTheirBounds) {
  EvidenceSettings settings;
  settings.maxTurnRate = 0;
  settings.maxSpeedSpread = 500;
  settings.settleSeconds = -4;
  SteadyLimits limits = steadyLimitsOf(settings);
  EXPECT_EQ(limits.maxTurnRate, kLowestTurnRateLimit);
  EXPECT_EQ(limits.maxSpeedSpread, kHighestSpeedSpreadLimit);
  EXPECT_EQ(limits.settleSeconds, 0);
  // NaN compares false with both bounds, so a plain clamp would let it through; the default limit
  // is expected instead.
  settings.maxTurnRate = std::nan("");
  EXPECT_EQ(steadyLimitsOf(settings).maxTurnRate, SteadyLimits{}.maxTurnRate);
}

TEST(SteadySailing, TheHeadingIsTheCompassElseTheGpsCourse) {
  Settings settings;
  InstrumentState instruments;
  EXPECT_FALSE(steadyHeading(settings, instruments));
  instruments.cogText = "084";
  EXPECT_EQ(steadyHeading(settings, instruments), 84);
  instruments.headingText = "101.1";
  EXPECT_EQ(steadyHeading(settings, instruments), 84);  // HDG not chosen
  settings.sentenceEnabled[kHdg] = 1;
  EXPECT_EQ(steadyHeading(settings, instruments), 101.1);
  instruments.stw = 6.1;
  instruments.sog = 6.4;
  EXPECT_EQ(steadyBoatSpeed(settings, instruments), 6.1);
  settings.speedSource = 1;
  EXPECT_EQ(steadyBoatSpeed(settings, instruments), 6.4);
}

}  // namespace
}  // namespace halvane
