/*
 * Cuts, replaces and escapes byte strings, keeping nothing between calls. The searches take the
 * first match and treat an empty marker apart, since find would report it at index 0. Results are
 * new strings, except from withoutLeadingZeros, whose view lasts only as long as the caller's
 * bytes.
 */
#include "nmea/calchaine.h"

#include <algorithm>

namespace halvane {

bool isNumericText(std::string_view text) {
  for (char c : text) {
    // An 'E' fails too, so "1E3", which realToText can write, is not numeric here.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  }
  return true;
}

std::string replaceFirst(std::string_view text, std::string_view marker,
                         std::string_view replacement) {
  if (marker.empty()) return std::string(text);
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return std::string(text);
  std::string result;
  // The marker was found, so the text is at least as long and this unsigned subtraction cannot
  // wrap.
  result.reserve(text.size() - marker.size() + replacement.size());
  result.append(text.substr(0, at));
  result.append(replacement);
  result.append(text.substr(at + marker.size()));
  return result;
}

std::string replaceAll(std::string_view text, std::string_view marker,
                       std::string_view replacement) {
  if (text == marker) return std::string(replacement);
  std::string current(text);
  // An empty marker would be found at index 0 every time and the loop would not end.
  if (marker.empty()) return current;
  // Searching from the start each time is what lets a joint-formed occurrence be replaced.
  for (auto at = current.find(marker); at != std::string::npos; at = current.find(marker)) {
    // Taking "ab" out of "aabb" leaves "ab", which the next search finds, so the result is empty.
    current.replace(at, marker.size(), replacement);
  }
  return current;
}

std::string asciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char &c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string textBefore(std::string_view text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string_view::npos || marker.empty()) return {};
  return std::string(text.substr(0, at));
}

std::string textAfter(std::string_view text, std::string_view marker) {
  const auto at = marker.empty() ? std::string_view::npos : text.find(marker);
  if (at != std::string_view::npos) return std::string(text.substr(at + marker.size()));
  // With "abc" absent from "vwxyz", from is 2 and the result is "xyz".
  const std::size_t from = marker.size() <= 1 ? 0 : marker.size() - 1;
  // substr throws when it starts beyond the end, so short texts leave here.
  if (from >= text.size()) return {};
  return std::string(text.substr(from));
}

std::string firstChar(std::string_view text) { return std::string(text.substr(0, 1)); }

std::string withoutFirstChar(std::string_view text) {
  return text.size() <= 1 ? std::string() : std::string(text.substr(1));
}

std::string stripLeadingZeros(std::string_view text) {
  return std::string(withoutLeadingZeros(text));
}

// In "005.2" the '.' is at index 3 and two zeros go, giving "5.2". The '.' itself stops the loop,
// so "00.5" gives ".5".
std::string_view withoutLeadingZeros(std::string_view text) {
  if (text == "0.00" || text == "0") return text;
  const auto dot = text.find('.');
  // Position 3 or later, counted from 1, is index 2 or later.
  if (dot == std::string_view::npos || dot < 2) return text;
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  return text;
}

bool holdsControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), isControlByte);
}

std::string escapeControlBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (isControlByte(c)) {
      const auto byte = static_cast<unsigned char>(c);
      escaped += "\\x";
      // A line feed, 0x0A, becomes \x0A. Backslashes already in the text are not doubled, so the
      // result cannot be reliably turned back.
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace halvane
