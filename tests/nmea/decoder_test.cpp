/*
 * Feeds sentences to the decoder and compares what ends up in an InstrumentState. A sentence has
 * to pass its checksum and be enabled before its values are written; wind angles are freed of the
 * masthead rotation, folded to one side and offset, and the speed through the water is multiplied
 * by its coefficient. Course, heading and boat speeds also go into sample columns, which are
 * averaged and emptied once they hold enough. Winds can be kept waiting, in which case settleWinds
 * has to run before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "nmea/GPS.h"
#include "support/allocationcounter.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using halvane::testing::withChecksum;

// Beyond the switches the settings keep their defaults, under which RMC is the GPS sentence.
Settings allSentences() {
  Settings settings;
  settings.sentenceEnabled.fill(1);
  return settings;
}

TEST(SentenceChecksum, AcceptsOnlyTwoMatchingHexDigitsAfterTheStar) {
  const struct {
    const char *legend;
    std::string sentence;
    bool ok;
  } cases[] = {
      {"upper-case digits", "$IIMWV,214.8,R,12.5,N,A*04", true},
      {"line end after the digits is ignored", "$IIMWV,214.8,R,12.5,N,A*04\r\n", true},
      {"lower-case digits", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a",
       true},
      {"one digit changed", "$IIMWV,214.8,R,12.5,N,A*05", false},
      {"no star", "$IIMWV,214.8,R,12.5,N,A", false},
      {"star last", "$IIMWV,214.8,R,12.5,N,A*", false},
      {"one character after the star", "$IIMWV,214.8,R,12.5,N,A*0", false},
      {"not hexadecimal", "$IIMWV,214.8,R,12.5,N,A*0G", false},
      {"too short", "$*", false},
      {"empty", "", false},
      {"the first character is never summed", "!IIMWV,214.8,R,12.5,N,A*04", true},
      {"only the first star counts", "$A*B*41", false},
  };
  // The sum is the XOR of the characters after the first one and before the star. In $A*B*41 it
  // covers just the A, which is hexadecimal 41, yet the two characters after the first star are B
  // and a star, so the 41 further on doesn't help.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(sentenceChecksumOk(c.sentence), c.ok);
  }
}

// Instrument texts after decoding one sentence into a fresh state.
struct Texts {
  // A case in which nothing may be written expects {}, seven empty texts.
  std::string sog, cog, aws, awa, tws, twa, stw;
};

Texts textsOf(const InstrumentState &s) {
  return {s.sogText, s.cogText, s.awsText, s.awaText, s.twsText, s.twaText, s.stwText};
}

// Compared one by one so that a failure names the text that differs.
void expectTexts(const Texts &actual, const Texts &expected) {
  EXPECT_EQ(actual.sog, expected.sog);
  EXPECT_EQ(actual.cog, expected.cog);
  EXPECT_EQ(actual.aws, expected.aws);
  EXPECT_EQ(actual.awa, expected.awa);
  EXPECT_EQ(actual.tws, expected.tws);
  EXPECT_EQ(actual.twa, expected.twa);
  EXPECT_EQ(actual.stw, expected.stw);
}

TEST(DecodeSentence, WritesTheTextsOfEachType) {
  struct Case {
    const char *legend;
    std::string sentence;
    std::string offset = "0";
    std::string coefficient = "1";
    std::uint8_t gpsSentence = 0;
    Texts expected;
  };
  // A gpsSentence of 0 means RMC, 1 means VTG. The NUL case passes its length of 20, because a
  // string made from a plain literal would end at the NUL, and it splits the literal, because \07
  // would be read as one octal escape.
  const std::vector<Case> cases = {
      {"relative wind folded",
       "$IIMWV,214.8,R,12.5,N,A*04",
       "0",
       "1",
       0,
       {"", "", "12.5", "145.2", "", "", ""}},
      {"offset added after the fold",
       "$IIMWV,214.8,R,12.5,N,A*04",
       "2",
       "1",
       0,
       {"", "", "12.5", "147.2", "", "", ""}},
      {"true wind",
       "$IIMWV,214.8,T,12.5,N,A*02",
       "0",
       "1",
       0,
       {"", "", "", "", "12.5", "145.2", ""}},
      {"an angle of 0 becomes empty",
       withChecksum("IIMWV,0,R,12.5,N,A"),
       "0",
       "1",
       0,
       {"", "", "12.5", "", "", "", ""}},
      {"an empty angle becomes the offset",
       withChecksum("IIMWV,,R,12.5,N,A"),
       "-3",
       "1",
       0,
       {"", "", "12.5", "-3", "", "", ""}},
      {"offset may leave 0..180",
       withChecksum("IIMWV,179,R,9,N,A"),
       "5",
       "1",
       0,
       {"", "", "9", "184", "", "", ""}},
      {"MWV status not A", withChecksum("IIMWV,45,R,9,N,V"), "0", "1", 0, {}},
      {"MWV without status", withChecksum("IIMWV,45,R,9,N"), "0", "1", 0, {}},
      {"MWV empty status", withChecksum("IIMWV,45,R,9,N,"), "0", "1", 0, {}},
      {"MWV status after a comma", withChecksum("IIMWV,45,R,9,N,,A"), "0", "1", 0, {}},
      {"MWV status after a blank",
       withChecksum("IIMWV,45,R,9,N, A"),
       "0",
       "1",
       0,
       {"", "", "9", "45", "", "", ""}},
      {"RMC",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
       "0",
       "1",
       0,
       {"022.4", "084", "", "", "", "", ""}},
      {"RMC status V",
       "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D",
       "0",
       "1",
       0,
       {}},
      {"lower-case type",
       "$gprmc,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*4A",
       "0",
       "1",
       0,
       {"022.4", "084", "", "", "", "", ""}},
      {"RMC course keeps three characters",
       withChecksum("GPRMC,1,A,2,N,3,E,5.0,54.7,4"),
       "0",
       "1",
       0,
       {"5.0", "54.", "", "", "", "", ""}},
      {"RMC short course",
       withChecksum("GPRMC,1,A,2,N,3,E,5.0,5.3,4"),
       "0",
       "1",
       0,
       {"5.0", "5.3", "", "", "", "", ""}},
      {"RMC stops at the missing course",
       withChecksum("GPRMC,1,A,2,N,3,E,5.0"),
       "0",
       "1",
       0,
       {"5.0*36", "", "", "", "", "", ""}},
      {"RMC ignored when VTG is the GPS sentence",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
       "0",
       "1",
       1,
       {}},
      {"VTG",
       "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
       "0",
       "1",
       1,
       {"005.5", "054", "", "", "", "", ""}},
      {"VTG ignored when RMC is the GPS sentence",
       "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
       "0",
       "1",
       0,
       {}},
      {"VHW with coefficient 1",
       withChecksum("IIVHW,,T,,M,6.5,N,,K"),
       "0",
       "1",
       0,
       {"", "", "", "", "", "", "6.5"}},
      {"VHW with coefficient 1.05",
       withChecksum("IIVHW,,T,,M,6.5,N,,K"),
       "0",
       "1.05",
       0,
       {"", "", "", "", "", "", "6.825"}},
      {"VHW leading zero dropped",
       "$IIVHW,,T,,M,06.12,N,11.33,K*50",
       "0",
       "1",
       0,
       {"", "", "", "", "", "", "6.12"}},
      {"VWR: offset but no fold",
       "$IIVWR,045.0,L,12.5,N,6.4,M,23.2,K*51",
       "1",
       "1",
       0,
       {"", "", "12.5", "46", "", "", ""}},
      {"unknown type", withChecksum("GPGGA,1,2,3,4,5,6,7,8,9"), "0", "1", 0, {}},
      {"a blank separates fields like a comma",
       withChecksum("IIVHW,,T,,M 6.5,N,,K"),
       "0",
       "1",
       0,
       {"", "", "", "", "", "", "6.5"}},
      {"a NUL separates fields too",
       withChecksum(std::string("IIVHW,,T,,M\0"
                                "7.5,N,,K",
                                20)),
       "0",
       "1",
       0,
       {"", "", "", "", "", "", "7.5"}},
      {"blanks beside commas are dropped",
       withChecksum("IIVHW, ,T, , M , 6.5 ,N,,K"),
       "0",
       "1",
       0,
       {"", "", "", "", "", "", "6.5"}},
  };
  // An angle of 214.8 folds to 360 - 214.8 = 145.2, and an offset of 2 then makes 147.2; 179 with
  // an offset of 5 becomes 184 and is not folded again. Zero is written as an empty text. The GPS
  // course is cut to three characters, so 084.4 gives 084 but 54.7 gives 54 and its point. A last
  // field keeps the star and checksum that follow it, as in 5.0*36.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings = allSentences();
    settings.windAngleOffset = c.offset;
    settings.speedoCoefficient = c.coefficient;
    settings.gpsSentence = c.gpsSentence;
    // A fresh state for each case, so an empty text means that nothing, or an empty value, was
    // written.
    InstrumentState state;
    decodeSentence(c.sentence, settings, state);
    expectTexts(textsOf(state), c.expected);
  }
}

TEST(DecodeSentence, AFinalCommaGivesAnEmptyFieldButACommaAndBlankDoNot) {
  const Settings settings = [] {
    Settings s = allSentences();
    s.gpsSentence = 1;
    return s;
  }();
  // The VTG speed is field 5: here it exists (empty) only after a comma that ends the text.
  InstrumentState withField;
  // The 9 plays an older reading: an empty field overwrites it, an absent field leaves it.
  withField.sogText = "9";
  decodeSentence(withChecksum("GPVTG,054.7,T,034.4,M") + ",", settings, withField);
  EXPECT_EQ(withField.sogText, "");
  EXPECT_EQ(withField.cogText, "054");

  InstrumentState withoutField;
  withoutField.sogText = "9";
  decodeSentence(withChecksum("GPVTG,054.7,T,034.4,M") + ", ", settings, withoutField);
  // The course stays empty although its field is there, so a missing speed keeps the whole
  // sentence from being written.
  EXPECT_EQ(withoutField.sogText, "9");
  EXPECT_EQ(withoutField.cogText, "");
}

TEST(DecodeSentence, LeavesEverythingAloneOnABadChecksumOrADisabledSentence) {
  InstrumentState state;
  Settings settings = allSentences();
  decodeSentence("$IIMWV,214.8,R,12.5,N,A*05", settings, state);
  // The next sentence has the right checksum, so the switch alone keeps it out.
  settings.sentenceEnabled[kMwv] = 0;
  decodeSentence("$IIMWV,214.8,R,12.5,N,A*04", settings, state);
  settings.sentenceEnabled[kVhw] = 0;
  decodeSentence("$IIVHW,,T,,M,06.12,N,11.33,K*50", settings, state);
  EXPECT_EQ(state.awaText, "");
  EXPECT_EQ(state.stwText, "");
  EXPECT_EQ(state.sampleCounts, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(DecodeSentence, EmptySpeedsStillCountAsZeroSamples) {
  InstrumentState state;
  state.stwText = "5";
  state.stw = 5;
  const Settings settings = allSentences();
  decodeSentence(withChecksum("GPRMC,1,A,2,N,3,E,,90.0,4"), settings, state);
  decodeSentence(withChecksum("IIVHW,,T,,M,,N,,K"), settings, state);
  EXPECT_EQ(state.sogText, "");
  EXPECT_EQ(state.sog, 0);
  EXPECT_EQ(state.stwText, "");
  EXPECT_EQ(state.stw, 0);
  // One sample each for the course and the two speeds, none for the heading. An empty speed is
  // stored as 0 and so lowers a later average; it is not left out.
  EXPECT_EQ(state.sampleCounts, (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
  EXPECT_EQ(state.courseSpeedSamples[0].cog, 90);
}

TEST(CourseSpeedSamples, AverageOnceOneColumnIsFullAndAllHoldTen) {
  // RMC and VHW once a second, HDG ten times a second: the heading column fills in five
  // seconds and keeps its first 50 headings; the average comes with the tenth RMC and VHW.
  InstrumentState state;
  // Average and counts are checked through decodeSentence alone, which starts the averaging itself
  // when a sample completes the condition.
  const Settings settings = allSentences();
  int heading = 0;
  for (int second = 1; second <= 10; ++second) {
    for (int i = 0; i < 10; ++i) {
      decodeSentence(withChecksum("HCHDG," + std::to_string(heading++ % 100) + ",,,,"), settings,
                     state);
    }
    decodeSentence(
        withChecksum("GPRMC,1,A,2,N,3,E,6.0," + std::string(second % 2 ? "350" : "010") + ",4"),
        settings, state);
    // From the fifth second on the heading column is full, but the other columns hold fewer than
    // ten samples, so the average has to stay at its initial 0.
    if (second < 10) {
      EXPECT_EQ(state.courseSpeedAverage.sogAverage, 0) << "second " << second;
    }
    // Coming last in the second, this sentence brings the tenth speedo sample, after the tenth RMC
    // has already filled up course and ground speed to ten.
    decodeSentence(withChecksum("IIVHW,,T,,M,5.0,N,,K"), settings, state);
  }
  const auto &a = state.courseSpeedAverage;
  EXPECT_EQ(a.sogAverage, 6.0);
  EXPECT_EQ(a.stwAverage, 5.0);
  EXPECT_DOUBLE_EQ(a.cogAverage, 0.0);       // 350 and 10 average across north
  EXPECT_DOUBLE_EQ(a.headingAverage, 24.5);  // the first 50 headings, 0..49
  // Averaging empties the columns, so the next average starts from new samples.
  EXPECT_EQ(state.sampleCounts, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(CourseSpeedSamples, NoAverageWithoutTheSpeedo) {
  InstrumentState state;
  Settings settings = allSentences();
  // With VHW switched off its column stays empty, and the condition that the columns hold ten
  // samples is not met, however long the others have been full.
  settings.sentenceEnabled[kVhw] = 0;
  for (int i = 0; i < 200; ++i) {
    decodeSentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", settings,
                   state);
    decodeSentence("$HCHDG,101.1,,,7.1,W*3C", settings, state);
    decodeSentence("$IIVHW,,T,,M,06.12,N,11.33,K*50", settings, state);
  }
  EXPECT_EQ(state.sampleCounts[kStwColumn], 0);
  EXPECT_EQ(state.sampleCounts[kSogColumn], 50);
  EXPECT_EQ(state.courseSpeedAverage.sogAverage, 0);
}

TEST(CourseSpeedSamples, AFullColumnKeepsOverwritingItsLastSlot) {
  InstrumentState state;
  const Settings settings = allSentences();
  // Samples 1 to 50 go to slots 0 to 49, so slot 48 holds 49. Samples 51 and 52 both land in slot
  // 49 and the later one stays, while the count stops at 50. As no VHW arrives, no average empties
  // the column in between.
  for (int i = 1; i <= 52; ++i) {
    decodeSentence(withChecksum("GPRMC,1,A,2,N,3,E," + std::to_string(i) + ",100,4"), settings,
                   state);
  }
  EXPECT_EQ(state.sampleCounts[kSogColumn], 50);
  EXPECT_EQ(state.courseSpeedSamples[48].sog, 49);
  EXPECT_EQ(state.courseSpeedSamples[49].sog, 52);
}

TEST(CourseSpeedSamples, CourseAndHeadingAverageAroundNorthSouthAndEast) {
  struct Case {
    const char *legend;
    std::vector<double> angles;
    double average;
  };
  const std::vector<Case> cases = {
      {"north", {350, 10}, 0},
      {"north, off centre", {340, 350, 20}, 360 - 10.0 / 3},
      {"south", {170, 190}, 180},
      {"south, off centre", {160, 200, 210}, 190},
      {"south, from 100 to 260", {100, 260}, 180},
      {"east", {80, 100}, 90},
      {"west", {260, 280}, 270},
      {"one angle", {190}, 190},
      {"opposite angles stay as they were", {90, 270}, 0},
      {"over 180 either way stay as they were", {0, 90, 180, 270}, 45},
      {"over 180 either way, around south", {10, 120, 240, 350}, 0},
  };
  // Angles above 180 count as negative: 340, 350 and 20 become -20, -10 and 20, whose mean of
  // -3.33 is given as 356.67. Around south that would fail, as 170 and -170 average 0, so there
  // the mean is taken from 0 to 360 and gives 180. If the angles spread over more than 180 either
  // way, the signed values stay: 0, 90, 180 and -90 average 45.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    InstrumentState state;
    const auto count = static_cast<std::uint8_t>(c.angles.size());
    // Course and heading get the same angles and the same count, the two speeds a single sample
    // each.
    state.sampleCounts = {1, count, 1, count};
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
      state.courseSpeedSamples[i].cog = c.angles[i];
      state.courseSpeedSamples[i].heading = c.angles[i];
    }
    state.courseSpeedSamples[0].sog = 4;
    const auto average = averageCourseSpeed(state);
    EXPECT_EQ(average.cogAverage, c.average);
    EXPECT_EQ(average.headingAverage, c.average);
    EXPECT_EQ(average.sogAverage, 4);
  }
  // The stored angles above 180 are taken as negative in the slots themselves.
  InstrumentState state;
  state.sampleCounts = {0, 2, 0, 0};
  state.courseSpeedSamples[0].cog = 170;
  state.courseSpeedSamples[1].cog = 190;
  // The call changes the state it is given: 190 becomes 190 - 360 = -170, while 170 stays. Whoever
  // reads the slots afterwards no longer finds the angles as received.
  averageCourseSpeed(state);
  EXPECT_EQ(state.courseSpeedSamples[1].cog, -170);
}

}  // namespace
}  // namespace halvane

namespace halvane {
namespace {

TEST(DecodeSentence, AMastheadRotationIsTakenOffBeforeTheFoldAndTheOffsetAfterIt) {
  const struct {
    const char *sentence;
    std::int32_t rotation;  // tenths of a degree
    const char *offset;
    const char *awa;  // the apparent angle written
    const char *twa;  // the instrument's true angle written
  } cases[] = {
      {"IIMWV,030.0,R,12.0,N,A", 30, "0", "27", ""},      // starboard: reads too far
      {"IIMWV,330.0,R,12.0,N,A", 30, "0", "33", ""},      // port: the other way
      {"IIMWV,330.0,R,12.0,N,A", 30, "2", "35", ""},      // the offset after the fold
      {"IIMWV,001.0,R,12.0,N,A", 25, "0", "1.5", ""},     // across the bow
      {"IIMWV,179.0,R,12.0,N,A", -25, "0", "178.5", ""},  // across the stern
      {"IIMWV,045.5,T,12.0,N,A", -20, "0", "", "47.5"},   // the instrument's true wind too
      {"IIMWV,045.5,T,12.0,N,A", 0, "2", "", "47.5"},     // no rotation: the offset alone
      {"IIVWR,030.0,R,12.0,N,,,,", 30, "0", "27", ""},
      {"IIVWR,030.0,L,12.0,N,,,,", 30, "0", "33", ""},
      {"IIVWR,030.0,L,12.0,N,,,,", 0, "0", "30", ""},  // no rotation: as sent
      {"IIMWV,214.8,R,12.0,N,A", 0, "2", "147.2", ""},
  };
  // A rotation of 30 is 3 degrees. To starboard 30 - 3 gives 27; to port 330 - 3 = 327 folds to
  // 33, so one rotation moves the two sides in opposite directions, which an offset added after
  // the fold can't do. Across the bow 1 - 2.5 = -1.5 is written as 1.5, and across the stern 179 +
  // 2.5 = 181.5 folds to 178.5. VWR gives the side as a letter, so 30 L is taken as -30, then -33,
  // and written as 33.
  for (const auto &c : cases) {
    Settings settings = allSentences();
    settings.mastheadRotation = c.rotation;
    settings.windAngleOffset = c.offset;
    InstrumentState state;
    ASSERT_TRUE(decodeSentence(withChecksum(c.sentence), settings, state)) << c.sentence;
    EXPECT_EQ(state.awaText, c.awa) << c.sentence << " rotation " << c.rotation;
    EXPECT_EQ(state.twaText, c.twa) << c.sentence << " rotation " << c.rotation;
    // Turned, the instrument's true wind is worked out again (here with no boat speed yet).
    const std::string speed = c.rotation != 0 && c.twa[0] != 0 ? "12" : "12.0";
    // A case writes one kind of wind, so the empty text tells which speed to compare. A speed
    // worked out again is written from its number and loses the zero of 12.0; without a boat speed
    // its size doesn't change.
    EXPECT_EQ(state.awsText.empty() ? state.twsText : state.awsText, speed) << c.sentence;
  }
}

// The instruments work out their true wind from what they read: a speedo that reads low, a
// unit turned to port and an angle read too close to the bow. With the corrections set and a
// rotation among them, the decoder takes that true wind back to the readings it came from,
// corrects them and works the true wind out again: it is then the true wind of the right
// readings (apparent 12 knots at 40 degrees, 6 knots through the water: 8.35 knots at 67.5).
TEST(DecodeSentence, TheInstrumentsTrueWindIsWorkedOutAgainFromTheCorrectedReadings) {
  constexpr double kFactor = 1.05, kRotation = -2, kFoldedError = 3;
  // The speedo reads low: 6 knots are sent as about 5.714, which the coefficient of 1.05 brings
  // back to 6.
  const double sentSpeed = 6 / kFactor;
  for (const double side : {1.0, -1.0}) {
    // What the instruments read and the true wind they work out from it.
    const double read = side * (40 - kFoldedError) + kRotation;
    // The angle read is 37 - 2 = 35 to starboard and -37 - 2 = -39 to port. Taking off the
    // rotation of -2 leaves 37 on either side, and the 3 added after the fold gives 40, so both
    // rounds of the loop end at the same true wind.
    const double r = degreesToRadians(read);
    const double ahead = 12 * std::cos(r) - sentSpeed, across = 12 * std::sin(r);
    double angle = radiansToDegrees(std::atan2(across, ahead));
    // atan2 runs from -180 to 180, but the sentence carries 0 to 360, so a port angle gets a full
    // turn added.
    if (angle < 0) angle += 360;
    char mwv[64], vhw[64];
    std::snprintf(mwv, sizeof mwv, "IIMWV,%.2f,T,%.3f,N,A", angle, std::hypot(ahead, across));
    std::snprintf(vhw, sizeof vhw, "IIVHW,,T,,M,%.3f,N,,K", sentSpeed);

    Settings settings = allSentences();
    settings.speedoCoefficient = "1.05";
    settings.windAngleOffset = "3";
    InstrumentState state;
    // The boat speed has to be known first: the true wind can be taken back to the apparent one
    // only with the speed it was worked out from.
    ASSERT_TRUE(decodeSentence(withChecksum(vhw), settings, state));
    ASSERT_TRUE(decodeSentence(withChecksum(mwv), settings, state));
    // Without a rotation, as before: the angle folded and offset, the speed as sent.
    const double folded = angle > 180 ? 360 - angle : angle;
    // To starboard the instrument's angle is about 59.1, and the offset makes it 62.1, still some
    // 5 degrees from the right 67.5: a correction of the apparent angle doesn't carry over to the
    // true one by addition.
    EXPECT_NEAR(textToReal(state.twaText), folded + kFoldedError, 0.01) << mwv;

    // The setting is in tenths of a degree, so -2 becomes -20. The same sentence is decoded again
    // on the state that already holds the boat speed.
    settings.mastheadRotation = static_cast<std::int32_t>(kRotation * 10);
    ASSERT_TRUE(decodeSentence(withChecksum(mwv), settings, state));
    // The tolerance absorbs the rounding of the angle to two decimals and of the speeds to three
    // in the sentences.
    EXPECT_NEAR(textToReal(state.twaText), 67.516, 0.02) << mwv;
    EXPECT_EQ(state.twsText, "8.35") << mwv;
    // Folding drops the side from the angle, so the flag is what still tells port from starboard.
    EXPECT_EQ(state.twaPort, side < 0) << mwv;
    EXPECT_EQ(state.stwText, "6") << vhw;
  }
}

// Winds kept waiting until they are read (the replay's way) must read as winds decoded at
// once: whatever comes between, only the latest valid wind of each reference is written.
TEST(DecodeSentence, WaitingWindsReadAsWindsDecodedAtOnce) {
  const struct {
    const char *name;
    std::int32_t rotation;
    std::vector<const char *> sentences;
  } cases[] = {
      {"a VWR angle alone after an MWV",
       0,
       {"IIMWV,214.8,R,12.5,N,A", "IIVWR,045.0", "IIMWV,010.0,T,9.5,N,A"}},
      {"an invalid MWV after a valid one", 0, {"IIMWV,214.8,R,12.5,N,A", "IIMWV,045,R,9,N,V"}},
      {"a field too long to wait",
       0,
       {"IIMWV,214.8,R,12.5,N,A", "IIMWV,045.00000000000000000001,R,9,N,A",
        "IIMWV,050.7,T,8.1,N,A"}},
      {"a long field, then a short one",
       0,
       {"IIMWV,045.00000000000000000001,R,9,N,A", "IIMWV,050.7,R,8.1,N,A"}},
      {"a mended true wind after a waiting one",
       -20,
       {"IIVHW,,T,,M,5.18,N,,K", "IIMWV,,T,7.1,N,A", "IIMWV,092.5,T,6.3,N,A",
        "IIVHW,,T,,M,6.00,N,,K"}},
      {"a waiting true wind after a mended one",
       -20,
       {"IIMWV,092.5,T,6.3,N,A", "IIMWV,,T,6.3,N,A", "IIMWV,330.0,R,12.0,N,A"}},
  };
  // In the mended case the boat speed of 6.00 arrives after the last true wind, which was worked
  // out with 5.18. A waiting wind settled with the newer speed would differ from the one decoded
  // at once. The cases with empty angles, overlong fields and a VWR without a speed mix the ways a
  // wind can take, so that an older wind still waiting can't overwrite a newer one.
  for (const auto &c : cases) {
    Settings settings = allSentences();
    settings.mastheadRotation = c.rotation;
    settings.windAngleOffset = "2";
    InstrumentState atOnce;
    InstrumentState waiting;
    // Set before the first sentence, so the whole sequence goes the waiting way; the other state
    // gets the same sentences in step.
    waiting.waitingWinds = true;
    for (const char *sentence : c.sentences) {
      decodeSentence(withChecksum(sentence), settings, atOnce);
      decodeSentence(withChecksum(sentence), settings, waiting);
    }
    // Until this call the texts may still be those of an earlier wind. It gets the same settings
    // as the decoding, because the angle offset still has to be applied.
    settleWinds(settings, waiting);
    EXPECT_EQ(waiting.awsText, atOnce.awsText) << c.name;
    EXPECT_EQ(waiting.awaText, atOnce.awaText) << c.name;
    EXPECT_EQ(waiting.awaPort, atOnce.awaPort) << c.name;
    EXPECT_EQ(waiting.twsText, atOnce.twsText) << c.name;
    EXPECT_EQ(waiting.twaText, atOnce.twaText) << c.name;
    EXPECT_EQ(waiting.twaPort, atOnce.twaPort) << c.name;
  }
}

TEST(DecodeSentence, AllocatesNothingPerSentence) {
  // Covers the decoded types as well as the ways out: GPGGA is an unknown type and the last
  // sentence has a wrong checksum.
  const std::vector<std::string> log = {
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "$IIMWV,214.8,R,12.5,N,A*04",
      "$IIMWV,214.8,T,12.5,N,A*02",
      "$IIVHW,,T,,M,06.12,N,11.33,K*50",
      "$HCHDG,101.1,,,7.1,W*3C",
      "$IIVWR,045.0,L,12.5,N,6.4,M,23.2,K*51",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
      "$IIMWV,214.8,R,12.5,N,A*05",
  };
  Settings settings;
  settings.sentenceEnabled.fill(1);
  settings.speedoCoefficient = "1.05";
  settings.windAngleOffset = "-2";
  InstrumentState state;
  // The first pass lets the strings in the state grow to the room they need; later passes can
  // reuse it and show whether decoding itself allocates.
  for (const auto &sentence : log) decodeSentence(sentence, settings, state);  // warm up
  const std::size_t before = halvane::testing::allocationsSoFar();
  // A hundred rounds bring one sample each per round to the columns, enough to fill their fifty
  // slots, so the averaging is measured too.
  for (int round = 0; round < 100; ++round) {
    for (const auto &sentence : log) decodeSentence(sentence, settings, state);
  }
  EXPECT_EQ(halvane::testing::allocationsSoFar() - before, 0u);
  // 6.12 * 1.05 = 6.426, which proves that the sentences were really decoded and the count of 0 is
  // not that of an idle loop.
  EXPECT_EQ(state.stwText, "6.426");
}

}  // namespace
}  // namespace halvane
