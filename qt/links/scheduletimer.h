// The clock and the timer that drive a link's reconnection schedule (sources/linkschedule.h) on
// the event loop: the source link of both programs and each deck output keep one of each.
#pragma once

#include <QTimer>

#include "sources/linkschedule.h"

namespace halvane {

// The steady clock, in the schedule's milliseconds.
LinkSchedule::Millis scheduleClock();

// Starts `timer` for the schedule's next deadline (at once when it has passed), or stops it when
// the schedule has none.
void armScheduleTimer(QTimer &timer, const LinkSchedule &schedule);

}  // namespace halvane
