// The whole-grid passes before a render on a 2048-cell landscape: shading with cast shadows (high and low sun, and a
// sun straight along the rows, whose shadows are bounded row by row), colouring with roughness and jitter, and
// cliffs by strata.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/support/headless_host.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/render/lighting.h"

namespace {

// A deterministic rolling relief of ridges and valleys, 0 to about 1200 m.
void make_relief() {
  set_landscape_size(2050, 2050);
  int32_t top = 0;
  for (int32_t r = 0; r < grid_height; ++r) {
    int16_t* e = elevation_row(r);
    for (int32_t c = 0; c < grid_width; ++c) {
      const double v = 600.0 + 300.0 * std::sin(c * 0.011) * std::cos(r * 0.007) + 200.0 * std::sin((c + r) * 0.023) +
                       80.0 * std::cos(c * 0.05 - r * 0.031);
      e[c] = static_cast<int16_t>(v);
      if (e[c] > top) top = e[c];
    }
  }
  landscape_view.max_elevation = top;
  landscape_view.base_level = 0;
}

void shade_with_sun(benchmark::State& state, float declination, bool along_rows = false) {
  ScopedHeadlessHost host;
  reset_settings_defaults();
  make_relief();
  grid_spacing_x = grid_spacing_y = 30.0f;
  const double d = declination / 57.29577951308232;
  light_state.light_x = static_cast<float>(std::cos(d) * (along_rows ? 1.0 : 0.6));
  light_state.light_y = static_cast<float>(std::cos(d) * (along_rows ? 0.0 : 0.8));
  light_state.light_z = static_cast<float>(std::sin(d));
  light_state.sun_declination = declination;
  render_settings.shadows_enabled = 1;
  render_settings.grid_step = 1;
  for (auto _ : state) {
    derived_data.shades_done_step = land_width;
    benchmark::DoNotOptimize(shade_landscape());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{land_width} * land_height);
  set_landscape_size(258, 258);
}

void BM_ShadeLandscapeSun45(benchmark::State& state) { shade_with_sun(state, 45.0f); }

void BM_ShadeLandscapeSun5(benchmark::State& state) { shade_with_sun(state, 5.0f); }

void BM_ShadeLandscapeSunAlongRows(benchmark::State& state) { shade_with_sun(state, 30.0f, true); }

// One colouring pass run afresh on the relief at step 1, after set-up; *done_step marks it stale each time.
void run_color_pass(benchmark::State& state, void (*setup)(), int32_t* done_step, int32_t (*pass)()) {
  ScopedHeadlessHost host;
  reset_settings_defaults();
  make_relief();
  grid_spacing_x = grid_spacing_y = 30.0f;
  render_settings.grid_step = 1;
  setup();
  for (auto _ : state) {
    *done_step = land_width;
    benchmark::DoNotOptimize(pass());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{land_width} * land_height);
  set_landscape_size(258, 258);
  reset_settings_defaults();
}

// Altitude classes with roughness and jitter, and the trees scattered on them.
void BM_ColorLandscape(benchmark::State& state) {
  run_color_pass(
      state,
      [] {
        terrain_settings.roughness_enabled = 1;
        terrain_settings.tree_line = 500;
        terrain_settings.snow_line = 900;
      },
      &derived_data.colors_done_step, color_landscape);
}

// Cliffs by strata: the relief's steep flanks make many.
void BM_ColorCliffs(benchmark::State& state) {
  run_color_pass(
      state,
      [] {
        terrain_settings.cliffs_enabled = 1;
        terrain_settings.cliff_mode = 2;
        set_cliff_angle(10);
        build_strata_bands();
      },
      &derived_data.cliffs_done_step, color_cliffs);
}

}  // namespace

BENCHMARK(BM_ShadeLandscapeSun45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadeLandscapeSun5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadeLandscapeSunAlongRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorCliffs)->Unit(benchmark::kMillisecond);
