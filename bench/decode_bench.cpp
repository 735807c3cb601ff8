// Decoding speed on real recordings: every line of the logs, realigned on "$" as the replay
// does, through the checksum and the decoder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nmea/GPS.h"
#include "sources/linesplitter.h"
#include "sources/realign.h"

namespace {

// Each recording is read whole in binary mode, so its line ends reach the splitter unchanged. The
// realigned lines are copied into strings of their own because text and scratch end with each
// file's pass.
std::vector<std::string> loadLines() {
  std::vector<std::string> lines;
  for (const char *name : {"/nmea/irene-2008-05-21-head.txt", "/nmea/bundg-zeus-9.log"}) {
    std::ifstream in(std::string(HALVANE_TEST_DATA) + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    halvane::LineSplitter splitter(text);
    std::string_view line;
    std::string scratch;
    while (splitter.next(line)) lines.emplace_back(halvane::realignOnDollar(line, scratch));
  }
  return lines;
}

void BM_DecodeSentence(benchmark::State &bench) {
  // Loading comes before the timed loop, so neither file reading nor realigning counts in the
  // figure.
  const std::vector<std::string> lines = loadLines();
  std::size_t bytes = 0;
  for (const auto &line : lines) bytes += line.size();
  halvane::Settings settings;
  settings.sentenceEnabled.fill(1);
  // One state serves all iterations: from the second pass on, decoding starts from what the
  // previous pass left.
  halvane::InstrumentState state;
  for (auto _ : bench) {
    for (const auto &line : lines) halvane::decodeSentence(line, settings, state);
    benchmark::DoNotOptimize(state);
  }
  // One iteration decodes the whole set, so 3 iterations over 1000 lines count as 3000 items.
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations() * lines.size()));
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
}
BENCHMARK(BM_DecodeSentence)->Unit(benchmark::kMillisecond);

void BM_RealToText(benchmark::State &bench) {
  double value = 0.5;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(halvane::realToText(value, 4, 1));
    value += 0.37;
    // The value climbs from 0.5 in steps of 0.37 up to 359.77; the next step, 360.14, restarts it,
    // so about 972 different numbers are converted in turn.
    if (value > 360) value = 0.5;
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_RealToText);

}  // namespace

BENCHMARK_MAIN();
