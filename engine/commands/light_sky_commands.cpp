// The Light and Sky panels' commands: sun presets and angles, shadows and shading, contrast and brightness, sky,
// horizon, haze, clouds, stars and moon, and the sizes and positions of sun and moon.
#include <algorithm>
#include <cstdint>

#include "engine/core/command_ids.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/sun.h"
#include "engine/panels/cloud_panel.h"
#include "engine/panels/color_panel.h"
#include "engine/commands/command_rows.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/direction_picker.h"
#include "engine/commands/sky_body_dialogs.h"
#include "engine/panels/texture_map_panels.h"
#include "engine/panels/topo_map.h"
#include "engine/render/render_start.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/scene/star_field.h"
#include "engine/scene/sun_moon.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/status.h"

namespace {
// Applies the commands of the Light and Sky panels to the lighting and sky state. A handler reads
// the gadget that sent the command, stores the value or passes it to a setter, and then redraws
// what shows it. Work that depends on the value is often not redone at once: the handler marks the
// palette or the shading as stale in derived_data and leaves it at that. A handler shared by
// several commands picks its target by the id, and the table at the end connects the two.
bool on(PanelRecord* panel, int32_t id) { return gadget_state(panel, id) == kGadgetOn; }
// The mark is the value of land_width, not 1; setting it rebuilds nothing by itself.
void palette_stale() { derived_data.palette_stale = land_width; }
void shading_stale() { derived_data.shades_done_step = land_width; }

void sun_preset(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  gadget_select(panel, id);
  status_show_landscape_name();
  switch (id) {
    case kCmdSunNorth: sun_preset_north(); break;
    case kCmdSunSouth: sun_preset_south(); break;
    case kCmdSunEast: sun_preset_east(); break;
    // West is the default branch, so any further id sent to this handler would also set the west
    // preset.
    default: sun_preset_west(); break;
  }
  topo_and_preview_redraw();
  redraw_panel(panel);
  palette_stale();
}

// The sun knob of the Light and of the Sky panel: it turns the light source, whose angles the knob shows; the sun
// in the sky follows the light.
void sun_knob(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  getvect_for(panel, kGetvectLight);
  gadget_deselect(panel, id);
}

// The new angle is stored before the matching changed call, which takes no argument and so can
// only find it in light_state.
void sun_angle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  if (id == kCmdSunDeclination) {
    light_state.sun_declination = gadget_float(panel, id);
    sun_declination_changed();
  } else {
    light_state.sun_azimuth = gadget_float(panel, id);
    sun_azimuth_changed();
  }
  // Raised before the redraw, so that drawing which consults the flag already finds the light
  // tables marked as out of date.
  light_state.light_tables_stale = 1;
  topo_and_preview_redraw();
  redraw_panel(panel);
  palette_stale();
  shading_stale();
}

void shadows(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.shadows_enabled = on(panel, id) ? 1 : 0;
  shading_stale();
}

// The value is stored before the preview is refreshed, so the preview can already use it.
void irregularity(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.light_roughness = gadget_value(panel, id);
  preview_refresh();
  shading_stale();
}

void exaggeration(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  render_settings.exaggerate_shading = on(panel, id) ? 1 : 0;
  shading_stale();
  palette_stale();
}

// The contrast field takes what its slider offers, 0 to 255: a number typed beyond is held at the nearer end, which
// the field then shows.
void contrast_brightness(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  // Field and slider share this branch. A typed 300 is stored as 255 and -5 as 0; brightness, in
  // the other branch, is stored as read.
  if (id == kCmdContrast || id == kCmdContrastSlider) light_state.contrast = std::clamp(v, 0, 255);
  else light_state.brightness = v;
  scheme_sky_colors();
  // Redrawn after the value is stored, so that the field and its slider both show the same number,
  // whichever of them was moved.
  redraw_panel(panel);
}

void colors_button(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  show_color_panel(panel, 6);
  gadget_deselect(panel, id);
}

void sky_textures(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  sky_texture_dialog(panel);
  gadget_deselect(panel, id);
}

// Sky and horizon are switched independently of each other. Choosing a background picture in
// picture_toggle_command clears both flags, but switching them on here leaves background_enabled
// as it is.
void sky_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (id == kCmdSky) render_settings.sky_enabled = on(panel, id) ? 1 : 0;
  else render_settings.horizon_enabled = on(panel, id) ? 1 : 0;
}

// Density is kept without its sign: -40 is stored as 40. INT32_MIN needs its own case because
// negating it overflows a 32-bit integer. The redraw makes the field show the stored number.
void haze_density(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  // The magnitude of the most negative value does not fit: it is held at the largest one.
  render_settings.haze_density = v >= 0 ? v : (v == INT32_MIN ? INT32_MAX : -v);
  redraw_panel(panel);
  palette_stale();
}

// Switching on also opens the cloud panel, with the flag already set by then; switching off only
// clears the flag.
void clouds_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) {
    clouds_enabled = 1;
    show_cloud_panel(panel);
  } else {
    clouds_enabled = 0;
  }
}

// One gadget drives both, so stars and moon go on and off together. The preview is refreshed at
// once, while the palette is only marked.
void stars_and_moon(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (on(panel, id)) {
    stars_on();
    moon_on();
  } else {
    stars_off();
    moon_off();
  }
  preview_refresh();
  palette_stale();
}

void moon_knob(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  set_moon_position_dialog(panel);
  gadget_deselect(panel, id);
}

// Serves the field and the slider of both bodies: the two moon ids set the moon's size, any other
// id the sun's. The size is set before the preview and the panel are redrawn, so both can show it.
void body_size(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  if (id == kCmdMoonSize || id == kCmdMoonSizeSlider) set_moon_size(v);
  else set_sun_size(v);
  preview_refresh();
  redraw_panel(panel);
}
}  // namespace

// Ties command ids to handlers, a field and its slider to the same one; the row with 0 and nullptr
// closes the list. Several shared handlers test for some ids and treat the rest as the other case,
// so a new id added to contrast_brightness without a test of its own would change the brightness.
const CommandRow light_sky_commands[] = {
    {kCmdSunNorth, sun_preset},                  {kCmdSunSouth, sun_preset},
    {kCmdSunEast, sun_preset},                   {kCmdSunWest, sun_preset},
    {kCmdSunKnob, sun_knob},                     {kCmdSunDeclination, sun_angle},
    {kCmdSunAzimuth, sun_angle},                 {kCmdShadows, shadows},
    {kCmdLightIrregularity, irregularity},       {kCmdExaggeration, exaggeration},
    {kCmdContrast, contrast_brightness},         {kCmdContrastSlider, contrast_brightness},
    {kCmdBrightness, contrast_brightness},       {kCmdBrightnessSlider, contrast_brightness},
    {kCmdSkyColors, colors_button},              {kCmdSkyTextures, sky_textures},
    {kCmdSky, sky_toggle},                       {kCmdHorizon, sky_toggle},
    {kCmdHazeDensity, haze_density},             {kCmdClouds, clouds_toggle},
    {kCmdStarsAndMoon, stars_and_moon},          {kCmdMoonPosition, moon_knob},
    {kCmdMoonSize, body_size},                   {kCmdMoonSizeSlider, body_size},
    {kCmdSunSize, body_size},                    {kCmdSunSizeSlider, body_size},
    {0, nullptr},
};
