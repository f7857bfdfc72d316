// The Terrain and Tree control panels' gadget tables, synchronisation and drawing.
#include "engine/core/command_ids.h"
#include "engine/panels/terrain_tree_panels.h"

#include <cmath>
#include <cstring>

#include "engine/core/maths.h"
#include "engine/core/settings.h"
#include "engine/panels/panel_events.h"
#include "engine/landscape/tree_classes.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/screen.h"

// Builds the gadget tables of two panels and copies the terrain and tree settings into them. Each
// create function fills its static table, links it and registers the record through setup(). From
// then on the draw callbacks synchronise first and draw second, so a changed setting shows at the
// next draw. The helpers are shared and take the panel to search, since each command id is looked
// up in one panel's own list. Until creation has run, a panel's gadget list is null and its sync
// and draw functions return 1 at once.
PanelRecord terrain_panel{};
PanelRecord tree_panel{};

namespace {
using gadget_table::make;
// The create functions fill 28 of these 30 entries and 19 of the 24 tree entries. Nothing checks
// the index, so added gadgets must stay within the sizes given here.
GadgetRecord terrain_gadgets[30];
GadgetRecord tree_gadgets[24];
// One 16-byte buffer for each number field. Two fields must not share one, or they would overwrite
// each other's text.
char terrain_text[9][16], tree_text[3][16];
const char kOn[] = "  On  ", kOff[] = "  Off ";

GadgetRecord label(int32_t x, int32_t y, const char* text) { return make(kGadgetLabel, 0, x, y, 0, text, nullptr); }
// The copy takes fifteen dashes and the terminating zero, which fills a 16-byte buffer exactly.
GadgetRecord int_field(int32_t y, int32_t id, char* buffer, const char* tip) {
  std::memcpy(buffer, "---------------", 16);
  return make(kGadgetInteger, 0, 222, y, id, nullptr, tip, 0, 6, 0, buffer, 16);
}
// The on argument is only the state before the first sync, which replaces it with the setting.
GadgetRecord toggle(int32_t y, int32_t id, const char* tip, bool on) {
  GadgetRecord g = make(kGadgetButton, 0, 222, y, id, kOn, tip);
  g.extra.off_text = kOff;
  g.state = on ? kGadgetOn : kGadgetOff;
  return g;
}
// Does nothing when the panel has no gadget with this id, so a gadget can be taken out of a table
// without touching the sync function.
void set_state(PanelRecord& p, int32_t id, bool on) {
  if (GadgetRecord* g = gadget_table::find(p.gadgets, id)) g->state = on ? kGadgetOn : kGadgetOff;
}
void set_value(PanelRecord& p, int32_t id, int32_t v) {
  if (GadgetRecord* g = gadget_table::find(p.gadgets, id)) g->value = v;
}
// The type serves both as the record's id and as its index in control_panels, so it must be unique
// among the panels and within that array. The name is copied without a length check and must fit
// the record's name field.
void setup(PanelRecord& p, const char* name, int32_t type, int32_t (*draw)(PanelRecord*), GadgetRecord* list) {
  std::strcpy(p.name, name);
  p.id = type;
  p.x0 = 0, p.y0 = 0, p.x1 = 300, p.y1 = 500, p.width = 300, p.height = 500;
  p.draw = draw;
  p.event = engine_panel_event;
  p.gadgets = list;
  control_panels[type] = &p;
}
// Cuts towards zero, so -0.9 gives 0. NaN and infinity give 0 as well, as converting them to an
// integer is undefined.
int32_t whole(double v) { return std::isfinite(v) ? static_cast<int32_t>(v) : 0; }
}  // namespace

void terrain_panel_create() {
  GadgetRecord* g = terrain_gadgets;
  int32_t i = 0;
  // Points at whole 16-byte rows, so t[0] is the first field's buffer and t[1] the next one's, not
  // the next character.
  char(*t)[16] = terrain_text;
  g[i++] = label(30, 8, "      Terrain properties      ");
  g[i++] = make(kGadgetButton, 1, 30, 48, kCmdSetSnowLine, "Set snow line.........",
                "Set the snowline by clicking on the topo map.");
  g[i++] = int_field(48, kCmdSnowLine, t[0],
                     "Set the snowline.  Snow colors and textures are applied to altitudes above the snowline.");
  g[i++] = make(kGadgetButton, 1, 30, 76, kCmdSetTreeLine, "Set tree line.........",
                "Set the treeline by clicking on the topo map.");
  g[i++] = int_field(76, kCmdTreeLine, t[1],
                     "Set the treeline.  Tree colors and textures are applied to altitudes below the treeline.");
  g[i++] = label(30, 104, "Boundary roughness.....");
  g[i++] = int_field(104, kCmdBoundaryRoughness, t[2], "Roughness of the treeline and snowline.");
  g[i++] = label(30, 152, "Valley effect..........");
  g[i++] = toggle(152, kCmdValleyEffect, "When on, snow decends, trees ascend into valleys.", true);
  g[i++] = label(30, 180, "Valley width...........");
  g[i++] = int_field(180, kCmdValleyWidth, t[3], "Width of valley effect (meters).");
  g[i++] = label(30, 208, "Valley strength........");
  g[i++] = int_field(208, kCmdValleyStrength, t[4], "Strength of valley effect.");
  g[i++] = label(30, 256, "Cliffs.................");
  g[i++] = toggle(256, kCmdCliffs, "When on, steep areas are drawn with cliff colors.", true);
  g[i++] = label(30, 284, "Cliff threshold........");
  g[i++] = int_field(284, kCmdCliffThreshold, t[5], "Threshold angle (in degrees) over which cliffs are rendered.");
  g[i++] = label(30, 312, "Stratified cliffs......");
  g[i++] = toggle(312, kCmdStratifiedCliffs, "Stratified cliffs or color-by-slope.", false);
  g[i++] = label(30, 340, "Strata thickness.......");
  g[i++] = int_field(340, kCmdStrataThickness, t[6], "Average thickness of cliff strata (meters).");
  g[i++] = label(30, 368, "Strata warp............");
  g[i++] = int_field(368, kCmdStrataWarp, t[7], "Deformation of cliff strata (0=none, 100=nominal).");
  g[i++] = label(30, 396, "Strata tilt............");
  // The index stays on the knob for this statement, so that the next one can still set its state
  // before moving on.
  g[i] = make(kGadgetKnob, 0, 230, 396, kCmdStrataTilt, nullptr, "Sets the stacking direction of cliff stratafication.",
              0, 16);
  g[i++].state = kGadgetOn;
  g[i++] = make(kGadgetButton, 0, 30, 424, kCmdCliffColors, " Cliff colors ", "Set the cliff colors.");
  g[i++] = make(kGadgetButton, 0, 30, 468, kCmdGroundColors, "    Colors    ", "Set the ground colors.");
  g[i++] = make(kGadgetButton, 0, 158, 468, kCmdGroundTextures, "   Textures   ",
                "Select 2D texture maps for the different terrain types.");
  // The list is linked while the arguments are evaluated, so the record never holds a table that
  // is only partly linked.
  setup(terrain_panel, "Terrain", kPanelTerrain, terrain_panel_init, gadget_table::link(g, i));
}

void tree_panel_create() {
  GadgetRecord* g = tree_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 8, "        Tree controls         ");
  g[i++] = label(30, 64, "Trees..................");
  g[i++] = toggle(64, kCmdTrees, "Enables the drawing of trees and selects their properties.", false);
  g[i++] = label(30, 92, "Average tree size......");
  g[i++] = int_field(92, kCmdTreeSize, tree_text[0], "Average tree size in meters.");
  g[i++] = label(30, 120, "Average tree density...");
  g[i++] = int_field(120, kCmdTreeDensity, tree_text[1], "Average density of trees (0=no trees, 255 most trees).");
  g[i++] =
      make(kGadgetButton, 1, 30, 204, kCmdTrees2d, "  Draw as 2D  ", "Draw 2D trees (faster than 3D, less detailed).");
  g[i++] =
      make(kGadgetButton, 1, 158, 204, kCmdTrees3d, "  Draw as 3D  ", "Draw 3D trees (slower than 2D, more detailed).");
  g[i++] = label(30, 316, "3D detail level........");
  // The four letters stand 16 pixels apart and share the group value 8, apart from the 2D and 3D
  // buttons with their group value 1.
  g[i++] = make(kGadgetButton, 8, 218, 316, kCmdTreeDetailLow, "L", "Draw 3D trees with little detail.");
  g[i++] = make(kGadgetButton, 8, 234, 316, kCmdTreeDetailMedium, "M", "Draw medium-detailed 3D trees.");
  g[i++] = make(kGadgetButton, 8, 250, 316, kCmdTreeDetailHigh, "H", "Draw highly-detailed 3D trees.");
  g[i++] = make(kGadgetButton, 8, 266, 316, kCmdTreeDetailUltra, "U", "Draw ultra-detailed 3D trees.");
  g[i++] = label(30, 344, "3D branch bending......");
  g[i++] = int_field(344, kCmdBranchBend, tree_text[2], "Controls how bent 3d branches are.");
  // The slider and the number field above it have ids of their own but show the same setting, so
  // the sync must write both.
  g[i++] = make(kGadgetHSlider, 0, 30, 372, kCmdBranchBendSlider, nullptr, "Controls how bent 3d branches are.", 0, 216,
                101);
  g[i++] = make(kGadgetButton, 0, 30, 468, kCmdTreeColors, " Tree colors  ", "Set tree colors.");
  g[i++] = make(kGadgetButton, 0, 158, 468, kCmdTreeTextures, " 2D textures  ", "Select 2D tree texture maps.");
  setup(tree_panel, "Tree", kPanelTree, tree_panel_init, gadget_table::link(g, i));
}

// Copies settings to gadgets and changes no setting; the drawing is left to the caller.
int32_t terrain_panel_sync() {
  if (!terrain_panel.gadgets) return 1;
  PanelRecord& p = terrain_panel;
  const TerrainSettings& s = terrain_settings;
  // Both line buttons mirror the one click mode of the map, 6 for the snow line and 5 for the tree
  // line. They can therefore never be on together, and any other mode turns both off.
  set_state(p, kCmdSetSnowLine, render_settings.topo_click_mode == 6);
  set_state(p, kCmdSetTreeLine, render_settings.topo_click_mode == 5);
  set_value(p, kCmdSnowLine, s.snow_line);
  set_value(p, kCmdTreeLine, s.tree_line);
  set_value(p, kCmdBoundaryRoughness, s.line_roughness);
  set_state(p, kCmdValleyEffect, s.roughness_enabled != 0);
  set_value(p, kCmdValleyWidth, s.roughness_radius);
  set_value(p, kCmdValleyStrength, s.roughness_weight);
  set_state(p, kCmdCliffs, s.cliffs_enabled != 0);
  set_value(p, kCmdCliffThreshold, s.cliff_angle);
  // Only mode 2 shows as on; every other cliff mode shows as off.
  set_state(p, kCmdStratifiedCliffs, s.cliff_mode == 2);
  set_value(p, kCmdStrataThickness, s.strata_thickness);
  set_value(p, kCmdStrataWarp, s.strata_warp);
  if (GadgetRecord* k = gadget_table::find(p.gadgets, kCmdStrataTilt)) {
    // The components are widened to double so that the squares below cannot overflow, whatever
    // finite values the normal has.
    const double x = s.strata_normal_x, y = s.strata_normal_y, z = s.strata_normal_z;
    int32_t az = whole(atan2_deg(s.strata_normal_x, s.strata_normal_y) - 90.0f);
    // Folds large angles to the negative side: 270 becomes -90, while 180 stays as it is. The test
    // runs on the whole number, so 180.9 has already become 180 and is not folded.
    if (az >= 181) az -= 360;
    k->value = az;
    k->extra.elevation = whole(atan2_deg(static_cast<float>(std::sqrt(x * x + y * y)), static_cast<float>(z)));
    // The knob is created in the on state, which lasts only until the first sync.
    k->state = kGadgetOff;
  }
  set_state(p, kCmdCliffColors, false);
  set_state(p, kCmdGroundColors, false);
  return 1;
}

// Shows averages for size and density, so those two fields do not stand for any single stored
// value.
int32_t tree_panel_sync() {
  if (!tree_panel.gadgets) return 1;
  PanelRecord& p = tree_panel;
  const TreeSettings& t = tree_settings;
  set_state(p, kCmdTrees, t.trees_enabled != 0);
  // The means as the mean commands take them, summed without overflowing for any sizes and densities.
  set_value(p, kCmdTreeSize, mean_tree_size());
  // Number fields carry a state besides their value; this clears it for the size field, and the
  // density field is treated alike below.
  set_state(p, kCmdTreeSize, false);
  set_value(p, kCmdTreeDensity, mean_tree_density());
  set_state(p, kCmdTreeDensity, false);
  // The two buttons test the same setting in opposite ways, so exactly one of them is on after
  // each sync.
  set_state(p, kCmdTrees2d, t.trees_3d == 0);
  set_state(p, kCmdTrees3d, t.trees_3d != 0);
  // The detail levels run from -1 for L to 2 for U. A value outside that range leaves all four
  // buttons off.
  set_state(p, kCmdTreeDetailLow, t.tree_detail == -1);
  set_state(p, kCmdTreeDetailMedium, t.tree_detail == 0);
  set_state(p, kCmdTreeDetailHigh, t.tree_detail == 1);
  set_state(p, kCmdTreeDetailUltra, t.tree_detail == 2);
  // The field and the slider show the first element of the bend array only; the other elements
  // have no gadget here.
  set_value(p, kCmdBranchBend, t.branch_bend[0]);
  set_value(p, kCmdBranchBendSlider, t.branch_bend[0]);
  // Turns the two command buttons at the bottom off again, so neither looks pressed after a
  // redraw.
  set_state(p, kCmdTreeColors, false);
  set_state(p, kCmdTreeTextures, false);
  return 1;
}

// The argument is ignored: the static record is drawn whichever panel is passed in.
int32_t terrain_panel_init(PanelRecord*) {
  if (!terrain_panel.gadgets) return 1;
  window_stack_push();
  use_panel_window(&terrain_panel);
  // Must come before the gadgets are drawn, since it paints the whole panel area and would cover
  // them.
  panel_fill_rect(&terrain_panel, 0, 0, terrain_panel.width, terrain_panel.height, ui_color_face);
  terrain_panel_sync();
  draw_gadgets(&terrain_panel, terrain_panel.gadgets);
  window_stack_pop();
  return 1;
}

// Unlike the terrain version it paints no background of its own before the gadgets.
int32_t tree_panel_init(PanelRecord*) {
  if (!tree_panel.gadgets) return 1;
  window_stack_push();
  use_panel_window(&tree_panel);
  tree_panel_sync();
  draw_gadgets(&tree_panel, tree_panel.gadgets);
  // Gives the caller its window back. Any early return added after the push would have to pop as
  // well.
  window_stack_pop();
  return 1;
}
