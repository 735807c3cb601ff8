// The deck's serial output on a real pseudo-terminal pair: a port that is not there yet is tried
// again until it is, then the sentences come out on the other end whole.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gui/support/eventloop.h"
#include "performance/decksentences.h"
#include "qt/links/qtdeckoutputs.h"
#include "serial/ptypair.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;
using testing::PtyPair;
using testing::TemporaryFolder;

TEST(PtyDeckOutput, TriedUntilThePortIsThereThenTheSentencesComeOut) {
  if (!PtyPair::available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh)";
  TemporaryFolder folder;
  // The pair is built but not started, so its port name leads to nothing yet and the first attempt
  // has to fail.
  PtyPair pair(folder.path());
  OutputName name;
  name.kind = OutputKind::Serial;
  name.device = pair.portName();
  name.baudRate = 4800;
  SerialDeckWriter writer(name, LinkTimings{std::chrono::milliseconds(50)}, nullptr);
  std::vector<std::string> changes;
  writer.onChange([&](const std::string &line) { changes.push_back(line); });
  writer.start();
  EXPECT_FALSE(writer.isUp());
  // No event loop has run since start(), so the first failed attempt must be reported from within
  // start() itself.
  ASSERT_FALSE(changes.empty());
  EXPECT_NE(changes[0].find("cannot connect ("), std::string::npos) << changes[0];

  ASSERT_TRUE(pair.start()) << "socat did not make its links";
  ASSERT_TRUE(processEventsUntil([&] { return writer.isUp(); }, 20s));
  // End B lies beside the port's own link. O_NONBLOCK makes a read with nothing waiting return -1
  // at once; a blocking read inside the condition would stop the event loop that drives the
  // writer.
  const int reader = ::open((std::filesystem::path(pair.portName()).parent_path() / "B").c_str(),
                            O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DeckValues values;
  values.targetSpeed = 6.85;
  values.otherTackHeading = 215;
  const std::string sentences = pnkep01(values) + pnkep02(values);
  writer.sendSentences(sentences);
  std::string received;
  EXPECT_TRUE(processEventsUntil(
      [&] {
        char buffer[256];
        const ssize_t count = ::read(reader, buffer, sizeof buffer);
        if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
        // The bytes may come in several pieces, so they are gathered until the length is reached;
        // the comparison afterwards checks content and order.
        return received.size() >= sentences.size();
      },
      20s));
  EXPECT_EQ(received, sentences);
  ::close(reader);
}

}  // namespace
}  // namespace halvane
