#include "nmea/sentencescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/sentences.h"

namespace halvane::scan {
namespace {

// The checksum rule, one byte at a time: the exclusive-or of the bytes after the first one up to
// the first '*', against the two hexadecimal digits after it.
struct Expected {
  bool ok = false;
  std::size_t star = 0;
  bool blank = false;
};

Expected checkedByteByByte(std::string_view s) {
  Expected expected;
  const std::size_t star = s.find('*');
  if (s.size() < 3 || star == std::string_view::npos || s.size() - star < 3) return expected;
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex(s[star + 1]) < 0 || hex(s[star + 2]) < 0) return expected;
  unsigned sum = 0;
  for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
  for (std::size_t i = 0; i < star; ++i) {
    expected.blank = expected.blank || static_cast<unsigned char>(s[i]) <= 32;
  }
  expected.star = star;
  expected.ok = sum == static_cast<unsigned>(hex(s[star + 1]) * 16 + hex(s[star + 2]));
  return expected;
}

std::vector<std::string_view> fieldsOf(SentenceFields fields) {
  std::vector<std::string_view> all;
  std::string_view field;
  while (fields.next(field)) all.push_back(field);
  return all;
}

// Random sentences of 0 to 160 bytes of commas, stars, blanks, digits and letters, most of them
// given their right checksum: the checksum pass gives what the byte-by-byte rule gives, and the
// fields read with the commas it found are those read without them, comma by comma.
TEST(SentenceScan, TheChecksumPassAndItsCommasAgreeWithTheByteByByteReading) {
  std::mt19937_64 random(19);
  const std::string alphabet = ",,,,***  \t\r\n\x01\x80\xff$0123456789ABCDEFabcNR.-";
  std::vector<std::string> sentences = {
      "$IIMWV,214.8,R,12.5,N,A*04",
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "*00",
      "$*00",
      "$A*B*41",
  };
  for (int i = 0; i < 40000; ++i) {
    std::string body;
    const auto length = random() % 150;
    for (std::size_t j = 0; j < length; ++j) {
      body.push_back(alphabet[random() % alphabet.size()]);
    }
    switch (random() % 4) {
      case 0:
        sentences.push_back("$" + body);
        break;
      case 1:
        sentences.push_back(halvane::testing::withChecksum(body) + "\r\n");
        break;
      default: {
        // Commas and digits only, as real sentences are, up to the '*'.
        std::string plain;
        for (const char c : body) plain.push_back(c == ' ' || c == '*' ? ',' : c > 32 ? c : '5');
        sentences.push_back(halvane::testing::withChecksum(plain));
      }
    }
  }
  int passed = 0;
  int withCommas = 0;
  for (const std::string &sentence : sentences) {
    SCOPED_TRACE(sentence);
    const Expected expected = checkedByteByByte(sentence);
    ChecksumScan scan;
    ASSERT_EQ(checkSentence(sentence, scan), expected.ok);
    if (!expected.ok) continue;
    ++passed;
    ASSERT_EQ(scan.star - sentence.data(), static_cast<std::ptrdiff_t>(expected.star));
    ASSERT_EQ(scan.blankBeforeStar, expected.blank);
    if (scan.commasKnown) ++withCommas;
    const auto byComma = fieldsOf(SentenceFields(sentence, sentence.data()));
    ASSERT_EQ(fieldsOf(SentenceFields(sentence, scan)), byComma);
    ASSERT_EQ(fieldsOf(SentenceFields(sentence, expected.blank ? sentence.data() : scan.star)),
              byComma);
    // Fields skipped, then the one after them.
    for (const std::size_t skipped : {1u, 2u, 5u}) {
      SentenceFields fields(sentence, scan);
      ASSERT_EQ(fields.skip(static_cast<int>(skipped)), byComma.size() >= skipped) << skipped;
      std::string_view field;
      if (byComma.size() > skipped) {
        ASSERT_TRUE(fields.next(field));
        ASSERT_EQ(field, byComma[skipped]) << skipped;
      }
    }
  }
  // Both ways were taken often.
  EXPECT_GT(passed, 20000);
  EXPECT_GT(withCommas, 10000);
}

}  // namespace
}  // namespace halvane::scan
