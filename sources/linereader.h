// Reading sentence lines from any input in bounded memory: a file, standard input, a pipe.
//
// A LineReader pulls bytes from a ByteSource into one fixed buffer and hands on each line as a
// view into that buffer, without copying it. The bytes of a line that crosses the end of one
// read are kept for the next. Lines end exactly as the replay takes them: LF, or CR LF (the
// CR is dropped with the LF); a lone CR, a NUL or any other byte belongs to its line. A last
// line without a line end is still a line; an empty input has none.
//
// A line longer than maxLineLength bytes (1 MiB) is no sentence: its first maxLineLength bytes
// are handed on as the line and the rest is dropped up to the next line end, reading on in
// pieces of the buffer's size, so memory never grows with the input, even on /dev/zero.
// cutLines() counts such lines for one warning at the end.
//
// A live source hands on what has arrived: the reader asks it again only when no whole line
// is left in the buffer, so each line is passed on as soon as its line end arrives.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "nmea/sentencescan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace halvane {

namespace linebits {

// The line ends of one block of 64 bytes as bits, bit i set when p[i] is an LF: one mask for
// the next two lines or so, walked bit by bit, costs far less than a search for each line.
inline std::uint64_t lineFeedsOf64(const char *p) {
#if defined(__SSE2__)
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeeds)));
    bits |= std::uint64_t{found} << (16 * i);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  if constexpr (scan::kWordAtATime) {
    // Eight bytes at a time, with the decoder's exact test of each byte.
    for (int i = 0; i < 8; ++i) {
      bits |= std::uint64_t{scan::exactBytesEqual(scan::loadWord(p + 8 * i), '\n')} << (8 * i);
    }
  } else {
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t{p[i] == '\n'} << i;
  }
  return bits;
#endif
}

// The same for the `count` bytes (fewer than 64) at p; the bits above them are clear.
inline std::uint64_t lineFeedsOfFew(const char *p, std::size_t count) {
  char block[64] = {};
  std::memcpy(block, p, count);
  return lineFeedsOf64(block);
}

}  // namespace linebits

// Where a LineReader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads at most `size` bytes into `buffer` and returns how many were read; 0 only at the end
  // of the input or on a read error (then error() says why). A live source may wait until
  // something arrives, and then returns what is there rather than waiting for `size` bytes.
  virtual std::size_t read(char *buffer, std::size_t size) = 0;

  // Why the input ended early, or empty when it simply came to its end.
  virtual std::string error() const { return {}; }

  // A source that holds its bytes where the reader may look at them (a file mapped into
  // memory) says so here, once and for all; the reader then asks view() instead of read().
  virtual bool inPlace() const { return false; }
  // The input's bytes from `offset` (counted from its start) on: at least `wanted` of them
  // where the input has that many, else all the rest. The view stays valid until the next
  // call. A view that ends where the last one did, or before, ends the input, as a read of 0
  // does; error() then says whether it broke off.
  virtual std::string_view view(std::uint64_t offset, std::size_t wanted) {
    (void)offset;
    (void)wanted;
    return {};
  }
};

// A regular file read with the standard library, for sources that never wait (a file on a
// disk); not for pipes or terminals, which std::fread would wait on until its buffer is full.
class FileByteSource final : public ByteSource {
 public:
  // Opens the file for reading; isOpen() tells whether that worked.
  explicit FileByteSource(const std::filesystem::path &path);

  bool isOpen() const { return file_ != nullptr; }
  std::size_t read(char *buffer, std::size_t size) override;
  std::string error() const override { return error_; }

 private:
  struct Closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string error_;
};

class LineReader {
 public:
  static constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
  static constexpr std::size_t kReadSize = std::size_t{64} << 10;

  struct Limits {
    std::size_t maxLineLength = kMaxLineLength;  // longer lines are cut to this length
    std::size_t readSize = kReadSize;            // bytes asked of the source at a time
  };

  // Reads from `source`, which must outlive the reader. The buffer holds maxLineLength plus
  // readSize bytes (and a CR LF); only what a line needs of it is ever touched. A source that
  // holds its bytes in place is read through its views, with no buffer of the reader's: each
  // view asked for holds at least that many bytes past the start of the unfinished line.
  explicit LineReader(ByteSource &source) : LineReader(source, Limits{}) {}
  LineReader(ByteSource &source, Limits limits);

  // The next line, without its line end; false at the end of the input. The view stays valid
  // until the next call.
  bool next(std::string_view &line) {
    // The usual case, a whole line in the buffer, is decided here inline.
    if (!dropping_ && lineInBuffer(line)) return true;
    return nextFromSource(line);
  }

  enum class Step {
    Line,    // `line` holds the next line
    End,     // the input is over
    Pending  // dropping the rest of a cut line used up `dropBudget`: call again
  };

  // As next(), but while dropping the rest of a cut line, it gives up with Pending once more
  // than `dropBudget` bytes were dropped in this call. For a caller that must not spend more
  // than a bounded time per call (the window's replay tick).
  Step step(std::string_view &line, std::size_t dropBudget);

  // True when no byte is left to read: asks the source once when the buffer is empty, so it
  // waits on a live source. False while the rest of a cut line is being dropped.
  bool atEnd();

  // True when next() can hand on a line (or tell the end) without asking the source: a whole
  // line is among the bytes read, or the input has ended. A reader that batches lines hands
  // its batch on when this turns false, before it would wait on a live source.
  bool lineReady() {
    if (ended_ || dropping_) return ended_;
    if (lineFeeds_ != 0) return true;
    if (scanned_ < end_ && std::memchr(data_ + scanned_, '\n', end_ - scanned_) != nullptr) {
      return true;
    }
    scanned_ = end_;
    return false;
  }

  // Lines longer than maxLineLength, cut so far.
  std::size_t cutLines() const { return cutLines_; }

 private:
  // The next line among the bytes read, when a line end is among them: handed on (cut to
  // maxLineLength) and passed over. Otherwise false, the bytes read marked as holding no LF.
  // The line ends are found 64 bytes at a time, as bits, and taken one by one from the bits.
  bool lineInBuffer(std::string_view &line) {
    const char *const buffer = data_;
    while (lineFeeds_ == 0) {
      if (scanned_ == end_) return false;
      const std::size_t count = end_ - scanned_;
      lineFeedsFrom_ = scanned_;
      if (count >= 64) {
        lineFeeds_ = linebits::lineFeedsOf64(buffer + scanned_);
        scanned_ += 64;
      } else {
        lineFeeds_ = linebits::lineFeedsOfFew(buffer + scanned_, count);
        scanned_ = end_;
      }
    }
    const std::size_t at = lineFeedsFrom_ + static_cast<std::size_t>(std::countr_zero(lineFeeds_));
    lineFeeds_ &= lineFeeds_ - 1;
    std::size_t length = at - begin_;
    if (length > 0 && buffer[at - 1] == '\r') --length;
    line = cut(begin_, length);
    begin_ = at + 1;
    return true;
  }
  // The line of `length` bytes at `begin`, cut to maxLineLength (and counted) when longer.
  std::string_view cut(std::size_t begin, std::size_t length) {
    if (length > limits_.maxLineLength) {
      length = limits_.maxLineLength;
      ++cutLines_;
    }
    return {data_ + begin, length};
  }
  bool nextFromSource(std::string_view &line);
  void fill();
  void fillInPlace();

  ByteSource &source_;
  Limits limits_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;  // the bytes read; none for a source read in place
  // The bytes being split: the buffer, or the source's view. In place, data_[0] is the byte at
  // `base_` in the input, and only the offsets below move as lines are handed on.
  const char *data_ = nullptr;
  std::uint64_t base_ = 0;
  std::size_t begin_ = 0;  // first byte not yet handed on
  // The bytes from begin_ up to scanned_ were searched: their LFs are the bits of lineFeeds_,
  // bit i for the byte at lineFeedsFrom_ + i (those of the lines handed on cleared).
  std::size_t scanned_ = 0;
  std::uint64_t lineFeeds_ = 0;
  std::size_t lineFeedsFrom_ = 0;
  std::size_t end_ = 0;    // end of the bytes read
  bool ended_ = false;     // the source said its input is over
  bool dropping_ = false;  // inside the rest of a cut line, up to its LF
  std::size_t cutLines_ = 0;
};

}  // namespace halvane
