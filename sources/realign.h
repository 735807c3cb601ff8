// A received or replayed line cleaned before the checksum gate and the decoder: realigned on
// its first "$".
#pragma once

#include <string>
#include <string_view>

namespace halvane {

// realignOnDollar for a line that does not start with "$".
std::string_view realignOnFirstDollar(std::string_view line, std::string &scratch);

// A line that does not start with "$" is realigned on its first "$", or gets a "$" in front
// when it holds none, the way a replayed or received line is cleaned before decoding.
inline std::string_view realignOnDollar(std::string_view line, std::string &scratch) {
  if (!line.empty() && line.front() == '$') return line;
  return realignOnFirstDollar(line, scratch);
}

}  // namespace halvane
