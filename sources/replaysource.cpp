/*
 * Chains a file, a line reader and the realigning of each line. open() builds the chain,
 * nextLine() takes one step along it and close() takes it down.
 */
#include "sources/replaysource.h"

#include "sources/realign.h"

namespace halvane {

bool ReplaySource::open(const std::filesystem::path &path) {
  close();
  auto file = std::make_unique<FileByteSource>(path);
  if (!file->isOpen()) return false;  // inactive and finished, as close() left it
  file_ = std::move(file);
  lines_ = std::make_unique<LineReader>(*file_);
  replayActive_ = true;
  // Reads ahead once, so an empty file is finished before the first tick.
  finished_ = lines_->atEnd();
  return true;
}

std::optional<std::string_view> ReplaySource::nextLine() {
  if (finished_ || !lines_) return std::nullopt;
  std::string_view line;
  switch (lines_->step(line, LineReader::kMaxLineLength)) {
    case LineReader::Step::Line:
      return realignOnDollar(line, scratch_);
    case LineReader::Step::End:
      finished_ = true;
      return std::nullopt;
    case LineReader::Step::Pending:
      // Not the end: finished_ stays false and the next call goes on dropping.
      break;
  }
  return std::nullopt;
}

bool ReplaySource::close() {
  const bool wasOpen = file_ != nullptr;
  // The reader holds a reference to the file, so it goes first.
  lines_.reset();
  file_.reset();
  replayActive_ = false;
  finished_ = true;
  return wasOpen;
}

}  // namespace halvane
