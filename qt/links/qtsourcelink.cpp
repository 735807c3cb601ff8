/*
 * Opens the transport a source name calls for and keeps it running on a reconnection schedule.
 * Control arrives from three sides: open() and close() from the owner, timerFired() when a
 * deadline is due, and the transport's own callbacks. Tries go through attempt() and failures of a
 * scheduled link through tryFailed(), which update the schedule, arm the timer and then tell the
 * owner. A serial port that does not reconnect bypasses the schedule: its start result is returned
 * directly and its loss is simply reported.
 */
#include "qt/links/qtsourcelink.h"

#include <algorithm>
#include <chrono>

#include "qt/links/scheduletimer.h"

namespace halvane {

namespace {

// Whole seconds, rounded up, so that a limit below one second never reads "0 s".
std::string secondsText(std::chrono::milliseconds duration) {
  // Adding 999 before the integer division rounds up: 200 ms gives 1199 / 1000 = 1, 1500 ms gives
  // 2, and 10000 ms stays 10.
  return std::to_string((duration.count() + 999) / 1000) + " s";
}

}  // namespace

QtSourceLink::QtSourceLink(QObject *parent, LinkTimings timings)
    : QObject(parent), schedule_(false, timings), timings_(timings) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &QtSourceLink::timerFired);
}

QtSourceLink::~QtSourceLink() {
  // No listener may run while the owner is being destroyed.
  bytesListener_ = nullptr;
  changeListener_ = nullptr;
  close();
}

LinkSchedule::Millis QtSourceLink::now() { return scheduleClock(); }

namespace {

bool reconnects(const SourceName &source, bool serialReconnects) {
  switch (source.kind) {
    case SourceKind::Serial:
      return serialReconnects;
    case SourceKind::StandardInput:
      return false;  // no link reads it
    default:
      return true;
  }
}

}  // namespace

// Judged by source_, the source of the present transport, so a name set since the last open does
// not change the answer.
bool QtSourceLink::reconnecting() const {
  return source_ && reconnects(*source_, serialReconnects_);
}

bool QtSourceLink::reconnectsByItself() const {
  if (reconnecting()) return true;
  // Before the first open: what the name will be.
  const SourceNameResult parsed = parseSourceName(name_);
  return parsed.source && reconnects(*parsed.source, serialReconnects_);
}

bool QtSourceLink::open(std::string &errorText) {
  errorText.clear();
  if (transport_ && schedule_.state() != LinkSchedule::State::Stopped) {
    if (isOpen()) return true;
    errorText =
        schedule_.state() == LinkSchedule::State::Waiting ? "waiting to try again" : "connecting";
    return false;
  }
  // A port opened without the schedule passes the check above and is recognised here by its
  // transport.
  if (transport_ && transport_->isConnected()) return true;
  if (!isOpenablePortName(name_)) {
    errorText = "no port chosen";
    return false;
  }
  const SourceNameResult parsed = parseSourceName(name_);
  if (!parsed.source) {
    errorText = parsed.error;
    return false;
  }
  if (parsed.source->kind == SourceKind::StandardInput) {
    errorText = "standard input is read by halvane-cli record only";
    return false;
  }
  // A new transport for a new name (or rate); the old one is closed and goes once its events
  // are over.
  if (!source_ || !(*source_ == *parsed.source) || !transport_) {
    if (transport_) transport_->stop();
    transport_.reset();
    source_ = parsed.source;
    transport_ = LinkTransport::make(*source_, baudRate_, *this);
    const bool tcp = source_->kind == SourceKind::Tcp || source_->kind == SourceKind::Gpsd;
    // A new source gets a new schedule, so no wait or state of the old one carries over.
    schedule_ = LinkSchedule(tcp, timings_);
  }
  // No change is told on this path: the result and errorText are the whole report, and Pending
  // counts as not connected.
  if (!reconnecting()) {
    return transport_->start(errorText) == LinkTransport::Start::Connected;
  }
  schedule_.start(now());
  opening_ = true;
  const bool connected = attempt(errorText);
  opening_ = false;
  return connected;
}

bool QtSourceLink::attempt(std::string &errorText) {
  attempting_ = true;
  // A reason left by an earlier try would turn a Pending start into a failure below.
  endedInStart_.reset();
  LinkTransport::Start start = transport_->start(errorText);
  attempting_ = false;
  // The transport may report its end from inside start(), where transportEnded() just stores the
  // reason. Taking it up here gives one failure per try, instead of a wait for a connection that
  // is already over.
  if (start == LinkTransport::Start::Pending && endedInStart_) {
    errorText = *endedInStart_;
    start = LinkTransport::Start::Failed;
  }
  switch (start) {
    case LinkTransport::Start::Connected:
      schedule_.connected(now());
      armTimer();
      tell({LinkChange::What::Connected, {}, {}, opening_});
      return true;
    case LinkTransport::Start::Failed:
      tryFailed(errorText, false);
      return false;
    case LinkTransport::Start::Pending:
      errorText = "connecting";
      armTimer();
      return false;
  }
  return false;
}

// The transport is stopped before the next try is planned. The listener comes last, when schedule
// and timer are settled, so a close() called from it is not undone by a later step here.
void QtSourceLink::tryFailed(const std::string &reason, bool wasConnected) {
  transport_->stop();
  const auto delay = schedule_.failed(now());
  armTimer();
  tell({wasConnected ? LinkChange::What::Lost : LinkChange::What::Failed, reason, delay, opening_});
}

void QtSourceLink::close() {
  // The schedule stops first, so that an end reported while the transport stops finds it Stopped
  // and is ignored by transportEnded(). Transport and source stay, and an open() under the same
  // name uses them again.
  schedule_.stop();
  timer_.stop();
  if (transport_) transport_->stop();
}

bool QtSourceLink::isOpen() const { return transport_ && transport_->isConnected(); }

void QtSourceLink::armTimer() { armScheduleTimer(timer_, schedule_); }

void QtSourceLink::timerFired() {
  if (!transport_) return;
  std::string errorText;
  switch (schedule_.due(now())) {
    case LinkSchedule::Action::None:
      // Received bytes move the idle deadline without arming the timer again. With a 10 s limit,
      // bytes last seen at 7 s and a wake-up at 10 s, nothing is due yet and the timer is set for
      // 17 s.
      armTimer();
      return;
    case LinkSchedule::Action::Connect:
      attempt(errorText);
      return;
    case LinkSchedule::Action::Abandon:
      tryFailed("no connection after " + secondsText(timings_.connectLimit), false);
      return;
    case LinkSchedule::Action::DropIdle:
      tryFailed("nothing received for " + secondsText(timings_.idleLimit), true);
      return;
  }
}

void QtSourceLink::tell(const LinkChange &change) {
  if (changeListener_) changeListener_(change);
}

void QtSourceLink::transportBytes(std::string_view bytes) {
  if (reconnecting()) schedule_.received(now());
  if (!bytes.empty() && bytesListener_) bytesListener_(bytes);
}

void QtSourceLink::transportConnected() {
  schedule_.connected(now());
  armTimer();
  tell({LinkChange::What::Connected, {}, {}, false});
}

void QtSourceLink::transportEnded(const std::string &reason) {
  if (attempting_) {
    endedInStart_ = reason;
    return;
  }
  if (schedule_.state() == LinkSchedule::State::Stopped && reconnecting()) return;
  if (!reconnecting()) {
    // A serial port that failed: closed already; the data watchdog opens it again.
    tell({LinkChange::What::Lost, reason, {}, false});
    return;
  }
  // The state is read before tryFailed() changes it: an end while Connected is told as Lost, an
  // earlier one as Failed.
  tryFailed(reason, schedule_.state() == LinkSchedule::State::Connected);
}

}  // namespace halvane
