/*
 * Drives one status object through a link's life in virtual time and checks the words it gives and
 * whether it reports data as flowing. Every call takes the time as an argument, so no test waits
 * on a clock. Events change the stored link state, while text() and dataFlowing() combine that
 * state with the time and the user's choices. Times in a test therefore run forwards, as the rates
 * and countdowns are differences between them.
 */
#include "control/sourcestatus.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

using std::chrono::milliseconds;

// Connect, sentences at ten a second, silence, loss and reconnection, in virtual time.
TEST(SourceStatus, TellsEachStateOfTheLinkInWords) {
  SourceStatus status;
  const SourceUse use;
  EXPECT_EQ(status.text(use, milliseconds(0)), "not connected");
  status.connecting(milliseconds(0));
  EXPECT_EQ(status.text(use, milliseconds(100)), "connecting");
  status.connected(milliseconds(1000));
  std::size_t total = 0;
  for (int second = 1; second <= 6; ++second) {
    total += 10;
    status.sentences(total, milliseconds(1000 + 1000 * second));
  }
  EXPECT_EQ(status.text(use, milliseconds(7000)), "connected (10 sentences/s)");
  EXPECT_TRUE(status.dataFlowing(use, milliseconds(7000)));

  // Nothing more comes: after five seconds of silence it says so, counting.
  for (int second = 8; second <= 12; ++second) status.sentences(total, milliseconds(1000 * second));
  EXPECT_EQ(status.text(use, milliseconds(12000)), "connected, no data for 5 s");
  EXPECT_FALSE(status.dataFlowing(use, milliseconds(12000)));

  // The first duration is the retry delay and the second is the current time, so the retry falls
  // due at 12500 + 8000 = 20500 ms. At 19600 ms 900 ms remain, and the text still shows 1 s rather
  // than 0.
  status.lost("the remote host closed the connection", milliseconds(8000), milliseconds(12500));
  EXPECT_EQ(status.text(use, milliseconds(12500)),
            "lost (the remote host closed the connection), retrying in 8 s");
  EXPECT_EQ(status.text(use, milliseconds(19600)),
            "lost (the remote host closed the connection), retrying in 1 s");
  EXPECT_FALSE(status.dataFlowing(use, milliseconds(19600)));
  status.failed("connection refused", milliseconds(10000), milliseconds(20500));
  EXPECT_EQ(status.text(use, milliseconds(20500)),
            "cannot connect (connection refused), retrying in 10 s");
  // The retry fell due at 20500 + 10000 = 30500 ms, so at 31000 ms the countdown is dropped and
  // only "retrying" is left.
  EXPECT_EQ(status.text(use, milliseconds(31000)), "cannot connect (connection refused), retrying");

  // Back: counted afresh, no data until sentences come.
  status.connected(milliseconds(31000));
  EXPECT_EQ(status.text(use, milliseconds(31000)), "connected (0 sentences/s)");
  status.sentences(total, milliseconds(32000));
  // The total keeps running across the reconnection. Only the 4 new sentences count, over the 2 s
  // since 32000 ms, which gives 2 per second.
  status.sentences(total + 4, milliseconds(34000));
  EXPECT_EQ(status.text(use, milliseconds(34000)), "connected (2 sentences/s)");

  // A serial port that does not come back by itself says why, without a delay.
  status.lost("No such file or directory", milliseconds(0), milliseconds(35000));
  EXPECT_EQ(status.text(use, milliseconds(36000)), "lost (No such file or directory)");
  status.closed();  // found closed afterwards: the reason stays
  EXPECT_EQ(status.text(use, milliseconds(37000)), "lost (No such file or directory)");
  status.reset();  // another source
  EXPECT_EQ(status.text(use, milliseconds(37000)), "not connected");
}

TEST(SourceStatus, WhatTheUserChoseComesFirst) {
  SourceStatus status;
  status.connected(milliseconds(0));
  EXPECT_EQ(status.text({false, true, false}, milliseconds(0)), "not activated");
  EXPECT_FALSE(status.dataFlowing({false, true, false}, milliseconds(0)));
  EXPECT_EQ(status.text({true, false, false}, milliseconds(0)), "no source chosen");
  EXPECT_EQ(status.text({true, true, true}, milliseconds(0)), "replaying a log");
  // A replay counts as flowing data even with the other two choices off.
  EXPECT_TRUE(status.dataFlowing({false, false, true}, milliseconds(0)));
  status.closed();
  EXPECT_EQ(status.text({}, milliseconds(0)), "not connected");
}

}  // namespace
}  // namespace halvane
