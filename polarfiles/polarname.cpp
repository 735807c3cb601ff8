#include "polarfiles/polarname.h"

namespace halvane {

std::optional<std::string> polarNameProblem(std::string_view name) {
  if (name.empty()) return "The polar name is empty.";
  if (name == "." || name == "..")
    return "The polar name \"" + std::string(name) + "\" is not a file name.";
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\') {
      return "The polar name \"" + std::string(name) + "\" holds a folder separator ('/' or '\\').";
    }
    if (byte < 0x20 || byte == 0x7F) return "The polar name holds a control character.";
  }
  return std::nullopt;
}

}  // namespace halvane
