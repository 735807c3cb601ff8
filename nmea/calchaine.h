// Text helpers shared by the whole program.
//
// Texts are byte strings. Positions in the rules below count from 1, the way the rest of the
// program talks about them; the functions themselves take and return ordinary std::string.
#pragma once

#include <string>
#include <string_view>

namespace halvane {

// True when every character is a digit, '.' or '-'; the empty text is numeric. The test is
// per character only, so "-", ".." and "1.2.3" pass here and fail later in textToReal.
bool isNumericText(std::string_view text);

// The text with the first occurrence of marker replaced; unchanged when the marker is absent
// or empty.
std::string replaceFirst(std::string_view text, std::string_view marker,
                         std::string_view replacement);

// Replaces occurrences one at a time, always searching again from the start, so an occurrence
// formed across the joint of a replacement is replaced too. The replacement must not contain
// the marker. A text equal to the marker gives the replacement.
std::string replaceAll(std::string_view text, std::string_view marker,
                       std::string_view replacement);

// The text with the letters A to Z made a to z, every other byte as it is.
std::string asciiLowerCase(std::string_view text);

// The characters before the first occurrence of marker; empty when it does not occur.
std::string textBefore(std::string_view text, std::string_view marker);

// The characters after the first occurrence of marker. When the marker does not occur, the
// text from position L on, L being the marker's length (position 1 when L is 0 or 1): so an
// absent "Polaire" drops the first six characters. Stored names rely on this.
std::string textAfter(std::string_view text, std::string_view marker);

// The first character, or the empty text.
std::string firstChar(std::string_view text);

// Everything from the second character on.
std::string withoutFirstChar(std::string_view text);

// Removes leading '0's from a boat speed such as "005.2" when its first '.' stands at position
// 3 or later; "0.00", "0", "0.5" and texts without '.' come back unchanged.
std::string stripLeadingZeros(std::string_view text);

// The same text as a view into `text`, of which it is always the end: for a caller that copies
// it into a string it already has.
std::string_view withoutLeadingZeros(std::string_view text);

// A control byte: below 0x20, or 0x7F (DEL).
inline bool isControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Whether the text holds a control byte anywhere.
bool holdsControlByte(std::string_view text);

// The text with every control byte (isControlByte) written as \xNN (two upper-case
// hexadecimal digits), so that a name shown in a message can neither move a terminal's
// cursor nor break the message's line.
std::string escapeControlBytes(std::string_view text);

}  // namespace halvane
