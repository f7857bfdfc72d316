// The windows' input reaches the engine in the one order it was made: each press once, where and in the window it was
// made, with its release where the button went up, after the keys typed before it; the buttons held now end a press
// whose release no window saw, never start one.
#include "frontend/logic/input_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {
constexpr int32_t kLeft = 1, kRight = 2;
constexpr int kOwn = -1;  // the pointer's own point: the look took no press or release
constexpr int32_t kShift = InputRecord::kShift, kControl = InputRecord::kControl;
constexpr int32_t kAsNow = -1;  // no press is handled: the modifier keys are read as they are now

// Two windows of the program (their canvases, as far as the record knows them).
const int window_storage[2] = {};
const InputRecord::Window kMap = &window_storage[0];
const InputRecord::Window kPanel = &window_storage[1];

// One step of a case: something a person does at a window, or a look of the engine and what it sees.
struct Step {
  enum What { kPress, kRelease, kKey, kCallOf, kTake, kHeld, kAllUp, kKeyLook, kStop, kModifiers, kCommand, kDialog } what;
  int32_t value = 0;  // the buttons or the key made; the buttons held now (live) at a look at the buttons
  InputRecord::Window window = nullptr;
  int32_t x = 0, y = 0;
  // What a look sees: the buttons (or the key) and the point of the press or release it took.
  int32_t seen = 0, seen_x = kOwn, seen_y = kOwn;
  bool drained = true;  // at a look at the buttons: no event of the window system still waits
  int32_t modifiers = 0;  // of a press, a key or a command
};

Step press(int32_t b, InputRecord::Window w, int32_t x, int32_t y, int32_t modifiers = 0) {
  Step s{Step::kPress, b, w, x, y};
  s.modifiers = modifiers;
  return s;
}
Step release(int32_t b, InputRecord::Window w, int32_t x, int32_t y) { return {Step::kRelease, b, w, x, y}; }
Step key(int32_t code, int32_t modifiers = 0) {
  Step s{Step::kKey, code};
  s.modifiers = modifiers;
  return s;
}
// The call runs a command started by a click on a tool or a menu item, or by a key, made with these modifiers.
Step command(int32_t modifiers) {
  Step s{Step::kCommand};
  s.modifiers = modifiers;
  return s;
}
// The engine shows a dialog that waits for the user.
Step dialog() { return {Step::kDialog}; }
Step call_of(InputRecord::Window w) { return {Step::kCallOf, 0, w}; }
Step take(int32_t live, int32_t seen, int32_t x = kOwn, int32_t y = kOwn) {
  return {Step::kTake, live, nullptr, 0, 0, seen, x, y};
}
Step held(int32_t live, int32_t seen, int32_t x = kOwn, int32_t y = kOwn, bool drained = true) {
  return {Step::kHeld, live, nullptr, 0, 0, seen, x, y, drained};
}
Step all_up(int32_t live, int32_t seen) { return {Step::kAllUp, live, nullptr, 0, 0, seen}; }
Step key_look(int32_t seen) { return {Step::kKeyLook, 0, nullptr, 0, 0, seen}; }
// A look of a running job's stop check.
Step stop(int32_t live, int32_t seen, int32_t x = kOwn, int32_t y = kOwn) {
  return {Step::kStop, live, nullptr, 0, 0, seen, x, y};
}
// What the engine reads of the modifier keys now: those held at the event it handles, or kAsNow.
Step modifiers(int32_t seen) { return {Step::kModifiers, 0, nullptr, 0, 0, seen}; }

struct Case {
  const char* what;
  std::vector<Step> steps;
};

// What the engine saw at each look, written as "take 1 at 60,100", "key 97" ..., for comparing whole runs.
std::string seen_text(const Step& s, int32_t buttons, int32_t x, int32_t y) {
  const char* names[] = {"", "", "", "", "take", "held", "all up", "key", "stop check", "modifiers", "", ""};
  std::string t = std::string(names[s.what]) + " " + std::to_string(buttons);
  if (s.what == Step::kModifiers) return buttons == kAsNow ? "modifiers as now" : t;
  if (s.what != Step::kKeyLook) t += x == kOwn ? " at the pointer" : " at " + std::to_string(x) + "," + std::to_string(y);
  return t;
}

std::vector<std::string> run(const Case& c, bool expected) {
  InputRecord record;
  std::vector<std::string> looks;
  for (const Step& s : c.steps) {
    switch (s.what) {
      case Step::kPress: record.press(s.value, s.window, s.x, s.y, s.modifiers); break;
      case Step::kRelease: record.release(s.value, s.window, s.x, s.y); break;
      case Step::kKey: record.key(s.value, s.modifiers); break;
      case Step::kCallOf: record.call_begins(s.window); break;
      case Step::kCommand: record.command_made_with(s.modifiers); break;
      case Step::kDialog: record.dialog_shown(); break;
      case Step::kKeyLook: looks.push_back(seen_text(s, expected ? s.seen : record.next_key(), kOwn, kOwn)); break;
      case Step::kModifiers: {
        int32_t held = 0;
        const int32_t now = record.event_modifiers(&held) ? held : kAsNow;
        looks.push_back(seen_text(s, expected ? s.seen : now, kOwn, kOwn));
        break;
      }
      default: {
        if (expected) {
          looks.push_back(seen_text(s, s.seen, s.seen_x, s.seen_y));
          break;
        }
        const InputRecord::Look kind = s.what == Step::kTake   ? InputRecord::Look::kTakeClicks
                                       : s.what == Step::kHeld ? InputRecord::Look::kHeld
                                       : s.what == Step::kStop ? InputRecord::Look::kStopCheck
                                                               : InputRecord::Look::kAllUp;
        const InputRecord::Seen seen = record.look(kind, s.value, s.drained);
        looks.push_back(seen_text(s, seen.buttons, seen.at_event ? seen.x : kOwn, seen.at_event ? seen.y : kOwn));
      }
    }
  }
  return looks;
}
}  // namespace

TEST(InputRecord, TheEngineSeesThePressesAndKeysInTheOrderMade) {
  const Case cases[] = {
      {"a tap, then a press held at another point, before the first look: the tap is a click at its point, and the "
       "held press a second one at its own",
       {call_of(kMap), press(kLeft, kMap, 60, 100), release(kLeft, kMap, 60, 100), press(kLeft, kMap, 220, 180),
        take(kLeft, kLeft, 60, 100), held(kLeft, 0, 60, 100), take(kLeft, kLeft, 220, 180), held(kLeft, kLeft),
        held(0, 0)}},
      {"a press, moves, then the first look: the press is seen where the button went down, the drag where the "
       "pointer is, the release where it went up",
       {call_of(kPanel), press(kLeft, kPanel, 30, 40), take(kLeft, kLeft, 30, 40), held(kLeft, kLeft),
        release(kLeft, kPanel, 90, 95), held(0, 0, 90, 95), take(0, 0)}},
      {"left held, right pressed and released, left released: one drag with the left button held throughout, and "
       "no click",
       {call_of(kPanel), press(kLeft, kPanel, 10, 10), take(kLeft, kLeft, 10, 10), press(kRight, kPanel, 50, 50),
        release(kRight, kPanel, 50, 50), held(kLeft, kLeft | kRight, 50, 50), held(kLeft, kLeft, 50, 50),
        held(kLeft, kLeft), release(kLeft, kPanel, 80, 80), held(0, 0, 80, 80), take(0, 0), take(0, 0)}},
      {"a press never seen followed by its release (the click that closed a dialog, held onto a panel): no click, "
       "and the wait for all buttons up waits it out",
       {call_of(kPanel), take(kLeft, 0), held(kLeft, 0), all_up(kLeft, kLeft), release(kLeft, kPanel, 70, 70),
        all_up(0, 0), take(0, 0), held(0, 0)}},
      {"a press on the map while the panel's call is busy: the panel's call does not take it; the map's call does, "
       "at its point",
       {call_of(kPanel), press(kLeft, kMap, 5, 6), release(kLeft, kMap, 5, 6), take(0, 0), key_look(0),
        call_of(kMap), take(0, kLeft, 5, 6), held(0, 0, 5, 6)}},
      {"a press on the map while the panel's call runs a loop of its own (a field being edited): the loop takes it, "
       "at its point, as the engine's loops that follow the pointer take every click",
       {call_of(kPanel), press(kLeft, kPanel, 1, 2), take(kLeft, kLeft, 1, 2), release(kLeft, kPanel, 1, 2),
        held(0, 0, 1, 2), press(kLeft, kMap, 5, 6), take(kLeft, kLeft, 5, 6)}},
      {"keys, then a press, then keys, all before the first look: the first keys, then the press and its release, "
       "then the last keys",
       {call_of(kPanel), key('1'), key('0'), press(kLeft, kPanel, 7, 8), release(kLeft, kPanel, 7, 8), key('4'),
        key('5'), take(0, 0), key_look('1'), take(0, 0), key_look('0'), key_look(0), take(0, kLeft, 7, 8),
        key_look(0), held(0, 0, 7, 8), key_look('4'), key_look('5'), key_look(0)}},
      {"keys typed while a button is held stay for the looks at the keys, after the release",
       {call_of(kPanel), press(kLeft, kPanel, 3, 3), take(kLeft, kLeft, 3, 3), key('x'), release(kLeft, kPanel, 4, 4),
        held(0, 0, 4, 4), key_look('x')}},
      {"two clicks made before the engine looks are two clicks, each at its own point",
       {call_of(kMap), press(kLeft, kMap, 60, 100), release(kLeft, kMap, 61, 101), press(kLeft, kMap, 220, 180),
        release(kLeft, kMap, 220, 181), take(0, kLeft, 60, 100), take(0, 0, 61, 101), take(0, kLeft, 220, 180),
        take(0, 0, 220, 181), take(0, 0)}},
      {"a click made while the engine waits for the release of the one before is kept",
       {call_of(kMap), press(kLeft, kMap, 1, 1), take(kLeft, kLeft, 1, 1), release(kLeft, kMap, 1, 1),
        press(kLeft, kMap, 9, 9), release(kLeft, kMap, 9, 9), held(0, 0, 1, 1), held(0, 0), take(0, kLeft, 9, 9),
        held(0, 0, 9, 9)}},
      {"a release no window saw ends the press once no event waits, at the pointer; its late event is no second "
       "release",
       {call_of(kMap), press(kLeft, kMap, 1, 1), take(kLeft, kLeft, 1, 1), held(0, kLeft, kOwn, kOwn, false),
        held(0, 0), release(kLeft, kMap, 2, 2), take(0, 0), held(0, 0)}},
      {"a press of the button seen held: its release went unseen, and the engine sees the button up before the new "
       "click",
       {call_of(kMap), press(kLeft, kMap, 1, 1), take(kLeft, kLeft, 1, 1), press(kLeft, kMap, 2, 2),
        take(kLeft, 0, 2, 2), take(kLeft, kLeft, 2, 2)}},
      {"a press that a running job's stop check takes is seen by that look only: the button held on past the job's "
       "end is never seen held, and its release, however late, is no click",
       {call_of(nullptr), press(kLeft, kPanel, 10, 10), stop(kLeft, kLeft, 10, 10), stop(kLeft, 0), take(kLeft, 0),
        held(kLeft, 0), release(kLeft, kPanel, 40, 40), take(0, 0), held(0, 0)}},
      {"a right click on the render window, over before the job's stop check looks (the pointer has left the program's "
       "windows by then): the check sees the right button where the press was made, and nothing of it after",
       {call_of(nullptr), press(kRight, kMap, 30, 40), release(kRight, kMap, 30, 40), stop(0, kRight, 30, 40),
        stop(0, 0), take(0, 0), held(0, 0)}},
      {"the stop check sees the right button of a press made while the left is held in a drag, and the drag goes on "
       "to the left button's release",
       {call_of(kPanel), press(kLeft, kPanel, 5, 5), take(kLeft, kLeft, 5, 5), press(kRight, kPanel, 6, 6),
        stop(kLeft | kRight, kLeft | kRight, 6, 6), held(kLeft | kRight, kLeft), release(kRight, kPanel, 7, 7),
        held(kLeft, kLeft), release(kLeft, kPanel, 8, 8), held(0, 0, 8, 8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c, false), run(c, true));
  }
}

// A click is handled with the modifier keys held as it was made, however much later the engine gets to it: from the
// look that takes the press, through the wait for its release, to the first look for clicks that finds no button
// held, or the end of its call. A press the stop check takes is handled by nothing.
TEST(InputRecord, APressCarriesTheModifiersHeldAtIt) {
  const Case cases[] = {
      {"Shift held at a press and let go before the engine looks: the click is a Shift-click until it is handled",
       {call_of(kPanel), modifiers(kAsNow), press(kLeft, kPanel, 1, 1, kShift), release(kLeft, kPanel, 1, 1),
        modifiers(kAsNow), take(0, kLeft, 1, 1), modifiers(kShift), held(0, 0, 1, 1), modifiers(kShift),
        take(0, 0), modifiers(kAsNow)}},
      {"a plain press is handled as one, whatever is held by the time the engine looks",
       {call_of(kPanel), press(kLeft, kPanel, 1, 1), take(kLeft, kLeft, 1, 1), modifiers(0), take(kLeft, kLeft),
        modifiers(0)}},
      {"two clicks: each is handled with its own modifiers",
       {call_of(kMap), press(kLeft, kMap, 1, 1, kControl), release(kLeft, kMap, 1, 1),
        press(kLeft, kMap, 2, 2, kShift | kControl), release(kLeft, kMap, 2, 2), take(0, kLeft, 1, 1),
        modifiers(kControl), take(0, 0, 1, 1), modifiers(kControl), take(0, kLeft, 2, 2),
        modifiers(kShift | kControl)}},
      {"a new call from idle handles no press until it takes one",
       {call_of(kMap), press(kLeft, kMap, 1, 1, kShift), take(kLeft, kLeft, 1, 1), modifiers(kShift),
        call_of(nullptr), modifiers(kAsNow)}},
      {"a press the stop check takes is handled by nothing: its modifiers are not read",
       {call_of(nullptr), press(kLeft, kPanel, 1, 1, kShift), stop(kLeft, kLeft, 1, 1), modifiers(kAsNow)}},
      {"a Shift-press held while the right button taps: the click keeps the Shift of its own press to its release",
       {call_of(kPanel), press(kLeft, kPanel, 1, 1, kShift), take(kLeft, kLeft, 1, 1), modifiers(kShift),
        press(kRight, kPanel, 2, 2), release(kRight, kPanel, 2, 2), held(kLeft, kLeft | kRight, 2, 2),
        modifiers(kShift), held(kLeft, kLeft, 2, 2), modifiers(kShift), release(kLeft, kPanel, 3, 3),
        held(0, 0, 3, 3), modifiers(kShift), take(0, 0), modifiers(kAsNow)}},
      {"a plain press held while a Shift-press of the other button comes and goes: the click stays a plain one",
       {call_of(kPanel), press(kLeft, kPanel, 1, 1), take(kLeft, kLeft, 1, 1), press(kRight, kPanel, 2, 2, kShift),
        held(kLeft | kRight, kLeft | kRight, 2, 2), modifiers(0), release(kRight, kPanel, 2, 2),
        held(kLeft, kLeft, 2, 2), release(kLeft, kPanel, 3, 3), held(0, 0, 3, 3), modifiers(0)}},
      {"the stop check of a job takes a right press while a Shift-press is held: the held click keeps its Shift",
       {call_of(kPanel), press(kLeft, kPanel, 1, 1, kShift), take(kLeft, kLeft, 1, 1), press(kRight, kPanel, 2, 2),
        stop(kLeft | kRight, kLeft | kRight, 2, 2), modifiers(kShift), stop(kLeft, kLeft), modifiers(kShift),
        release(kLeft, kPanel, 3, 3), held(0, 0, 3, 3), modifiers(kShift)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c, false), run(c, true));
  }
}

// A key is handled with the modifier keys held as it was typed, and a command with those of the click or the key that
// started it, however much later the engine gets to them; after a dialog the keys are read as they are.
TEST(InputRecord, AKeyAndACommandCarryTheModifiersHeldAtThem) {
  const Case cases[] = {
      {"Ctrl+Return typed, Ctrl let go before the engine looks: the key is handled with Ctrl, until the engine looks "
       "for clicks and finds none",
       {call_of(kPanel), key('7'), key(13, kControl), key_look('7'), modifiers(0), key_look(13), modifiers(kControl),
        held(0, 0), modifiers(kControl), take(0, 0), modifiers(kAsNow)}},
      {"a plain Return typed, Ctrl pressed before the engine looks: the key is handled without Ctrl",
       {call_of(kPanel), key(13), key_look(13), modifiers(0)}},
      {"a key taken after a Shift-click is handled with its own modifiers",
       {call_of(kPanel), press(kLeft, kPanel, 1, 1, kShift), release(kLeft, kPanel, 1, 1), key('a', kControl),
        take(0, kLeft, 1, 1), modifiers(kShift), held(0, 0, 1, 1), key_look('a'), modifiers(kControl)}},
      {"a command from a Shift-click on a tool: handled with Shift from the start of its call, whatever is held when "
       "it reads it, until it looks for clicks and finds none",
       {call_of(nullptr), command(kShift), modifiers(kShift), key_look(0), modifiers(kShift), take(0, 0),
        modifiers(kAsNow)}},
      {"a plain command: handled without the modifiers held by the time it reads them",
       {call_of(nullptr), command(0), modifiers(0)}},
      {"a command's job stop check finds nothing: the job reads the keys as they are from then on",
       {call_of(nullptr), command(kControl), stop(0, 0), modifiers(kAsNow)}},
      {"a dialog: what the command reads after the user answered it is read as it is",
       {call_of(nullptr), command(kControl), dialog(), modifiers(kAsNow)}},
      {"a new call handles no command until it is given one",
       {call_of(nullptr), command(kShift), call_of(nullptr), modifiers(kAsNow)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c, false), run(c, true));
  }
}

// Once the engine is idle, each press or release left in the record goes to a call of the window it was made in, in
// order; the keys typed before it are dropped (typed while the engine worked, and taken by nothing); one that call does
// not take goes, so that the next can follow.
TEST(InputRecord, WhatNoLookTookGoesToItsOwnWindow) {
  InputRecord record;
  record.call_begins(kPanel);
  record.key('q', 0);
  record.press(kLeft, kMap, 5, 5, 0);
  record.release(kLeft, kMap, 5, 5);
  record.press(kRight, kPanel, 8, 8, 0);
  record.key('z', 0);
  InputRecord::Window window = nullptr;
  uint64_t first = 0, second = 0;
  ASSERT_TRUE(record.next_for_window(&window, &first));
  EXPECT_EQ(window, kMap);
  // The map's call takes its click.
  record.call_begins(kMap);
  EXPECT_EQ(record.look(InputRecord::Look::kTakeClicks, 0, true).buttons, kLeft);
  EXPECT_EQ(record.look(InputRecord::Look::kHeld, 0, true).buttons, 0);
  record.drop_untaken(first);  // taken already: nothing goes
  ASSERT_TRUE(record.next_for_window(&window, &second));
  EXPECT_EQ(window, kPanel);
  EXPECT_NE(second, first);
  // The panel's call takes nothing: the press goes, and the key after it with it.
  record.drop_untaken(second);
  EXPECT_FALSE(record.next_for_window(&window, &second));
  EXPECT_EQ(record.next_key(), 0);
  EXPECT_EQ(record.held(), 0);
}

// A press the stop check of a job took is over: once the engine is idle, its release goes to no window's call.
TEST(InputRecord, ThePressAStopCheckTookReachesNoWindowAfterTheJob) {
  InputRecord record;
  record.call_begins(nullptr);
  record.press(kLeft, kPanel, 5, 5, 0);
  EXPECT_EQ(record.look(InputRecord::Look::kStopCheck, kLeft, true).buttons, kLeft);
  record.release(kLeft, kPanel, 9, 9);
  InputRecord::Window window = nullptr;
  uint64_t serial = 0;
  EXPECT_FALSE(record.next_for_window(&window, &serial));
  EXPECT_EQ(record.held(), 0);
}

// An engine that never looks does not gather input without end: the oldest events go.
TEST(InputRecord, KeepsTheNewestEventsOnly) {
  InputRecord record;
  const int32_t made = static_cast<int32_t>(InputRecord::kMostKept) + 100;
  for (int32_t k = 1; k <= made; ++k) record.key(k, 0);
  EXPECT_EQ(record.next_key(), made - static_cast<int32_t>(InputRecord::kMostKept) + 1);
}
