// From a known polar to a recorded one: a simulated day of sailing replayed through the whole
// recording pipeline must give back the polar it was sailed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "control/evidencerecorder.h"
#include "control/virtualreplay.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"
#include "support/runcli.h"

namespace halvane {
namespace {

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

struct Recovery {
  int cells = 0;               // cells of the true polar that hold a value
  int recorded = 0;            // of those, cells the replay wrote
  std::vector<double> errors;  // recorded / true - 1, per recorded cell
  // Per recorded cell, how far the value lies outside the range the true polar spans over the
  // cell's snapping window (1 knot and 2 degrees around the grid point), relative to the
  // true value; 0 inside it.
  std::vector<double> windowErrors;
};

// The lowest and highest true boat speed over the winds that snap onto a cell.
std::pair<double, double> windowRange(const PolarSpeeds &polar, int column, int row) {
  double low = 1e9, high = 0;
  for (double tws = columnTws(column) - 1; tws <= columnTws(column) + 1; tws += 0.25) {
    for (double twa = rowAngle(row) - 2; twa <= rowAngle(row) + 2; twa += 0.5) {
      const double speed = polarBoatSpeed(polar, tws, twa);
      low = std::min(low, speed);
      high = std::max(high, speed);
    }
  }
  return {low, high};
}

// Replays a log with the recording options of `evidence` (none: the rule alone), keeping the
// points in a file of a fresh folder.
PolarTable replayLog(const std::string &log, const EvidenceSettings *evidence = nullptr) {
  Settings settings;  // RMC, MWV, VHW and HDG; the speedo speed; the instrument's true wind
  settings.sentenceEnabled = {1, 1, 1, 0, 1};
  if (evidence != nullptr) settings.evidence = *evidence;
  PolarTable recorded;
  VirtualReplay replay(settings, recorded);
  EvidenceRecorder options(settings);
  testing::TemporaryFolder folder;
  if (evidence != nullptr) {
    EXPECT_FALSE(options.follow(folder.path() / "day.samples"));
    replay.useOptions(&options);
  }
  replay.feedText(log);
  replay.finish();
  return recorded;
}

Recovery compare(const PolarTable &truth, const PolarTable &recorded) {
  Recovery recovery;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const double expected = truth.cellSpeed(c, r);
      if (expected <= 0) continue;
      ++recovery.cells;
      const double got = textToReal(recorded.cellText(c, r));
      if (got <= 0) continue;
      ++recovery.recorded;
      recovery.errors.push_back(got / expected - 1);
      const auto [low, high] = windowRange(polarSpeedsFrom(truth), c, r);
      recovery.windowErrors.push_back(got > high  ? (got - high) / expected
                                      : got < low ? (low - got) / expected
                                                  : 0.0);
    }
  }
  return recovery;
}

std::string simulate(const SimulatorOptions &options, int hours) {
  PolarTable truth;
  EXPECT_TRUE(readPolarFile(kDemoPolar, truth).read);
  BoatSimulator simulator(polarSpeedsFrom(truth), options);
  std::string log;
  simulator.run(hours * 3600, log);
  return log;
}

PolarTable demoTruth() {
  PolarTable truth;
  EXPECT_TRUE(readPolarFile(kDemoPolar, truth).read);
  return truth;
}

Recovery recordDay(const SimulatorOptions &options, int hours) {
  return compare(demoTruth(), replayLog(simulate(options, hours)));
}

double quantileOfMagnitude(std::vector<double> errors, double q) {
  for (double &e : errors) e = std::fabs(e);
  std::sort(errors.begin(), errors.end());
  return errors.empty()
             ? 0
             : errors[static_cast<std::size_t>(q * static_cast<double>(errors.size() - 1))];
}

TEST(RecordingAccuracy, ASimulatedDayGivesBackThePolarItWasSailedOn) {
  SimulatorOptions options;  // gusts, shifts and instrument noise at their usual levels
  options.seed = 7;
  options.windLow = 4;
  options.windHigh = 28;
  const Recovery day = recordDay(options, 24);
  const double median = quantileOfMagnitude(day.errors, 0.5);
  const double p90 = quantileOfMagnitude(day.errors, 0.9);
  const double windowP90 = quantileOfMagnitude(day.windowErrors, 0.9);
  std::printf(
      "recovered %d of %d cells; |error| median %.1f %%, 90th percentile %.1f %%; "
      "outside the snapping window: 90th percentile %.1f %%\n",
      day.recorded, day.cells, 100 * median, 100 * p90, 100 * windowP90);
  // Most of the sailed range comes back. A recorded cell holds the best average of the winds
  // that snap onto it (1 knot and 2 degrees around the grid point), so it may differ from the
  // grid value by the polar's slope over that window, up to 10 % at low wind speeds: the raw
  // error is bounded loosely, the distance outside the window's range tightly. What remains
  // outside comes from gusts, the boat's inertia and instrument noise.
  EXPECT_GT(day.recorded, day.cells / 2);
  EXPECT_LT(median, 0.05);
  EXPECT_LT(p90, 0.12);
  EXPECT_LT(windowP90, 0.05);
}

TEST(RecordingAccuracy, SteadySailingRecordsTheTrueSpeeds) {
  SimulatorOptions options;  // no gusts, no noise: what the boat does is what the polar says
  options.seed = 3;
  options.gusts = 0;
  options.noise = 0;
  options.windLow = 6;
  options.windHigh = 20;
  const Recovery steady = recordDay(options, 8);
  const double median = quantileOfMagnitude(steady.errors, 0.5);
  const double p90 = quantileOfMagnitude(steady.errors, 0.9);
  const double windowP90 = quantileOfMagnitude(steady.windowErrors, 0.9);
  std::printf(
      "steady: recovered %d of %d cells; |error| median %.1f %%, 90th percentile %.1f %%; "
      "outside the snapping window: 90th percentile %.1f %%\n",
      steady.recorded, steady.cells, 100 * median, 100 * p90, 100 * windowP90);
  EXPECT_GT(steady.recorded, 150);
  EXPECT_LT(median, 0.05);
  EXPECT_LT(p90, 0.12);
  EXPECT_LT(windowP90, 0.02);
}

// The day of `halvane-cli simulate --minutes 1440 --seed 7` on the demo polar, recorded by the
// rule alone, with steady sailing only, and with steady sailing and the cells estimated (the
// estimate alone is left to halvane-cli replay --estimate, to keep the test short).
TEST(RecordingAccuracy, SteadySailingAndEstimatedCellsComeCloserToTheTruth) {
  SimulatorOptions options;
  options.seed = 7;
  const std::string log = simulate(options, 24);
  const PolarTable truth = demoTruth();
  const auto figures = [&](const char *legend, const EvidenceSettings *evidence) {
    const Recovery day = compare(truth, replayLog(log, evidence));
    const double median = quantileOfMagnitude(day.errors, 0.5);
    const double p90 = quantileOfMagnitude(day.errors, 0.9);
    int high = 0;
    for (double e : day.errors) high += e > 0;
    std::printf(
        "%-19s %d of %d cells; |error| median %.2f %%, 90th percentile %.2f %%; "
        "%d too high\n",
        legend, day.recorded, day.cells, 100 * median, 100 * p90, high);
    return std::tuple{day.recorded, median, p90};
  };
  EvidenceSettings steady, both;
  steady.steadyOnly = 1;
  both.steadyOnly = both.estimateCells = 1;
  const auto [ruleCells, ruleMedian, ruleP90] = figures("rule alone", nullptr);
  const auto [steadyCells, steadyMedian, steadyP90] = figures("steady sailing", &steady);
  const auto [cells, median, p90] = figures("steady, estimated", &both);
  EXPECT_LT(steadyMedian, ruleMedian);
  EXPECT_GE(cells * 10, ruleCells * 9);
  EXPECT_LE(median, 0.012);
  EXPECT_LE(p90, 0.03);
  EXPECT_LT(p90, ruleP90 / 2);
}

}  // namespace
}  // namespace halvane
