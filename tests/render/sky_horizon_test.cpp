// The background: sky dome and horizon disc switched on and off, the dome closing below the camera, and the
// worked haze example of the final colour.
#include <vector>

#include "engine/raster/dither.h"
#include "engine/raster/haze.h"
#include "engine/raster/polygon_pipeline.h"
#include "engine/render/horizon.h"
#include "engine/render/sky.h"
#include "engine/render/sky_polygon.h"
#include "tests/render/terrain_render_fixture.h"

namespace {

class SkyHorizonTest : public TerrainRenderTest {
 protected:
  void SetUp() override {
    TerrainRenderTest::SetUp();
    image(64, 48);
    startup_scene();
    scheme_sky_colors();
    // Looking level from high above the landscape's middle: the upper half shows sky, the lower the horizon.
    camera_state.camera_x = 128 * 30.0f;
    camera_state.camera_y = 128 * 30.0f;
    camera_state.camera_z = 3000.0f;
    camera_state.camera_pitch = 0.0f;
    camera_state.camera_heading = 0.0f;
    camera_state.camera_bank = 0.0f;
    set_view_matrix(0, 0, 0);
    polygon_count = 0;
  }
  static int32_t slot_count(uint32_t slot) {
    int32_t n = 0;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) n += (px(x, y) >> 24) == slot;
    return n;
  }
};

TEST_F(SkyHorizonTest, SwitchedOffDrawsNothing) {
  render_settings.sky_enabled = render_settings.horizon_enabled = 0;
  EXPECT_EQ(render_sky(), 1);
  EXPECT_EQ(render_horizon(), 1);
  EXPECT_EQ(polygon_count, 0);
  EXPECT_EQ(slot_count(0), 64 * 48);
}

TEST_F(SkyHorizonTest, SkyAboveHorizonBelow) {
  EXPECT_EQ(render_sky(), 1);
  EXPECT_EQ(render_horizon(), 1);
  EXPECT_EQ(px(32, 2) >> 24, 33u);
  EXPECT_EQ(px(32, 45) >> 24, 32u);
  EXPECT_EQ(slot_count(33) + slot_count(32), 64 * 48);
}

TEST_F(SkyHorizonTest, WithoutHorizonTheDomeClosesBelowTheCamera) {
  render_settings.horizon_enabled = 0;
  EXPECT_EQ(render_sky(), 1);
  EXPECT_EQ(slot_count(33), 64 * 48);
}

// A background triangle from corners moved into view space once draws what the record of its world corners
// draws: the same pixels, dither draws and polygon count, whether it lies in view, across an edge or the near
// plane, or wholly outside one side.
TEST_F(SkyHorizonTest, ViewSpaceTrianglesDrawAsWorldRecords) {
  render_settings.dither_amount = 100;
  render_settings.dither_type = 2;
  ensure_dither_tables();  // built here, not by the first span of one of the compared drawings
  const float cx = camera_state.camera_x, cy = camera_state.camera_y, cz = camera_state.camera_z;
  struct Case {
    const char* what;
    float a[3], b[3], c[3];  // offsets from the camera: east, north (ahead), up
  };
  const Case cases[] = {
      {"in view", {-100, 1000, 0}, {100, 1000, 0}, {0, 1000, -150}},
      {"across the left edge", {-2500, 1000, 0}, {0, 1000, 0}, {-900, 1000, -300}},
      {"across the bottom and right edges", {500, 900, -2000}, {3000, 900, -100}, {0, 1200, -400}},
      {"wholly left", {-2500, 1000, 0}, {-1500, 1000, 0}, {-2000, 1000, -300}},
      {"wholly above", {-100, 1000, 1200}, {100, 1000, 1200}, {0, 1000, 1500}},
      {"behind the camera", {-100, -1000, 0}, {100, -1000, 0}, {0, -1000, -150}},
      {"across the near plane", {-300, -500, -200}, {300, 800, -200}, {0, 900, -500}},
      {"around the whole view", {-300000, 3000, -3000}, {300000, 3000, -3000}, {0, 300000, -3000}},
  };
  const uint32_t colors[3] = {0x2080F0, 0xF0F0F0, 0x102030};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkyVertex world[3];
    const float* corners[3] = {c.a, c.b, c.c};
    for (int32_t k = 0; k < 3; ++k)
      world[k] = {cx + corners[k][0], cy + corners[k][1], cz + corners[k][2], colors[k]};
    auto draw = [&](bool from_view) {
      clear_frame_buffers();
      dither_seed = 4321;
      polygon_count = 0;
      if (from_view) {
        SkyViewVertex view[3];
        sky_vertices_in_view(world, 3, view);
        draw_sky_view_triangle(view[0], view[1], view[2], 32);
      } else {
        PolygonRecord rec{};
        rec.count = 4;
        for (int32_t k = 0; k < 4; ++k) {
          const SkyVertex& w = world[k % 3];
          PolygonVertex& v = rec.vertices[k];
          v.x = w.x;
          v.y = w.y;
          v.z = w.z;
          v.r = static_cast<uint16_t>(((w.color >> 16) & 255) * 256);
          v.g = static_cast<uint16_t>(((w.color >> 8) & 255) * 256);
          v.b = static_cast<uint16_t>((w.color & 255) * 256);
          v.alpha = 255;
          v.slot = 32;
        }
        draw_polygon_world(&rec);
      }
      std::vector<uint32_t> out;
      for (int32_t y = 0; y < image_height; ++y)
        for (int32_t x = 0; x < image_width; ++x) out.push_back(px(x, y) ^ (uint32_t{vidmem8_row(y)[x]} << 8));
      out.push_back(dither_seed);
      out.push_back(static_cast<uint32_t>(polygon_count));
      return out;
    };
    const std::vector<uint32_t> expected = draw(false), actual = draw(true);
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(SkyHorizonTest, StopEndsEachPass) {
  user_abort = 1;
  EXPECT_EQ(render_sky(), -1);
  user_abort = 1;
  EXPECT_EQ(render_horizon(), -1);
  EXPECT_EQ(polygon_count, 0);
}

TEST_F(SkyHorizonTest, HazeExampleFollowsTheFormula) {
  // 10 km away at the base level, seen level: f = 1, H = 1 * 10^8 * 10 / 2500 = 400000 (the worked figure
  // 480000 would need f = 1.2). With density 100, k = trunc(100 * 400000 / 131072) = 305.
  landscape_view.base_level = 0;
  camera_state.camera_x = camera_state.camera_y = camera_state.camera_z = 0.0f;
  render_settings.haze_density = 100;
  camera_distance_haze(10000.0f, 0.0f, 0.0f);
  EXPECT_EQ(haze_factor, 400000.0f);
  // A black surface hazed towards a haze colour of red 200 under sun factor 255 and exposure 1:
  // hR = 200 * 255 / 256 = 199; R = 199 * 305 / (305 + 256) = 108 (the worked k = 366 would give 117).
  color_table[26] = ColorEntry{0, 200, 0, 0};
  light_state.haze_color_slot = 26;
  light_state.sun_light_r = light_state.sun_light_g = light_state.sun_light_b = 255;
  light_state.ambient_light_r = light_state.ambient_light_g = light_state.ambient_light_b = 0;
  light_state.auto_exposure = 0;
  light_state.brightness = 104;
  EXPECT_EQ(shade_color(0, 0, 0, 0, 0, 0), 108u << 16);
}

}  // namespace

namespace {

TEST_F(SkyHorizonTest, CameraFarOutsideTheLandscapeStillDrawsTheBackground) {
  camera_state.camera_x = 3.0e9f;
  camera_state.camera_y = -3.0e9f;
  EXPECT_EQ(render_sky(), 1);
  EXPECT_EQ(render_horizon(), 1);
  EXPECT_EQ(px(32, 2) >> 24, 33u);
}

}  // namespace
