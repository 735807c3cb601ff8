// Any bytes as one sentence, through the checksum and the decoder, with every sentence on.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
  // The conversions on whatever text came in; a field read once gives what reading it twice
  // gives, and so does the other side of the bow.
  const double value = halvane::textToReal(text);
  const std::string expected = halvane::realToText(value, 4, 1);
  halvane::textToInt(text);
  const halvane::DecimalField field(text);
  std::string written;
  const double writtenValue = field.assignTo(written, 4);
  std::string otherSide;
  const double otherSideValue = field.assignOtherSideTo(otherSide, 4);
  if (std::bit_cast<std::uint64_t>(field.value()) != std::bit_cast<std::uint64_t>(value) ||
      written != expected ||
      std::bit_cast<std::uint64_t>(writtenValue) !=
          std::bit_cast<std::uint64_t>(halvane::textToReal(written)) ||
      otherSide != halvane::realToText(360 - value, 4, 1) ||
      std::bit_cast<std::uint64_t>(otherSideValue) !=
          std::bit_cast<std::uint64_t>(halvane::textToReal(otherSide))) {
    std::abort();
  }
  return 0;
}
