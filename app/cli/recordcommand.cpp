// Records a polar live from a source of sentences, as the main window does in "Full auto
// recording" with recording on, without any window: the session of the windowed program on a
// Qt event loop without a screen, its recording tick every second and its data watchdog every
// three, every written point saved at once. Ends after --seconds, or on SIGINT or SIGTERM:
// the polar is saved and the summary printed.
#include "app/cli/recordcommand.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/clicommon.h"
#include "control/session.h"
#include "nmea/linkschedule.h"
#include "nmea/sourcename.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/polarname.h"
#include "qt/links/qtsourcelink.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli record --source SOURCE --home DIR [--polar NAME] [--seconds N] [--trace]\n"
    "Records a polar live from SOURCE as the program does in \"Full auto recording\", without a\n"
    "window: every written point is saved at once in DIR/polaires/NAME.pl with its export.\n"
    "Ends after N seconds, or on SIGINT or SIGTERM, saving the polar.\n"
    "  --source SOURCE  /dev/ttyUSB0[@RATE], tcp://HOST:PORT, udp://[ADDR]:PORT,\n"
    "                   gpsd://HOST[:PORT], or - for standard input\n"
    "  --home DIR       the program's home folder: settings in DIR/config, polars in DIR/polaires\n"
    "  --polar NAME     the polar to record into (default: the boat name of DIR/config)\n"
    "  --seconds N      stop after N seconds, 1..2147483647 (default: until stopped)\n"
    "  --trace          one line per written point: second, wind speed, angle, old text, new text\n"
    "A link that goes away is tried again by itself; each change is told on standard error.\n"
    "Prints a summary line: lines=N ticks=N averages=N points=N polar=NAME\n";

constexpr std::chrono::milliseconds kRecordingTick{1000};
constexpr std::chrono::milliseconds kWatchdogTick{3000};

// The write end of the pipe that turns SIGINT and SIGTERM into an event of the loop.
int signalPipeWrite = -1;

extern "C" void onStopSignal(int) {
  const char byte = 1;
  // Nothing to do when the pipe is full: a stop is pending already.
  [[maybe_unused]] const auto written = write(signalPipeWrite, &byte, 1);
}

// The platform of a session without windows: no dialog is ever shown; messages go to
// standard error.
class HeadlessPlatform final : public Platform {
 public:
  std::optional<std::string> chooseReplayFile(const std::string &) override { return {}; }
  std::optional<std::string> chooseFolder(const std::string &) override { return {}; }
  void browseFiles(const std::string &) override {}
  void showMessage(std::string_view text) override {
    printError("record: " + std::string(text));
  }
  bool configurationWindowVisible() const override { return false; }
  void closeConfigurationWindow() override {}
  void showConfigurationWindowModal() override {}
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  // "Full auto recording" never asks.
  PromptAnswer askYesNoCancel(const std::string &, const std::string &) override {
    return PromptAnswer::No;
  }
  void showModal(WindowId) override {}
  void showWindow(WindowId) override {}
  void hideWindow(WindowId) override {}
  bool windowVisible(WindowId) const override { return false; }
  void browseExportFiles(const std::string &) override {}
  std::string shortDate() const override {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  }
  void quitApplication() override {}
};

struct Counts {
  std::size_t ticks = 0;
  std::size_t averages = 0;
  std::size_t points = 0;
};

void writeOut(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int runRecord(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(
      "record", argc, argv, {"--source", "--home", "--polar", "--seconds"}, {"--trace"}, kUsage);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const std::optional<std::string> sourceText = arguments.value("--source");
  const std::optional<std::string> home = arguments.value("--home");
  const std::optional<std::string> polar = arguments.value("--polar");
  const std::optional<std::string> secondsText = arguments.value("--seconds");
  const bool trace = arguments.has("--trace");
  if (!sourceText) {
    printError("record: --source SOURCE is required (see halvane-cli record --help)");
    return kExitUsage;
  }
  if (!home) {
    printError("record: --home DIR is required (see halvane-cli record --help)");
    return kExitUsage;
  }
  if (!arguments.files.empty()) {
    printError("record: unexpected argument '" + arguments.files.front() +
               "' (see halvane-cli record --help)");
    return kExitUsage;
  }
  const SourceNameResult source = parseSourceName(*sourceText);
  if (!source.source) {
    printError("record: bad source '" + *sourceText + "': " + source.error);
    return kExitUsage;
  }
  if (source.source->kind == SourceKind::StandardInput) {
    printError("record: reading standard input is not available yet");
    return kExitUsage;
  }
  std::optional<long> seconds;
  if (secondsText) {
    long value = 0;
    const char *end = secondsText->data() + secondsText->size();
    const auto [stop, ec] = std::from_chars(secondsText->data(), end, value);
    if (secondsText->empty() || ec != std::errc() || stop != end || value < 1 ||
        value > 2147483647L) {
      printError("record: bad --seconds '" + *secondsText +
                 "': the seconds must be a whole number 1..2147483647");
      return kExitUsage;
    }
    seconds = value;
  }

  const Settings settings = readSettingsAtStart(*home);
  const std::string polarName = polar ? *polar : settings.boatName;
  if (polarName.empty()) {
    printError("record: no polar to record into: give --polar NAME or set a boat name in " +
               (std::filesystem::path(*home) / "config" / "confnom.nom").string());
    return kExitUsage;
  }
  if (auto problem = polarNameProblem(polarName)) {
    printError("record: polar '" + polarName + "': " + *problem);
    return kExitUsage;
  }
  if (auto problem = ensureHomeFolders(*home)) {
    printError("record: cannot create " + problem->path.string() + ": " + problem->reason);
    return kExitWriteFailed;
  }
  {
    PolarStore store = makePolarStore(*home);
    store.polarName = polarName;
    PolarTable table;
    const ReadResult read = lire1(store, table);
    if (read.problem) {
      // Recording on top of a polar that could not be read would overwrite it.
      printError("record: cannot read " + read.problem->path.string() + ": " +
                 read.problem->reason);
      return kExitUsage;
    }
  }

  int qtArgc = 1;
  char programName[] = "halvane-cli";
  char *qtArgv[] = {programName, nullptr};
  QCoreApplication application(qtArgc, qtArgv);

  int signalPipe[2];
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    printError("record: cannot make the signal pipe");
    return kExitWriteFailed;
  }
  signalPipeWrite = signalPipe[1];
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const std::string sourceName = sourceNameText(*source.source);
  QtSourceLink link;
  // Nobody is at a screen to reactivate a port: a serial port is tried again by itself too.
  link.setSerialReconnects(true);
  HeadlessPlatform platform;
  Session session(std::filesystem::path(*home), link, platform);
  link.onBytes([&session](std::string_view bytes) { session.serialBytesReceived(bytes); });
  link.onChange([&session, &sourceName](const LinkChange &change) {
    printError("record: " + sourceName + ": " + linkChangeText(change));
    if (change.duringOpen) return;
    if (change.what == LinkChange::What::Connected) {
      session.linkConnected();
    } else if (change.what == LinkChange::What::Lost) {
      session.serialPortLost();
    }
  });

  Counts counts;
  std::size_t second = 0;
  std::string problemShown;
  bool finished = false;
  int exitCode = kExitOk;
  QTimer recordingTick;
  QTimer watchdog;

  const auto reportProblem = [&session, &problemShown] {
    const std::string &problem = session.controls().problemText;
    if (problem != problemShown && !problem.empty()) printError("record: " + problem);
    problemShown = problem;
  };
  const auto finish = [&] {
    if (finished) return;
    finished = true;
    recordingTick.stop();
    watchdog.stop();
    link.close();
    const SaveResult saved = session.saveCurrentPolar();
    writeOut("lines=" + std::to_string(session.sources().packetsReceived()) +
             " ticks=" + std::to_string(counts.ticks) +
             " averages=" + std::to_string(counts.averages) +
             " points=" + std::to_string(counts.points) + " polar=" + polarName + "\n");
    for (const auto &failure : saved.failures) {
      printError("record: cannot write " + failure.path.string() + ": " + failure.reason);
    }
    exitCode = saved.ok() ? kExitOk : kExitWriteFailed;
    QCoreApplication::exit(exitCode);
  };

  recordingTick.setTimerType(Qt::PreciseTimer);
  recordingTick.setInterval(kRecordingTick);
  QObject::connect(&recordingTick, &QTimer::timeout, [&] {
    ++second;
    // The current window's timer, then the main window's recording tick.
    session.currentTick();
    if (const auto report = session.timer1TickReport()) {
      ++counts.ticks;
      if (report->fullAverage) ++counts.averages;
      if (report->wrote) {
        ++counts.points;
        if (trace) {
          writeOut(std::to_string(second) + '\t' + std::to_string(columnTws(report->column)) +
                   '\t' + std::to_string(rowAngle(report->row)) + '\t' + report->oldText + '\t' +
                   report->newText + '\n');
        }
      }
    }
    reportProblem();
    if (seconds && second >= static_cast<std::size_t>(*seconds)) finish();
  });
  watchdog.setInterval(kWatchdogTick);
  QObject::connect(&watchdog, &QTimer::timeout, [&session] { session.timer2Tick(); });
  QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&stopNotifier, &QSocketNotifier::activated, [&] {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    finish();
  });

  session.startWithoutWindows(sourceName, polarName);
  reportProblem();
  recordingTick.start();
  watchdog.start();
  QCoreApplication::exec();

  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signalPipeWrite = -1;
  close(signalPipe[0]);
  close(signalPipe[1]);
  return exitCode;
}

}  // namespace halvane::cli
