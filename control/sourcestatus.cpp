/*
 * Keeps the link's last reported state and turns it into words only when asked. Each event stores
 * the reason or times that text() needs later, while sentences() feeds a sliding window of (time,
 * total) pairs that gives the rate. No clock is read here, so the times passed in must all come
 * from one clock.
 */
#include "control/sourcestatus.h"

#include <cmath>

namespace halvane {

namespace {

// Whole seconds, rounded up: "retrying in 1 s" until the try.
long long secondsUp(SourceStatus::Millis span) {
  // Adding 999 rounds up: 1 ms gives 1 and 1001 ms gives 2. An overdue try gives 0, which text()
  // shows without a number.
  return span.count() <= 0 ? 0 : (span.count() + 999) / 1000;
}

std::string withReason(const char *what, const std::string &reason) {
  return reason.empty() ? std::string(what) : std::string(what) + " (" + reason + ")";
}

}  // namespace

void SourceStatus::connecting(Millis now) {
  (void)now;
  state_ = State::Connecting;
}

void SourceStatus::connected(Millis now) {
  state_ = State::Connected;
  connectedAt_ = now;
  reason_.clear();
  counts_.clear();
}

void SourceStatus::lost(std::string reason, Millis retryIn, Millis now) {
  state_ = State::Lost;
  reason_ = std::move(reason);
  retries_ = retryIn.count() > 0;
  retryAt_ = now + retryIn;
  counts_.clear();
}

void SourceStatus::failed(std::string reason, Millis retryIn, Millis now) {
  state_ = State::Failed;
  reason_ = std::move(reason);
  retries_ = retryIn.count() > 0;
  retryAt_ = now + retryIn;
}

void SourceStatus::closed() {
  // text() still needs the reason and retry time here, so a close reported after the loss must not
  // wipe them.
  if (state_ == State::Lost || state_ == State::Failed) return;
  reset();
}

void SourceStatus::reset() {
  state_ = State::Closed;
  reason_.clear();
  counts_.clear();
}

void SourceStatus::sentences(std::size_t total, Millis now) {
  // Only a changed total counts as data; repeating the same total lets the silence grow.
  if (total != lastTotal_) lastSentenceAt_ = now;
  lastTotal_ = total;
  counts_.emplace_back(now, total);
  while (counts_.size() > 1 && now - counts_.front().first > kRateSpan) counts_.pop_front();
}

std::string SourceStatus::text(const SourceUse &use, Millis now) const {
  if (use.replaying) return "replaying a log";
  if (!use.openable) return "no source chosen";
  if (!use.activated) return "not activated";
  switch (state_) {
    case State::Closed:
      return "not connected";
    case State::Connecting:
      return "connecting";
    case State::Connected: {
      // The later of the two times, so a sentence from before a reconnect does not make the new
      // link look silent at once.
      const Millis since = lastSentenceAt_ >= connectedAt_ ? lastSentenceAt_ : connectedAt_;
      if (now - since >= kSilence) {
        return "connected, no data for " + std::to_string((now - since).count() / 1000) + " s";
      }
      long long rate = 0;
      // A rate needs two samples at different times, else it stays 0. Totals of 100 at 0 ms and
      // 140 at 4000 ms give 40 * 1000 / 4000 = 10.
      if (counts_.size() >= 2) {
        const auto span = counts_.back().first - counts_.front().first;
        const auto count = counts_.back().second - counts_.front().second;
        if (span.count() > 0) {
          rate =
              std::llround(static_cast<double>(count) * 1000.0 / static_cast<double>(span.count()));
        }
      }
      return "connected (" + std::to_string(rate) + " sentences/s)";
    }
    case State::Lost:
    case State::Failed: {
      std::string line = withReason(state_ == State::Lost ? "lost" : "cannot connect", reason_);
      if (!retries_) return line;
      const long long wait = secondsUp(retryAt_ - now);
      return wait > 0 ? line + ", retrying in " + std::to_string(wait) + " s" : line + ", retrying";
    }
  }
  return {};
}

bool SourceStatus::dataFlowing(const SourceUse &use, Millis now) const {
  if (use.replaying) return true;
  if (!use.activated || !use.openable || state_ != State::Connected) return false;
  const Millis since = lastSentenceAt_ >= connectedAt_ ? lastSentenceAt_ : connectedAt_;
  // Mirrors the >= in text(): at exactly 5000 ms both take the link as silent.
  return now - since < kSilence;
}

}  // namespace halvane
