// "Record from logs..." timed in the window: the program's windows offscreen on a fresh home,
// the button clicked with a log chosen, the event loop run until the recorded polar is saved
// and shown again. Logs: the demo log of scripts/demo-home.sh (two hours, seed 1) and a
// simulated day (24 hours, seed 5), written by the simulator as halvane-cli simulate writes
// them. The baseline beside them is the same pipeline run straight on one thread, with no
// window: the window's run should cost little more.
//
//   build/release/recordlogs_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/logrecording.h"
#include "control/session.h"
#include "control/settingsstore.h"
#include "polarfiles/polarfile.h"
#include "qt/links/qtsourcelink.h"
#include "qt/windows/lespolaires.h"
#include "qt/windows/qtplatform.h"
#include "simulator/boatsimulator.h"

namespace {

namespace fs = std::filesystem;
using namespace halvane;

fs::path workFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "recordlogs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// The log of `minutes` of the demo boat, as halvane-cli simulate --minutes M --seed S writes it.
fs::path simulatedLog(int minutes, std::uint64_t seed) {
  const fs::path path = workFolder() / ("log-" + std::to_string(minutes) + ".txt");
  if (fs::exists(path)) return path;
  PolarTable polar;
  if (!readPolarFile(fs::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl", polar).read)
    std::abort();
  SimulatorOptions options;
  options.seed = seed;
  BoatSimulator simulator(polarSpeedsFrom(polar), options);
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  for (int minute = 0; minute < minutes; ++minute) {
    chunk.clear();
    simulator.run(60, chunk);
    out << chunk;
  }
  return path;
}

// A home with the demo boat's settings and an empty polar.
fs::path freshHome() {
  const fs::path home = workFolder() / "home";
  fs::remove_all(home);
  fs::create_directories(home / "config");
  std::ofstream(home / "config/confphases.por", std::ios::binary) << std::string("\1\1\1\0\1", 5);
  std::ofstream(home / "config/confnom.nom", std::ios::binary) << "Demo\r\n";
  std::ofstream(home / "config/confactivport.por", std::ios::binary) << std::string(1, '\0');
  return home;
}

class ChosenLog final : public QtPlatform {
 public:
  std::vector<std::string> files;
  std::vector<std::string> chooseLogFiles(const std::string &) override { return files; }
  void showMessage(std::string_view) override {}
};

void recordInTheWindow(benchmark::State &state, int minutes, std::uint64_t seed) {
  const fs::path log = simulatedLog(minutes, seed);
  for (auto _ : state) {
    const fs::path home = freshHome();
    QtSourceLink port;
    ChosenLog platform;
    platform.files = {log.string()};
    Session session(home, port, platform);
    ProgramWindows windows(session, port, platform);
    windows.start();
    windows.mainWindow.activated();
    auto *button = windows.configuration.findChild<QPushButton *>("recordLogs");

    QElapsedTimer clock;
    clock.start();
    button->click();
    const QDeadlineTimer deadline(600000);
    while (session.logRecordingRuns() && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (session.recordLogsSummary.rfind("Recorded ", 0) != 0) {
      state.SkipWithError(session.recordLogsSummary.c_str());
      break;
    }
    state.SetLabel(session.recordLogsSummary);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(log)));
}

void straightOnOneThread(benchmark::State &state, int minutes, std::uint64_t seed) {
  const fs::path log = simulatedLog(minutes, seed);
  const Settings settings = readSettingsAtStart(freshHome());
  for (auto _ : state) {
    LogRecording recording(settings, PolarTable{}, {log});
    recording.run();
    benchmark::DoNotOptimize(recording.counts().points);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(log)));
}

void windowDemoLog(benchmark::State &state) { recordInTheWindow(state, 120, 1); }
void windowDay(benchmark::State &state) { recordInTheWindow(state, 1440, 5); }
void pipelineDemoLog(benchmark::State &state) { straightOnOneThread(state, 120, 1); }
void pipelineDay(benchmark::State &state) { straightOnOneThread(state, 1440, 5); }
BENCHMARK(windowDemoLog)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(pipelineDemoLog)->Unit(benchmark::kMillisecond);
BENCHMARK(windowDay)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(pipelineDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(workFolder(), ignored);
  return 0;
}
