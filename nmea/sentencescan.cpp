#include "nmea/sentencescan.h"

#include <array>
#include <cstdint>

namespace halvane::scan {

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

}  // namespace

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

}  // namespace halvane::scan
