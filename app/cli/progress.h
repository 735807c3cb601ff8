// The progress line of a command that may run for a while: on standard error, rewritten in
// place, only when standard error is a terminal, so that pipes, files and the outputs that
// scripts read never see it. It appears once the command has run for a second (until then a
// command is quick enough not to need one), is redrawn a few times a second, and is erased when
// the command ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane::cli {

class Progress {
 public:
  // `streamsToStdout`: the command writes its output as it goes; when that output goes to the
  // same terminal, a progress line between its lines would only garble them, and none is shown.
  // The clock is read once every `stepsPerLook` steps (a line is quick, a minute of a
  // simulation is not).
  Progress(std::string_view command, bool streamsToStdout, std::uint32_t stepsPerLook = 4096);
  ~Progress() { finish(); }
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  bool enabled() const { return enabled_; }

  // One unit of work done (a line, a minute). Every stepsPerLook units the clock is read, and
  // the line is drawn with describe() when it is due.
  template <class Describe>
  void step(Describe &&describe) {
    if (!enabled_ || ++steps_ < stepsPerLook_) return;
    steps_ = 0;
    const auto now = Clock::now();
    if (now < due_) return;
    due_ = now + kRedraw;
    draw(describe());
  }

  // Erases the line, when one was drawn.
  void finish();

  // "37 %" of done out of total, or the empty text when the total is not known.
  static std::string share(std::uint64_t done, std::uint64_t total);

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRedraw{200};

  void draw(const std::string &text);

  std::string command_;
  bool enabled_ = false;
  std::uint32_t stepsPerLook_;
  std::uint32_t steps_ = 0;
  Clock::time_point due_;
  std::size_t drawnWidth_ = 0;
};

// The progress of a run over sentence inputs: "1234567 lines (37 %)", the share left out when
// the size of the inputs is not known.
std::string linesRead(std::uint64_t lines, std::uint64_t bytesRead, std::uint64_t totalBytes);

}  // namespace halvane::cli
