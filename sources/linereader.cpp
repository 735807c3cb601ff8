#include "sources/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace halvane {

FileByteSource::FileByteSource(const std::filesystem::path &path)
    : file_(std::fopen(path.c_str(), "rb")) {}

std::size_t FileByteSource::read(char *buffer, std::size_t size) {
  if (!file_) return 0;
  const std::size_t count = std::fread(buffer, 1, size, file_.get());
  if (count == 0 && std::ferror(file_.get())) error_ = std::strerror(errno);
  return count;
}

LineReader::LineReader(ByteSource &source, Limits limits)
    : source_(source),
      limits_{std::max<std::size_t>(limits.maxLineLength, 1),
              std::max<std::size_t>(limits.readSize, 1)},
      // Room for a whole line of the longest length with its CR LF, and one read behind it.
      capacity_(limits_.maxLineLength + 2 + limits_.readSize),
      // Left uninitialised: the pages a short-lined input never reaches are never touched.
      buffer_(source.inPlace() ? nullptr : new char[capacity_]),
      data_(buffer_.get()) {}

bool LineReader::nextFromSource(std::string_view &line) {
  Step step;
  while ((step = this->step(line, static_cast<std::size_t>(-1))) == Step::Pending) {}
  return step == Step::Line;
}

LineReader::Step LineReader::step(std::string_view &line, std::size_t dropBudget) {
  std::size_t dropped = 0;
  for (;;) {
    if (dropping_) {
      const char *const buffer = data_;
      const auto *lf = static_cast<const char *>(std::memchr(buffer + begin_, '\n', end_ - begin_));
      if (lf != nullptr) {
        // The search for line ends starts again after this one.
        begin_ = scanned_ = static_cast<std::size_t>(lf - buffer) + 1;
        lineFeeds_ = 0;
        dropping_ = false;
        continue;
      }
      dropped += end_ - begin_;
      begin_ = scanned_ = end_;  // all of it passed over
      if (ended_) {
        dropping_ = false;
        return Step::End;
      }
      if (dropped > dropBudget) return Step::Pending;
      fill();
      continue;
    }
    if (lineInBuffer(line)) return Step::Line;
    // No line end among the bytes read.
    const std::size_t pending = end_ - begin_;
    if (ended_) {
      if (pending == 0) return Step::End;
      // A last line without a line end keeps a CR of its own.
      line = cut(begin_, pending);
      begin_ = scanned_ = end_;
      return Step::Line;
    }
    if (pending >= limits_.maxLineLength + 2) {
      // Even with a CR before its LF, this line is longer than the limit.
      line = cut(begin_, pending);
      begin_ = scanned_ = end_;
      dropping_ = true;
      return Step::Line;
    }
    fill();
  }
}

void LineReader::fill() {
  if (!buffer_) {
    fillInPlace();
    return;
  }
  char *const buffer = buffer_.get();
  if (begin_ > 0) {
    // Only the start of an unfinished line is kept, at the front, so the buffer's working set
    // stays one read long.
    const std::size_t pending = end_ - begin_;
    std::memmove(buffer, buffer + begin_, pending);
    scanned_ -= begin_;  // the LFs are all used up (lineFeeds_ is 0) whenever more is read
    end_ = pending;
    begin_ = 0;
  }
  const std::size_t room = std::min(limits_.readSize, capacity_ - end_);
  const std::size_t count = source_.read(buffer + end_, room);
  if (count == 0) {
    ended_ = true;
  } else {
    end_ += std::min(count, room);
  }
}

void LineReader::fillInPlace() {
  // The view starts at the unfinished line and holds enough for the longest line with its CR
  // LF and one read's worth more, as the buffer would.
  const std::uint64_t from = base_ + begin_;
  const std::size_t pending = end_ - begin_;
  const std::string_view bytes = source_.view(from, limits_.maxLineLength + 2 + limits_.readSize);
  scanned_ -= begin_;  // the LFs are all used up (lineFeeds_ is 0) whenever more is read
  begin_ = 0;
  base_ = from;
  // A view no longer than the unfinished line ends the input; it may even be shorter, when
  // the file was cut meanwhile.
  ended_ = bytes.size() <= pending;
  if (!bytes.empty()) data_ = bytes.data();
  end_ = bytes.size();
  scanned_ = std::min(scanned_, end_);
}

bool LineReader::atEnd() {
  if (dropping_) return false;  // told by the next step()
  if (begin_ == end_ && !ended_) fill();
  return begin_ == end_ && ended_;
}

}  // namespace halvane
