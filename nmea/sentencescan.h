// The byte scanning under the sentence decoder: the checksum pass and the fields of a sentence,
// read eight bytes at a time where the machine allows it. The decoder uses this, and the line
// reader its exact test of eight bytes where it has no 16-byte registers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace halvane::scan {

// Eight bytes at a time (little-endian words): the lowest flagged byte of these masks is
// exactly the first byte that matches; bytes above it may be flagged wrongly and are not used.
constexpr bool kWordAtATime = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

inline std::uint64_t loadWord(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Flags the bytes equal to c.
inline std::uint64_t bytesEqual(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & kHighs;
}

// Flags the bytes of code 32 or below.
inline std::uint64_t bytesBlank(std::uint64_t word) { return (word - kOnes * 33) & ~word & kHighs; }

inline int firstFlagged(std::uint64_t mask) { return std::countr_zero(mask) / 8; }

// One bit per byte equal to c, bit i for byte i, exact for every byte.
inline unsigned exactBytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kLows = ~kHighs;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  const std::uint64_t zero = ~(((x & kLows) + kLows) | x) & kHighs;  // high bit of each 0 byte
  return static_cast<unsigned>(((zero >> 7) * 0x0102040810204080u) >> 56);
}

// The commas of [from, to) as bits, bit i for from[i]; to - from is at most 64 and the
// sentence, which ends at end, holds at least 8 bytes from its start at or before from.
inline std::uint64_t commaBits(const char *from, const char *to, const char *end) {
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

// Where the checksum pass can give the commas of a sentence at once: its first 128 bytes.
constexpr std::ptrdiff_t kCommaBitsReach = 128;

// What the checksum pass learns on its way: where the '*' is, whether a blank (a byte of
// code 32 or below) comes before it, and, when none does and the '*' stands within the first
// kCommaBitsReach bytes, every comma before it: bit i of commas[i / 64] for byte i.
struct ChecksumScan {
  const char *star = nullptr;
  bool blankBeforeStar = true;
  bool commasKnown = false;
  std::uint64_t commas[2] = {0, 0};
};

// The checksum rule of sentenceChecksumOk; when it passes, scan tells where the '*'
// stands, whether a blank comes before it and, where it can, where the commas are.
bool checkSentence(std::string_view sentence, ChecksumScan &scan);

inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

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
    findCommas();
  }

  // The fields of a sentence whose checksum pass found its commas already.
  SentenceFields(std::string_view s, const ChecksumScan &scan)
      : p_(s.data()), end_(s.data() + s.size()) {
    if (scan.commasKnown) {
      commasOnlyUpTo_ = scan.star;
      commaBits_ = scan.commas[0];
      moreBits_ = scan.commas[1];
      bitsFrom_ = p_;
      haveBits_ = true;
    } else {
      commasOnlyUpTo_ = scan.blankBeforeStar ? p_ : scan.star;
      findCommas();
    }
  }

  // The next field, or false when the sentence has no more. Inlined into each handler: the
  // call would cost as much as reading a short field.
  [[gnu::always_inline]] bool next(std::string_view &field) {
    if (haveBits_) {
      // Every comma before the '*' is among the bits: the usual field ends at the next one.
      if (commaBits_ != 0 || takeMoreBits()) {
        const char *const comma = bitsFrom_ + std::countr_zero(commaBits_);
        commaBits_ &= commaBits_ - 1;
        field = std::string_view(p_, static_cast<std::size_t>(comma - p_));
        p_ = comma + 1;
        return true;
      }
    } else if (p_ < commasOnlyUpTo_) {
      if (const char *const comma = findComma(p_)) {
        field = std::string_view(p_, static_cast<std::size_t>(comma - p_));
        p_ = comma + 1;
        return true;
      }
    }
    return nextAfterTheCommas(field);
  }

  // The first character of the next field (0 when the field is empty), for a handler that
  // needs no more of that field and reads none after it: the fields are left where they are.
  // False when the sentence has no more fields.
  [[gnu::always_inline]] bool firstOfNext(char &first) {
    if (haveBits_ && commaBits_ == 0 && moreBits_ == 0 && !emptyLast_) {
      // The usual last field, after the last comma before the '*': no need to find its end.
      if (p_ == end_) return false;
      first = isBlank(*p_) || *p_ == ',' ? '\0' : *p_;
      return true;
    }
    std::string_view field;
    if (!next(field)) return false;
    first = field.empty() ? '\0' : field.front();
    return true;
  }

  // Skips `count` fields; false when the sentence ends first.
  [[gnu::always_inline]] bool skip(int count) {
    if (haveBits_ && count > 0) {
      // The fields end at the next `count` commas, when the bits hold that many: the first
      // count - 1 of them are passed over. Walked bit by bit rather than counted first, since
      // a machine without a popcount instruction counts the bits through a library call.
      std::uint64_t bits = commaBits_;
      for (int i = 1; i < count && bits != 0; ++i) bits &= bits - 1;
      if (bits != 0) {
        p_ = bitsFrom_ + std::countr_zero(bits) + 1;
        commaBits_ = bits & (bits - 1);
        return true;
      }
    }
    std::string_view ignored;
    for (int i = 0; i < count; ++i) {
      if (!next(ignored)) return false;
    }
    return true;
  }

 private:
  // The bits of the commas of bytes 64 to 127, once those of the first 64 are used up.
  bool takeMoreBits() {
    if (moreBits_ == 0) return false;
    commaBits_ = moreBits_;
    moreBits_ = 0;
    bitsFrom_ += 64;
    return true;
  }

  // The next field once no comma before commasOnlyUpTo_ is left: the field up to the next
  // comma or blank, the blanks after it passed over.
  bool nextAfterTheCommas(std::string_view &field) {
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

  // Past the leading blanks; the commas up to commasOnlyUpTo_ as bits, when they are few.
  void findCommas() {
    const char *const start = p_;
    skipBlanks();
    if constexpr (kWordAtATime) {
      if (p_ == start && commasOnlyUpTo_ - p_ <= 64 && end_ - p_ >= 8) {
        commaBits_ = commaBits(p_, commasOnlyUpTo_, end_);
        bitsFrom_ = p_;
        haveBits_ = true;
      }
    }
  }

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
  const char *commasOnlyUpTo_ = nullptr;
  // The commas from p_ up to commasOnlyUpTo_, as bits counted from bitsFrom_, once found;
  // moreBits_ those of the 64 bytes after the first 64.
  std::uint64_t commaBits_ = 0;
  std::uint64_t moreBits_ = 0;
  const char *bitsFrom_ = nullptr;
  bool haveBits_ = false;
  bool emptyLast_ = false;  // a comma ended the sentence: one empty field is still to come
};

}  // namespace halvane::scan
