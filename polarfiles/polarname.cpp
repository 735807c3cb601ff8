#include "polarfiles/polarname.h"

#include <array>
#include <cstddef>

#include "files/atomicfile.h"
#include "nmea/calchaine.h"

namespace halvane {

namespace {

// Bytes kept free below the host's name limit, for the temporary names of a save.
constexpr std::size_t kNameMargin = 32;
// The longest extension of a polar's files: ".pol".
constexpr std::size_t kLongestExtension = 4;

constexpr std::array<std::string_view, 4> kReservedDevices = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kReservedNumberedDevices = {"COM", "LPT"};

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upperAscii(text[i]) != upper[i]) return false;
  }
  return true;
}

// True when Windows takes the name for a device: the part before the first '.', without the
// blanks that end it, is one of the reserved names.
bool reservedOnWindows(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const std::string_view device : kReservedDevices) {
    if (equalsUpper(base, device)) return true;
  }
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    for (const std::string_view device : kReservedNumberedDevices) {
      if (equalsUpper(base.substr(0, 3), device)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> polarNameProblem(std::string_view name) {
  if (name.empty()) return "The polar name is empty.";
  if (name == "." || name == "..")
    return "The polar name \"" + std::string(name) + "\" is not a file name.";
  for (const char ch : name) {
    if (ch == '/' || ch == '\\') {
      return "The polar name \"" + std::string(name) + "\" holds a folder separator ('/' or '\\').";
    }
    if (isControlByte(ch)) return "The polar name holds a control character.";
  }
  return std::nullopt;
}

std::size_t longestNewPolarName() { return hostNameLimit() - kNameMargin - kLongestExtension; }

std::optional<std::string> newPolarNameProblem(std::string_view name) {
  if (auto problem = polarNameProblem(name)) return problem;
  if (name.size() > longestNewPolarName()) {
    return "The polar name is too long: " + std::to_string(name.size()) + " bytes, at most " +
           std::to_string(longestNewPolarName()) + ".";
  }
  if (reservedOnWindows(name)) {
    return "The polar name \"" + std::string(name) +
           "\" is a device name on Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9).";
  }
  return std::nullopt;
}

}  // namespace halvane
