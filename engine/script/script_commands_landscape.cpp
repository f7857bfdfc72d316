// Script commands that create or reshape the landscape.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/command_ids.h"
#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/color_landscape.h"
#include "engine/landscape/fractal.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/ui/panel_hooks.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/requesters.h"

namespace {

int32_t cmd_generate_fractal(int32_t, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 1, &args)) return script_error(line);
  // A landscape of another size whose new grids cannot be had stays as it was, with its view and levels; the seed
  // is taken all the same, as the line asked.
  terrain_settings.fractal_seed = script_trunc(args.value[0]);
  if (generate_fractal_landscape() != 1) return script_out_of_memory(line);
  scan_elevation_range();
  terrain_settings.sea_level = landscape_view.base_level - 1;
  default_view_high();
  default_levels();
  script_mark_shades_stale();
  script_mark_colors_cliffs_stale();
  derived_data.landscape_changed = 1;
  redraw_main_panels();
  return 1;
}

int32_t cmd_fractalize(int32_t, char*) {
  roughen_landscape();
  scan_elevation_range();
  script_mark_shades_stale();
  derived_data.landscape_changed = 1;
  redraw_main_panels();
  return 1;
}

int32_t cmd_cliffs(int32_t code, char*) {
  if (code == kKwEnableCliffs) {
    cliffs_on();
  } else {
    cliffs_off();
  }
  script_mark_colors_cliffs_stale();
  return 1;
}

int32_t cmd_cliff_threshold(int32_t, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 1, &args)) return script_error(line);
  set_cliff_angle(script_trunc(args.value[0]));
  script_mark_colors_cliffs_stale();
  return 1;
}

// The cliff classes are made while the ground is coloured: a strata setting that changes marks colours and cliffs
// stale, so that the next render colours the cliffs by it, as a change of the cliff threshold does. A value stored
// again unchanged marks nothing, and the next render keeps the colouring it has.
void set_strata_setting(int32_t& setting, int32_t value) {
  if (setting == value) return;
  setting = value;
  script_mark_colors_cliffs_stale();
}

int32_t cmd_cliff_strata(int32_t code, char*) {
  set_strata_setting(terrain_settings.cliff_mode, code == kKwCliffStrataOn ? 2 : 1);
  return 1;
}

// Thickness and warp are at least 1; "Temporary" stores the warp without that limit.
int32_t cmd_strata_value(int32_t code, char* line) {
  int32_t value = 0;
  if (code == kKwTemporary) {
    ScriptNumbers args;
    if (!script_read_numbers(line, 1, &args)) return script_error(line);
    set_strata_setting(terrain_settings.strata_warp, script_trunc(args.value[0]));
    return 1;
  }
  if (!script_read_whole(line, &value)) return script_error(line);
  if (value < 1) value = 1;
  if (code == kKwCliffStrataThickness) set_strata_setting(terrain_settings.strata_thickness, value);
  if (code == kKwCliffStrataWarp) set_strata_setting(terrain_settings.strata_warp, value);
  return 1;
}

// One elevation sample from a position in metres; positions off the grid are ignored.
int32_t cmd_set_altitude(int32_t, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 3, &args)) return script_error(line);
  if (!(grid_spacing_x > 0.0f) || !(grid_spacing_y > 0.0f) || !elevation_rows) return 1;
  const double xi = std::trunc(static_cast<double>(script_trunc(args.value[0])) / grid_spacing_x);
  const double yi = std::trunc(static_cast<double>(script_trunc(args.value[1])) / grid_spacing_y);
  if (xi < 0.0 || xi > land_width || yi < 0.0 || yi > land_height) return 1;
  elevation_row(static_cast<int32_t>(yi))[static_cast<int32_t>(xi)] =
      static_cast<int16_t>(script_trunc(args.value[2]));
  script_mark_shades_stale();
  script_mark_colors_cliffs_stale();
  return 1;
}

// A new flat landscape: "Auto" keeps the grids, the five sizes make new flat grids. Grids that cannot be had are
// said to be so, and the landscape stays as it was with everything made from it: its colours, view and levels.
int32_t cmd_landscape_size(int32_t code, char* line) {
  const int32_t flat_code = code == kKwLandscapeSizeAuto ? kCmdLandSizeAutomatic : kCmdLandSizeSmall + (code - kKwLandscapeSizeSmall);
  const uint32_t allocations = landscape_grid_allocations;
  if (new_flatland(flat_code) != 1) return script_out_of_memory(line);
  if (code == kKwLandscapeSizeAuto) return 1;
  script_landscape_replaced(landscape_grid_allocations != allocations);
  return 1;
}


}  // namespace

const ScriptRoutineRow script_landscape_routines[] = {
    {kKwGenerateFractal, cmd_generate_fractal},
    {kKwFractalize, cmd_fractalize},
    {kKwEnableCliffs, cmd_cliffs},
    {kKwDisableCliffs, cmd_cliffs},
    {kKwCliffThreshold, cmd_cliff_threshold},
    {kKwCliffStrataOn, cmd_cliff_strata},
    {kKwCliffStrataOff, cmd_cliff_strata},
    {kKwCliffStrataThickness, cmd_strata_value},
    {kKwCliffStrataWarp, cmd_strata_value},
    {kKwTemporary, cmd_strata_value},
    {kKwSetAltitude, cmd_set_altitude},
    {kKwLandscapeSizeAuto, cmd_landscape_size},
    {kKwLandscapeSizeSmall, cmd_landscape_size},
    {kKwLandscapeSizeLarge, cmd_landscape_size},
    {kKwLandscapeSizeHuge, cmd_landscape_size},
    {kKwLandscapeSizeMega, cmd_landscape_size},
    {kKwLandscapeSizeOhMyGod, cmd_landscape_size},
    {0, nullptr},
};

void script_landscape_replaced(bool grids_new) {
  if (!grids_new) {
    clear_colors();
    clear_shades();
  }
  landscape_view.vertical_scale = 1.0f;
  landscape_view.built_vertical_scale = 1.0f;
  terrain_settings.sea_level = 0;
  scan_elevation_range();
  default_view_high();
  default_levels();
  script_mark_shades_stale();
  script_mark_colors_cliffs_stale();
  script_mark_palette_stale();
  derived_data.landscape_changed = 1;
  redraw_main_panels();
}
