// The button press a window saw, kept for the engine's next look at the buttons, so that a click shorter than the
// engine's polling, or one that came while the engine was busy with the pointer, is not lost, and is taken where it
// was made, wherever the pointer has gone since.
#pragma once

#include <cstdint>

class PressLatch {
 public:
  // An engine call begins from idle (a window's event, a command).
  void call_started();
  // A press (HostButtons bits) at tick now (milliseconds) at screen point (x, y); engine_busy while an engine call is
  // under way.
  void note(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y);
  // The presses the engine is to see now (0 when none), each reported once.
  int32_t take(uint32_t now);
  // Whether a press waits to be seen.
  bool waiting(uint32_t now) const;
  // The screen point of the press that waits to be seen (of the last, when presses came together); false when none
  // waits.
  bool position(uint32_t now, int32_t* x, int32_t* y) const;

  // How long a press that came while the engine was idle waits for a call to see it.
  static constexpr uint32_t kIdleWait = 500;

 private:
  int32_t pressed_ = 0;
  uint32_t tick_ = 0;
  uint32_t calls_ = 0;  // engine calls begun so far
  uint32_t call_ = 0;   // the call the press belongs to
  int32_t x_ = 0, y_ = 0;
};
