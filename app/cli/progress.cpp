#include "app/cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace halvane::cli {

namespace {

// How long a command runs before its progress shows: a second, or HALVANE_PROGRESS_DELAY_MS
// milliseconds (the tests set 0 to see the line on a short input).
std::chrono::milliseconds progressDelay() {
  if (const char *delay = std::getenv("HALVANE_PROGRESS_DELAY_MS")) {
    char *end = nullptr;
    const long milliseconds = std::strtol(delay, &end, 10);
    if (end != delay && *end == '\0' && milliseconds >= 0) {
      return std::chrono::milliseconds(milliseconds);
    }
  }
  return std::chrono::milliseconds(1000);
}

}  // namespace

Progress::Progress(std::string_view command, bool streamsToStdout, std::uint32_t stepsPerLook)
    : command_(command), stepsPerLook_(std::max<std::uint32_t>(1, stepsPerLook)) {
  enabled_ = isatty(STDERR_FILENO) != 0 && !(streamsToStdout && isatty(STDOUT_FILENO) != 0);
  due_ = Clock::now() + progressDelay();
}

void Progress::draw(const std::string &text) {
  std::string line = "\r" + command_ + ": " + text;
  const std::size_t width = line.size() - 1;
  // Blanks over the end of a longer line drawn before.
  if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
  drawnWidth_ = std::max(drawnWidth_, width);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void Progress::finish() {
  if (drawnWidth_ == 0) return;
  std::string blank = "\r" + std::string(drawnWidth_, ' ') + "\r";
  std::fputs(blank.c_str(), stderr);
  std::fflush(stderr);
  drawnWidth_ = 0;
}

std::string Progress::share(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return {};
  const std::uint64_t percent = std::min<std::uint64_t>(100, done * 100 / total);
  return std::to_string(percent) + " %";
}

std::string linesRead(std::uint64_t lines, std::uint64_t bytesRead, std::uint64_t totalBytes) {
  std::string text = std::to_string(lines) + " lines";
  const std::string shareRead = Progress::share(bytesRead, totalBytes);
  if (!shareRead.empty()) text += " (" + shareRead + ")";
  return text;
}

}  // namespace halvane::cli
