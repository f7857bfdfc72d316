// The slope bounds of the line-of-sight test: they decide only as the full walk does, and for most points.
#include <algorithm>
#include <cstdlib>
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
  int32_t cx, cy;  // sample position, at most the landscape's side; negative counts from its far side
  int32_t above;   // height above the highest ground, or below it when negative
};

TEST_F(SightSlopesTest, DecideOnlyAsTheFullWalkDoes) {
  // Cameras high and low, in the middle, on every edge and corner, near the wall and just over the ground.
  const Camera cameras[] = {{90, 66, 400}, {0, 0, 200},    {-1, -1, 1500}, {0, -1, 50},   {-1, 0, -200},
                            {55, 40, 30},  {60, -1, -500},  {3, 70, 3000},  {-20, 5, -350}, {30, 45, 1},
                            {7, -3, 4},    {-5, 12, -6}};
  int32_t hidden_total = 0, visible_total = 0, decided_total = 0;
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
      const int32_t cx = cam.cx < 0 ? land_width + 1 + cam.cx : std::min(cam.cx, land_width);
      const int32_t cy = cam.cy < 0 ? land_height + 1 + cam.cy : std::min(cam.cy, land_height);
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
      int32_t decided = 0, asked = 0;
      for (int32_t row = 0; row < land_height; ++row)
        for (int32_t col = 0; col < land_width; ++col)
          for (const int32_t lift : {0, 1, 15, 90}) {
            const int32_t z = elevation_row(row)[col] + lift;
            int32_t steepest;
            const int32_t known = sight_slopes_decide(col, row, z, cx, cy, cz, sight_line_ceiling, &steepest);
            if (known >= 0) {
              ASSERT_EQ(known, full[i]) << "ground " << ground << " camera " << cx << " " << cy << " " << cz
                                        << " point " << col << " " << row << " " << z;
            }
            if (steepest != -1) {
              // The steepest step lies on the line, between the camera and the point.
              const bool along_columns = std::abs(col - cx) > std::abs(row - cy);
              const int32_t point_main = along_columns ? col : row, camera_main = along_columns ? cx : cy;
              ASSERT_GT(std::abs(steepest - camera_main), 0) << col << " " << row << " " << z;
              ASSERT_LT(std::abs(steepest - camera_main), std::abs(point_main - camera_main));
              ASSERT_EQ((steepest - camera_main > 0), (point_main - camera_main > 0));
            }
            // The line-of-sight test with the bounds gives the full walk's answer.
            ASSERT_EQ(terrain_hides_point(col, row, z), full[i]) << col << " " << row << " " << z;
            decided += known >= 0;
            asked += known >= 0 || steepest != -1;
            visible_total += 1 - full[i];
            hidden_total += full[i];
            ++i;
          }
      // Only points on the camera's own sample or beyond the reach are left without a bound.
      EXPECT_GT(asked, static_cast<int32_t>(full.size()) * 9 / 10);
      decided_total += decided;
    }
  }
  EXPECT_GT(hidden_total, 50000);
  EXPECT_GT(visible_total, 50000);
  // The bounds are there to spare most points their walk.
  EXPECT_GT(decided_total, (hidden_total + visible_total) / 2);
}

TEST_F(SightSlopesTest, KeepOnlyTheSamplesWithinReachOfTheCamera) {
  // A long, narrow landscape reaching past the line-of-sight test's reach on both sides of one camera and on one
  // side of another: the bounds cover the samples within reach and decide as the full walk does there.
  ASSERT_EQ(set_landscape_size(2 * kSightSlopeReach + 300, 24), 1);
  random_seed(53);
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c)
      elevation_row(r)[c] = static_cast<int16_t>((random8() & 63) + (c % 97 < 3 ? 400 : 0));
  render_settings.grid_step = 1;
  render_settings.backface_culling = 1;
  build_min_elevation_grid();
  sight_line_ceiling = min_elevation_highest;
  build_sight_blocks();
  int32_t decided = 0, hidden = 0;
  for (const int32_t cx : {kSightSlopeReach + 150, 200}) {
    const int32_t cy = 12, cz = min_elevation_highest + 300;
    place_camera(cx, cy, static_cast<float>(cz));
    // Every answer of the full walk first, then the bounds over the same points.
    sight_slopes_invalidate();
    std::vector<int32_t> full;
    for (int32_t row = 0; row < land_height; ++row)
      for (int32_t col = 0; col < land_width; ++col) full.push_back(terrain_hides_point(col, row, elevation_row(row)[col] + 5));
    build_sight_slopes(cx, cy, cz);
    size_t i = 0;
    for (int32_t row = 0; row < land_height; ++row)
      for (int32_t col = 0; col < land_width; ++col, ++i) {
        int32_t steepest;
        const int32_t z = elevation_row(row)[col] + 5;
        const int32_t known = sight_slopes_decide(col, row, z, cx, cy, cz, sight_line_ceiling, &steepest);
        // Beyond the reach, and on the camera's own sample, the walk decides.
        if (std::abs(col - cx) > kSightSlopeReach || (col == cx && row == cy)) {
          ASSERT_EQ(known, -1) << col << " " << row;
          continue;
        }
        ASSERT_EQ(known, full[i]) << cx << " " << col << " " << row;
        decided += 1;
        hidden += full[i];
      }
  }
  EXPECT_GT(decided, 40000);
  EXPECT_GT(hidden, 5000);
}

TEST_F(SightSlopesTest, DecideNothingForAnotherCameraOrACameraUnderTheGround) {
  rough_ground();
  render_settings.grid_step = 1;
  render_settings.backface_culling = 1;
  build_min_elevation_grid();
  build_sight_blocks();
  const int32_t cx = 20, cy = 30, high = min_elevation_highest + 500;
  build_sight_slopes(cx, cy, high);
  int32_t cleared = 0, steepest;
  for (int32_t col = 0; col < land_width; ++col)
    cleared += sight_slopes_decide(col, 100, 2000, cx, cy, high, 32767, &steepest) == 0;
  ASSERT_GT(cleared, 0);
  // The same point from a camera one sample or one unit away, or after the walk ended, is left to the walk.
  const int32_t others[][3] = {{cx + 1, cy, high}, {cx, cy - 1, high}, {cx, cy, high + 1}};
  for (const auto& other : others)
    for (int32_t col = 0; col < land_width; ++col)
      EXPECT_EQ(sight_slopes_decide(col, 100, 2000, other[0], other[1], other[2], 32767, &steepest), -1);
  sight_slopes_invalidate();
  for (int32_t col = 0; col < land_width; ++col) EXPECT_EQ(sight_slopes_decide(col, 100, 2000, cx, cy, high, 32767, &steepest), -1);
  // A camera whose own sample rises above it: every sight line starting there is hidden; the walk says so.
  const int32_t low = min_elevation_row(cy)[cx] - 1;
  build_sight_slopes(cx, cy, low);
  for (int32_t row = 0; row < land_height; row += 4)
    for (int32_t col = 0; col < land_width; ++col) EXPECT_EQ(sight_slopes_decide(col, row, 30000, cx, cy, low, 32767, &steepest), -1);
}

}  // namespace
