// Any text as engine sentences, one a line, with a recording tick after each line that ends
// in a blank: the readings stay bounded, the engine state and the gate stay consistent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "measure/motoring.h"
#include "nmea/enginesentences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  halvane::EngineReports reports;
  halvane::MotoringGate gate;
  halvane::MotoringSettings settings;
  settings.settleSeconds = 3;
  bool switchOn = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const halvane::EngineSentence read = halvane::readEngineSentence(line);
    if (read.count > halvane::kReadingsPerSentence) __builtin_trap();
    halvane::noteEngineSentence(line, reports);
    if (reports.count > halvane::kEnginesKept) __builtin_trap();
    for (std::size_t i = 0; i < reports.count; ++i) {
      if (reports.engines[i].name.size() > halvane::kEngineNameKept) __builtin_trap();
    }
    if (!line.empty() && line.back() == ' ') {
      switchOn = !line.empty() && line.front() == '!';
      gate.tick(reports, switchOn, settings);
      if (gate.changes().size() > 4) __builtin_trap();
      if (gate.motoring() && gate.averageCounts(1, settings)) __builtin_trap();
      if (switchOn != gate.switchOn()) __builtin_trap();
    }
  }
  return 0;
}
