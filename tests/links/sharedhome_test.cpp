// Several programs on one home at once, as on a boat: halvane-cli record on the instruments all
// season, a second record, a replay of an old log and the window, all saving the same polar and
// keeping the same points file. Whatever any of them wrote stays.
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "files/filelock.h"
#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "links/testserver.h"
#include "nmea/GPS.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;
using testing::readFile;
using testing::TemporaryFolder;
using testing::TestServer;
using testing::withChecksum;
using testing::writeFile;

namespace fs = std::filesystem;

const std::string kLog = (fs::path(HALVANE_TEST_DATA) / "nmea/simulated-30min.log").string();

// The instruments of a boat in a true wind of `wind` knots at `angle` degrees, at a boat speed
// that grows by a hundredth of a knot at each sending, so that its recorder writes its cell
// again and again.
class Instruments {
 public:
  Instruments(double wind, int angle, double firstSpeed, std::string apparent)
      : wind_(wind), angle_(angle), speed_(firstSpeed), apparent_(std::move(apparent)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      char mwv[64];
      char vhw[64];
      std::snprintf(mwv, sizeof mwv, "IIMWV,%03d.0,T,%.1f,N,A", angle_, wind_);
      std::snprintf(vhw, sizeof vhw, "IIVHW,,T,,M,%.2f,N,,K", speed_);
      const std::string sentences =
          withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n" +
          withChecksum(apparent_) + "\r\n" + withChecksum(mwv) + "\r\n" + withChecksum(vhw) +
          "\r\n";
      if (server.send(sentences)) speed_ += 0.01;
    });
  }
  bool start() {
    if (!server.listen()) return false;
    timer_.start(100);
    return true;
  }

  TestServer server;

 private:
  QTimer timer_;
  double wind_;
  int angle_;
  double speed_;
  std::string apparent_;
};

std::string polarPathOf(const fs::path &home) { return (home / "polaires/Aria.pl").string(); }

PolarTable polarOf(const fs::path &home) {
  PolarTable table;
  readPolarFile(polarPathOf(home), table);
  return table;
}

// The points of a points file, each as its line without the written flag (whether a point was
// written depends on what the polar held when it came).
std::multiset<std::string> pointsOf(const fs::path &file) {
  std::multiset<std::string> points;
  std::istringstream lines(readFile(file));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (decodeEvidenceLine(line)) points.insert(line.substr(0, line.rfind('\t')));
  }
  return points;
}

void writeHome(const fs::path &home) {
  writeFile(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home / "config/confnom.nom", "Aria\r\n");
  writeFile(home / "config/confmoyenne", std::string("\1", 1));
  writeFile(home / "config/confpoints", std::string("\1", 1));
  // A polar recorded earlier: one cell.
  PolarTable earlier;
  earlier.setCellText(1, 1, "3.3");
  writeFile(home / "polaires/Aria.pl", encodePolarText(earlier));
}

class Recorder {
 public:
  void start(const std::string &url, const fs::path &home) {
    process.start(HALVANE_CLI, {"record", "--source", QString::fromStdString(url), "--home",
                                QString::fromStdString(home.string()), "--trace"});
  }
  bool stop() {
    if (::kill(static_cast<pid_t>(process.processId()), SIGTERM) != 0) return false;
    return processEventsUntil([this] { return process.state() == QProcess::NotRunning; }, 20s);
  }
  ~Recorder() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
  QProcess process;
};

// The cells a --trace output says were written, with the last text each was given.
std::map<std::pair<int, int>, std::string> writtenCells(const std::string &trace) {
  std::map<std::pair<int, int>, std::string> cells;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string tick, tws, twa, oldText, newText;
    if (!std::getline(fields, tick, '\t') || !std::getline(fields, tws, '\t') ||
        !std::getline(fields, twa, '\t') || !std::getline(fields, oldText, '\t') ||
        !std::getline(fields, newText)) {
      continue;  // the summary line
    }
    const CellIndex cell = findCell(std::stod(tws), std::stoi(twa));
    cells[{cell.column, cell.row}] = newText;
  }
  return cells;
}

// The written points of a --trace output: every line but the summary.
std::size_t traceLines(const std::string &trace) {
  return writtenCells(trace).empty()
             ? 0
             : static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')) - 1;
}

TEST(SharedHome, EveryCellAndEveryPointOfEveryProgramStays) {
  TemporaryFolder folder;
  const fs::path home = folder.path() / "boat";
  writeHome(home);
  // What the replay alone records from the same start, to compare with.
  const fs::path alone = folder.path() / "alone";
  writeHome(alone);
  const testing::CliRun lone = testing::runCli({"replay", "--home", alone.string(), kLog});
  ASSERT_EQ(lone.exitCode, 0) << lone.err;

  Instruments first(12, 52, 6.5, "IIMWV,038.0,R,16.0,N,A");   // cell (6, 8)
  Instruments second(20, 92, 8.1, "IIMWV,070.0,R,21.3,N,A");  // cell (10, 18)
  ASSERT_TRUE(first.start() && second.start());

  // The window, opened first: it holds the polar as it was, and saves it when it closes.
  auto windows = std::make_unique<testing::Windows>(home);
  windows->start();
  windows->mainWindow.activated();

  Recorder one;
  one.start(first.server.url(), home);
  ASSERT_TRUE(processEventsUntil([&] { return !polarOf(home).cellText(6, 8).empty(); }, 20s))
      << one.process.readAllStandardError().toStdString()
      << one.process.readAllStandardOutput().toStdString();

  // A replay while the recorder goes on.
  QProcess replay;
  replay.start(HALVANE_CLI, {"replay", "--home", QString::fromStdString(home.string()), "--trace",
                             QString::fromStdString(kLog)});
  ASSERT_TRUE(processEventsUntil([&] { return replay.state() == QProcess::NotRunning; }, 60s));
  ASSERT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
  const std::string replayTrace = replay.readAllStandardOutput().toStdString();
  EXPECT_NE(replay.readAllStandardError().toStdString().find("in use by another program"),
            std::string::npos);

  Recorder two;
  two.start(second.server.url(), home);
  ASSERT_TRUE(processEventsUntil([&] { return !polarOf(home).cellText(10, 18).empty(); }, 20s));
  // The first recorder writes again after the others.
  const std::string firstSeen = polarOf(home).cellText(6, 8);
  ASSERT_TRUE(processEventsUntil([&] { return polarOf(home).cellText(6, 8) != firstSeen; }, 20s));

  windows->mainWindow.close();
  windows.reset();
  ASSERT_TRUE(one.stop());
  ASSERT_TRUE(two.stop());
  const std::string oneTrace = one.process.readAllStandardOutput().toStdString();
  const std::string twoTrace = two.process.readAllStandardOutput().toStdString();

  // Every cell that any of them wrote is in the polar: with the value it wrote, or a higher
  // one that another wrote into the same cell.
  const PolarTable final = polarOf(home);
  EXPECT_EQ(final.cellText(1, 1), "3.3");
  for (const std::string *trace : {&oneTrace, &twoTrace, &replayTrace}) {
    const auto cells = writtenCells(*trace);
    EXPECT_FALSE(cells.empty());
    for (const auto &[cell, text] : cells) {
      SCOPED_TRACE(::testing::Message() << cell.first << "," << cell.second << " " << text);
      EXPECT_GE(textToReal(final.cellText(cell.first, cell.second)), textToReal(text));
    }
  }
  EXPECT_EQ(final.cellText(6, 8), writtenCells(oneTrace).at({6, 8}));
  EXPECT_EQ(final.cellText(10, 18), writtenCells(twoTrace).at({10, 18}));
  // The cells of the replay alone, whoever else wrote.
  const PolarTable replayedAlone = polarOf(alone);
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (replayedAlone.cellText(c, r).empty()) continue;
      EXPECT_GE(textToReal(final.cellText(c, r)), textToReal(replayedAlone.cellText(c, r)))
          << c << "," << r;
    }
  }

  // The points file holds the replay's points and every point the recorders wrote.
  const std::multiset<std::string> points = pointsOf(home / "polaires/Aria.samples");
  for (const std::string &point : pointsOf(alone / "polaires/Aria.samples")) {
    EXPECT_EQ(points.count(point), 1u) << point;
  }
  // A recorder's points carry the time of day (a replay's count its seconds from 1): each
  // point it wrote is there.
  const auto livePointsWrittenAt = [&home](int column, int row) {
    std::size_t count = 0;
    std::istringstream lines(readFile(home / "polaires/Aria.samples"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto point = decodeEvidenceLine(line);
      count += point && point->time > 1'000'000'000 && point->column == column &&
                       point->row == row && point->written
                   ? 1
                   : 0;
    }
    return count;
  };
  EXPECT_EQ(livePointsWrittenAt(6, 8), traceLines(oneTrace));
  EXPECT_EQ(livePointsWrittenAt(10, 18), traceLines(twoTrace));
}

// The window finds the home used by another program: one line says so, and it goes on.
TEST(SharedHome, TheWindowSaysWhenAnotherProgramUsesTheHome) {
  TemporaryFolder folder;
  const fs::path home = folder.path() / "boat";
  writeHome(home);
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another program there" : "alone");
    std::optional<FolderPresence> other;
    if (another) other.emplace(home / "polaires");
    testing::Windows windows(home);
    windows.start();
    windows.session.markHomeInUse();
    const std::string &line = windows.session.controls().problemText;
    EXPECT_EQ(line.find("Another program is using this home too") != std::string::npos, another)
        << line;
  }
}

}  // namespace
}  // namespace halvane
