/*
 * Checks how recorded boat speeds and winds become averaged points on the polar grid. The fixture
 * writes instrument texts, runs one measurement step per tick and looks at the samples, labels and
 * regatta call left behind; the later tests call the averaging, the emptying of slots and the grid
 * snap directly. Settings, sample buffers, counts, blend and labels carry over from tick to tick
 * within a test, so the order of ticks matters. A last test decodes a recorded NMEA log and steps
 * once per ten lines, for three choices of wind.
 */
#include "measure/averaging.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sources/linesplitter.h"
#include "sources/realign.h"
#include "tests/support/allocationcounter.h"

namespace halvane {
namespace {

// The blank belongs to the suffix, and an average without an angle still shows the suffix alone.
constexpr const char *kDegreesSuffix = " \u00b0";

// Remembers the last update, without allocating for short texts.
struct RecordingRegattaSink final : RegattaSink {
  void regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) override {
    ++calls;
    lastPoint = point;
    // This copy also runs inside the ticks that SteadyTicksAllocateNothing counts, so a sink that
    // allocated here would fail that test.
    lastBoatSpeedText = boatSpeedText;
  }
  int calls = 0;
  PolarPoint lastPoint;
  std::string lastBoatSpeedText;
};

// Texts as the instruments hold them, empty for no reading. The pointers are borrowed, so a text
// built at run time has to outlive the call to tick.
struct Sample {
  const char *boatSpeed;
  const char *windSpeed;
  const char *windAngle;
};

// One recording session: apparent wind mode, so the wind texts are recorded as they stand,
// and the GPS speed as boat speed.
class MeasurementStepsTest : public ::testing::Test {
 protected:
  MeasurementStepsTest() {
    settings.windData = 1;
    settings.speedSource = 1;
  }

  // Only these three texts change; the other instrument fields, such as stwText, stay as the test
  // set them. State, wind and labels go in as the earlier ticks left them, which is how samples
  // add up to an average.
  MeasurementStepsResult tick(const Sample &sample) {
    instruments.sogText = sample.boatSpeed;
    instruments.awsText = sample.windSpeed;
    instruments.awaText = sample.windAngle;
    return runMeasurementSteps(settings, instruments, state, wind, labels, regatta);
  }

  // Gives the result of the last tick alone, so the tick a case wants to check has to stand at the
  // end of the list.
  MeasurementStepsResult ticks(const std::vector<Sample> &samples) {
    MeasurementStepsResult result;
    for (const Sample &sample : samples) result = tick(sample);
    return result;
  }

  static std::vector<Sample> repeated(const Sample &sample, int count) {
    return std::vector<Sample>(static_cast<std::size_t>(count), sample);
  }

  Settings settings;
  InstrumentState instruments;
  MeasurementState state;
  WindUsed wind;
  MeasurementLabels labels;
  RecordingRegattaSink regatta;
};

// Relies on the default averaging length of 10 and on a default blend that takes the new average
// in full: nine ticks only collect, the tenth averages, and 6 becomes the blend.
TEST_F(MeasurementStepsTest, SteadySailingGivesAPointAfterNTicks) {
  const Sample steady{"6.0", "12", "45"};
  for (int i = 1; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tick(steady).outcome, MeasurementOutcome::NoFullAverage);
  }
  // The labels of the current reading follow each tick, while the sink and the average labels wait
  // for a full average.
  EXPECT_EQ(regatta.calls, 0);
  EXPECT_EQ(labels.label13Text, "GPS");
  EXPECT_EQ(labels.label14Text, std::string("45") + kDegreesSuffix);
  EXPECT_EQ(labels.label15Text, "6.0 Nds");
  EXPECT_EQ(labels.label16Text, "12 Nds");
  EXPECT_EQ(labels.vmoyText, "");

  const MeasurementStepsResult result = tick(steady);
  ASSERT_EQ(result.outcome, MeasurementOutcome::PointReady);
  EXPECT_EQ(result.point.columnTws, 12);
  EXPECT_EQ(result.point.rowTwa, 44);  // 45 lies in [42, 46)
  EXPECT_EQ(result.mixedBoatSpeed, 6);
  EXPECT_EQ(labels.vmoyText, "6");
  EXPECT_EQ(labels.vmoyventText, "12 Nds");
  EXPECT_EQ(labels.anglemoyventText, std::string("45") + kDegreesSuffix);
  EXPECT_EQ(labels.vmoypourcentText, "6");
  EXPECT_EQ(labels.anglemoyventColour, kColourNavy);
  EXPECT_EQ(labels.vmoyventColour, kColourNavy);
  EXPECT_EQ(regatta.calls, 1);
  EXPECT_EQ(regatta.lastPoint.columnTws, 12);
  // The sink gets the recorded text, "6.0", whereas the labels print the average as a number, "6".
  EXPECT_EQ(regatta.lastBoatSpeedText, "6.0");
  EXPECT_EQ(state.windSampleCount, 0);
  EXPECT_EQ(state.boatSampleCount, 0);
}

// A length of 1 gives an average on each tick. Half of it joins half of the blend kept in the
// state, which starts at 0: 6 * 0.5 + 0 * 0.5 = 3, then 7 * 0.5 + 3 * 0.5 = 5. The second average
// is 7 and not 6.5, because the restarted count makes that tick overwrite the first slot.
TEST_F(MeasurementStepsTest, BlendsEachAverageWithThePreviousBlend) {
  settings.averageSeconds = 1;
  settings.newValuePercent = 50;
  EXPECT_EQ(tick({"6.0", "12", "45"}).mixedBoatSpeed, 3);
  EXPECT_EQ(labels.vmoypourcentText, "3");
  EXPECT_EQ(tick({"7.0", "12", "45"}).mixedBoatSpeed, 5);
  EXPECT_EQ(labels.vmoypourcentText, "5");
  EXPECT_EQ(labels.vmoyText, "7");
}

TEST_F(MeasurementStepsTest, FiltersOutliersAndDiscardsTacks) {
  struct Case {
    const char *legend;
    std::uint8_t n;
    std::uint8_t maxWindDirDiff;
    std::vector<Sample> samples;
    MeasurementOutcome outcome;
    const char *vmoy;
    const char *vmoyvent;
    const char *anglemoyvent;  // before the degree suffix
    const char *vmoypourcent;
    const char *label17;
  };
  // Nine speeds of 6 and one of 12 average 66 / 10 = 6.6. Without the 12 only nine are left, fewer
  // than the length of 10, so the 6.6 stays.
  std::vector<Sample> fastBoat = repeated({"6", "12", "45"}, 9);
  fastBoat.push_back({"12", "12", "45"});
  // With the gust the mean wind is 128 / 10 = 12.8; without it the nine others give 12. Nine winds
  // are enough here, since the full length is asked of the boat speeds.
  std::vector<Sample> gust = repeated({"6", "12", "45"}, 9);
  gust.push_back({"6", "20", "45"});
  // The 52 lies 12 degrees from the others, beyond a limit of 10, so there is no average. With a
  // limit of 2 the same ticks lose the 52 and average the four 40s.
  std::vector<Sample> tack = repeated({"6", "12", "40"}, 4);
  tack.push_back({"6", "12", "52"});

  const std::vector<Case> cases = {
      {"a boat speed outlier leaves fewer than N: first-pass averages stand", 10, 6, fastBoat,
       MeasurementOutcome::PointReady, "6.6", "12 Nds", "45", "6.6", ""},
      {"a wind speed outlier is dropped and the averages recomputed", 10, 6, gust,
       MeasurementOutcome::PointReady, "6", "12 Nds", "45", "6", ""},
      {"angles spread beyond the limit are a tack", 5, 10, tack, MeasurementOutcome::NoFullAverage,
       "", " Nds", "", "", "Dif Dirwind over-taking ! "},
      {"with the 2-degree limit the far angle is dropped instead", 5, 2, tack,
       MeasurementOutcome::PointReady, "6", "12 Nds", "40", "6", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    // Averaging scans every slot and leaves the slots filled, so without a fresh state the samples
    // of one case would enter the averages of the next.
    state = MeasurementState{};
    labels = MeasurementLabels{};
    // The old text shows that the label is rewritten: a point replaces it and a discarded tack
    // clears it.
    labels.vmoypourcentText = "5.5";  // from an earlier cycle
    settings.averageSeconds = c.n;
    settings.maxWindDirDiff = c.maxWindDirDiff;
    const MeasurementStepsResult result = ticks(c.samples);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(labels.vmoyText, c.vmoy);
    EXPECT_EQ(labels.vmoyventText, c.vmoyvent);
    EXPECT_EQ(labels.anglemoyventText, std::string(c.anglemoyvent) + kDegreesSuffix);
    EXPECT_EQ(labels.vmoypourcentText, c.vmoypourcent);
    EXPECT_EQ(labels.label17Text, c.label17);
    EXPECT_EQ(state.boatSampleCount, 0);
  }
}

// The step looks for the wind, and for a text of the chosen boat speed, before it records the boat
// speed. When one is missing the wind count restarts, but the three boat samples, the empty slot 3
// and label 15 stay as they were.
TEST_F(MeasurementStepsTest, MissingWindEndsTheTickBeforeTheBoatSample) {
  ticks(repeated({"6", "12", "45"}, 3));
  ASSERT_EQ(state.windSampleCount, 3);

  const std::vector<Sample> missing = {
      {"6.5", "12", ""},
      {"6.5", "", "45"},
      {"6.5", "12", "0.4"},  // rounds to 0
      {"", "12", "45"},      // the chosen boat speed is absent
  };
  for (const Sample &sample : missing) {
    SCOPED_TRACE(std::string(sample.boatSpeed) + "/" + sample.windSpeed + "/" + sample.windAngle);
    // Cleared by hand so that the message checked below comes from this tick and not from the
    // sample before.
    labels.label17Text.clear();
    EXPECT_EQ(tick(sample).outcome, MeasurementOutcome::WindMissing);
    EXPECT_EQ(labels.label17Text, "No wind data ! ");
    EXPECT_EQ(state.windSampleCount, 0);
    EXPECT_EQ(state.boatSampleCount, 3);
    EXPECT_EQ(state.boatSpeedSamples[3], 0);
    EXPECT_EQ(labels.label15Text, "6 Nds");
  }
}

// Both speeds are present in both ticks, so the setting alone picks: 1 takes sogText, 0 takes
// stwText. Leading zeros go, and only the GPS label has a blank before its unit.
TEST_F(MeasurementStepsTest, BoatSpeedLabelsFollowTheSpeedSource) {
  instruments.stwText = "005.2";
  tick({"007.1", "12", "45"});
  EXPECT_EQ(labels.label13Text, "GPS");
  EXPECT_EQ(labels.label15Text, "7.1 Nds");
  EXPECT_EQ(state.boatSpeedText, "7.1");

  settings.speedSource = 0;
  tick({"007.1", "12", "45"});
  EXPECT_EQ(labels.label13Text, "Speedo");
  EXPECT_EQ(labels.label15Text, "5.2Nds");
  EXPECT_EQ(state.boatSpeedSamples[1], 5.2);
}

// Halves go to the even neighbour, 44.5 to 44 and 45.5 to 46. The wind speed is stored unrounded
// as 12.25; only its label has one decimal, and there the half goes up to 12.3, not to the even
// 12.2.
TEST_F(MeasurementStepsTest, SampledAngleRoundsHalvesToEven) {
  tick({"6", "12", "44.5"});
  tick({"6", "12.25", "45.5"});
  EXPECT_EQ(state.windSamples[0].angle, 44);
  EXPECT_EQ(state.windSamples[1].angle, 46);
  EXPECT_EQ(state.windSamples[1].speed, 12.25);
  EXPECT_EQ(labels.label14Text, std::string("46") + kDegreesSuffix);
  EXPECT_EQ(labels.label16Text, "12.3 Nds");
}

// Ticks 1 to 19 fill slots 0 to 18, then ticks 20, 21 and 22 write slot 19 in turn. Without the
// stop at 20 the count would lead the next write past the last slot.
TEST_F(MeasurementStepsTest, CountsStopAtTwentyAndTheLastSlotIsOverwritten) {
  settings.averageSeconds = 25;  // never reached
  for (int i = 1; i <= 22; ++i) {
    // A named string, because the sample only borrows its characters and they have to last through
    // the tick.
    const std::string speed = std::to_string(i);
    EXPECT_EQ(tick({speed.c_str(), speed.c_str(), "45"}).outcome,
              MeasurementOutcome::NoFullAverage);
  }
  EXPECT_EQ(state.windSampleCount, 20);
  EXPECT_EQ(state.boatSampleCount, 20);
  EXPECT_EQ(state.boatSpeedSamples[18], 19);
  EXPECT_EQ(state.boatSpeedSamples[19], 22);
  EXPECT_EQ(state.windSamples[19].speed, 22);
}

// With a range of 0.5 column 12 takes [11.5, 12.5) and column 14 starts at 13.5, so 12.6 falls
// between them and gives 0. Row 24 starts at 22, so 21 gives 0 as well. Such a point is still
// PointReady and still reaches the sink; the zeros and the red labels mark it.
TEST_F(MeasurementStepsTest, AverageLabelsTurnRedOffTheGrid) {
  settings.averageSeconds = 1;
  settings.windSpeedRange = 0.5;
  MeasurementStepsResult result = tick({"6", "12.6", "21"});
  ASSERT_EQ(result.outcome, MeasurementOutcome::PointReady);
  EXPECT_EQ(result.point.columnTws, 0);
  EXPECT_EQ(result.point.rowTwa, 0);
  EXPECT_EQ(labels.vmoyventColour, kColourRed);
  EXPECT_EQ(labels.anglemoyventColour, kColourRed);
  EXPECT_EQ(regatta.calls, 1);

  result = tick({"6", "12.4", "22"});
  EXPECT_EQ(result.point.columnTws, 12);
  EXPECT_EQ(result.point.rowTwa, 24);
  EXPECT_EQ(labels.vmoyventColour, kColourNavy);
  EXPECT_EQ(labels.anglemoyventColour, kColourNavy);
}

// An averaging length of 0 must not average an empty boat list into a NaN that would stay in
// the blend for the rest of the run.
TEST_F(MeasurementStepsTest, NoBoatSpeedGivesNoAverageEvenWithZeroLength) {
  settings.averageSeconds = 0;
  // This text is not empty, so it passes the check that stops a missing boat speed, but it adds no
  // sample to average.
  EXPECT_EQ(tick({"abc", "12", "45"}).outcome, MeasurementOutcome::NoFullAverage);
  EXPECT_EQ(state.mixedBoatSpeed, 0);
  EXPECT_EQ(tick({"6.5", "12", "45"}).outcome, MeasurementOutcome::PointReady);
  EXPECT_EQ(labels.vmoypourcentText, "6.5");
}

// The first run lets the strings reach their size and passes six averages, so the second counts
// only what steady ticks need. The list is built before the count because the vector itself
// allocates.
TEST_F(MeasurementStepsTest, SteadyTicksAllocateNothing) {
  settings.averageSeconds = 5;
  const std::vector<Sample> samples = repeated({"6.25", "12", "45"}, 30);
  ticks(samples);
  const std::size_t before = testing::allocationsSoFar();
  ticks(samples);
  EXPECT_EQ(testing::allocationsSoFar() - before, 0u);
}

// The counts say three samples, fewer than the length of 5, yet the five filled slots at the far
// end give an average: the slots decide. If its angle of 0 did not empty slot 2, the mean wind
// would be 64 / 6, about 10.7.
TEST(AverageMeasurements, ScansEverySlotAndLeavesTheBuffers) {
  Settings settings;
  settings.averageSeconds = 5;
  MeasurementState state;
  for (std::size_t i = 15; i < 20; ++i) {
    state.boatSpeedSamples[i] = 6;
    state.windSamples[i] = {10, 40};
  }
  state.windSamples[2] = {14, 0};  // an angle of 0 empties the slot
  state.windSampleCount = 3;
  state.boatSampleCount = 3;
  const MeasurementState before = state;
  MeasurementLabels labels;

  const MeasurementAverage average = averageMeasurements(settings, state, labels);
  EXPECT_EQ(average.boatSpeed, 6);
  EXPECT_EQ(average.windSpeed, 10);
  EXPECT_EQ(average.windAngle, 40);
  EXPECT_EQ(state.windSampleCount, 0);
  EXPECT_EQ(state.boatSampleCount, 0);
  EXPECT_EQ(state.boatSpeedSamples, before.boatSpeedSamples);
  EXPECT_EQ(state.windSamples[2].speed, 14);

  // Too few boat speeds: nothing, and the counts still restart.
  settings.averageSeconds = 6;
  state.boatSampleCount = 4;
  EXPECT_EQ(averageMeasurements(settings, state, labels).boatSpeed, 0);
  EXPECT_EQ(state.boatSampleCount, 0);
}

// Slots 15 to 19 keep their samples, and a later average scans them too. The blend is no recorded
// sample and stays.
TEST(EmptyRecordedSlots, EmptiesTheFirstFifteenSlotsAndRestartsCounts) {
  MeasurementState state;
  for (std::size_t i = 0; i < 20; ++i) {
    state.boatSpeedSamples[i] = 5;
    state.windSamples[i] = {12, 45};
  }
  state.windSampleCount = 20;
  state.boatSampleCount = 17;
  state.mixedBoatSpeed = 5.5;
  emptyRecordedSlots(state);
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state.boatSpeedSamples[i], i < 15 ? 0 : 5);
    EXPECT_EQ(state.windSamples[i].angle, i < 15 ? 0 : 45);
  }
  EXPECT_EQ(state.windSampleCount, 0);
  EXPECT_EQ(state.boatSampleCount, 0);
  EXPECT_EQ(state.mixedBoatSpeed, 5.5);
}

// A column or row takes values from its centre minus the range up to, but not including, its
// centre plus the range; 0 means that none matched. Angles are folded first: 181 becomes 179,
// inside the [178, 182) of row 180. A range of 0 leaves [12, 12) empty, so even a speed of exactly
// 12 matches nothing, while 36 does because the last column is open above.
TEST(Levent, SnapsOntoTheGridWithinTheRanges) {
  struct Case {
    const char *legend;
    double speedRange;
    double angleRange;
    double windSpeed;
    int windAngle;
    double columnTws;
    int rowTwa;
  };
  const std::vector<Case> cases = {
      {"default ranges", 1, 2, 12, 45, 12, 44},
      {"lower bounds are inside", 1, 2, 1, 22, 2, 24},
      {"upper bounds belong to the next cell", 1, 2, 13, 46, 14, 48},
      {"below the first column and row", 1, 2, 0.99, 21, 0, 0},
      {"no upper bound for the last column", 1, 2, 40, 180, 36, 180},
      {"angles above 180 fold back", 1, 2, 12, 200, 12, 160},
      {"179 and 181 both give the last row", 1, 2, 12, 181, 12, 180},
      {"gap between columns", 0.5, 2, 12.6, 45, 0, 44},
      {"gap between rows", 1, 0.5, 12, 46, 12, 0},
      {"a zero range matches only the last column", 0, 0, 36, 24, 36, 0},
      {"a zero range and a grid speed", 0, 0, 12, 24, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings;
    settings.windSpeedRange = c.speedRange;
    settings.windAngleRange = c.angleRange;
    const PolarPoint point = levent(c.windSpeed, c.windAngle, settings);
    EXPECT_EQ(point.columnTws, c.columnTws);
    EXPECT_EQ(point.rowTwa, c.rowTwa);
  }
}

// A real log replayed with a tick every ten lines: every wind choice yields points on the
// grid and only sound numbers.
TEST(MeasurementStepsOnALog, EveryWindChoiceGivesSoundPoints) {
  std::ifstream in(std::string(HALVANE_TEST_DATA) + "/nmea/bundg-zeus-9.log", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  struct Case {
    const char *legend;
    std::uint8_t windData;
    bool dropInstrumentTrueWind;
    const char *trueWindSource;
  };
  const std::vector<Case> cases = {
      {"instrument true wind", 0, false, "R\u00e9el"},
      {"computed true wind", 0, true, "Calcul\u00e9"},
      {"apparent wind", 1, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    Settings settings;
    settings.sentenceEnabled.fill(1);
    settings.speedSource = 1;
    settings.windData = c.windData;
    settings.averageSeconds = 5;
    InstrumentState instruments;
    MeasurementState state;
    WindUsed wind;
    MeasurementLabels labels;
    NoRegattaSink regatta;
    LineSplitter splitter(text);
    std::string_view line;
    std::string scratch;
    int lines = 0;
    int points = 0;
    while (splitter.next(line)) {
      decodeSentence(realignOnDollar(line, scratch), settings, instruments);
      if (++lines % 10 != 0) continue;
      // Cleared right before the step, since the lines decoded after the last tick may have filled
      // it again. Without it the true wind has to be computed.
      if (c.dropInstrumentTrueWind) instruments.twsText.clear();
      const MeasurementStepsResult result =
          runMeasurementSteps(settings, instruments, state, wind, labels, regatta);
      if (result.outcome != MeasurementOutcome::PointReady) continue;
      ++points;
      ASSERT_TRUE(std::isfinite(result.mixedBoatSpeed));
      ASSERT_GT(result.mixedBoatSpeed, 0);
      // A point off the grid has 0 here and passes too, so these two lines check the spacing, not
      // that a cell was found.
      ASSERT_EQ(std::fmod(result.point.columnTws, 2), 0);
      ASSERT_EQ(result.point.rowTwa % 4, 0);
      ASSERT_FALSE(labels.vmoypourcentText.empty());
    }
    // Without a minimum, a replay that gave no points would pass the checks in the loop unnoticed.
    EXPECT_GT(points, 10);
    EXPECT_EQ(wind.trueWindSource, c.trueWindSource);
  }
}

}  // namespace
}  // namespace halvane
