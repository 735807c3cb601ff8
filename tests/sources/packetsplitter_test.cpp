/*
 * Checks how a byte stream is cut into packets that run from a dollar to a line feed. The split
 * helpers feed scripted reads to a PacketSplitter and gather what its callback delivers, so a case
 * is a list of reads and the packets expected from them. The splitter keeps an unfinished packet
 * between feeds, which is why cases start with a fresh one unless the carried state is itself
 * under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/packetsplitter.h"

namespace halvane {
namespace {

// A fake byte source: hands the splitter the chunks a port would deliver, one read each, and
// collects the packets.
std::vector<std::string> split(PacketSplitter &splitter, const std::vector<std::string> &reads) {
  std::vector<std::string> packets;
  for (const auto &bytes : reads) {
    // The packet arrives as a view, so it is copied into a string that can outlive the callback.
    splitter.feed(bytes, [&](std::string_view packet) { packets.emplace_back(packet); });
  }
  return packets;
}

std::vector<std::string> split(const std::vector<std::string> &reads) {
  // A new splitter per call keeps the unfinished bytes of one case out of the next.
  PacketSplitter splitter;
  return split(splitter, reads);
}

const std::string kMwv = "$IIMWV,214.8,R,12.5,N,A*04\r\n";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

TEST(PacketSplitter, DeliversDollarToLineFeedAcrossReads) {
  const struct {
    const char *legend;
    std::vector<std::string> reads;
    std::vector<std::string> packets;
  } cases[] = {
      {"one packet in one read", {kMwv}, {kMwv}},
      {"NMEA packet with 4 chars of leading garbage", {"xy\r\n" + kMwv}, {kMwv}},
      {"garbage alone gives nothing", {"no start here\r\n", "\n\n"}, {}},
      {"packet interrupted across three reads", {"$IIMWV,21", "4.8,R,12.5", ",N,A*04\r\n"}, {kMwv}},
      {"read ends on the dollar", {"junk$", kMwv.substr(1)}, {kMwv}},
      {"two packets in one read", {kMwv + kRmc}, {kMwv, kRmc}},
      {"one and a half, then the rest", {kMwv + kRmc.substr(0, 10), kRmc.substr(10)}, {kMwv, kRmc}},
      {"line feed alone, no carriage return",
       {"$IIMWV,214.8,R,12.5,N,A*04\n"},
       {"$IIMWV,214.8,R,12.5,N,A*04\n"}},
      {"missing line feed waits", {"$IIMWV,214.8,R,12.5,N,A*04\r"}, {}},
      {"the shortest packet", {"$\n"}, {"$\n"}},
      {"a dollar inside a packet restarts it", {"$GPRMC,1235" + kMwv}, {kMwv}},
      {"a dollar in the next read restarts it", {"$GPRMC,1235", kMwv}, {kMwv}},
      {"line feed before any dollar is garbage", {"\n", kMwv}, {kMwv}},
      {"a byte at a time", {"$", "A", "*", "4", "1", "\r", "\n"}, {"$A*41\r\n"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(split(c.reads), c.packets);
  }
}

TEST(PacketSplitter, DropsAnOversizedPacketAndRecoversOnTheNextDollar) {
  const std::size_t max = PacketSplitter::kMaxPacketLength;
  // The dollar and the line feed count towards the length: 1 + (max - 2) + 1 = max, which still
  // passes. The next string has one more byte and must be dropped.
  const std::string atLimit = "$" + std::string(max - 2, 'A') + "\n";
  const std::string overLimit = "$" + std::string(max - 1, 'A') + "\n";
  const struct {
    const char *legend;
    std::vector<std::string> reads;
    std::vector<std::string> packets;
  } cases[] = {
      {"exactly the longest packet", {atLimit}, {atLimit}},
      {"one byte over, then a good one", {overLimit + kMwv}, {kMwv}},
      {"one byte over, split across reads",
       {overLimit.substr(0, 500), overLimit.substr(500), kMwv},
       {kMwv}},
      {"a long run without line feed, then a good one",
       {"$" + std::string(5000, 'x'), std::string(5000, 'y') + "\r\n", kMwv},
       {kMwv}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(split(c.reads), c.packets);
  }
}

TEST(PacketSplitter, GarbageNeverGrowsThePendingBytes) {
  PacketSplitter splitter;
  std::size_t delivered = 0;
  for (int i = 0; i < 1000; ++i) {
    // Each feed brings 301 bytes with a new dollar and no line feed. The dollar restarts the
    // pending packet, so the bytes do not add up over the rounds and nothing is delivered.
    splitter.feed("$" + std::string(300, 'z'), [&](std::string_view) { ++delivered; });
    EXPECT_LT(splitter.pendingSize(), PacketSplitter::kMaxPacketLength);
  }
  EXPECT_EQ(delivered, 0u);
}

TEST(PacketSplitter, ResetForgetsAPartialPacket) {
  PacketSplitter splitter;
  EXPECT_TRUE(split(splitter, {"$IIMWV,214.8,R"}).empty());
  splitter.reset();
  EXPECT_EQ(splitter.pendingSize(), 0u);
  // This tail would complete the sentence begun above if reset() had kept its start. Without a
  // dollar it counts as garbage.
  EXPECT_TRUE(split(splitter, {",12.5,N,A*04\r\n"}).empty());
  EXPECT_EQ(split(splitter, {kMwv}), std::vector<std::string>{kMwv});
}

}  // namespace
}  // namespace halvane
