// The simulated boat under engine: legs in a light wind at the speed of a motor boat, the
// engine's sentences while it runs, and the log outside the legs as without them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "measure/motoring.h"
#include "nmea/GPS.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"
#include "sources/linesplitter.h"

namespace halvane {
namespace {

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// The log, second by second.
std::vector<std::string> seconds(const SimulatorOptions &options, int count) {
  PolarTable table;
  EXPECT_TRUE(readPolarFile(kDemoPolar, table).read);
  BoatSimulator simulator(polarSpeedsFrom(table), options);
  std::vector<std::string> out;
  for (int s = 0; s < count; ++s) {
    out.emplace_back();
    simulator.run(1, out.back());
  }
  return out;
}

// The lines of a second that are neither RMC (its position differs) nor the engine's.
std::string instrumentsOf(const std::string &second) {
  std::string kept;
  LineSplitter lines(second);
  std::string_view line;
  while (lines.next(line)) {
    if (line.find("RMC") == std::string_view::npos && line.find("RPM") == std::string_view::npos &&
        line.find("XDR") == std::string_view::npos) {
      kept.append(line).push_back('\n');
    }
  }
  return kept;
}

TEST(MotoringSimulator, LegsUnderEngineAndTheLogAroundThem) {
  SimulatorOptions sailing;
  sailing.seed = 7;
  SimulatorOptions motoring = sailing;
  motoring.motoringMinutes = 2;
  motoring.motoringEvery = 5;
  const std::vector<std::string> without = seconds(sailing, 600);
  const std::vector<std::string> with = seconds(motoring, 600);

  Settings settings;
  settings.sentenceEnabled = {1, 1, 1, 0, 1};
  InstrumentState instruments;
  MotoringGate gate;
  for (std::size_t s = 0; s < with.size(); ++s) {
    const bool underEngine = (s / 60) % 5 < 2;
    LineSplitter lines(with[s]);
    std::string_view line;
    while (lines.next(line)) decodeSentence(line, settings, instruments);
    gate.tick(instruments.engines, false, settings.motoring);
    if (underEngine) {
      EXPECT_NE(with[s].find("$ERRPM,E,1,"), std::string::npos) << s;
      EXPECT_EQ(gate.engine(), EngineState::Running) << s;
      if (s % 300 > 30) {  // once the boat has picked up speed
        EXPECT_NEAR(instruments.stw, 6, 0.7) << s;
        EXPECT_LT(textToReal(instruments.twsText), 7.5) << s;
      }
    } else {
      EXPECT_EQ(with[s].find("RPM"), std::string::npos) << s;
      EXPECT_EQ(instrumentsOf(with[s]), instrumentsOf(without[s])) << s;
      if (s % 300 >= 125) {
        EXPECT_EQ(gate.engine(), EngineState::Unknown) << s;
      }
    }
  }

  // The engine data as an XDR tachometer, or none at all.
  motoring.engineData = SimEngineData::Xdr;
  EXPECT_NE(seconds(motoring, 2)[1].find("$IIXDR,T,"), std::string::npos);
  motoring.engineData = SimEngineData::None;
  const std::vector<std::string> silent = seconds(motoring, 130);
  for (std::size_t s = 0; s < silent.size(); ++s) {
    EXPECT_EQ(silent[s].find("RPM"), std::string::npos);
    EXPECT_EQ(instrumentsOf(silent[s]), instrumentsOf(with[s])) << s;
  }
}

TEST(MotoringSimulator, LegsMustFitTheirPeriod) {
  SimulatorOptions options;
  options.motoringMinutes = 30;
  options.motoringEvery = 30;
  EXPECT_TRUE(checkSimulatorOptions(options).has_value());
  options.motoringEvery = 0;
  EXPECT_FALSE(checkSimulatorOptions(options).has_value());
  options.motoringMinutes = -1;
  EXPECT_TRUE(checkSimulatorOptions(options).has_value());
}

}  // namespace
}  // namespace halvane
