// Any text as an output name: a name that parses reads back as itself from the name it is
// written as, and a refused one gets its one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "performance/outputname.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const halvane::OutputNameResult parsed = halvane::parseOutputName(text);
  if (parsed.output) {
    const halvane::OutputNameResult again =
        halvane::parseOutputName(halvane::outputNameText(*parsed.output));
    if (!again.output || !(*again.output == *parsed.output)) __builtin_trap();
  } else if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos) {
    __builtin_trap();
  }
  return 0;
}
