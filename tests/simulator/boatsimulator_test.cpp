/*
 * Checks the boat simulator from its parts up to whole voyages: speed lookup in a polar, the demo
 * polar's file, the apparent wind, then the sentences a run writes. A run appends its sentences to
 * a string, which the tests split into lines and fields or pass to the program's own decoder, and
 * compare with the simulator's state or with known figures. The polar is either a smooth formula
 * that fills the grid or the demo file read from disk. Voyages are repeatable for a given seed, so
 * the bounds on long runs are tested on the same voyage each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "measure/windcomputation.h"
#include "nmea/GPS.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"
#include "sources/linesplitter.h"

namespace halvane {
namespace {

// Found relative to the test data folder, so moving either of them breaks the tests that sail the
// demo boat.
const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// Columns and rows count from 1 and the rows of one column lie together. With 40 rows, cell (5,
// 10) is at 4 * 40 + 9 = 169. The lines of a .pl file follow the same order, so this also indexes
// them.
std::size_t cellIndex(int column, int row) {
  return static_cast<std::size_t>((column - 1) * kPolarRows + (row - 1));
}

// A simple polar: every cell filled, speed rising with the wind and best on a reach.
PolarSpeeds smoothPolar() {
  PolarSpeeds speeds{};
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const double tws = columnTws(c);
      const double angle = rowAngle(r);
      // The wind factor climbs towards 8 knots without reaching it, and the angle factor runs from
      // 0.7 to 1. In 8 knots of wind this gives about 5.06 at 88 degrees and 3.54 at 180. No cell
      // is 0, which would count as empty.
      speeds[cellIndex(c, r)] =
          8 * (1 - std::exp(-tws / 8)) * (0.7 + 0.3 * std::sin(degreesToRadians(angle)));
    }
  }
  return speeds;
}

PolarSpeeds demoPolar() {
  PolarTable table;
  // ASSERT cannot be used in a function that returns a value, so a failed read is reported here
  // and the caller carries on.
  EXPECT_TRUE(readPolarFile(kDemoPolar, table).read) << kDemoPolar;
  return polarSpeedsFrom(table);
}

// Copies the lines out of the splitter's views, so they stay valid after the text is gone. They
// come without their line ends, and a final CR LF adds no empty line.
std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  LineSplitter splitter(text);
  std::string_view line;
  while (splitter.next(line)) lines.emplace_back(line);
  return lines;
}

// Cuts off the checksum and splits at the commas, keeping empty fields so that positions hold: in
// "$IIVHW,,T,,M,6.5,N,,K" the speed is field 5. Field 0 keeps the dollar sign and the talker.
std::vector<std::string> fieldsOf(std::string_view sentence) {
  sentence = sentence.substr(0, sentence.find('*'));
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = sentence.find(',', start);
    // After the last comma the count is huge, and substr cuts it to what remains.
    fields.emplace_back(sentence.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

TEST(PolarBoatSpeed, InterpolatesBetweenCellsAndLeavesEmptyCellsOut) {
  PolarSpeeds speeds{};
  speeds[cellIndex(5, 10)] = 6;     // 10 knots, 60 degrees
  speeds[cellIndex(6, 10)] = 7;     // 12 knots, 60 degrees
  speeds[cellIndex(5, 11)] = 8;     // 10 knots, 64 degrees
  speeds[cellIndex(6, 11)] = 9;     // 12 knots, 64 degrees
  speeds[cellIndex(1, 1)] = 1;      // 2 knots, 24 degrees
  speeds[cellIndex(18, 40)] = 7.5;  // 36 knots, 180 degrees
  speeds[cellIndex(10, 20)] = 5;    // 20 knots, 100 degrees; its neighbours are empty
  // In the middle of four filled cells the result is their mean, (6 + 7 + 8 + 9) / 4 = 7.5. At 21
  // knots and 102 degrees three of the four are empty, and the answer is 5, not 5 / 4: the weights
  // are shared among the filled cells alone. Below the first wind column the speed shrinks in
  // proportion, so 1 knot gives half of the 2-knot value.
  const struct {
    const char *legend;
    double windSpeed;
    double windAngle;
    double expected;
  } cases[] = {
      {"on a cell", 10, 60, 6},
      {"between two wind speeds", 11, 60, 6.5},
      {"between two angles", 10, 62, 7},
      {"bilinear in the middle", 11, 62, 7.5},
      {"port is starboard", 11, -62, 7.5},
      {"an empty neighbour is left out", 21, 102, 5},
      {"four empty cells: no way on", 30, 120, 0},
      {"below 24 degrees: no way on", 2, 23.9, 0},
      {"below 2 knots the speed falls to 0", 1, 24, 0.5},
      {"no wind", 0, 90, 0},
      {"above 36 knots: the 36 column", 50, 180, 7.5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_NEAR(polarBoatSpeed(speeds, c.windSpeed, c.windAngle), c.expected, 1e-12);
  }
  EXPECT_TRUE(polarHasValue(speeds));
  EXPECT_FALSE(polarHasValue(PolarSpeeds{}));
}

TEST(DemoPolar, IsAFullPlFileOfAPlausibleBoat) {
  std::ifstream in(kDemoPolar, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t lineEnds = 0;
  // Counts the pairs in the raw bytes, because the splitter removes line ends and would not show
  // which kind the file has.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lineEnds += bytes.compare(i, 2, "\r\n") == 0;
  EXPECT_EQ(lineEnds, 720u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = linesOf(bytes);
  // Must stop the test on failure, as the loops below index all 18 * 40 = 720 lines.
  ASSERT_EQ(lines.size(), 720u);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      SCOPED_TRACE(std::to_string(columnTws(c)) + " knots, " + std::to_string(rowAngle(r)));
      const std::string &text = lines[cellIndex(c, r)];
      // The rows for 24 and 28 degrees are empty, which leaves 38 of the 40 rows to sail.
      if (rowAngle(r) < 32) {
        EXPECT_EQ(text, "");
        continue;
      }
      std::size_t digits = 0;
      for (char ch : text) digits += ch >= '0' && ch <= '9';
      EXPECT_LE(digits, 3u) << text;
      const double speed = textToReal(text);
      EXPECT_GT(speed, 0.5);
      EXPECT_LT(speed, 10);
    }
  }
  // More wind, more speed on a reach up to a strong breeze.
  const PolarSpeeds speeds = demoPolar();
  // Row 17 is 24 + 16 * 4 = 88 degrees, and columns 2 to 10 are 4 to 20 knots, each compared with
  // the column before it.
  for (int c = 2; c <= 10; ++c) EXPECT_GT(speeds[cellIndex(c, 17)], speeds[cellIndex(c - 1, 17)]);
}

// A round trip: apparentWindFrom turns a true wind and a boat speed into what the masthead would
// feel, and computeWindUsed has to undo it. The true wind texts of the state stay empty, so the
// program cannot take the answer from them.
TEST(ApparentWind, TheProgramsTrueWindComputationRecoversTheTrueWind) {
  const struct {
    const char *legend;
    double tws;
    double twa;
    double stw;
  } cases[] = {
      {"close hauled", 12, 40, 6},   {"a beam reach to port", 15, -90, 7.5},
      {"a broad reach", 20, 140, 8}, {"dead downwind", 10, 180, 6},
      {"at rest", 10, 30, 0},
  };
  Settings settings;
  settings.speedSource = 1;  // GPS
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const ApparentWind apparent = apparentWindFrom(c.tws, c.twa, c.stw);
    EXPECT_EQ(apparent.angle < 0, c.twa < 0);
    InstrumentState state;
    state.awsText = realToText(apparent.speed, 10, 1);
    // The state gets the size of the angle without its side, which is why the result is compared
    // with the absolute true wind angle. The side is checked separately above.
    state.awaText = realToText(std::fabs(apparent.angle), 10, 1);
    state.sogText = realToText(c.stw, 10, 1);
    state.sog = c.stw;
    WindUsed wind;
    computeWindUsed(settings, state, wind);
    EXPECT_NEAR(textToReal(wind.windSpeedUsedText), c.tws, 0.05);
    EXPECT_NEAR(textToReal(wind.windAngleUsedText), std::fabs(c.twa), 0.05);
  }
}

// One of each sentence type per second, so a run of n seconds writes n times kSimSentenceCount
// lines.
SimulatorOptions everySentence() {
  SimulatorOptions options;
  options.rates.fill(1);
  return options;
}

TEST(BoatSimulator, TheSameSeedGivesTheSameBytesAndTheNoiseLeavesTheVoyageAlone) {
  std::string first;
  std::string second;
  BoatSimulator(smoothPolar(), everySentence()).run(600, first);
  BoatSimulator(smoothPolar(), everySentence()).run(600, second);
  EXPECT_EQ(first, second);

  SimulatorOptions other = everySentence();
  other.seed = 2;
  std::string third;
  BoatSimulator(smoothPolar(), other).run(600, third);
  EXPECT_NE(first, third);

  SimulatorOptions exact = everySentence();
  exact.noise = 0;
  BoatSimulator noisy(smoothPolar(), everySentence());
  BoatSimulator quiet(smoothPolar(), exact);
  std::string ignored;
  noisy.run(600, ignored);
  quiet.run(600, ignored);
  // Exact equality is meant: turning the instrument noise on or off must not disturb the random
  // course of the wind and the boat. If noise used up draws from the same sequence as the voyage,
  // the two runs would drift apart.
  EXPECT_EQ(noisy.state().heading, quiet.state().heading);
  EXPECT_EQ(noisy.state().latitude, quiet.state().latitude);
}

TEST(BoatSimulator, EveryLineIsAChecksummedSentenceEndedByCrLf) {
  SimulatorOptions options = everySentence();
  // With a current, the speed and course over ground differ from those through the water, so the
  // sentences carry distinct values for them.
  options.currentSpeed = 1.5;
  options.currentDirection = 300;
  std::string log;
  BoatSimulator(demoPolar(), options).run(1800, log);
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a last line without CR LF";
    const std::string_view line(log.data() + start, end - start);
    ++lines;
    ASSERT_TRUE(sentenceChecksumOk(line)) << line;
    ASSERT_EQ(line.front(), '$');
    const std::size_t star = line.find('*');
    // The star and two checksum digits must end the line. The next check wants hexadecimal letters
    // in upper case.
    ASSERT_EQ(star + 3, line.size()) << line;
    ASSERT_EQ(line.find_first_of("abcdef", star), std::string_view::npos) << line;
    ASSERT_EQ(line.find('\r'), std::string_view::npos);
    // Port and starboard are told by an angle from 0 up to 360 or by L and R, so a minus sign
    // means that a signed value slipped through unconverted.
    ASSERT_EQ(line.find("-"), std::string_view::npos) << "no negative number: " << line;
    const auto fields = fieldsOf(line);
    // Drops the dollar sign and the two-letter talker: "$IIMWV" becomes "MWV".
    const std::string type = fields[0].substr(3);
    if (type == "MWV") {
      const double angle = textToReal(fields[1]);
      ASSERT_TRUE(angle >= 0 && angle < 360) << line;
    } else if (type == "VWR") {
      const double angle = textToReal(fields[1]);
      ASSERT_TRUE(angle >= 0 && angle <= 180 && (fields[2] == "L" || fields[2] == "R")) << line;
    }
    start = end + 2;
  }
  EXPECT_EQ(lines, 1800u * kSimSentenceCount);
}

TEST(BoatSimulator, AnyPolarGivesWellFormedSentencesAndThePolarCheckRefusesTheFastOnes) {
  for (const double speed : {60.0, 1e20, 1e300}) {
    SCOPED_TRACE(speed);
    PolarSpeeds speeds{};
    speeds.fill(speed);
    // 60 knots is still accepted, the two huge speeds are not. The simulator is run in all three
    // cases, since its output has to keep its form even with a polar that this check refuses.
    EXPECT_EQ(polarSpeedProblem(speeds).has_value(), speed > 60);
    SimulatorOptions options;
    options.currentSpeed = 2;
    BoatSimulator simulator(speeds, options);
    std::string log;
    ASSERT_NO_THROW(simulator.run(600, log));
    std::size_t start = 0;
    while (start < log.size()) {
      const std::size_t end = log.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = log.substr(start, end - start);
      EXPECT_EQ(line.front(), '$') << line;
      EXPECT_EQ(line[line.size() - 3], '*') << line;
      start = end + 2;
    }
  }
}

TEST(BoatSimulator, SendsEachSentenceAtItsRate) {
  // The rates are in sentences per second, and sending happens on tenths of a second. 3 Hz
  // therefore becomes one in three tenths, 600 / 3 = 200 a minute and not 180. The hourly sentence
  // still appears once in the first minute, because sending starts at the beginning of the run.
  const struct {
    const char *legend;
    std::array<double, kSimSentenceCount> rates;  // rmc vtg mwvr mwvt vwr vhw hdg
    std::size_t linesPerMinute;
  } cases[] = {
      {"the default: five sentences once a second", SimulatorOptions{}.rates, 300},
      {"a fast compass and a slow GPS", {0.5, 0, 1, 0, 0, 0, 10}, 30 + 60 + 600},
      {"3 Hz is every third tenth of a second", {0, 0, 3, 0, 0, 0, 0}, 200},
      {"a sentence an hour", {1.0 / 3600, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    SimulatorOptions options;
    options.rates = c.rates;
    ASSERT_EQ(checkSimulatorOptions(options), std::nullopt);
    BoatSimulator simulator(smoothPolar(), options);
    std::string log;
    simulator.run(60, log);
    EXPECT_EQ(linesOf(log).size(), c.linesPerMinute);
    std::uint64_t counted = 0;
    for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
      counted += simulator.sentenceCounts()[i];
      if (c.rates[i] == 0) {
        EXPECT_EQ(simulator.sentenceCounts()[i], 0u);
      }
    }
    // The simulator's own counters must add up to the number of lines found in the log.
    EXPECT_EQ(counted, c.linesPerMinute);
  }
}

TEST(BoatSimulator, RejectsBadOptionsWithAMessage) {
  // Each case spoils the default options in one respect. The defaults are accepted at the end, so
  // a refusal can only come from that change. NaN needs its own case because comparisons such as
  // less-than are false for it, and a plain range test can let it pass.
  const struct {
    const char *legend;
    void (*change)(SimulatorOptions &);
  } cases[] = {
      {"no sentence", [](SimulatorOptions &o) { o.rates.fill(0); }},
      {"too fast", [](SimulatorOptions &o) { o.rates[0] = 11; }},
      {"wind high below low", [](SimulatorOptions &o) { o.windHigh = 2; }},
      {"not a date", [](SimulatorOptions &o) { o.start.day = 31, o.start.month = 4; }},
      {"not a number", [](SimulatorOptions &o) { o.noise = std::nan(""); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    SimulatorOptions options;
    c.change(options);
    const auto problem = checkSimulatorOptions(options);
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(problem->empty());
  }
  EXPECT_EQ(checkSimulatorOptions(SimulatorOptions{}), std::nullopt);
}

// With no noise and no current, each second's sentences decode into the state the simulator
// was in: the instrument's true wind directly, and the program's own true wind computed from
// the apparent wind and the speed over ground.
TEST(BoatSimulator, ADecodedExactLogGivesBackTheTrueState) {
  SimulatorOptions options;
  options.noise = 0;
  options.windLow = 8;
  options.windHigh = 22;
  Settings settings;
  settings.sentenceEnabled.fill(1);
  settings.speedSource = 1;  // GPS
  BoatSimulator simulator(demoPolar(), options);
  double worstSpeed = 0;
  double worstAngle = 0;
  for (int second = 0; second < 3600; ++second) {
    // Taken before the run, because the sentences of a second describe its beginning and run()
    // then moves the boat on.
    const BoatState truth = simulator.state();
    std::string log;
    simulator.run(1, log);
    InstrumentState state;
    for (const auto &line : linesOf(log)) decodeSentence(line, settings, state);
    SCOPED_TRACE("second " + std::to_string(second));
    const double twa = std::fabs(truth.trueWindAngle);
    // The bounds are half of the last printed digit plus a little slack: 0.05 for values with one
    // decimal, 0.005 for the water speed with two. A wind of 12.34 knots sent as 12.3 is off by
    // 0.04.
    ASSERT_NEAR(textToReal(state.twsText), truth.trueWindSpeed, 0.051);
    ASSERT_NEAR(textToReal(state.twaText), twa, 0.051);
    ASSERT_NEAR(state.sog, truth.sog, 0.051);
    ASSERT_NEAR(state.stw, truth.stw, 0.0051);

    state.twsText.clear();  // as if the instrument sent no true wind
    ASSERT_TRUE(windInputsPresent(settings, state));
    WindUsed wind;
    computeWindUsed(settings, state, wind);
    if (truth.stw < 1 || twa < 30) continue;  // no way on: the angle is ill-defined
    // The computed wind starts from rounded sentence values, so its error is larger than one
    // rounding. The worst case of the whole hour is kept and judged once after the loop.
    worstSpeed =
        std::max(worstSpeed, std::fabs(textToReal(wind.windSpeedUsedText) - truth.trueWindSpeed));
    worstAngle = std::max(worstAngle, std::fabs(textToReal(wind.windAngleUsedText) - twa));
  }
  EXPECT_LT(worstSpeed, 0.15);
  EXPECT_LT(worstAngle, 1.0);
}

TEST(BoatSimulator, ACurrentSeparatesTheGroundTrackFromTheWaterTrack) {
  SimulatorOptions options;
  options.noise = 0;
  options.currentSpeed = 2;
  options.currentDirection = 90;  // towards the east
  BoatSimulator simulator(smoothPolar(), options);
  std::string log;
  simulator.run(1200, log);
  double rmcSog = 0;
  double rmcCog = 0;
  int checked = 0;
  for (const auto &line : linesOf(log)) {
    const auto fields = fieldsOf(line);
    // Speed and course are held until the VHW line of the same second arrives and can be set
    // against them.
    if (fields[0] == "$GPRMC") {
      rmcSog = textToReal(fields[7]);
      rmcCog = textToReal(fields[8]);
    } else if (fields[0] == "$IIVHW") {
      // RMC comes first in each second: compare the two velocities of the same moment.
      const double stw = textToReal(fields[5]);
      const double heading = textToReal(fields[1]);
      // Ground velocity minus water velocity leaves the current, here 2 knots east and 0 north.
      // Heading north at 6 knots, the boat makes 6.32 knots over ground at 18.4 degrees: 6.32 *
      // sin(18.4) = 2 east, and 6.32 * cos(18.4) - 6 = 0 north.
      const double east =
          rmcSog * std::sin(degreesToRadians(rmcCog)) - stw * std::sin(degreesToRadians(heading));
      const double north =
          rmcSog * std::cos(degreesToRadians(rmcCog)) - stw * std::cos(degreesToRadians(heading));
      ASSERT_NEAR(east, 2, 0.08) << line;
      ASSERT_NEAR(north, 0, 0.08) << line;
      ++checked;
    }
  }
  // Without this count the test would also pass if no VHW line had been found.
  EXPECT_EQ(checked, 1200);
}

// A long run sails both tacks across the whole range of angles, tacking and gybing.
TEST(BoatSimulator, ALongRunCoversThePolarOnBothTacks) {
  SimulatorOptions options;
  options.rates.fill(0);
  // One sentence type has to stay on, since options with none are refused; the log itself is not
  // read here.
  options.rates[0] = 1;
  BoatSimulator simulator(demoPolar(), options);
  std::set<std::pair<int, int>> cells;  // (signed row, column) while sailing steadily
  int tacks = 0;
  int gybes = 0;
  double previousAngle = simulator.state().trueWindAngle;
  std::string log;
  for (int second = 0; second < 4 * 3600; ++second) {
    log.clear();
    simulator.run(1, log);
    const BoatState &s = simulator.state();
    // The wind has changed sides when the sign flips. Near 0 degrees the bow went through it, a
    // tack; near 180 the stern did, a gybe.
    if ((previousAngle < 0) != (s.trueWindAngle < 0)) {
      (std::fabs(s.trueWindAngle) < 90 ? tacks : gybes) += 1;
    }
    previousAngle = s.trueWindAngle;
    // Comes after the counting, because the sides change during manoeuvres; the angles swept
    // through in a turn must not count as sailed cells.
    if (s.manoeuvring) continue;
    // The nearest grid row and column: 53 degrees gives lround(7.25) + 1 = row 8, and 12.6 knots
    // gives lround(6.3) = column 6. The row's sign then records the tack.
    const int row = static_cast<int>(std::lround((std::fabs(s.trueWindAngle) - 24) / 4)) + 1;
    const int column = static_cast<int>(std::lround(s.trueWindSpeed / 2));
    cells.insert({s.trueWindAngle < 0 ? -row : row, column});
  }
  EXPECT_GE(tacks, 5);
  EXPECT_GE(gybes, 5);
  for (int side : {-1, 1}) {
    SCOPED_TRACE(side < 0 ? "port" : "starboard");
    std::set<int> rows;
    std::set<int> columns;
    for (const auto &[row, column] : cells) {
      if ((row < 0) == (side < 0)) {
        rows.insert(std::abs(row));
        columns.insert(column);
      }
    }
    EXPECT_GE(rows.size(), 30u);  // of the 38 rows the demo boat can sail
    EXPECT_GE(columns.size(), 8u);
  }
}

TEST(BoatSimulator, TheRmcClockRunsFromTheStartAcrossMidnight) {
  SimulatorOptions options;
  options.rates = {1, 0, 0, 0, 0, 0, 0};
  // One second before the new year, so the next sentence has to carry through seconds, minutes,
  // hours, day, month and year at once. The first sentence bears the start time itself.
  options.start = {2024, 12, 31, 23, 59, 59};
  std::string log;
  BoatSimulator(smoothPolar(), options).run(2, log);
  const auto lines = linesOf(log);
  ASSERT_EQ(lines.size(), 2u);
  const auto first = fieldsOf(lines[0]);
  const auto second = fieldsOf(lines[1]);
  EXPECT_EQ(first[1] + " " + first[9], "235959.00 311224");
  EXPECT_EQ(second[1] + " " + second[9], "000000.00 010125");
  EXPECT_EQ(first[2], "A");
  // 47 degrees 15 minutes north, 3 degrees 24 minutes west: degrees and minutes are written
  // together, and the first sentence is sent before the boat has moved.
  EXPECT_EQ(first[3] + first[4] + first[5] + first[6], "4715.0000N00324.0000W");
}

}  // namespace
}  // namespace halvane
