// Placing the program's floating windows on the main frame's client area, kept on the screen.
#pragma once

#include <functional>

#include <wx/frame.h>

#include "frontend/logic/desktop_rules.h"

// The client area of the first display (the screen less its task bars and docks).
WindowRect screen_area();
// The screen position of a point of the main frame's client area, moved so that a window of the given outer
// size stays on the screen.
wxPoint place_on_main_client(int x, int y, const wxSize& outer);
// Runs the step once the main frame is on the screen: at once when it is already there (or there is no main frame),
// else when watch_main_frame_placement reports it mapped, in the order the steps were given. A window manager places
// the main frame itself (the program gives it no position) and maps it only then: the tool windows are placed from
// where it really is. And a window manager that looks up a window's parent once, as the window is mapped (openbox),
// finds the main frame among its windows only after it has mapped it: a tool window mapped before would never be
// taken for the main frame's own, and clicks on the main frame would raise it over the tool windows.
void when_main_frame_placed(std::function<void()> step);
// Watches for the main frame's first mapping, which runs the steps waiting for it; without the toolkit's report of
// it, the steps run from now on at once.
void watch_main_frame_placement();
// Places a tool window at (x, y) of the main frame's client area (place_on_main_client) and shows it.
void show_on_main_client(wxTopLevelWindow* window, int x, int y);
// Moves a top-level window so that it lies on the screen (shrinking it when it is larger).
void keep_window_on_screen(wxTopLevelWindow* window);
// The style of the floating tool windows: a caption, kept above the main frame, no task bar entry.
constexpr long kToolWindowStyle = wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR |
                                  wxCLIP_CHILDREN | wxNO_FULL_REPAINT_ON_RESIZE;
