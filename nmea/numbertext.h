// Numbers as the program's texts: the exact rounding of realToText, the reading of textToReal
// and textToInt, and the decoder's ways of writing a field's value into a text.
//
// Measured values travel as texts. The empty text, the number 0 and "no value" are one thing:
// realToText writes 0 as the empty text and textToReal reads any empty or malformed text as 0.
// '.' is the decimal separator everywhere, whatever the process locale: nothing here consults
// the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

namespace numbertext {

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;

// x / 10, for any x of 32 bits, as a multiplication and a shift. Written out, since in code
// that it takes as rarely run the compiler may keep a division instruction, which takes tens
// of cycles, and half the wind angles a decoder reads (those to port) go through such code.
constexpr std::uint32_t tenth(std::uint32_t x) {
  return static_cast<std::uint32_t>((std::uint64_t{x} * 0xCCCCCCCDu) >> 35);
}

// The text of a number read by a full parse: for readReal's rare texts.
double readRealFully(std::string_view text);

// x / 10^fractionDigits, negated when `negative`: a mantissa and a power of ten that are both
// exact give, through one correctly rounded division, the correctly rounded value of the text,
// the same double a full parse gives. A whole number is its mantissa: no division by 1, which
// takes as long as any other (the decoder reads a whole course for every RMC or VTG sentence).
[[gnu::always_inline]] inline double exactDecimalValue(std::uint64_t mantissa, int fractionDigits,
                                                       bool negative) {
  const double value = fractionDigits == 0
                           ? static_cast<double>(mantissa)
                           : static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
  return negative ? -value : value;
}

// The digits of a text in textToReal's grammar (an optional '-', digits, an optional '.' and
// digits, nothing else), found in one pass: where the whole and the fraction digits stand, and
// their mantissa. readReal and DecimalField both read their texts through it, so that a field
// has the same value whichever of them reads it.
struct DecimalDigits {
  const char *wholeStart = nullptr;
  const char *wholeEnd = nullptr;
  const char *fractionStart = nullptr;  // wholeEnd when there is no '.'
  const char *fractionEnd = nullptr;
  std::uint64_t mantissa = 0;  // of the first 19 digits at most; wraps, unused, beyond
  bool negative = false;
  // Nothing but the grammar, and a digit at least: a blank, a comma, a second '.' or '-', an
  // exponent... or no digit at all ("-", ".") make a text that textToReal reads as 0.
  bool wellFormed = false;
  // The mantissa and 10^fractionDigits() are both exact: exactDecimalValue gives the value.
  bool exact = false;

  int fractionDigits() const { return static_cast<int>(fractionEnd - fractionStart); }
};

[[gnu::always_inline]] inline DecimalDigits scanDecimal(std::string_view text) {
  DecimalDigits digits;
  const char *p = text.data();
  const char *const end = p + text.size();
  digits.negative = p != end && *p == '-';
  if (digits.negative) ++p;
  std::uint64_t mantissa = 0;
  digits.wholeStart = p;
  for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
    mantissa = mantissa * 10 + digit;
  }
  digits.wholeEnd = p;
  digits.fractionStart = p;
  if (p != end && *p == '.') {
    digits.fractionStart = ++p;
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
      mantissa = mantissa * 10 + digit;
    }
  }
  digits.fractionEnd = p;
  digits.mantissa = mantissa;
  const auto wholeDigits = static_cast<int>(digits.wholeEnd - digits.wholeStart);
  const int fractionDigits = digits.fractionDigits();
  digits.wellFormed = p == end && wholeDigits + fractionDigits != 0;
  digits.exact = wholeDigits + fractionDigits <= 19 && mantissa <= (std::uint64_t{1} << 53) &&
                 fractionDigits <= kLargestExactPower;
  return digits;
}

// textToReal, inline, for the decoder and the recording tick, which read a number or more for
// every sentence.
[[gnu::always_inline]] inline double readReal(std::string_view text) {
  const DecimalDigits digits = scanDecimal(text);
  if (!digits.wellFormed) return 0;
  if (digits.exact) {
    return exactDecimalValue(digits.mantissa, digits.fractionDigits(), digits.negative);
  }
  return readRealFully(text);
}

// target = text. A text as long as the one it replaces (the usual case: an instrument's
// readings keep their width) is copied over it in place, which costs far less than assign().
[[gnu::always_inline]] inline void assignText(std::string &target, const char *text,
                                              std::size_t size) {
  if (size != target.size() || size > 8) {
    target.assign(text, size);
    return;
  }
  char *out = target.data();
  if (size >= 4) {
    // Two copies of four bytes that overlap when there are fewer than eight.
    std::memcpy(out, text, 4);
    std::memcpy(out + size - 4, text + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = text[i];
  }
}

// The same for a view.
[[gnu::always_inline]] inline void assignText(std::string &target, std::string_view text) {
  assignText(target, text.data(), text.size());
}

}  // namespace numbertext

// A number field read once: the value textToReal gives it, and beside it where its significant
// digits stand, so that it is written back as realToText would write that value without
// reading the field again (the decoder reads each field this way). It keeps pointers into the
// field, which must outlive it. Inline, so that what a caller does not use (the value of a
// field only copied) is not worked out.
class DecimalField {
 public:
  [[gnu::always_inline]] explicit DecimalField(std::string_view field) {
    // One pass, with textToReal's grammar: the mantissa of the digits for the value, and where
    // the significant ones stand for the text.
    const numbertext::DecimalDigits digits = numbertext::scanDecimal(field);
    // Not a number: the value 0 as textToReal reads it.
    if (!digits.wellFormed) return;
    wellFormed_ = true;
    negative_ = digits.negative;
    mantissa_ = digits.mantissa;
    fractionDigits_ = digits.fractionDigits();
    // Other fields are read by textToReal itself.
    exactMantissa_ = digits.exact;
    if (!exactMantissa_) otherValue_ = textToReal(field);

    const char *const wholeStart = digits.wholeStart;
    const char *const wholeEnd = digits.wholeEnd;
    const char *const fractionStart = digits.fractionStart;
    // The text ends after the last fraction digit other than 0, or with the whole digits.
    const char *textEnd = digits.fractionEnd;
    while (textEnd != fractionStart && textEnd[-1] == '0') --textEnd;
    if (textEnd == fractionStart) textEnd = wholeEnd;
    const char *first = wholeStart;
    while (first != wholeEnd && *first == '0') ++first;
    if (first != wholeEnd) {
      // 1 or more: the whole digits from the first significant one, the point and the fraction.
      const auto significantWhole = static_cast<int>(wholeEnd - first);
      count_ =
          significantWhole + static_cast<int>(textEnd > wholeEnd ? textEnd - fractionStart : 0);
      exponent_ = significantWhole - 1;
      textBegin_ = first;
    } else {
      // Below 1: "0", the point and the fraction.
      if (textEnd == wholeEnd) return;  // all zeros: count_ 0
      first = fractionStart;
      while (*first == '0') ++first;
      count_ = static_cast<int>(textEnd - first);
      exponent_ = -static_cast<int>(first - fractionStart) - 1;
      textBegin_ = fractionStart - 1;
    }
    textEnd_ = textEnd;
  }

  // textToReal(field).
  [[gnu::always_inline]] double value() const {
    if (!exactMantissa_) return otherValue_;
    return numbertext::exactDecimalValue(mantissa_, fractionDigits_, negative_);
  }

  // value() > limit, for a limit of 0 to 1000, told from the digits where they are few.
  [[gnu::always_inline]] bool above(int limit) const {
    // Static, as the tables below: a local table indexed at run time is otherwise built on
    // the stack anew for every field.
    static constexpr std::uint64_t kScales[] = {1, 10, 100, 1000, 10000};
    if (!exactMantissa_ || negative_ || fractionDigits_ > 4) return value() > limit;
    return mantissa_ > static_cast<std::uint64_t>(limit) * kScales[fractionDigits_];
  }

  // target = realToText(value(), precision, 1) (precision 1..18); returns textToReal(target),
  // the value of the text written.
  [[gnu::always_inline]] double assignTo(std::string &target, int precision) const {
    // A field of at most `precision` significant digits is its own text: the double read from
    // it has them as its shortest form and lies far closer to them than to any rounding half,
    // so realToText gives them back unchanged, with the zeros before and after them left out.
    if (!wellFormed_ || count_ > precision || exponent_ >= precision || exponent_ < -5) {
      return assignRounded(target, precision);
    }
    if (count_ == 0) {
      target.clear();  // the value 0 is the empty text
      return 0;
    }
    if (negative_ || exponent_ < 0) {
      assignWithSignOrZero(target);
    } else {
      numbertext::assignText(target, textBegin_, static_cast<std::size_t>(textEnd_ - textBegin_));
    }
    // The text holds the field's own digits, so it reads back as the field's value.
    return value();
  }

  // target = realToText(360 - value(), precision, 1) (precision 1..18), the angle of the other
  // side of the bow; returns textToReal(target).
  double assignOtherSideTo(std::string &target, int precision) const {
    // For an angle of 180 to 360 written with at most 4 decimals, 360 minus it is worked out
    // exactly in integers. 360 - value() is exact in doubles too (the two lie within a factor
    // of two of each other), so it differs from that exact difference only by the rounding of
    // the field's value, far less than half a unit of the 4th decimal: when the exact
    // difference has at most `precision` significant digits, realToText writes exactly those.
    static constexpr std::uint64_t kHalfCircle[] = {180, 1800, 18000, 180000, 1800000};
    static constexpr std::uint64_t kWholeCircle[] = {360, 3600, 36000, 360000, 3600000};
    if (!wellFormed_ || negative_ || !exactMantissa_ || fractionDigits_ > 4 ||
        mantissa_ < kHalfCircle[fractionDigits_] || mantissa_ > kWholeCircle[fractionDigits_]) {
      return assignOtherSideRounded(target, precision);
    }
    // At most 3,600,000: the digits are taken with numbertext::tenth, never a division.
    auto difference = static_cast<std::uint32_t>(kWholeCircle[fractionDigits_] - mantissa_);
    if (difference == 0) {
      target.clear();
      return 0;
    }
    int decimals = fractionDigits_;
    while (decimals > 0 && difference == numbertext::tenth(difference) * 10) {
      difference = numbertext::tenth(difference);
      --decimals;
    }
    // The digits of the difference (at most 7), the last one first.
    char digits[8];
    int digitCount = 0;
    for (std::uint32_t rest = difference; rest != 0;) {
      const std::uint32_t next = numbertext::tenth(rest);
      digits[digitCount++] = static_cast<char>('0' + (rest - next * 10));
      rest = next;
    }
    const int wholeDigits = digitCount - decimals;  // 0 or less below 1
    // With decimals the last digit is not 0; a whole number's zeros at its end are not
    // significant.
    int significant = digitCount;
    if (decimals == 0) {
      for (int i = 0; i < digitCount - 1 && digits[i] == '0'; ++i) --significant;
    }
    const int exponent = wholeDigits - 1;
    if (significant > precision || exponent >= precision || exponent < -5) {
      return assignOtherSideRounded(target, precision);
    }
    char text[16];
    char *out = text;
    if (wholeDigits <= 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = wholeDigits; i < 0; ++i) *out++ = '0';
    }
    for (int i = digitCount - 1; i >= 0; --i) {
      if (i == decimals - 1 && wholeDigits > 0) *out++ = '.';
      *out++ = digits[i];
    }
    numbertext::assignText(target, text, static_cast<std::size_t>(out - text));
    return static_cast<double>(difference) / numbertext::kExactPowersOfTen[decimals];
  }

 private:
  double assignRounded(std::string &target, int precision) const;
  double assignOtherSideRounded(std::string &target, int precision) const;
  void assignWithSignOrZero(std::string &target) const;

  bool wellFormed_ = false;  // what textToReal reads as a number, with a digit at least
  bool negative_ = false;
  bool exactMantissa_ = false;  // mantissa_ over 10^fractionDigits_ is the value, rounded once
  std::uint64_t mantissa_ = 0;  // the digits as one integer, the point left out
  int fractionDigits_ = 0;
  double otherValue_ = 0;  // the value, when the mantissa does not give it
  int count_ = 0;          // significant digits, from the first one other than 0 to the last
  int exponent_ = 0;       // the power of ten of the first one
  // The text realToText writes, when it has count_ digits in the fixed notation: the sign,
  // then "0" when the value is below 1, then the field's bytes from textBegin_ to textEnd_.
  const char *textBegin_ = nullptr;
  const char *textEnd_ = nullptr;
};

// target = realToText(value, precision, 1); returns textToReal(target), the value of the text
// written.
double assignRealValue(std::string &target, double value, int precision);

}  // namespace halvane
