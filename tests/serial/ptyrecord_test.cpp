// halvane-cli record on a real serial line: with nobody at a screen, a pulled cable is tried
// again by itself, and the recording goes on once the cable is back.
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "polarfiles/polarfile.h"
#include "serial/ptypair.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;
using testing::PtyPair;
using testing::TemporaryFolder;
using testing::withChecksum;
using testing::writeFile;

// One burst of instrument sentences with the true wind fixed at 12 knots and 52 degrees, so all of
// them fall on cell (6, 8): 12 / 2 = 6 and (52 - 24) / 4 + 1 = 8. The boat speed alone varies.
std::string sentences(const std::string &stw) {
  return withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n" +
         withChecksum("IIMWV,038.0,R,16.0,N,A") + "\r\n" + withChecksum("IIMWV,052.0,T,12.0,N,A") +
         "\r\n" + withChecksum("IIVHW,,T,,M," + stw + ",N,,K") + "\r\n";
}

TEST(PtyRecord, APulledCableIsTriedAgainByItselfAndTheRecordingGoesOn) {
  if (!PtyPair::available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh)";
  TemporaryFolder home;
  TemporaryFolder links;
  PtyPair pair{links.path()};
  ASSERT_TRUE(pair.start()) << "socat did not make its links";
  testing::writeAriaHome(home.path());
  writeFile(home.path() / "config/confmoyenne", std::string("\1", 1));

  QProcess record;
  std::string err;
  QObject::connect(&record, &QProcess::readyReadStandardError,
                   [&] { err += record.readAllStandardError().toStdString(); });
  record.start(HALVANE_CLI, {"record", "--source", QString::fromStdString(pair.portName()),
                             "--home", QString::fromStdString(home.path().string())});
  ASSERT_TRUE(record.waitForStarted());
  std::string stw = "6.5";
  QTimer instruments;
  // The timer fires while the event loop runs, so the waits below also keep the instruments
  // sending. The result of write is dropped on purpose: with the cable out, end B's link is gone
  // and it returns false.
  QObject::connect(&instruments, &QTimer::timeout, [&] { pair.write(sentences(stw)); });
  instruments.start(100);
  // Reads the polar back from disk, so it holds only once the other process has saved the cell.
  const auto recorded = [&home](const char *text) {
    PolarTable saved;
    return readPolarFile(home.path() / "polaires/Aria.pl", saved).read &&
           saved.cellText(6, 8) == text;
  };
  // The error text is never cleared, so a second connection shows as a second occurrence of the
  // same line.
  const auto told = [&err](const std::string &line, std::size_t times) {
    std::size_t count = 0;
    for (auto at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++count;
    return count >= times;
  };
  const std::string prefix = "halvane-cli: record: " + pair.portName() + ": ";

  ASSERT_TRUE(processEventsUntil([&] { return recorded("6.5"); }, 20s)) << err;
  EXPECT_TRUE(told(prefix + "connected\n", 1)) << err;

  pair.stop();
  // Waiting for the loss to be told before the cable returns proves that the program noticed it.
  ASSERT_TRUE(processEventsUntil([&] { return told(prefix + "lost (", 1); }, 10s)) << err;
  ASSERT_TRUE(pair.start());
  // The timer's lambda holds this string by reference, so the next burst carries the new speed,
  // and finding 7.2 in the file proves that data from after the reconnection was recorded.
  stw = "7.2";
  ASSERT_TRUE(processEventsUntil([&] { return told(prefix + "connected\n", 2); }, 20s)) << err;
  ASSERT_TRUE(processEventsUntil([&] { return recorded("7.2"); }, 20s)) << err;

  ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGTERM), 0);
  ASSERT_TRUE(processEventsUntil([&] { return record.state() == QProcess::NotRunning; }, 5s));
  EXPECT_EQ(record.exitCode(), 0);
  EXPECT_TRUE(recorded("7.2"));
}

}  // namespace
}  // namespace halvane
