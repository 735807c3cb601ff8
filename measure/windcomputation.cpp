#include "measure/windcomputation.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "nmea/numbertext.h"

namespace halvane {

namespace {

constexpr std::uint8_t kApparentWind = 1;  // Settings::windData
constexpr std::int32_t kSpeedoSpeed = 0;   // Settings::speedSource
constexpr std::int32_t kGpsSpeed = 1;

}  // namespace

bool windInputsPresent(const Settings &settings, const InstrumentState &instruments) {
  if (instruments.awsText.empty()) return false;
  if (settings.speedSource == kGpsSpeed) return !instruments.sogText.empty();
  if (settings.speedSource == kSpeedoSpeed) return !instruments.stwText.empty();
  return false;
}

void computeWindUsed(const Settings &settings, const InstrumentState &instruments, WindUsed &wind) {
  if (settings.windData == kApparentWind) {
    numbertext::assignText(wind.label12Text, "Apparent");
    numbertext::assignText(wind.windSpeedUsedText, instruments.awsText);
    numbertext::assignText(wind.windAngleUsedText, instruments.awaText);
    return;
  }
  if (!instruments.twsText.empty()) {
    numbertext::assignText(wind.label12Text, "Real");
    numbertext::assignText(wind.windSpeedUsedText, instruments.twsText);
    numbertext::assignText(wind.trueWindSource, "R\u00e9el");
    numbertext::assignText(wind.windAngleUsedText, instruments.twaText);
    return;
  }

  // The law of cosines, in this order of operations so every result agrees to the last bit.
  const double aws = textToReal(instruments.awsText);
  const double awa = textToReal(instruments.awaText);
  const double b = instruments.sog;
  const double r = degreesToRadians(awa);
  const double tws = std::sqrt(aws * aws + b * b - std::cos(r) * 2 * b * aws);
  wind.trueWindSource = "Calcul\u00e9";
  wind.windSpeedUsedText = realToText(tws, 3, 1);
  wind.label12Text = "Real calculated";

  // The one-argument arctangent of the quotient, brought into [0, 180) by adding 180 to a
  // negative result. A zero divisor means the true wind is abeam; with a zero numerator as
  // well there is no wind to speak of, and the empty angle marks the wind as missing.
  const double numerator = std::sin(r) * aws;
  const double divisor = std::cos(r) * aws - b;
  double twa = 0;
  if (divisor != 0) {
    twa = radiansToDegrees(std::atan(numerator / divisor));
    if (twa < 0) twa += 180;
  } else if (numerator != 0) {
    twa = 90;
  }
  wind.windAngleUsedText = realToText(twa, 4, 1);
}

int roundHalfEven(double value) {
  if (!(std::fabs(value) < 2147483647.0)) return 0;
  // Spelled out rather than left to the floating-point rounding mode, which a library may
  // have changed. The floor is the value cut towards zero, less one below zero when a
  // fraction was cut: in int range that is exact, and needs no call to the library's floor
  // on a machine without a rounding instruction.
  auto whole = static_cast<std::int64_t>(value);
  if (value < static_cast<double>(whole)) --whole;
  const double fraction = value - static_cast<double>(whole);  // exact in int range
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
  return static_cast<int>(whole);
}

}  // namespace halvane
