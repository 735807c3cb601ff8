// Splitting a recorded sentence file into lines, as the replay reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halvane {

// Walks a file's contents line by line. Lines end with LF or CR LF; a lone CR belongs to its
// line. A last line without a line end is still a line; an empty file has none.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text) : text_(text) {}

  // The next line without its line end, or false at the end of the text.
  bool next(std::string_view &line);

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// realignOnDollar for a line that does not start with "$".
std::string_view realignOnFirstDollar(std::string_view line, std::string &scratch);

// A line that does not start with "$" is realigned on its first "$", or gets a "$" in front
// when it holds none, the way a replayed or received line is cleaned before decoding.
inline std::string_view realignOnDollar(std::string_view line, std::string &scratch) {
  if (!line.empty() && line.front() == '$') return line;
  return realignOnFirstDollar(line, scratch);
}

}  // namespace halvane
