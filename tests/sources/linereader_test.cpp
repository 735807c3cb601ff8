#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "sources/linereader.h"
#include "sources/linesplitter.h"

namespace halvane {
namespace {

// Hands out a text in pieces of at most `piece` bytes, whatever the reader asks for, as a pipe
// written a little at a time would.
class TrickleSource final : public ByteSource {
 public:
  TrickleSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  std::size_t read(char *buffer, std::size_t size) override {
    ++reads;
    const std::size_t count = std::min({size, piece_, text_.size() - at_});
    text_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }
  std::size_t reads = 0;

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// `count` NUL bytes with no line end, then `tail`, made as they are read.
class ZeroSource final : public ByteSource {
 public:
  ZeroSource(std::size_t count, std::string tail) : left_(count), tail_(std::move(tail)) {}
  std::size_t read(char *buffer, std::size_t size) override {
    if (left_ > 0) {
      const std::size_t count = std::min(size, left_);
      std::fill_n(buffer, count, '\0');
      left_ -= count;
      return count;
    }
    const std::size_t count = std::min(size, tail_.size());
    tail_.copy(buffer, count);
    tail_.erase(0, count);
    return count;
  }

 private:
  std::size_t left_;
  std::string tail_;
};

// Holds a text in place, as a mapped file does: each view is a fresh copy of at least the
// bytes asked for (`window` when that is more), and the view before it is overwritten, so a
// reader that kept using an old view would see the difference. `cutTo` shortens the text
// after the first view, as a file cut while it is read.
class InPlaceSource final : public ByteSource {
 public:
  InPlaceSource(std::string text, std::size_t window, std::size_t cutTo = std::string::npos)
      : text_(std::move(text)), window_(window), cutTo_(cutTo) {}
  std::size_t read(char *, std::size_t) override { return 0; }  // never asked
  bool inPlace() const override { return true; }
  std::string_view view(std::uint64_t offset, std::size_t wanted) override {
    if (!views_.empty()) {
      std::fill(views_.back().begin(), views_.back().end(), '#');
      text_.resize(std::min(text_.size(), cutTo_));
    }
    const std::size_t from = std::min<std::size_t>(offset, text_.size());
    views_.push_back(text_.substr(from, std::max(wanted, window_)));
    return views_.back();
  }

 private:
  std::string text_;
  std::size_t window_;
  std::size_t cutTo_;
  std::deque<std::string> views_;
};

std::vector<std::string> readAll(LineReader &reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

// What splitting the whole text at once gives, each line cut to `maxLength`.
std::vector<std::string> wholeTextLines(const std::string &text, std::size_t maxLength,
                                        std::size_t &cut) {
  std::vector<std::string> lines;
  LineSplitter splitter(text);
  std::string_view line;
  cut = 0;
  while (splitter.next(line)) {
    if (line.size() > maxLength) {
      line = line.substr(0, maxLength);
      ++cut;
    }
    lines.emplace_back(line);
  }
  return lines;
}

TEST(LineReader, SplitsAsTheWholeTextInEveryBufferingWithABoundOnTheLength) {
  constexpr std::size_t kMax = 8;
  const std::string nul("$A\0B*00\0", 8);
  const struct {
    const char *legend;
    std::string text;
  } cases[] = {
      {"empty input", ""},
      {"one line end only", "\n"},
      {"LF and CR LF lines, empty lines between", "$A*41\r\n\n$B\n\r\n$C*43\r\n"},
      {"a final line without a line end", "$A\n$B*42"},
      {"a final line ending in a lone CR keeps it", "$A\n$B\r"},
      {"a lone CR inside a line belongs to it", "$A\r$B\n"},
      {"two CRs before the LF: one stays", "$A\r\r\n"},
      {"CR LF across the end of a read", "1234567\r\nxy\r\n"},
      {"a line as long as the bound, with CR LF", "12345678\r\n12345678\n"},
      {"one byte over the bound", "123456789\r\nnext\n"},
      {"a line far over the bound", std::string(50, 'x') + "\r\n$after\n"},
      {"over the bound at the end without a line end", "$ok\n" + std::string(30, 'z')},
      {"over the bound, then CRs only up to its LF", "123456789" + std::string(20, '\r') + "\nz"},
      {"NUL bytes stay in the line", nul + "\n" + nul},
  };
  for (const auto &c : cases) {
    std::size_t expectedCut = 0;
    const auto expected = wholeTextLines(c.text, kMax, expectedCut);
    for (const std::size_t readSize : {1u, 2u, 3u, 5u, 64u}) {
      const auto expectWholeTextLines = [&](ByteSource &source, const std::string &how) {
        SCOPED_TRACE(std::string(c.legend) + ", read size " + std::to_string(readSize) + how);
        LineReader reader(source, {kMax, readSize});
        EXPECT_EQ(readAll(reader), expected);
        EXPECT_EQ(reader.cutLines(), expectedCut);
        EXPECT_TRUE(reader.atEnd());
      };
      for (const std::size_t piece : {1u, 4u, 1000u}) {
        TrickleSource source(c.text, piece);
        expectWholeTextLines(source, ", pieces of " + std::to_string(piece));
      }
      // The same bytes held in place, in views of every length from the least asked for up.
      for (const std::size_t window : {0u, 7u, 13u, 100u}) {
        InPlaceSource source(c.text, window);
        expectWholeTextLines(source, ", in place, windows of " + std::to_string(window));
      }
    }
  }
}

TEST(LineReader, InPlaceEndsWhereAFileCutWhileReadNowEnds) {
  // The first view holds the first two lines and half the third; then the text is cut in
  // the middle of the third line, as a logger rotating its file in place would.
  const std::string text = "$A*41\n$B*42\n$C*43\n$D*44\n";
  for (const std::size_t cutTo : {std::size_t{15}, std::size_t{12}, std::size_t{3}}) {
    SCOPED_TRACE("cut to " + std::to_string(cutTo));
    InPlaceSource source(text, 0, cutTo);
    LineReader reader(source, {8, 6});  // views of 16 bytes
    std::vector<std::string> expected = {"$A*41", "$B*42"};
    if (cutTo > 12) expected.push_back(text.substr(12, cutTo - 12));
    EXPECT_EQ(readAll(reader), expected);
    EXPECT_TRUE(reader.atEnd());
  }
}

TEST(LineReader, HandsOnALineWithoutWaitingForTheNextRead) {
  TrickleSource source("$A*41\n$B*42\n$C", 8);  // "$A*41\n$B" arrives first
  LineReader reader(source);
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "$A*41");
  EXPECT_EQ(source.reads, 1u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "$B*42");
}

TEST(LineReader, DropsTheRestOfAnEndlessLineInBoundedPieces) {
  // Forty times the bound of NUL bytes without a line end, as /dev/zero gives them.
  constexpr std::size_t kMax = 1024;
  ZeroSource source(40 * kMax, "\r\n$after\n");
  LineReader reader(source, {kMax, 256});
  std::string_view line;
  ASSERT_EQ(reader.step(line, kMax), LineReader::Step::Line);
  EXPECT_EQ(line, std::string(kMax, '\0'));
  int pending = 0;
  LineReader::Step step;
  while ((step = reader.step(line, kMax)) == LineReader::Step::Pending) ++pending;
  EXPECT_GE(pending, 30);  // about one bound dropped per call
  ASSERT_EQ(step, LineReader::Step::Line);
  EXPECT_EQ(line, "$after");
  EXPECT_EQ(reader.step(line, kMax), LineReader::Step::End);
  EXPECT_EQ(reader.cutLines(), 1u);
}

}  // namespace
}  // namespace halvane
