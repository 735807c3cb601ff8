// Splitting a recorded sentence file into lines, as the replay reads it.
#pragma once

#include <cstddef>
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

}  // namespace halvane
