// The panels' event callbacks: the busy guard around a poll, the map's read-out of the pointer, and the command
// a poll returns sent through the dispatcher's hook.
#include "engine/panels/panel_events.h"

#include "engine/panels/cursor_position.h"
#include "engine/panels/map_state.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/pointer.h"
#include "engine/ui/status.h"

void (*panel_command_hook)(uint32_t, int32_t, int32_t, PanelRecord*) = nullptr;

namespace {
void send_command(int32_t command, int32_t x, int32_t y, PanelRecord* panel) {
  if (panel_command_hook) panel_command_hook(static_cast<uint32_t>(command), x, y, panel);
}
}  // namespace

void engine_panel_event(PanelRecord* panel) {
  if (engine_busy) {
    int32_t x = 0, y = 0, buttons = 0;
    mouse_poll(panel, &x, &y, &buttons);
    if (buttons & 2) user_abort = 1;
    return;
  }
  int32_t x = 0, y = 0;
  engine_busy = 1;
  const int32_t r = panel_event(panel, &x, &y);
  engine_busy = 0;
  if (r != 0) send_command(r, x, y, panel);
}

void topo_panel_event(PanelRecord* panel) {
  if (engine_busy) return;
  int32_t x = 0, y = 0;
  const int32_t r = panel_event(panel, &x, &y);
  if (r != 0) {
    send_command(r, x, y, panel);
    return;
  }
  if (x == -1 && y == -1) return;
  if (x >= 30 && x <= 285 && y >= 25 && y <= 280) {
    show_cursor_position(x, y);
    topo_hover_shown = 1;
  } else if (topo_hover_shown) {
    status_show_landscape_name();
    topo_hover_shown = 0;
  }
}
