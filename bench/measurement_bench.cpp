// Cost of the measurement steps of a recording tick: a true wind computed from the apparent
// wind every tick and an average with its filters every tenth tick, on values from a real log.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "measure/averaging.h"
#include "measure/regattasink.h"
#include "nmea/GPS.h"
#include "sources/linesplitter.h"
#include "sources/realign.h"

namespace {

void BM_MeasurementTick(benchmark::State &bench) {
  halvane::Settings settings;
  settings.speedSource = 1;
  halvane::InstrumentState instruments;
  instruments.awsText = "12.4";
  instruments.awaText = "41";
  instruments.sogText = "6.2";
  instruments.sog = 6.2;
  halvane::MeasurementState state;
  halvane::WindUsed wind;
  halvane::MeasurementLabels labels;
  halvane::NoRegattaSink regatta;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(
        halvane::runMeasurementSteps(settings, instruments, state, wind, labels, regatta));
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_MeasurementTick);

// A replayed log decoded line by line with a tick every ten lines, as the replay runs it.
void BM_ReplayWithTicks(benchmark::State &bench) {
  std::ifstream in(std::string(HALVANE_TEST_DATA) + "/nmea/bundg-zeus-9.log", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  halvane::Settings settings;
  settings.sentenceEnabled.fill(1);
  settings.speedSource = 1;
  halvane::NoRegattaSink regatta;
  for (auto _ : bench) {
    halvane::InstrumentState instruments;
    halvane::MeasurementState state;
    halvane::WindUsed wind;
    halvane::MeasurementLabels labels;
    halvane::LineSplitter splitter(text);
    std::string_view line;
    std::string scratch;
    int lines = 0;
    while (splitter.next(line)) {
      halvane::decodeSentence(halvane::realignOnDollar(line, scratch), settings, instruments);
      if (++lines % 10 == 0) {
        benchmark::DoNotOptimize(
            halvane::runMeasurementSteps(settings, instruments, state, wind, labels, regatta));
      }
    }
  }
}
BENCHMARK(BM_ReplayWithTicks);

}  // namespace

BENCHMARK_MAIN();
