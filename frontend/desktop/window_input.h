// The windows' mouse input into the engine: each press and release recorded in the one order of the windows' input,
// and the engine calls that take them, each in the window where it was made.
#pragma once

class CanvasView;
class wxMouseEvent;

// A mouse event of a window showing an engine canvas. Its press or release is recorded where it was made; while the
// engine works, the engine's looks take it in turn. While the engine is idle, each recorded press and release is
// taken by a call of its own window, in order (deliver_recorded_input); any other event (the pointer's arrival)
// calls the window's engine input once, which follows the pointer.
void window_mouse_event(CanvasView* view, const wxMouseEvent& event);
// Hands each recorded press, and each release of a button the engine sees held, that no look of the engine took to
// a call of its own window, in order; one that call does not take goes. Runs whenever the engine becomes idle.
// false when nothing recorded waited.
bool deliver_recorded_input();
