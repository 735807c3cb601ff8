// Any bytes as the outputs' settings file: the settings read write back as lines that read
// again as the same settings, without a warning; every warning is one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/settingsfiles.h"
#include "performance/decksettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const halvane::DeckSettingsText parsed =
      halvane::parseDeckSettings(halvane::textFileLines(bytes));
  for (const auto &warning : parsed.warnings) {
    if (warning.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  }
  const auto lines = halvane::deckSettingsLines(parsed.settings);
  const halvane::DeckSettingsText again =
      halvane::parseDeckSettings(halvane::textFileLines(halvane::textFileBytes(lines)));
  if (!(again.settings == parsed.settings) || !again.warnings.empty()) __builtin_trap();
  return 0;
}
