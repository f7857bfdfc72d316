// The press latch: the windows' presses and releases in order, each for the engine call under way when it came, or
// for the call it starts.
#include "frontend/logic/press_latch.h"

void PressLatch::call_started(uint32_t now) {
  ++calls_;
  // No engine loop watched the buttons meanwhile: the releases that came are behind it, and a press that waits is the
  // first thing the new call sees, not a button still held from what an earlier call saw.
  drop_stale(now);
  while (!events_.empty() && !events_.front().press) {
    seen_ &= ~events_.front().buttons;
    events_.pop_front();
  }
  if (!events_.empty()) seen_ = 0;
}

void PressLatch::note_press(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y) {
  note(true, buttons, now, engine_busy, x, y);
}

void PressLatch::note_release(int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y) {
  note(false, buttons, now, engine_busy, x, y);
}

void PressLatch::note(bool press, int32_t buttons, uint32_t now, bool engine_busy, int32_t x, int32_t y) {
  if (buttons == 0) return;
  // Events come in the order they were made: the first one the engine saw live before it came is this one, which it
  // has seen already.
  if (!ahead_.empty() && ahead_.front().press == press && (ahead_.front().buttons & buttons) != 0) {
    ahead_.pop_front();
    return;
  }
  // One that comes while the engine works is for the call under way, however long that call then takes (on a busy
  // machine it may take seconds to finish with the pointer's arrival); one that comes while the engine is idle is for
  // the call its window's event starts next.
  events_.push_back({press, buttons, now, engine_busy ? calls_ : calls_ + 1, x, y});
  if (events_.size() > kMostKept) events_.pop_front();
}

void PressLatch::events_drained() { ahead_.clear(); }

bool PressLatch::waits(const Event& e, uint32_t now) const {
  // Of the call it belongs to; or recent enough to be what a person just did.
  return e.call == calls_ || now - e.tick < kIdleWait;
}

void PressLatch::drop_stale(uint32_t now) {
  // The events are in the order they came, and so are the calls they belong to: once the first waits, all do.
  while (!events_.empty() && !waits(events_.front(), now)) {
    if (!events_.front().press) seen_ &= ~events_.front().buttons;  // the buttons went up all the same
    events_.pop_front();
  }
}

int32_t PressLatch::see_live(int32_t live) {
  // What changed since the engine's last look, before any event of it came: its events, when they come, are the ones
  // seen now.
  if (ahead_.size() < kMostKept) {
    if ((seen_ & ~live) != 0) ahead_.push_back({false, seen_ & ~live});
    if ((live & ~seen_) != 0) ahead_.push_back({true, live & ~seen_});
  }
  seen_ = live;
  return seen_;
}

int32_t PressLatch::take(uint32_t now, int32_t live) {
  drop_stale(now);
  if (events_.empty()) return see_live(live);
  const Event e = events_.front();
  if (e.press && seen_ != 0) {
    // The button the engine saw held went up before this press, though no release of it was seen: the engine sees
    // it up first, so that the press is a click of its own and not the one before held on.
    seen_ = 0;
    return 0;
  }
  events_.pop_front();
  seen_ = e.press ? e.buttons : (seen_ & ~e.buttons);
  return seen_;
}

int32_t PressLatch::held(uint32_t now, int32_t live) {
  drop_stale(now);
  if (seen_ == 0) return 0;  // nothing seen is held: a click made since is for the look that takes clicks
  if (events_.empty()) return see_live(live & seen_);
  const Event e = events_.front();
  if (e.press) {
    seen_ = 0;  // released before the press that came next, which stays to be taken
    return 0;
  }
  events_.pop_front();
  seen_ &= ~e.buttons;
  return seen_;
}

bool PressLatch::waiting(uint32_t now) const {
  for (const Event& e : events_)
    if (e.press && waits(e, now)) return true;
  return false;
}

bool PressLatch::position(uint32_t now, int32_t* x, int32_t* y) {
  drop_stale(now);
  if (events_.empty()) return false;
  *x = events_.front().x;
  *y = events_.front().y;
  return true;
}
