// The sentence inputs of decode and replay: files or standard input ("-"), streamed line by
// line through the core's LineReader in bounded memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/mappedfile.h"
#include "sources/linereader.h"

namespace halvane::cli {

// A file descriptor read with read(2): a file, a pipe, a terminal. Each read returns what has
// arrived, so a live feed is handed on line by line. Before each read that may wait for more,
// `beforeRead` runs (the commands flush their output there, so what a line gave is seen before
// the tool waits for the next); a regular file never makes a read wait, so for one it runs
// once the input has ended or broken off instead. A regular file opened by its name (owned)
// and longer than one read is read in place, through a window mapped into memory, where that
// can be done: its bytes are then split where they lie rather than copied first.
class FdByteSource final : public ByteSource {
 public:
  FdByteSource(int fd, bool owned);
  ~FdByteSource() override;
  FdByteSource(const FdByteSource &) = delete;
  FdByteSource &operator=(const FdByteSource &) = delete;

  std::size_t read(char *buffer, std::size_t size) override;
  std::string error() const override { return error_; }
  bool inPlace() const override { return mapped_ != nullptr; }
  std::string_view view(std::uint64_t offset, std::size_t wanted) override;

  std::function<void()> beforeRead;
  // When set, every byte read is counted there (the progress of a long run).
  std::uint64_t *tally = nullptr;

 private:
  int fd_;
  bool owned_;
  bool regularFile_ = false;
  std::unique_ptr<MappedFile> mapped_;
  std::uint64_t viewedEnd_ = 0;  // the end of the furthest view handed out
  std::string error_;
};

// "-" names standard input among the input files.
inline bool isStandardInput(std::string_view name) { return name == "-"; }

// The name of an input as shown in a message: control bytes escaped, standard input named so.
std::string shownInputName(std::string_view name);

// Checks that every named input can be opened for reading (a folder cannot) before anything is
// read, so that a bad name stops the run with no output at all. Prints "cannot read input file
// 'NAME'" for the first one that cannot and returns false.
bool checkInputs(const std::vector<std::string> &names);

// One input being streamed: its source, its reader and whether a sentence was seen in it.
class InputStream {
 public:
  // Opens the named input ("-" is standard input); prints "cannot read input file 'NAME'" and
  // gives false when it cannot be opened.
  bool open(const std::string &name, const std::function<void()> &flush,
            std::uint64_t *tally = nullptr);

  LineReader &lines() { return *lines_; }

  // After the input's last line: prints "no NMEA sentence found in NAME" when `sentenceFound`
  // is false, and the read error when the input broke off (then returns false).
  bool close(bool sentenceFound);

 private:
  std::string name_;
  std::unique_ptr<FdByteSource> source_;
  std::unique_ptr<LineReader> lines_;
};

// The bytes of all the named inputs together, or 0 when one of them has no size known in
// advance (standard input, a pipe, a terminal).
std::uint64_t inputsSize(const std::vector<std::string> &names);

// Prints one warning counting the lines cut to their first 1 MiB, when there were any.
void warnOfCutLines(std::string_view command, std::size_t cutLines);

// Streams every line of every input in order. `onLine` is given each line as read (not yet
// realigned on "$") and returns whether it held a sentence; `flush` runs before each wait for
// more input. After each input holding no sentence at all, prints "no NMEA sentence found in
// NAME"; at the end, one warning counting the lines cut to their first 1 MiB. Returns false
// after printing the error when an input could not be read.
// With `tally`, the bytes read are counted there.
template <class OnLine>
bool streamInputs(const std::vector<std::string> &names, std::string_view command, OnLine &&onLine,
                  const std::function<void()> &flush, std::uint64_t *tally = nullptr) {
  std::size_t cutLines = 0;
  for (const auto &name : names) {
    InputStream input;
    if (!input.open(name, flush, tally)) return false;
    LineReader &lines = input.lines();
    std::string_view line;
    bool sentenceFound = false;
    while (lines.next(line)) sentenceFound |= onLine(line);
    cutLines += lines.cutLines();
    if (!input.close(sentenceFound)) return false;
  }
  warnOfCutLines(command, cutLines);
  return true;
}

}  // namespace halvane::cli
