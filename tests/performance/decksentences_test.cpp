// Every sentence's bytes and checksum against examples worked out by hand (the checksum the
// exclusive-or of the characters between '$' and '*'), and the Signal K delta in SI units.
#include <gtest/gtest.h>

#include "performance/decksentences.h"
#include "performance/signalkdelta.h"

namespace halvane {
namespace {

// Upwind on starboard at 10 kn of wind, 40 deg, 5.5 kn of boat speed, heading 100, on the
// polar of deckvalues_test.cpp.
DeckValues upwind() {
  DeckValues values;
  values.polarSpeed = 5;
  values.polarRatio = 1.1;
  values.beatAngle = 44;
  values.beatSpeed = 6;
  values.gybeAngle = 148;
  values.gybeSpeed = 7.2;
  values.targetAngle = 44;
  values.targetSpeed = 6;
  values.vmg = 4.213244437154379;
  values.vmgRatio = 0.9761831694309294;
  values.otherTackHeading = 184;
  return values;
}

TEST(DeckSentences, BytesAndChecksums) {
  DeckValues examples;  // the examples of the makers' documents
  examples.targetSpeed = 6.85;
  examples.otherTackHeading = 215;
  examples.targetAngle = -42;
  examples.vmgRatio = 0.965;
  examples.polarRatio = 0.982;
  EXPECT_EQ(pnkep01(examples), "$PNKEP,01,6.85,N,12.69,K*5F\r\n");
  EXPECT_EQ(pnkep02(examples), "$PNKEP,02,215.0*6A\r\n");
  EXPECT_EQ(pnkep03(examples), "$PNKEP,03,42.0,96.5,98.2*52\r\n");

  const DeckValues values = upwind();
  EXPECT_EQ(pnkep01(values), "$PNKEP,01,6.00,N,11.11,K*5E\r\n");
  EXPECT_EQ(pnkep02(values), "$PNKEP,02,184.0*61\r\n");
  EXPECT_EQ(pnkep03(values), "$PNKEP,03,44.0,97.6,110.0*65\r\n");
  EXPECT_EQ(vpw(values), "$IIVPW,4.21,N,2.17,M*51\r\n");
  EXPECT_EQ(psiltbs(values), "$PSILTBS,6.00,N*15\r\n");
  EXPECT_EQ(psilcd1(values), "$PSILCD1,5.00,44.00*05\r\n");
  EXPECT_EQ(ptakPages(values, true),
            "$PTAK,FFP1,POLAR,%*26\r\n$PTAK,FFP2,TARGET,KNOTS*1C\r\n"
            "$PTAK,FFP3,TARGET,TWA*12\r\n$PTAK,FFP4,VMG,KNOTS*57\r\n"
            "$PTAK,FFD1,110*4B\r\n$PTAK,FFD2,6.0*50\r\n$PTAK,FFD3,44*79\r\n$PTAK,FFD4,4.2*56\r\n");

  DeckValues downwind;  // port, negative VMG
  downwind.polarSpeed = 6.8;
  downwind.targetAngle = -148;
  downwind.vmg = -5.888;
  EXPECT_EQ(psilcd1(downwind), "$PSILCD1,6.80,-148.00*1E\r\n");
  EXPECT_EQ(vpw(downwind), "$IIVPW,-5.89,N,-3.03,M*56\r\n");
}

TEST(DeckSentences, MissingValuesLeaveFieldsEmptyOrTheSentenceOut) {
  DeckValues values;
  values.targetAngle = 44;
  EXPECT_EQ(pnkep03(values), "$PNKEP,03,44.0,,*5D\r\n");
  EXPECT_EQ(pnkep01(values), "");
  EXPECT_EQ(vpw(values), "");
  EXPECT_EQ(deckSentences(DeckValues{}, DeckSentenceChoice{}, 0), "");
  // Polar % far above the polar is written as 150; 359.96 deg as 0.0.
  values.polarRatio = 2.5;
  values.otherTackHeading = 359.96;
  EXPECT_EQ(pnkep03(values).substr(0, 22), "$PNKEP,03,44.0,,150.0*");
  EXPECT_EQ(pnkep02(values).substr(0, 14), "$PNKEP,02,0.0*");
  values.vmg = -0.001;  // no "-0.00"
  EXPECT_EQ(vpw(values).substr(0, 21), "$IIVPW,0.00,N,0.00,M*");
}

TEST(DeckSentences, ChoiceOrderAndPageHeaders) {
  DeckSentenceChoice choice;
  EXPECT_FALSE(choice.has(DeckSentence::Ptak));  // the custom pages are off by default
  const DeckValues values = upwind();
  EXPECT_EQ(deckSentences(values, choice, 0), pnkep01(values) + pnkep02(values) + pnkep03(values) +
                                                  vpw(values) + psiltbs(values) + psilcd1(values));
  choice.on.fill(false);
  choice.set(DeckSentence::Vpw, true);
  choice.set(DeckSentence::Ptak, true);
  EXPECT_EQ(deckSentences(values, choice, 0), vpw(values) + ptakPages(values, true));
  EXPECT_EQ(deckSentences(values, choice, 1), vpw(values) + ptakPages(values, false));
  EXPECT_EQ(deckSentences(values, choice, kPageHeaderSeconds),
            vpw(values) + ptakPages(values, true));
}

TEST(DeckSentences, SerialBudget) {
  const DeckSentenceChoice standard;
  // The six standard sentences fit 4800 baud (480 bytes a second) at 1 Hz and at 2 Hz.
  EXPECT_LT(deckSentenceBudget(standard), 240u);
  EXPECT_EQ(serialBudgetProblem(standard, 4800, 1000), "");
  EXPECT_EQ(serialBudgetProblem(standard, 4800, 500), "");
  DeckSentenceChoice all;
  all.on.fill(true);
  EXPECT_EQ(serialBudgetProblem(all, 4800, 1000), "");
  EXPECT_NE(serialBudgetProblem(all, 4800, 500).find("more than the 240 that 4800 baud"),
            std::string::npos);
  EXPECT_NE(serialBudgetProblem(standard, 1200, 1000), "");
}

TEST(SignalKDelta, ValuesInSiUnits) {
  DeckValues values;
  values.polarSpeed = 6.85;  // 3.52394 m/s
  values.polarRatio = 0.95;
  values.targetAngle = -42;       // to port: -0.733038 rad
  values.vmg = -2;                // downwind: -1.02889 m/s
  values.otherTackHeading = 180;  // pi
  EXPECT_EQ(signalKDelta(values, "2026-06-01T12:00:00.000Z"),
            "{\"context\":\"vessels.self\",\"updates\":[{\"source\":{\"label\":\"halvane\"},"
            "\"timestamp\":\"2026-06-01T12:00:00.000Z\",\"values\":["
            "{\"path\":\"performance.polarSpeed\",\"value\":3.52394},"
            "{\"path\":\"performance.polarSpeedRatio\",\"value\":0.95},"
            "{\"path\":\"performance.targetAngle\",\"value\":-0.733038},"
            "{\"path\":\"performance.velocityMadeGood\",\"value\":-1.02889},"
            "{\"path\":\"performance.tackMagnetic\",\"value\":3.14159}]}]}");
  EXPECT_EQ(signalKDelta(DeckValues{}, "x"), "");
  EXPECT_EQ(signalKDelta(values, "").find("timestamp"), std::string::npos);
  EXPECT_EQ(isoTimestamp(1780315200123LL), "2026-06-01T12:00:00.123Z");
  EXPECT_EQ(jsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
}

}  // namespace
}  // namespace halvane
