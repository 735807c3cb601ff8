/*
 * Cuts a text into views of its lines, copying nothing, by moving one position forward.
 */
#include "sources/linesplitter.h"

namespace halvane {

bool LineSplitter::next(std::string_view &line) {
  if (position_ >= text_.size()) return false;
  const auto lf = text_.find('\n', position_);
  const std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
  line = text_.substr(position_, end - position_);
  // Without an LF the CR stays: a last "a\r" is returned whole.
  if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  position_ = lf == std::string_view::npos ? text_.size() : lf + 1;
  return true;
}

}  // namespace halvane
