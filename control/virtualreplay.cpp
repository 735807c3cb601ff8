#include "control/virtualreplay.h"

#include "sources/linesplitter.h"
#include "sources/realign.h"

namespace halvane {

namespace {

// Full auto recording never asks; a question here would be a fault of the tick.
class NeverAsked final : public RecordingPrompt {
 public:
  PromptAnswer ask(const std::string &, const std::string &) override { return PromptAnswer::No; }
};

bool sameAverage(const CourseSpeedAverage &a, const CourseSpeedAverage &b) {
  return a.sogAverage == b.sogAverage && a.cogAverage == b.cogAverage &&
         a.stwAverage == b.stwAverage && a.headingAverage == b.headingAverage;
}

}  // namespace

// The table is saved by the caller once the run is over, so a point only changes memory; the
// cell text written is exactly what reading the saved file back would give.
class VirtualReplay::Host final : public RecordingTickHost {
 public:
  SaveResult savePolar(PolarTable &) override { return {}; }
};

VirtualReplay::VirtualReplay(const Settings &settings, PolarTable &table)
    : settings_(settings), table_(table) {
  // No window shows the labels of a replay in virtual time: they are not made.
  recorder_.labels.shown = false;
  // The winds are read once a tick: of the MWV sentences between two ticks only the latest of
  // each reference is worked out (settled at the start of the tick).
  instruments_.waitingWinds = true;
}

bool VirtualReplay::feedLine(std::string_view line) {
  ++counts_.lines;
  const bool sentence = decodeSentence(realignOnDollar(line, scratch_), settings_, instruments_);
  if (sentence) ++sentencesThisSecond_;
  if (++linesThisSecond_ == kReplayLinesPerSecond) runSecond();
  return sentence;
}

void VirtualReplay::feedText(std::string_view text) {
  LineSplitter lines(text);
  std::string_view line;
  while (lines.next(line)) feedLine(line);
}

void VirtualReplay::finish() {
  if (linesThisSecond_ > 0) runSecond();
}

void VirtualReplay::runSecond() {
  linesThisSecond_ = 0;
  ++counts_.ticks;
  settleWinds(settings_, instruments_);
  // The current follows the course and speed average, which changes only now and then; worked
  // out again on the same average it would come out the same.
  const CourseSpeedAverage &average = instruments_.courseSpeedAverage;
  if (!currentAverage_ || !sameAverage(*currentAverage_, average)) {
    computeCurrent(average, current_);
    updateCurrentVerdict(current_);
    currentAverage_ = average;
  }

  NeverAsked prompt;
  Host host;
  NoRegattaSink regatta;
  if (options_ != nullptr) options_->setTime(static_cast<std::int64_t>(counts_.ticks));
  TickInputs inputs{settings_, instruments_, /*recordingOn=*/true, currentIsLow(current_),
                    options_};
  if (settings_.motoring.leaveOut != 0) {
    // No one is aboard a log to switch the engine on: its sentences alone tell.
    motoring_.tick(instruments_.engines, /*switchOn=*/false, settings_.motoring);
    inputs.motoring = !motoring_.averageCounts(settings_.averageSeconds, settings_.motoring);
    if (motoringListener_) {
      for (const MotoringChange change : motoring_.changes())
        motoringListener_(counts_.ticks, change);
    }
  }
  const TickReport report =
      enregistrerlesnouveaupoint(inputs, recorder_, table_, mode_, prompt, host, regatta);
  const std::size_t pointsBefore = counts_.points;
  countTickReport(report, counts_.ticks, counts_, pointListener_);
  if (secondListener_) {
    secondListener_(counts_.ticks, instruments_, sentencesThisSecond_ > 0,
                    counts_.points != pointsBefore);
  }
  sentencesThisSecond_ = 0;
}

void countTickReport(const TickReport &report, std::size_t tick, ReplayCounts &counts,
                     const VirtualReplay::PointListener &listener) {
  if (report.fullAverage) ++counts.averages;
  if (report.leftOut) ++counts.leftOut;
  if (report.motoring) ++counts.motoring;
  if (report.wrote) {
    ++counts.points;
    if (listener) {
      listener(
          {tick, columnTws(report.column), rowAngle(report.row), report.oldText, report.newText});
    }
  }
  // The cells around it whose estimates the point changed.
  for (const CellChange &change : report.alsoWritten) {
    ++counts.points;
    if (listener) {
      listener(
          {tick, columnTws(change.column), rowAngle(change.row), change.oldText, change.newText});
    }
  }
}

}  // namespace halvane
