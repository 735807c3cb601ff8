#include "nmea/replaysource.h"

#include "nmea/replayreader.h"

namespace halvane {

bool ReplaySource::open(const std::filesystem::path &path) {
  if (file_.is_open()) file_.close();
  file_.clear();
  skipping_ = false;
  file_.open(path, std::ios::binary);
  if (!file_.is_open()) {
    replayActive_ = false;
    finished_ = true;
    return false;
  }
  replayActive_ = true;
  finished_ = file_.rdbuf()->sgetc() == std::char_traits<char>::eof();
  return true;
}

std::optional<std::string_view> ReplaySource::nextLine() {
  if (finished_ || !file_.is_open()) return std::nullopt;
  std::streambuf &buffer = *file_.rdbuf();
  using Traits = std::char_traits<char>;
  if (Traits::eq_int_type(buffer.sgetc(), Traits::eof())) {
    finished_ = true;
    return std::nullopt;
  }
  line_.clear();
  bool ended = false;
  for (;;) {
    const auto c = buffer.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof()) || Traits::to_char_type(c) == '\n') {
      ended = true;  // also a last line without a line end
      break;
    }
    // Room for the longest line and its carriage return; beyond that the line is too long.
    if (line_.size() > kMaxLineLength) break;
    line_.push_back(Traits::to_char_type(c));
  }
  if (!ended) {
    // Past the bound without a line end: this line and the rest of it up to its line feed
    // are skipped, one bounded piece per tick.
    skipping_ = true;
    return std::nullopt;
  }
  if (skipping_) {
    skipping_ = false;
    return std::nullopt;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (line_.size() > kMaxLineLength) return std::nullopt;
  return realignOnDollar(line_, scratch_);
}

bool ReplaySource::close() {
  const bool wasOpen = file_.is_open();
  if (wasOpen) file_.close();
  file_.clear();
  replayActive_ = false;
  finished_ = true;
  skipping_ = false;
  return wasOpen;
}

}  // namespace halvane
