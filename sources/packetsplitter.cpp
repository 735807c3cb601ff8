#include "sources/packetsplitter.h"

#include <cstring>

namespace halvane {

namespace {

// The first "$" or line feed of bytes from `from` on, or npos: the line feed first, then a
// "$" before it, each by one memchr over the bytes rather than a look-up per byte.
std::size_t firstDollarOrLineFeed(std::string_view bytes, std::size_t from) {
  const char *const begin = bytes.data() + from;
  const std::size_t size = bytes.size() - from;
  const auto *lf = static_cast<const char *>(std::memchr(begin, '\n', size));
  const std::size_t before = lf != nullptr ? static_cast<std::size_t>(lf - begin) : size;
  const auto *dollar = static_cast<const char *>(std::memchr(begin, '$', before));
  if (dollar != nullptr) return static_cast<std::size_t>(dollar - bytes.data());
  if (lf != nullptr) return static_cast<std::size_t>(lf - bytes.data());
  return std::string_view::npos;
}

}  // namespace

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
    const auto stop = firstDollarOrLineFeed(bytes, from);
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
