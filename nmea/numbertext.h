// Numbers as the program's texts: the exact rounding of realToText, the reading of textToReal
// and textToInt, and the decoder's ways of writing a field's value into a text.
//
// Measured values travel as texts. The empty text, the number 0 and "no value" are one thing:
// realToText writes 0 as the empty text and textToReal reads any empty or malformed text as 0.
// '.' is the decimal separator everywhere, whatever the process locale: nothing here consults
// the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// Writes value with at most `precision` significant digits (1..18), rounded on the exact
// decimal expansion of the double, a half going away from zero; trailing zeros and a trailing
// '.' removed. Fixed notation while the rounded value has at most `precision` digits before
// the point and a magnitude of at least 0.00001, else mantissa, 'E' and an exponent of at
// least `exponentDigits` digits ("1.23E3", "1.2E-6"). 0 and NaN give the empty text; the
// infinities "INF" and "-INF".
std::string realToText(double value, int precision, int exponentDigits);

// Reads an optional '-', digits, an optional '.' and digits. The empty text and anything else
// ("12,5", " 5", "-", "1.2.3") give 0, silently: 0 is how the program says "no value".
double textToReal(std::string_view text);

// Reads a decimal integer with an optional sign; the empty text gives 0. Any other text gives
// no value, and the caller must then abandon the action that asked for it.
std::optional<std::int32_t> textToInt(std::string_view text);

// target = realToText(value, precision, 1), without a temporary string.
void assignReal(std::string &target, double value, int precision);

// A number field read once: the value textToReal gives it, and beside it where its significant
// digits stand, so that it is written back as realToText would write that value without
// reading the field again (the decoder reads each field this way). It keeps pointers into the
// field, which must outlive it.
class DecimalField {
 public:
  explicit DecimalField(std::string_view field);

  // textToReal(field).
  double value() const { return value_; }

  // target = realToText(value(), precision, 1) (precision 1..18); returns textToReal(target),
  // the value of the text written.
  double assignTo(std::string &target, int precision) const;

  // target = realToText(360 - value(), precision, 1) (precision 1..18), the angle of the other
  // side of the bow; returns textToReal(target).
  double assignOtherSideTo(std::string &target, int precision) const;

 private:
  double value_ = 0;
  bool wellFormed_ = false;  // what textToReal reads as a number, with a digit at least
  bool negative_ = false;
  bool exactMantissa_ = false;  // mantissa_ over 10^fractionDigits_ is the field, exactly
  std::uint64_t mantissa_ = 0;  // the digits as one integer, the point left out
  int fractionDigits_ = 0;
  int count_ = 0;     // significant digits, from the first one other than 0 to the last one
  int exponent_ = 0;  // the power of ten of the first one
  // The text realToText writes, when it has count_ digits in the fixed notation: the sign,
  // then "0" when the value is below 1, then the field's bytes from textBegin_ to textEnd_.
  const char *textBegin_ = nullptr;
  const char *textEnd_ = nullptr;
};

// target = realToText(value, precision, 1); returns textToReal(target), the value of the text
// written.
double assignRealValue(std::string &target, double value, int precision);

}  // namespace halvane
