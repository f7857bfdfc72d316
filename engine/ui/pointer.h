// The pointer layer: position and buttons in panel coordinates, cursor shapes and the drawing brackets.
#pragma once

#include <cstdint>

struct PanelRecord;

extern int32_t left_button_code, right_button_code;
extern int32_t press_x, press_y;
extern int32_t warp_home_x, warp_home_y;
extern int32_t pointer_hide_count, pointer_visible;
extern int32_t cursor_kind;
// 1 while a pause of a loop that follows the pointer dispatches messages: the windows leave every press to the
// loop's poll then (a right-button press is no stop request for a running operation).
extern int32_t pointer_following;

void detect_swapped_buttons();
// A look that takes clicks (the host's kLookTakeClicks): the next press or release in the order made, at its point
// (the pointer's own point when none is taken); a loop of these looks takes the keys too, in turn.
int32_t mouse_poll(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons);
// The same at a look that waits for the release of what was seen held (a drag, the wait after a click): the buttons
// still held of those; a click made since is left for the next mouse_poll.
int32_t mouse_poll_held(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons);
// The look of a running job's stop check (the host's kLookStopCheck): the physical buttons (HostButtons bits) of a
// press it takes, which is over for the engine there and then: never seen held after, its release never a click.
int32_t mouse_stop_check();
int32_t mouse_buttons(int32_t* buttons);
// The physical buttons (HostButtons bits) the last look at the buttons saw, before the swap.
int32_t mouse_last_host_buttons();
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
// The pause between two polls of a loop that follows the pointer. The host shows what the loop drew. A loop that
// waits for a click passes take_input: the window system's pending messages are dispatched too (paints among them);
// a loop that only waits for a release leaves that to its polls, which record the windows' input in order as they
// look. Then the loop waits ms milliseconds.
void pointer_pause(int32_t ms, bool take_input);
// The pauses: a loop waiting for a release polls every millisecond, one waiting for a click every kClickPollMs.
constexpr int32_t kReleasePollMs = 1;
constexpr int32_t kClickPollMs = 10;
