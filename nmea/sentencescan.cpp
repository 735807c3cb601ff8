#include "nmea/sentencescan.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether the two digits after the '*' are the checksum computed; then the scan is filled in.
bool checksumMatches(const char *star, const char *end, unsigned computed, bool blank,
                     ChecksumScan &scan) {
  // The two checksum digits must follow the '*'.
  if (star == nullptr || end - star < 3) return false;
  const int high = hexDigit(star[1]);
  const int low = hexDigit(star[2]);
  if (high < 0 || low < 0) return false;
  scan.star = star;
  scan.blankBeforeStar = blank;
  return static_cast<unsigned>(high * 16 + low) == computed;
}

#if defined(__SSE2__)

// 16 bytes of 0xFF then 16 of 0: loaded from kFirstBytes + 16 - n, the first n bytes set.
alignas(16) constexpr unsigned char kFirstBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__m128i firstBytes(int n) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(kFirstBytes + 16 - n));
}

// The checksum pass sixteen bytes at a time, for a sentence of 16 bytes or more: the same
// pass that sums the bytes finds the blanks and the commas before the '*', as bit masks.
bool checkSentenceSixteenAtATime(std::string_view sentence, ChecksumScan &scan) {
  const char *const begin = sentence.data();
  const char *const end = begin + sentence.size();
  const __m128i stars = _mm_set1_epi8('*');
  const __m128i commas = _mm_set1_epi8(',');
  const __m128i space = _mm_set1_epi8(' ');
  // Bytes of code 32 or below: those the unsigned minimum with 32 leaves unchanged.
  const auto blanksOf = [space](__m128i bytes) {
    return _mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes);
  };
  const auto maskOf = [](__m128i matches) {
    return static_cast<unsigned>(_mm_movemask_epi8(matches));
  };
  __m128i sum = _mm_setzero_si128();
  __m128i blanks = _mm_setzero_si128();
  std::uint64_t low = 0;   // the commas of bytes 0..63
  std::uint64_t high = 0;  // and of bytes 64..127
  const auto addCommas = [&low, &high](std::ptrdiff_t offset, unsigned found) {
    if (offset < 64) {
      low |= std::uint64_t{found} << offset;
    } else if (offset < kCommaBitsReach) {
      high |= std::uint64_t{found} << (offset - 64);
    }
  };
  // The whole blocks before the one that holds the '*'.
  const char *p = begin;
  __m128i bytes;
  unsigned starMask = 0;
  for (; end - p >= 16; p += 16) {
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    starMask = maskOf(_mm_cmpeq_epi8(bytes, stars));
    if (starMask != 0) break;
    sum = _mm_xor_si128(sum, bytes);
    blanks = _mm_or_si128(blanks, blanksOf(bytes));
    addCommas(p - begin, maskOf(_mm_cmpeq_epi8(bytes, commas)));
  }
  // The block that holds it: a whole one, or the last 16 bytes of the sentence with the first
  // `skipped` of them, seen already, left out.
  int skipped = 0;
  if (starMask == 0) {
    if (p == end) return false;
    skipped = static_cast<int>(16 - (end - p));
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 16));
    starMask = maskOf(_mm_cmpeq_epi8(bytes, stars)) >> skipped;
    if (starMask == 0) return false;
  }
  const int count = std::countr_zero(starMask);  // bytes from p before the '*'
  const unsigned kept = (1u << count) - 1;
  const __m128i counted = _mm_andnot_si128(firstBytes(skipped), firstBytes(skipped + count));
  sum = _mm_xor_si128(sum, _mm_and_si128(bytes, counted));
  const bool blank = maskOf(blanks) != 0 || ((maskOf(blanksOf(bytes)) >> skipped) & kept) != 0;
  addCommas(p - begin, (maskOf(_mm_cmpeq_epi8(bytes, commas)) >> skipped) & kept);
  const char *const star = p + count;
  sum = _mm_xor_si128(sum, _mm_srli_si128(sum, 8));
  sum = _mm_xor_si128(sum, _mm_srli_si128(sum, 4));
  sum = _mm_xor_si128(sum, _mm_srli_si128(sum, 2));
  sum = _mm_xor_si128(sum, _mm_srli_si128(sum, 1));
  unsigned computed = static_cast<unsigned>(_mm_cvtsi128_si32(sum)) & 0xFF;
  // The sum took in the first byte, which never counts.
  if (star != begin) computed ^= static_cast<unsigned char>(*begin);
  if (!checksumMatches(star, end, computed, blank, scan)) return false;
  scan.commasKnown = !blank && star - begin <= kCommaBitsReach;
  // Both halves in one store: the decoder reads them back at once, a few steps later, as one
  // 16-byte load, which two 8-byte stores still on their way to memory could not hand on
  // (the load would wait for both to land).
  _mm_storeu_si128(reinterpret_cast<__m128i *>(scan.commas),
                   _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
  return true;
}

#endif

// The checksum pass eight bytes at a time, for a sentence of any length (and the only one
// where the machine has no 16-byte registers). Out of line, so that its registers do not
// weigh on the usual pass.
[[gnu::noinline]] bool checkSentenceWords(std::string_view sentence, ChecksumScan &scan) {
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
  return checksumMatches(star, end, computed, blank, scan);
}

}  // namespace

bool checkSentence(std::string_view sentence, ChecksumScan &scan) {
  if (sentence.size() < 3) return false;
#if defined(__SSE2__)
  if (sentence.size() >= 16) return checkSentenceSixteenAtATime(sentence, scan);
#endif
  return checkSentenceWords(sentence, scan);
}

}  // namespace halvane::scan
