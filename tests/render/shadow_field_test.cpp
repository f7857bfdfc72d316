// The shadow field against the ray march it stands in for: every sample of a rough landscape, under suns from every
// kind of direction the field serves, and the suns it leaves to the march.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/render/lighting.h"
#include "engine/render/shadow_field.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"

namespace {

class ShadowFieldTest : public EngineTest {
 protected:
  void SetUp() override {
    // Unequal sides, so that rows and columns cannot stand in for each other.
    set_landscape_size(83, 61);
    render_settings.grid_step = 1;
  }
  void TearDown() override {
    reset_grid_spacing();
    set_landscape_size(258, 258);
    reset_settings_defaults();
  }
  // Rough ground around sea level with a ridge, a pit and a sample without data.
  void rough_ground(uint32_t seed) {
    random8_from(seed);
    for (int32_t r = 0; r <= land_height; ++r)
      for (int32_t c = 0; c <= land_width; ++c) {
        const int32_t ridge = (c == land_width / 3 || r == land_height / 2) ? 400 : 0;
        elevation_row(r)[c] = static_cast<int16_t>((random8() % 256) - 60 + ridge + 3 * ((r * 7 + c * 3) % 41));
      }
    elevation_row(land_height / 3)[land_width / 2] = -32768;
    elevation_row(5)[7] = -900;
  }
  // The sun at azimuth and declination (degrees) as the shading takes it: the light vector and the ray's steps.
  static void sun(double azimuth, double declination) {
    const double d = declination / 57.29577951308232, a = azimuth / 57.29577951308232;
    light_state.light_x = static_cast<float>(-std::cos(d) * std::sin(a));
    light_state.light_y = static_cast<float>(std::cos(a) * std::cos(d));
    light_state.light_z = static_cast<float>(std::sin(d));
    light_state.sun_declination = static_cast<float>(declination);
    light_state.light_tables_stale = 1;
    cast_shadow_cell(0, 0);  // sets up the ray
  }
  ScopedHeadlessHost host_;
};

TEST_F(ShadowFieldTest, EverySampleHasTheMarchsAnswer) {
  struct Case {
    const char* name;
    double azimuth, declination;
    int32_t top_change;  // added to the landscape's highest elevation to give the range the rays take
    float spacing_y;
  };
  const Case cases[] = {
      {"straight +x", -90, 30, 0, 30},      {"straight -x", 90, 12, 0, 30},
      {"straight +y", 0, 45, 0, 30},        {"straight -y", 180, 20, 0, 30},
      {"diagonal", 45, 25, 0, 30},          {"diagonal other way", -135, 35, 0, 30},
      {"drifting along x", -70, 18, 0, 30}, {"drifting along x other way", 110, 40, 0, 30},
      {"drifting along y", 20, 8, 0, 30},   {"drifting along y other way", 160, 60, 0, 30},
      {"low sun", -100, 2, 0, 30},          {"sun on the horizon", 30, 0, 0, 30},
      {"steep sun", -60, 80, 0, 30},        {"range above the ground", 70, 15, 500, 30},
      {"range below the ground", -90, 30, -300, 30},  {"range below, drifting", -70, 18, -300, 30},
      {"range below, diagonal", 45, 25, -300, 30},    {"unequal spacing", -20, 30, 0, 24},
  };
  for (uint32_t seed : {11u, 12u}) {
    rough_ground(seed);
    int32_t highest = -32768;
    for (int32_t r = 0; r <= land_height; ++r)
      for (int32_t c = 0; c <= land_width; ++c) highest = std::max<int32_t>(highest, elevation_row(r)[c]);
    for (const Case& k : cases) {
      grid_spacing_y = k.spacing_y;
      landscape_view.max_elevation = highest + k.top_change;
      sun(k.azimuth, k.declination);
      ShadowField field;
      ASSERT_TRUE(field.build(shadow_ray, landscape_view.max_elevation)) << k.name;
      int32_t shadowed = 0, differing = 0;
      for (int32_t r = 0; r <= land_height; ++r)
        for (int32_t c = 0; c <= land_width; ++c) {
          const int32_t want = cast_shadow_cell(r, c);
          shadowed += want;
          if (field.shadowed(r, c) != want && ++differing <= 3)
            ADD_FAILURE() << k.name << " seed " << seed << ": sample " << r << "," << c << " should be " << want;
        }
      EXPECT_EQ(differing, 0) << k.name;
      // The ground is rough enough that every sun but the steep one leaves some of it in shadow.
      if (k.declination < 70) {
        EXPECT_GT(shadowed, 0) << k.name;
      }
      EXPECT_LT(shadowed, (land_width + 1) * (land_height + 1)) << k.name;
      reset_grid_spacing();
    }
  }
}

// Rays along the rows read only their own row: a row holding a sample above the landscape's range is marched, and
// every other row keeps the straight answer, each with the march's answer; asked in any order, by several threads.
TEST_F(ShadowFieldTest, RowsWithASampleAboveTheRangeAreMarchedAndTheOthersNot) {
  rough_ground(21);
  int32_t highest = -32768;
  for (int32_t r = 0; r <= land_height; ++r)
    for (int32_t c = 0; c <= land_width; ++c) highest = std::max<int32_t>(highest, elevation_row(r)[c]);
  // One row of level ground at 0 with one tall sample in its middle, far above the range the rays take: rays from
  // far enough along the row climb above the range before they reach it, and the march ends them there lit.
  for (int32_t c = 0; c <= land_width; ++c) elevation_row(17)[c] = 0;
  elevation_row(17)[40] = static_cast<int16_t>(highest + 2000);
  landscape_view.max_elevation = highest;
  for (double azimuth : {-90.0, 90.0}) {
    sun(azimuth, 40);
    ShadowField field;
    ASSERT_TRUE(field.build(shadow_ray, landscape_view.max_elevation));
    std::vector<int32_t> want(static_cast<size_t>((land_width + 1) * (land_height + 1)));
    for (int32_t r = 0; r <= land_height; ++r)
      for (int32_t c = 0; c <= land_width; ++c) want[static_cast<size_t>(r * (land_width + 1) + c)] = cast_shadow_cell(r, c);
    // Rows from the bottom up and columns from the right, then every row on threads of their own.
    int32_t differing = 0;
    for (int32_t r = land_height; r >= 0; --r)
      for (int32_t c = land_width; c >= 0; --c)
        differing += field.shadowed(r, c) != want[static_cast<size_t>(r * (land_width + 1) + c)];
    EXPECT_EQ(differing, 0) << azimuth;
    std::atomic<int32_t> differing_on_threads{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 3; ++t)
      threads.emplace_back([&, t] {
        for (int32_t r = t; r <= land_height; r += 3)
          for (int32_t c = 0; c <= land_width; ++c)
            if (field.shadowed(r, c) != want[static_cast<size_t>(r * (land_width + 1) + c)]) ++differing_on_threads;
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(differing_on_threads.load(), 0) << azimuth;
    // The tall sample casts a shadow along its row, and the rays from its far end pass over it lit.
    int32_t in_row = 0;
    for (int32_t c = 0; c <= land_width; ++c) in_row += want[static_cast<size_t>(17 * (land_width + 1) + c)];
    EXPECT_GT(in_row, 0) << azimuth;
    EXPECT_LT(in_row, 39) << azimuth;
  }
}

TEST_F(ShadowFieldTest, RaysItDoesNotServeAreLeftToTheMarch) {
  rough_ground(5);
  landscape_view.max_elevation = 2000;
  // A sun below the horizon: the rays sink.
  sun(30, -10);
  ShadowField field;
  EXPECT_FALSE(field.build(shadow_ray, landscape_view.max_elevation));
  // A coarse grid step: a ray steps over samples.
  render_settings.grid_step = 2;
  sun(-90, 30);
  EXPECT_FALSE(field.build(shadow_ray, landscape_view.max_elevation));
  render_settings.grid_step = 1;
  // Sample spacings so unequal that a ray crosses two rows in one step.
  grid_spacing_y = 10.0f;
  sun(-60, 30);
  EXPECT_FALSE(field.build(shadow_ray, landscape_view.max_elevation));
}

}  // namespace
