// The slope bounds of the line-of-sight test: they clear only points the full walk finds visible, and most of them.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/landscape/fractal.h"
#include "engine/render/min_grid.h"
#include "engine/render/sight_blocks.h"
#include "engine/render/sight_slopes.h"
#include "engine/render/visibility.h"
#include "tests/render/terrain_render_fixture.h"

namespace {

class SightSlopesTest : public TerrainRenderTest {
 protected:
  void TearDown() override {
    sight_slopes_invalidate();
    sight_blocks_invalidate();
    sight_line_ceiling = 32767;
    TerrainRenderTest::TearDown();
  }

  // Rough ground with ridges, single spikes, a few no-data holes and a sheer wall, on sides that are not square.
  void rough_ground() {
    ASSERT_EQ(set_landscape_size(181, 133), 1);
    random_seed(31);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) {
        int32_t z = (random8() & 127) + ((c % 37 < 2 || r % 29 < 2) ? 320 : 0) + (c >= 120 && c <= 122 ? 700 : 0);
        if ((random8() & 255) == 0) z += 900;
        elevation_row(r)[c] = static_cast<int16_t>(z);
      }
    for (const auto& hole : {std::pair{40, 30}, std::pair{41, 30}, std::pair{100, 60}})
      elevation_row(hole.second)[hole.first] = -32768;
  }

  // Low random ground a few units high, where sight lines graze the samples within the stepped heights' rounding.
  void grazing_ground() {
    ASSERT_EQ(set_landscape_size(70, 90), 1);
    random_seed(47);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>((random8() & 7) + r / 9);
  }

  // A fractal mountain landscape, as users make them.
  void fractal_ground() {
    ASSERT_EQ(set_landscape_size(258, 258), 1);
    terrain_settings.island_mode = 0;
    terrain_settings.fractal_seed = 777;
    generate_fractal_landscape();
  }

  void place_camera(int32_t cx, int32_t cy, float cz) {
    camera_state.camera_x = static_cast<float>(cx) * grid_spacing_x + 7.0f;
    camera_state.camera_y = static_cast<float>(cy) * grid_spacing_y + 11.0f;
    camera_state.camera_z = cz;
  }
};

struct Camera {
  int32_t cx, cy;  // sample position; negative counts from the landscape's far side
  int32_t above;   // height above the highest ground, or below it when negative
};

TEST_F(SightSlopesTest, ClearOnlyPointsTheFullWalkFindsVisible) {
  // Cameras high and low, in the middle, on every edge and corner, near the wall and just over the ground.
  const Camera cameras[] = {{90, 66, 400}, {0, 0, 200},    {-1, -1, 1500}, {0, -1, 50},   {-1, 0, -200},
                            {55, 40, 30},  {60, -1, -500},  {3, 70, 3000},  {-20, 5, -350}, {30, 45, 1},
                            {7, -3, 4},    {-5, 12, -6}};
  int32_t cleared_total = 0, visible_total = 0, hidden_total = 0;
  for (int32_t ground = 0; ground < 3; ++ground) {
    if (ground == 0) {
      rough_ground();
    } else if (ground == 1) {
      fractal_ground();
    } else {
      grazing_ground();
    }
    render_settings.grid_step = 1;
    render_settings.backface_culling = 1;
    build_min_elevation_grid();
    sight_line_ceiling = min_elevation_highest;
    for (const Camera& cam : cameras) {
      const int32_t cx = cam.cx < 0 ? land_width + 1 + cam.cx : cam.cx;
      const int32_t cy = cam.cy < 0 ? land_height + 1 + cam.cy : cam.cy;
      const int32_t cz = std::max<int32_t>(min_elevation_highest + cam.above, min_elevation_row(cy)[cx] + 2);
      place_camera(cx, cy, static_cast<float>(cz));
      // Every answer of the full walk first, then the bounds over the same points.
      sight_slopes_invalidate();
      build_sight_blocks();
      std::vector<int32_t> full;
      for (int32_t row = 0; row < land_height; ++row)
        for (int32_t col = 0; col < land_width; ++col)
          for (const int32_t lift : {0, 1, 15, 90})
            full.push_back(terrain_hides_point(col, row, elevation_row(row)[col] + lift));
      build_sight_slopes(cx, cy, cz);
      size_t i = 0;
      int32_t cleared = 0, visible = 0;
      for (int32_t row = 0; row < land_height; ++row)
        for (int32_t col = 0; col < land_width; ++col)
          for (const int32_t lift : {0, 1, 15, 90}) {
            const int32_t z = elevation_row(row)[col] + lift;
            const int32_t clear = sight_slopes_clear(col, row, z, cx, cy, cz);
            if (clear == 1) {
              ASSERT_EQ(full[i], 0) << "ground " << ground << " camera " << cx << " " << cy << " " << cz << " point "
                                    << col << " " << row << " " << z;
            }
            // The line-of-sight test with the bounds gives the full walk's answer.
            ASSERT_EQ(terrain_hides_point(col, row, z), full[i]) << col << " " << row << " " << z;
            cleared += clear;
            visible += 1 - full[i];
            hidden_total += full[i];
            ++i;
          }
      cleared_total += cleared;
      visible_total += visible;
    }
  }
  EXPECT_GT(hidden_total, 50000);
  // The bounds are there to spare most visible points their walk.
  EXPECT_GT(cleared_total, visible_total / 2);
}

TEST_F(SightSlopesTest, ClearNothingForAnotherCameraOrACameraUnderTheGround) {
  rough_ground();
  render_settings.grid_step = 1;
  render_settings.backface_culling = 1;
  build_min_elevation_grid();
  const int32_t cx = 20, cy = 30, high = min_elevation_highest + 500;
  build_sight_slopes(cx, cy, high);
  int32_t cleared = 0;
  for (int32_t col = 0; col < land_width; ++col) cleared += sight_slopes_clear(col, 100, 2000, cx, cy, high);
  ASSERT_GT(cleared, 0);
  // The same point from a camera one sample or one unit away, or after the walk ended, is left to the walk.
  const int32_t others[][3] = {{cx + 1, cy, high}, {cx, cy - 1, high}, {cx, cy, high + 1}};
  for (const auto& other : others)
    for (int32_t col = 0; col < land_width; ++col)
      EXPECT_EQ(sight_slopes_clear(col, 100, 2000, other[0], other[1], other[2]), 0);
  sight_slopes_invalidate();
  for (int32_t col = 0; col < land_width; ++col) EXPECT_EQ(sight_slopes_clear(col, 100, 2000, cx, cy, high), 0);
  // A camera whose own sample rises above it: every sight line starting there is hidden, nothing is cleared.
  const int32_t low = min_elevation_row(cy)[cx] - 1;
  build_sight_slopes(cx, cy, low);
  for (int32_t row = 0; row < land_height; row += 4)
    for (int32_t col = 0; col < land_width; ++col) EXPECT_EQ(sight_slopes_clear(col, row, 30000, cx, cy, low), 0);
}

}  // namespace
