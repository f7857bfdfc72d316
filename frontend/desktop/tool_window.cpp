// Window placement on the main frame's client area and on the screen.
#include "frontend/desktop/tool_window.h"

#include <utility>
#include <vector>

#include <wx/display.h>

#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/window_mapped.h"
#include "frontend/logic/desktop_rules.h"

namespace {
// Whether the main frame has been on the screen, and the steps waiting until it is.
bool main_frame_placed = false;
std::vector<std::function<void()>>& waiting_steps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

void run_waiting_steps() {
  main_frame_placed = true;
  std::vector<std::function<void()>> steps;
  steps.swap(waiting_steps());
  for (std::function<void()>& step : steps) step();
}

// The main frame's X window is mapped: the steps run from the event loop, after the toolkit has taken the mapping
// (the position and frame the window manager gave the main frame) and outside the toolkit's signal.
void main_frame_mapped() {
  if (main_frame_placed || !main_frame) return;
  main_frame->CallAfter([] {
    if (!main_frame_placed) run_waiting_steps();
  });
}
}  // namespace

WindowRect screen_area() {
  const wxRect r = wxDisplay(0u).GetClientArea();
  return {r.x, r.y, r.width, r.height};
}

wxPoint place_on_main_client(int x, int y, const wxSize& outer) {
  wxPoint p(x, y);
  if (main_frame) p = main_frame->ClientToScreen(p);
  const WindowRect r = keep_on_screen({p.x, p.y, outer.x, outer.y}, screen_area());
  return {r.x, r.y};
}

void when_main_frame_placed(std::function<void()> step) {
  if (main_frame_placed || !main_frame) {
    step();
    return;
  }
  waiting_steps().push_back(std::move(step));
}

void watch_main_frame_placement() {
  if (!call_when_mapped(main_frame, &main_frame_mapped)) run_waiting_steps();
}

void show_on_main_client(wxTopLevelWindow* window, int x, int y) {
  if (!window) return;
  window->Move(place_on_main_client(x, y, window->GetSize()));
  window->Show();
}

void keep_window_on_screen(wxTopLevelWindow* window) {
  if (!window) return;
  const wxRect w = window->GetRect();
  const WindowRect r = keep_on_screen({w.x, w.y, w.width, w.height}, screen_area());
  if (r.x != w.x || r.y != w.y || r.width != w.width || r.height != w.height) window->SetSize(r.x, r.y, r.width, r.height);
}
