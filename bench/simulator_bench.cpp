// How fast the simulator writes a log: one simulated hour with every sentence at 1 Hz.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"

namespace {

void simulatedHour(benchmark::State &state) {
  halvane::PolarTable table;
  const auto demo = std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";
  // Loading the polar stays outside the timed loop; on failure the return must follow
  // SkipWithError, which does not leave the function itself.
  if (!halvane::readPolarFile(demo, table).read) {
    state.SkipWithError("the demo polar cannot be read");
    return;
  }
  const halvane::PolarSpeeds speeds = halvane::polarSpeedsFrom(table);
  halvane::SimulatorOptions options;
  options.rates.fill(1);
  std::string log;
  for (auto _ : state) {
    // Clearing keeps the string's capacity in practice, so later passes mostly time the simulation
    // rather than buffer growth.
    log.clear();
    // A new simulator each pass starts the hour afresh, so its construction is timed too.
    halvane::BoatSimulator simulator(speeds, options);
    simulator.run(3600, log);
    benchmark::DoNotOptimize(log.data());
  }
  // Uses the last pass's log size for every iteration, so log must outlive the loop.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(log.size()));
}
BENCHMARK(simulatedHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
