// Any bytes as a log, line by line, through the calibration's reader and its three fits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calibration/calibration.h"
#include "calibration/calibrationlog.h"
#include "calibration/calibrationreport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  halvane::CalibrationLogReader reader;
  reader.startLog();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    // A form feed starts another log.
    if (!text.empty() && text.front() == '\f') reader.startLog();
  }
  reader.endLog();
  const halvane::CalibrationResult result = halvane::calibrate(reader.samples(), reader.contents());
  halvane::calibrationReport(result, halvane::Settings{});
  halvane::calibratedSettings(result);
  return 0;
}
