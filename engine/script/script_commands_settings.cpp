// Script commands that set plain settings: lines and fractal parameters, trees, colours, sky and render options.
#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/render/render_start.h"
#include "engine/core/settings.h"
#include "engine/landscape/waves.h"
#include "engine/render/lighting.h"
#include "engine/raster/frame_buffers.h"

namespace {

// Declares args in the calling function and returns from that function with a script error when
// the numbers cannot be read. The caller must have a parameter named line, must use the macro
// before it stores anything, so that a bad line leaves the settings as they were, and can use it
// once per scope. As it expands to two statements, it cannot be the body of an if without braces.
#define READ_NUMBERS(count)                                               \
  ScriptNumbers args;                                                     \
  if (!script_read_numbers(line, (count), &args)) return script_error(line)

// Drops the fraction of the first number, as 120.7 gives 120, and ignores any others. No range is
// checked here, so a command that needs a limit has to apply it itself.
int32_t first_whole(const ScriptNumbers& args) { return script_trunc(args.value[0]); }

// Terrain lines and fractal parameters.
int32_t cmd_tree_line(int32_t, char* line) {
  READ_NUMBERS(1);
  terrain_settings.tree_line = first_whole(args);
  // Storing the line recolours nothing by itself; the mark makes the next render colour the ground
  // again with the new value.
  script_mark_colors_cliffs_stale();
  return 1;
}

int32_t cmd_snow_line(int32_t, char* line) {
  READ_NUMBERS(1);
  terrain_settings.snow_line = first_whole(args);
  script_mark_colors_cliffs_stale();
  return 1;
}

int32_t cmd_line_roughness(int32_t, char* line) {
  READ_NUMBERS(1);
  terrain_settings.line_roughness = first_whole(args);
  // The roughness is marked like the tree and snow lines, since ground already coloured would
  // otherwise keep the old look.
  script_mark_colors_cliffs_stale();
  return 1;
}

int32_t cmd_random_seed(int32_t, char* line) {
  READ_NUMBERS(1);
  // Makes no landscape and marks nothing stale: the seed waits for a later generation.
  // GenerateFractal stores its own number in the same field, so it replaces a seed set here.
  terrain_settings.fractal_seed = first_whole(args);
  return 1;
}

int32_t cmd_island_mode(int32_t code, char*) {
  // A setting for later generation, so the present landscape is left alone and nothing is marked
  // stale.
  terrain_settings.island_mode = code == kKwIslandModeOn ? 1 : 0;
  return 1;
}

int32_t cmd_fractal_roughness(int32_t, char* line) {
  READ_NUMBERS(1);
  // Stored for later generation, with no limits applied and no stale marks.
  terrain_settings.fractal_roughness = first_whole(args);
  return 1;
}

// A feature size below 1 would divide by zero in generation; it is taken as 1, which keeps the
// behaviour of every other value.
int32_t cmd_fractal_divisor(int32_t, char* line) {
  int32_t value = 0;
  if (!script_read_whole(line, &value)) return script_error(line);
  // Both 0 and -3 are stored as 1, while 5 stays 5; unlike the numbered keywords of
  // cmd_feature_size, this one is not held to powers of two.
  terrain_settings.feature_size = value < 1 ? 1 : value;
  return 1;
}

int32_t cmd_feature_size(int32_t code, char*) {
  static const int32_t kSizes[] = {1, 2, 4, 8};
  // The keyword's distance from the first one picks the size, so the four codes must be
  // consecutive and in the order of the table: FractalDivisor4 is 2 past the first and stores 4. A
  // code outside that run would read beyond the array.
  terrain_settings.feature_size = kSizes[code - kKwFractalDivisor1];
  return 1;
}

// Trees.
int32_t cmd_tree_size_all(int32_t, char* line) {
  READ_NUMBERS(1);
  // Overwrites the sizes of all kinds, so a script that wants one kind to differ must give that
  // kind's own keyword after this one.
  for (int32_t& size : tree_settings.tree_size) size = first_whole(args);
  return 1;
}

int32_t cmd_tree_size_kind(int32_t code, char* line) {
  READ_NUMBERS(1);
  // Entries in the order palm, oak, cactus, pine; the codes run oak, pine, palm, cactus.
  static const int32_t kEntry[] = {1, 3, 0, 2};
  // The code's distance from the oak keyword is turned into an array position by kEntry: pine is 1
  // past oak, and kEntry[1] is 3, the last entry. Using the distance directly would give the pine
  // size to the oak, so a change in the order of the codes or of the array has to be matched in
  // kEntry.
  tree_settings.tree_size[kEntry[code - kKwTreeOakSize]] = first_whole(args);
  return 1;
}

int32_t cmd_tree_class_density(int32_t code, char* line) {
  READ_NUMBERS(1);
  // The four class codes must be consecutive, as Tree3Density is 2 past the first and sets entry
  // 2. These are counted by class, without the reordering that the sizes by kind need.
  tree_settings.tree_density[code - kKwTree1Density] = first_whole(args);
  // Density takes part in the ground colouring, so it needs the stale mark that the tree sizes do
  // without.
  script_mark_colors_cliffs_stale();
  return 1;
}

int32_t cmd_trees_3d(int32_t code, char*) {
  tree_settings.trees_3d = code == kKwTree3D ? 1 : 0;
  return 1;
}

int32_t cmd_tree_detail(int32_t code, char*) {
  // The subtraction relies on the four detail codes being consecutive in the order low, medium,
  // high, ultra.
  tree_settings.tree_detail = code - kKwTreeDetailMedium;  // -1 low, 0 medium, 1 high, 2 ultra
  // Choosing a detail also switches to 3D trees, so a script that wants a detail stored but flat
  // trees must put Tree2D after this command.
  tree_settings.trees_3d = 1;
  return 1;
}

int32_t cmd_tree_texture(int32_t code, char*) {
  // On is stored as 2, not 1, so code that reads this field must not compare it with 1.
  tree_settings.tree_textures_enabled = code == kKwTreeTextureOn ? 2 : 0;
  return 1;
}

int32_t cmd_tree_leaves(int32_t code, char*) {
  // One keyword sets the leaves of all kinds alike; there is no keyword here for a single kind.
  for (int32_t& leaves : tree_settings.tree_leaves) leaves = code == kKwTreeLeavesOn ? 1 : 0;
  return 1;
}

int32_t cmd_trees_enabled(int32_t code, char*) {
  tree_settings.trees_enabled = code == kKwTreeOn ? 1 : 0;
  // Among the tree commands here, this is the one that reports the landscape as changed; the
  // others store their setting or mark colours stale.
  derived_data.landscape_changed = 1;
  return 1;
}

// Colours and the palette.
struct ColorTarget {
  // Several codes may name the same entry, which is how a class number and a tree name become two
  // spellings of one colour.
  int32_t code;
  // Index into color_table.
  int32_t entry;
};
// The tree entries 34 to 37 run palm, oak, cactus, pine, the same order as the sizes in tree_size.
// The ground entries 56 to 59 follow that order too, exactly 22 higher, and cmd_set_color depends
// on this distance.
constexpr ColorTarget kColorTargets[] = {
    {kKwSetColorSkyHaze, 25}, {kKwSetColorHaze, 26}, {kKwSetColorHorizon, 32}, {kKwSetColorSky, 33},
    {kKwSetColorTree1, 34}, {kKwSetColorPalm, 34}, {kKwSetColorTree2, 35}, {kKwSetColorOak, 35},
    {kKwSetColorTree3, 36}, {kKwSetColorCactus, 36}, {kKwSetColorTree4, 37}, {kKwSetColorPine, 37},
    {kKwSetColorBare1, 38}, {kKwSetColorBare2, 39}, {kKwSetColorBare3, 40}, {kKwSetColorBare4, 41},
    {kKwSetColorSnow1, 42}, {kKwSetColorSnow2, 43}, {kKwSetColorSnow3, 44}, {kKwSetColorSnow4, 45},
    {kKwSetColorCliff1, 46}, {kKwSetColorCliff2, 47}, {kKwSetColorCliff3, 48}, {kKwSetColorCliff4, 49},
    {kKwSetColorBeach, 50}, {kKwSetColorWater1, 51}, {kKwSetColorWater2, 52}, {kKwSetColorWater3, 53},
    {kKwSetColorWater4, 54}, {kKwSetColorWater5, 55}, {kKwSetColorUnderTree1, 56}, {kKwSetColorUnderTree2, 57},
    {kKwSetColorUnderTree3, 58}, {kKwSetColorUnderTree4, 59}, {kKwSetColorBark1, 64}, {kKwSetColorPalmBark, 64},
    {kKwSetColorBark2, 65}, {kKwSetColorOakBark, 65}, {kKwSetColorBark3, 66}, {kKwSetColorCactusBark, 66},
    {kKwSetColorBark4, 67}, {kKwSetColorPineBark, 67}, {kKwSetColorHouse1, 68}, {kKwSetColorHouse2, 69},
    {kKwSetColorHouse3, 70}, {kKwSetColorHouse4, 71}, {kKwSetColorUnderHouse1, 72}, {kKwSetColorUnderHouse2, 73},
    {kKwSetColorUnderHouse3, 74}, {kKwSetColorUnderHouse4, 75}, {kKwSetColorCloud, 76}, {kKwSetColorRoad, 88},
    {kKwSetColorRoad1, 88}, {kKwSetColorRoad2, 89}, {kKwSetColorRoad3, 90}, {kKwSetColorRoad4, 91},
};

// Writes one entry of color_table and marks nothing, so the caller must mark the palette stale
// afterwards.
void store_color(int32_t entry, const ScriptNumbers& args) {
  // The low 8 bits of each truncated number: 256 stores 0, -1 stores 255.
  color_table[entry].red = static_cast<uint8_t>(static_cast<uint32_t>(script_trunc(args.value[0])) & 0xFFu);
  // The cast to unsigned comes before the mask so that negative numbers wrap in a defined way.
  // Values are wrapped, not clamped: 300 stores 44, not 255.
  color_table[entry].green = static_cast<uint8_t>(static_cast<uint32_t>(script_trunc(args.value[1])) & 0xFFu);
  color_table[entry].blue = static_cast<uint8_t>(static_cast<uint32_t>(script_trunc(args.value[2])) & 0xFFu);
}

int32_t cmd_set_color(int32_t code, char* line) {
  READ_NUMBERS(3);
  // A linear search that goes on after a match. The numbers are read before it, so a line that
  // cannot be read changes no entry.
  for (const ColorTarget& target : kColorTargets) {
    if (target.code != code) continue;
    // SetColorUnderTree2 writes entry 57 and then 57 - 22 = 35, the oak leaves. The link runs one
    // way: SetColorTree2 writes 35 and leaves 57 as it was, so a script that wants the two to
    // differ sets the ground first and the leaves second.
    store_color(target.entry, args);
    // The ground of a tree class and the leaves of the matching kind share their colour.
    if (target.entry >= 56 && target.entry <= 59) store_color(target.entry - 22, args);
  }
  // The table holds the new colour at this point, but what was built from the old one has to be
  // made again, which this mark asks for.
  script_mark_palette_stale();
  return 1;
}

int32_t cmd_brightness(int32_t, char* line) {
  READ_NUMBERS(1);
  // The colour table keeps its entries; the brightness is stored beside it and the stale mark lets
  // it take effect when the palette is made again.
  light_state.brightness = first_whole(args);
  script_mark_palette_stale();
  return 1;
}

int32_t cmd_contrast(int32_t, char* line) {
  READ_NUMBERS(1);
  light_state.contrast = first_whole(args);
  // Called after the new contrast is stored and before the palette is marked, a step that
  // brightness does not have. Moving it above the assignment would run it with the old contrast in
  // place.
  scheme_sky_colors();
  script_mark_palette_stale();
  return 1;
}

int32_t cmd_new_palette(int32_t, char*) {
  // Changes no colour or setting; it asks for the palette to be made again from the present ones.
  script_mark_palette_stale();
  return 1;
}

int32_t cmd_palette_lock(int32_t code, char*) {
  // Sets the flag and no stale mark, so unlocking does not by itself ask for a new palette;
  // NewPalette does that.
  render_settings.palette_locked = code == kKwLockPalette ? 1 : 0;
  return 1;
}

// Sky, sun and moon spheres.
int32_t cmd_sky(int32_t code, char*) {
  // Two independent switches share this routine. Each pair is tested on its own, so that SkyOff
  // does not also clear the horizon and HorizonOn leaves the sky as it is.
  if (code == kKwSkyOn || code == kKwSkyOff) render_settings.sky_enabled = code == kKwSkyOn ? 1 : 0;
  if (code == kKwHorizonOn || code == kKwHorizonOff) {
    render_settings.horizon_enabled = code == kKwHorizonOn ? 1 : 0;
  }
  return 1;
}

int32_t cmd_sphere_rotation(int32_t code, char* line) {
  READ_NUMBERS(3);
  // Two yes or no answers, which sphere and whether angle or speed, pick one of four groups of
  // fields. MoonRotationSpeed gives sun false and speed true, so x, y and z point at the moon's
  // three speed fields. A code outside the four would fall through to the moon's angles.
  const bool sun = code == kKwSunRotation || code == kKwSunRotationSpeed;
  const bool speed = code == kKwSunRotationSpeed || code == kKwMoonRotationSpeed;
  // The numbers are stored through these pointers as they were read, with their fractions, unlike
  // the truncated settings elsewhere.
  float* x = sun ? (speed ? &sun_moon_state.sun_rotation_speed_x : &sun_moon_state.sun_rotation_x)
                 : (speed ? &sun_moon_state.moon_rotation_speed_x : &sun_moon_state.moon_rotation_x);
  float* y = sun ? (speed ? &sun_moon_state.sun_rotation_speed_y : &sun_moon_state.sun_rotation_y)
                 : (speed ? &sun_moon_state.moon_rotation_speed_y : &sun_moon_state.moon_rotation_y);
  float* z = sun ? (speed ? &sun_moon_state.sun_rotation_speed_z : &sun_moon_state.sun_rotation_z)
                 : (speed ? &sun_moon_state.moon_rotation_speed_z : &sun_moon_state.moon_rotation_z);
  *x = args.value[0];
  *y = args.value[1];
  *z = args.value[2];
  return 1;
}

// Render options.
int32_t cmd_polygon_size(int32_t code, char*) {
  static const int32_t kSteps[] = {1, 2, 4, 8};
  // Needs consecutive codes in the order of kSteps: PolygonSize8 is 3 past the first and gives a
  // grid step of 8.
  render_settings.grid_step = kSteps[code - kKwPolygonSize1];
  return 1;
}

int32_t cmd_render_switch(int32_t code, char*) {
  // Each case writes one field and must end in break, or an on case would run into the off case
  // below it and be undone.
  switch (code) {
    case kKwBlendOn: render_settings.blend_colors = 1; break;
    case kKwBlendOff: render_settings.blend_colors = 0; break;
    case kKwGShadeOn: render_settings.gouraud_enabled = 1; break;
    case kKwGShadeOff: render_settings.gouraud_enabled = 0; break;
    case kKwBackFaceCullingOn: render_settings.backface_culling = 1; break;
    case kKwBackFaceCullingOff: render_settings.backface_culling = 0; break;
    case kKwBackgroundOff: render_settings.background_enabled = 0; break;
    // This flag is also set by the command that names the background picture, so the later command
    // in the script wins. Switching off here keeps the name, and switching on again needs no new
    // one.
    case kKwBackgroundOn: render_settings.background_enabled = 1; break;
    case kKwForegroundOff: render_settings.foreground_enabled = 0; break;
    case kKwForegroundOn: render_settings.foreground_enabled = 1; break;
    // The screen keywords share view_mode with RedrawRate, which stores 2 for a positive rate.
    // EnableScreen after it therefore ends that mode, though the interval stays stored.
    case kKwEnableScreen: render_settings.view_mode = 1; break;
    case kKwDisableScreen: render_settings.view_mode = 0; break;
    default: break;
  }
  return 1;
}

int32_t cmd_pixel_dither(int32_t code, char* line) {
  READ_NUMBERS(1);
  // The amount is stored for all three keywords. Plain PixelDither matches neither test below and
  // so keeps the type chosen earlier, which lets a script change the amount alone.
  render_settings.dither_amount = first_whole(args);
  if (code == kKwPixelDitherRandom) render_settings.dither_type = 2;
  if (code == kKwPixelDitherOrdered) render_settings.dither_type = 1;
  return 1;
}

int32_t cmd_render_range(int32_t, char* line) {
  READ_NUMBERS(1);
  // Taken as given after truncation, zero and negative numbers included.
  render_settings.render_range = first_whole(args);
  return 1;
}

int32_t cmd_redraw_rate(int32_t, char* line) {
  int32_t value = 0;
  if (!script_read_whole(line, &value)) return script_error(line);
  // A rate of 5 stores interval 5 and view mode 2. With 0 or less the mode goes to 1 and the old
  // interval is kept, so no interval below 1 is stored here.
  if (value > 0) {
    render_settings.redraw_interval = value;
    render_settings.view_mode = 2;
  } else {
    render_settings.view_mode = 1;
  }
  return 1;
}

// Each side is brought within 16..8192 (a missing side is 0, so 16); a size whose buffers cannot be had (doubled
// beyond the largest side, told by the size change itself, or out of memory) is a script error and the image
// keeps its size.
int32_t cmd_image_size(int32_t, char* line) {
  READ_NUMBERS(2);
  // A nonzero result means the size was taken. The sides are passed on in the order width, height.
  if (set_image_size(script_trunc(args.value[0]), script_trunc(args.value[1]))) return 1;
  // Asked directly after the failed change, as it tells the two failures apart: a size that is
  // refused is an error in the line, while missing memory is reported in its own way.
  if (!frame_buffers_lacked_memory()) return script_error(line);
  // The previous size stays in force with its buffers and the picture in them; the line is reported as a command
  // reports memory it could not have.
  return script_out_of_memory(line);
}

int32_t cmd_graphics_mode(int32_t code, char*) {
  // The two arrays are read with the same index, so a mode needs an entry at the same place in
  // both, in the order of the keyword codes.
  static const int32_t kWidths[] = {320, 640, 640, 800, 1024, 1280};
  static const int32_t kHeights[] = {200, 400, 480, 600, 768, 1024};
  // GrModeVesa800x600 is 3 past the first mode and gives 800 by 600. The six codes must stay
  // consecutive for this to hold.
  const int32_t mode = code - kKwGrModeVga320x200;
  change_image_size(kWidths[mode], kHeights[mode]);
  return 1;
}

// Waves.
int32_t cmd_wave(int32_t code, char* line) {
  READ_NUMBERS(1);
  // Kept as a float, so that fractional lengths, heights and phases reach the setters uncut.
  const float v = args.value[0];
  switch (code) {
    case kKwWaveSource: set_wave_direction(v); break;
    case kKwWaveLength: set_wave_length(v); break;
    // The number after WaveSpeed is passed on unconverted as the wave's period.
    case kKwWaveSpeed: set_wave_period(v); break;
    case kKwWaveAmplitude: set_wave_height(v); break;
    // WavePhase has no case of its own and arrives here, so a new wave keyword needs a case above
    // or it would set the phase.
    default: set_wave_phase(v); break;
  }
  return 1;
}

// Surface detail: mode 0 off, 1 altitude texture, 2 shade texture, at levels 1 to 4.
int32_t cmd_detail(int32_t code, char*) {
  // Code is the keyword, while mode and level are the two arguments passed to set_detail_level.
  struct Level {
    int32_t code, mode, level;
  };
  // All three off keywords carry the same 0, 0, and there is one mode for both textures.
  // AltitudeTextureOff after ShadeTextureHigh thus asks for mode 0 and does not leave the shade
  // texture chosen.
  static const Level kLevels[] = {
      {kKwTextureOff, 0, 0},         {kKwShadeTextureOff, 0, 0},       {kKwShadeTextureLow, 2, 1},
      {kKwShadeTextureMedium, 2, 2}, {kKwShadeTextureHigh, 2, 3},      {kKwAltitudeTextureOff, 0, 0},
      {kKwAltitudeTextureLow, 1, 1}, {kKwAltitudeTextureMedium, 1, 2}, {kKwAltitudeTextureHigh, 1, 3},
      {kKwAltitudeTextureUltra, 1, 4},
  };
  for (const Level& l : kLevels) {
    // ShadeTextureMedium, for example, calls set_detail_level(2, 2); a code without a row calls
    // nothing.
    if (l.code == code) set_detail_level(l.mode, l.level);
  }
  return 1;
}

int32_t cmd_detail_threshold(int32_t code, char* line) {
  READ_NUMBERS(1);
  // Both limits are plain variables outside the settings structures, and each keyword changes its
  // own and leaves the other.
  if (code == kKwFrTextureDepth) max_detail_depth = first_whole(args);
  if (code == kKwFrTextureSize) max_polygon_size = first_whole(args);
  return 1;
}

}  // namespace

// The row with code 0 ends the table. Routines that subtract a first code to get an index, such as
// those for feature size, tree size by kind, polygon size and graphics mode, have no bounds check,
// so the rows here are what keeps their index in range: give them no keyword outside their run. A
// new SetColor keyword needs a row here and one in kColorTargets, or it is accepted without
// storing a colour.
const ScriptRoutineRow script_settings_routines[] = {
    {kKwTreeLine, cmd_tree_line},
    {kKwSnowLine, cmd_snow_line},
    {kKwDither, cmd_line_roughness},
    {kKwRandomSeed, cmd_random_seed},
    {kKwIslandModeOn, cmd_island_mode},
    {kKwIslandModeOff, cmd_island_mode},
    {kKwFractalDimension, cmd_fractal_roughness},  // FractalDimension, FractalRoughness
    {kKwFractalDivisor, cmd_fractal_divisor},
    {kKwFractalDivisor1, cmd_feature_size},        // FractalDivisor1, FeatureSize1
    {kKwFractalDivisor2, cmd_feature_size},        // FractalDivisor2, FeatureSize2
    {kKwFractalDivisor4, cmd_feature_size},        // FractalDivisor4, FeatureSize4
    {kKwFractalDivisor8, cmd_feature_size},        // FractalDivisor8, FeatureSize8
    {kKwTreeSize, cmd_tree_size_all},              // TreeSize, MeanTreeSize
    {kKwTreeOakSize, cmd_tree_size_kind},
    {kKwTreePineSize, cmd_tree_size_kind},
    {kKwTreePalmSize, cmd_tree_size_kind},
    {kKwTreeCactusSize, cmd_tree_size_kind},
    {kKwTree1Density, cmd_tree_class_density},
    {kKwTree2Density, cmd_tree_class_density},
    {kKwTree3Density, cmd_tree_class_density},
    {kKwTree4Density, cmd_tree_class_density},
    {kKwTree2D, cmd_trees_3d},
    {kKwTree3D, cmd_trees_3d},
    {kKwTreeDetailLow, cmd_tree_detail},
    {kKwTreeDetailMedium, cmd_tree_detail},
    {kKwTreeDetailHigh, cmd_tree_detail},
    {kKwTreeDetailUltra, cmd_tree_detail},
    {kKwTreeTextureOff, cmd_tree_texture},
    {kKwTreeTextureOn, cmd_tree_texture},
    {kKwTreeLeavesOff, cmd_tree_leaves},
    {kKwTreeLeavesOn, cmd_tree_leaves},
    {kKwTreeOff, cmd_trees_enabled},
    {kKwTreeOn, cmd_trees_enabled},
    // Every SetColor keyword that names colour-table entries.
    {kKwSetColorTree1, cmd_set_color},
    {kKwSetColorPalm, cmd_set_color},
    {kKwSetColorTree2, cmd_set_color},
    {kKwSetColorOak, cmd_set_color},
    {kKwSetColorTree3, cmd_set_color},
    {kKwSetColorCactus, cmd_set_color},
    {kKwSetColorTree4, cmd_set_color},
    {kKwSetColorPine, cmd_set_color},
    {kKwSetColorBark1, cmd_set_color},
    {kKwSetColorPalmBark, cmd_set_color},
    {kKwSetColorBark2, cmd_set_color},
    {kKwSetColorOakBark, cmd_set_color},
    {kKwSetColorBark3, cmd_set_color},
    {kKwSetColorCactusBark, cmd_set_color},
    {kKwSetColorBark4, cmd_set_color},
    {kKwSetColorPineBark, cmd_set_color},
    {kKwSetColorUnderTree1, cmd_set_color},
    {kKwSetColorUnderTree2, cmd_set_color},
    {kKwSetColorUnderTree3, cmd_set_color},
    {kKwSetColorUnderTree4, cmd_set_color},
    {kKwSetColorBare1, cmd_set_color},
    {kKwSetColorBare2, cmd_set_color},
    {kKwSetColorBare3, cmd_set_color},
    {kKwSetColorBare4, cmd_set_color},
    {kKwSetColorSnow1, cmd_set_color},
    {kKwSetColorSnow2, cmd_set_color},
    {kKwSetColorSnow3, cmd_set_color},
    {kKwSetColorSnow4, cmd_set_color},
    {kKwSetColorCliff1, cmd_set_color},
    {kKwSetColorCliff2, cmd_set_color},
    {kKwSetColorCliff3, cmd_set_color},
    {kKwSetColorCliff4, cmd_set_color},
    {kKwSetColorWater1, cmd_set_color},
    {kKwSetColorWater2, cmd_set_color},
    {kKwSetColorWater3, cmd_set_color},
    {kKwSetColorWater4, cmd_set_color},
    {kKwSetColorWater5, cmd_set_color},
    {kKwSetColorHouse1, cmd_set_color},
    {kKwSetColorHouse2, cmd_set_color},
    {kKwSetColorHouse3, cmd_set_color},
    {kKwSetColorHouse4, cmd_set_color},
    {kKwSetColorUnderHouse1, cmd_set_color},
    {kKwSetColorUnderHouse2, cmd_set_color},
    {kKwSetColorUnderHouse3, cmd_set_color},
    {kKwSetColorUnderHouse4, cmd_set_color},
    {kKwSetColorSky, cmd_set_color},
    {kKwSetColorCloud, cmd_set_color},
    {kKwSetColorHorizon, cmd_set_color},
    {kKwSetColorBeach, cmd_set_color},
    {kKwSetColorHaze, cmd_set_color},
    {kKwSetColorSkyHaze, cmd_set_color},
    {kKwSetColorRoad, cmd_set_color},
    {kKwSetColorRoad1, cmd_set_color},
    {kKwSetColorRoad2, cmd_set_color},
    {kKwSetColorRoad3, cmd_set_color},
    {kKwSetColorRoad4, cmd_set_color},
    {kKwSetColorExposure, cmd_brightness},  // SetColorExposure, SetColorBrightness
    {kKwSetColorContrast, cmd_contrast},
    {kKwNewPalette, cmd_new_palette},
    {kKwLockPalette, cmd_palette_lock},
    {kKwLockUnPalette, cmd_palette_lock},   // LockUnPalette, UnLockPalette
    {kKwSkyOn, cmd_sky},
    {kKwSkyOff, cmd_sky},
    {kKwHorizonOn, cmd_sky},
    {kKwHorizonOff, cmd_sky},
    {kKwSunRotation, cmd_sphere_rotation},
    {kKwSunRotationSpeed, cmd_sphere_rotation},
    {kKwMoonRotation, cmd_sphere_rotation},
    {kKwMoonRotationSpeed, cmd_sphere_rotation},
    {kKwPolygonSize1, cmd_polygon_size},
    {kKwPolygonSize2, cmd_polygon_size},
    {kKwPolygonSize4, cmd_polygon_size},
    {kKwPolygonSize8, cmd_polygon_size},
    {kKwBlendOn, cmd_render_switch},
    {kKwBlendOff, cmd_render_switch},
    {kKwGShadeOn, cmd_render_switch},
    {kKwGShadeOff, cmd_render_switch},
    {kKwBackFaceCullingOn, cmd_render_switch},
    {kKwBackFaceCullingOff, cmd_render_switch},
    {kKwBackgroundOff, cmd_render_switch},
    {kKwBackgroundOn, cmd_render_switch},
    {kKwForegroundOff, cmd_render_switch},
    {kKwForegroundOn, cmd_render_switch},
    {kKwEnableScreen, cmd_render_switch},
    {kKwDisableScreen, cmd_render_switch},
    {kKwPixelDitherRandom, cmd_pixel_dither},
    {kKwPixelDitherOrdered, cmd_pixel_dither},
    {kKwPixelDither, cmd_pixel_dither},
    {kKwRenderRange, cmd_render_range},
    {kKwRedrawRate, cmd_redraw_rate},
    {kKwImageSize, cmd_image_size},
    {kKwGrModeVga320x200, cmd_graphics_mode},
    {kKwGrModeVesa640x400, cmd_graphics_mode},
    {kKwGrModeVesa640x480, cmd_graphics_mode},
    {kKwGrModeVesa800x600, cmd_graphics_mode},
    {kKwGrModeVesa1024x768, cmd_graphics_mode},
    {kKwGrModeVesa1280x1024, cmd_graphics_mode},
    {kKwWaveSource, cmd_wave},
    {kKwWaveLength, cmd_wave},
    {kKwWaveSpeed, cmd_wave},
    {kKwWaveAmplitude, cmd_wave},
    {kKwWavePhase, cmd_wave},
    {kKwTextureOff, cmd_detail},
    {kKwShadeTextureOff, cmd_detail},
    {kKwShadeTextureLow, cmd_detail},
    {kKwShadeTextureMedium, cmd_detail},
    {kKwShadeTextureHigh, cmd_detail},
    {kKwAltitudeTextureOff, cmd_detail},
    {kKwAltitudeTextureLow, cmd_detail},
    {kKwAltitudeTextureMedium, cmd_detail},
    {kKwAltitudeTextureHigh, cmd_detail},
    {kKwAltitudeTextureUltra, cmd_detail},
    {kKwFrTextureDepth, cmd_detail_threshold},
    {kKwFrTextureSize, cmd_detail_threshold},
    {0, nullptr},
};
