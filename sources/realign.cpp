/*
 * Makes a line start with "$".
 */
#include "sources/realign.h"

namespace halvane {

std::string_view realignOnFirstDollar(std::string_view line, std::string &scratch) {
  const auto dollar = line.find('$');
  if (dollar != std::string_view::npos) return line.substr(dollar);
  // "GPGGA" becomes "$GPGGA"; the returned view points into scratch, so it lasts until scratch
  // changes.
  scratch.clear();
  scratch.push_back('$');
  scratch.append(line.data(), line.size());
  return scratch;
}

}  // namespace halvane
