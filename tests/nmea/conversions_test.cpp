#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>

#include "nmea/GPS.h"

namespace halvane {
namespace {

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
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(realToText(c.value, c.precision, 1), c.expected);
  }
  EXPECT_EQ(realToText(1234.5, 3, 3), "1.23E003");
}

TEST(TextToReal, ReadsDecimalTextsAndGivesZeroForAnythingElse) {
  const struct {
    const char *text;
    double expected;
  } cases[] = {
      {"", 0},     {"-0.5", -0.5}, {"12,5", 0},  {" 5", 0},  {".5", 0.5}, {"-.5", -0.5},
      {"12.", 12}, {".", 0},       {"-", 0},     {"1.2.3", 0}, {"1-2", 0}, {"--1", 0},
      {"+5", 0},   {"1E3", 0},     {"054", 54},  {"145.2", 145.2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textToReal(c.text), c.expected);
  }
}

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
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
  }
  EXPECT_EQ(realToText(6.456, 3, 1), "6.46");
  EXPECT_EQ(realToText(1234.5, 3, 1), "1.23E3");
  EXPECT_EQ(textToReal("12.5"), 12.5);
  EXPECT_EQ(textToReal("12,5"), 0);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Conversions, AngleConversionsKeepTheirOrderOfOperations) {
  EXPECT_EQ(degreesToRadians(45.0), 45.0 * std::numbers::pi / 180);
  EXPECT_EQ(radiansToDegrees(1.0), 1.0 * 180 / std::numbers::pi);
}

}  // namespace
}  // namespace halvane
