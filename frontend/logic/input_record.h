// The windows' input in the one order it was made: button presses and releases, each with the window and the point
// where it was made, and typed keys; each press and key with the modifier keys held at it. The engine's looks at the
// buttons and at the keys are served from it, so that every press reaches the engine once, where and in the window it
// was made, after the keys typed before it and before those typed after it; the buttons held now may end a press
// whose release no window saw, never start one. While the engine handles a press, a key or a command, it reads Shift
// and Ctrl as they were held when that was made (event_modifiers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class InputRecord {
 public:
  // The window an event was made in (the canvas it shows); opaque here.
  using Window = const void*;

  // The kinds of look. A look takes at most one press or release, the next in the order made; what it takes, the
  // engine sees at the point where it was made.
  enum class Look {
    // A look that takes clicks: the next press or release in the order made. It never passes a key: a key typed
    // before a press is for the engine's look at the keys first. The first such look of a window's call takes only a
    // press made in that window (see call_begins); the window rule holds for that one look, not for the later ones.
    kTakeClicks,
    // A look that waits for the release of what the engine sees held: that release, wherever it lies among the keys
    // typed meanwhile (a press of the other button held with it is part of the same gesture). A click made since
    // stays for a look that takes clicks.
    kHeld,
    // The same, counting every button held now, wherever it was pressed (in a dialog, on a title bar, in another
    // program): the wait until all buttons are up.
    kAllUp,
    // The stop check of a running job: takes the next press or release as a look that takes clicks does, but a press
    // it takes is over for the engine there and then. The look sees the button pressed (the right button stops the
    // job): every press in the record was made in a window of the program, wherever the pointer has gone since. The
    // engine never sees it held, and its release is a stray one: no look takes it, and no window's call.
    kStopCheck,
  };

  // The modifier keys held at a press, a key or the event that started a command.
  enum Modifier : int32_t { kShift = 1, kControl = 2 };

  // What a look sees: the buttons the engine sees held (HostButtons bits) and, when the look took a press or a
  // release, the screen point where the button went down or up; else the pointer's own point is meant.
  struct Seen {
    int32_t buttons = 0;
    bool at_event = false;
    int32_t x = 0, y = 0;
  };

  // A window saw a press (with the Modifier keys held at it) or a release (HostButtons bits) at screen point (x, y);
  // a window has a key typed (the engine's key code, with the Modifier keys held at it).
  void press(int32_t buttons, Window window, int32_t x, int32_t y, int32_t modifiers);
  void release(int32_t buttons, Window window, int32_t x, int32_t y);
  void key(int32_t code, int32_t modifiers);

  // A call into the engine begins from idle: a window's (its input event, or its key), or of no window (null: a
  // command). The first look of a window's call that takes clicks takes only a press made in that window: a press
  // made in another window waits for that window's own call. The call handles no event's modifiers until it takes a
  // press or a key, or is given those of the event that started it (command_made_with).
  void call_begins(Window window);
  // The call runs a command started by an event with these Modifier keys held at it (a click on a tool or a menu
  // item, a key): the engine handles the command with them, as it handles a press (see event_modifiers).
  void command_made_with(int32_t modifiers);
  // The engine waits for the user in a dialog: whatever it reads of the modifier keys after it is read as they are.
  void dialog_shown() { handling_ = false; }

  // A look at the buttons. live: the buttons held now, read before the window system's waiting events were
  // recorded; drained: every such event has been recorded since, so that a seen press whose release is not in the
  // record was released where no window of the program saw it (only then does live end it). A press of a button the
  // engine already counts as held shows that its release went where no window saw it: the look sees the button up,
  // and the next look takes the press as a click of its own.
  Seen look(Look kind, int32_t live, bool drained);
  // The next key typed; 0 when none waits, or when a press or a release the engine is to see comes before it. A key
  // taken is the event the engine handles (event_modifiers).
  int32_t next_key();
  // Drops the keys typed before the next press or release: typed while the engine was busy and taken by nothing.
  void drop_leading_keys();
  // The next event that a window's call is to take, after dropping the keys before it: a press, or the release of a
  // button the engine sees held. Its window and a number no other event has; false when none waits.
  bool next_for_window(Window* window, uint64_t* serial);
  // Drops the event with that number when it is still the next one: the call of its window did not take it.
  void drop_untaken(uint64_t serial);
  // The buttons the engine sees held.
  int32_t held() const { return seen_; }
  // While the engine handles an event, the Modifier keys held when it was made: true, with them in *modifiers; else
  // false, and the keys are read as they are now. The events it handles: a press, from the look that takes it; a key,
  // from the look that takes it; a command, from the start of its call. A press of another button while one is held
  // is part of the same gesture: the modifiers stay those of the gesture's first press, whatever the other buttons
  // do meanwhile. The engine is done with the event at the first look that takes clicks (the stop check of a job
  // among them) and finds no button seen held and takes no press, at a dialog, when it takes the next press that
  // starts a gesture or the next key, or when its call ends.
  bool event_modifiers(int32_t* modifiers) const;
  // The number of events recorded so far: a look that finds it unchanged finds nothing new made since the last.
  uint64_t recorded() const { return serial_; }

  // The events kept at most; the oldest go beyond it (an engine that never looks does not gather them without end).
  static constexpr size_t kMostKept = 1024;

 private:
  enum class Kind : uint8_t { kPress, kRelease, kKey };
  struct Event {
    Kind kind;
    int32_t value;  // the buttons of a press or a release, the code of a key
    Window window;
    int32_t x, y;
    uint64_t serial;
    int32_t modifiers;  // of a press or a key
  };
  void add(const Event& e);
  // A release of no button the engine sees held: of a press made elsewhere, of one the stop check took, or of one
  // that live state ended already.
  bool stray(const Event& e) const { return e.kind == Kind::kRelease && (seen_ & e.value) == 0; }

  std::deque<Event> events_;
  int32_t seen_ = 0;  // the buttons the engine sees held
  uint64_t serial_ = 0;
  Window call_window_ = nullptr;  // the window whose call has yet to make its first look that takes clicks
  bool handling_ = false;  // the engine handles an event made with handled_modifiers_ held
  int32_t handled_modifiers_ = 0;
};
