// Any bytes as one sentence, through the checksum and the decoder, with every sentence on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nmea/GPS.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static halvane::InstrumentState state;
  halvane::Settings settings;
  settings.sentenceEnabled.fill(1);
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  // The first byte picks the GPS sentence and the offset, so both paths get explored.
  if (size > 0) {
    settings.gpsSentence = data[0] & 1;
    settings.windAngleOffset = (data[0] & 2) ? "-7" : "0";
    settings.speedoCoefficient = (data[0] & 4) ? "1.05" : "1";
    settings.mastheadRotation = (data[0] & 8) ? -35 : 0;
  }
  halvane::sentenceChecksumOk(text);
  halvane::decodeSentence(text, settings, state);
  // The conversions on whatever text came in.
  halvane::realToText(halvane::textToReal(text), 4, 1);
  halvane::textToInt(text);
  return 0;
}
