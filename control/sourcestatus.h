// The status line of the source beside the recording switch: what the link does, in words,
// apart from what the user switched.
//
// The window tells it every change of the link (opened, connecting, lost, a try failed) and,
// once a second, how many sentences have come so far; text() then says "not activated",
// "connecting", "connected (N sentences/s)", "connected, no data for N s",
// "lost (REASON), retrying in N s" or "cannot connect (REASON), retrying in N s". Times are
// the caller's clock (virtual in the tests).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace halvane {

// What the status depends on besides the link: whether the source is to be used at all.
struct SourceUse {
  bool activated = true;   // "Activate" ticked (or a network source chosen)
  bool openable = true;    // a source is named (not "None", "COM" or empty)
  bool replaying = false;  // a log is replayed instead
};

class SourceStatus {
 public:
  using Millis = std::chrono::milliseconds;

  // A link silent this long counts as giving no data.
  static constexpr Millis kSilence{5000};
  // The span the rate of sentences is counted over.
  static constexpr Millis kRateSpan{5000};

  void connecting(Millis now);
  void connected(Millis now);
  // A connected link went away; it is tried again after retryIn (0: not by itself).
  void lost(std::string reason, Millis retryIn, Millis now);
  // A try to connect failed; the next one after retryIn (0: not by itself).
  void failed(std::string reason, Millis retryIn, Millis now);
  // The link found closed: a connected or connecting link becomes "not connected"; a lost or
  // failed one keeps its reason.
  void closed();
  // Another source: nothing known of it yet.
  void reset();
  // The running count of sentences received from the link.
  void sentences(std::size_t total, Millis now);

  // The status line.
  std::string text(const SourceUse &use, Millis now) const;
  // Values come from the link now: connected and not silent (or a replay runs). The window
  // greys the values it shows from the link otherwise.
  bool dataFlowing(const SourceUse &use, Millis now) const;

 private:
  enum class State : std::uint8_t { Closed, Connecting, Connected, Lost, Failed };
  State state_ = State::Closed;
  std::string reason_;
  Millis retryAt_{0};
  bool retries_ = false;
  Millis connectedAt_{0};
  Millis lastSentenceAt_{-1};
  std::size_t lastTotal_ = 0;
  std::deque<std::pair<Millis, std::size_t>> counts_;  // (time, total) over the rate span
};

}  // namespace halvane
