// Tells when a top-level window has been mapped on the screen, where a window manager has put it.
#pragma once

class wxTopLevelWindow;

// Calls `mapped` each time the window is mapped on the screen (its X window reported mapped). A window manager
// places a window and gives it its frame before it maps it, so from then on the window's position on the screen is
// the one the window manager chose, and the window manager knows the window. False, calling nothing, when GTK's
// calls cannot be reached (no GTK under the toolkit).
bool call_when_mapped(wxTopLevelWindow* window, void (*mapped)());
