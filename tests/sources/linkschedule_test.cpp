// The reconnection schedule in virtual time: no test here waits.
#include <gtest/gtest.h>

#include <vector>

#include "sources/linkschedule.h"

namespace halvane {
namespace {

using std::chrono::milliseconds;
using Action = LinkSchedule::Action;
using State = LinkSchedule::State;

milliseconds s(long long seconds) { return milliseconds(seconds * 1000); }

// Tries that all fail at once: the delays between them.
std::vector<long long> delaysOfFailingTries(LinkSchedule &schedule, int tries, milliseconds &now) {
  // Each round checks both sides of the deadline: one millisecond early gives None, the exact
  // moment gives Connect. As now is a reference, the caller's clock ends at the moment of the last
  // retry.
  std::vector<long long> delays;
  for (int i = 0; i < tries; ++i) {
    const auto delay = schedule.failed(now);
    delays.push_back(delay.count() / 1000);
    EXPECT_EQ(schedule.due(now + delay - milliseconds(1)), Action::None);
    now += delay;
    EXPECT_EQ(schedule.nextDeadline(), now);
    EXPECT_EQ(schedule.due(now), Action::Connect);
  }
  return delays;
}

TEST(LinkSchedule, FailedTriesBackOffOneTwoFourUpToTenSeconds) {
  LinkSchedule schedule(true);
  milliseconds now = s(100);
  EXPECT_EQ(schedule.start(now), Action::Connect);
  EXPECT_EQ(schedule.state(), State::Connecting);
  // The delay doubles from 1 s. After 8 s it would be 16 s, so the cap of 10 s takes over and
  // stays.
  EXPECT_EQ(delaysOfFailingTries(schedule, 7, now),
            (std::vector<long long>{1, 2, 4, 8, 10, 10, 10}));
}

TEST(LinkSchedule, ALinkThatDeliveredIsTriedAgainAfterOneSecond) {
  LinkSchedule schedule(true);
  milliseconds now{0};
  schedule.start(now);
  // Uses up 1, 2, 4 and 8 s, so the clock stands at 15 s and the next failure would cost 10 s.
  delaysOfFailingTries(schedule, 4, now);  // the host was down for a while
  schedule.connected(now);
  EXPECT_EQ(schedule.state(), State::Connected);
  schedule.received(now + s(1));
  now += s(2);
  // It is received() that resets the back-off: 1 s here instead of 10 s.
  EXPECT_EQ(schedule.failed(now), s(1));  // lost after it worked

  // A peer that accepts and hangs up at once delivers nothing: no reset.
  now += s(1);
  EXPECT_EQ(schedule.due(now), Action::Connect);
  schedule.connected(now);
  // There was no received() since this connection, so the delay doubles from 1 s to 2 s.
  EXPECT_EQ(schedule.failed(now), s(2));
  // A new start begins from one second again.
  schedule.stop();
  EXPECT_EQ(schedule.due(now + s(60)), Action::None);
  EXPECT_EQ(schedule.nextDeadline(), std::nullopt);
  schedule.start(now);
  // Without the reset in start() this third failure would give 4 s.
  EXPECT_EQ(schedule.failed(now), s(1));
}

TEST(LinkSchedule, ASilentLinkIsDroppedAfterTenSecondsWhenItHasTheIdleLimit) {
  LinkSchedule tcp(true);
  LinkSchedule udp(false);
  for (LinkSchedule *schedule : {&tcp, &udp}) {
    schedule->start(s(0));
    schedule->connected(s(0));
    schedule->received(s(5));
  }
  // The silence limit counts from the last bytes: 5 + 10 = 15 s.
  EXPECT_EQ(tcp.nextDeadline(), s(15));
  EXPECT_EQ(tcp.due(s(15) - milliseconds(1)), Action::None);
  tcp.received(s(14));  // bytes push the limit on
  EXPECT_EQ(tcp.due(s(15)), Action::None);
  // The bytes at 14 s moved the limit to 24 s.
  EXPECT_EQ(tcp.due(s(24)), Action::DropIdle);
  EXPECT_EQ(tcp.failed(s(24)), s(1));

  // Built with false, a connected link has no silence limit and therefore no deadline.
  EXPECT_EQ(udp.nextDeadline(), std::nullopt);
  EXPECT_EQ(udp.due(s(3600)), Action::None);
}

TEST(LinkSchedule, ATryThatHangsIsAbandonedAfterTenSeconds) {
  LinkSchedule schedule(false);
  schedule.start(s(0));
  // The constructor flag does not touch the limit on a hanging try, which applies here with false.
  EXPECT_EQ(schedule.nextDeadline(), s(10));
  EXPECT_EQ(schedule.due(s(9)), Action::None);
  EXPECT_EQ(schedule.due(s(10)), Action::Abandon);
  // Abandon is just an answer from due(). The caller reports the failure through failed(), which
  // then sets the retry for 10 + 1 = 11 s.
  EXPECT_EQ(schedule.failed(s(10)), s(1));
  EXPECT_EQ(schedule.due(s(11)), Action::Connect);
}

TEST(LinkSchedule, TimingsCanBeShortened) {
  LinkSchedule schedule(
      true, {milliseconds(50), milliseconds(200), milliseconds(300), milliseconds(100)});
  milliseconds now{0};
  schedule.start(now);
  std::vector<long long> delays;
  for (int i = 0; i < 4; ++i) {
    delays.push_back(schedule.failed(now).count());
    // failed() has just set a retry, so the optional deadline holds a value here.
    now = *schedule.nextDeadline();
    schedule.due(now);
  }
  EXPECT_EQ(delays, (std::vector<long long>{50, 100, 200, 200}));
  schedule.connected(now);
  // Nothing was received on this connection, so the silence limit of 100 ms counts from
  // connected().
  EXPECT_EQ(schedule.due(now + milliseconds(100)), Action::DropIdle);
}

TEST(LinkSchedule, ChangesReadAsOneLine) {
  EXPECT_EQ(linkChangeText({LinkChange::What::Connected, "", {}, false}), "connected");
  EXPECT_EQ(linkChangeText(
                {LinkChange::What::Lost, "The remote host closed the connection", s(1), false}),
            "lost (The remote host closed the connection), retrying in 1 s");
  EXPECT_EQ(linkChangeText({LinkChange::What::Failed, "Connection refused", s(10), false}),
            "cannot connect (Connection refused), retrying in 10 s");
  // A delay below one second is shown as 1 s, not as 0 s.
  EXPECT_EQ(linkChangeText({LinkChange::What::Failed, "", milliseconds(200), false}),
            "cannot connect, retrying in 1 s");
  EXPECT_EQ(linkChangeText({LinkChange::What::Lost, "Input/output error", {}, false}),
            "lost (Input/output error)");
}

}  // namespace
}  // namespace halvane
