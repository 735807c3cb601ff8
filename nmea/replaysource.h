// A recorded sentence file read back one line per replay tick.
//
// The file is streamed, never read whole, so a log of any size costs one line of memory. Lines
// end with CR LF or LF alone; a last line without a line end is still a line. A line longer
// than kMaxLineLength bytes is no sentence: it is skipped, and each tick reads at most that
// many bytes of it, so neither memory nor the time of one tick grows with a broken file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

class ReplaySource {
 public:
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  // Opens the file for reading, closing one already open. On success the replay is active and
  // finished exactly when the file is empty; a file that cannot be opened leaves the replay
  // inactive and finished, so no tick reads anything. Returns whether the file opened.
  bool open(const std::filesystem::path &path);

  // One replay tick: the next line, realigned on its first "$" (or with a "$" put in front
  // when it holds none). Nothing when the replay is finished, when the end of the file is
  // reached (which sets finished), or while a too long line is being skipped. The text stays
  // valid until the next call.
  std::optional<std::string_view> nextLine();

  // Closes the file: the replay is then inactive and finished. Returns false when no file was
  // open.
  bool close();

  bool isOpen() const { return file_.is_open(); }
  bool replayActive() const { return replayActive_; }
  bool finished() const { return finished_; }

 private:
  std::ifstream file_;
  std::string line_;
  std::string scratch_;
  bool replayActive_ = false;
  bool finished_ = true;
  bool skipping_ = false;  // inside a too long line, reading on to its line feed
};

}  // namespace halvane
