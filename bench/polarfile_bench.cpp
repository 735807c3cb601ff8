// Saving a full polar with its export and reading it back, as every recorded point does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "bench/fulltable.h"
#include "nmea/GPS.h"
#include "polarfiles/polarfile.h"

namespace {

// Each iteration saves the table and reads it back, so the time reported is the sum of both. The
// process number in the folder name keeps simultaneous runs apart.
void saveAndRead(benchmark::State &state) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("halvane-bench-" + std::to_string(::getpid()));
  // A result that tests true means failure here.
  if (halvane::ensureHomeFolders(home)) {
    state.SkipWithError("cannot make the home folder");
    return;
  }
  halvane::PolarStore store = halvane::makePolarStore(home);
  store.polarName = "Aria";
  halvane::Settings settings;
  // The argument, 0, 1 or 2 from the registration below, selects the export type.
  settings.exportType = static_cast<std::uint8_t>(state.range(0));
  halvane::PolarTable table = halvane::bench::fullTable();
  halvane::PolarTable loaded;
  for (auto _ : state) {
    const halvane::SaveResult saved = halvane::enregistrer1(store, table, settings);
    if (!saved.ok()) {
      state.SkipWithError("save failed");
      // SkipWithError does not leave the loop by itself; break does, and still lets the folder be
      // removed below.
      break;
    }
    const halvane::ReadResult read = halvane::lire1(store, loaded);
    benchmark::DoNotOptimize(read.read);
    benchmark::DoNotOptimize(loaded.mirror().data());
  }
  std::error_code ignored;
  // With an error code passed, a failed removal is ignored instead of throwing.
  std::filesystem::remove_all(home, ignored);
}
BENCHMARK(saveAndRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The conversion to text and back in memory alone, without store, folder or export, to compare
// with saveAndRead.
void encodeAndDecode(benchmark::State &state) {
  const halvane::PolarTable table = halvane::bench::fullTable();
  halvane::PolarTable loaded;
  for (auto _ : state) {
    const std::string bytes = halvane::encodePolarText(table);
    halvane::decodePolarText(bytes, loaded);
    benchmark::DoNotOptimize(loaded.cellText(18, 40).data());
  }
}
BENCHMARK(encodeAndDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
