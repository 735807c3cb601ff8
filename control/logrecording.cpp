/*
 * Replays log files line by line and keeps progress figures that another thread can poll. The
 * constructor fixes the settings and adds up the file sizes, then run() reads the files in order
 * and publishes its counters as atomics for progress(). A cancel keeps what was read so far, while
 * an unreadable file ends the run with a problem. logRecordingSummary() puts the outcome into
 * words, and RemainingTime estimates the time left from samples of the bytes read.
 */
#include "control/logrecording.h"

#include <cstdio>
#include <string_view>
#include <system_error>

#include "control/sentencechoice.h"
#include "nmea/windows1252.h"
#include "sources/linereader.h"

namespace halvane {

namespace {

// A source whose bytes are counted as the line reader takes them.
class CountingSource final : public ByteSource {
 public:
  // Holds references only, so the inner source and the counter must outlive it.
  CountingSource(ByteSource &inner, std::uint64_t &count) : inner_(inner), count_(count) {}
  std::size_t read(char *buffer, std::size_t size) override {
    const std::size_t read = inner_.read(buffer, size);
    count_ += read;
    return read;
  }
  std::string error() const override { return inner_.error(); }

 private:
  ByteSource &inner_;
  std::uint64_t &count_;
};

// The progress is published every so many lines: often enough for a progress bar, rarely
// enough to cost nothing.
constexpr std::uint32_t kPublishEvery = 4096;

// One file without a known size makes the whole total 0: sizes 100 and 200 give 300, but 100 and a
// pipe give 0.
std::uint64_t sizeOf(const std::vector<std::filesystem::path> &files) {
  std::uint64_t total = 0;
  for (const auto &file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return 0;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return 0;
    total += static_cast<std::uint64_t>(size);
  }
  return total;
}

// Works on its own copy, so the caller's settings keep their speed source.
Settings atStart(Settings settings) {
  settings.speedSource = speedSourceForSentences(settings);
  return settings;
}

}  // namespace

// Later members are built from earlier ones, so their declaration order matters. The size is taken
// from files_ because the parameter has been moved from.
LogRecording::LogRecording(const Settings &settings, const PolarTable &table,
                           std::vector<std::filesystem::path> files,
                           std::filesystem::path pointsFile)
    : settings_(atStart(settings)),
      table_(table),
      files_(std::move(files)),
      replay_(settings_, table_),
      pointsFile_(std::move(pointsFile)),
      totalBytes_(sizeOf(files_)) {
  if (anyEvidenceOption(settings_.evidence)) replay_.useOptions(&options_);
}

void LogRecording::run() {
  if (keepsPoints(settings_.evidence) && !pointsFile_.empty()) {
    if (auto problem = options_.follow(pointsFile_)) {
      problem_ = "cannot read " + pathToUtf8(problem->path) + ": " + problem->reason;
      return;
    }
  }
  std::uint64_t before = 0;  // the bytes of the files already read
  std::size_t index = 0;
  // index outlives the loop for the last publish: after a full run of three files it is 3.
  for (; index < files_.size() && !wasCancelled(); ++index) {
    publish(index, before);
    const std::string shown = pathToUtf8(files_[index]);
    FileByteSource file(files_[index]);
    if (!file.isOpen()) {
      problem_ = "cannot read " + shown;
      return;
    }
    std::uint64_t bytes = 0;
    CountingSource counted(file, bytes);
    LineReader lines(counted);
    std::string_view line;
    std::uint32_t sincePublished = 0;
    // The cancel is checked before a line is taken, so no line is read and then dropped.
    while (!wasCancelled() && lines.next(line)) {
      replay_.feedLine(line);
      if (++sincePublished == kPublishEvery) {
        sincePublished = 0;
        publish(index, before + bytes);
      }
    }
    // The loop ends the same way for a finished and a broken file; only the error text tells them
    // apart.
    if (!file.error().empty()) {
      // As the command line does: nothing is saved from a file that broke off.
      problem_ = "cannot read " + shown + ": " + file.error();
      return;
    }
    before += bytes;
  }
  // The lines read make their last tick, also after a cancel.
  replay_.finish();
  // Kept apart from problem_, so a failed flush does not turn the run into a stopped one.
  pointsProblem_ = options_.evidence().flush();
  publish(index, before);
}

// Relaxed order is enough because the figures are for display: a reader may briefly see a new file
// number with an older byte count.
void LogRecording::publish(std::size_t file, std::uint64_t bytesRead) {
  file_.store(file, std::memory_order_relaxed);
  bytesRead_.store(bytesRead, std::memory_order_relaxed);
  lines_.store(replay_.counts().lines, std::memory_order_relaxed);
  points_.store(replay_.counts().points, std::memory_order_relaxed);
}

LogRecordingProgress LogRecording::progress() const {
  LogRecordingProgress progress;
  progress.file = file_.load(std::memory_order_relaxed);
  progress.bytesRead = bytesRead_.load(std::memory_order_relaxed);
  progress.totalBytes = totalBytes_;
  progress.lines = lines_.load(std::memory_order_relaxed);
  progress.points = points_.load(std::memory_order_relaxed);
  return progress;
}

std::string logRecordingSummary(const LogRecording &recording, double seconds) {
  // A problem outranks a cancel.
  if (recording.problem()) {
    return "Recording from logs stopped, nothing saved: " + *recording.problem();
  }
  const ReplayCounts &counts = recording.counts();
  const std::size_t fileCount = recording.files().size();
  const std::string of = fileCount == 1 ? pathToUtf8(recording.files().front().filename())
                                        : std::to_string(fileCount) + " files";
  char duration[32];
  // 9.5 seconds shows as "9.50 s", 12.34 as "12.3 s".
  std::snprintf(duration, sizeof duration, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  const std::string what = std::to_string(counts.points) +
                           (counts.points == 1 ? " point" : " points") + " from " +
                           std::to_string(counts.lines) + " lines of " + of + " in " + duration;
  if (recording.wasCancelled()) return "Cancelled: " + what + " recorded and saved";
  return "Recorded " + what;
}

void RemainingTime::add(double seconds, std::uint64_t bytesRead) {
  samples_.push_back({seconds, bytesRead});
  // The oldest kept is the newest of those at least a window old: the rate spans the window.
  while (samples_.size() > 2 && samples_[1].seconds <= seconds - window_) samples_.pop_front();
}

// A full window must pass without a new byte, so a short pause does not count.
bool RemainingTime::stalled() const {
  return samples_.size() >= 2 && samples_.back().seconds - samples_.front().seconds >= window_ &&
         samples_.back().bytes == samples_.front().bytes;
}

// Empty until two samples show both time and bytes gained. With 1000 bytes in 10 seconds and 4000
// left, the result is 40.
std::optional<double> RemainingTime::secondsLeft(std::uint64_t totalBytes) const {
  if (samples_.size() < 2) return std::nullopt;
  const Sample &first = samples_.front();
  const Sample &last = samples_.back();
  const double span = last.seconds - first.seconds;
  if (span <= 0 || last.bytes <= first.bytes) return std::nullopt;
  const double rate = static_cast<double>(last.bytes - first.bytes) / span;
  // A total below the bytes read, such as the unknown 0, gives 0 instead of wrapping round.
  const std::uint64_t left = totalBytes > last.bytes ? totalBytes - last.bytes : 0;
  return static_cast<double>(left) / rate;
}

}  // namespace halvane
