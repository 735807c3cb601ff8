// Any bytes through the line reader, in reads and pieces of the sizes the first bytes choose
// (or held in place, in views of such sizes), with a small line bound: the lines must be those
// of splitting the whole text at once, each cut to the bound, and the count of cut lines must
// match.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/linereader.h"
#include "sources/linesplitter.h"

namespace {

class PieceSource final : public halvane::ByteSource {
 public:
  PieceSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
  std::size_t read(char *buffer, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, text_.size()});
    std::copy_n(text_.data(), count, buffer);
    text_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view text_;
  std::size_t piece_;
};

// The text held in place, as a mapped file is: views of at least what is asked, `window`
// bytes when that is more, each a fresh copy with the one before it overwritten.
class InPlaceSource final : public halvane::ByteSource {
 public:
  InPlaceSource(std::string_view text, std::size_t window) : text_(text), window_(window) {}
  std::size_t read(char *, std::size_t) override { return 0; }
  bool inPlace() const override { return true; }
  std::string_view view(std::uint64_t offset, std::size_t wanted) override {
    std::fill(view_.begin(), view_.end(), '\n');
    view_ = std::string(
        text_.substr(std::min<std::size_t>(offset, text_.size()), std::max(wanted, window_)));
    return view_;
  }

 private:
  std::string_view text_;
  std::size_t window_;
  std::string view_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t maxLength = 1 + data[0] % 32u;
  const std::size_t readSize = 1 + data[1] % 16u;
  const std::size_t piece = 1 + data[2] % 16u;
  const bool inPlace = (data[2] & 0x80u) != 0;  // piece is then the views' least length
  const std::string_view text(reinterpret_cast<const char *>(data) + 3, size - 3);

  PieceSource pieces(text, piece);
  InPlaceSource held(text, piece);
  halvane::ByteSource &source = inPlace ? static_cast<halvane::ByteSource &>(held) : pieces;
  halvane::LineReader reader(source, {maxLength, readSize});
  halvane::LineSplitter whole(text);
  std::string_view line;
  std::string_view expected;
  std::size_t cut = 0;
  while (reader.next(line)) {
    if (!whole.next(expected)) __builtin_trap();  // a line the whole text does not have
    if (expected.size() > maxLength) {
      expected = expected.substr(0, maxLength);
      ++cut;
    }
    if (line != expected) __builtin_trap();
  }
  if (whole.next(expected)) __builtin_trap();  // a line lost
  if (reader.cutLines() != cut || !reader.atEnd()) __builtin_trap();
  return 0;
}
