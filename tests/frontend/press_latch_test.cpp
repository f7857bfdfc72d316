// Every click a window saw reaches the engine call it belongs to, once, in order, at its own point and with its
// release, however long that call takes to look; a press left over from an earlier call does not reach a later one.
#include "frontend/logic/press_latch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr int32_t kLeft = 1, kRight = 2;
constexpr int32_t kUp = 0;  // no button held

// What the engine sees at a look: the buttons, and the point the look at the pointer before it gave (-1, -1 for the
// pointer's own point).
struct Look {
  int32_t buttons, x, y;
  bool operator==(const Look&) const = default;
};

Look take(PressLatch& latch, uint32_t now, int32_t live) {
  int32_t x = -1, y = -1;
  if (!latch.position(now, &x, &y)) x = y = -1;
  return {latch.take(now, live), x, y};
}

void PrintTo(const Look& l, std::ostream* os) { *os << "{" << l.buttons << " at " << l.x << "," << l.y << "}"; }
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
    latch.call_started(0);
    if (!c.busy) latch.call_started(0);  // an earlier call, ended
    latch.note_press(kLeft, 1000, c.busy, 0, 0);
    if (c.call_after) latch.call_started(1000);
    EXPECT_EQ(latch.waiting(1000 + c.seen_after), c.seen != 0);
    EXPECT_EQ(latch.take(1000 + c.seen_after, kUp), c.seen);
    // Reported once.
    EXPECT_FALSE(latch.waiting(1000 + c.seen_after));
    EXPECT_EQ(latch.take(1000 + c.seen_after, kUp), 0);
  }
}

TEST(PressLatch, APressLeftOverFromAnEarlierCallDoesNotReachALaterOne) {
  PressLatch latch;
  latch.call_started(0);
  latch.note_press(kLeft, 1000, true, 0, 0);  // during a call that never looked again
  latch.call_started(2000);                    // the next call, a second later
  EXPECT_EQ(latch.take(2000, kUp), 0);
  EXPECT_FALSE(latch.waiting(2000));
}

// Clicks made before the engine looks are each a click of their own: each press is seen at its own point, and its
// release before the next press, whether or not the release's event came; the live buttons only once all are seen.
TEST(PressLatch, ClicksMadeBeforeTheEngineLooksAreSeenOneByOne) {
  struct Case {
    const char* what;
    bool releases_noted;  // the windows saw the releases too
  };
  for (const Case c : {Case{"with their releases", true}, Case{"without their releases", false}}) {
    SCOPED_TRACE(c.what);
    PressLatch latch;
    latch.call_started(0);
    latch.note_press(kLeft, 1000, true, 60, 200);
    if (c.releases_noted) latch.note_release(kLeft, 1010, true, 61, 201);
    latch.note_press(kLeft, 1200, true, 100, 120);
    if (c.releases_noted) latch.note_release(kLeft, 1210, true, 100, 121);
    latch.note_press(kRight, 1300, true, 5, 6);
    EXPECT_TRUE(latch.waiting(4000));
    // The pointer has gone on, and the right button is still held, by the time the engine looks, seconds later.
    std::vector<Look> seen;
    for (int i = 0; i < 6; ++i) seen.push_back(take(latch, 4000, kRight));
    const std::vector<Look> expected = c.releases_noted
        ? std::vector<Look>{{kLeft, 60, 200}, {kUp, 61, 201}, {kLeft, 100, 120}, {kUp, 100, 121}, {kRight, 5, 6},
                            {kRight, -1, -1}}
        : std::vector<Look>{{kLeft, 60, 200}, {kUp, 100, 120}, {kLeft, 100, 120}, {kUp, 5, 6}, {kRight, 5, 6},
                            {kRight, -1, -1}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(latch.waiting(4000));
  }
}

// A look that waits for the release of what the engine saw held ends at that release, or at the next press, and
// leaves the click made since to the look that takes clicks: the wait after one click never swallows the next.
TEST(PressLatch, AWaitForAReleaseLeavesTheNextClickToBeTaken) {
  PressLatch latch;
  latch.call_started(0);
  // Nothing seen held: the wait ends at once, even with a click waiting and the button held again.
  latch.note_press(kLeft, 1000, true, 80, 80);
  latch.note_release(kLeft, 1005, true, 80, 80);
  EXPECT_EQ(latch.held(1100, kLeft), 0);
  EXPECT_EQ(take(latch, 1100, kUp), (Look{kLeft, 80, 80}));
  // Seen held: the wait ends at its release, and the next click stays.
  latch.note_press(kLeft, 1200, true, 90, 90);
  EXPECT_EQ(latch.held(1300, kUp), 0);
  EXPECT_EQ(take(latch, 1300, kUp), (Look{kLeft, 90, 90}));
  EXPECT_EQ(latch.held(1300, kUp), 0);  // the release seen live
  // Held live, then a click whose release had no event before the next press: the wait ends at that press.
  latch.note_release(kLeft, 1310, true, 90, 90);  // the event of the release seen live: not seen twice
  EXPECT_EQ(latch.take(1400, kLeft), kLeft);        // held live
  EXPECT_EQ(latch.held(1400, kLeft), kLeft);
  latch.note_press(kLeft, 1500, true, 30, 40);       // the event of the press seen live: not seen twice
  latch.note_press(kLeft, 1600, true, 50, 60);       // a new click after it
  EXPECT_EQ(latch.held(1700, kLeft), 0);
  EXPECT_EQ(take(latch, 1700, kUp), (Look{kLeft, 50, 60}));
  EXPECT_FALSE(latch.waiting(1700));
}

// What the engine saw live before its events came is seen once: the events that follow it are not a second click.
// Once the toolkit's queue has run empty, what no event followed was made elsewhere, and the next click counts.
TEST(PressLatch, AClickSeenBeforeItsEventsIsSeenOnce) {
  PressLatch latch;
  latch.call_started(0);
  EXPECT_EQ(take(latch, 1000, kLeft), (Look{kLeft, -1, -1}));  // the first corner, taken from the live buttons
  EXPECT_EQ(latch.held(1001, kUp), 0);                          // its release, live too
  latch.note_press(kLeft, 1010, true, 80, 80);                 // then both their events
  latch.note_release(kLeft, 1011, true, 80, 80);
  EXPECT_FALSE(latch.waiting(1020));
  EXPECT_EQ(take(latch, 1020, kUp), (Look{kUp, -1, -1}));  // no second click at the first one's point
  // A press seen live that no window of the program saw: once the queue ran empty, the next click is a click.
  EXPECT_EQ(latch.take(2000, kRight), kRight);
  EXPECT_EQ(latch.take(2001, kUp), kUp);
  latch.events_drained();
  latch.note_press(kRight, 2100, true, 7, 7);
  EXPECT_EQ(take(latch, 2100, kUp), (Look{kRight, 7, 7}));
}

// A press is taken where it was made, however far the pointer has gone by the time the engine looks; a press that is
// no longer waiting gives no point.
TEST(PressLatch, APressIsTakenWhereItWasMade) {
  PressLatch latch;
  int32_t x = -1, y = -1;
  EXPECT_FALSE(latch.position(1000, &x, &y));
  latch.call_started(0);
  latch.note_press(kLeft, 1000, true, 60, 200);
  ASSERT_TRUE(latch.position(1100, &x, &y));  // the pointer has gone on by now
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(latch.take(1100, kUp), kLeft);
  EXPECT_FALSE(latch.position(1100, &x, &y));
  // A press from idle that no call took is no longer waiting after a while, and gives no point; a new one then
  // starts afresh at its own point, without the old one's buttons.
  latch.note_press(kRight, 2000, false, 5, 5);
  EXPECT_FALSE(latch.position(3000, &x, &y));
  latch.note_press(kLeft, 3000, false, 7, 8);
  ASSERT_TRUE(latch.position(3000, &x, &y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // The call its event starts sees it first, though no release of the press before was seen.
  latch.call_started(3000);
  EXPECT_EQ(latch.take(3000, kUp), kLeft);
}
