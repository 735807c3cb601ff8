// Any bytes, cut into reads of the sizes the first bytes choose, through the packet splitter,
// the serial gate, the sentence list, the viewer and the decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sources/sentencesources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static halvane::SentenceSources sources;
  static halvane::InstrumentState state;
  halvane::Settings settings;
  settings.sentenceEnabled.fill(1);
  sources.viewer().open();
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  while (!bytes.empty()) {
    // The low bits of each read's first byte set the length of the next read (1 to 64).
    const std::size_t read = 1 + (static_cast<unsigned char>(bytes.front()) & 63u);
    const std::string_view chunk = bytes.substr(0, read);
    sources.receiveBytes(chunk, {settings, state, (read & 1) != 0});
    bytes.remove_prefix(chunk.size());
    if (sources.splitter().pendingSize() >= halvane::PacketSplitter::kMaxPacketLength) {
      __builtin_trap();  // the splitter must never hold a packet past the bound
    }
  }
  // The recording tick keeps the list short while it runs.
  if (sources.sentenceList().size() > 9) sources.sentenceList().clear();
  return 0;
}
