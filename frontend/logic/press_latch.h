// The button presses and releases the windows saw, kept in order for the engine's looks at the buttons, so that every
// click a person made reaches the engine, each once, at its own point and with its release, however late the engine
// looks: a click shorter than the engine's polling, clicks made while it was busy, or while it waited for the release
// of the click before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class PressLatch {
 public:
  // An engine call begins from idle (a window's event, a command) at tick now.
  void call_started(uint32_t now);
  // A press or a release (HostButtons bits) a window saw at tick now (milliseconds) at screen point (x, y);
  // engine_busy while an engine call is under way.
  void note_press(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y);
  void note_release(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y);
  // The window system's queue ran empty: the events of whatever the engine saw of the buttons before they came have
  // all been handled by now, and what it saw that no event followed was not made on a window of the program.
  void events_drained();
  // The buttons the engine sees at a look that takes clicks, live being the buttons held now: the next press or
  // release not yet seen, in the order they came (a release between two presses first, made up when its event was
  // not seen), else the live buttons.
  int32_t take(uint32_t now, int32_t live);
  // The buttons the engine sees at a look that waits for the release of what it saw held: 0 when it saw none held, or
  // when a release or a later press has come since, which then ends the wait; a press not yet seen stays for take.
  int32_t held(uint32_t now, int32_t live);
  // Whether a press waits to be seen.
  bool waiting(uint32_t now) const;
  // The screen point of the press or release the engine is to see next; false when none waits (the pointer's own
  // point then).
  bool position(uint32_t now, int32_t* x, int32_t* y);

  // How long a press or release that came while the engine was idle waits for a call to see it.
  static constexpr uint32_t kIdleWait = 500;
  // The events kept at most; the oldest go beyond it (a stuck engine does not gather them without end).
  static constexpr size_t kMostKept = 256;

 private:
  struct Event {
    bool press;
    int32_t buttons;
    uint32_t tick;
    uint32_t call;  // the engine call it belongs to
    int32_t x, y;
  };
  void note(bool press, int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y);
  bool waits(const Event& e, uint32_t now) const;
  // Drops the events at the front that no call is to see any more.
  void drop_stale(uint32_t now);
  // The live buttons, seen before their events came.
  int32_t see_live(int32_t live);

  std::deque<Event> events_;
  // What the engine saw live before the window's event of it came: a press (true) or a release, with its buttons;
  // the event, when it comes, is not reported a second time.
  struct Sighting {
    bool press;
    int32_t buttons;
  };
  std::deque<Sighting> ahead_;
  int32_t seen_ = 0;    // the buttons the engine saw held at its last look
  uint32_t calls_ = 0;  // engine calls begun so far
};
