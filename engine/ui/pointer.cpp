// The pointer layer over the host: swapped buttons, the looks at the buttons, relative motion, cursors and brackets.
#include "engine/ui/pointer.h"

#include "engine/host/host.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/screen.h"

int32_t left_button_code = 1, right_button_code = 2;
int32_t press_x = 0, press_y = 0;
int32_t warp_home_x = 0, warp_home_y = 0;
int32_t pointer_hide_count = 1, pointer_visible = 1;
int32_t cursor_kind = 1;

namespace {
int32_t last_buttons = 0;
// The longest wait for every button to be up: a stuck button cannot hang the program.
constexpr uint32_t kReleaseWaitMs = 60000;
// Messages a click-waiting pause dispatches at most.
constexpr int32_t kPauseMessages = 1000;

// The engine's code for the physical buttons a look sees: left first, one button at a time. While the program is
// being closed the right button reads as held: it is the user's own stop in every loop that follows the pointer,
// so each of them ends the way it ends when the user gives up. The loops that wait for a release end at once then.
int32_t code_of(int32_t host_buttons) {
  if (host_buttons & kHostButtonLeft) return left_button_code;
  if (host_buttons & kHostButtonRight) return right_button_code;
  return 0;
}

// A look of the host at the pointer. The host may dispatch the window system's waiting events first, so that the
// windows record their input in order: the render window defers its painting meanwhile, as in any dispatch.
int32_t host_look(Canvas* canvas, HostLook kind, int32_t* x, int32_t* y) {
  const int32_t dispatching = in_dispatch;
  in_dispatch = 1;
  const int32_t b = host().pointer_look(canvas, kind, x, y);
  in_dispatch = dispatching;
  return b;
}

int32_t button_code() {
  return program_closing ? right_button_code : code_of(host_look(nullptr, kLookTakeClicks, nullptr, nullptr));
}

int32_t poll_with(HostLook kind, PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  int32_t px = 0, py = 0;
  const int32_t host_buttons = host_look(panel ? static_cast<Canvas*>(panel->canvas) : current_hwnd, kind, &px, &py);
  const int32_t code = program_closing ? right_button_code : code_of(host_buttons);
  if (code) {
    press_x = px;
    press_y = py;
    last_buttons = code;
  }
  if (x) *x = px;
  if (y) *y = py;
  if (buttons) *buttons = code;
  return code;
}
}  // namespace

void detect_swapped_buttons() {
  if (host().buttons_swapped()) {
    left_button_code = 2;
    right_button_code = 1;
  } else {
    left_button_code = 1;
    right_button_code = 2;
  }
}

// The position is in client coordinates of the panel's canvas (of the current canvas for a null panel).
int32_t mouse_poll(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  return poll_with(kLookTakeClicks, panel, x, y, buttons);
}

int32_t mouse_poll_held(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  return poll_with(kLookHeld, panel, x, y, buttons);
}

int32_t mouse_stop_check() {
  // The point is asked for as at every other look: a host may read the buttons with the pointer's point.
  int32_t x = 0, y = 0;
  return host_look(current_hwnd, kLookStopCheck, &x, &y);
}

int32_t mouse_buttons(int32_t* buttons) {
  const int32_t code = button_code();
  if (buttons) *buttons = code;
  return code;
}

void mouse_last_press(int32_t which, int32_t* x, int32_t* y, int32_t* buttons) {
  const bool last = which == 1;  // 1: the last press seen; anything else gives zeros
  if (x) *x = last ? press_x : 0;
  if (y) *y = last ? press_y : 0;
  if (buttons) *buttons = last ? last_buttons : 0;
}

void mouse_warp_home(PanelRecord* panel) {
  int32_t x = 0, y = 0;
  mouse_poll(panel, &x, &y, nullptr);
  host().pointer_position(&warp_home_x, &warp_home_y);
  host().set_pointer_position(warp_home_x, warp_home_y);
}

void mouse_relative_motion(int32_t* dx, int32_t* dy, int32_t* buttons) {
  if (!host().has_focus()) {
    if (dx) *dx = 0;
    if (dy) *dy = 0;
    if (buttons) *buttons = 0;
    return;
  }
  int32_t x = 0, y = 0;
  host().pointer_position(&x, &y);
  if (dx) *dx = x - warp_home_x;
  if (dy) *dy = y - warp_home_y;
  // Back home only when it has moved: a warp onto the point where the pointer is still tells the windows of a move
  // all the same, which would wake the loop that waits for the next one at once.
  if (x != warp_home_x || y != warp_home_y) host().set_pointer_position(warp_home_x, warp_home_y);
  if (buttons) *buttons = button_code();
}

void cursor_wait() {
  cursor_kind = 2;
  host().set_cursor(2);
}
void cursor_cross() {
  cursor_kind = 3;
  host().set_cursor(3);
}
void cursor_arrow() {
  cursor_kind = 1;
  host().set_cursor(1);
}

void pointer_hide() {
  if (pointer_hide_count == 1) pointer_visible = 0;
  --pointer_hide_count;
}

void pointer_show() {
  if (pointer_hide_count < 0) {
    ++pointer_hide_count;
  } else if (pointer_hide_count == 0) {
    pointer_hide_count = 1;
    pointer_visible = 1;
  }
}

int32_t pointer_reset() {
  detect_swapped_buttons();
  pointer_hide_count = 0;
  return 0;
}

void pointer_reset_count() { pointer_hide_count = 0; }

void engine_cleanup() { pointer_reset_count(); }

void wait_mouse_release() {
  // Every button held is waited out: the release of what the engine saw pressed, and a button still held from
  // elsewhere (the click that closed a dialog), which never becomes a click on the window beneath. The windows only
  // record input meanwhile, so no engine callback runs between the click and its release. Bounded so that a stuck
  // button cannot hang; an interrupting signal ends it too.
  const uint32_t start = host().tick_count();
  while (!program_closing && !run_interrupted() && host().tick_count() - start < kReleaseWaitMs &&
         host_look(nullptr, kLookAllUp, nullptr, nullptr) != 0)
    pointer_pause(kReleasePollMs, false);
}

void pointer_pause(int32_t poll_ms, bool take_input, int32_t due_ms) {
  host().show_canvases();
  if (take_input) {
    in_dispatch = 1;
    host().dispatch_messages(kPauseMessages);
    in_dispatch = 0;
  }
  // The windows record their input as the host waits (the render window defers its painting meanwhile, as in any
  // dispatch).
  const int32_t dispatching = in_dispatch;
  in_dispatch = 1;
  host().wait_for_input(poll_ms, due_ms);
  in_dispatch = dispatching;
}
