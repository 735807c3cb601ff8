// Any text as a source name, and as what gpsd says, cut into reads of the sizes its first
// bytes choose. A name that parses must read back as itself; the gpsd stream must keep
// every line that is not JSON whole and in order, and no JSON line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/gpsdstream.h"
#include "sources/sourcename.h"

namespace {

// The lines of `text` that do not begin with "{", as the gpsd stream should keep them.
std::string withoutJsonLines(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? end : end + 1);
    if (line.front() != '{') kept.append(line);
    text.remove_prefix(line.size());
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const halvane::SourceNameResult parsed = halvane::parseSourceName(text);
  if (parsed.source) {
    const std::string shown = halvane::sourceNameText(*parsed.source);
    const halvane::SourceNameResult again = halvane::parseSourceName(shown);
    if (!again.source || !(*again.source == *parsed.source)) __builtin_trap();
  } else if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos) {
    __builtin_trap();  // a refused name always gets its one line
  }

  halvane::GpsdStream stream;
  std::string kept;
  std::string_view bytes = text;
  while (!bytes.empty()) {
    const std::size_t read = 1 + (static_cast<unsigned char>(bytes.front()) & 31u);
    stream.feed(bytes.substr(0, read), kept);
    bytes.remove_prefix(std::min(read, bytes.size()));
  }
  if (kept != withoutJsonLines(text)) __builtin_trap();
  return 0;
}
