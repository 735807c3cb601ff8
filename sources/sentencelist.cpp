#include "sources/sentencelist.h"

namespace halvane {

void SentenceList::insertAtTop(std::string_view text) {
  if (entries_.size() >= kMaxEntries) entries_.pop_back();
  entries_.emplace_front(text);
  newest_.assign(text);
  ++insertions_;
}

void SentenceList::addAtEnd(std::string_view text) {
  if (entries_.size() >= kMaxEntries) entries_.pop_back();
  entries_.emplace_back(text);
}

void SentenceList::setTop(std::string_view text) {
  if (entries_.empty()) {
    entries_.emplace_back(text);
  } else {
    entries_.front() = text;
  }
}

}  // namespace halvane
