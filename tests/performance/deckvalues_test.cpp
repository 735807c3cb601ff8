// The deck values against a polar worked out by hand.
//
// The polar: at 10 knots, 40 deg 5.0, 44 deg 6.0, 48 deg 6.0, 140 deg 7.0, 148 deg 7.2 and
// 152 deg 6.4 (the hole at 144 filled to 7.1, the holes from 52 to 136 filled along the
// angle); at 12 knots, 40 deg 5.6 and 44 deg 6.4. Upwind the best VMG is at 44 deg
// (6 cos 44 = 4.316; 5 cos 40 = 3.830, 6 cos 48 = 4.015, and the speed rising 0.25 kn a
// degree below 44 does not make up for the cosine); downwind at 148 deg (7.2 cos 148 =
// -6.106; 7.1 cos 144 = -5.744, 6.4 cos 152 = -5.651).
#include <gtest/gtest.h>

#include <cmath>

#include "nmea/GPS.h"
#include "performance/deckpolar.h"
#include "performance/deckstation.h"
#include "performance/deckvalues.h"

namespace halvane {
namespace {

int rowOf(int angle) { return (angle - kFirstRowAngle) / kAngleStep + 1; }

PolarTable handPolar() {
  PolarTable table;
  const auto set = [&table](int tws, int angle, const char *text) {
    table.setCellText(tws / kWindSpeedStep, rowOf(angle), text);
  };
  set(10, 40, "5");
  set(10, 44, "6");
  set(10, 48, "6");
  set(10, 140, "7");
  set(10, 148, "7.2");
  set(10, 152, "6.4");
  set(12, 40, "5.6");
  set(12, 44, "6.4");
  return table;
}

TEST(DeckPolar, SpeedBetweenCellsHolesFilledAndNoneOutside) {
  const DeckPolar polar(handPolar());
  // Between four cells: at 11 kn, 5.3 at 40 deg and 6.2 at 44 deg, so 5.75 at 42 deg.
  ASSERT_TRUE(polar.speed(11, 42));
  EXPECT_NEAR(*polar.speed(11, 42), 5.75, 1e-12);
  EXPECT_NEAR(*polar.speed(10, 44), 6.0, 1e-12);    // on a cell
  EXPECT_NEAR(*polar.speed(10, 146), 7.15, 1e-12);  // between the filled 144 and 148
  EXPECT_NEAR(*polar.speed(10, 144), 7.1, 1e-12);   // the hole, filled as an export fills it
  EXPECT_FALSE(polar.speed(11, 48));                // 12 kn has nothing at 48: no value, not 0
  EXPECT_FALSE(polar.speed(10, 36));                // below what was recorded
  EXPECT_FALSE(polar.speed(10, 170));               // above it
  EXPECT_FALSE(polar.speed(1.5, 44));               // below the first column
  EXPECT_FALSE(polar.speed(10, 20));                // below the first row
  EXPECT_FALSE(polar.speed(NAN, 44));
  EXPECT_FALSE(DeckPolar(PolarTable()).speed(10, 44));
}

TEST(DeckPolar, BestVmgAtTheWindSpeed) {
  const BestVmg best = DeckPolar(handPolar()).bestVmg(10);
  ASSERT_TRUE(best.beatAngle && best.gybeAngle);
  EXPECT_DOUBLE_EQ(*best.beatAngle, 44);
  EXPECT_DOUBLE_EQ(*best.beatSpeed, 6);
  EXPECT_DOUBLE_EQ(*best.gybeAngle, 148);
  EXPECT_DOUBLE_EQ(*best.gybeSpeed, 7.2);
  // 12 kn holds nothing downwind.
  const BestVmg strong = DeckPolar(handPolar()).bestVmg(12);
  EXPECT_DOUBLE_EQ(*strong.beatAngle, 44);
  EXPECT_FALSE(strong.gybeAngle);
}

TEST(DeckValues, BothSidesUpwindAndDownwind) {
  const DeckPolar polar(handPolar());
  struct Case {
    const char *legend;
    double twa;
    WindSide side;
    double heading;
    double polarSpeed, targetAngle, targetSpeed, otherTack;
  };
  const Case cases[] = {
      // Wind from 140 (100 + 40): after the tack, 44 deg on port, heading 184.
      {"upwind starboard", 40, WindSide::Starboard, 100, 5, 44, 6, 184},
      // Wind from 60 (100 - 40): after the tack, heading 60 - 44 = 16.
      {"upwind port", 40, WindSide::Port, 100, 5, -44, 6, 16},
      // Wind from 50 (200 - 150): after the gybe, 148 deg on starboard, heading 262.
      {"downwind port", 150, WindSide::Port, 200, 6.8, -148, 7.2, 262},
      {"downwind starboard", 150, WindSide::Starboard, 10, 6.8, 148, 7.2, 308},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    DeckInputs inputs{10, c.twa, c.side, 5.5, c.heading};
    const DeckValues values = computeDeckValues(polar, inputs);
    ASSERT_TRUE(values.polarSpeed && values.targetAngle && values.otherTackHeading);
    EXPECT_NEAR(*values.polarSpeed, c.polarSpeed, 1e-12);
    EXPECT_NEAR(*values.polarRatio, 5.5 / c.polarSpeed, 1e-12);
    EXPECT_DOUBLE_EQ(*values.targetAngle, c.targetAngle);
    EXPECT_DOUBLE_EQ(*values.targetSpeed, c.targetSpeed);
    EXPECT_DOUBLE_EQ(*values.beatAngle, 44);
    EXPECT_DOUBLE_EQ(*values.gybeAngle, 148);
    const double vmg = 5.5 * std::cos(c.twa * M_PI / 180);
    EXPECT_NEAR(*values.vmg, vmg, 1e-12);
    EXPECT_NEAR(*values.vmgRatio,
                std::fabs(vmg) / std::fabs(c.targetSpeed * std::cos(c.targetAngle * M_PI / 180)),
                1e-12);
    EXPECT_NEAR(*values.otherTackHeading, c.otherTack, 1e-9);
  }
}

TEST(DeckValues, MissingInputsLeaveValuesOut) {
  const DeckPolar polar(handPolar());
  // No boat speed: the polar speed and targets stay, polar % and VMG go.
  DeckValues values = computeDeckValues(polar, {10, 40, WindSide::Starboard, std::nullopt, 0});
  EXPECT_TRUE(values.polarSpeed && values.targetSpeed);
  EXPECT_FALSE(values.polarRatio || values.vmg || values.vmgRatio);
  // A wind among the holes: no polar speed, no polar %; the targets of 10 kn stay.
  values = computeDeckValues(polar, {10, 170, WindSide::Starboard, 5, std::nullopt});
  EXPECT_FALSE(values.polarSpeed || values.polarRatio || values.otherTackHeading);
  EXPECT_DOUBLE_EQ(*values.targetAngle, 148);
  // No wind: nothing.
  EXPECT_FALSE(computeDeckValues(polar, {std::nullopt, 40, WindSide::Port, 5, 100}).any());
}

TEST(DeckFeed, ShortGapsHoldTheLastValuesThenNothing) {
  const DeckPolar polar(handPolar());
  const DeckInputs inputs{10, 40, WindSide::Starboard, 5.5, 100};
  DeckFeed feed;
  const auto first = feed.second(polar, inputs, true);
  ASSERT_TRUE(first);
  for (int k = 1; k <= kDeckHoldSeconds; ++k) {
    const auto held = feed.second(polar, DeckInputs{}, k % 2 == 0);  // stale, or fresh but empty
    ASSERT_TRUE(held) << k;
    EXPECT_EQ(*held, *first);
  }
  EXPECT_FALSE(feed.second(polar, inputs, false));
  EXPECT_FALSE(feed.current());
  EXPECT_TRUE(feed.second(polar, inputs, true));
}

TEST(DeckInputs, FromTheInstrumentsAndTheSideOfTheSentence) {
  Settings settings;
  settings.sentenceEnabled = {1, 1, 1, 1, 1};
  settings.speedSource = 0;  // the speedo
  InstrumentState instruments;
  for (const char *sentence :
       {"$IIMWV,320.0,R,12.0,N,A*0F", "$IIVHW,,T,,M,6.00,N,11.11,K*63", "$HCHDG,101.1,,,7.1,W*3C",
        "$GPRMC,123519,A,4807.038,N,01131.000,"
        "E,6.0,084.4,230394,003.1,W*68"}) {
    decodeSentence(sentence, settings, instruments);
  }
  ASSERT_TRUE(instruments.awaPort);
  DeckInputs inputs = deckInputsFrom(settings, instruments);
  EXPECT_EQ(inputs.side, WindSide::Port);
  ASSERT_TRUE(inputs.windSpeed && inputs.windAngle && inputs.boatSpeed && inputs.heading);
  // The true wind computed from 12 kn at 40 deg and 6 kn over ground (8.35 kn at 67.52 deg).
  EXPECT_DOUBLE_EQ(*inputs.windSpeed, 8.35);
  EXPECT_DOUBLE_EQ(*inputs.windAngle, 67.52);
  EXPECT_DOUBLE_EQ(*inputs.boatSpeed, 6);
  EXPECT_DOUBLE_EQ(*inputs.heading, 101.1);
  decodeSentence("$IIVWR,045.0,R,12.5,N,6.4,M,23.2,K*4F", settings, instruments);
  EXPECT_EQ(deckInputsFrom(settings, instruments).side, WindSide::Starboard);
  settings.speedSource = -1;
  EXPECT_FALSE(deckInputsFrom(settings, instruments).boatSpeed);
}

}  // namespace
}  // namespace halvane
