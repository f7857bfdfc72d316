// Mouse events of the engine's windows: recorded in order, and handed to calls of the windows they were made in.
#include "frontend/desktop/window_input.h"

#include <wx/event.h>

#include "frontend/desktop/canvas_view.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"

namespace {
// The calls handed recorded input at most each time the engine becomes idle: a window whose calls take nothing
// cannot hold the program; what is left waits for the next time.
constexpr int kMostCallsHandedInput = 256;

// A call of the window into the engine: its first look that takes clicks takes only a press made in that window.
void window_engine_call(CanvasView* view) {
  EngineCall call;
  desktop_host().call_begins(view->canvas());
  view->EngineInput();
}
}  // namespace

void window_mouse_event(CanvasView* view, const wxMouseEvent& event) {
  const int32_t pressed = (event.LeftDown() || event.LeftDClick() ? kHostButtonLeft : 0) |
                          (event.RightDown() || event.RightDClick() ? kHostButtonRight : 0);
  const int32_t released = (event.LeftUp() ? kHostButtonLeft : 0) | (event.RightUp() ? kHostButtonRight : 0);
  if (pressed || released) {
    // The point on the screen where the event was made, not where the pointer is when the event is handled.
    const wxPoint p = view->ClientToScreen(event.GetPosition());
    // The modifier keys as they were held when the button went down, not as they are when the engine gets to it.
    const int32_t modifiers = (event.ShiftDown() ? InputRecord::kShift : 0) |
                              (event.ControlDown() ? InputRecord::kControl : 0);
    if (pressed) desktop_host().note_button(true, pressed, view->canvas(), p.x, p.y, modifiers);
    if (released) desktop_host().note_button(false, released, view->canvas(), p.x, p.y, 0);
  }
  if (engine_in_use()) return;  // the engine's looks take it, in turn
  // When nothing recorded waits, the pointer came or moved: the engine follows it (the help of the gadget under it).
  if (!deliver_recorded_input()) window_engine_call(view);
}

bool deliver_recorded_input() {
  static bool delivering = false;
  if (delivering) return true;  // the calls made here end in an idle engine too
  Canvas* window = nullptr;
  uint64_t serial = 0;
  if (!desktop_host().next_for_window(&window, &serial)) return false;
  delivering = true;
  for (int i = 0; i < kMostCallsHandedInput && !engine_in_use() && !quit_requested &&
                  desktop_host().next_for_window(&window, &serial);
       ++i) {
    if (CanvasView* view = desktop_host().view_of(window)) window_engine_call(view);
    desktop_host().drop_untaken(serial);
  }
  delivering = false;
  return true;
}
