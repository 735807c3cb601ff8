// Conversion between the program's UTF-8 strings and the Windows-1252 bytes of its files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace halvane {

// Bytes read from a file to UTF-8. The five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) are kept as the control characters of the same code.
std::string windows1252ToUtf8(std::string_view bytes);

// UTF-8 to the bytes written to a file. A character that Windows-1252 cannot hold, and any
// malformed UTF-8 sequence, becomes '?'.
std::string utf8ToWindows1252(std::string_view text);

// True when every character of the UTF-8 text has a Windows-1252 byte, so that it survives a
// round trip through a file.
bool fitsWindows1252(std::string_view text);

// A path from, and back to, the program's UTF-8 text, whatever the system's own encoding of
// file names.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path &path);

}  // namespace halvane
