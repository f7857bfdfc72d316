// The modifier keys of the event being handled, read from the event as GTK gives it.
#include "frontend/desktop/event_modifiers.h"

#include "engine/host/program_modules.h"
#include "frontend/logic/input_record.h"

namespace {
// GTK's call and values, as its library defines them (the program does not build against its headers; the toolkit
// has loaded the library).
constexpr char kGtkLibrary[] = "libgtk-3.so.0";
using CurrentEventState = int (*)(unsigned* state);
constexpr unsigned kShiftMask = 1u << 0;    // GDK_SHIFT_MASK
constexpr unsigned kControlMask = 1u << 2;  // GDK_CONTROL_MASK

CurrentEventState current_event_state() {
  static const auto call =
      reinterpret_cast<CurrentEventState>(loaded_library_symbol(kGtkLibrary, "gtk_get_current_event_state"));
  return call;
}
}  // namespace

bool current_event_modifiers(int32_t* modifiers) {
  const CurrentEventState state_of = current_event_state();
  unsigned state = 0;
  if (!state_of || !state_of(&state)) return false;
  *modifiers = ((state & kShiftMask) ? InputRecord::kShift : 0) | ((state & kControlMask) ? InputRecord::kControl : 0);
  return true;
}
