// The pointer layer: position and buttons in panel coordinates, cursor shapes and the drawing brackets.
#pragma once

#include <cstdint>

#include "engine/host/host.h"

struct PanelRecord;

extern int32_t left_button_code, right_button_code;
extern int32_t press_x, press_y;
extern int32_t warp_home_x, warp_home_y;
extern int32_t pointer_hide_count, pointer_visible;
extern int32_t cursor_kind;

void detect_swapped_buttons();
// The looks at the buttons are the host's kinds of look (HostLook in host.h says what each takes).
// A look that takes clicks (kLookTakeClicks), at the press's or release's point (the pointer's own when none is taken).
int32_t mouse_poll(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons);
// A look that waits for the release of what was seen held (kLookHeld: a drag, the wait after a click).
int32_t mouse_poll_held(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons);
// The look of a running job's stop check (kLookStopCheck): the physical buttons (HostButtons bits) it sees.
int32_t mouse_stop_check();
int32_t mouse_buttons(int32_t* buttons);
void mouse_last_press(int32_t which, int32_t* x, int32_t* y, int32_t* buttons);
void mouse_warp_home(PanelRecord* panel);
void mouse_relative_motion(int32_t* dx, int32_t* dy, int32_t* buttons);
void cursor_wait();
void cursor_cross();
void cursor_arrow();
void pointer_hide();
void pointer_show();
int32_t pointer_reset();
// Only the nesting counter to 0, for the fatal path.
void pointer_reset_count();
// The clean-up before every end of the program: the nesting counter to 0.
void engine_cleanup();
// Waits until every button is up: the ones the engine saw pressed and any held from elsewhere.
void wait_mouse_release();
// The wait between two looks of a loop that follows the pointer or the keys. The host shows what the loop drew. A loop
// that waits for a click passes take_input: the window system's pending messages are dispatched too (paints among
// them); a loop that only waits for a release leaves that to its looks, which record the windows' input in order as
// they look. Then the host waits for the user (Host::wait_for_input): until the windows have something new for the
// loop, an interrupting signal comes, or the loop's own timer is due (due_ms; kWaitNoTimer when it has none). A host
// that cannot tell when input comes sleeps poll_ms, the loop's pace, instead.
void pointer_pause(int32_t poll_ms, bool take_input, int32_t due_ms = kWaitNoTimer);
// The paces: a loop waiting for a release looks every millisecond, one waiting for a click every kClickPollMs.
constexpr int32_t kReleasePollMs = 1;
constexpr int32_t kClickPollMs = 10;
