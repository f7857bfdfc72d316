// Toolkit-free rules of the desktop windows: the value field's number, panel activation, pop-up placement and
// keeping windows on a screen smaller than the layout.
#pragma once

#include <cstdint>

// The number typed into a value box: an optional sign and decimal digits, blanks around them allowed, within
// the int range. True with the number in value; false (value untouched) for any other text, which the box
// refuses instead of reading it as some number the user did not type.
bool parse_value_text(const char* text, int32_t* value);

// The engine command that switches to a control panel's mode (panel types 4 to 17); 0 for other types.
uint32_t panel_activation_command(int32_t panel_type);

struct WindowRect {
  int32_t x, y, width, height;
};
// A pop-up of the given outer size centred over the area (the main frame's client area, in screen pixels).
WindowRect centred_popup(const WindowRect& area, int32_t width, int32_t height);
// The rectangle moved (and, when larger, shrunk) so that it lies on the screen area.
WindowRect keep_on_screen(const WindowRect& window, const WindowRect& screen);

struct WindowPoint {
  int32_t x, y;
};
// Where a control panel window of the given size opens: the first free place of a cascade that begins at first
// and goes down by step (a new column a step to the right where the window would leave the screen's bottom),
// free meaning that no shown panel window's top left corner (taken) lies within half a step of it. After as many
// places as there are panels the first place is used again.
WindowPoint cascade_place(const WindowPoint& first, int32_t step, int32_t width, int32_t height,
                          const WindowPoint* taken, int32_t taken_count, const WindowRect& screen);

// Where the render window first shows: beside the program's windows when the screen has room right of their right
// edge (at the top of the main frame's client area), else over the client area a little in from its corner, so
// that the main frame's menu bar stays free, and moved left of the tool bar (whose left edge is tool_left) as far
// as the screen allows, so that the tools stay in reach; kept on the screen.
WindowPoint render_window_place(const WindowRect& main_client, int32_t tool_left, int32_t right_edge, int32_t width,
                                int32_t height, const WindowRect& screen);

// The title of a pop-up panel's window: the panel's own title where its record carries only an internal name
// (the direction picker by its mode, the tree, landscape size, vehicle and node dialogs), else the record's name.
const char* popup_window_title(const char* name, int32_t id);
