// Start values of the engine's settings records, the colour table and the class attributes.
#include "engine/core/settings.h"

#include <cstring>

#include "engine/core/grid.h"

// Defines the engine's global settings records and two 256-entry tables, and puts them back to
// their start values. The records take those values from the member initializers in the header,
// while the tables are filled here through small range helpers. A static object runs the full
// reset during static initialization, and a later call repeats it. Marking results stale is
// separate: it changes three step markers and leaves the settings alone.
LensState lens_state;
LandscapeView landscape_view;
TerrainSettings terrain_settings;
RenderSettings render_settings;
LightState light_state;
SunMoonState sun_moon_state;
TreeSettings tree_settings;
AnimationState animation_state;
DerivedDataState derived_data;
StartupFiles startup_files;
// Unlike the records, these entry types have no member initializers, so both tables are all zero
// until the reset functions fill them.
ColorEntry color_table[256];
ClassAttributes class_attributes[256];

namespace {

// No bounds are checked, so first + count must stay within the table and count within the rows of
// rgb. Nine rows from 16 fill entries 16 to 24.
void set_colors(ColorEntry* table, int first, const uint8_t (*rgb)[3], int count) {
  for (int i = 0; i < count; ++i) table[first + i] = {0, rgb[i][0], rgb[i][1], rgb[i][2]};
}

// Both ends are included: 25 to 26 writes two entries, and equal ends write one.
void set_color_range(ColorEntry* table, int first, int last, uint8_t r, uint8_t g, uint8_t b) {
  for (int i = first; i <= last; ++i) table[i] = {0, r, g, b};
}

// The five values follow the field order of ClassAttributes, so reordering that struct would
// silently change their meaning.
void set_attr_range(int first, int last, uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4) {
  for (int i = first; i <= last; ++i) class_attributes[i] = {a0, a1, a2, a3, a4};
}

}  // namespace

void fill_start_color_table(ColorEntry* table) {
  static const uint8_t c1[15][3] = {{176, 176, 176}, {32, 32, 32},  {160, 160, 144}, {160, 144, 112}, {128, 128, 96},
                                    {96, 112, 64},   {96, 80, 64},  {80, 80, 64},    {80, 112, 64},   {48, 64, 32},
                                    {48, 64, 16},    {0, 32, 0},    {96, 96, 144},   {96, 96, 112},   {16, 32, 48}};
  static const uint8_t c16[9][3] = {{0, 0, 0},     {247, 247, 247}, {34, 83, 0},    {0, 99, 0},    {49, 82, 33},
                                    {165, 115, 66}, {165, 165, 165}, {128, 128, 128}, {192, 192, 192}};
  static const uint8_t leaves[4][3] = {{32, 80, 16}, {48, 96, 32}, {64, 96, 48}, {88, 112, 64}};
  static const uint8_t bare[4][3] = {{80, 64, 32}, {112, 88, 64}, {144, 124, 96}, {160, 144, 112}};
  static const uint8_t cliff[4][3] = {{128, 96, 64}, {128, 112, 96}, {128, 96, 96}, {128, 128, 128}};
  static const uint8_t water[5][3] = {{16, 48, 80}, {24, 56, 88}, {64, 96, 112}, {128, 144, 152}, {192, 192, 192}};
  static const uint8_t ground[4][3] = {{48, 128, 16}, {80, 112, 16}, {56, 80, 32}, {80, 112, 64}};
  static const uint8_t placed[4][3] = {{48, 112, 16}, {144, 48, 16}, {56, 80, 32}, {80, 112, 64}};

  // Entries that no call below covers (0, 27 to 31 and 92 to 255) stay black with flag 0. The size
  // is spelled out because table is a pointer here, not an array.
  std::memset(table, 0, sizeof(ColorEntry) * 256);
  set_colors(table, 1, c1, 15);
  set_colors(table, 16, c16, 9);
  set_color_range(table, 25, 26, 192, 192, 192);
  set_color_range(table, 32, 32, 48, 112, 16);
  set_color_range(table, 33, 33, 64, 128, 192);
  set_colors(table, 34, leaves, 4);
  set_colors(table, 38, bare, 4);
  set_color_range(table, 42, 45, 192, 192, 192);
  set_colors(table, 46, cliff, 4);
  set_color_range(table, 50, 50, 176, 160, 128);
  set_colors(table, 51, water, 5);
  set_colors(table, 56, ground, 4);
  set_colors(table, 60, placed, 4);
  set_color_range(table, 64, 67, 80, 64, 48);
  set_color_range(table, 68, 71, 128, 128, 128);
  set_color_range(table, 72, 75, 48, 48, 48);
  set_color_range(table, 76, 76, 192, 192, 192);
  set_color_range(table, 77, 77, 255, 248, 240);
  set_color_range(table, 78, 78, 240, 248, 255);
  set_color_range(table, 79, 79, 128, 128, 128);
  set_color_range(table, 80, 87, 48, 48, 48);
  set_color_range(table, 88, 91, 160, 144, 112);
}

void reset_color_table() { fill_start_color_table(color_table); }

void reset_class_attributes() {
  // The ranges together cover 0 to 255 without gap or overlap, so nothing is cleared first and
  // their order does not matter.
  set_attr_range(0, 32, 0, 0, 0, 0, 100);
  set_attr_range(33, 33, 100, 10, 0, 0, 100);
  set_attr_range(34, 37, 75, 10, 0, 0, 100);
  set_attr_range(38, 49, 50, 20, 0, 0, 100);
  set_attr_range(56, 63, 50, 20, 0, 0, 100);
  set_attr_range(50, 50, 100, 100, 0, 0, 100);
  set_attr_range(51, 52, 175, 100, 0, 0, 100);
  set_attr_range(53, 53, 75, 75, 0, 0, 100);
  set_attr_range(54, 54, 0, 0, 80, 5, 100);
  set_attr_range(55, 55, 0, 0, 80, 10, 100);
  set_attr_range(64, 67, 75, 5, 0, 0, 100);
  set_attr_range(68, 75, 75, 20, 0, 0, 100);
  set_attr_range(76, 76, 0, 0, 0, 0, 100);
  set_attr_range(77, 77, 0, 0, 80, 10, 100);
  set_attr_range(78, 79, 0, 0, 0, 0, 100);
  set_attr_range(80, 87, 75, 20, 0, 0, 100);
  set_attr_range(88, 255, 50, 20, 0, 0, 100);
}

// Assigning a fresh record restores its every field, so a new field needs only its initializer in
// the header, but a new record needs a line here.
void reset_settings_defaults() {
  lens_state = LensState{};
  landscape_view = LandscapeView{};
  terrain_settings = TerrainSettings{};
  render_settings = RenderSettings{};
  light_state = LightState{};
  sun_moon_state = SunMoonState{};
  tree_settings = TreeSettings{};
  animation_state = AnimationState{};
  derived_data = DerivedDataState{};
  startup_files = StartupFiles{};
  reset_color_table();
  reset_class_attributes();
}

// derived_valid accepts a marker at or below the step, so a land_width of 1000 fails for step 4.
// It must already hold the grid's width: a marker of 0 would pass for step 0 and up.
void mark_derived_stale() {
  derived_data.shades_done_step = land_width;
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}

namespace {
// The settings hold their start values before anything runs.
struct SettingsAtStart {
  // The object stands below the records and tables, so they are initialized before this
  // constructor assigns to them.
  SettingsAtStart() { reset_settings_defaults(); }
} settings_at_start;
}  // namespace
