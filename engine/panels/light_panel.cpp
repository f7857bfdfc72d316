// The Light control panel's gadget table, synchronisation and drawing.
#include "engine/panels/light_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/command_ids.h"
#include "engine/core/settings.h"
#include "engine/panels/panel_events.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/screen.h"

// Builds the Light control panel and keeps its gadgets in step with the settings.
// light_panel_create fills a static gadget table, links it and registers the panel; until then the
// gadgets pointer is null, and the sync and draw functions return 1 without doing anything.
// light_panel_sync copies one way, from light_state and render_settings into the gadgets, and
// draws nothing itself. light_panel_init calls it before drawing, so the panel appears with the
// current settings. The gadgets point into static text buffers, which must last as long as the
// panel does.
PanelRecord light_panel{};

namespace {
using gadget_table::make;
// light_panel_create uses 25 of the 28 slots. Later access goes by id through the linked list, so
// rows may move without touching the sync code.
GadgetRecord gadgets[28];
char decl_text[32], azim_text[32], rough_text[16], contrast_text[16], bright_text[16];
char contrast_hex[3], bright_hex[3];
const char kOn[] = "  On  ", kOff[] = "  Off ";

GadgetRecord* find(int32_t id) { return gadget_table::find(light_panel.gadgets, id); }
GadgetRecord label(int32_t x, int32_t y, const char* text) { return make(kGadgetLabel, 0, x, y, 0, text, nullptr); }
GadgetRecord toggle(int32_t y, int32_t id, const char* tip) {
  GadgetRecord g = make(kGadgetButton, 0, 222, y, id, kOn, tip);
  g.extra.off_text = kOff;
  return g;
}
// The fill copies 15 dashes and the terminator, 16 bytes in all. The pointer carries no size, so
// the caller must pass a buffer of at least 16.
GadgetRecord int_field(int32_t y, int32_t id, char* buffer, const char* tip) {
  std::memcpy(buffer, "---------------", 16);
  return make(kGadgetInteger, 0, 222, y, id, nullptr, tip, 0, 6, 0, buffer, 16);
}
// Works like int_field but copies 31 digits and a terminator, so the buffer must hold at least 32
// bytes.
GadgetRecord float_field(int32_t y, int32_t id, char* buffer, const char* tip) {
  std::memcpy(buffer, "0123456789012345678901234567890", 32);
  return make(kGadgetFloat, 0, 222, y, id, nullptr, tip, 0, 6, 0, buffer, 32);
}
// An id with no gadget in the table is skipped.
void set_state(int32_t id, bool on) {
  if (GadgetRecord* g = find(id)) g->state = on ? kGadgetOn : kGadgetOff;
}
void set_value(int32_t id, int32_t v) {
  if (GadgetRecord* g = find(id)) g->value = v;
}
// Converting NaN or infinity to an integer is undefined in C++, hence the test. A finite value
// loses its fraction: -90.7 gives -90.
int32_t whole(float v) { return std::isfinite(v) ? static_cast<int32_t>(v) : 0; }
}  // namespace

void light_panel_create() {
  int32_t i = 0;
  gadgets[i++] = label(30, 8, "     Lighting properties      ");
  gadgets[i++] = label(30, 72, "Light source........");
  gadgets[i++] = make(kGadgetButton, 64, 230, 35, kCmdSunNorth, "N",
                      "Place the sun in the north at 45 degrees above the horizon.");
  gadgets[i++] =
      make(kGadgetButton, 64, 198, 72, kCmdSunWest, "W", "Place the sun in the west at 45 degrees above the horizon.");
  gadgets[i++] =
      make(kGadgetButton, 64, 262, 72, kCmdSunEast, "E", "Place the sun in the east at 45 degrees above the horizon.");
  // The index has already moved on, so i - 1 is the E button just added. It starts lit, and the
  // first sync replaces that with the real sun position.
  gadgets[i - 1].state = kGadgetOn;
  gadgets[i++] = make(kGadgetButton, 64, 230, 108, kCmdSunSouth, "S",
                      "Place the sun in the south at 45 degrees above the horizon.");
  gadgets[i++] = make(kGadgetKnob, 0, 218, 63, kCmdSunKnob, nullptr, "Place the sun at a custom location.", 0, 16);
  gadgets[i++] = label(30, 140, "Declination............");
  gadgets[i++] = float_field(140, kCmdSunDeclination, decl_text, "Sun declination angle (degrees above the horizon).");
  gadgets[i++] = label(30, 168, "Azimuth................");
  gadgets[i++] = float_field(168, kCmdSunAzimuth, azim_text, "Sun azimuth angle (degrees from north).");
  gadgets[i++] = label(30, 208, "Shadows................");
  gadgets[i++] = toggle(208, kCmdShadows, "Enable or disable the rendering of shadows.");
  gadgets[i - 1].state = kGadgetOn;
  gadgets[i++] = label(30, 236, "Irregularity...........");
  gadgets[i++] =
      int_field(236, kCmdLightIrregularity, rough_text, "Lighting irregularity (increases apparent roughness).");
  gadgets[i++] = label(30, 264, "Exaggeration...........");
  gadgets[i++] = toggle(264, kCmdExaggeration, "Enable/disable exaggerated shading.");
  gadgets[i++] = label(30, 320, "Contrast...............");
  gadgets[i++] = int_field(320, kCmdContrast, contrast_text, "Contrast setting (decimal).");
  gadgets[i++] = make(kGadgetHSlider, 0, 30, 348, kCmdContrastSlider, nullptr, "Contrast setting (hex).", 0, 216, 256,
                      contrast_hex, sizeof contrast_hex);
  gadgets[i++] = label(30, 388, "Brightness.............");
  gadgets[i++] = int_field(388, kCmdBrightness, bright_text, "Brightness setting (decimal).");
  gadgets[i++] = make(kGadgetHSlider, 0, 30, 416, kCmdBrightnessSlider, nullptr, "Brightness setting (hex).", 0, 216,
                      256, bright_hex, sizeof bright_hex);
  gadgets[i++] =
      make(kGadgetButton, 1, 30, 468, kCmdSkyColors, "    Colors    ", "Select sun and ambient light colors.");
  gadgets[i++] =
      make(kGadgetButton, 1, 158, 468, kCmdSkyTextures, "   Textures   ", "Select sun and moon texture maps.");
  // Passing i instead of the array size keeps the three unused slots out of the list.
  gadget_table::link(gadgets, i);
  std::strcpy(light_panel.name, "Light");
  light_panel.id = kPanelLight;
  light_panel.x0 = 0, light_panel.y0 = 0, light_panel.x1 = 300, light_panel.y1 = 500;
  light_panel.width = 300, light_panel.height = 500;
  light_panel.draw = light_panel_init;
  light_panel.event = engine_panel_event;
  light_panel.gadgets = &gadgets[0];
  control_panels[kPanelLight] = &light_panel;
}

int32_t light_panel_sync() {
  if (!light_panel.gadgets) return 1;
  const LightState& l = light_state;
  // The comparisons are exact, so a compass button lights only when both angles match its preset.
  // A declination of 45 with an azimuth of -90 lights E, while an azimuth of -89.5 lights none of
  // the four. Positive azimuths lie to the west here.
  const bool at45 = l.sun_declination == 45.0f;
  set_state(kCmdSunNorth, at45 && l.sun_azimuth == 0.0f);
  set_state(kCmdSunEast, at45 && l.sun_azimuth == -90.0f);
  set_state(kCmdSunSouth, at45 && l.sun_azimuth == 180.0f);
  set_state(kCmdSunWest, at45 && l.sun_azimuth == 90.0f);
  // One knob carries both angles: the azimuth as its value and the declination as its elevation,
  // each cut to whole degrees. The two float fields below get the uncut numbers.
  if (GadgetRecord* k = find(kCmdSunKnob)) {
    k->value = whole(l.sun_azimuth);
    k->extra.elevation = whole(l.sun_declination);
  }
  if (GadgetRecord* g = find(kCmdSunDeclination)) gadget_set_value_float(*g, l.sun_declination);
  if (GadgetRecord* g = find(kCmdSunAzimuth)) gadget_set_value_float(*g, l.sun_azimuth);
  set_state(kCmdShadows, render_settings.shadows_enabled != 0);
  set_value(kCmdLightIrregularity, render_settings.light_roughness);
  set_state(kCmdExaggeration, render_settings.exaggerate_shading != 0);
  set_value(kCmdContrast, l.contrast);
  // The slider shows 0 to 255; a contrast beyond (from a script or a file) is lit as the nearer end, where it stands.
  set_value(kCmdContrastSlider, std::clamp(l.contrast, 0, 255));
  set_value(kCmdBrightness, l.brightness);
  set_value(kCmdBrightnessSlider, l.brightness);
  return 1;
}

// The argument is ignored, since there is just one Light panel. The push and pop must stay paired,
// because use_panel_window changes the current window in between.
int32_t light_panel_init(PanelRecord*) {
  if (!light_panel.gadgets) return 1;
  window_stack_push();
  use_panel_window(&light_panel);
  light_panel_sync();
  draw_gadgets(&light_panel, light_panel.gadgets);
  window_stack_pop();
  return 1;
}
