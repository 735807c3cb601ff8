// Records a polar live from a source of sentences, as the main window does in "Full auto
// recording" with recording on, without any window: the session of the windowed program on a
// Qt event loop without a screen, its recording tick every second and its data watchdog every
// three, every written point saved at once. Ends after --seconds, or on SIGINT or SIGTERM:
// the polar is saved and the summary printed. Built into halvane-cli-live, the one program of
// halvane-cli's that loads the Qt libraries (its row, in app/cli/recordcommand.cpp, hands the
// command over to it).
#include "app/cli/recordcommand.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/deckoutput.h"
#include "app/cli/recording.h"
#include "control/session.h"
#include "performance/signalkdelta.h"
#include "qt/links/motoringsignals.h"
#include "qt/links/qtdeckoutputs.h"
#include "qt/links/qtsourcelink.h"
#include "qt/links/terminationsignals.h"
#include "sources/linereader.h"
#include "sources/linkschedule.h"
#include "sources/sourcename.h"

namespace halvane::cli {

namespace {

constexpr std::chrono::milliseconds kRecordingTick{1000};
constexpr std::chrono::milliseconds kWatchdogTick{3000};

// The control file of the motoring switch, in the home: on while it is there.
constexpr const char *kMotoringFileName = "motoring";

// The platform of a session without windows: no dialog is ever shown; messages go to
// standard error.
class HeadlessPlatform final : public Platform {
 public:
  std::optional<std::string> chooseReplayFile(const std::string &) override { return {}; }
  std::optional<std::string> chooseFolder(const std::string &) override { return {}; }
  void browseFiles(const std::string &) override {}
  void showMessage(std::string_view text) override { printError("record: " + std::string(text)); }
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
  std::int64_t utcSeconds() const override { return QDateTime::currentSecsSinceEpoch(); }
  // Only a first start without a boat name ends the program, and that start needs a window.
  void quitApplication() override {}
};

// A file descriptor read with read(2), waiting in poll(2) on it and on a stop pipe at once, so
// that a read waiting for a feed that has gone quiet ends as soon as the stop pipe is written.
class StoppableInput final : public ByteSource {
 public:
  StoppableInput(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}

  std::size_t read(char *buffer, std::size_t size) override {
    for (;;) {
      pollfd waits[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        if (errno == EINTR) continue;
        error_ = std::strerror(errno);
        return 0;
      }
      if (waits[1].revents != 0) return 0;  // stopped
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno == EINTR || errno == EAGAIN) continue;
      error_ = std::strerror(errno);
      return 0;
    }
  }
  std::string error() const override { return error_; }

 private:
  int fd_;
  int stopFd_;
  std::string error_;
};

// Standard input as a source: read on a thread of its own through the line reader, so that a
// feed stalling in the middle of a line never holds up the event loop, and handed to the loop
// in chunks of whole lines, in order, each line with the line end of NMEA 0183 (CR LF). A
// chunk is handed on once it holds kChunkBytes or as soon as the reader would wait for more
// input, so a live feed's lines go on as they arrive. The queue of chunks is bounded and holds
// the reader back while the loop is behind (a file piped in is read no faster than the loop
// takes it); the chunks' buffers go back to the reader once the loop is done with them.
class StandardInputChunks {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
  static constexpr std::size_t kQueuedChunks = 4;

  // onChunk gets each chunk on the loop's thread; onEnd once at the end of the input, with the
  // read error or empty.
  StandardInputChunks(std::function<void(std::string_view)> onChunk,
                      std::function<void(const std::string &)> onEnd)
      : onChunk_(std::move(onChunk)), onEnd_(std::move(onEnd)) {}
  ~StandardInputChunks() { stop(); }
  StandardInputChunks(const StandardInputChunks &) = delete;
  StandardInputChunks &operator=(const StandardInputChunks &) = delete;

  bool start() {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) return false;
    reader_ = std::thread([this] { run(); });
    return true;
  }

  // Ends the reading, also in the middle of a wait; nothing is handed on after it.
  void stop() {
    if (!reader_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    space_.notify_all();
    const char byte = 1;
    [[maybe_unused]] const auto written = write(stopPipe_[1], &byte, 1);
    reader_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }

 private:
  void run() {
    StoppableInput input(STDIN_FILENO, stopPipe_[0]);
    LineReader lines(input);
    std::string chunk;
    std::string_view line;
    while (lines.next(line)) {
      if (chunk.capacity() < kChunkBytes) chunk.reserve(kChunkBytes + 2);
      chunk.append(line);
      chunk += "\r\n";
      if (chunk.size() >= kChunkBytes || !lines.lineReady()) {
        if (!handOver(chunk)) return;
      }
    }
    if (!chunk.empty() && !handOver(chunk)) return;
    std::lock_guard lock(mutex_);
    ended_ = true;
    endError_ = input.error();
    postDrain();
  }

  // Queues the chunk (waiting for room) and gives chunk an empty buffer back; false once
  // stopping.
  bool handOver(std::string &chunk) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [this] { return stopping_ || queue_.size() < kQueuedChunks; });
    if (stopping_) return false;
    queue_.push_back(std::move(chunk));
    chunk.clear();
    if (!spare_.empty()) {
      chunk.swap(spare_.back());
      spare_.pop_back();
    }
    postDrain();
    return true;
  }

  // With mutex_ held: one hand-over to the loop at a time.
  void postDrain() {
    if (drainPosted_) return;
    drainPosted_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { drain(); }, Qt::QueuedConnection);
  }

  void drain() {
    std::deque<std::string> chunks;
    bool ended = false;
    std::string error;
    {
      std::lock_guard lock(mutex_);
      drainPosted_ = false;
      if (stopping_) return;
      chunks.swap(queue_);
      ended = ended_;
      error = endError_;
    }
    space_.notify_all();
    for (const std::string &chunk : chunks) onChunk_(chunk);
    {
      std::lock_guard lock(mutex_);
      for (std::string &chunk : chunks) {
        if (spare_.size() >= kQueuedChunks) break;
        chunk.clear();
        spare_.push_back(std::move(chunk));
      }
    }
    if (ended && !endTold_) {
      endTold_ = true;
      onEnd_(error);
    }
  }

  std::function<void(std::string_view)> onChunk_;
  std::function<void(const std::string &)> onEnd_;
  QObject context_;  // queued hand-overs die with it
  int stopPipe_[2] = {-1, -1};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable space_;
  std::deque<std::string> queue_;
  std::vector<std::string> spare_;  // emptied buffers, their room kept for the reader
  bool drainPosted_ = false;
  bool stopping_ = false;
  bool ended_ = false;
  bool endTold_ = false;
  std::string endError_;
};

// The port of the session while it reads standard input: open from the start until the input
// ends.
class StandardInputPort final : public SentenceLink {
 public:
  std::string portName() const override { return "-"; }
  void setPortName(const std::string &) override {}
  int baudRate() const override { return 0; }
  void setBaudRate(int) override {}
  bool open(std::string &errorText) override {
    errorText = ended ? "standard input has ended" : "";
    opened = !ended;
    return opened;
  }
  void close() override { opened = false; }
  bool isOpen() const override { return opened; }

  bool opened = false;
  bool ended = false;
};

// Output that a reader follows live: written out at once.
void writeNow(std::string_view text) {
  writeOut(text);
  std::fflush(stdout);
}

}  // namespace

int runRecord(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kRecordCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const std::optional<std::string> sourceText = arguments.value("--source");
  const std::optional<std::string> home = arguments.value("--home");
  const std::optional<std::string> polar = arguments.value("--polar");
  const std::optional<std::string> secondsText = arguments.value("--seconds");
  const bool trace = arguments.has("--trace");
  if (!sourceText) {
    return usageError(kRecordCommand, "--source SOURCE is required");
  }
  if (!home) {
    return usageError(kRecordCommand, "--home DIR is required");
  }
  if (!arguments.files.empty()) {
    return usageError(kRecordCommand, "unexpected argument '" + arguments.files.front() + "'");
  }
  const SourceNameResult source = parseSourceName(*sourceText);
  if (!source.source) {
    printError("record: bad source '" + *sourceText + "': " + source.error);
    return kExitUsage;
  }
  std::optional<long> seconds;
  if (secondsText) {
    seconds = wholeNumberIn(*secondsText, 1L, 2147483647L);
    if (!seconds) {
      printError("record: bad --seconds '" + *secondsText +
                 "': the seconds must be a whole number 1..2147483647");
      return kExitUsage;
    }
  }

  std::vector<OutputName> outputs;
  for (const auto &[option, value] : arguments.values) {
    if (option != "--output") continue;
    const OutputNameResult output = parseOutputName(value);
    if (!output.output) {
      printError("record: bad output '" + value + "': " + output.error);
      return kExitUsage;
    }
    if (std::find(outputs.begin(), outputs.end(), *output.output) == outputs.end()) {
      outputs.push_back(*output.output);
    }
  }

  const Settings settings = readSettingsWithWarnings("record", *home);
  // The polar is chosen and checked as replay chooses and checks it; the session reads it
  // again at its start.
  const ChosenPolar chosen = choosePolarToRecord("record", *home, polar, settings, {});
  if (!chosen.polar) return chosen.exitCode;
  const std::string polarName = chosen.polar->store.polarName;

  // The deck outputs: the sentences and the interval of the home's outputs' settings.
  DeckSettings deck;
  DeckStation station;
  bool ownDeckPolar = false;
  if (!outputs.empty()) {
    deck = deckSettingsOf("record", *home, arguments);
    if (!deck.polarName.empty()) {
      const auto deckPolar = deckPolarOf("record", *home, deck.polarName);
      if (!deckPolar) return kExitUsage;
      station.setPolar(*deckPolar);
      ownDeckPolar = true;
    }
  }

  int qtArgc = 1;
  char programName[] = "halvane-cli";
  char *qtArgv[] = {programName, nullptr};
  QCoreApplication application(qtArgc, qtArgv);

  const std::string sourceName = sourceNameText(*source.source);
  const bool standardInput = source.source->kind == SourceKind::StandardInput;
  QtSourceLink link;
  // Nobody is at a screen to reactivate a port: a serial port is tried again by itself too.
  link.setSerialReconnects(true);
  StandardInputPort inputPort;
  HeadlessPlatform platform;
  Session session(
      std::filesystem::path(*home),
      standardInput ? static_cast<SentenceLink &>(inputPort) : static_cast<SentenceLink &>(link),
      platform);
  link.onBytes([&session](std::string_view bytes) { session.linkBytesReceived(bytes); });
  link.onChange([&session, &sourceName](const LinkChange &change) {
    printError("record: " + sourceName + ": " + linkChangeText(change));
    if (change.duringOpen) return;
    if (change.what == LinkChange::What::Connected) {
      session.linkConnected();
    } else if (change.what == LinkChange::What::Lost) {
      session.linkLost();
    }
  });
  std::function<void()> finishRecording;
  // Standard input takes the serial path as the links' bytes do, each line with the line end
  // of NMEA 0183; it cannot come back once it has ended, so the recording ends with it.
  StandardInputChunks input(
      [&session](std::string_view chunk) { session.linkBytesReceived(chunk); },
      [&](const std::string &error) {
        printError("record: standard input: " + (error.empty() ? std::string("ended") : error));
        inputPort.ended = true;
        session.linkLost();
        finishRecording();
      });

  ReplayCounts counts;
  std::size_t second = 0;
  std::string problemShown;
  bool finished = false;
  int exitCode = kExitOk;
  QTimer recordingTick;
  QTimer watchdog;
  QTimer deckTick;
  QtDeckOutputs deckOutputs(std::filesystem::path(*home) / "config");
  std::size_t packetsAtDeck = 0;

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
    deckTick.stop();
    link.close();
    input.stop();
    const SaveResult saved = session.saveCurrentPolar();
    counts.lines = session.sources().packetsReceived();
    writeNow(summaryLine(counts, session.settings().evidence.steadyOnly != 0, polarName,
                         session.settings().motoring.leaveOut != 0));
    for (const auto &failure : saved.failures) printError("record: " + writeProblemText(failure));
    exitCode = saved.ok() ? kExitOk : saved.refused() ? kExitUsage : kExitWriteFailed;
    QCoreApplication::exit(exitCode);
  };

  // The written points as they come, the tick counting seconds from the start.
  VirtualReplay::PointListener writeTrace;
  if (trace) writeTrace = [](const ReplayPoint &point) { writeNow(traceLine(point)); };
  recordingTick.setTimerType(Qt::PreciseTimer);
  recordingTick.setInterval(kRecordingTick);
  // The motoring switch follows the latest of its changes: a signal, or the control file
  // appearing or going away.
  const std::filesystem::path motoringFile = std::filesystem::path(*home) / kMotoringFileName;
  const auto motoringFileExists = [&motoringFile] {
    std::error_code error;
    return std::filesystem::exists(motoringFile, error);
  };
  bool motoringFileSeen = motoringFileExists();
  const auto setMotoring = [&session](bool on, std::string_view how) {
    if (session.motoringSwitch == on) return;
    session.motoringSwitch = on;
    std::string line = std::string("record: motoring switched ") + (on ? "on" : "off") + " (" +
                       std::string(how) + ")";
    if (session.settings().motoring.leaveOut == 0) {
      line += ", but motoring is not left out: give --under-sail";
    }
    printError(line);
  };
  QObject::connect(&recordingTick, &QTimer::timeout, [&] {
    ++second;
    if (const bool exists = motoringFileExists(); exists != motoringFileSeen) {
      motoringFileSeen = exists;
      setMotoring(exists, exists ? "the file " + motoringFile.string() + " appeared"
                                 : "the file " + motoringFile.string() + " went away");
    }
    // The current window's timer, then the main window's recording tick.
    session.currentTick();
    if (const auto report = session.timer1TickReport()) {
      ++counts.ticks;
      const std::size_t pointsBefore = counts.points;
      if (trace && session.settings().motoring.leaveOut != 0) {
        for (const MotoringChange change : session.motoringGate().changes()) {
          writeNow(motoringTraceLine(second, change));
        }
      }
      countTickReport(*report, second, counts, writeTrace);
      // The values follow the polar being recorded as its cells are written.
      if (!outputs.empty() && !ownDeckPolar && counts.points != pointsBefore) {
        station.setPolar(session.table());
      }
    }
    reportProblem();
    if (seconds && second >= static_cast<std::size_t>(*seconds)) finish();
  });
  watchdog.setInterval(kWatchdogTick);
  QObject::connect(&watchdog, &QTimer::timeout, [&session] { session.timer2Tick(); });
  // SIGINT and SIGTERM end the recording from the event loop, at once.
  TerminationSignals stopSignals([&finish](int) { finish(); });
  if (!stopSignals.active()) {
    printError("record: cannot catch SIGINT and SIGTERM");
    return kExitWriteFailed;
  }
  finishRecording = finish;
  MotoringSignals motoringSignals(
      [&setMotoring](bool on) { setMotoring(on, on ? "SIGUSR1" : "SIGUSR2"); });
  if (!motoringSignals.active()) {
    printError("record: cannot catch SIGUSR1 and SIGUSR2");
    return kExitWriteFailed;
  }

  session.startWithoutWindows(sourceName, polarName);
  applyRecordingOptions(arguments, session.settings().evidence);
  applyMotoringOption(arguments, session.settings().motoring);
  if (motoringFileSeen) setMotoring(true, "the file " + motoringFile.string() + " is there");
  if (!outputs.empty()) {
    if (!ownDeckPolar) station.setPolar(session.table());
    deckOutputs.onChange([](const std::string &line) { printError("record: " + line); });
    deckOutputs.setOutputs(outputs, deck.sentences, deck.intervalMs);
    deckTick.setTimerType(Qt::PreciseTimer);
    deckTick.setInterval(deck.intervalMs);
    QObject::connect(&deckTick, &QTimer::timeout, [&] {
      const std::size_t packets = session.sources().packetsReceived();
      const bool fresh = packets != packetsAtDeck;
      packetsAtDeck = packets;
      deckOutputs.send(station.second(session.settings(), session.instruments(), fresh,
                                      deck.sentences,
                                      isoTimestamp(QDateTime::currentMSecsSinceEpoch())));
    });
    deckTick.start();
  }
  if (standardInput && !input.start()) {
    printError("record: cannot read standard input: " + std::string(std::strerror(errno)));
    return kExitUsage;
  }
  reportProblem();
  recordingTick.start();
  watchdog.start();
  QCoreApplication::exec();

  return exitCode;
}

}  // namespace halvane::cli
