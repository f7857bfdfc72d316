// The Sky control panel's gadget table, synchronisation and drawing.
#include "engine/panels/sky_panel.h"

#include <cmath>
#include <cstring>

#include "engine/core/command_ids.h"
#include "engine/core/maths.h"
#include "engine/core/settings.h"
#include "engine/panels/panel_events.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/screen.h"

// Fills one static panel record with a fixed table of gadgets and keeps that table in step with
// the sky, sun and moon settings. Creation builds the table, links it and registers the record;
// after that the draw callback synchronises before it draws, so the gadgets show the settings of
// that moment. Values reach the gadgets by command id, while input goes to the shared
// engine_panel_event. Until creation has run the gadget list is null, and both later functions
// return 1 without doing anything.
PanelRecord sky_panel{};

namespace {
using gadget_table::make;
// Nothing checks the index while the table is filled: creation uses 23 entries, so this must grow
// once more than one gadget is added.
constexpr int32_t kCount = 24;
GadgetRecord gadgets[kCount];
char haze_text[16], moon_text[16], sun_text[16];
const char kOn[] = "  On  ", kOff[] = "  Off ";

GadgetRecord* find(int32_t id) { return gadget_table::find(sky_panel.gadgets, id); }
GadgetRecord label(int32_t x, int32_t y, const char* text) { return make(kGadgetLabel, 0, x, y, 0, text, nullptr); }
GadgetRecord toggle(int32_t y, int32_t id, const char* tip) {
  GadgetRecord g = make(kGadgetButton, 0, 222, y, id, kOn, tip);
  g.extra.off_text = kOff;
  g.state = kGadgetOn;
  return g;
}
// Presets the buffer with fifteen dashes and the terminating zero, so a buffer passed here must
// hold at least 16 bytes.
GadgetRecord int_field(int32_t x, int32_t y, int32_t id, char* buffer, const char* tip, int32_t range = 0) {
  std::memcpy(buffer, "---------------", 16);
  return make(kGadgetInteger, 0, x, y, id, nullptr, tip, 0, 6, range, buffer, 16);
}
GadgetRecord knob(int32_t x, int32_t y, int32_t id, const char* tip) {
  return make(kGadgetKnob, 0, x, y, id, nullptr, tip, 0, 16);
}
// An id that is not in the list is passed over silently, here and in the two setters below.
void set_state(int32_t id, bool on) {
  if (GadgetRecord* g = find(id)) g->state = on ? kGadgetOn : kGadgetOff;
}
void set_value(int32_t id, int32_t v) {
  if (GadgetRecord* g = find(id)) g->value = v;
}
// Cuts both angles towards zero, so -12.7 becomes -12. NaN and infinity become 0, because
// converting them to an integer is undefined.
void set_knob(int32_t id, float azimuth, float elevation) {
  if (GadgetRecord* g = find(id)) {
    g->value = std::isfinite(azimuth) ? static_cast<int32_t>(azimuth) : 0;
    g->extra.elevation = std::isfinite(elevation) ? static_cast<int32_t>(elevation) : 0;
  }
}
}  // namespace

void sky_panel_create() {
  int32_t i = 0;
  gadgets[i++] = label(30, 8, "  Sky objects and properties  ");
  gadgets[i++] = label(30, 48, "Sky....................");
  gadgets[i++] = toggle(48, kCmdSky, "Enable rendering of the sky.");
  gadgets[i++] = label(30, 76, "Horizon................");
  gadgets[i++] = toggle(76, kCmdHorizon, "Enable rendering of the horizon.");
  gadgets[i++] = label(30, 104, "Haze density...........");
  gadgets[i++] = int_field(222, 104, kCmdHazeDensity, haze_text, "Haze density.");
  gadgets[i++] = label(30, 132, "Clouds.................");
  gadgets[i++] = toggle(132, kCmdClouds, "Enable rendering of the clouds, set cloud parameters.");
  // The index has already moved on, so i - 1 is the toggle just added, which toggle() had set to
  // on.
  gadgets[i - 1].state = kGadgetOff;
  gadgets[i++] = label(30, 160, "Stars and moon.........");
  gadgets[i++] = toggle(160, kCmdStarsAndMoon, "Enable rendering of the moon and stars.");
  gadgets[i - 1].state = kGadgetOff;
  gadgets[i++] = label(30, 216, "Moon position..........");
  gadgets[i++] = knob(230, 216, kCmdMoonPosition, "Set the position of the moon.");
  gadgets[i++] = label(30, 244, "Moon size......");
  gadgets[i++] = int_field(158, 244, kCmdMoonSize, moon_text, "Moon size (times true moon size).", 100);
  gadgets[i++] =
      make(kGadgetHSlider, 0, 30, 272, kCmdMoonSizeSlider, nullptr, "Moon size (smaller <--> bigger).", 0, 216, 100);
  gadgets[i++] = label(30, 332, "Sun position...........");
  gadgets[i++] = knob(230, 332, kCmdSunKnob, "Set the position of the sun.");
  gadgets[i++] = label(30, 360, "Sun size.......");
  gadgets[i++] = int_field(158, 360, kCmdSunSize, sun_text, "Sun size (times true sun size).", 100);
  gadgets[i++] =
      make(kGadgetHSlider, 0, 30, 388, kCmdSunSizeSlider, nullptr, "Sun size (smaller <--> bigger).", 0, 216, 100);
  gadgets[i++] =
      make(kGadgetButton, 1, 30, 472, kCmdSkyColors, "    Colors    ", "Select sun, moon, cloud, haze colors.");
  gadgets[i++] =
      make(kGadgetButton, 1, 158, 472, kCmdSkyTextures, "   Textures   ", "Select sun and moon texture maps.");
  // Linking takes the final count, so new gadgets must be added above this line to be part of the
  // list.
  gadget_table::link(gadgets, i);
  std::strcpy(sky_panel.name, "Sky");
  sky_panel.id = kPanelSky;
  sky_panel.x0 = 0, sky_panel.y0 = 0, sky_panel.x1 = 300, sky_panel.y1 = 500;
  sky_panel.width = 300, sky_panel.height = 500;
  sky_panel.draw = sky_panel_init;
  sky_panel.event = engine_panel_event;
  sky_panel.gadgets = &gadgets[0];
  control_panels[kPanelSky] = &sky_panel;
}

// Draws nothing itself. Besides the gadgets it writes the moon's two angles back into
// sun_moon_state, so it is not a pure read of the settings.
int32_t sky_panel_sync() {
  if (!sky_panel.gadgets) return 1;
  set_state(kCmdSky, render_settings.sky_enabled != 0);
  set_state(kCmdHorizon, render_settings.horizon_enabled != 0);
  set_value(kCmdHazeDensity, render_settings.haze_density);
  set_state(kCmdClouds, clouds_enabled != 0);
  SunMoonState& s = sun_moon_state;
  set_state(kCmdStarsAndMoon, s.stars_enabled != 0);
  const float x = s.moon_position_x, y = s.moon_position_y, z = s.moon_position_z;
  // The squares are formed in double, where no finite float coordinate can overflow. Both angles
  // must be computed before the knob is set from them.
  s.moon_declination = atan2_deg(static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y)), z);
  s.moon_azimuth = atan2_deg(x, y) - 90.0f;
  set_knob(kCmdMoonPosition, s.moon_azimuth, s.moon_declination);
  // The number field and the slider below it take the same value, so the two agree after each
  // sync.
  set_value(kCmdMoonSize, s.moon_size);
  set_value(kCmdMoonSizeSlider, s.moon_size);
  // The sun's angles are used as stored, unlike the moon's, which are derived from its position
  // each time.
  set_knob(kCmdSunKnob, light_state.sun_azimuth, light_state.sun_declination);
  set_value(kCmdSunSize, s.sun_size);
  set_value(kCmdSunSizeSlider, s.sun_size);
  set_state(kCmdSkyColors, false);
  set_state(kCmdSkyTextures, false);
  return 1;
}

int32_t sky_panel_init(PanelRecord*) {
  if (!sky_panel.gadgets) return 1;
  // The push and the pop must stay paired: a return added between them would leave this panel's
  // window as the current one.
  window_stack_push();
  use_panel_window(&sky_panel);
  sky_panel_sync();
  draw_gadgets(&sky_panel, sky_panel.gadgets);
  window_stack_pop();
  return 1;
}
