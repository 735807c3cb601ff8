// A simulated day of sailing through the whole recording pipeline: 24 hours of RMC, MWV
// (relative and true), VHW and HDG at two sentences a second each, 864,000 lines, replayed ten
// lines a virtual second. The parts are timed apart to show where the time goes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "control/virtualreplay.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"
#include "sources/linesplitter.h"
#include "sources/realign.h"

namespace {

using namespace halvane;

const std::filesystem::path kDemoPolar =
    std::filesystem::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

const std::string &dayLog() {
  static const std::string log = [] {
    PolarTable truth;
    readPolarFile(kDemoPolar, truth);
    SimulatorOptions options;
    options.rates = {2, 0, 2, 2, 0, 2, 2};
    BoatSimulator simulator(polarSpeedsFrom(truth), options);
    std::string text;
    simulator.run(24 * 3600, text);
    return text;
  }();
  return log;
}

Settings recordingSettings() {
  Settings settings;
  settings.sentenceEnabled = {1, 1, 1, 0, 1};
  return settings;
}

void setCounters(benchmark::State &bench, std::size_t lines) {
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations() * lines));
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * dayLog().size()));
}

// Decoding, measurement steps, recording ticks and the final save of the polar and its export.
void BM_ReplayDay(benchmark::State &bench) {
  const std::string &log = dayLog();
  const auto home =
      std::filesystem::temp_directory_path() / ("halvane-bench-" + std::to_string(getpid()));
  ensureHomeFolders(home);
  PolarStore store = makePolarStore(home);
  store.polarName = "Bench";
  const Settings settings = recordingSettings();
  std::size_t lines = 0;
  for (auto _ : bench) {
    PolarTable table;
    VirtualReplay replay(settings, table);
    replay.feedText(log);
    replay.finish();
    benchmark::DoNotOptimize(enregistrer1(store, table, settings));
    lines = replay.counts().lines;
    bench.counters["points"] = static_cast<double>(replay.counts().points);
  }
  setCounters(bench, lines);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ReplayDay)->Unit(benchmark::kMillisecond);

// The decoding share: the same lines, split and decoded, nothing else.
void BM_DecodeDay(benchmark::State &bench) {
  const std::string &log = dayLog();
  const Settings settings = recordingSettings();
  std::size_t lines = 0;
  for (auto _ : bench) {
    InstrumentState state;
    std::string scratch;
    LineSplitter splitter(log);
    std::string_view line;
    lines = 0;
    while (splitter.next(line)) {
      decodeSentence(realignOnDollar(line, scratch), settings, state);
      ++lines;
    }
    benchmark::DoNotOptimize(state);
  }
  setCounters(bench, lines);
}
BENCHMARK(BM_DecodeDay)->Unit(benchmark::kMillisecond);

// The saving share: one save of a full polar with its export (atomic, flushed to disk).
void BM_SaveOnce(benchmark::State &bench) {
  const auto home =
      std::filesystem::temp_directory_path() / ("halvane-bench-save-" + std::to_string(getpid()));
  ensureHomeFolders(home);
  PolarStore store = makePolarStore(home);
  store.polarName = "Bench";
  PolarTable table;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, "6.54");
  }
  const Settings settings = recordingSettings();
  for (auto _ : bench) benchmark::DoNotOptimize(enregistrer1(store, table, settings));
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_SaveOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
