// The whole-grid passes (landscape shading, colouring, cliffs) split over workers: the same grids and random
// streams as one thread, and a stop leaves the rows before it done and the streams where those rows leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/color_classes.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/host/worker_threads.h"
#include "engine/render/lighting.h"
#include "engine/landscape/tree_classes.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/status.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"

namespace {

// What the passes leave behind.
struct PassResult {
  std::vector<uint16_t> shades;
  std::vector<uint8_t> classes, objects;
  uint32_t random8[3] = {}, random32[3] = {};  // after each pass
  int32_t results[3] = {};
  bool operator==(const PassResult&) const = default;
};

class GridPassWorkersTest : public EngineTest {
 protected:
  void TearDown() override {
    set_render_worker_count(0);
    user_abort = 0;
    reset_grid_spacing();
    set_landscape_size(258, 258);
    reset_settings_defaults();
  }

  // Rolling relief with a sheer ridge, sea, a beach strip, a road and a no-data hole, on a grid whose sides are
  // multiples of neither the steps nor the workers; rough light, a low sun with shadows, strata or slope cliffs.
  void make_landscape(int32_t step, int32_t cliff_mode) {
    ASSERT_EQ(set_landscape_size(301, 263), 1);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) {
        const double v = 300.0 + 180.0 * std::sin(c * 0.05) * std::cos(r * 0.04) + 60.0 * std::sin((c + 2 * r) * 0.13);
        elevation_row(r)[c] = static_cast<int16_t>(c > 150 && c < 156 ? v + 400.0 : v);
        CoverCell& cell = cover_row(r)[c];
        cell.object = 0;
        cell.color_class = 0;
        if (v < 170.0) cell.color_class = kClassWater1;
        if (r == 40 && c > 10) cell.color_class = kClassBeach;
        if (c == 77) cell.color_class = kClassRoad1;
      }
    elevation_row(100)[100] = -32768;  // no data
    landscape_view.max_elevation = 1000;
    landscape_view.base_level = 0;
    grid_spacing_x = grid_spacing_y = 30.0f;
    render_settings.grid_step = step;
    render_settings.shadows_enabled = 1;
    render_settings.light_roughness = 70;
    terrain_settings.roughness_enabled = 1;
    terrain_settings.cliffs_enabled = 1;
    terrain_settings.cliff_mode = cliff_mode;
    terrain_settings.cliff_angle = 25;
    terrain_settings.fractal_seed = 987654;
    terrain_settings.tree_line = 450;
    terrain_settings.snow_line = 700;
    if (cliff_mode == 2) build_strata_bands();
    for (int32_t c = kFirstTreeClass; c <= kLastTreeClass; ++c) {
      tree_mask_add(c, 15);
      tree_settings.tree_density[c - kFirstTreeClass] = 120;
    }
    const double d = 12.0 / 57.29577951308232;
    light_state.light_x = static_cast<float>(std::cos(d) * 0.6);
    light_state.light_y = static_cast<float>(std::cos(d) * 0.8);
    light_state.light_z = static_cast<float>(std::sin(d));
    light_state.sun_declination = 12.0f;
    clear_shades();
    derived_data.colors_done_step = derived_data.cliffs_done_step = derived_data.shades_done_step = land_width;
  }

  static PassResult run_passes(int32_t workers) {
    set_render_worker_count(workers);
    PassResult p;
    int32_t (*const passes[3])() = {color_landscape, color_cliffs, shade_landscape};
    for (int32_t i = 0; i < 3; ++i) {
      p.results[i] = passes[i]();
      p.random8[i] = random8_state;
      p.random32[i] = random32_state;
    }
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) {
        p.shades.push_back(shade_row(r)[c]);
        p.classes.push_back(cover_row(r)[c].color_class);
        p.objects.push_back(cover_row(r)[c].object);
      }
    return p;
  }
};

TEST_F(GridPassWorkersTest, EveryWorkerCountGivesTheGridsAndStreamsOfOneThread) {
  struct Case {
    int32_t step, cliff_mode;
  };
  for (const Case& k : {Case{1, 2}, Case{1, 1}, Case{3, 2}}) {
    ScopedHeadlessHost host;
    make_landscape(k.step, k.cliff_mode);
    const PassResult one = run_passes(1);
    ASSERT_EQ(one.results[0], 1);
    ASSERT_EQ(one.results[1], 1);
    ASSERT_EQ(one.results[2], 1);
    int32_t shadowed = 0, cliffs = 0, trees = 0;
    for (size_t i = 0; i < one.shades.size(); ++i) {
      shadowed += (one.shades[i] & kShadeTerrainShadow) != 0;
      cliffs += one.classes[i] >= kClassCliff1 && one.classes[i] <= kClassCliff1 + 3;
      trees += one.objects[i] != 0;
    }
    // The fixture reaches every branch that touches the streams.
    EXPECT_GT(shadowed, 1000) << k.step;
    EXPECT_GT(cliffs, 100) << k.step;
    EXPECT_GT(trees, 100) << k.step;
    for (int32_t workers : {3, 8}) {
      make_landscape(k.step, k.cliff_mode);
      EXPECT_TRUE(run_passes(workers) == one) << "step " << k.step << ", cliffs " << k.cliff_mode << ", "
                                               << workers << " workers";
    }
  }
}

// The third stop poll reads Esc: the rows before it are done, the rows after it keep what they held, and the
// streams stand where a plain loop over the done rows leaves them. Nothing is marked as done.
TEST_F(GridPassWorkersTest, AStopLeavesTheRowsBeforeItDoneAndTheStreamsWhereTheyLeaveThem) {
  for (int32_t workers : {1, 8}) {
    ScopedHeadlessHost host;
    make_landscape(1, 2);
    set_render_worker_count(workers);
    const int32_t rows = land_height;

    // Shading: a marker in every sample; each shaded row takes three draws per column.
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) shade_row(r)[c] = 0xFFFF;
    host->tick_step = 1;
    host->keys = {0, 0, kKeyEsc};
    EXPECT_EQ(shade_landscape(), -1) << workers;
    EXPECT_EQ(derived_data.shades_done_step, land_width);
    int32_t done = 0;
    while (done < rows && shade_row(done)[0] != 0xFFFF) ++done;
    EXPECT_GT(done, 0) << workers;
    EXPECT_LT(done, rows) << workers;
    for (int32_t r = done; r < rows; ++r) ASSERT_EQ(shade_row(r)[5], 0xFFFF) << workers << " row " << r;
    EXPECT_EQ(random8_state, random_stream_after(987654u, uint64_t{3} * land_width * static_cast<uint64_t>(done)))
        << workers;

    // Colouring: an odd class no colouring gives marks what is still to do; each coloured sample draws three.
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c)
        if (cover_row(r)[c].color_class == 0) cover_row(r)[c].color_class = 200;
    std::vector<uint64_t> draws_before(static_cast<size_t>(rows) + 2, 0);
    for (int32_t r = 0; r <= rows; ++r) {
      uint64_t n = 0;
      for (int32_t c = 0; c <= land_width; ++c) {
        const uint8_t k = cover_row(r)[c].color_class;
        const bool kept = (k >= kClassBeach && k <= kClassWater5) || (k >= kClassRoad1 && k <= kClassRoad4);
        n += kept ? 0 : 3;
      }
      draws_before[static_cast<size_t>(r) + 1] = draws_before[static_cast<size_t>(r)] + n;
    }
    host->keys = {0, 0, kKeyEsc};
    EXPECT_EQ(color_landscape(), -1) << workers;
    EXPECT_EQ(derived_data.colors_done_step, land_width);
    auto still_to_do = [](int32_t r) {
      for (int32_t c = 0; c <= land_width; ++c)
        if (cover_row(r)[c].color_class == 200) return true;
      return false;
    };
    done = 0;
    while (done <= rows && !still_to_do(done)) ++done;
    EXPECT_GT(done, 0) << workers;
    EXPECT_LE(done, rows) << workers;
    for (int32_t r = done; r <= rows; ++r) ASSERT_TRUE(still_to_do(r)) << workers << " row " << r;
    EXPECT_EQ(random8_state, random_stream_after(987654u, draws_before[static_cast<size_t>(done)])) << workers;
  }
}

}  // namespace
