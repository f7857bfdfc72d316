// The Manipulation and Creation panels: reshaping and fractal creation buttons, the vertical scale, sample
// spacing, seed, roughness and feature-size settings.
#include <initializer_list>

#include "engine/core/command_ids.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/panel_rows.h"
#include "engine/panels/tool_panels.h"

// Builds the Manipulation and Creation panels from static gadget tables and refreshes them from
// the landscape and terrain settings. Each panel has a create function that fills and links its
// table, an init function that draws it, and a sync function that copies settings into its
// gadgets. The two share the feature-size digits and several command ids, but own separate gadgets
// and text buffers. Create has to run first: until then a sync finds no list and returns.
PanelRecord manipulation_panel{};
PanelRecord creation_panel{};

namespace {
using namespace panel_rows;
// Both tables are exactly full: 19 rows here and 17 in the next one. Nothing checks the index
// while rows are appended, so a new row needs a larger array.
GadgetRecord manipulation_gadgets[19];
GadgetRecord creation_gadgets[17];
// Number fields are given their own text buffer, even where both panels show the same setting, as
// with the fractal roughness.
char manipulation_float[2][32], manipulation_int[16];
// 16 bytes hold any 32-bit value: -2147483648 takes 11 characters and the terminator.
char creation_int[2][16];

// The four feature-size digits from x0, 16 pixels apart, the first one on.
int32_t add_feature_digits(GadgetRecord* g, int32_t i, int32_t x0, int32_t y) {
  const char* const digits[4] = {"1", "2", "4", "8"};
  const char* const tips[4] = {"Very small scale features will be added.", "Small scale features will be added.",
                               "Large scale features will be added.", "Very large scale features will be added."};
  // The ids are formed by counting up from kCmdFeatureSize1, so the four commands must stay
  // consecutive and in the order 1, 2, 4, 8. From x0 = 218 the digits land at 218, 234, 250 and
  // 266.
  for (int32_t k = 0; k < 4; ++k) g[i++] = button(16, x0 + 16 * k, y, kCmdFeatureSize1 + k, digits[k], tips[k]);
  // i has moved past the four digits, so i - 4 is the "1". This is only the starting look; the
  // next sync sets the digits from terrain_settings.
  g[i - 4].state = kGadgetOn;
  return i;
}

void sync_feature_digits(GadgetRecord* list) {
  // The order must match the digits built above. A feature_size of 4 turns on the third digit and
  // the others off; a value outside the list, such as 3, leaves all four off.
  const int32_t sizes[4] = {1, 2, 4, 8};
  for (int32_t k = 0; k < 4; ++k) set_state(list, kCmdFeatureSize1 + k, terrain_settings.feature_size == sizes[k]);
}
}  // namespace

// The row order fixes only the links between gadgets; their places come from the coordinates. The
// final i is the count that link uses to end the list.
void manipulation_panel_create() {
  GadgetRecord* g = manipulation_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 8, "   Landscape manipulations    ");
  g[i++] = label(30, 64, "Vertical scale.........");
  g[i++] =
      float_field(222, 64, kCmdVerticalScale, 6, manipulation_float[0], "Change the vertical scale of the landscape.");
  g[i++] = label(30, 92, "Sample spacing.........");
  g[i++] = float_field(222, 92, kCmdSampleSpacing, 6, manipulation_float[1],
                       "The distance between altitude samples (both axis).");
  g[i++] = button(0, 30, 148, kCmdSmooth, "            Smooth            ", "Smooth the landscape.");
  g[i++] = button(0, 30, 176, kCmdErode, "            Erode             ",
                  "Fill depressions with sediment.  End with Esc or right mouse button.");
  g[i++] = label(30, 232, "Fractal roughness......");
  g[i++] = int_field(222, 232, kCmdFractalRoughness, 6, manipulation_int, "Degree of roughness to add.");
  g[i++] = label(30, 260, "Feature size...........");
  // The helper appends four rows and returns the next free index; without storing it, the
  // following buttons would overwrite the digits.
  i = add_feature_digits(g, i, 218, 260);
  g[i++] = button(0, 30, 288, kCmdRoughen, "            Roughen           ",
                  "Roughen the landscape (using the current feature size).");
  g[i++] = button(0, 30, 316, kCmdStretch, "            Stretch           ",
                  "Exagerate features of the landscape (using the current feature size).");
  g[i++] = button(1, 30, 372, kCmdEnlargeSection, "        Enlarge section       ",
                  "Expand a 1/4 section to fill the entire area.");
  g[i++] = button(1, 30, 400, kCmdEnlargeAll, "          Enlarge all         ",
                  "Double the horizontal dimensions of the landscape.");
  g[i++] = button(1, 30, 428, kCmdShrink, "            Shrink            ", "Shrink the current landscape.");
  tool_panel_setup(manipulation_panel, "Manipulation", kPanelManipulation, manipulation_panel_init,
                   gadget_table::link(g, i));
}

// Works like manipulation_panel_create on its own table. The smoothing, eroding, roughening,
// stretching and section-enlarging buttons carry the same command ids as there, so a command does
// not tell which panel it came from.
void creation_panel_create() {
  GadgetRecord* g = creation_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 8, "  Fractal landscape creation  ");
  g[i++] =
      button(0, 30, 64, kCmdSetLandscapeSize, "      Set landscape size      ", "Set the size of the landscape area.");
  g[i++] = button(0, 30, 120, kCmdRandomizeSeed, "        Randomize seed        ",
                  "Generate a random seed and it's landscape.");
  g[i++] = label(30, 148, "Seed value........");
  g[i++] = int_field(182, 148, kCmdSeedValue, 11, creation_int[0], "Create a fractal landscape from this seed.");
  g[i++] = label(30, 204, "Feature size...........");
  i = add_feature_digits(g, i, 212, 204);
  g[i++] = label(30, 232, "Fractal roughness......");
  g[i++] = int_field(222, 232, kCmdFractalRoughness, 6, creation_int[1], "Landscape roughness (height of mountains).");
  g[i++] = button(1, 30, 288, kCmdEnlargeSection, "        Enlarge section       ",
                  "Expand a 1/4 section to fill the entire area.");
  g[i++] = button(0, 30, 344, kCmdSmooth, "            Smooth            ", "Smooth the landscape.");
  g[i++] = button(0, 30, 372, kCmdErode, "            Erode             ",
                  "Fill depressions with sediment.  End with Esc or right mouse button.");
  g[i++] = button(0, 30, 428, kCmdRoughen, "            Roughen           ",
                  "Roughen the landscape (using the current feature size).");
  g[i++] = button(0, 30, 456, kCmdStretch, "            Stretch           ",
                  "Exagerate features of the landscape (using the current feature size).");
  tool_panel_setup(creation_panel, "Creation", kPanelCreation, creation_panel_init, gadget_table::link(g, i));
}

int32_t manipulation_panel_sync() {
  GadgetRecord* list = manipulation_panel.gadgets;
  if (!list) return 1;
  set_float(list, kCmdVerticalScale, landscape_view.vertical_scale);
  // One field stands for the spacing of both axes, and it shows the x value.
  set_float(list, kCmdSampleSpacing, grid_spacing_x);
  // These buttons start an operation and have no setting behind them, so a sync shows them as off.
  for (const int32_t id :
       {kCmdSmooth, kCmdErode, kCmdRoughen, kCmdStretch, kCmdEnlargeSection, kCmdEnlargeAll, kCmdShrink})
    set_state(list, id, false);
  set_value(list, kCmdFractalRoughness, terrain_settings.fractal_roughness);
  sync_feature_digits(list);
  return 1;
}

// Lookups go through this panel's own list, which keeps ids used on both panels apart: the
// roughness set here does not reach the Manipulation panel's field, which needs its own sync.
int32_t creation_panel_sync() {
  GadgetRecord* list = creation_panel.gadgets;
  if (!list) return 1;
  for (const int32_t id : {kCmdSetLandscapeSize, kCmdRandomizeSeed}) set_state(list, id, false);
  set_value(list, kCmdSeedValue, terrain_settings.fractal_seed);
  sync_feature_digits(list);
  set_value(list, kCmdFractalRoughness, terrain_settings.fractal_roughness);
  return 1;
}

// The argument is ignored because each init serves one fixed panel. The sync function is passed
// along so that the drawing code can fill in current values.
int32_t manipulation_panel_init(PanelRecord*) { return tool_panel_draw(manipulation_panel, true, manipulation_panel_sync); }
int32_t creation_panel_init(PanelRecord*) { return tool_panel_draw(creation_panel, true, creation_panel_sync); }
