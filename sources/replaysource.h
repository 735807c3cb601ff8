// A recorded sentence file read back one line per replay tick.
//
// The file is streamed through a LineReader, never read whole, so a log of any size costs one
// buffer of memory. Lines end with CR LF or LF alone; a last line without a line end is still a
// line. A line longer than LineReader::kMaxLineLength is cut to that length, and the rest of it
// is dropped at most one such length per tick, so neither memory nor the time of one tick
// grows with a broken file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sources/linereader.h"

namespace halvane {

class ReplaySource {
 public:
  // Opens the file for reading, closing one already open. On success the replay is active and
  // finished exactly when the file is empty; a file that cannot be opened leaves the replay
  // inactive and finished, so no tick reads anything. Returns whether the file opened.
  bool open(const std::filesystem::path &path);

  // One replay tick: the next line, realigned on its first "$" (or with a "$" put in front
  // when it holds none). Nothing when the replay is finished, when the end of the file is
  // reached (which sets finished), or while the rest of a too long line is being dropped. The
  // text stays valid until the next call.
  std::optional<std::string_view> nextLine();

  // Closes the file: the replay is then inactive and finished. Returns false when no file was
  // open.
  bool close();

  bool isOpen() const { return file_ != nullptr; }
  bool replayActive() const { return replayActive_; }
  bool finished() const { return finished_; }

 private:
  std::unique_ptr<FileByteSource> file_;
  std::unique_ptr<LineReader> lines_;
  std::string scratch_;
  bool replayActive_ = false;
  bool finished_ = true;
};

}  // namespace halvane
