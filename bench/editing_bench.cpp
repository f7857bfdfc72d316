// Benchmarks of the whole-grid editing operations: smoothing, stretching, enlarging and erosion passes.
#include <benchmark/benchmark.h>

#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/erosion.h"
#include "engine/landscape/fractal.h"
#include "engine/landscape/resample.h"
#include "engine/landscape/reshape.h"
#include "engine/landscape/topo_view.h"

namespace {

// A 1026-sample fractal mountain landscape with its elevation range.
void fractal_1026() {
  // Settings go back to defaults before the mode and seed are set, since the reset would otherwise
  // be free to overwrite them. The fixed seed makes every benchmark here start from the same
  // landscape.
  reset_settings_defaults();
  reset_grid_spacing();
  set_landscape_size(1026, 1026);
  terrain_settings.island_mode = 0;
  terrain_settings.fractal_seed = 7;
  generate_fractal_landscape();
  scan_elevation_range();
}

// The grid and the settings are global, so each benchmark puts them back for those that run after
// it in the same process.
void restore() {
  set_landscape_size(258, 258);
  reset_grid_spacing();
  reset_settings_defaults();
}

}  // namespace

static void BM_Smooth1026(benchmark::State& state) {
  fractal_1026();
  // The landscape is not rebuilt between iterations: each pass smooths the result of the one
  // before.
  for (auto _ : state) {
    smooth_landscape();
    benchmark::DoNotOptimize(elevation_row(512)[512]);
  }
  state.SetItemsProcessed(state.iterations() * 1024LL * 1024LL);
  restore();
}
BENCHMARK(BM_Smooth1026)->Unit(benchmark::kMillisecond);

static void BM_Stretch1026(benchmark::State& state) {
  fractal_1026();
  roughness_on();
  // This must come after fractal_1026(), whose settings reset would undo it.
  terrain_settings.feature_size = 4;
  for (auto _ : state) {
    stretch_landscape();
    benchmark::DoNotOptimize(elevation_row(512)[512]);
  }
  state.SetItemsProcessed(state.iterations() * 1026LL * 1026LL);
  roughness_off();
  restore();
}
BENCHMARK(BM_Stretch1026)->Unit(benchmark::kMillisecond);

static void BM_EnlargeAll1026To2050(benchmark::State& state) {
  const int32_t fill = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // Enlarging changes the grid itself, so each iteration needs a fresh 1026-sample landscape,
    // built while the clock is stopped.
    state.PauseTiming();
    fractal_1026();
    state.ResumeTiming();
    if (enlarge_all(fill) != 1) state.SkipWithError("enlarging failed");
    benchmark::DoNotOptimize(elevation_row(1024)[1024]);
  }
  restore();
}
BENCHMARK(BM_EnlargeAll1026To2050)->Arg(kFillDuplicate)->Arg(kFillInterpolate)->Unit(benchmark::kMillisecond);

static void BM_Erode100Passes1026(benchmark::State& state) {
  topo_init();
  for (auto _ : state) {
    state.PauseTiming();
    fractal_1026();
    state.ResumeTiming();
    // One iteration is all 100 passes, so the reported time is for the hundred, not for a single
    // pass.
    erode_landscape(100);
    benchmark::DoNotOptimize(elevation_row(512)[512]);
  }
  restore();
}
BENCHMARK(BM_Erode100Passes1026)->Unit(benchmark::kMillisecond);
