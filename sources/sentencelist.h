// The main window's one-line list of the newest sentences (ListBox1).
//
// Every sentence shown goes in at the top, index 0, and the data watchdog reads that top
// entry; the recording tick empties the list when it holds more than 9 entries, and the looks
// of the main window put "Closed", "STOP !!!" or "No data" in it and paint it silver or red.
// The colour is plain state here; the window paints it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

  // The entries from index 0 (the top) down, as a view of the list: valid while the list
  // lives, showing its entries as they are at each access.
  class Entries {
   public:
    class const_iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string;
      using difference_type = std::ptrdiff_t;
      using pointer = const std::string *;
      using reference = const std::string &;

      const_iterator() = default;
      const_iterator(const SentenceList *list, std::size_t index) : list_(list), index_(index) {}
      reference operator*() const { return list_->at(index_); }
      pointer operator->() const { return &list_->at(index_); }
      const_iterator &operator++() {
        ++index_;
        return *this;
      }
      const_iterator operator++(int) {
        const_iterator before = *this;
        ++index_;
        return before;
      }
      bool operator==(const const_iterator &other) const { return index_ == other.index_; }

     private:
      const SentenceList *list_ = nullptr;
      std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string;

    explicit Entries(const SentenceList &list) : list_(&list) {}
    const_iterator begin() const { return {list_, 0}; }
    const_iterator end() const { return {list_, list_->size()}; }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    const std::string &operator[](std::size_t index) const { return list_->at(index); }

    template <typename Range>
    friend bool operator==(const Entries &entries, const Range &other) {
      return std::equal(entries.begin(), entries.end(), std::begin(other), std::end(other));
    }

   private:
    const SentenceList *list_;
  };

  SentenceList() : slots_(kMaxEntries) {}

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

  void clear() { size_ = 0; }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // The entry at index 0; the empty text for an empty list.
  std::string_view top() const { return empty() ? std::string_view() : std::string_view(at(0)); }

  Entries entries() const { return Entries(*this); }

  SentenceListColour colour() const { return colour_; }
  void setColour(SentenceListColour colour) { colour_ = colour; }

 private:
  // The entry at index (below size()).
  const std::string &at(std::size_t index) const { return slots_[(head_ + index) % kMaxEntries]; }
  std::string &slot(std::size_t index) { return slots_[(head_ + index) % kMaxEntries]; }

  // A ring of kMaxEntries texts: index 0 at head_, the entries below it after it. A text put
  // in goes into a slot that keeps its room, so a sentence shown costs a copy, no allocation.
  std::vector<std::string> slots_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::string newest_;
  std::uint64_t insertions_ = 0;
  SentenceListColour colour_ = SentenceListColour::Silver;
};

}  // namespace halvane
