/*
 * Passes on or drops each line piece by piece, holding no bytes back between calls.
 */
#include "sources/gpsdstream.h"

namespace halvane {

void GpsdStream::feed(std::string_view bytes, std::string &kept) {
  while (!bytes.empty()) {
    // Decided once per line, so a later piece that begins with "{" stays Kept.
    if (state_ == State::LineStart) state_ = bytes.front() == '{' ? State::Json : State::Kept;
    const auto end = bytes.find('\n');
    const std::size_t take = end == std::string_view::npos ? bytes.size() : end + 1;
    if (state_ == State::Kept) kept.append(bytes.substr(0, take));
    if (end != std::string_view::npos) state_ = State::LineStart;
    bytes.remove_prefix(take);
  }
}

}  // namespace halvane
