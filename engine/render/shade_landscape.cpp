// Per-sample light levels of the landscape and the terrain's cast shadow, found by marching towards the sun.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/ui/polled_rows.h"
#include "engine/ui/status.h"
#include "engine/render/lighting.h"
#include "engine/render/shadow_field.h"

ShadowRay shadow_ray = {};

namespace {

void rebuild_shadow_ray() {
  const float ax = std::fabs(light_state.light_x);
  const float ay = std::fabs(light_state.light_y);
  ShadowRay& r = shadow_ray;
  if (ay <= ax) {
    r.step_x = light_state.light_x >= 0.0f ? 1.0f : -1.0f;
    r.step_y = (light_state.light_y / ax) * grid_spacing_x / grid_spacing_y;
    r.step_z = (light_state.light_z / ax) * grid_spacing_x;
  } else {
    r.step_y = light_state.light_y >= 0.0f ? 1.0f : -1.0f;
    r.step_x = (light_state.light_x / ay) * grid_spacing_y / grid_spacing_x;
    r.step_z = (light_state.light_z / ay) * grid_spacing_y;
  }
  const float s = static_cast<float>(render_settings.grid_step);
  r.step_x *= s;
  r.step_y *= s;
  r.step_z *= s;
  // A sun straight overhead or a zero spacing gives infinite or undefined steps; the checked
  // conversion turns them into the nearest limit (or 0), which ends the ray at its first step.
  r.step_x1024 = trunc_to_i32(static_cast<double>(r.step_x) * 1024.0);
  r.step_y1024 = trunc_to_i32(static_cast<double>(r.step_y) * 1024.0);
  r.step_z1024 = trunc_to_i32(static_cast<double>(r.step_z) * 1024.0);
}

// Light levels by gradient: within one shading run a level depends only on (gx, gy) and whether the
// sample is in shadow, and the same gradients recur all over a landscape, so each is computed once per thread
// and run. Each thread keeps its cache from piece to piece of the run's rows, and empties it when a new run starts.
class LevelCache {
 public:
  // Ready for run `run` with spacing term d: emptied unless it already serves that run.
  explicit LevelCache(int32_t d) : d_(d) {}
  int32_t level(int32_t gx, int32_t gy, int32_t shadow) {
    // Gradients are differences of 16-bit elevations over at least one sample: 18 bits each hold them.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(gx)) & kField) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(gy)) & kField) << 18 |
                         static_cast<uint64_t>(shadow != 0) << 36 | kValid;
    const uint32_t h = (static_cast<uint32_t>(gx) * 0x9E3779B1u ^ static_cast<uint32_t>(gy) * 0x85EBCA77u ^
                        static_cast<uint32_t>(shadow) * 0xC2B2AE3Du) >> (32 - kBits);
    uint64_t& e = entries_[h];
    if ((e & kKeyMask) == key) return static_cast<int32_t>(e >> kLevelShift);
    const int32_t v = shadow ? light_intensity_secondary(d_, 0, gx, 0, d_, gy) : light_intensity(d_, 0, gx, 0, d_, gy);
    e = key | static_cast<uint64_t>(v) << kLevelShift;
    return v;
  }

 private:
  // Large enough to hold most of the gradients of a rough landscape's rows: on a 1024-sample fractal a quarter of
  // the size took 6% more of the pass's work, four times the size 2% less for four times the memory on every thread.
  static constexpr int kBits = 14;
  // An entry: the gradients (18 bits each), the shadow bit, a bit that says it is filled, and the level (0 to 255).
  static constexpr uint64_t kField = (uint64_t{1} << 18) - 1;
  static constexpr uint64_t kValid = uint64_t{1} << 37;
  static constexpr uint64_t kKeyMask = (uint64_t{1} << 38) - 1;
  static constexpr int kLevelShift = 40;
  int32_t d_ = 0;
  uint64_t entries_[1 << kBits] = {};
};

// The caches of one shading pass: a piece of rows takes one that no other piece is using, and hands it back when
// done, so that the caches of a pass are about as many as the threads working on it. They are given back with the
// pass: held through the frame they were most of a megabyte on 8 workers.
class LevelCaches {
 public:
  explicit LevelCaches(int32_t d) : d_(d) {}
  std::unique_ptr<LevelCache> take() {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!free_.empty()) {
        std::unique_ptr<LevelCache> c = std::move(free_.back());
        free_.pop_back();
        return c;
      }
    }
    return std::make_unique<LevelCache>(d_);
  }
  void give_back(std::unique_ptr<LevelCache> c) {
    std::lock_guard<std::mutex> lock(m_);
    free_.push_back(std::move(c));
  }

 private:
  const int32_t d_;
  std::mutex m_;
  std::vector<std::unique_ptr<LevelCache>> free_;  // guarded by m_
};

// Marches from sample (row, col) towards the sun in the fixed-point steps of shadow_ray.
int32_t march_shadow_ray(int32_t row, int32_t col) {
  const int64_t sx = shadow_ray.step_x1024, sy = shadow_ray.step_y1024, sz = shadow_ray.step_z1024;
  // The dominant step is always at least one cell, so the ray leaves the grid in a bounded number of steps.
  if (sx == 0 && sy == 0) return 0;
  const int64_t x_end = static_cast<int64_t>(land_width) * 1024;
  const int64_t y_end = static_cast<int64_t>(land_height) * 1024;
  const int64_t z_top = static_cast<int64_t>(landscape_view.max_elevation) * 1024;
  const double z_start = (static_cast<double>(elevation_row(row)[col]) + shadow_ray.step_z / 2.0f) * 1024.0;
  // A start already above the top (or undefined, from an infinite step) ends the ray as lit.
  if (!(z_start < static_cast<double>(z_top))) return 0;
  int64_t x = static_cast<int64_t>(col) * 1024;
  int64_t y = static_cast<int64_t>(row) * 1024;
  int64_t z = trunc_to_i64(z_start);
  // A sun far below the horizon gives a ray that sinks by more than any elevation span per step (without
  // limit as the sun goes straight down). Below kFloor every elevation lies above the ray, so holding the
  // height and the sinking step at that depth changes no outcome and keeps the sums inside 64 bits.
  constexpr int64_t kFloor = -(int64_t{1} << 26);
  if (z < kFloor) z = kFloor;
  const int64_t sz_kept = sz < kFloor ? kFloor : sz;
  for (;;) {
    x += sx;
    y += sy;
    z += sz_kept;
    if (z < kFloor) z = kFloor;
    if (x < 0 || x > x_end || y < 0 || y > y_end || z >= z_top) return 0;
    const int64_t h = z / 1024;
    if (static_cast<int64_t>(elevation_row(static_cast<int32_t>(y >> 10))[x >> 10]) > h) return 1;
  }
}

}  // namespace

int32_t cast_shadow_cell(int32_t row, int32_t col) {
  if (light_state.sun_declination >= 85.0f) return 0;
  if (light_state.light_tables_stale) {
    rebuild_shadow_ray();
    light_state.light_tables_stale = 0;
  }
  return march_shadow_ray(row, col);
}

namespace {
// The shading's field of shadows, kept from pass to pass so that its memory is not mapped and touched anew each
// time.
ShadowField& shadow_field() {
  static ShadowField field;
  return field;
}
}  // namespace

int32_t shade_landscape() {
  if (derived_data.shades_done_step <= render_settings.grid_step) return 1;
  light_state.light_x256 = trunc_to_i32(static_cast<double>(light_state.light_x) * 256.0);
  light_state.light_y256 = trunc_to_i32(static_cast<double>(light_state.light_y) * 256.0);
  light_state.light_z256 = trunc_to_i32(static_cast<double>(light_state.light_z) * 256.0);
  light_state.light_tables_stale = 1;
  random_seed(static_cast<uint32_t>(terrain_settings.fractal_seed));

  const int32_t s = render_settings.grid_step > 0 ? render_settings.grid_step : 1;
  const int32_t d = trunc_to_i32(2.0 * static_cast<double>(grid_spacing_x));
  // The ray is set up here, once, as the first sample's march would set it up: the rows are shaded on several
  // threads, which then only read it.
  const bool shadows = render_settings.shadows_enabled && light_state.sun_declination < 85.0f;
  if (shadows && light_state.light_tables_stale) {
    rebuild_shadow_ray();
    light_state.light_tables_stale = 0;
  }
  // Rays the field serves take it; the others march.
  ShadowField& field = shadow_field();
  const bool fielded = shadows && field.build(shadow_ray, landscape_view.max_elevation);
  // The last sample a difference may use: at coarse steps col + s can pass the row's end.
  const int32_t last_col = land_width;
  const int32_t rows = (land_height + s - 1) / s, columns = (land_width + s - 1) / s;
  // Each sample of a rough light takes one rand_amplitude (three draws), in row order: a row starts where the
  // stream stands after the rows before it, so the rows may be shaded on any thread in any order.
  const uint32_t stream_start = random8_state;
  const uint64_t draws_per_row = render_settings.light_roughness != 0 ? 3 * static_cast<uint64_t>(columns) : 0;
  int32_t rows_done = 0;
  LevelCaches caches(d);
  const int32_t result = parallel_rows_polled(
      rows,
      [&](int32_t first) { show_progress("Shade", first * s, land_height); },
      [&](int32_t first, int32_t end) {
        random8_state = random_stream_after(stream_start, draws_per_row * static_cast<uint64_t>(first));
        std::unique_ptr<LevelCache> taken = caches.take();
        LevelCache* const cache = taken.get();
        for (int32_t i = first; i < end; ++i) {
          const int32_t row = i * s;
          const int32_t next = row + s < grid_height ? row + s : row;
          const int32_t prev = row - s >= 0 ? row - s : row;
          const int16_t* e = elevation_row(row);
          const int16_t* en = elevation_row(next);
          const int16_t* ep = elevation_row(prev);
          uint16_t* out = shade_row(row);
          for (int32_t col = 0; col < land_width; col += s) {
            const int32_t shadow = !shadows ? 0 : fielded ? field.shadowed(row, col) : march_shadow_ray(row, col);
            int32_t right = col + s;
            int32_t gx;
            if (right <= last_col) {
              gx = col - s < 0 ? (e[right] - e[col]) / s : (e[right] - e[col - s]) / (2 * s);
            } else {
              // Near the row's end at coarse steps: the difference towards the row's last sample.
              right = last_col;
              const int32_t left = col - s < 0 ? col : col - s;
              gx = right > left ? (e[right] - e[left]) / (right - left) : 0;
            }
            const int32_t gy = (en[col] - ep[col]) / (2 * s);
            int32_t level = cache->level(gx, gy, shadow);
            if (render_settings.light_roughness != 0) level += rand_amplitude(render_settings.light_roughness) >> 4;
            level = clamp_i32(level, 0, 255);
            if (shadow) level |= kShadeTerrainShadow;
            out[col] = static_cast<uint16_t>(level);
          }
        }
        caches.give_back(std::move(taken));
      },
      &rows_done);
  // The stream as shading the rows one after another leaves it.
  random8_state = random_stream_after(stream_start, draws_per_row * static_cast<uint64_t>(rows_done));
  if (result == -1) return -1;
  // Guard samples repeat the last computed column and row.
  for (int32_t row = 0; row <= land_height; ++row) shade_row(row)[land_width] = shade_row(row)[land_width - 1];
  for (int32_t col = 0; col <= land_width; ++col) shade_row(land_height)[col] = shade_row(land_height - 1)[col];

  set_flat_intensity();
  derived_data.shades_done_step = render_settings.grid_step;
  return 1;
}
