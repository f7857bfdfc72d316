// The requests the layers below the control panels make of them, through the hooks the panels answer.
#include "engine/ui/panel_hooks.h"

#include "engine/ui/panel_record.h"

PanelHooks panel_hooks;

void redraw_main_panels() {
  if (panel_hooks.redraw_main_panels) panel_hooks.redraw_main_panels();
}

void show_image_in_preview() {
  if (panel_hooks.show_image_in_preview) panel_hooks.show_image_in_preview();
}

void map_view_changed() {
  if (panel_hooks.map_view_changed) panel_hooks.map_view_changed();
}

int32_t pick_map_corner(int32_t* column, int32_t* row) {
  if (panel_hooks.pick_map_corner) return panel_hooks.pick_map_corner(column, row);
  *column = 0;
  *row = 0;
  return kEventRightButton;
}
