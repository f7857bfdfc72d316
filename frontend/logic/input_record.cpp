// The input record: the windows' presses, releases and keys in order, and the engine's looks served from it.
#include "frontend/logic/input_record.h"

void InputRecord::add(const Event& e) {
  events_.push_back(e);
  if (events_.size() > kMostKept) events_.pop_front();
}

void InputRecord::press(int32_t buttons, Window window, int32_t x, int32_t y, int32_t modifiers) {
  if (buttons != 0) add({Kind::kPress, buttons, window, x, y, ++serial_, modifiers});
}

void InputRecord::release(int32_t buttons, Window window, int32_t x, int32_t y) {
  if (buttons != 0) add({Kind::kRelease, buttons, window, x, y, ++serial_, 0});
}

void InputRecord::key(int32_t code, int32_t modifiers) {
  if (code != 0) add({Kind::kKey, code, nullptr, 0, 0, ++serial_, modifiers});
}

void InputRecord::call_begins(Window window) {
  call_window_ = window;
  handling_ = false;
}

void InputRecord::command_made_with(int32_t modifiers) {
  handling_ = true;
  handled_modifiers_ = modifiers;
}

bool InputRecord::event_modifiers(int32_t* modifiers) const {
  if (handling_) *modifiers = handled_modifiers_;
  return handling_;
}

InputRecord::Seen InputRecord::look(Look kind, int32_t live, bool drained) {
  const bool takes_clicks = kind == Look::kTakeClicks || kind == Look::kStopCheck;
  // Only the first look that takes clicks of a window's call is kept to that window's presses.
  const Window only = takes_clicks ? call_window_ : nullptr;
  if (takes_clicks) call_window_ = nullptr;
  // What the look sees: the buttons the engine sees held, and for the wait until all are up, those held now too.
  const auto seen = [&](bool at_event, int32_t x, int32_t y) {
    return Seen{seen_ | (kind == Look::kAllUp ? live : 0), at_event, x, y};
  };
  bool buttons_wait = false;  // a press or release stays in the record for a later look
  for (auto it = events_.begin(); it != events_.end();) {
    const Event e = *it;
    if (e.kind == Kind::kKey) {
      if (takes_clicks) {
        buttons_wait = true;  // what comes after the key waits for it to be taken
        break;
      }
      ++it;  // a key typed while a button is held stays for the look at the keys
      continue;
    }
    if (stray(e)) {
      it = events_.erase(it);
      continue;
    }
    if (e.kind == Kind::kRelease) {
      events_.erase(it);
      seen_ &= ~e.value;
      return seen(true, e.x, e.y);
    }
    // A press of a button seen held: that button went up before it, where no window saw it. The engine sees it up
    // first, so that the press is a click of its own and not the one before held on; the press stays.
    if ((seen_ & e.value) != 0) {
      seen_ &= ~e.value;
      return seen(true, e.x, e.y);
    }
    // A look that waits for a release takes a press only while a button is held: the other button pressed with it.
    // A press after every button went up is a click of its own, for a look that takes clicks.
    if ((!takes_clicks && seen_ == 0) || (only && e.window != only)) {
      buttons_wait = true;
      break;
    }
    events_.erase(it);
    if (kind == Look::kStopCheck) {
      // The job's stop check sees the press, and it is over for the engine: never seen held, its release is a stray
      // one, which no look takes. A gesture the engine still sees held keeps its modifiers.
      if (seen_ == 0) handling_ = false;
      return Seen{seen_ | e.value, true, e.x, e.y};
    }
    // A press that starts a gesture is the event the engine handles now; one of another button while a button is
    // held belongs to the gesture, which keeps the modifiers of its first press.
    if (seen_ == 0 || !handling_) {
      handling_ = true;
      handled_modifiers_ = e.modifiers;
    }
    seen_ |= e.value;
    return seen(true, e.x, e.y);
  }
  // Nothing taken. A button the engine sees held that is up now, with no release of it on the way, went up where no
  // window of the program saw it (a window that took the pointer meanwhile): the engine sees it up. A button held now
  // that the engine never saw pressed stays unseen: it was pressed elsewhere.
  if (drained && !buttons_wait) seen_ &= live;
  // A look for clicks that finds no button held and takes no press: the engine is past the event it handled.
  if (takes_clicks && seen_ == 0) handling_ = false;
  return seen(false, 0, 0);
}

int32_t InputRecord::next_key() {
  while (!events_.empty()) {
    const Event& e = events_.front();
    if (e.kind == Kind::kKey) {
      // The key is the event the engine handles now, with the modifiers held as it was typed.
      handling_ = true;
      handled_modifiers_ = e.modifiers;
      const int32_t code = e.value;
      events_.pop_front();
      return code;
    }
    if (!stray(e)) return 0;  // a press or a release comes first
    events_.pop_front();
  }
  return 0;
}

void InputRecord::drop_leading_keys() {
  while (!events_.empty() && (events_.front().kind == Kind::kKey || stray(events_.front()))) events_.pop_front();
}

bool InputRecord::next_for_window(Window* window, uint64_t* serial) {
  drop_leading_keys();
  if (events_.empty()) return false;
  *window = events_.front().window;
  *serial = events_.front().serial;
  return true;
}

void InputRecord::drop_untaken(uint64_t serial) {
  if (events_.empty() || events_.front().serial != serial) return;
  const Event e = events_.front();
  events_.pop_front();
  if (e.kind == Kind::kRelease) seen_ &= ~e.value;  // the button went up all the same
}
