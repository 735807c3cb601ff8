// "Record from logs...": a polar recorded from sentence logs in seconds, as halvane-cli replay
// records it.
//
// The files are read one after the other through the line reader and fed to the whole
// recording pipeline in virtual time (VirtualReplay: ten lines a virtual second, "Full auto
// recording", recording on), whatever the window's mode, on copies of the settings and of the
// current polar's table. A LogRecording is built on the user-interface thread, run() on a
// worker thread, and its results read back on the user-interface thread once the worker has
// ended; while it runs, progress() and cancel() may be called from any thread and nothing
// else is shared. A cancelled run stops at the next line and keeps what it recorded.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/evidencerecorder.h"
#include "control/virtualreplay.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// How far a run has come.
struct LogRecordingProgress {
  std::size_t file = 0;          // index of the file being read; the file count once all are
  std::uint64_t bytesRead = 0;   // of all the files together
  std::uint64_t totalBytes = 0;  // their sizes together; 0 when one has no size known
  std::uint64_t lines = 0;
  std::uint64_t points = 0;  // cells written
};

class LogRecording {
 public:
  // Records into a copy of `table` with these settings (the speed source the sentence choice
  // leaves, as at a start), with the recording options of the settings; the points behind the
  // cells are read from and added to `pointsFile` (none: not kept) by the worker, and only
  // when the run ends without a problem.
  LogRecording(const Settings &settings, const PolarTable &table,
               std::vector<std::filesystem::path> files, std::filesystem::path pointsFile = {});

  // The worker's part: every file in turn, until the last or a cancel.
  void run();

  // Any thread.
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  LogRecordingProgress progress() const;
  const std::vector<std::filesystem::path> &files() const { return files_; }

  // Once run() has returned.
  const PolarTable &table() const { return table_; }
  const ReplayCounts &counts() const { return replay_.counts(); }
  bool wasCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // A file that could not be opened or broke off while it was read: nothing is to be saved.
  const std::optional<std::string> &problem() const { return problem_; }
  // The points behind the cells could not be added to their file (the polar is saved all the
  // same).
  const std::optional<FileProblem> &pointsProblem() const { return pointsProblem_; }

 private:
  void publish(std::size_t file, std::uint64_t bytesRead);

  Settings settings_;
  PolarTable table_;
  std::vector<std::filesystem::path> files_;
  VirtualReplay replay_;
  EvidenceRecorder options_{settings_};
  std::filesystem::path pointsFile_;
  std::optional<std::string> problem_;
  std::optional<FileProblem> pointsProblem_;
  std::uint64_t totalBytes_ = 0;

  std::atomic<bool> cancelled_{false};
  std::atomic<std::size_t> file_{0};
  std::atomic<std::uint64_t> bytesRead_{0};
  std::atomic<std::uint64_t> lines_{0};
  std::atomic<std::uint64_t> points_{0};
};

// The time a run still needs, from its recent rate: the bytes read over the last few seconds,
// so that a run that slows down (a slower disk, a log of short lines, a pipe that waits) says
// so at once instead of once the average since the start has caught up. Fed by the window's
// poll with the time since the start; it keeps only the samples of its window.
class RemainingTime {
 public:
  explicit RemainingTime(double windowSeconds = 5) : window_(windowSeconds) {}
  void add(double seconds, std::uint64_t bytesRead);
  // Nothing before two samples, nor while no byte came over the window (the rate is then
  // unknown, not zero: a pipe may start again at any moment).
  std::optional<double> secondsLeft(std::uint64_t totalBytes) const;
  // No byte came over a whole window.
  bool stalled() const;

 private:
  struct Sample {
    double seconds;
    std::uint64_t bytes;
  };
  double window_;
  std::deque<Sample> samples_;  // the oldest at least the window before the newest, if any
};

// The one line that tells what a run did, for instance "Recorded 163 points from 36000 lines
// of demo.txt in 0.4 s"; `seconds` is how long it took, as the window measured it.
std::string logRecordingSummary(const LogRecording &recording, double seconds);

}  // namespace halvane
