#include "sources/packetsplitter.h"

namespace halvane {

void PacketSplitter::feed(std::string_view bytes, const Deliver &deliver) {
  while (!bytes.empty()) {
    if (!inPacket_) {
      const auto start = bytes.find('$');
      if (start == std::string_view::npos) return;
      bytes.remove_prefix(start);
      pending_.clear();
      inPacket_ = true;
    }
    // Inside a packet, either pending_ holds its start or bytes begins with its "$".
    const std::size_t from = pending_.empty() ? 1 : 0;
    const auto stop = bytes.find_first_of("$\n", from);
    if (stop == std::string_view::npos) {
      if (pending_.size() + bytes.size() >= kMaxPacketLength) {
        // No line feed can follow without making the packet too long, and there is no "$"
        // left in these bytes: skip until the next one.
        pending_.clear();
        inPacket_ = false;
      } else {
        pending_.append(bytes);
      }
      return;
    }
    if (bytes[stop] == '$') {
      // The packet was cut off by the start of the next one.
      pending_.clear();
      bytes.remove_prefix(stop);
      continue;
    }
    const std::size_t length = pending_.size() + stop + 1;
    if (length <= kMaxPacketLength) {
      if (pending_.empty()) {
        deliver(bytes.substr(0, stop + 1));
      } else {
        pending_.append(bytes.substr(0, stop + 1));
        deliver(pending_);
      }
    }
    pending_.clear();
    inPacket_ = false;
    bytes.remove_prefix(stop + 1);
  }
}

void PacketSplitter::reset() {
  pending_.clear();
  inPacket_ = false;
}

}  // namespace halvane
