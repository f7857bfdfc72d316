// The current landscape format: whole-session round trips at several sizes, the settings snapshot,
// textures by name and embedded, and damaged files that must leave everything as it was.
#include "engine/landfiles/dl4_landscape_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/session_sections.h"
#include "engine/flight/path_model.h"
#include "engine/core/random.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/files/targa.h"
#include "engine/landfiles/texture_table.h"
#include "engine/render/lighting.h"
#include "engine/render/terrain_quad.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {

namespace fs = std::filesystem;

// Every snapshot setting away from its start value (and within what loading accepts).
void set_distinct_settings() {
  // These fields are program-wide, so the values stay in force for whichever save follows. Each
  // value has to be one that loading takes unchanged: a refused or corrected value would make the
  // snapshot after loading differ from the one taken before, and SessionComesBackExactly would
  // fail for a reason other than the file format.
  camera_state.camera_x = 1234.5f, camera_state.camera_y = -987.25f, camera_state.camera_z = 456.75f;
  camera_state.target_x = 11.5f, camera_state.target_y = 22.5f, camera_state.target_z = 33.5f;
  camera_state.camera_height = 77, camera_state.camera_bank = 4.5f, camera_state.camera_heading = -33.25f, camera_state.camera_pitch = -12.5f;
  // The three lens values must agree, because loading works the inverse and the focal length out
  // from the scale. Here 1 / 2.5 is 0.4 and 2.5 * 16 is 40, the same rule by which a scale of 2.0
  // gives a focal length of 32 in SnapshotExamples.
  lens_state.lens_scale = 2.5f, lens_state.lens_scale_inv = 0.4f, lens_state.focal_length = 40;
  camera_state.lock_x = 1, camera_state.lock_y = 0, camera_state.lock_z = 1, light_state.auto_exposure = 1;
  light_state.sun_azimuth = 123.0f, light_state.sun_declination = 31.0f, light_state.contrast = 7, light_state.brightness = 9, render_settings.exaggerate_shading = 1;
  render_settings.shadows_enabled = 0, render_settings.light_roughness = 3, render_settings.sky_enabled = 0, render_settings.horizon_enabled = 0, render_settings.haze_density = 42;
  // The split depth of 5 stays under the 6 that session_cloud_settings_set holds it to, and
  // density 60 and hardness 70 lie between 0 and 100, so nothing here is cut.
  session_cloud_settings_set(SessionCloudSettings{1, 4, 13, 5, 100, 150, 3500, 60, 70, 15});
  sun_moon_state.stars_enabled = 1, sun_moon_state.moon_enabled = 1, sun_moon_state.moon_distance = 1.5e6f, sun_moon_state.moon_size = 33;
  sun_moon_state.moon_position_x = 1, sun_moon_state.moon_position_y = 2, sun_moon_state.moon_position_z = 3, sun_moon_state.moon_rotation_x = 4, sun_moon_state.moon_rotation_y = 5;
  sun_moon_state.moon_rotation_z = 6, sun_moon_state.sun_distance = 2.5e6f, sun_moon_state.sun_size = 44;
  sun_moon_state.sun_position_x = 7, sun_moon_state.sun_position_y = 8, sun_moon_state.sun_position_z = 9, sun_moon_state.sun_rotation_x = 10, sun_moon_state.sun_rotation_y = 11;
  sun_moon_state.sun_rotation_z = 12;
  terrain_settings.snow_line = 2100, terrain_settings.tree_line = 1300, terrain_settings.line_roughness = 55, terrain_settings.roughness_enabled = 1, terrain_settings.roughness_weight = 6;
  terrain_settings.roughness_radius = 90, terrain_settings.cliffs_enabled = 1, terrain_settings.cliff_angle = 50, terrain_settings.cliff_mode = 1;
  terrain_settings.strata_normal_x = 0.25f, terrain_settings.strata_normal_y = 0.5f, terrain_settings.strata_normal_z = 0.75f, terrain_settings.strata_thickness = 12, terrain_settings.strata_warp = 3;
  terrain_settings.sea_level = 15, wave_settings.waves_enabled = 1, wave_settings.wave_length = 40.0f, wave_settings.wave_period = 12.0f, wave_settings.wave_height = 2.5f;
  wave_settings.wave_phase = 25.0f, wave_settings.wave_direction = 80.0f;
  for (int32_t i = 0; i < 4; ++i) {
    // Each of the four entries gets its own value, so entries stored in the wrong order show up:
    // the densities are 10 to 13 and the class masks 1, 2, 4 and 8.
    tree_settings.tree_density[i] = 10 + i, tree_settings.tree_size[i] = 20 + i, tree_settings.tree_class_masks[i] = 1 << i;
    tree_settings.tree_leaves[i] = 200 + i, tree_settings.branch_bend[i] = 100 + i;
  }
  // Four groups of four picks, each holding the masks 1, 2, 4 and 8 turned one place further than
  // the group before. No two groups are alike, so a swapped group is noticed.
  const uint8_t picks[16] = {1, 2, 4, 8, 2, 4, 8, 1, 4, 8, 1, 2, 8, 1, 2, 4};
  session_tree_pick_tables_set(picks);
  tree_settings.trees_enabled = 1, tree_settings.tree_detail = 2, tree_settings.trees_3d = 1, tree_settings.tree_textures_enabled = 1;
  render_settings.detail_enabled = 1, render_settings.detail_level = 3, render_settings.detail_param_a = 5, render_settings.detail_param_b = 6, max_polygon_size = 9;
  max_detail_depth = 4, horizontal_deform = 2;
  set_fractal_amplitude_first(321);
  set_fractal_amplitude_last(12);
  // Both scales get the same number because loading sets both from the file; different numbers
  // could not both come back.
  render_settings.blend_colors = 0, render_settings.gouraud_enabled = 0, landscape_view.vertical_scale = landscape_view.built_vertical_scale = 1.75f;
  terrain_settings.fractal_seed = 4242, terrain_settings.fractal_roughness = 7, terrain_settings.feature_size = 3, terrain_settings.island_mode = 1, render_settings.topo_click_mode = 1364;
  render_settings.palette_locked = 1, render_settings.dither_amount = 3, render_settings.dither_type = 1, render_settings.antialias_mode = 2, render_settings.phong_enabled = 1, render_settings.flare_enabled = 1;
  set_image_size(320, 200);
  // The box, 2 to 20 by 3 to 21, has to fit the smallest landscape of the round trip, 130 by 67,
  // since loading brings box edges outside the landscape back to its limits.
  render_settings.palette_colors = 200, render_settings.backface_culling = 0, render_settings.bbox_enabled = 1, render_settings.bbox_x0 = 2, render_settings.bbox_y0 = 3, render_settings.bbox_x1 = 20;
  render_settings.bbox_y1 = 21, render_settings.render_range = 5000, render_settings.background_enabled = 1, render_settings.foreground_enabled = 1;
  lens_state.stereo_camera = 3, lens_state.stereo_image_shift = 6, lens_state.view_facing = 7, lens_state.stereo_separation = 12.5f, lens_state.lens_spare = 4.5f;
  targa_compression = 0;
  // The two grid spacings along x and y are stored at header bytes 160 and 164, before the part
  // that snapshot_bytes returns. The round trip therefore checks origin and spacing by name as
  // well as comparing the snapshot.
  landscape_view.origin_x = 3000, landscape_view.origin_y = -600, landscape_view.origin_z = 12, grid_spacing_x = 25.0f, grid_spacing_y = 35.0f;
  grid_spacing_z = 2.0f;
}

// Writes the settings now in force into a zeroed header and returns its bytes 236 to 859, 624 in
// all, without touching a file. Bytes that the snapshot does not fill stay 0, so two results
// differ only where settings differ. Element i is header byte 236 + i.
std::vector<uint8_t> snapshot_bytes() {
  std::vector<uint8_t> h(kDl4HeaderSize, 0);
  fill_dl4_snapshot(h.data());
  return std::vector<uint8_t>(h.begin() + 236, h.begin() + 860);
}

// Gives the tables values that depend on the entry's number, so a shifted or swapped entry is
// noticed. The casts keep the low eight bits: for entry 37 the last colour byte is 259 - 256 = 3.
// Class 33 gets a sharpness other than zero here, which keeps loading from putting in its start
// values.
void set_session_extras() {
  for (int32_t i = 0; i < 256; ++i) {
    color_table[i] = ColorEntry{static_cast<uint8_t>(i & 1), static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 7)};
    class_attributes[i] = ClassAttributes{static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1),
                                          static_cast<uint8_t>(i + 2), static_cast<uint8_t>(i + 3),
                                          static_cast<uint8_t>(i + 4)};
    image_palette[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i / 3), 0};
  }
  // One name is written with a backslash and the other with a slash; both must come back with
  // slashes.
  std::snprintf(background_name, kPictureNameSize, "%s", "pics\\back.tga");
  std::snprintf(foreground_name, kPictureNameSize, "%s", "pics/front.tga");
  set_landscape_name("Test Vale");
  std::snprintf(landscape_description, sizeof landscape_description, "%s", "A patterned landscape.");
}

}  // namespace

// Joins the landscape fixture, with its folder and host, to a width and height parameter, so that
// the one test body runs for each size listed below.
class Dl4RoundTrip : public LandscapeFileTest, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(Dl4RoundTrip, SessionComesBackExactly) {
  const auto [w, h] = GetParam();
  // The size is set before anything else because the grids are filled, and the box edges judged,
  // for the landscape size in force.
  ASSERT_EQ(set_landscape_size(w, h), 1);
  fill_grids(7);
  set_session_extras();
  set_distinct_settings();
  const std::string path = file("session.d4s");
  // The third flag is the one for embedding textures; 0 stores names only.
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const Fingerprint saved = fingerprint();
  const auto snapshot = snapshot_bytes();

  // Another landscape, other settings, then the file again.
  reset_state();
  // 66 by 66 is none of the sizes under test and the grids get another seed, so matching sizes and
  // grids can come only from the file.
  ASSERT_EQ(set_landscape_size(66, 66), 1);
  fill_grids(99);
  ASSERT_EQ(load_landscape(path.c_str()), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  const Fingerprint loaded = fingerprint();
  EXPECT_EQ(loaded.width, w);
  EXPECT_EQ(loaded.height, h);
  EXPECT_TRUE(loaded.elevations == saved.elevations);
  EXPECT_TRUE(loaded.cover == saved.cover);
  EXPECT_TRUE(loaded.shades == saved.shades);
  EXPECT_EQ(loaded.colors, saved.colors);
  EXPECT_EQ(loaded.palette, saved.palette);
  EXPECT_EQ(loaded.name, "Test Vale");
  EXPECT_STREQ(landscape_description, "A patterned landscape.");
  // The picture names, relative to the working folder and not beside the file, come back as whole paths.
  EXPECT_EQ(saved.background, "pics\\back.tga");
  // The loaded names are compared with a path built here and not with the saved fingerprint, which
  // still holds them as they were typed.
  EXPECT_EQ(loaded.background, fs::current_path().string() + "/pics/back.tga");
  EXPECT_EQ(loaded.foreground, fs::current_path().string() + "/pics/front.tga");
  EXPECT_EQ(std::make_tuple(landscape_view.origin_x, landscape_view.origin_y, landscape_view.origin_z), std::make_tuple(3000, -600, 12));
  EXPECT_EQ(std::make_tuple(grid_spacing_x, grid_spacing_y, grid_spacing_z), std::make_tuple(25.0f, 35.0f, 2.0f));
  const auto now = snapshot_bytes();
  // Compares byte by byte so that a failure names the header offset of the setting concerned. The
  // skipped bytes 752 to 759 are elements 516 to 523 of the snapshot.
  for (size_t i = 0; i < now.size(); ++i) {
    if (236 + i >= 752 && 236 + i < 760) continue;  // the render window's client size follows the window
    EXPECT_EQ(now[i], snapshot[i]) << "header byte " << 236 + i;
  }
  // The stored maps are current; derived data need not be recomputed.
  EXPECT_EQ(derived_data.colors_done_step, 1);
  EXPECT_EQ(derived_data.shades_done_step, 1);
  EXPECT_EQ(derived_data.palette_stale, 0);
}

// The last size has unequal sides, so a width and height exchanged anywhere on the way through the
// file cannot go unnoticed as they would with a square.
INSTANTIATE_TEST_SUITE_P(Sizes, Dl4RoundTrip,
                         ::testing::Values(std::make_pair(258, 258), std::make_pair(1026, 1026),
                                           std::make_pair(130, 67)));

TEST_F(LandscapeFileTest, ClassAttributesRoundTripAndClass33GetsItsStartValuesWhenEmpty) {
  set_session_extras();
  // A sharpness of zero is what marks class 33 as empty for loading, whatever its other bytes
  // hold.
  class_attributes[33].phong_sharpness = 0;
  const std::string path = file("attrs.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const auto saved = fingerprint();
  reset_class_attributes();
  ASSERT_EQ(load_landscape(path.c_str()), 2);
  auto loaded = fingerprint();
  // The fingerprint holds five bytes for each class, so class 33 starts at byte 165. Its first two
  // bytes are expected to change, so they are set back to the saved values in this copy before all
  // the others are compared. The copy leaves class_attributes alone, and the start values 100 and
  // 10 are checked there.
  loaded.attributes[33 * 5] = saved.attributes[33 * 5];
  loaded.attributes[33 * 5 + 1] = 0;
  EXPECT_EQ(loaded.attributes, saved.attributes);
  EXPECT_EQ(class_attributes[33].phong_intensity, 100);
  EXPECT_EQ(class_attributes[33].phong_sharpness, 10);
}

// Each case sets one thing, saves, puts the defaults back, loads and checks. The cases work on
// program-wide settings and capture nothing, which is why plain function pointers are enough.
TEST_F(LandscapeFileTest, SnapshotExamples) {
  struct Case {
    const char* what;
    void (*set)();
    void (*check)();
  };
  const Case cases[] = {
      {"azimuth -90.7 is written as -90", [] { light_state.sun_azimuth = -90.7f; }, [] { EXPECT_EQ(light_state.sun_azimuth, -90.0f); }},
      {"lens 2.0 gives focal 32",
       [] {
         lens_state.lens_scale = 2.0f;
         // A focal length that does not fit the scale: the check for 32 passes only if loading
         // derives it from the scale instead of taking a stored 5.
         lens_state.focal_length = 5;
       },
       [] {
         EXPECT_EQ(lens_state.focal_length, 32);
         EXPECT_EQ(lens_state.lens_scale_inv, 0.5f);
       }},
      {"view facing 0 becomes 5", [] { lens_state.view_facing = 0; }, [] { EXPECT_EQ(lens_state.view_facing, 5); }},
      {"stereo camera 7 becomes 1", [] { lens_state.stereo_camera = 7; }, [] { EXPECT_EQ(lens_state.stereo_camera, 1); }},
      {"moon size 150 is not taken",
       [] { sun_moon_state.moon_size = 150; },
       [] { EXPECT_EQ(sun_moon_state.moon_size, 12); }},
      {"vertical scale restored to both",
       [] { landscape_view.vertical_scale = landscape_view.built_vertical_scale = 2.5f; },
       [] {
         EXPECT_EQ(landscape_view.vertical_scale, 2.5f);
         EXPECT_EQ(landscape_view.built_vertical_scale, 2.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    c.set();
    const std::string path = file("snap.d4s");
    ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
    reset_settings_defaults();
    // Loading leaves the size in force when it does not take the stored one, so the case with 150
    // must find this 12 again.
    sun_moon_state.moon_size = 12;
    ASSERT_EQ(load_landscape(path.c_str()), 2);
    c.check();
  }
}

// Starts from a sound file and overwrites single header values at their byte offsets. The load
// must still return 2: a bad setting never costs the user the landscape. What becomes of the value
// depends on the setting: it is replaced by a fixed value, moved to the nearest limit, or left as
// it was before the load.
TEST_F(LandscapeFileTest, DamagingSnapshotValuesAreRefusedOrBroughtIntoRange) {
  const std::string path = file("hostile.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  auto bytes = imgtest::read_bytes(path);
  const float nan = std::nanf("");
  uint32_t nan_bits;
  // patch32 takes a 32-bit word, so the float's bits are copied over; a conversion of the value
  // would not keep them.
  std::memcpy(&nan_bits, &nan, 4);
  patch32(bytes, 340, 0);                   // cloud scale
  patch32(bytes, 348, 100000);              // cloud recursion depth
  patch32(bytes, 528, 0);                   // wave period
  patch32(bytes, 660, 0x7FFFFFFF);          // detail recursion depth
  patch32(bytes, 708, 99);                  // map click mode
  patch32(bytes, 768, 100000);              // palette size
  // The left edge becomes 0 and the right edge, patched to 100000 below, becomes the width of the
  // landscape.
  patch32(bytes, 816, static_cast<uint32_t>(-50));  // bounding box
  patch32(bytes, 824, 100000);
  patch32(bytes, 160, 0);                   // spacings 0 and NaN
  patch32(bytes, 164, nan_bits);
  patch32(bytes, 236, nan_bits);            // camera x
  imgtest::write_bytes(path, bytes);

  // Set just before loading, so that finding 55 afterwards shows that the NaN was passed over and
  // the camera left where it was.
  camera_state.camera_x = 55.0f;
  ASSERT_EQ(load_landscape(path.c_str()), 2);
  EXPECT_EQ(camera_state.camera_x, 55.0f);
  SessionCloudSettings clouds;
  session_cloud_settings_get(&clouds);
  EXPECT_EQ(clouds.scale, 8);
  EXPECT_LE(clouds.subdiv_depth, 16);
  EXPECT_EQ(wave_settings.wave_period, 1.0f);
  EXPECT_EQ(max_detail_depth, kMaxTerrainDetailDepth);
  EXPECT_EQ(render_settings.topo_click_mode, 0);
  EXPECT_EQ(render_settings.palette_colors, 256);
  EXPECT_EQ(render_settings.bbox_x0, 0);
  EXPECT_EQ(render_settings.bbox_x1, land_width);
  EXPECT_EQ(grid_spacing_x, 30.0f);
  EXPECT_EQ(grid_spacing_y, 30.0f);
}

TEST_F(LandscapeFileTest, TexturesRoundTripEmbeddedAndByName) {
  // Slot 40 from a Targa file by name, slot 41 only in memory (embedded or lost).
  std::vector<uint32_t> pixels(16 * 8);
  // The pixels all differ and are opaque: the largest product, 127 * 977 = 124079, stays within
  // the low 24 bits and never reaches the top byte.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 977);
  const std::string tga = file("rock.tga");
  ASSERT_EQ(targa_save_texture(tga.c_str(), pixels.data(), 16, 8), 1);
  char name[256];
  std::snprintf(name, sizeof name, "%s", tga.c_str());
  ASSERT_EQ(texture_slot_load(40, name), 1);
  texture_slots[40].deformation = -7;
  make_texture(41, 32, 16, 5, "memory.tga");
  // Both copies are taken before the first save, so both passes compare with the original pixels
  // and not with what an earlier pass loaded.
  const auto by_name = texture_pixels(40), in_memory = texture_pixels(41);

  for (int32_t embed = 0; embed <= 1; ++embed) {
    SCOPED_TRACE(embed ? "embedded" : "names only");
    const std::string path = file(embed ? "embed.d4s" : "names.d4s");
    ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, embed, 1, 1, 1, 1, 1), 1);
    // The table holds offsets or zeros, never addresses of this process.
    const auto bytes = imgtest::read_bytes(path);
    const uint32_t table = read32(bytes, 180);
    ASSERT_NE(table, 0u);
    for (int32_t n = 0; n < 256; ++n) {
      // An entry keeps its level records from byte 260 on, 16 bytes for each level, with the block
      // size at 8 and the position at 12 within the record. The position for level 2 is thus at
      // 260 + 32 + 12 = 304.
      const size_t e = table + static_cast<size_t>(n) * kTextureEntryBytes;
      const uint32_t block_bytes = read32(bytes, e + 260 + 8), block_at = read32(bytes, e + 260 + 12);
      if (!embed || (n != 40 && n != 41)) {
        EXPECT_EQ(block_bytes, 0u) << n;
        EXPECT_EQ(block_at, 0u) << n;
      } else {
        // The sum is made in 64 bits because two large 32-bit values could wrap round and look as
        // if they lay inside the file.
        EXPECT_LE(static_cast<uint64_t>(block_at) + block_bytes, bytes.size()) << n;
      }
      // Unlike level 0, whose position counts from the start of the file, the smaller levels hold
      // an offset within the block, so it is at most the block's size. With no block the bound is
      // 1, which leaves only 0.
      for (int32_t l = 1; l < kTextureLevels; ++l) EXPECT_LT(read32(bytes, e + 260 + 16 * l + 12), embed ? block_bytes + 1 : 1u);
    }
    texture_slots_free_all();
    ASSERT_EQ(load_landscape(path.c_str()), 2);
    EXPECT_EQ(texture_pixels(40), by_name);
    EXPECT_EQ(texture_slots[40].deformation, -7);
    if (embed) {
      EXPECT_EQ(texture_pixels(41), in_memory);
      // Its name, relative to the working folder, was stored as a whole path: the file lies elsewhere.
      EXPECT_EQ(std::string(texture_slots[41].name), fs::current_path().string() + "/memory.tga");
      for (int32_t l = 1; l < kTextureLevels; ++l) {
        const TextureSlot& s = texture_slots[41];
        // All levels lie in one block, each starting where the one before ends. For this 32 by 16
        // texture level 1 starts 512 pixels after level 0.
        EXPECT_EQ(s.levels[l].pixels, s.levels[l - 1].pixels + s.levels[l - 1].width * s.levels[l - 1].height);
      }
    } else {
      // "memory.tga" cannot be found; the user skips it and the slot stays empty.
      EXPECT_EQ(texture_slots[41].loaded, 0);
      EXPECT_EQ(texture_slots[41].levels[0].pixels, nullptr);
    }
    host_->messages.clear();
    // The pass with names only has just lost this slot, and the embedding pass needs it again. The
    // same arguments give the same pixels, so in_memory still holds for the comparison.
    make_texture(41, 32, 16, 5, "memory.tga");
  }
}

// Every slot comes back with the deformation it was saved with: slots with a texture by name, embedded, lost
// (its file gone, the user skips it) and slots without a texture alike, from landscape and scheme files.
TEST_F(LandscapeFileTest, EverySlotTakesTheFilesDeformation) {
  // The steps are std::function because the scheme case needs the fixture's host. They return
  // nothing, as the ASSERT macros inside them require.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> save;
    std::function<void(const std::string&)> load;
  };
  const Case cases[] = {
      {"landscape, names only", [](const std::string& p) { ASSERT_EQ(save_dl4_file(p.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1); },
       [](const std::string& p) { ASSERT_EQ(load_landscape(p.c_str()), 2); }},
      {"landscape, embedded", [](const std::string& p) { ASSERT_EQ(save_dl4_file(p.c_str(), 1, 1, 1, 1, 1, 1, 1, 1), 1); },
       [](const std::string& p) { ASSERT_EQ(load_landscape(p.c_str()), 2); }},
      {"colour scheme",
       [this](const std::string& p) {
         host_->file_choices = {p};
         host_->yes_no_answers = {1};  // embed textures
         ASSERT_EQ(save_scheme_dialog(), 1);
       },
       [](const std::string& p) { ASSERT_EQ(load_scheme_file(p.c_str()), 1); }},
  };
  std::vector<uint32_t> pixels(4 * 4, 0xFF102030u);
  const std::string tga = file("ground.tga");
  ASSERT_EQ(targa_save_texture(tga.c_str(), pixels.data(), 4, 4), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    texture_slots_free_all();
    char name[256];
    std::snprintf(name, sizeof name, "%s", tga.c_str());
    ASSERT_EQ(texture_slot_load(40, name), 1);       // by name
    make_texture(41, 8, 8, 3, "in_memory.tga");       // embedded, or lost when only names are kept
    // The values run from -900 to 885, one for each slot, and fit 16 bits. None of them is 100 or
    // 0, the start values set again before loading, so a slot that the file did not reach cannot
    // pass by chance.
    for (int32_t n = 0; n < 256; ++n) texture_slots[n].deformation = static_cast<int16_t>(n * 7 - 900);
    texture_slots[56].deformation = 37;               // a ground slot without a texture
    const std::string path = file("deform.d4s");
    c.save(path);
    texture_slots_init();  // the start values: 100, 0 for the road slots
    c.load(path);
    for (int32_t n = 0; n < 256; ++n)
      EXPECT_EQ(texture_slots[n].deformation, n == 56 ? 37 : n * 7 - 900) << "slot " << n;
    host_->messages.clear();
  }
}

// A texture of any shape the Targa reader takes (wider or taller than the largest frame side, within its
// pixel count) is embedded and comes back whole.
TEST_F(LandscapeFileTest, WideAndTallEmbeddedTexturesComeBack) {
  struct Case {
    int32_t slot, width, height;
  };
  // Long sides but few pixels: 18000 and 24600. A limit on the sides alone would turn them away.
  const Case cases[] = {{40, 9000, 2}, {41, 3, 8200}};
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
    // The product is made before the shift. Whatever reaches the top byte is covered by the 0xFF
    // there, so every pixel stays opaque.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const std::string tga = file("wide" + std::to_string(c.slot) + ".tga");
    ASSERT_EQ(targa_save_texture(tga.c_str(), pixels.data(), c.width, c.height), 1);
    char name[256];
    std::snprintf(name, sizeof name, "%s", tga.c_str());
    ASSERT_EQ(texture_slot_load(c.slot, name), 1) << c.width << " by " << c.height;
  }
  const auto wide = texture_pixels(40), tall = texture_pixels(41);
  const std::string path = file("wide.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 1, 1, 1, 1, 1, 1), 1);
  // With the picture files gone, the pixels can come only from the blocks in the landscape file,
  // and a try to read them by name would show as a message.
  for (const Case& c : cases) std::remove(file("wide" + std::to_string(c.slot) + ".tga").c_str());
  texture_slots_free_all();
  ASSERT_EQ(load_landscape(path.c_str()), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  for (const Case& c : cases) {
    EXPECT_EQ(texture_slots[c.slot].levels[0].width, static_cast<uint32_t>(c.width));
    EXPECT_EQ(texture_slots[c.slot].levels[0].height, static_cast<uint32_t>(c.height));
  }
  EXPECT_TRUE(texture_pixels(40) == wide);
  EXPECT_TRUE(texture_pixels(41) == tall);
}

// An embedded entry is refused when its shape has more pixels than a Targa texture may, or when its block is
// larger than the program makes for its shape: a damaged entry never asks for more memory than that.
TEST(TextureTableEntries, ShapeAndBlockLimits) {
  // Builds an entry as the table would hold it, with a block of exactly the right size plus
  // extra_bytes. For 9000 by 2, level 0 takes 9000 * 2 * 4 = 72000 bytes, so level 1, 4500 by 1,
  // starts at 72000 and level 2, 2250 by 1, at 90000.
  auto entry = [](uint32_t w, uint32_t h, int64_t extra_bytes) {
    TextureEntry e{};
    e.loaded = 1;
    uint32_t lw = w, lh = h;
    uint64_t offset = 0;
    for (int32_t l = 0; l < kTextureLevels; ++l) {
      e.width[l] = lw, e.height[l] = lh;
      e.data[l] = l == 0 ? 1024 : static_cast<uint32_t>(offset);
      // Counted in 64 bits: a 65536 by 65536 level alone takes 2^34 bytes, more than 32 bits hold.
      offset += uint64_t{lw} * lh * 4;
      // Halves are rounded down but never below 1, so a long thin texture goes on shrinking along
      // its long side only.
      lw = lw / 2 > 0 ? lw / 2 : 1;
      lh = lh / 2 > 0 ? lh / 2 : 1;
    }
    // Added as signed 64-bit numbers so that extra_bytes may be negative.
    e.bytes0 = static_cast<uint32_t>(static_cast<int64_t>(texture_block_bytes(w, h)) + extra_bytes);
    return e;
  };
  struct Case {
    uint32_t w, h;
    int64_t extra_bytes;
    bool sound;
  };
  // 8192 * 8192 and 16384 * 4096 are both 67108864 pixels, which is still accepted; 16385 * 4096
  // is 4096 more and is refused. The block size is an upper bound only: 4 bytes too many are
  // refused, 4 too few are not. A side of 0 is refused.
  const Case cases[] = {
      {9000, 2, 0, true},       {2, 9000, 0, true},           {8192, 8192, 0, true},
      {16384, 4096, 0, true},   {16385, 4096, 0, false},      {65536, 65536, 0, false},
      {9000, 2, 4, false},      {9000, 2, -4, true},          {0, 5, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texture_entry_block_sound(entry(c.w, c.h, c.extra_bytes)), c.sound)
        << c.w << " by " << c.h << " block " << c.extra_bytes;
}

TEST_F(LandscapeFileTest, FailedSaveKeepsThePreviousFile) {
  const std::string path = file("keep.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const auto before = imgtest::read_bytes(path);
  // Changes the grids so that the second save would write something else than the first; an
  // unchanged file afterwards then means something.
  fill_grids(3);
  {
    // The limit holds only within these braces and ends with the object, before the old file is
    // read back and compared.
    imgtest::FileSizeLimit limit(2000);
    EXPECT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 0);
  }
  EXPECT_EQ(imgtest::read_bytes(path), before);
  EXPECT_NE(first_message(*host_).find("Error writing file:"), std::string::npos);
  // The folder holds the old file alone, so the failed save must also leave no partly written file
  // beside it.
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"keep.d4s"});
}

TEST_F(LandscapeFileTest, StartUpPathIsStoredAsAnEmptyPathWithTheJetSettings) {
  reset_path_state();
  const std::string path = file("sections.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const auto bytes = imgtest::read_bytes(path);
  const uint32_t block = read32(bytes, 200);
  ASSERT_EQ(block + static_cast<size_t>(kPathBlockBytes), bytes.size());  // the last section
  // Word 1 is set: air flights keep their clearance above the ground.
  const int32_t start[19] = {0, 1, 0, 1, 1, 0, 0, 1, 2, 0, 1, 200, 3000, 10, 100, 15, 20, 0, 30};
  // The path block begins with 19 words of 4 bytes, 76 bytes in all, which is why the float
  // checked next lies at 76.
  for (int32_t i = 0; i < 19; ++i) EXPECT_EQ(static_cast<int32_t>(read32(bytes, block + 4 * i)), start[i]) << i;
  EXPECT_EQ(get_f32(bytes.data() + block + 76), 1.0f);
}

TEST_F(LandscapeFileTest, CloudPatternColoursAndCameraPathComeBackExactly) {
  reset_cloud_settings();
  reset_path_state();
  // A fixed seed makes the pattern the same in every run, so a failure can be repeated.
  random_seed(77);
  generate_cloud_pattern(cloud_feature_for_scale(8));
  session_cloud_settings_set(SessionCloudSettings{1, 4, 13, 5, 100, 150, 3500, 60, 70, 15});
  build_cloud_color_ramp();
  // Three nodes that differ in each value: positions (100, 150), (300, 200) and (500, 250), speeds
  // 2500, 2600 and 2700, rolls -1, 0 and 1.
  for (int32_t i = 0; i < 3; ++i) {
    PathNode node = make_path_node(100.0f + 200.0f * i, 150.0f + 50.0f * i);
    node.speed = 2500.0f + 100.0f * i;
    node.roll = i - 1;
    ASSERT_EQ(append_path_node(node, i, i), 1);
  }
  // Copies of the pattern, the ramp and the path are kept here because the resets before loading
  // wipe the live ones; without those resets the comparison would pass even if loading brought
  // nothing.
  std::vector<uint8_t> pattern(kCloudPatternBytes), ramp(sizeof cloud_ramp), block(kPathBlockBytes);
  cloud_pattern_copy_out(pattern.data());
  std::memcpy(ramp.data(), cloud_ramp, ramp.size());
  session_path_block_get(block.data());
  const std::string path = file("sky_and_path.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);

  reset_cloud_settings();
  reset_path_state();
  ASSERT_EQ(load_landscape(path.c_str()), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
  std::vector<uint8_t> pattern2(kCloudPatternBytes), block2(kPathBlockBytes);
  cloud_pattern_copy_out(pattern2.data());
  session_path_block_get(block2.data());
  EXPECT_TRUE(pattern2 == pattern);
  EXPECT_EQ(std::memcmp(cloud_ramp, ramp.data(), ramp.size()), 0);
  EXPECT_TRUE(block2 == block);
  EXPECT_EQ(path_node_count, 3);
  EXPECT_EQ(clouds_enabled, 1);
  EXPECT_EQ(cloud_settings.cloud_altitude, 3500);
  // Clouds and path are program-wide state, so they are put back for the tests that run later in
  // this process.
  reset_cloud_settings();
  reset_path_state();
}

TEST_F(LandscapeFileTest, DamagedCloudSplitSettingsAreHeldToWhatTheProgramSets) {
  // A split depth without end or a split size of zero would make the cloud layer split its cells for ever.
  session_cloud_settings_set(SessionCloudSettings{1, 8, -5, 1000000, 128, 178, 4000, 400, -3, 20});
  EXPECT_EQ(cloud_settings.cloud_subdiv_size, 1);
  EXPECT_EQ(cloud_settings.cloud_subdiv_depth, 6);
  EXPECT_EQ(cloud_settings.cloud_density, 100);
  EXPECT_EQ(cloud_settings.cloud_hardness, 0);
  reset_cloud_settings();
}
