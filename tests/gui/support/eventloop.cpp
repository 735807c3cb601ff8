/*
 * Alternates between testing a condition and pumping Qt events on the calling thread, with a last
 * test at the deadline before giving up.
 */
#include "gui/support/eventloop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace halvane::testing {

bool processEventsUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeout.count()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace halvane::testing
