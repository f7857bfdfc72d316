// The press latch: a press belongs to the engine call under way when it came, or to the call it starts.
#include "frontend/logic/press_latch.h"

void PressLatch::call_started() { ++calls_; }

void PressLatch::note(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y) {
  // Presses that come before the engine looks are reported together, at the last one's point (as the pointer's
  // own point was, when the engine looked after both); an old press that no longer waits is not revived by a new one.
  if (!waiting(now)) pressed_ = 0;
  pressed_ |= buttons;
  x_ = x;
  y_ = y;
  tick_ = now;
  // A press that comes while the engine works is for the call under way, however long that call then takes (on a
  // busy machine it may take seconds to finish with the pointer's arrival); one that comes while the engine is idle
  // is for the call its window's event starts next.
  call_ = engine_busy ? calls_ : calls_ + 1;
}

bool PressLatch::waiting(uint32_t now) const {
  if (pressed_ == 0) return false;
  // Of the call it belongs to; or recent enough to be the click a person just made.
  return call_ == calls_ || now - tick_ < kIdleWait;
}

bool PressLatch::position(uint32_t now, int32_t* x, int32_t* y) const {
  if (!waiting(now)) return false;
  *x = x_;
  *y = y_;
  return true;
}

int32_t PressLatch::take(uint32_t now) {
  const int32_t b = waiting(now) ? pressed_ : 0;
  pressed_ = 0;  // a press seen is reported once, even when the button is already up again
  return b;
}
