/*
 * Pins down the conversions between numbers and decimal texts, by examples and against slower
 * references. realToText is held against roundedAsWritten, which rounds the full expansion of a
 * double digit by digit, and textToReal against std::from_chars. DecimalField, which reads a field
 * once, is then held against those two functions, so its tests are worth no more than theirs. The
 * locale test changes the state of the whole process and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "nmea/GPS.h"

namespace halvane {
namespace {

// A whole number divided by one of these gives a decimal of up to five places.
constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000};

struct RealCase {
  const char *legend;
  double value;
  int precision;
  const char *expected;
};

TEST(RealToText, RoundsOnTheExactExpansionAndPicksTheNotation) {
  const RealCase cases[] = {
      {"zero is the empty text", 0, 3, ""},
      {"not a number is the empty text", std::nan(""), 3, ""},
      {"infinity", HUGE_VAL, 3, "INF"},
      {"minus infinity", -HUGE_VAL, 3, "-INF"},
      {"minus one half", -0.5, 3, "-0.5"},
      {"speed", 6.456, 3, "6.46"},
      {"two digits before the point", 12.34, 3, "12.3"},
      {"rounds to an integer", 157.6, 3, "158"},
      {"trailing zeros dropped", 7.0, 3, "7"},
      {"wind angle", 145.25, 4, "145.3"},
      {"integer angle", 180, 4, "180"},
      {"exact half goes away from zero", 0.125, 2, "0.13"},
      {"negative exact half", -0.125, 2, "-0.13"},
      {"2.675 is stored just below the half", 2.675, 3, "2.67"},
      {"2.665 is stored just above the half", 2.665, 3, "2.67"},
      {"scientific above the precision", 1234.5, 3, "1.23E3"},
      {"rounded value decides the notation", 999.6, 3, "1E3"},
      {"carry into a new digit stays fixed", 99.96, 3, "100"},
      {"small magnitudes are scientific", 0.0000012, 3, "1.2E-6"},
      {"rounded up to the fixed threshold", 0.0000099996, 3, "0.00001"},
      {"the fixed threshold itself", 0.00001, 3, "0.00001"},
      {"just below the threshold", 0.0000099, 3, "9.9E-6"},
      {"leading zero kept", 0.05, 3, "0.05"},
      {"negative scientific", -25000, 3, "-2.5E4"},
      {"speedo coefficient product", 6.5 * 1.05, 4, "6.825"},
      {"folded wind angle", 360 - 214.8, 4, "145.2"},
      {"large precision", 0.1, 18, "0.100000000000000006"},
  };
  // The precision counts significant digits, not decimals: 157.6 at 3 gives 158. Rounding looks at
  // the stored double, so 2.675, which is really 2.67499..., gives 2.67, whereas 0.125 is exact
  // and goes away from zero to 0.13. At 18 digits even 0.1 shows the tail of what is stored.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(realToText(c.value, c.precision, 1), c.expected);
  }
  // The third argument is the least number of exponent digits: 3 is written as 003.
  EXPECT_EQ(realToText(1234.5, 3, 3), "1.23E003");
}

// The rounding rule as written, on the full decimal expansion of the double: a reference for
// the quick paths of realToText.
std::string roundedAsWritten(double value, int precision) {
  if (value == 0) return "";
  char exact[800];
  // No double has more than 767 significant digits, so the 781 asked for here are its exact value.
  // With point and exponent they take at most 787 characters of the buffer. The value has to be
  // finite, as the texts of infinity and NaN have no exponent to find.
  const auto end = std::to_chars(exact, exact + sizeof exact, std::fabs(value),
                                 std::chars_format::scientific, 780)
                       .ptr;
  const char *e = std::find(exact, end, 'e');
  int exponent = 0;
  // from_chars rejects a leading plus but reads a minus, so just the plus is stepped over.
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
  std::string digits;
  for (const char *p = exact; p < e; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  const auto p = static_cast<std::size_t>(precision);
  std::string kept = digits.substr(0, p);
  // One digit decides, because the expansion is exact: 5 or more means at least half. As the
  // digits are those of the absolute value, halves go away from zero on both sides. For 999.6 at
  // precision 3, 999 is kept and a 6 follows; the nines turn to zeros, i drops below 0, and the
  // result is 1 with the exponent raised from 2 to 3.
  if (digits[p] >= '5') {
    auto i = static_cast<std::ptrdiff_t>(p) - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
      kept[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept = "1";
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  std::string text = value < 0 ? "-" : "";
  // The exponent is tested after rounding: 999.6 now has 3, which is not below a precision of 3,
  // and becomes 1E3, while 99.96 has 2 and becomes 100.
  if (exponent < precision && exponent >= -5) {
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      text += kept.substr(0, whole);
      // The zeros dropped above may belong before the point: 180 is down to 18 but needs three
      // places, so one zero comes back.
      if (kept.size() < whole) text.append(whole - kept.size(), '0');
      if (kept.size() > whole) text += "." + kept.substr(whole);
    } else {
      // 0.05 has exponent -2, so one zero stands between the point and the 5.
      text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + kept;
    }
  } else {
    text += kept.substr(0, 1);
    if (kept.size() > 1) text += "." + kept.substr(1);
    text += "E" + std::to_string(exponent);
  }
  return text;
}

TEST(RealToText, AgreesWithTheRuleOnTheFullExpansionForManyValues) {
  // The fixed seed makes a failure repeatable with the same library; the engine's sequence is set
  // by the standard, that of the distribution is not.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> values;
  for (int i = 0; i < 8000; ++i) {
    // Short decimals as instruments send them, halves among them ("12.25", "0.125"), and the
    // doubles on either side of them.
    const double decimal = static_cast<double>(random() % 200000) / kPowers[random() % 6];
    values.insert(values.end(),
                  {decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e9)});
    // Any magnitude, and the results of the arithmetic the program does on angles and speeds.
    values.push_back(std::pow(10.0, unit(random) * 40 - 20) * (i % 2 ? 1 : -1));
    // Turns negative for decimals above 360, so the sign is covered as well.
    values.push_back(360 - decimal);
    values.push_back(decimal * 1.05);
  }
  for (int p = 0; p <= 20; ++p) values.push_back(std::pow(10.0, p - 10));  // on a power of ten
  for (const double value : values) {
    for (const int precision : {1, 3, 4, 7, 15}) {
      // The hexadecimal form shows the exact double, where a short decimal could not tell it from
      // its neighbours.
      ASSERT_EQ(realToText(value, precision, 1), roundedAsWritten(value, precision))
          << std::hexfloat << value << " at precision " << precision;
    }
  }
}

TEST(TextToReal, ReadsDecimalTextsAndGivesZeroForAnythingElse) {
  const struct {
    const char *text;
    double expected;
  } cases[] = {
      {"", 0},     {"-0.5", -0.5}, {"12,5", 0}, {" 5", 0},        {".5", 0.5}, {"-.5", -0.5},
      {"12.", 12}, {".", 0},       {"-", 0},    {"1.2.3", 0},     {"1-2", 0},  {"--1", 0},
      {"+5", 0},   {"1E3", 0},     {"054", 54}, {"145.2", 145.2},
  };
  // The whole text has to be a number: 12,5 gives 0, not the 12 a prefix reader would return. A
  // plus sign and an exponent count as foreign characters too, but a point may stand first or last
  // beside a digit.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textToReal(c.text), c.expected);
  }
}

TEST(TextToReal, GivesTheCorrectlyRoundedDoubleOfEveryDecimalText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Up to 25 digits with the point anywhere, leading zeros and a sign now and then.
    std::string text = random() % 4 == 0 ? "-" : "";
    const auto digits = 1 + random() % 25;
    // Positions digits and digits + 1 are not reached by the loop and give a text without a point;
    // position 0 puts the point first.
    const auto point = random() % (digits + 2);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) text.push_back('.');
      // About 40 % of the digits are zeros, which makes runs of leading and trailing zeros common.
      // At up to 25 digits the number can exceed what a 64-bit integer holds.
      text.push_back(static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10)));
    }
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
    // Compared as bits, because == takes 0.0 and -0.0 as equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(textToReal(text)),
              std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// A field read once gives what reading it twice gives: its value as textToReal reads it, its
// text as realToText writes that value, and the value of that text (0 for the E notation).
TEST(DecimalField, ReadOnceGivesTheValueTheTextAndTheTextsValue) {
  std::mt19937_64 random(5);
  std::vector<std::string> fields = {"",
                                     "-",
                                     ".",
                                     "0",
                                     "-0",
                                     "-0.0",
                                     "000",
                                     "054",
                                     "145.2",
                                     "214.80",
                                     "0.000001",
                                     "0.00001",
                                     "12345",
                                     "1234.5",
                                     "9999.6",
                                     "1.2.3",
                                     "12a",
                                     "1E3",
                                     "00000000000000000000012.5",
                                     "0.1000000000000000000001"};
  for (int i = 0; i < 50000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const auto digits = 1 + random() % 25;
    const auto point = random() % (digits + 2);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) text.push_back('.');
      text.push_back(static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10)));
    }
    fields.push_back(text);
  }
  for (const std::string &text : fields) {
    SCOPED_TRACE(text);
    const DecimalField field(text);
    const double value = textToReal(text);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(field.value()), std::bit_cast<std::uint64_t>(value));
    for (const int precision : {3, 4, 7}) {
      // Starts with a leftover, so that an empty result has to be written and not merely skipped.
      std::string written = "old";
      // At precision 3, 12345 is written as 1.23E4, and the value returned is 0, since textToReal
      // doesn't read that notation; at precision 7 text and value are both 12345.
      const double writtenValue = field.assignTo(written, precision);
      ASSERT_EQ(written, realToText(value, precision, 1)) << precision;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(writtenValue),
                std::bit_cast<std::uint64_t>(textToReal(written)));
    }
  }
}

// The other side of the bow, 360 minus the field, as realToText writes it: angles around 180
// and 360 in the forms instruments send them, and any other field.
TEST(DecimalField, TheOtherSideIsWhatRealToTextWritesOf360MinusTheValue) {
  std::mt19937_64 random(19);
  std::vector<std::string> fields = {"180",    "180.0",  "214.8",     "214.80",       "214.85",
                                     "359.9",  "359.99", "359.999",   "359.9999",     "359.99999",
                                     "360",    "360.0",  "360.00001", "0360.0",       "400",
                                     "185.5",  "300.25", "270",       "350.00",       "179.9",
                                     "-214.8", "",       "1E3",       "200.123456789"};
  for (int i = 0; i < 50000; ++i) {
    const auto decimals = static_cast<int>(random() % 7);
    long scaled = 1;
    for (int d = 0; d < decimals; ++d) scaled *= 10;
    const long low = 170 * scaled;
    // Works in whole units of the last decimal, from 170 to 370 degrees: with two decimals 21480
    // stands for 214.80. The ends lie beyond 180 and 360 so that both edges are crossed.
    const long value =
        low + static_cast<long>(random() % static_cast<unsigned long>(200 * scaled + 1));
    std::string text = std::to_string(value / scaled);
    if (random() % 4 == 0) text.insert(0, "0");
    if (decimals > 0) {
      std::string fraction = std::to_string(value % scaled);
      // Without the padding 214.05 would come out as 214.5, as its remainder is the number 5.
      fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
      text += "." + fraction;
    }
    fields.push_back(text);
  }
  // 214.8 gives 145.2, 360 gives an empty text, and 400 gives -40: a negative result is not
  // folded. For 359.99999 the difference is about 0.00001, right at the switch between the two
  // notations.
  for (const std::string &text : fields) {
    SCOPED_TRACE(text);
    const DecimalField field(text);
    for (const int precision : {3, 4, 7}) {
      std::string written = "old";
      const double writtenValue = field.assignOtherSideTo(written, precision);
      ASSERT_EQ(written, realToText(360 - textToReal(text), precision, 1)) << precision;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(writtenValue),
                std::bit_cast<std::uint64_t>(textToReal(written)));
    }
  }
}

// The empty text is 0, whereas a malformed one gives no value, so callers can tell the two apart.
// A number one above the int range gives no value either and doesn't wrap.
TEST(TextToInt, ReadsSignedIntegersOrGivesNoValue) {
  EXPECT_EQ(textToInt(""), 0);
  EXPECT_EQ(textToInt("-10"), -10);
  EXPECT_EQ(textToInt("+7"), 7);
  EXPECT_EQ(textToInt("2147483647"), 2147483647);
  for (const char *bad : {"1.5", "abc", "-", "+", "+-5", " 5", "5 ", "2147483648"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(textToInt(bad).has_value());
  }
}

TEST(Conversions, IgnoreAProcessLocaleWithADecimalComma) {
  const char *previous = std::setlocale(LC_ALL, nullptr);
  // The returned text may be overwritten by the next setlocale call, so it is copied first.
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
  }
  // Under a decimal comma, functions such as strtod would stop at the point of 12.5 and accept
  // 12,5. From here on the checks are EXPECT, not ASSERT, so that a failure still reaches the line
  // that restores the locale.
  EXPECT_EQ(realToText(6.456, 3, 1), "6.46");
  EXPECT_EQ(realToText(1234.5, 3, 1), "1.23E3");
  EXPECT_EQ(textToReal("12.5"), 12.5);
  EXPECT_EQ(textToReal("12,5"), 0);
  std::setlocale(LC_ALL, saved.c_str());
}

// The exact comparison is deliberate in effect: multiplying by a ready-made quotient of pi and 180
// rounds at another step and can differ in the last bit.
TEST(Conversions, AngleConversionsKeepTheirOrderOfOperations) {
  EXPECT_EQ(degreesToRadians(45.0), 45.0 * std::numbers::pi / 180);
  EXPECT_EQ(radiansToDegrees(1.0), 1.0 * 180 / std::numbers::pi);
}

}  // namespace
}  // namespace halvane
