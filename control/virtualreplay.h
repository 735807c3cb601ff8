// The whole recording pipeline on a stream of recorded lines, in virtual time: each virtual
// second takes the next 10 lines, as the replay timer does at 100 ms, decodes them, works out
// the current, then runs one recording tick in "Full auto recording". No clock, no waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "control/evidencerecorder.h"
#include "displays/current.h"
#include "measure/motoring.h"
#include "nmea/GPS.h"
#include "polar/polartable.h"
#include "polar/recordingtick.h"
#include "types/settings.h"

namespace halvane {

inline constexpr std::size_t kReplayLinesPerSecond = 10;

struct ReplayCounts {
  std::size_t lines = 0;
  std::size_t ticks = 0;
  std::size_t averages = 0;  // ticks whose measurement steps gave all three averages
  std::size_t points = 0;    // cells written
  std::size_t leftOut = 0;   // averages the recording options did not count
  std::size_t motoring = 0;  // averages taken under engine, left out
};

// One written cell: the tick (virtual seconds from 1), the cell's wind speed and angle, and
// its text before and after.
struct ReplayPoint {
  std::size_t tick = 0;
  int columnTws = 0;
  int rowTwa = 0;
  std::string oldText;
  std::string newText;
};

class VirtualReplay {
 public:
  using PointListener = std::function<void(const ReplayPoint &)>;
  // A change of the engine, the switch or the settle time, at a tick (virtual seconds from 1).
  using MotoringListener = std::function<void(std::size_t tick, MotoringChange change)>;

  // Records into `table` with these settings; recording is on and the mode is "Full auto
  // recording". The table is only changed in memory: the caller saves it.
  VirtualReplay(const Settings &settings, PolarTable &table);

  void onPoint(PointListener listener) { pointListener_ = std::move(listener); }
  // Told each change the motoring gate sees, while "Leave out motoring" is on.
  void onMotoringChange(MotoringListener listener) { motoringListener_ = std::move(listener); }

  // Called at the end of every virtual second, after its recording tick: the second (from 1),
  // the instruments, whether a sentence came in during it, and whether a cell was written.
  using SecondListener = std::function<void(std::size_t tick, const InstrumentState &instruments,
                                            bool fresh, bool written)>;
  void onSecond(SecondListener listener) { secondListener_ = std::move(listener); }

  // The recording options beyond the rule, or nullptr (the default) for the rule alone. Each
  // tick stamps its points with its virtual second. The recorder must outlive the replay.
  void useOptions(EvidenceRecorder *options) { options_ = options; }

  // One recorded line, as read from the file (not yet realigned on "$"). Returns whether it
  // held a sentence (its checksum passed).
  bool feedLine(std::string_view line);

  // Every line of a recorded text, in order (lines end with LF or CR LF).
  void feedText(std::string_view text);

  // Runs the tick that follows the last line, when lines are waiting for one.
  void finish();

  const ReplayCounts &counts() const { return counts_; }
  // The instruments, the winds of the sentences since the last tick written in.
  const InstrumentState &instruments() {
    settleWinds(settings_, instruments_);
    return instruments_;
  }
  const RecorderState &recorder() const { return recorder_; }
  const CurrentState &current() const { return current_; }

 private:
  class Host;
  void runSecond();

  Settings settings_;
  PolarTable &table_;
  InstrumentState instruments_;
  RecorderState recorder_;
  CurrentState current_;
  std::optional<CourseSpeedAverage> currentAverage_;  // the average current_ was worked from
  RecordingMode mode_ = RecordingMode::FullAuto;
  ReplayCounts counts_;
  std::size_t linesThisSecond_ = 0;
  std::string scratch_;
  std::size_t sentencesThisSecond_ = 0;
  PointListener pointListener_;
  MotoringListener motoringListener_;
  SecondListener secondListener_;
  EvidenceRecorder *options_ = nullptr;
  MotoringGate motoring_;
};

// Counts what one recording tick did (its full average, an average the options left out, each
// cell it wrote) and hands each written cell to `listener`, when there is one, as written at
// `tick`. The lines and the ticks are the caller's to count.
void countTickReport(const TickReport &report, std::size_t tick, ReplayCounts &counts,
                     const VirtualReplay::PointListener &listener);

}  // namespace halvane
