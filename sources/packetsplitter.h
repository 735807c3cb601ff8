// Cuts the serial byte stream into NMEA packets.
//
// A packet runs from a "$" up to and including the next line feed; both stay in the text, and
// so does a carriage return before the line feed. The port hands bytes over in whatever chunks
// it happened to receive them; a partial packet waits here for the rest.
//
// Bytes outside a packet (before its "$") are skipped: there is no packet without a start.
// "$" only ever starts a sentence in NMEA 0183, so a "$" inside a packet means the sentence
// before it was cut off: the packet restarts at the new "$" and the cut-off part is dropped,
// so the sentence after a broken one is not lost with it. A packet that grows past
// kMaxPacketLength bytes without a line feed is dropped and the bytes up to the next "$"
// skipped, so noise on the line can never grow memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace halvane {

class PacketSplitter {
 public:
  // The longest packet delivered, "$" and line feed included. Real sentences stay under 83.
  static constexpr std::size_t kMaxPacketLength = 1024;

  using Deliver = std::function<void(std::string_view packet)>;

  // Takes the next bytes from the port and calls deliver once for each packet they complete,
  // in order. The packet text is only valid during the call. deliver must not feed this
  // splitter again.
  void feed(std::string_view bytes, const Deliver &deliver);

  // Forgets a partial packet, for a port that was closed or reopened.
  void reset();

  // Bytes of the partial packet waiting for its line feed (always below kMaxPacketLength).
  std::size_t pendingSize() const { return pending_.size(); }

 private:
  std::string pending_;
  bool inPacket_ = false;
};

}  // namespace halvane
