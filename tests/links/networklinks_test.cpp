// The network links on real sockets of the loopback: a TCP server that goes away and comes
// back under the whole program, a link that goes silent, UDP datagrams cut anywhere, and a
// fake gpsd.
#include <QHostAddress>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "links/testserver.h"
#include "polarfiles/polarfile.h"
#include "qt/links/qtsourcelink.h"
#include "sources/gpsdstream.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;
using testing::TemporaryFolder;
using testing::TestServer;
using testing::withChecksum;
using testing::writeFile;

// The instruments of a boat at `stw` knots through the water in a true wind of 12 knots at 52
// degrees: the sentences of the second `second` of the day.
std::string oneSecond(const char *stw, int second) {
  char time[32];
  std::snprintf(time, sizeof time, "%02d%02d%02d.00", second / 3600 % 24, second / 60 % 60,
                second % 60);
  return withChecksum("IIMWV,038.0,R,16.0,N,A") + "\r\n" + withChecksum("IIMWV,052.0,T,12.0,N,A") +
         "\r\n" + withChecksum(std::string("IIVHW,,T,,M,") + stw + ",N,,K") + "\r\n" +
         withChecksum(std::string("GPRMC,") + time +
                      ",A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") +
         "\r\n";
}

class TcpRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen());
    // The boat Aria on a multiplexer of the loopback, with RMC, MWV, VHW and HDG, averaging
    // over 1 s.
    writeFile(home.path() / "config/confsource", server.url() + "\r\n");
    testing::writeAriaHome(home.path());
    writeFile(home.path() / "config/confmoyenne", std::string("\1", 1));
  }

  // Sends `seconds` seconds of sentences, each followed by the recording tick once the last
  // sentence has been received. The program's own timers run too; where its watchdog stopped
  // the recording tick (its tick came while no sentence was listed), its next tick, which
  // starts the recording again on a fresh sentence, comes at once.
  void sail(const char *stw, int seconds) {
    auto *timer1 = windows->mainWindow.findChild<QTimer *>("Timer1");
    for (int second = 0; second < seconds; ++second) {
      const std::string sentences = oneSecond(stw, ++clock);
      // The last sentence as it was sent, with its line end, as the program keeps it.
      const std::string last = sentences.substr(sentences.rfind('$'));
      ASSERT_TRUE(server.send(sentences));
      // The program's own recording tick may empty the list in the same turn of the event
      // loop that brought the sentences: the newest sentence received is what tells.
      ASSERT_TRUE(processEventsUntil([&] { return newestSentence() == last; }))
          << "the sentences did not arrive";
      if (!timer1->isActive()) windows->mainWindow.timer2Timeout();
      ASSERT_TRUE(timer1->isActive());
      windows->mainWindow.timer1Timeout();
    }
  }

  std::string newestSentence() {
    return std::string(windows->presenter.run().sources().sentenceList().newest());
  }

  std::string cell(int column, int row) {
    auto *grid = windows->mainWindow.findChild<QTableWidget *>("StringGrid1");
    return grid->item(row, column)->text().toStdString();
  }

  std::string savedCell(int column, int row) {
    PolarTable saved;
    if (!readPolarFile(home.path() / "polaires/Aria.pl", saved).read) return "no file";
    return saved.cellText(column, row);
  }

  TestServer server;
  TemporaryFolder home;
  std::optional<testing::Windows> windows;
  int clock = 36000;  // seconds of the day in the sentences
};

TEST_F(TcpRecordingTest, AServerThatGoesAwayIsTriedAgainAndTheRecordingResumesByItself) {
  windows.emplace(home.path());
  windows->start();
  windows->mainWindow.activated();
  auto *enronof = windows->mainWindow.findChild<QPushButton *>("enronof");
  // The connection comes after the activation, and brings the running look.
  ASSERT_TRUE(processEventsUntil([&] {
    return server.hasClient() && enronof->text().toStdString() == "Recording ON >";
  })) << "the link did not connect";
  EXPECT_EQ(windows->presenter.view().Label23, server.url());
  EXPECT_EQ(windows->presenter.view().Label23Colour, 0x00FF00);

  sail("6.5", 3);
  EXPECT_EQ(cell(6, 8), "6.5");  // 12 knots, 52 degrees
  EXPECT_EQ(savedCell(6, 8), "6.5");

  // The multiplexer goes away: red, and tried again by itself.
  server.stop();
  ASSERT_TRUE(processEventsUntil([&] { return !windows->port.isOpen(); }));
  EXPECT_EQ(windows->presenter.view().Label23Colour, 0x0000FF);
  // A first try after a second fails while it is down: the next one waits longer.
  ASSERT_TRUE(processEventsUntil([&] { return windows->port.schedule().nextDelay() == 4s; }, 5s));
  EXPECT_EQ(server.connections(), 1);

  // Back on its port: the next try connects, lime again, and the recording goes on.
  ASSERT_TRUE(server.listen(server.port()));
  ASSERT_TRUE(
      processEventsUntil([&] { return server.hasClient() && windows->port.isOpen(); }, 10s));
  EXPECT_EQ(windows->presenter.view().Label23Colour, 0x00FF00);
  sail("7.2", 3);
  EXPECT_EQ(cell(6, 8), "7.2");
  EXPECT_EQ(savedCell(6, 8), "7.2");
}

TEST(SourceLink, ASilentTcpLinkIsDroppedAndTriedAgain) {
  TestServer server;
  ASSERT_TRUE(server.listen());
  // The limits of the program, shortened: a try after 50 ms, silence dropped after 300 ms.
  QtSourceLink link(nullptr, {50ms, 200ms, 2000ms, 300ms});
  std::vector<std::string> changes;
  link.onChange([&](const LinkChange &change) { changes.push_back(linkChangeText(change)); });
  link.setPortName(server.url());
  EXPECT_TRUE(link.reconnectsByItself());
  std::string error;
  EXPECT_FALSE(link.open(error));
  EXPECT_EQ(error, "connecting");

  ASSERT_TRUE(processEventsUntil([&] { return server.connections() == 2 && link.isOpen(); }));
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[0], "connected");
  EXPECT_EQ(changes[1], "lost (nothing received for 1 s), retrying in 1 s");
  EXPECT_EQ(changes[2], "connected");
  link.close();
  EXPECT_FALSE(link.isOpen());
}

TEST(SourceLink, UdpDatagramsMayHoldSeveralSentencesOrPartOfOne) {
  // Another listener holds the port already, as chart software would.
  QUdpSocket other;
  ASSERT_TRUE(other.bind(QHostAddress::LocalHost, 0,
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
  const quint16 port = other.localPort();

  QtSourceLink link;
  Settings settings;
  settings.sentenceEnabled.fill(1);
  InstrumentState instruments;
  SentenceSources sources;
  link.onBytes([&](std::string_view bytes) {
    sources.receiveBytes(bytes, {settings, instruments, true});
  });
  link.setPortName("udp://127.0.0.1:" + std::to_string(port));
  std::string error;
  ASSERT_TRUE(link.open(error)) << error;
  EXPECT_TRUE(link.isOpen());
  other.close();

  const std::string rmc =
      withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n";
  const std::string mwv = withChecksum("IIMWV,052.0,T,12.0,N,A") + "\r\n";
  const std::string vhw = withChecksum("IIVHW,,T,,M,6.5,N,,K") + "\r\n";
  const std::string hdg = withChecksum("IIHDG,090.0,,,,") + "\r\n";
  QUdpSocket sender;
  const auto send = [&](const std::string &bytes) {
    sender.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                         port);
  };
  send(rmc + mwv + vhw.substr(0, 12));
  send(vhw.substr(12) + hdg);
  ASSERT_TRUE(processEventsUntil([&] { return sources.sentenceList().size() == 4; }));
  EXPECT_EQ(std::vector<std::string>(sources.sentenceList().entries().begin(),
                                     sources.sentenceList().entries().end()),
            (std::vector<std::string>{hdg, vhw, mwv, rmc}));
  EXPECT_EQ(instruments.stwText, "6.5");
  EXPECT_EQ(instruments.twsText, "12.0");
}

TEST(SourceLink, GpsdIsAskedForRawSentencesAndItsJsonIsLeftOut) {
  TestServer gpsd;
  gpsd.onConnection = [](QTcpSocket &client) {
    client.write("{\"class\":\"VERSION\",\"release\":\"3.22\",\"proto_major\":3}\r\n");
  };
  ASSERT_TRUE(gpsd.listen());
  QtSourceLink link;
  std::string received;
  link.onBytes([&](std::string_view bytes) { received += bytes; });
  link.setPortName(gpsd.url("gpsd"));
  std::string error;
  link.open(error);
  ASSERT_TRUE(processEventsUntil([&] { return gpsd.received == kGpsdWatchCommand; }))
      << "gpsd heard: " << gpsd.received;

  const std::string rmc =
      withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n";
  const std::string mwv = withChecksum("IIMWV,052.0,T,12.0,N,A") + "\r\n";
  gpsd.send(
      "{\"class\":\"DEVICES\",\"devices\":[{\"path\":\"/dev/ttyUSB0\"}]}\r\n"
      "{\"class\":\"WATCH\",\"enable\":true,\"json\":false,\"nmea\":true}\r\n" +
      rmc + "{\"class\":\"TPV\",\"mode\":3,\"lat\":47.25}\r\n" + mwv);
  ASSERT_TRUE(processEventsUntil([&] { return received.size() >= rmc.size() + mwv.size(); }));
  EXPECT_EQ(received, rmc + mwv);
}

}  // namespace
}  // namespace halvane
