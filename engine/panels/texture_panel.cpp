// The Texture control panel's gadget table, synchronisation and drawing.
#include "engine/core/command_ids.h"
#include "engine/panels/texture_panel.h"

#include <cstring>

#include "engine/core/settings.h"
#include "engine/panels/panel_events.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/render/terrain_quad.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/screen.h"

// Fills one permanent panel record with its gadgets and sets their states from the current
// settings. texture_panel_create must run first: it links the gadgets, sets the callbacks and
// registers the record, and until then the sync and draw functions return 1 without doing
// anything. Data runs one way here, from the settings into the gadgets, whenever
// texture_panel_sync is called, which drawing does itself. User input goes to engine_panel_event,
// the record's event callback.
PanelRecord texture_panel{};

namespace {
using gadget_table::make;
// texture_panel_create fills 21 of these 24 records, so a larger panel has to raise the size once
// the spare three are used.
GadgetRecord gadgets[24];
char field_text[2][16];
const char kOn[] = "  On  ", kOff[] = "  Off ";

GadgetRecord label(int32_t y, const char* text) { return make(kGadgetLabel, 0, 30, y, 0, text, nullptr); }
// The button carries both captions, kOn as its main text and kOff as its off text, so sync changes
// only the state.
GadgetRecord toggle(int32_t y, int32_t id, const char* tip) {
  GadgetRecord g = make(kGadgetButton, 0, 222, y, id, kOn, tip);
  g.extra.off_text = kOff;
  return g;
}
// slot picks the text buffer and must be 0 or 1, a different one for each field, or two fields
// would share their text.
GadgetRecord int_field(int32_t y, int32_t id, int32_t slot, const char* tip) {
  // Fifteen dashes and the terminating zero fill the 16 bytes exactly.
  std::memcpy(field_text[slot], "---------------", 16);
  return make(kGadgetInteger, 0, 222, y, id, nullptr, tip, 0, 6, 0, field_text[slot], 16);
}
// An id that is not in the list is ignored.
void set_state(int32_t id, bool on) {
  if (GadgetRecord* g = gadget_table::find(texture_panel.gadgets, id)) g->state = on ? kGadgetOn : kGadgetOff;
}
void set_value(int32_t id, int32_t v) {
  if (GadgetRecord* g = gadget_table::find(texture_panel.gadgets, id)) g->value = v;
}
}  // namespace

void texture_panel_create() {
  int32_t i = 0;
  gadgets[i++] = label(8, "       Texture controls       ");
  gadgets[i++] = label(64, "3D surface detail......");
  gadgets[i++] = make(kGadgetButton, 8, 218, 64, kCmdDetailOff, "O", "Don't add any 3D surface detail (off).");
  gadgets[i++] = make(kGadgetButton, 8, 234, 64, kCmdDetailLow, "L", "Add a little 3D surface detail.");
  gadgets[i++] = make(kGadgetButton, 8, 250, 64, kCmdDetailMedium, "M", "Add a moderate amount of 3D surface detail.");
  gadgets[i++] = make(kGadgetButton, 8, 266, 64, kCmdDetailHigh, "H", "Add a lot of 3D surface detail.");
  gadgets[i++] = label(92, "Large scale roughness..");
  gadgets[i++] = int_field(92, kCmdDetailLargeRoughness, 0, "3D surface detail roughness at large scales.");
  gadgets[i++] = label(120, "Small scale roughness..");
  gadgets[i++] = int_field(120, kCmdDetailSmallRoughness, 1, "3D surface detail roughness at small scales.");
  gadgets[i++] = label(148, "Horizontal deformation.");
  gadgets[i++] = toggle(148, kCmdHorizontalDeform, "Enables horiztontal deformation as well as vertical.");
  gadgets[i++] = label(204, "Blend colors...........");
  gadgets[i++] = toggle(204, kCmdBlendColors, "Blends colors lending a natural, \"dirty\" look.");
  gadgets[i++] = label(232, "Gouraud coloring.......");
  gadgets[i++] = toggle(232, kCmdGouraudColoring, "Smear colors lending a water-color effect.");
  gadgets[i++] = make(kGadgetButton, 0, 30, 344, kCmdSkyTextures, "        Sky texture maps      ",
                      "Select 2D texture maps for the Sun and Moon.");
  gadgets[i++] = make(kGadgetButton, 0, 30, 372, kCmdHouseTextures, "      House texture maps      ",
                      "Select 2D texture maps for buildings and paths.");
  gadgets[i++] = make(kGadgetButton, 0, 30, 400, kCmdTreeTextures, "       Tree texture maps      ",
                      "Select 2d texture maps for trees.");
  gadgets[i++] = make(kGadgetButton, 0, 30, 428, kCmdGroundTextures, "     Ground texture maps      ",
                      "Select 2D texture maps for the ground.");
  gadgets[i++] = make(kGadgetButton, 0, 30, 456, kCmdWaterTextures, "      Water texture maps      ",
                      "Select 2D texture maps for water.");
  // i is now the number of gadgets filled. The first array element serves as the list head in the
  // record below.
  gadget_table::link(gadgets, i);
  std::strcpy(texture_panel.name, "Texture");
  texture_panel.id = kPanelTexture;
  texture_panel.x0 = 0, texture_panel.y0 = 0, texture_panel.x1 = 300, texture_panel.y1 = 500;
  texture_panel.width = 300, texture_panel.height = 500;
  texture_panel.draw = texture_panel_init;
  texture_panel.event = engine_panel_event;
  texture_panel.gadgets = &gadgets[0];
  // Registered last, when the record is complete.
  control_panels[kPanelTexture] = &texture_panel;
}

int32_t texture_panel_sync() {
  if (!texture_panel.gadgets) return 1;
  const int32_t level = render_settings.detail_level;
  // The four detail commands must have consecutive ids in the order off, low, medium, high. With
  // detail_level 2 only kCmdDetailMedium is on; a level outside 0 to 3 leaves all four off.
  for (int32_t k = 0; k < 4; ++k) set_state(kCmdDetailOff + k, level == k);
  // The two fields show only the entries 0 and 7 of fractal_amplitudes.
  set_value(kCmdDetailLargeRoughness, fractal_amplitudes[0]);
  set_value(kCmdDetailSmallRoughness, fractal_amplitudes[7]);
  set_state(kCmdHorizontalDeform, horizontal_deform != 0);
  set_state(kCmdBlendColors, render_settings.blend_colors != 0);
  set_state(kCmdGouraudColoring, render_settings.gouraud_enabled != 0);
  set_state(kCmdGroundTextures, false);
  return 1;
}

// Draws texture_panel itself and ignores the argument.
int32_t texture_panel_init(PanelRecord*) {
  if (!texture_panel.gadgets) return 1;
  // Push and pop bracket the change of window, so the caller's window is put back. The early
  // return above comes before the push and keeps the stack balanced.
  window_stack_push();
  use_panel_window(&texture_panel);
  panel_fill_rect(&texture_panel, 0, 0, texture_panel.width, texture_panel.height, ui_color_face);
  // Must precede draw_gadgets, or the panel would show the states of the previous sync.
  texture_panel_sync();
  draw_gadgets(&texture_panel, texture_panel.gadgets);
  window_stack_pop();
  return 1;
}
