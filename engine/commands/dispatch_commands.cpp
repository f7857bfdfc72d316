// Panel activation, the map display keys, the start-up command and F10: the dispatcher's own command family.
#include "engine/flight/path_model.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/commands/command_rows.h"
#include "engine/core/command_ids.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/map_state.h"
#include "engine/panels/topo_map.h"
#include "engine/ui/engine_control.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/status.h"

namespace {
// The activation common part: current panel, click mode and map mode (its change marks the map image stale).
void activate(int32_t id, int32_t click_mode, int32_t map_mode) {
  // The activation command's own id serves as the panel's identity. The callers redraw only after
  // this, so the map appears in the new mode.
  current_panel = id;
  render_settings.topo_click_mode = click_mode;
  derived_data.landscape_changed = set_topo_mode(map_mode);
}

void activate_camera(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Takes the click mode from keyboard_nudge_mode instead of 0. The two placing buttons are
  // released because the click mode they go with has just been replaced.
  activate(id, keyboard_nudge_mode, 0);
  gadget_deselect(panel, kCmdPlaceTarget);
  gadget_deselect(panel, kCmdPlaceCamera);
  topo_and_preview_redraw();
}

// Shared by the panels that need no click mode and map mode 0; the id alone tells them apart.
void activate_plain(int32_t id, int32_t, int32_t, PanelRecord*) {
  activate(id, 0, 0);
  topo_redraw();
}

void activate_placement(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  activate(id, 0, 1);
  gadget_deselect(panel, kCmdPlaceTarget);
  gadget_deselect(panel, kCmdPlaceCamera);
  // Map mode 1 gets its ground colours and then its cliffs worked out before the map is redrawn;
  // key_t_released keeps the same order.
  color_landscape();
  color_cliffs();
  status_show_landscape_name();
  topo_redraw();
}

void activate_path(int32_t id, int32_t, int32_t, PanelRecord*) {
  activate(id, kCmdPathIdle, 2);
  topo_and_preview_redraw();
  // The hook may be unset, so it is tested before the call. It receives the current frame.
  if (altitude_profile_hook) altitude_profile_hook(get_current_frame());
}

// Holding the key shows map mode 0, and releasing it goes to mode 1 whatever the mode was before
// the press.
void key_t_pressed(int32_t, int32_t, int32_t, PanelRecord*) {
  derived_data.landscape_changed = set_topo_mode(0);
  topo_redraw();
}

void key_t_released(int32_t, int32_t, int32_t, PanelRecord*) {
  derived_data.landscape_changed = set_topo_mode(1);
  color_landscape();
  color_cliffs();
  topo_redraw();
}

void click_mode_off(int32_t, int32_t, int32_t, PanelRecord*) {
  // Only the click mode is cleared; the map mode stays as it is.
  render_settings.topo_click_mode = 0;
  topo_redraw();
}

void key_f10(int32_t, int32_t, int32_t, PanelRecord* panel) {
  redraw_panel_tree(panel);
  status_show_landscape_name();
}

void first_paint(int32_t, int32_t, int32_t, PanelRecord* panel) {
  // Start-up comes first, if a hook is set, so that the button, the elevation range and the panels
  // below work from what it has prepared.
  if (startup_hook) startup_hook();
  sync_bbox_button();
  scan_elevation_range();
  // Set before the main panels are redrawn, so that this redraw already finds the map marked as
  // changed.
  derived_data.landscape_changed = 1;
  main_panels_redraw();
  redraw_panel(panel);
  status_show_landscape_name();
}
}  // namespace

// Rows for panel activation pass their own id on, and it becomes current_panel. A panel that needs
// a click mode, another map mode or extra redraws has its own handler instead of activate_plain.
const CommandRow dispatch_commands[] = {
    {kCmdPanelCamera, activate_camera},       {kCmdPanelLight, activate_plain},
    {kCmdPanelSky, activate_plain},           {kCmdPanelTerrain, activate_plain},
    {kCmdPanelWater, activate_plain},         {kCmdPanelTree, activate_plain},
    {kCmdPanelTexture, activate_plain},       {kCmdPanelManipulation, activate_plain},
    {kCmdPanelCreation, activate_plain},      {kCmdPanelUnused, activate_plain},
    {kCmdPanelVrControl, activate_plain},     {kCmdPanelImage, activate_plain},
    {kCmdPanelPlacement, activate_placement}, {kCmdPanelPath, activate_path},
    {kCmdPanelAnimation, activate_plain},     {kCmdTopoKeyPressed, key_t_pressed},
    {kCmdTopoKeyReleased, key_t_released},    {kCmdClickModeOff, click_mode_off},
    {0x14400, key_f10},                       {kCmdStartup, first_paint},
    {0, nullptr},
};
