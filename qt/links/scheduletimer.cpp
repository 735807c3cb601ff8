/*
 * Turns a schedule's deadline on the steady clock into the relative wait that a QTimer takes.
 */
#include "qt/links/scheduletimer.h"

#include <algorithm>
#include <chrono>

namespace halvane {

LinkSchedule::Millis scheduleClock() {
  return std::chrono::duration_cast<LinkSchedule::Millis>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void armScheduleTimer(QTimer &timer, const LinkSchedule &schedule) {
  const auto deadline = schedule.nextDeadline();
  if (!deadline) {
    timer.stop();
    return;
  }
  const auto wait = std::max<LinkSchedule::Millis::rep>(0, (*deadline - scheduleClock()).count());
  // The cap of 2^30 ms, about 12 days, keeps the cast within int.
  timer.start(static_cast<int>(std::min<LinkSchedule::Millis::rep>(wait, 1 << 30)));
}

}  // namespace halvane
