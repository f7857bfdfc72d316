// Redraw requests and map picks that the control panels answer; the layers below the panels call them through
// here.
#pragma once

#include <cstdint>

struct PanelRecord;

// Redraws the Topo panel (rebuilding the map when landscape_changed is set) and the Preview panel.
void main_panels_redraw();
// The Topo panel's "BB" button follows bbox_enabled (panel_ops.cpp).
void sync_bbox_button();
// The window stack of the engine's drawing: push the current window, make the Topo canvas current, pop
// (the screen layer, screen.cpp).
void window_stack_push();
void use_topo_window();
void window_stack_pop();
// Redraws the wire-frame preview.
void preview_refresh();
// Shows the rendered image, scaled, in the Preview panel (a script's frames as they are made).
void preview_show_image();
// Lets the panel bring its gadgets up to date and redraws it (panel_ops.cpp).
void redraw_panel(PanelRecord* panel);
// The map's scroll or zoom changed: the map image is rebuilt, the map redrawn and its sliders set (topo_map.cpp).
void topo_view_changed();
// The corner of a square of half the map's side placed with the pointer (the map first shows the whole
// landscape). 1 after a left click, 3 when the right button or Esc cancelled; the corner sample is written either
// way (region_picks.cpp).
int32_t pick_region_corner(int32_t* column, int32_t* row);
