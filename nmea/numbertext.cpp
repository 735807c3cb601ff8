#include "nmea/numbertext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace halvane {

namespace {

// Significant digits of a positive double and the power of ten of the first one.
struct DecimalDigits {
  const char *digits = nullptr;
  int count = 0;
  int exponent = 0;
};

// Splits the output of to_chars(..., scientific) ("d.ddde-05") into digits and exponent,
// packing the digits in place over the point.
DecimalDigits splitScientific(char *begin, char *end) {
  char *e = std::find(begin, end, 'e');
  const char *p = e + 1;
  const bool negativeExponent = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  int exponent = 0;
  for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (negativeExponent) exponent = -exponent;
  char *out = begin;
  for (char *q = begin; q < e; ++q) {
    if (*q != '.') *out++ = *q;
  }
  return {begin, static_cast<int>(out - begin), exponent};
}

using numbertext::kExactPowersOfTen;
using numbertext::kLargestExactPower;

// The digits of a positive double rounded to `precision` significant digits (1..15), a half
// going away from zero, on the exact value of the double, without its decimal expansion:
// scaled by an exact power of ten into [10^(precision-1), 10^precision), the value is off by at
// most one rounding, so unless it lies that close to a half, rounding the scaled value rounds
// the exact one the same way. Gives false for the values it cannot settle (near a half, or too
// large or small for an exact power of ten); those take the full expansion.
bool roundQuickly(double magnitude, int precision, char *kept, int &count, int &exponent) {
  if (!(magnitude >= 1e-15 && magnitude < 1e15)) return false;
  // A first guess of the power of ten of the first digit from the binary exponent (log10(2) is
  // about 1233 / 4096), corrected below.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  int e = (binaryExponent * 1233) >> 12;
  const double low = kExactPowersOfTen[precision - 1];
  const double high = kExactPowersOfTen[precision];
  double scaled = 0;
  for (int attempt = 0;; ++attempt) {
    const int shift = precision - 1 - e;
    if (shift > kLargestExactPower || -shift > kLargestExactPower || attempt > 2) return false;
    scaled =
        shift >= 0 ? magnitude * kExactPowersOfTen[shift] : magnitude / kExactPowersOfTen[-shift];
    if (scaled < low) {
      --e;
    } else if (scaled >= high) {
      ++e;
    } else {
      break;
    }
  }
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact: whole and scaled are close
  // One rounding of the scaling is at most half an ulp of `scaled`; twice that as a margin.
  const double margin = scaled * 0x1p-52;
  if (std::fabs(fraction - 0.5) <= margin) return false;
  auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  if (digits >= static_cast<std::uint64_t>(high)) {  // 9999.6 rounds to 10000
    digits /= 10;
    ++e;
  }
  for (int i = precision - 1; i >= 0; --i) {
    kept[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  count = precision;
  exponent = e;
  return true;
}

// The same rounding from the digits of to_chars: exact for every double and precision.
void roundOnTheExpansion(double magnitude, int precision, char *kept, int &count, int &exponent) {
  // The shortest round-trip digits decide every case but one: when they end exactly on a 5
  // just past the last kept digit, the double may lie on either side of that half (2.675 is
  // 2.67499...), and only its exact expansion tells. Beyond 15 digits the shortest form may
  // differ from the exact value inside the kept digits, so those go the exact way too.
  char shortest[32];
  auto [shortestEnd, ec1] =
      std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific);
  (void)ec1;
  DecimalDigits d = splitScientific(shortest, shortestEnd);
  const bool ambiguousHalf = d.count == precision + 1 && d.digits[precision] == '5';
  char exact[800];
  if (ambiguousHalf || precision > 15) {
    // 767 significant digits hold the exact expansion of any double.
    auto [exactEnd, ec2] =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 780);
    (void)ec2;
    d = splitScientific(exact, exactEnd);
  }

  count = std::min(d.count, precision);
  std::memcpy(kept, d.digits, static_cast<std::size_t>(count));
  exponent = d.exponent;
  if (d.count > precision && d.digits[precision] >= '5') {
    // A half or more of the last kept digit: round away from zero, carrying through nines.
    int i = count - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept[0] = '1';
      count = 1;
      ++exponent;
    }
  }
}

}  // namespace

namespace {

// Room for the longest text: '-', 18 digits, '.', 5 zeros, "E-" and 4 exponent digits.
constexpr std::size_t kRealTextRoom = 40;

// Writes rounded digits (count of them, the first standing for 10^exponent) in the notation
// of realToText and returns the end of the text. Notation is chosen on the rounded value:
// 999.6 at 3 digits is 1E3.
char *writeDigits(char *out, bool negative, const char *kept, int count, int exponent,
                  int precision, int exponentDigits) {
  while (count > 1 && kept[count - 1] == '0') --count;
  if (negative) *out++ = '-';
  if (exponent < precision && exponent >= -5) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) *out++ = i < count ? kept[i] : '0';
      if (count > exponent + 1) {
        *out++ = '.';
        for (int i = exponent + 1; i < count; ++i) *out++ = kept[i];
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
      for (int i = 0; i < count; ++i) *out++ = kept[i];
    }
  } else {
    *out++ = kept[0];
    if (count > 1) {
      *out++ = '.';
      for (int i = 1; i < count; ++i) *out++ = kept[i];
    }
    *out++ = 'E';
    if (exponent < 0) *out++ = '-';
    char expDigits[8];
    auto [expEnd, ec] = std::to_chars(expDigits, expDigits + sizeof expDigits, std::abs(exponent));
    (void)ec;
    const auto written = static_cast<int>(expEnd - expDigits);
    for (int i = written; i < exponentDigits; ++i) *out++ = '0';
    for (const char *digit = expDigits; digit < expEnd; ++digit) *out++ = *digit;
  }
  return out;
}

// realToText into a buffer of kRealTextRoom bytes; returns the end of the text.
char *writeReal(char *out, double value, int precision, int exponentDigits) {
  if (value == 0 || std::isnan(value)) return out;
  if (std::isinf(value)) {
    const std::string_view text = value < 0 ? "-INF" : "INF";
    return std::copy(text.begin(), text.end(), out);
  }
  precision = std::clamp(precision, 1, 18);
  exponentDigits = std::clamp(exponentDigits, 0, 4);
  const double magnitude = std::fabs(value);
  char kept[20];
  int count = 0;
  int exponent = 0;
  if (precision > 15 || !roundQuickly(magnitude, precision, kept, count, exponent)) {
    roundOnTheExpansion(magnitude, precision, kept, count, exponent);
  }
  return writeDigits(out, value < 0, kept, count, exponent, precision, exponentDigits);
}

}  // namespace

void assignReal(std::string &target, double value, int precision) {
  char text[kRealTextRoom];
  const char *end = writeReal(text, value, precision, 1);
  target.assign(text, static_cast<std::size_t>(end - text));
}

double DecimalField::assignRounded(std::string &target, int precision) const {
  return assignRealValue(target, value(), precision);
}

double DecimalField::assignOtherSideRounded(std::string &target, int precision) const {
  return assignRealValue(target, 360 - value(), precision);
}

void DecimalField::assignWithSignOrZero(std::string &target) const {
  char text[kRealTextRoom];
  char *out = text;
  if (negative_) *out++ = '-';
  if (exponent_ < 0) *out++ = '0';
  const auto size = static_cast<std::size_t>(textEnd_ - textBegin_);
  std::memcpy(out, textBegin_, size);
  target.assign(text, static_cast<std::size_t>(out - text) + size);
}

double assignRealValue(std::string &target, double value, int precision) {
  char text[kRealTextRoom];
  const char *end = writeReal(text, value, precision, 1);
  const auto size = static_cast<std::size_t>(end - text);
  target.assign(text, size);
  return textToReal(std::string_view(text, size));
}

std::string realToText(double value, int precision, int exponentDigits) {
  char text[kRealTextRoom];
  const char *end = writeReal(text, value, precision, exponentDigits);
  return std::string(text, static_cast<std::size_t>(end - text));
}

double textToReal(std::string_view text) { return numbertext::readReal(text); }

double numbertext::readRealFully(std::string_view text) {
  double value = 0;
  const char *const end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (ec != std::errc() || stop != end) return 0;
  return value;
}

std::optional<std::int32_t> textToInt(std::string_view text) {
  if (text.empty()) return 0;
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // from_chars takes a '-' of its own; "+-5" is not an integer.
    if (digits.empty() || digits.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const char *end = digits.data() + digits.size();
  auto [stop, ec] = std::from_chars(digits.data(), end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace halvane
