/*
 * Converts text between Windows-1252 and UTF-8 in both directions, with a question mark for a
 * character that has no byte.
 */
#include <gtest/gtest.h>

#include "nmea/windows1252.h"

namespace halvane {
namespace {

TEST(Windows1252, RoundTripsEveryByteAndMarksWhatItCannotHold) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Windows-1252 assigns no character to a few bytes, such as 0x81, yet these must survive too.
  EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);

  EXPECT_EQ(windows1252ToUtf8("24\xB0"), "24\u00B0");
  EXPECT_EQ(windows1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(utf8ToWindows1252("Cap\u00E9 \u20AC"), "Cap\xE9 \x80");
  EXPECT_EQ(utf8ToWindows1252("\u4E2D"), "?");
  EXPECT_EQ(utf8ToWindows1252("a\xC3"), "a?");  // truncated sequence
  EXPECT_TRUE(fitsWindows1252("R\u00E9el"));
  EXPECT_FALSE(fitsWindows1252("\u4E2D"));
}

}  // namespace
}  // namespace halvane
