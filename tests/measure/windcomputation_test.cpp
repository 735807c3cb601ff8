/*
 * Drives the wind calculation with instrument texts and compares the texts it writes. In real mode
 * a true wind from the instruments is taken over as received; without one it is worked out as a
 * vector, the boat speed coming off the along-track part of the apparent wind while the part
 * across stays. In apparent mode the apparent texts are copied. The last two tests cover the check
 * for the inputs needed and the rounding of halves.
 */
#include "measure/windcomputation.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace halvane {
namespace {

constexpr std::uint8_t kRealWind = 0;
constexpr std::uint8_t kApparentWind = 1;

Settings realWindSettings() {
  Settings settings;
  settings.windData = kRealWind;
  settings.speedSource = 1;  // GPS
  return settings;
}

InstrumentState apparentWind(const std::string &aws, const std::string &awa, double sog) {
  InstrumentState instruments;
  instruments.awsText = aws;
  instruments.awaText = awa;
  instruments.sog = sog;
  instruments.sogText = "x";  // only its presence matters here
  return instruments;
}

TEST(ComputeWindUsed, ComputesTrueWindFromApparentWindAndSpeedOverGround) {
  struct Case {
    const char *legend;
    const char *aws;
    const char *awa;
    double sog;
    const char *tws;
    const char *twa;
  };
  const std::vector<Case> cases = {
      {"close hauled", "12", "40", 6, "8.35", "67.52"},
      {"broad reach", "10", "120", 5, "13.2", "139.1"},
      {"at rest, wind aft of the beam: the +180 branch", "10", "120", 0, "10", "120"},
      {"at rest, wind forward of the beam", "10", "30", 0, "10", "30"},
      {"apparent wind dead ahead at the boat's speed: no wind at all", "5", "0", 5, "", ""},
      {"no wind, no motion", "0", "0", 0, "", ""},
      {"non-numeric apparent angle reads as 0", "10", "4O", 2, "8", ""},
  };
  const Settings settings = realWindSettings();
  // Close hauled, 12 at 40 degrees is 9.19 ahead and 7.71 across; less the boat's 6, 3.19 and 7.71
  // remain, which is 8.35 at 67.52. On the broad reach the part ahead is -5 - 5 = -10, where the
  // arc tangent of the quotient needs 180 added. Zero is written as an empty text, hence the empty
  // angle for a wind dead ahead.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    WindUsed wind;
    computeWindUsed(settings, apparentWind(c.aws, c.awa, c.sog), wind);
    EXPECT_EQ(wind.windSpeedUsedText, c.tws);
    EXPECT_EQ(wind.windAngleUsedText, c.twa);
    EXPECT_EQ(wind.trueWindSource, "Calcul\u00e9");
    EXPECT_EQ(wind.label12Text, "Real calculated");
  }
}

// With nothing left along the track, the angle can't come from dividing across by ahead. The sum
// uses the cosine and not a plain 5, since cos(60 degrees) in doubles may miss 0.5 by a bit and
// leave a tiny divisor. What remains is the part across, 10 * sin(60 degrees) = 8.66.
TEST(ComputeWindUsed, ZeroDivisorWithWindIsTrueWindAbeam) {
  // The speed over ground equals the apparent wind's along-track part to the last bit.
  const double sog = std::cos(degreesToRadians(60)) * 10;
  WindUsed wind;
  computeWindUsed(realWindSettings(), apparentWind("10", "60", sog), wind);
  EXPECT_EQ(wind.windAngleUsedText, "90");
  EXPECT_EQ(wind.windSpeedUsedText, "8.66");
}

TEST(ComputeWindUsed, InstrumentTrueWindIsUsedAsReceived) {
  InstrumentState instruments = apparentWind("12", "40", 6);
  instruments.twsText = "011.40";
  instruments.twaText = "70.25";
  WindUsed wind;
  computeWindUsed(realWindSettings(), instruments, wind);
  EXPECT_EQ(wind.windSpeedUsedText, "011.40");
  EXPECT_EQ(wind.windAngleUsedText, "70.25");
  EXPECT_EQ(wind.trueWindSource, "R\u00e9el");
  EXPECT_EQ(wind.label12Text, "Real");

  // A true speed without an angle leaves the angle empty: the recorder sees a missing wind.
  instruments.twaText.clear();
  // The same WindUsed is filled again, so the 70.25 of the first call has to be overwritten.
  computeWindUsed(realWindSettings(), instruments, wind);
  EXPECT_EQ(wind.windAngleUsedText, "");
}

TEST(ComputeWindUsed, ApparentModeCopiesApparentTextsAndKeepsTrueWindSource) {
  Settings settings = realWindSettings();
  InstrumentState instruments = apparentWind("12.5", "40.0", 6);
  instruments.twsText = "9";
  instruments.twaText = "70";
  WindUsed wind;
  computeWindUsed(settings, instruments, wind);
  // Asserted, because the last expectation means something only if this call has set the source.
  ASSERT_EQ(wind.trueWindSource, "R\u00e9el");

  settings.windData = kApparentWind;
  computeWindUsed(settings, instruments, wind);
  EXPECT_EQ(wind.windSpeedUsedText, "12.5");
  EXPECT_EQ(wind.windAngleUsedText, "40.0");
  EXPECT_EQ(wind.label12Text, "Apparent");
  EXPECT_EQ(wind.trueWindSource, "R\u00e9el");
}

TEST(WindInputsPresent, NeedsApparentSpeedAndTheChosenBoatSpeed) {
  struct Case {
    const char *legend;
    std::int32_t speedSource;
    const char *aws;
    const char *sogText;
    const char *stwText;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"GPS with speed over ground", 1, "12", "6.1", "", true},
      {"GPS without speed over ground", 1, "12", "", "6.0", false},
      {"speedo with speed through water", 0, "12", "", "6.0", true},
      {"speedo without speed through water", 0, "12", "6.1", "", false},
      {"no apparent wind speed", 1, "", "6.1", "6.0", false},
      {"no speed source chosen", -1, "12", "6.1", "6.0", false},
  };
  // Where the chosen boat speed is missing, the other one is filled in, which shows that it is no
  // substitute.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings;
    settings.speedSource = c.speedSource;
    InstrumentState instruments;
    instruments.awsText = c.aws;
    instruments.sogText = c.sogText;
    instruments.stwText = c.stwText;
    EXPECT_EQ(windInputsPresent(settings, instruments), c.expected);
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenInteger) {
  struct Case {
    const char *legend;
    double value;
    int expected;
  };
  const std::vector<Case> cases = {
      {"44.5 down to even", 44.5, 44},
      {"45.5 up to even", 45.5, 46},
      {"below a half", 67.49999, 67},
      {"above a half", 67.50001, 68},
      {"minus a half to zero", -0.5, 0},
      {"minus one and a half", -1.5, -2},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
      {"beyond int range", 1e300, 0},
  };
  // std::round would turn 44.5 into 45. Converting NaN or 1e300 to int is undefined in C++, so
  // those inputs need a result of their own, 0.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(roundHalfEven(c.value), c.expected);
  }
}

}  // namespace
}  // namespace halvane
