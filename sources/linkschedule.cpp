/*
 * Decides when a link connects, gives up or waits, from one state and one time, since_, whose
 * meaning changes with the state. The caller polls due() and reports back through connected(),
 * received() and failed(), which move the state or the time on. A separate function turns a link
 * change into log text.
 */
#include "sources/linkschedule.h"

#include <algorithm>

namespace halvane {

LinkSchedule::LinkSchedule(bool dropWhenIdle, LinkTimings timings)
    : dropWhenIdle_(dropWhenIdle), timings_(timings), delay_(timings.firstDelay) {}

LinkSchedule::Action LinkSchedule::start(Millis now) {
  delay_ = timings_.firstDelay;
  delivered_ = false;
  state_ = State::Connecting;
  since_ = now;
  return Action::Connect;
}

void LinkSchedule::stop() { state_ = State::Stopped; }

void LinkSchedule::connected(Millis now) {
  // A report that arrives after stop() must not bring the link back to life.
  if (state_ == State::Stopped) return;
  state_ = State::Connected;
  since_ = now;
  delivered_ = false;
}

void LinkSchedule::received(Millis now) {
  if (state_ != State::Connected) return;
  since_ = now;
  // Only bytes reset the delay, not the connection itself, so a peer that hangs up at once still
  // meets growing waits.
  if (!delivered_) {
    delivered_ = true;
    delay_ = timings_.firstDelay;
  }
}

LinkSchedule::Millis LinkSchedule::failed(Millis now) {
  if (state_ == State::Stopped) return Millis{0};
  const Millis wait = delay_;
  // The wait returned is the delay before doubling: with the default timings 1000, 2000, 4000,
  // 8000, then min(16000, 10000) = 10000 ms.
  delay_ = std::min(delay_ * 2, timings_.maxDelay);
  state_ = State::Waiting;
  since_ = now + wait;
  delivered_ = false;
  return wait;
}

LinkSchedule::Action LinkSchedule::due(Millis now) {
  switch (state_) {
    case State::Stopped:
      return Action::None;
    case State::Waiting:
      if (now < since_) return Action::None;
      state_ = State::Connecting;
      since_ = now;
      return Action::Connect;
    case State::Connecting:
      // The state stays as it is, so Abandon is returned at every call until failed() is reported;
      // DropIdle below works the same way.
      return now - since_ >= timings_.connectLimit ? Action::Abandon : Action::None;
    case State::Connected:
      return dropWhenIdle_ && now - since_ >= timings_.idleLimit ? Action::DropIdle : Action::None;
  }
  return Action::None;
}

std::optional<LinkSchedule::Millis> LinkSchedule::nextDeadline() const {
  switch (state_) {
    case State::Stopped:
      return std::nullopt;
    case State::Waiting:
      return since_;
    case State::Connecting:
      return since_ + timings_.connectLimit;
    case State::Connected:
      if (!dropWhenIdle_) return std::nullopt;
      return since_ + timings_.idleLimit;
  }
  return std::nullopt;
}

std::string linkChangeText(const LinkChange &change) {
  const auto retry = [&change] {
    // Whole seconds, rounded up, so that a delay below one second never reads "0 s". No
    // delay: the link does not try again by itself.
    if (change.retryIn.count() <= 0) return std::string();
    // 1 ms gives 1000 / 1000 = 1, 1000 ms still 1, and 1001 ms gives 2.
    const auto seconds = (change.retryIn.count() + 999) / 1000;
    return ", retrying in " + std::to_string(seconds) + " s";
  };
  const auto because = [&change] {
    return change.reason.empty() ? std::string() : " (" + change.reason + ")";
  };
  switch (change.what) {
    case LinkChange::What::Connected:
      return "connected";
    case LinkChange::What::Lost:
      return "lost" + because() + retry();
    case LinkChange::What::Failed:
      return "cannot connect" + because() + retry();
  }
  return {};
}

}  // namespace halvane
