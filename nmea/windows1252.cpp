/*
 * Converts text between UTF-8 and Windows-1252 one character at a time, with a Unicode code point
 * as the middle step. Towards UTF-8 a byte goes through codePointOf and appendUtf8; the other way
 * nextCodePoint decodes and byteOf finds the byte. utf8ToWindows1252 and fitsWindows1252 share
 * those last two, so a text that fits is one that converts without a substituted '?'.
 */
#include "nmea/windows1252.h"

#include <array>
#include <cstdint>

namespace halvane {

namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t codePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int byteOf(char32_t cp) {
  // Code points 0x80..0x9F are left to the table search: U+0081 finds itself there, while U+0080
  // gets -1 because its byte belongs to U+20AC.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Three bytes are enough here, as the largest code point in the table is 0x2122. U+20AC becomes E2
// 82 AC.
void appendUtf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 character at text[i], advancing i; -1 for a malformed sequence.
std::int32_t nextCodePoint(std::string_view text, std::size_t &i) {
  // Needs i < text.size(). At least this byte is consumed even on failure, which is what lets the
  // callers' loops end.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  std::int32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return -1;
    const auto next = static_cast<unsigned char>(text[i]);
    // The offending byte stays unread and starts the next character: C3 41 converts to "?A".
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  static constexpr std::int32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values past Unicode's end and surrogates. C0 80 decodes to 0, below
  // the 0x80 a two-byte form must reach.
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t cp = nextCodePoint(text, i);
    const int byte = cp < 0 ? -1 : byteOf(static_cast<char32_t>(cp));
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

bool fitsWindows1252(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t cp = nextCodePoint(text, i);
    if (cp < 0 || byteOf(static_cast<char32_t>(cp)) < 0) return false;
  }
  return true;
}

std::filesystem::path pathFromUtf8(std::string_view text) {
  // A path built from char8_t text is read as UTF-8; plain char would be taken in the system's own
  // encoding.
  std::u8string bytes(text.size(), u8'\0');
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char8_t>(text[i]);
  return std::filesystem::path(bytes);
}

std::string pathToUtf8(const std::filesystem::path &path) {
  const std::u8string bytes = path.u8string();
  std::string text(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<char>(bytes[i]);
  return text;
}

}  // namespace halvane
