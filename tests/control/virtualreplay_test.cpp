/*
 * Feeds simulated sailing through a replay and checks that, once warmed up, it handles three hours
 * of log without one allocation.
 */
#include <gtest/gtest.h>

#include "control/virtualreplay.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"
#include "support/allocationcounter.h"

namespace halvane {
namespace {

TEST(VirtualReplay, TicksAndRecordsWithoutAllocating) {
  PolarTable truth;
  ASSERT_TRUE(
      readPolarFile(std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl", truth)
          .read);
  SimulatorOptions options;
  BoatSimulator simulator(polarSpeedsFrom(truth), options);
  std::string warmUp, log;
  simulator.run(600, warmUp);
  // The log is built before the counter is read, so the growth of this string is not charged to
  // the replay.
  simulator.run(3 * 3600, log);

  Settings settings;
  settings.sentenceEnabled = {1, 1, 1, 0, 1};
  PolarTable table;
  VirtualReplay replay(settings, table);
  replay.feedText(warmUp);

  const std::size_t before = testing::allocationsSoFar();
  const std::size_t pointsBefore = replay.counts().points;
  replay.feedText(log);
  EXPECT_EQ(testing::allocationsSoFar() - before, 0u);
  EXPECT_GT(replay.counts().points, pointsBefore + 50);  // points were recorded meanwhile
  // The counts include the warm-up as well as the log; a tick falls after each full group of
  // kReplayLinesPerSecond lines.
  EXPECT_EQ(replay.counts().ticks, replay.counts().lines / kReplayLinesPerSecond);
}

}  // namespace
}  // namespace halvane
