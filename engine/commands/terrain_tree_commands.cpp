// The Terrain, Water, Tree and Texture panels' commands: tree and snow lines, valley effect, cliffs and strata,
// sea level and waves, trees, 3-D surface detail and colouring, and the colour and texture pop-ups.
#include <cstdint>

#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/tree_classes.h"
#include "engine/landscape/water.h"
#include "engine/landscape/waves.h"
#include "engine/panels/color_panel.h"
#include "engine/commands/command_rows.h"
#include "engine/commands/detail_command.h"
#include "engine/core/command_ids.h"
#include "engine/panels/direction_picker.h"
#include "engine/panels/texture_map_panels.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/tree_control_panel.h"
#include "engine/render/terrain_quad.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/status.h"

namespace {
// The handlers here read a gadget, store its value in the settings and mark what was derived from
// them as stale, mostly without recomputing it on the spot. The markers are set to land_width, and
// the choice of markers decides what is worked out again: colours, cliffs, shades or palette. The
// tree and snow lines and the sea level also redraw the map at once. Pop-up buttons open their
// dialog and are then released.
bool on(PanelRecord* panel, int32_t id) { return gadget_state(panel, id) == kGadgetOn; }
// Cliffs are marked with the colours because most terrain settings affect both; strata_warp marks
// the cliffs alone.
void colours_cliffs_stale() {
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}
void palette_stale() { derived_data.palette_stale = land_width; }

// Terrain panel.
void band_line(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The same effect as picking the line on the map: both colours and palette go stale, the
  // landscape counts as changed, and the map is redrawn at once.
  const int32_t v = gadget_value(panel, id);
  if (id == kCmdSnowLine) terrain_settings.snow_line = v;
  else terrain_settings.tree_line = v;
  preview_refresh();
  colours_cliffs_stale();
  palette_stale();
  derived_data.landscape_changed = 1;
  topo_redraw();
}

void boundary_roughness(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  terrain_settings.line_roughness = gadget_value(panel, id);
  // Only marked here; nothing is redrawn by this field.
  colours_cliffs_stale();
  palette_stale();
}

void valley_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) {
    roughness_on();
    colours_cliffs_stale();
  } else {
    roughness_off();
  }
}

void valley_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Valley width is stored as the roughness radius and valley strength as its weight.
  if (id == kCmdValleyWidth) terrain_settings.roughness_radius = gadget_value(panel, id);
  else terrain_settings.roughness_weight = gadget_value(panel, id);
  colours_cliffs_stale();
}

void cliffs_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) cliffs_on();
  else cliffs_off();
  colours_cliffs_stale();
}

void cliff_threshold(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  set_cliff_angle(gadget_value(panel, id));
  colours_cliffs_stale();
}

void stratified_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) {
    // Mode 2 is stratified cliffs and needs its bands built; mode 1 is cliffs without strata.
    // Switching strata off goes back to 1, so the cliffs themselves stay on.
    terrain_settings.cliff_mode = 2;
    build_strata_bands();
  } else {
    terrain_settings.cliff_mode = 1;
  }
  colours_cliffs_stale();
}

void strata_thickness(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  terrain_settings.strata_thickness = gadget_value(panel, id);
  // A thickness of 0 is raised to 1 and written back to the field, so that the panel agrees with
  // the setting and the bands below are not built with 0.
  if (terrain_settings.strata_thickness == 0) {
    terrain_settings.strata_thickness = 1;
    set_gadget_value(panel, id, 1);
  }
  build_strata_bands();
  colours_cliffs_stale();
}

void strata_warp(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  terrain_settings.strata_warp = gadget_value(panel, id);
  // The warp affects the cliffs alone, so the ground colours keep their done step.
  derived_data.cliffs_done_step = land_width;
}

void strata_tilt(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The picker gets the strata normal by the address of its x component, so it works on the
  // setting directly and not on a copy held here.
  getvect(panel, "   Select stacking direction:   ", &terrain_settings.strata_normal_x, kGetvectStrata);
  gadget_deselect(panel, id);
}

// The page is the distance from kCmdGroundColors plus 1, so the five colour ids must stay
// consecutive and in page order.
void colors_button(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  show_color_panel(panel, id - kCmdGroundColors + 1);  // ground .. buildings: pages 1 to 5
  gadget_deselect(panel, id);
}

void texture_button(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  switch (id) {
    case kCmdGroundTextures: ground_texture_dialog(panel); break;
    case kCmdHouseTextures: show_house_texture_panel(panel); break;
    case kCmdTreeTextures: open_tree_texture_dialog(panel); break;
    // Water textures, the one remaining id the table sends here.
    default: water_texture_panel(panel); break;
  }
  gadget_deselect(panel, id);
}

// Water panel.
void sea_level(int32_t, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  // Read through the fixed id of the field, not through the id of the command.
  terrain_settings.sea_level = gadget_value(panel, kCmdSeaLevel);
  // The same steps as after picking the sea level on the map: a result of 1 takes the level back
  // to 0 and sets the default levels after a fresh scan.
  if (sea_command() == 1) {
    terrain_settings.sea_level = 0;
    scan_elevation_range();
    default_levels();
  }
  // The sea level reaches everything derived from the landscape, so palette, shades, colours and
  // cliffs all go stale.
  palette_stale();
  derived_data.shades_done_step = land_width;
  colours_cliffs_stale();
  derived_data.landscape_changed = 1;
  scan_elevation_range();
  topo_and_preview_redraw();
  // Redrawn last, because sea_command may have led to a level other than the one entered.
  redraw_panel(panel);
}

void waves_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) waves_on();
  else waves_off();
}

void wave_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const float v = static_cast<float>(gadget_value(panel, id));
  switch (id) {
    case kCmdWaveLength:
      // A wave length of 0 is replaced by 1 before it reaches set_wave_length; the panel is
      // redrawn so that the field can show the replaced value. The other wave fields take 0 as it
      // is.
      wave_settings.wave_length = v == 0.0f ? 1.0f : v;
      set_wave_length(wave_settings.wave_length);
      redraw_panel(panel);
      break;
    case kCmdWaveAmplitude:
      wave_settings.wave_height = v;
      set_wave_height(wave_settings.wave_height);
      break;
    // The wave speed field: its value is stored and passed on as the wave period.
    default:
      wave_settings.wave_period = v;
      set_wave_period(wave_settings.wave_period);
      break;
  }
}

void wave_direction(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The picker builds the wave source's vector from wave_direction itself and sets the direction on accept.
  getvect(panel, "      Select wave source:       ", nullptr, kGetvectWave);
  redraw_panel(panel);
  gadget_deselect(panel, id);
}

// Tree panel.
void trees_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Both directions mark the landscape as changed, but only switching on opens the tree control
  // panel.
  if (on(panel, id)) {
    tree_settings.trees_enabled = 1;
    derived_data.landscape_changed = 1;
    open_tree_control_panel(panel, 14);
    redraw_panel(panel);
  } else {
    tree_settings.trees_enabled = 0;
    derived_data.landscape_changed = 1;
  }
}

void tree_means(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Size and density both enter the colouring, so colours, cliffs and palette go stale for either
  // field.
  if (id == kCmdTreeSize) set_mean_tree_size(gadget_value(panel, id));
  else set_mean_tree_density(gadget_value(panel, id));
  colours_cliffs_stale();
  palette_stale();
}

void tree_drawing(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const bool pressed = on(panel, id);
  // One comparison serves both buttons: 3-D pressed gives 1 and released 0, while 2-D pressed
  // gives 0 and released 1. The setting is right whichever of the pair sends the command.
  tree_settings.trees_3d = (id == kCmdTrees3d) == pressed ? 1 : 0;
}

void tree_detail(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // A click on the level already lit would switch it off; selecting it again keeps one level lit.
  if (gadget_state(panel, id) == kGadgetOff) gadget_select(panel, id);
  // The subtraction relies on the four detail ids being consecutive, from low to ultra.
  tree_settings.tree_detail = id - kCmdTreeDetailMedium;  // L -1, M 0, H 1, U 2
}

void branch_bending(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  int32_t v = gadget_value(panel, id);
  // Only the typed field is limited, so 140 becomes 100 and -5 becomes 0; the slider's value is
  // taken as it comes.
  if (id == kCmdBranchBend) v = v < 0 ? 0 : (v > 100 ? 100 : v);
  // Every entry gets the same bend, replacing any differences between them. The redraw then lets
  // the field and the slider show the same value.
  for (int32_t& b : tree_settings.branch_bend) b = v;
  redraw_panel(panel);
}

// Texture panel.
void detail_off(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Off stays lit when it is pressed a second time, since there is nothing else to switch to.
  gadget_select(panel, id);
  surface_detail_command(0);
  redraw_panel(panel);
}

void detail_level(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The level is the distance from kCmdDetailOff, so the ids of Low, Medium and High must follow
  // it in that order. Releasing the lit level gives 0, the same as pressing Off.
  surface_detail_command(on(panel, id) ? id - kCmdDetailOff : 0);
  redraw_panel(panel);
}

void roughness_scale(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Large roughness sets the first fractal amplitude, small roughness the last.
  if (id == kCmdDetailLargeRoughness) set_fractal_amplitude_first(gadget_value(panel, id));
  else set_fractal_amplitude_last(gadget_value(panel, id));
}

void texture_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = on(panel, id) ? 1 : 0;
  switch (id) {
    case kCmdHorizontalDeform: horizontal_deform = v; break;
    case kCmdBlendColors: render_settings.blend_colors = v; break;
    // Gouraud colouring is the only one of these toggles that makes the shades stale.
    default:
      render_settings.gouraud_enabled = v;
      derived_data.shades_done_step = land_width;
      break;
  }
}
}  // namespace

// Handlers shared by several ids tell them apart by id, and many take the last one in an else or
// default branch. An id added to such a row without its own case would act as that last one. The
// null handler ends the table.
const CommandRow terrain_tree_commands[] = {
    {kCmdSnowLine, band_line},                   {kCmdTreeLine, band_line},
    {kCmdBoundaryRoughness, boundary_roughness}, {kCmdValleyEffect, valley_toggle},
    {kCmdValleyWidth, valley_field},             {kCmdValleyStrength, valley_field},
    {kCmdCliffs, cliffs_toggle},                 {kCmdCliffThreshold, cliff_threshold},
    {kCmdStratifiedCliffs, stratified_toggle},   {kCmdStrataThickness, strata_thickness},
    {kCmdStrataWarp, strata_warp},               {kCmdStrataTilt, strata_tilt},
    {kCmdGroundColors, colors_button},           {kCmdCliffColors, colors_button},
    {kCmdWaterColors, colors_button},            {kCmdTreeColors, colors_button},
    {kCmdBuildingColors, colors_button},         {kCmdGroundTextures, texture_button},
    {kCmdHouseTextures, texture_button},         {kCmdTreeTextures, texture_button},
    {kCmdWaterTextures, texture_button},         {kCmdSeaLevel, sea_level},
    {kCmdWaves, waves_toggle},                   {kCmdWaveLength, wave_field},
    {kCmdWaveAmplitude, wave_field},             {kCmdWaveSpeed, wave_field},
    {kCmdWaveDirection, wave_direction},         {kCmdTrees, trees_toggle},
    {kCmdTreeSize, tree_means},                  {kCmdTreeDensity, tree_means},
    {kCmdTrees2d, tree_drawing},                 {kCmdTrees3d, tree_drawing},
    {kCmdTreeDetailLow, tree_detail},            {kCmdTreeDetailMedium, tree_detail},
    {kCmdTreeDetailHigh, tree_detail},           {kCmdTreeDetailUltra, tree_detail},
    {kCmdBranchBend, branch_bending},            {kCmdBranchBendSlider, branch_bending},
    {kCmdDetailOff, detail_off},                 {kCmdDetailLow, detail_level},
    {kCmdDetailMedium, detail_level},            {kCmdDetailHigh, detail_level},
    {kCmdDetailLargeRoughness, roughness_scale}, {kCmdDetailSmallRoughness, roughness_scale},
    {kCmdHorizontalDeform, texture_toggle},      {kCmdBlendColors, texture_toggle},
    {kCmdGouraudColoring, texture_toggle},       {0, nullptr},
};
