// The serial path through a real pseudo-terminal pair: socat joins two ptys, the adapter opens
// one end, the test writes sentences on the other. Stopping socat is the cable pulled;
// starting it again on the same link names is the cable put back.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/support/eventloop.h"
#include "nmea/GPS.h"
#include "qt/links/qtserialport.h"
#include "serial/ptypair.h"
#include "sources/sentencesources.h"
#include "support/runcli.h"
#include "support/sentences.h"
#include "types/settings.h"

namespace halvane {
namespace {

using testing::processEventsUntil;
using testing::PtyPair;
using testing::TemporaryFolder;
using testing::withChecksum;

class PtySerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PtyPair::available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh)";
    settings.sentenceEnabled = {1, 1, 1, 1, 1};
    ASSERT_TRUE(pair.start()) << "socat did not make its links";
    port.setPortName(pair.portName());
    port.onBytes([this](std::string_view bytes) {
      sources.receiveBytes(bytes, SentenceContext{settings, instruments, true});
    });
    port.onLost([this](const std::string &reason) {
      lostReasons.push_back(reason);
      sources.portLost(port);
    });
  }

  // Writes one sentence and waits until it is the newest entry of the sentence list.
  bool sendAndSee(const std::string &sentence) {
    if (!pair.write(sentence)) return false;
    return processEventsUntil([&] { return sources.sentenceList().top() == sentence; });
  }

  TemporaryFolder folder;
  PtyPair pair{folder.path()};
  QtSerialPort port;
  Settings settings;
  InstrumentState instruments;
  SentenceSources sources;
  std::vector<std::string> lostReasons;
};

TEST_F(PtySerialTest, SentencesArriveAsPacketsAndAreDecoded) {
  ASSERT_TRUE(sources.openPortIfWanted(port).opened);
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Lime);

  const std::string rmc =
      withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.1,135.6,150624,,,A") + "\r\n";
  const std::string mwv = withChecksum("IIMWV,056.0,R,10.9,N,A") + "\r\n";
  // One sentence in two writes, then garbage and a bad checksum before a good one.
  ASSERT_TRUE(pair.write(rmc.substr(0, 20)));
  ASSERT_TRUE(processEventsUntil([&] { return sources.splitter().pendingSize() == 20; }));
  EXPECT_TRUE(sources.sentenceList().empty());
  ASSERT_TRUE(pair.write(rmc.substr(20)));
  ASSERT_TRUE(processEventsUntil([&] { return sources.sentenceList().top() == rmc; }));
  EXPECT_EQ(instruments.sogText, "6.1");
  ASSERT_TRUE(pair.write("noise$IIMWV,056.0,R,10.9,N,A*00\r\n"));
  ASSERT_TRUE(sendAndSee(mwv));
  EXPECT_EQ(instruments.awsText, "10.9");
  // The bad one never reached the list: the good RMC is right under the MWV.
  ASSERT_GE(sources.sentenceList().size(), 2u);
  EXPECT_EQ(sources.sentenceList().entries()[1], rmc);
  EXPECT_TRUE(lostReasons.empty());
}

TEST_F(PtySerialTest, PulledCableClosesThePortAndTheNextOpeningBringsDataBack) {
  ASSERT_TRUE(sources.openPortIfWanted(port).opened);
  const std::string first = withChecksum("IIMWV,045.0,R,8.0,N,A") + "\r\n";
  ASSERT_TRUE(sendAndSee(first));

  pair.stop();
  ASSERT_TRUE(processEventsUntil([&] { return !port.isOpen(); }))
      << "the adapter did not notice the pty going away";
  EXPECT_EQ(lostReasons.size(), 1u);
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Red);
  EXPECT_TRUE(sources.controls().portActive) << "the watchdog must still want the port";

  // While the cable is out every reopening fails cleanly.
  const PortOpening whileOut = sources.openPortIfWanted(port);
  EXPECT_TRUE(whileOut.attempted);
  EXPECT_FALSE(whileOut.opened);
  EXPECT_FALSE(whileOut.errorText.empty());

  ASSERT_TRUE(pair.start());
  ASSERT_TRUE(sources.openPortIfWanted(port).opened);
  EXPECT_EQ(sources.controls().Label23, PortLabelColour::Lime);
  const std::string second = withChecksum("IIMWV,050.0,R,9.5,N,A") + "\r\n";
  ASSERT_TRUE(sendAndSee(second));
  EXPECT_EQ(instruments.awsText, "9.5");
}

}  // namespace
}  // namespace halvane
