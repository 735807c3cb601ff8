#include "sources/sentenceviewer.h"

namespace halvane {

void SentenceViewer::open() { capturing_ = true; }

void SentenceViewer::controlScrolling() {
  capturing_ = !capturing_;
  caption_ = capturing_ ? kStopScrollingCaption : kResumeScrollingCaption;
  deleteVisible_ = true;
}

void SentenceViewer::add(std::string_view sentence, bool recordingLookRunning) {
  if (capturing_) {
    lines_.emplace_back(sentence);
    // The list does not scroll: the line past the limit clears it.
    if (lines_.size() > kMaxLines) lines_.clear();
  }
  background_ = recordingLookRunning ? ViewerBackground::Cream : ViewerBackground::Red;
}

}  // namespace halvane
