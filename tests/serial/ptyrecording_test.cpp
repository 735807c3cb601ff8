// The whole program on a real serial line: sentences written on one end of a pseudo-terminal
// pair become a recorded cell and a saved polar; the cable pulled and put back while the
// program runs, and the recording going on afterwards.
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "polarfiles/polarfile.h"
#include "serial/ptypair.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using testing::processEventsUntil;
using testing::PtyPair;
using testing::readFile;
using testing::TemporaryFolder;
using testing::withChecksum;
using testing::writeFile;

// The instruments of a boat at `stw` knots through the water in a true wind of 12 knots at 52
// degrees: one second of sentences.
std::string oneSecond(const char *stw) {
  return withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n" +
         withChecksum("IIMWV,038.0,R,16.0,N,A") + "\r\n" + withChecksum("IIMWV,052.0,T,12.0,N,A") +
         "\r\n" + withChecksum(std::string("IIVHW,,T,,M,") + stw + ",N,,K") + "\r\n";
}

class PtyRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PtyPair::available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh)";
    ASSERT_TRUE(pair.start()) << "socat did not make its links";
    // The boat Aria on the pty's end A, with RMC, MWV, VHW and HDG, averaging over 1 s.
    writeFile(home.path() / "config/confportgps.por", pair.portName() + "\r\n");
    testing::writeAriaHome(home.path());
    writeFile(home.path() / "config/confmoyenne", std::string("\1", 1));
  }

  // Sends `seconds` seconds of sentences, each followed by the recording tick once the last
  // sentence has been received.
  void sail(const char *stw, int seconds) {
    const std::string sentences = oneSecond(stw);
    // The last sentence as it was sent, with its line end, as the program keeps it.
    const std::string last = sentences.substr(sentences.rfind('$'));
    const SentenceList &list = windows->presenter.run().sources().sentenceList();
    for (int second = 0; second < seconds; ++second) {
      // Every second sends the same sentences, and the program's own recording tick may empty
      // the list in the same turn of the event loop that brought them: what tells that this
      // second's sentences arrived is a sentence received since, the newest being the last.
      const std::uint64_t before = list.insertions();
      ASSERT_TRUE(pair.write(sentences));
      ASSERT_TRUE(processEventsUntil([&] {
        return list.insertions() > before && list.newest() == last;
      })) << "the sentences did not arrive";
      if (windows->mainWindow.findChild<QTimer *>("Timer1")->isActive()) {
        windows->mainWindow.timer1Timeout();
      }
    }
  }

  std::string cell(int column, int row) {
    auto *grid = windows->mainWindow.findChild<QTableWidget *>("StringGrid1");
    return grid->item(row, column)->text().toStdString();
  }

  TemporaryFolder links;
  PtyPair pair{links.path()};
  TemporaryFolder home;
  std::optional<testing::Windows> windows;
};

TEST_F(PtyRecordingTest, SentencesOnTheLineBecomeASavedPointAndSurviveAPulledCable) {
  windows.emplace(home.path());
  windows->start();
  windows->mainWindow.activated();
  auto *enronof = windows->mainWindow.findChild<QPushButton *>("enronof");
  ASSERT_EQ(enronof->text().toStdString(), "Recording ON >") << "the port did not open";

  sail("6.5", 3);
  EXPECT_EQ(cell(6, 8), "6.5");  // 12 knots, 52 degrees
  PolarTable saved;
  ASSERT_TRUE(readPolarFile(home.path() / "polaires/Aria.pl", saved).read);
  EXPECT_EQ(saved.cellText(6, 8), "6.5");

  // The cable pulled: the program notices, keeps running, and records nothing meanwhile.
  pair.stop();
  ASSERT_TRUE(processEventsUntil([&] { return !windows->port.isOpen(); }));
  // The cable put back: the watchdog opens the port again and the recording goes on.
  ASSERT_TRUE(pair.start());
  windows->mainWindow.timer2Timeout();
  ASSERT_TRUE(windows->port.isOpen()) << "the watchdog did not reopen the port";
  sail("7.2", 3);
  EXPECT_EQ(cell(6, 8), "7.2");
  ASSERT_TRUE(readPolarFile(home.path() / "polaires/Aria.pl", saved).read);
  EXPECT_EQ(saved.cellText(6, 8), "7.2");
}

}  // namespace
}  // namespace halvane
