// What the layers below the control panels ask of them: the redraw of the map and preview, the map's rebuild after
// a view change, a rendered image shown in the preview and a corner picked on the map. The panels answer through
// hooks that the engine's start-up sets; while a hook is unset its request does nothing.
#pragma once

#include <cstdint>

struct PanelHooks {
  // Redraws the Topo panel (rebuilding the map when landscape_changed is set) and the Preview panel.
  void (*redraw_main_panels)() = nullptr;
  // Shows the rendered image, scaled, in the Preview panel (a script's frames as they are made).
  void (*show_image_in_preview)() = nullptr;
  // The map's scroll or zoom changed: the map image is rebuilt, the map redrawn and its sliders set.
  void (*map_view_changed)() = nullptr;
  // The corner of a square of half the map's side placed with the pointer (the map first shows the whole
  // landscape). kEventClickNoGadget (1) after a left click, kEventRightButton (3) when the right button or Esc
  // cancelled; the corner sample is written either way.
  int32_t (*pick_map_corner)(int32_t* column, int32_t* row) = nullptr;
};
extern PanelHooks panel_hooks;

// The requests, each through its hook. Unset, the redraws draw nothing and the pick is cancelled
// (kEventRightButton, with the corner at sample 0, 0).
void redraw_main_panels();
void show_image_in_preview();
void map_view_changed();
int32_t pick_map_corner(int32_t* column, int32_t* row);
