// halvane-cli record on a real socket of the loopback: it records while a server sends, and
// ends after its seconds or on SIGINT and SIGTERM with the polar saved whole.
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "links/testserver.h"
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

// A boat at 6.5 knots through the water in a true wind of 12 knots at 52 degrees.
const std::string kSentences =
    withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n" +
    withChecksum("IIMWV,038.0,R,16.0,N,A") + "\r\n" + withChecksum("IIMWV,052.0,T,12.0,N,A") +
    "\r\n" + withChecksum("IIVHW,,T,,M,6.5,N,,K") + "\r\n";

std::size_t lineCount(const std::string &text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::writeAriaHome(home.path());
    writeFile(home.path() / "config/confmoyenne", std::string("\1", 1));
    ASSERT_TRUE(server.listen());
    // The instruments, ten times a second while someone listens.
    QObject::connect(&feed, &QTimer::timeout, [this] { server.send(kSentences); });
    feed.start(100);
  }
  void TearDown() override {
    if (record.state() != QProcess::NotRunning) {
      record.kill();
      record.waitForFinished();
    }
  }

  void start(const QStringList &options) {
    record.start(HALVANE_CLI,
                 QStringList{"record", "--source", QString::fromStdString(server.url()), "--home",
                             QString::fromStdString(home.path().string())} +
                     options);
    ASSERT_TRUE(record.waitForStarted());
  }
  bool finished(std::chrono::milliseconds timeout) {
    return processEventsUntil([this] { return record.state() == QProcess::NotRunning; }, timeout);
  }

  std::string polarFile() { return readFile(home.path() / "polaires/Aria.pl"); }
  bool recordedCell() {
    PolarTable saved;
    return readPolarFile(home.path() / "polaires/Aria.pl", saved).read &&
           saved.cellText(6, 8) == "6.5";
  }
  // The summary line, which ends the output.
  void expectSummary(const std::string &out) {
    EXPECT_TRUE(std::regex_search(
        out, std::regex("(^|\n)lines=[1-9][0-9]* ticks=[1-9][0-9]* averages=[0-9]+ "
                        "points=[1-9][0-9]* polar=Aria\n$")))
        << out;
  }

  TemporaryFolder home;
  TestServer server;
  QTimer feed;
  QProcess record;
};

TEST_F(RecordTest, EndsAfterItsSecondsWithThePolarSavedWhole) {
  start({"--seconds", "3", "--trace"});
  ASSERT_TRUE(finished(20s));
  EXPECT_EQ(record.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(record.exitCode(), 0);
  const std::string out = record.readAllStandardOutput().toStdString();
  const std::string err = record.readAllStandardError().toStdString();
  expectSummary(out);
  EXPECT_TRUE(std::regex_search(out, std::regex("^[1-3]\t12\t52\t\t6.5\n"))) << out;
  EXPECT_NE(err.find("halvane-cli: record: " + server.url() + ": connected\n"), std::string::npos)
      << err;
  EXPECT_EQ(lineCount(polarFile()), 720u);
  EXPECT_TRUE(recordedCell());
  EXPECT_GT(lineCount(readFile(home.path() / "polaires/ocpn/Aria.pol")), 0u);
}

TEST_F(RecordTest, SigintSigtermAndSighupEndItAtOnceWithThePolarSaved) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(home.path() / "polaires/Aria.pl");
    start({});
    // Every written point is saved at once.
    ASSERT_TRUE(processEventsUntil([this] { return recordedCell(); }, 20s));
    // Without --seconds the recording would go on for ever: ending at all shows the signal
    // ended it. The bound is generous on purpose, so that a loaded machine's final save cannot
    // fail the test; the time it really takes is for the benchmarks to tell.
    ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), signal), 0);
    ASSERT_TRUE(finished(5s));
    EXPECT_EQ(record.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(record.exitCode(), 0);
    expectSummary(record.readAllStandardOutput().toStdString());
    EXPECT_EQ(lineCount(polarFile()), 720u);
    EXPECT_TRUE(recordedCell());
  }
}

TEST_F(RecordTest, StandardInputIsReadLineByLineUntilItEnds) {
  for (const bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "stopped by SIGINT in the middle of a line" : "input ended");
    std::filesystem::remove(home.path() / "polaires/Aria.pl");
    record.start(HALVANE_CLI, {"record", "--source", "-", "--home",
                               QString::fromStdString(home.path().string())});
    ASSERT_TRUE(record.waitForStarted());
    QTimer pipe;
    QObject::connect(&pipe, &QTimer::timeout, [this] { record.write(kSentences.c_str()); });
    pipe.start(100);
    ASSERT_TRUE(processEventsUntil([this] { return recordedCell(); }, 20s));
    pipe.stop();
    if (interrupted) {
      // A feed that stalls in the middle of a line holds nothing up.
      record.write("$IIVHW,,T,,M,6.");
      ASSERT_TRUE(record.waitForBytesWritten());
      ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGINT), 0);
    } else {
      record.closeWriteChannel();
    }
    ASSERT_TRUE(finished(5s));
    EXPECT_EQ(record.exitCode(), 0);
    expectSummary(record.readAllStandardOutput().toStdString());
    const std::string err = record.readAllStandardError().toStdString();
    EXPECT_EQ(err.find("halvane-cli: record: standard input: ended\n") != std::string::npos,
              !interrupted)
        << err;
    EXPECT_EQ(lineCount(polarFile()), 720u);
  }
}

TEST_F(RecordTest, AnUnreachableHostIsNoErrorItIsTriedAgain) {
  TestServer gone;
  ASSERT_TRUE(gone.listen());
  const std::string url = gone.url();
  gone.stop();
  record.start(HALVANE_CLI, {"record", "--source", QString::fromStdString(url), "--home",
                             QString::fromStdString(home.path().string()), "--seconds", "2"});
  ASSERT_TRUE(record.waitForStarted());
  ASSERT_TRUE(finished(20s));
  EXPECT_EQ(record.exitCode(), 0);
  const std::string err = record.readAllStandardError().toStdString();
  EXPECT_NE(err.find("halvane-cli: record: " + url +
                     ": cannot connect (Connection refused), retrying in 1 s\n"
                     "halvane-cli: record: " +
                     url + ": cannot connect (Connection refused), retrying in 2 s\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(std::regex_search(record.readAllStandardOutput().toStdString(),
                                std::regex("^lines=0 ticks=[0-9]+ averages=0 points=0 "
                                           "polar=Aria\n$")));
  EXPECT_EQ(lineCount(polarFile()), 720u);
}

}  // namespace
}  // namespace halvane

namespace halvane {
namespace {

// The deck outputs of a live recording: a TCP client gets the values of the polar being
// recorded, while a client that never reads stays connected without holding anything up.
TEST_F(RecordTest, TheDeckOutputServesItsClientsWhileTheRecordingGoesOn) {
  start({"--seconds", "120", "--output", "tcp://127.0.0.1:0"});
  std::string err;
  quint16 port = 0;
  ASSERT_TRUE(processEventsUntil(
      [&] {
        err += record.readAllStandardError().toStdString();
        std::smatch match;
        if (std::regex_search(err, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
          port = static_cast<quint16>(std::stoi(match[1]));
        }
        return port != 0;
      },
      20s))
      << err;

  QTcpSocket slow;  // never reads
  slow.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1024);
  slow.connectToHost(QHostAddress::LocalHost, port);
  QTcpSocket reader;
  std::string received;
  QObject::connect(&reader, &QTcpSocket::readyRead,
                   [&] { received += reader.readAll().toStdString(); });
  reader.connectToHost(QHostAddress::LocalHost, port);
  // 12 kn at 52 deg and 6.5 kn, on a polar whose one cell is that point: 100 % of the polar,
  // the target 52 deg at 6.5 kn.
  const std::string psilcd1 = withChecksum("PSILCD1,6.50,52.00") + "\r\n";
  const std::string pnkep03 = withChecksum("PNKEP,03,52.0,100.0,100.0") + "\r\n";
  EXPECT_TRUE(processEventsUntil(
      [&] {
        return received.find(psilcd1) != std::string::npos &&
               received.find(pnkep03) != std::string::npos;
      },
      20s))
      << received;
  ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGTERM), 0);
  ASSERT_TRUE(finished(20s));
  EXPECT_EQ(record.exitCode(), 0);
  expectSummary(record.readAllStandardOutput().toStdString());
  EXPECT_TRUE(recordedCell());
}

}  // namespace
}  // namespace halvane
