#include "nmea/GPS.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "nmea/calchaine.h"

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

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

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
    scaled = shift >= 0 ? magnitude * kExactPowersOfTen[shift]
                        : magnitude / kExactPowersOfTen[-shift];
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
  auto [shortestEnd, ec1] = std::to_chars(shortest, shortest + sizeof shortest, magnitude,
                                          std::chars_format::scientific);
  (void)ec1;
  DecimalDigits d = splitScientific(shortest, shortestEnd);
  const bool ambiguousHalf = d.count == precision + 1 && d.digits[precision] == '5';
  char exact[800];
  if (ambiguousHalf || precision > 15) {
    // 767 significant digits hold the exact expansion of any double.
    auto [exactEnd, ec2] = std::to_chars(exact, exact + sizeof exact, magnitude,
                                         std::chars_format::scientific, 780);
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

// target = realToText(value, precision, 1), without a temporary string.
void assignReal(std::string &target, double value, int precision) {
  char text[kRealTextRoom];
  const char *end = writeReal(text, value, precision, 1);
  target.assign(text, static_cast<std::size_t>(end - text));
}

// target = realToText(textToReal(field), precision, 1) for a field with at most `precision`
// significant digits, straight from its digits: the double read from such a field has them as
// its shortest form and lies far closer to them than to any rounding half, so realToText gives
// them back unchanged. False, with nothing written, for any other field.
bool assignDecimalAsIs(std::string &target, std::string_view field, int precision) {
  const char *p = field.data();
  const char *const end = p + field.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  char kept[20];
  int count = 0;
  int exponent = 0;      // of the first significant digit
  int wholeDigits = 0;   // significant digits before the point
  int leadingZeros = 0;  // zeros after the point before the first significant digit
  bool dot = false;
  bool anyDigit = false;
  int pendingZeros = 0;  // zeros after the last significant digit, kept if another follows
  for (; p != end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (count == 0 && c == '0') {
        if (dot) ++leadingZeros;
        continue;
      }
      if (c == '0') {
        ++pendingZeros;
      } else {
        if (count + pendingZeros + 1 > precision) return false;
        for (; pendingZeros > 0; --pendingZeros) kept[count++] = '0';
        kept[count++] = c;
      }
      if (!dot) ++wholeDigits;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;  // textToReal reads it as 0 too, but leave that to the full way
  if (count == 0) {
    target.clear();  // the value 0 is the empty text
    return true;
  }
  // Zeros ending the whole part still count as digits before the point.
  exponent = wholeDigits > 0 ? wholeDigits - 1 : -leadingZeros - 1;
  if (exponent > 20 || exponent < -20) return false;  // far outside what a double reads back
  char text[kRealTextRoom];
  const char *textEnd = writeDigits(text, negative, kept, count, exponent, precision, 1);
  target.assign(text, static_cast<std::size_t>(textEnd - text));
  return true;
}

}  // namespace

std::string realToText(double value, int precision, int exponentDigits) {
  char text[kRealTextRoom];
  const char *end = writeReal(text, value, precision, exponentDigits);
  return std::string(text, static_cast<std::size_t>(end - text));
}

double textToReal(std::string_view text) {
  // One pass over the text: an optional '-', digits, an optional '.' and digits, nothing else.
  const char *p = text.data();
  const char *const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;  // of the first 19 digits at most; wraps, unused, beyond
  const char *const wholeStart = p;
  for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
    mantissa = mantissa * 10 + digit;
  }
  const auto wholeDigits = static_cast<int>(p - wholeStart);
  int fractionDigits = 0;
  if (p != end && *p == '.') {
    const char *const fractionStart = ++p;
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
      mantissa = mantissa * 10 + digit;
    }
    fractionDigits = static_cast<int>(p - fractionStart);
  }
  // A blank, a comma, a second '.' or '-', an exponent...; or no digit at all ("-", ".").
  if (p != end || wholeDigits + fractionDigits == 0) return 0;
  // A mantissa and a power of ten that are both exact give, through one correctly rounded
  // division, the correctly rounded value of the text, the same double a full parse gives.
  if (wholeDigits + fractionDigits <= 19 && mantissa <= (std::uint64_t{1} << 53) &&
      fractionDigits <= kLargestExactPower) {
    const double value = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
    return negative ? -value : value;
  }
  double value = 0;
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

namespace {

// The value of a hexadecimal digit of either case, -1 for any other byte: a table, since the
// two digits of a checksum are letters or digits at random and a branch would guess wrong.
constexpr auto kHexDigits = [] {
  std::array<std::int8_t, 256> table{};
  for (auto &value : table) value = -1;
  for (int c = '0'; c <= '9'; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  }
  for (int c = 'A'; c <= 'F'; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    table[static_cast<std::size_t>(c + 32)] = static_cast<std::int8_t>(c - 'A' + 10);
  }
  return table;
}();

int hexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// Eight bytes at a time (little-endian words): the lowest flagged byte of these masks is
// exactly the first byte that matches; bytes above it may be flagged wrongly and are not used.
constexpr bool kWordAtATime = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

std::uint64_t loadWord(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Flags the bytes equal to c.
std::uint64_t bytesEqual(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & kHighs;
}

// Flags the bytes of code 32 or below.
std::uint64_t bytesBlank(std::uint64_t word) { return (word - kOnes * 33) & ~word & kHighs; }

int firstFlagged(std::uint64_t mask) { return std::countr_zero(mask) / 8; }

// One bit per byte equal to c, bit i for byte i, exact for every byte.
unsigned exactBytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kLows = ~kHighs;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  const std::uint64_t zero = ~(((x & kLows) + kLows) | x) & kHighs;  // high bit of each 0 byte
  return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080u) >> 56);
}

// The commas of [from, to) as bits, bit i for from[i]; to - from is at most 64 and the
// sentence, which ends at end, holds at least 8 bytes from its start at or before from.
std::uint64_t commaBits(const char *from, const char *to, const char *end) {
  std::uint64_t bits = 0;
  const char *p = from;
  for (; to - p >= 8; p += 8) {
    bits |= std::uint64_t{exactBytesEqual(loadWord(p), ',')} << (p - from);
  }
  if (p < to) {
    const auto left = static_cast<int>(to - p);
    // The last bytes: a word from p when the sentence holds one, else the word that ends the
    // sentence, shifted so that they come first.
    const std::uint64_t word =
        end - p >= 8 ? loadWord(p) : loadWord(end - 8) >> (8 * (8 - (end - p)));
    const unsigned found = exactBytesEqual(word, ',') & ((1u << left) - 1);
    bits |= std::uint64_t{found} << (p - from);
  }
  return bits;
}

}  // namespace

namespace {

// What the checksum pass learns on its way: where the '*' is, and whether a blank (a byte of
// code 32 or below) comes before it.
struct ChecksumScan {
  const char *star = nullptr;
  bool blankBeforeStar = true;
};

bool checkSentence(std::string_view sentence, ChecksumScan &scan) {
  if (sentence.size() < 3) return false;
  const char *const begin = sentence.data();
  const char *const end = begin + sentence.size();
  // One pass finds the first '*' and xors every byte after the first one up to it.
  const char *star = nullptr;
  unsigned computed = 0;
  bool blank = static_cast<unsigned char>(*begin) <= 32;
  if (*begin == '*') {
    star = begin;
  } else {
    const char *p = begin + 1;
    if constexpr (kWordAtATime) {
      std::uint64_t wide = 0;
      std::uint64_t blanks = 0;
      for (; end - p >= 8; p += 8) {
        const std::uint64_t word = loadWord(p);
        if (const std::uint64_t stars = bytesEqual(word, '*')) {
          const int before = firstFlagged(stars);
          if (before > 0) {
            const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * before);
            wide ^= word & kept;
            blanks |= bytesBlank(word) & kept;
          }
          star = p + before;
          break;
        }
        wide ^= word;
        blanks |= bytesBlank(word);
      }
      if (star == nullptr && p < end && end - begin >= 8) {
        // The last bytes, fewer than eight: the word that ends the sentence, shifted so that
        // they come first and zeros (no '*') follow.
        const auto left = static_cast<int>(end - p);
        const std::uint64_t word = loadWord(end - 8) >> (64 - 8 * left);
        const std::uint64_t stars = bytesEqual(word, '*');
        const int before = stars != 0 ? firstFlagged(stars) : left;
        if (before > 0) {
          const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * before);
          wide ^= word & kept;
          blanks |= bytesBlank(word) & kept;
        }
        if (stars != 0) star = p + before;
        p = end;
      }
      wide ^= wide >> 32;
      wide ^= wide >> 16;
      wide ^= wide >> 8;
      computed = static_cast<unsigned>(wide & 0xFF);
      blank = blank || blanks != 0;
    }
    for (; star == nullptr && p < end; ++p) {
      if (*p == '*') {
        star = p;
      } else {
        computed ^= static_cast<unsigned char>(*p);
        blank = blank || static_cast<unsigned char>(*p) <= 32;
      }
    }
  }
  // The two checksum digits must follow the '*'.
  if (star == nullptr || end - star < 3) return false;
  const int high = hexDigit(star[1]);
  const int low = hexDigit(star[2]);
  if (high < 0 || low < 0) return false;
  scan.star = star;
  scan.blankBeforeStar = blank;
  return static_cast<unsigned>(high * 16 + low) == computed;
}

}  // namespace

bool sentenceChecksumOk(std::string_view sentence) {
  ChecksumScan scan;
  return checkSentence(sentence, scan);
}

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The fields of one sentence, as views into it, read one after the other and only as far as a
// handler asks. Commas separate fields; characters of code 32 or below are never part of a
// field: next to a comma they are dropped, elsewhere they separate two fields as a comma would.
// A comma that is the very last character gives a last empty field ("a," has two fields,
// "a, " one). Field 0 is the address field ("$GPRMC").
class SentenceFields {
 public:
  // `commasOnlyUpTo`: no blank stands before it, so up to there commas alone end the fields.
  // When that part is short enough (as every real sentence is), all its commas are found at
  // once, as bits, before the first field is read.
  SentenceFields(std::string_view s, const char *commasOnlyUpTo)
      : p_(s.data()), end_(s.data() + s.size()), commasOnlyUpTo_(commasOnlyUpTo) {
    skipBlanks();
    if constexpr (kWordAtATime) {
      if (p_ == s.data() && commasOnlyUpTo_ - p_ <= 64 && s.size() >= 8) {
        commaBits_ = commaBits(p_, commasOnlyUpTo_, end_);
        bitsFrom_ = p_;
        haveBits_ = true;
      }
    }
  }

  // The next field, or false when the sentence has no more. Inlined into each handler: the
  // call would cost as much as reading a short field.
  [[gnu::always_inline]] bool next(std::string_view &field) {
    if (p_ < commasOnlyUpTo_) {
      const char *comma = nullptr;
      if (haveBits_) {
        if (commaBits_ != 0) {
          comma = bitsFrom_ + __builtin_ctzll(commaBits_);
          commaBits_ &= commaBits_ - 1;
        }
      } else {
        comma = findComma(p_);
      }
      if (comma != nullptr) {
        field = std::string_view(p_, static_cast<std::size_t>(comma - p_));
        p_ = comma + 1;
        return true;
      }
    }
    if (emptyLast_) {
      emptyLast_ = false;
      field = {};
      return true;
    }
    if (p_ == end_) return false;
    const char *start = p_;
    p_ = fieldEnd(p_);
    field = std::string_view(start, static_cast<std::size_t>(p_ - start));
    skipBlanks();
    if (p_ != end_ && *p_ == ',') {
      ++p_;
      if (p_ == end_) emptyLast_ = true;
      skipBlanks();
    }
    return true;
  }

  // Skips `count` fields; false when the sentence ends first.
  [[gnu::always_inline]] bool skip(int count) {
    std::string_view ignored;
    for (int i = 0; i < count; ++i) {
      if (!next(ignored)) return false;
    }
    return true;
  }

 private:
  // The first comma from p on before commasOnlyUpTo_, or null.
  [[gnu::always_inline]] const char *findComma(const char *p) const {
    if constexpr (kWordAtATime) {
      for (; commasOnlyUpTo_ - p >= 8; p += 8) {
        if (const std::uint64_t commas = bytesEqual(loadWord(p), ',')) {
          return p + firstFlagged(commas);
        }
      }
    }
    for (; p < commasOnlyUpTo_; ++p) {
      if (*p == ',') return p;
    }
    return nullptr;
  }

  // The first comma or blank from p on, or the end.
  [[gnu::always_inline]] const char *fieldEnd(const char *p) const {
    if constexpr (kWordAtATime) {
      for (; end_ - p >= 8; p += 8) {
        const std::uint64_t word = loadWord(p);
        if (const std::uint64_t stops = bytesEqual(word, ',') | bytesBlank(word)) {
          return p + firstFlagged(stops);
        }
      }
    }
    while (p != end_ && !isBlank(*p) && *p != ',') ++p;
    return p;
  }

  void skipBlanks() {
    while (p_ != end_ && isBlank(*p_)) ++p_;
  }

  const char *p_;
  const char *end_;
  const char *commasOnlyUpTo_;
  // The commas from p_ up to commasOnlyUpTo_, as bits counted from bitsFrom_, once found.
  std::uint64_t commaBits_ = 0;
  const char *bitsFrom_ = nullptr;
  bool haveBits_ = false;
  bool emptyLast_ = false;  // a comma ended the sentence: one empty field is still to come
};

enum class SentenceType { Unknown, Rmc, Mwv, Vhw, Vwr, Hdg, Vtg };

// The type is the 4th to 6th characters, so the two-letter talker is ignored; case does not
// matter.
SentenceType typeOf(std::string_view sentence) {
  if (sentence.size() < 6) return SentenceType::Unknown;
  // Clearing bit 5 turns a lower-case letter into its capital; only a letter and its capital
  // end up equal to a capital that way, and every type name is made of capitals.
  const auto upper = [](char c) { return static_cast<unsigned char>(c) & ~0x20u; };
  const unsigned type = upper(sentence[3]) << 16 | upper(sentence[4]) << 8 | upper(sentence[5]);
  constexpr auto code = [](const char (&t)[4]) {
    return static_cast<unsigned>(t[0]) << 16 | static_cast<unsigned>(t[1]) << 8 |
           static_cast<unsigned>(t[2]);
  };
  switch (type) {
    case code("RMC"): return SentenceType::Rmc;
    case code("MWV"): return SentenceType::Mwv;
    case code("VHW"): return SentenceType::Vhw;
    case code("VWR"): return SentenceType::Vwr;
    case code("HDG"): return SentenceType::Hdg;
    case code("VTG"): return SentenceType::Vtg;
    default: return SentenceType::Unknown;
  }
}

// Counts grow up to 50; once full, the newest value keeps overwriting slot 50.
std::size_t nextSlot(InstrumentState &state, SampleColumn column) {
  auto &count = state.sampleCounts[column];
  if (count < kSampleSlots) ++count;
  return count - 1u;
}

void addSogCogSamples(InstrumentState &state) {
  state.courseSpeedSamples[nextSlot(state, kSogColumn)].sog = state.sog;
  state.courseSpeedSamples[nextSlot(state, kCogColumn)].cog = textToReal(state.cogText);
}

void assign(std::string &target, std::string_view value) {
  target.assign(value.data(), value.size());
}

void assignCourse(InstrumentState &state, std::string_view field) {
  assign(state.cogText, field.substr(0, 3));
}

void assignSpeedOverGround(InstrumentState &state, std::string_view field) {
  assign(state.sogText, field);
  state.sog = textToReal(state.sogText);
}

// A number setting read afresh for each sentence, so a change applies from the next one; the
// usual one-digit texts ("0", "1") are read straight away.
double settingNumber(const std::string &text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
  return textToReal(text);
}

// angle = realToText(textToReal(angle) + windAngleOffset, 4, 1), once an angle above 180 has
// become 360 minus it: port and starboard are not told apart. The offset is added after the
// fold, so the result may fall outside 0..180.
void foldAndOffset(std::string &angle, std::string_view field, const Settings &settings) {
  const double offset = settingNumber(settings.windAngleOffset);
  double value = textToReal(field);
  if (value > 180) {
    assignReal(angle, 360 - value, 4);
    if (offset == 0) {
      // A 4-digit text reads back to itself, except one in the E notation, which reads as 0.
      if (angle.find('E') != std::string::npos) angle.clear();
      return;
    }
    value = textToReal(angle);
  } else if (offset == 0 && assignDecimalAsIs(angle, field, 4)) {
    return;
  }
  assignReal(angle, value + offset, 4);
}

// $--RMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,x.x,x.x,xxxx,x.x,a*hh<CR><LF>
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
void decodeRmc(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kRmcOrVtg] || settings.gpsSentence != 0) return;
  std::string_view status;
  if (!f.skip(2) || !f.next(status) || status != "A") return;
  std::string_view field;
  if (!f.skip(4) || !f.next(field)) return;
  assignSpeedOverGround(state, field);
  if (!f.next(field)) return;
  assignCourse(state, field);
  addSogCogSamples(state);
}

// $--VTG,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>
// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
void decodeVtg(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kRmcOrVtg] || settings.gpsSentence != 1) return;
  std::string_view course;
  std::string_view speed;
  if (!f.skip(1) || !f.next(course) || !f.skip(3) || !f.next(speed)) return;
  assignSpeedOverGround(state, speed);
  assignCourse(state, course);
  addSogCogSamples(state);
}

// $--MWV,x.x,a,x.x,a,A*hh<CR><LF>   angle, R(elative) or T(rue), speed, unit, status
// $IIMWV,214.8,R,12.5,N,A*04
void decodeMwv(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kMwv]) return;
  std::string_view angleField;
  std::string_view reference;
  std::string_view speedField;
  std::string_view status;
  if (!f.skip(1) || !f.next(angleField) || !f.next(reference) || !f.next(speedField) ||
      !f.skip(1) || !f.next(status)) {
    return;
  }
  // The status field still carries the checksum ("A*04"): only its first character counts.
  if (status.empty() || status.front() != 'A') return;
  const bool relative = reference == "R";
  std::string &speed = relative ? state.awsText : state.twsText;
  std::string &angle = relative ? state.awaText : state.twaText;
  assign(speed, speedField);
  foldAndOffset(angle, angleField, settings);
  (relative ? state.awaPort : state.twaPort) = textToReal(angleField) > 180;
}

// $--VWR,x.x,a,x.x,N,x.x,M,x.x,K*hh<CR><LF>   angle, L or R, speed in knots, ...
// $IIVWR,045.0,L,12.5,N,6.4,M,23.2,K*51
void decodeVwr(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kVwr]) return;
  std::string_view field;
  if (!f.skip(1) || !f.next(field)) return;
  const double offset = settingNumber(settings.windAngleOffset);
  if (offset != 0 || !assignDecimalAsIs(state.awaText, field, 4)) {
    assignReal(state.awaText, textToReal(field) + offset, 4);
  }
  std::string_view side;
  if (!f.next(side)) return;
  state.awaPort = side == "L";
  if (!f.next(field)) return;
  assign(state.awsText, field);
}

// $--VHW,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>   headings, then speed through water in knots
// $IIVHW,,T,,M,06.12,N,11.33,K*50
void decodeVhw(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kVhw]) return;
  std::string_view field;
  if (!f.skip(5) || !f.next(field)) return;
  if (field.empty()) {
    state.stwText.clear();
    state.stw = 0;
  } else {
    // stwText = realToText(textToReal(field) x speedoCoefficient, 4, 1).
    const double coefficient = settingNumber(settings.speedoCoefficient);
    if (coefficient != 1 || !assignDecimalAsIs(state.stwText, field, 4)) {
      assignReal(state.stwText, textToReal(field) * coefficient, 4);
    }
    state.stw = textToReal(state.stwText);
  }
  state.courseSpeedSamples[nextSlot(state, kStwColumn)].stw = state.stw;
}

// $--HDG,x.x,x.x,a,x.x,a*hh<CR><LF>   sensor heading, deviation, variation (not applied)
// $HCHDG,101.1,,,7.1,W*3C
void decodeHdg(SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kHdg]) return;
  std::string_view field;
  if (!f.skip(1) || !f.next(field)) return;
  if (!field.empty()) assign(state.headingText, field);
  // Unlike the other columns, a full heading column takes no further value at all.
  auto &count = state.sampleCounts[kHeadingColumn];
  if (!field.empty() && count < kSampleSlots) {
    ++count;
    state.courseSpeedSamples[count - 1u].heading = textToReal(field);
  }
}

}  // namespace

bool decodeSentence(std::string_view sentence, const Settings &settings, InstrumentState &state) {
  ChecksumScan scan;
  if (!checkSentence(sentence, scan)) return false;
  const SentenceType type = typeOf(sentence);
  if (type != SentenceType::Unknown) {
    // Each handler reads the fields only as far as the last one it needs.
    SentenceFields fields(sentence, scan.blankBeforeStar ? sentence.data() : scan.star);
    switch (type) {
      case SentenceType::Rmc: decodeRmc(fields, settings, state); break;
      case SentenceType::Vtg: decodeVtg(fields, settings, state); break;
      case SentenceType::Mwv: decodeMwv(fields, settings, state); break;
      case SentenceType::Vwr: decodeVwr(fields, settings, state); break;
      case SentenceType::Vhw: decodeVhw(fields, settings, state); break;
      case SentenceType::Hdg: decodeHdg(fields, settings, state); break;
      case SentenceType::Unknown: break;
    }
  }
  // One column full and every column at 10 or more.
  const auto &c = state.sampleCounts;
  const auto most = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
  const auto least = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
  if (most >= kSampleSlots && least >= 10) state.courseSpeedAverage = averageCourseSpeed(state);
  return true;
}

namespace {

double meanOf(const InstrumentState &state, std::uint8_t count, double CourseSpeedSample::*member) {
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += state.courseSpeedSamples[i].*member;
  return sum / count;
}

// Angles above 180 are taken as negative, in the slot itself, so that courses around north
// average correctly; a negative mean is brought back into 0..360. Angles around south would
// then average to north (170 and 190 to 0): when the angles taken as -180..180 spread over
// more than 180 degrees but taken as 0..360 spread over 180 or less, their mean is taken as
// 0..360 instead (170 and 190 give 180).
double meanAngleOf(InstrumentState &state, std::uint8_t count, double CourseSpeedSample::*member) {
  double signedLow = 0, signedHigh = 0, wholeLow = 0, wholeHigh = 0, wholeSum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double &angle = state.courseSpeedSamples[i].*member;
    if (angle > 180) angle -= 360;
    const double whole = angle < 0 ? angle + 360 : angle;
    signedLow = i == 0 ? angle : std::min(signedLow, angle);
    signedHigh = i == 0 ? angle : std::max(signedHigh, angle);
    wholeLow = i == 0 ? whole : std::min(wholeLow, whole);
    wholeHigh = i == 0 ? whole : std::max(wholeHigh, whole);
    wholeSum += whole;
  }
  if (count > 0 && signedHigh - signedLow > 180 && wholeHigh - wholeLow <= 180) {
    return wholeSum / count;
  }
  double mean = meanOf(state, count, member);
  if (mean < 0) mean += 360;
  return mean;
}

}  // namespace

CourseSpeedAverage averageCourseSpeed(InstrumentState &state) {
  auto &counts = state.sampleCounts;
  CourseSpeedAverage average;
  average.sogAverage = meanOf(state, counts[kSogColumn], &CourseSpeedSample::sog);
  average.cogAverage = meanAngleOf(state, counts[kCogColumn], &CourseSpeedSample::cog);
  average.stwAverage = meanOf(state, counts[kStwColumn], &CourseSpeedSample::stw);
  average.headingAverage = meanAngleOf(state, counts[kHeadingColumn], &CourseSpeedSample::heading);
  counts.fill(0);
  return average;
}

}  // namespace halvane
