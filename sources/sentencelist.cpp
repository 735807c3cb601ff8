/*
 * Keeps the entries in a ring, so a new top entry moves the start index back and shifts nothing.
 */
#include "sources/sentencelist.h"

namespace halvane {

void SentenceList::insertAtTop(std::string_view text) {
  // Adding kMaxEntries - 1 steps back one slot without going below zero: 0 becomes 999.
  head_ = (head_ + kMaxEntries - 1) % kMaxEntries;
  if (size_ < kMaxEntries) ++size_;  // at kMaxEntries the oldest slot is the one reused
  slots_[head_].assign(text);
  newest_.assign(text);
  ++insertions_;
}

void SentenceList::addAtEnd(std::string_view text) {
  if (size_ >= kMaxEntries) {
    slot(kMaxEntries - 1).assign(text);
    return;
  }
  slot(size_).assign(text);
  ++size_;
}

void SentenceList::setTop(std::string_view text) {
  if (size_ == 0) {
    addAtEnd(text);
  } else {
    slot(0).assign(text);
  }
}

}  // namespace halvane
