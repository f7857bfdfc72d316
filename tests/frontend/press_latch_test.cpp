// A press a window saw reaches the engine call it belongs to, however long that call takes; a press left over from
// an earlier call does not reach a later one.
#include "frontend/logic/press_latch.h"

#include <gtest/gtest.h>

namespace {
constexpr int32_t kLeft = 1;
}  // namespace

TEST(PressLatch, APressReachesTheCallItBelongsTo) {
  struct Case {
    const char* what;
    bool busy;             // the engine was at work when the press came
    bool call_after;       // an engine call began after the press
    uint32_t seen_after;   // milliseconds from the press to the engine's look at the buttons
    int32_t seen;          // what that look reports
  };
  const Case cases[] = {
      // The click that starts a call: its event begins the call, which looks at once or after a while.
      {"a click from idle, seen at once", false, true, 5, kLeft},
      {"a click from idle, seen by a slow call", false, true, 3000, kLeft},
      // A click while the engine was still busy with the pointer's arrival, seen when that call ends (the window's
      // handler hands the call a press that came meanwhile).
      {"a click during the call, seen soon", true, false, 100, kLeft},
      {"a click during the call, seen after seconds", true, false, 4000, kLeft},
      // A click that came while the engine was idle and that no call took: recent, it is still the click just made;
      // old, it is not handed to whatever the engine does next.
      {"a click from idle without a call, seen soon", false, false, 100, kLeft},
      {"a click from idle without a call, seen late", false, false, 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PressLatch latch;
    latch.call_started();
    if (!c.busy) latch.call_started();  // an earlier call, ended
    latch.note(kLeft, 1000, c.busy, 0, 0);
    if (c.call_after) latch.call_started();
    EXPECT_EQ(latch.waiting(1000 + c.seen_after), c.seen != 0);
    EXPECT_EQ(latch.take(1000 + c.seen_after), c.seen);
    // Reported once.
    EXPECT_FALSE(latch.waiting(1000 + c.seen_after));
    EXPECT_EQ(latch.take(1000 + c.seen_after), 0);
  }
}

TEST(PressLatch, APressLeftOverFromAnEarlierCallDoesNotReachALaterOne) {
  PressLatch latch;
  latch.call_started();
  latch.note(kLeft, 1000, true, 0, 0);  // during a call that never looked again
  latch.call_started();           // the next call, a second later
  EXPECT_EQ(latch.take(2000), 0);
  // Presses of both buttons within one call are reported together.
  latch.note(1, 3000, true, 0, 0);
  latch.note(2, 3010, true, 0, 0);
  EXPECT_EQ(latch.take(5000), 3);
}

// A press is taken where it was made, however far the pointer has gone by the time the engine looks: presses that
// come together are taken at the last one's point, and a press that is no longer waiting gives no point.
TEST(PressLatch, APressIsTakenWhereItWasMade) {
  PressLatch latch;
  int32_t x = -1, y = -1;
  EXPECT_FALSE(latch.position(1000, &x, &y));
  latch.call_started();
  latch.note(kLeft, 1000, true, 60, 200);
  ASSERT_TRUE(latch.position(1100, &x, &y));  // the pointer has gone on by now
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 200);
  latch.note(kLeft, 1200, true, 100, 120);  // a second click before the engine looked
  ASSERT_TRUE(latch.position(1300, &x, &y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);
  EXPECT_EQ(latch.take(1300), kLeft);
  EXPECT_FALSE(latch.position(1300, &x, &y));
  // The next press has its own point.
  latch.note(kLeft, 1400, true, 160, 100);
  ASSERT_TRUE(latch.position(1400, &x, &y));
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 100);
  // A press from idle that no call took is no longer waiting after a while, and gives no point; a new one then
  // starts afresh at its own point, without the old one's buttons.
  latch.take(1400);
  latch.note(2, 2000, false, 5, 5);
  EXPECT_FALSE(latch.position(3000, &x, &y));
  latch.note(kLeft, 3000, false, 7, 8);
  ASSERT_TRUE(latch.position(3000, &x, &y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(latch.take(3000), kLeft);
}
