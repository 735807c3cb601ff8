// When a link that reconnects by itself tries again, and when an open link that went quiet is
// dropped: a plain state machine on the caller's clock. Every call takes the time now, in
// milliseconds of any steady clock, so tests run it in virtual time; the Qt links run it from
// a timer armed for nextDeadline().
//
// Tries: the first one at start; after a failed try or a loss the next one comes after 1 s,
// then 2, 4 and 8 s, and every 10 s from then on. The delay goes back to 1 s once a
// connection has delivered bytes, so a link that worked is tried again at once, while a peer
// that accepts and hangs up at once is tried ever more slowly. A try that has not connected
// after 10 s is abandoned and counts as failed (an unreachable host can take minutes to
// refuse); a connected link with the idle limit that delivers nothing for 10 s is dropped and
// tried again (multiplexers hang that way).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

struct LinkTimings {
  std::chrono::milliseconds firstDelay{1000};
  std::chrono::milliseconds maxDelay{10000};
  std::chrono::milliseconds connectLimit{10000};  // a try that has not connected by then fails
  std::chrono::milliseconds idleLimit{10000};     // a connected link silent that long is dropped
};

class LinkSchedule {
 public:
  using Millis = std::chrono::milliseconds;

  enum class State : std::uint8_t {
    Stopped,     // not started, or stopped
    Connecting,  // a try is under way
    Connected,
    Waiting,  // for the next try
  };

  // What the caller has to do now.
  enum class Action : std::uint8_t {
    None,
    Connect,   // make a try, then report connected() or failed()
    Abandon,   // the try took too long: give it up, then report failed()
    DropIdle,  // the link has been silent too long: close it, then report failed()
  };

  // dropWhenIdle: a connected link that delivers nothing for the idle limit is dropped.
  explicit LinkSchedule(bool dropWhenIdle, LinkTimings timings = {});

  // Starts the link: the first try is due at once (returns Action::Connect).
  Action start(Millis now);
  // Stops it: nothing more is due until the next start.
  void stop();

  void connected(Millis now);
  // Bytes came in on the connected link.
  void received(Millis now);
  // The try failed, or the connected link was lost or dropped: the next try is due after the
  // returned delay.
  Millis failed(Millis now);

  // What is due at `now`; Connect moves to Connecting.
  Action due(Millis now);

  // When due() will next have something to do; nothing while stopped.
  std::optional<Millis> nextDeadline() const;

  State state() const { return state_; }
  // The delay the next failure will wait.
  Millis nextDelay() const { return delay_; }

 private:
  bool dropWhenIdle_;
  LinkTimings timings_;
  State state_ = State::Stopped;
  Millis delay_;
  Millis since_{0};  // Connecting: start of the try; Connected: last bytes; Waiting: next try
  bool delivered_ = false;  // the present connection delivered bytes
};

// A change of a link, as its owner hears of it.
struct LinkChange {
  enum class What : std::uint8_t {
    Connected,  // the link came up
    Lost,       // a connected link went away (or was dropped as silent); it will try again
    Failed,     // a try failed; it will try again
  };
  What what = What::Connected;
  std::string reason;                    // Lost, Failed: what the system said
  std::chrono::milliseconds retryIn{0};  // Lost, Failed: the delay before the next try
  // The change happened inside the owner's own call to open(), which reports it already.
  bool duringOpen = false;
};

// The change as one line for a log, without a line end: "connected",
// "lost (REASON), retrying in 2 s", "cannot connect (REASON), retrying in 4 s"; without a
// delay (a link that does not try again by itself) "lost (REASON)".
std::string linkChangeText(const LinkChange &change);

}  // namespace halvane
