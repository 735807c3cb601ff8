// The main window's one-line list of the newest sentences (ListBox1).
//
// Every sentence shown goes in at the top, index 0, and the data watchdog reads that top
// entry; the recording tick empties the list when it holds more than 9 entries, and the looks
// of the main window put "Closed", "STOP !!!" or "No data" in it and paint it silver or red.
// The colour is plain state here; the window paints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace halvane {

// 0x00BBGGRR, as the other colours of the program.
enum class SentenceListColour : std::int32_t {
  Silver = 0xC0C0C0,  // normal
  Red = 0x0000FF,     // alarm: "Closed", "STOP !!!" or "No data"
};

class SentenceList {
 public:
  // The recording tick keeps the list short while it runs; without it (manual edit, no
  // recording tick) nothing else would, so past this many entries the oldest, at the bottom,
  // is dropped.
  static constexpr std::size_t kMaxEntries = 1000;

  // Puts text at index 0.
  void insertAtTop(std::string_view text);

  // The last text put at index 0 and how many have been, also after the list was emptied:
  // the recording tick empties it every second while a source runs, and the watchdog must
  // still tell a fresh sentence from silence.
  std::string_view newest() const { return newest_; }
  std::uint64_t insertions() const { return insertions_; }

  // Adds text after the last entry (at kMaxEntries it replaces the last entry).
  void addAtEnd(std::string_view text);

  // Makes text the first entry: replaces index 0, or becomes the only entry of an empty list.
  void setTop(std::string_view text);

  void clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // The entry at index 0; the empty text for an empty list.
  std::string_view top() const {
    return entries_.empty() ? std::string_view() : std::string_view(entries_.front());
  }

  const std::deque<std::string> &entries() const { return entries_; }

  SentenceListColour colour() const { return colour_; }
  void setColour(SentenceListColour colour) { colour_ = colour; }

 private:
  std::deque<std::string> entries_;
  std::string newest_;
  std::uint64_t insertions_ = 0;
  SentenceListColour colour_ = SentenceListColour::Silver;
};

}  // namespace halvane
