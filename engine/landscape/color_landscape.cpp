// Colouring the landscape: altitude classes by band with roughness and jitter, then cliff classes by slope.
#include "engine/landscape/color_landscape.h"

#include <cstdint>
#include <vector>

#include "engine/core/color_classes.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/wrap.h"
#include "engine/host/thread_end.h"
#include "engine/host/worker_threads.h"
#include "engine/ui/polled_rows.h"
#include "engine/ui/status.h"
#include "engine/core/vectors.h"
#include "engine/landscape/tree_scatter.h"

namespace {
bool kept_class(uint8_t c) { return (c >= kClassBeach && c <= kClassWater5) || (c >= kClassRoad1 && c <= kClassRoad4); }

// The slope face_slope_angle gives the face spanned by (sx, 0, a) and (0, sy, b), for rises a and b between two
// samples. A rise's sign changes only the sign of one side of the face's normal, never its length or its height,
// so the slope depends on the rises' sizes alone; the table holds it for sizes below kSide, filled once per pass on
// every worker, and larger rises are worked out as before. Kept from pass to pass.
class FaceSlopes {
 public:
  void build(float sx, float sy) {
    sx_ = sx;
    sy_ = sy;
    slopes_.resize(static_cast<size_t>(kSide) * kSide);
    parallel_rows(kSide, [&](int32_t first, int32_t end) {
      for (int32_t a = first; a < end; ++a)
        for (int32_t b = 0; b < kSide; ++b) slopes_[static_cast<size_t>(a) * kSide + static_cast<size_t>(b)] =
            static_cast<uint8_t>(worked_out(a, b));
    });
  }
  int32_t of(int32_t a, int32_t b) const {
    const uint32_t ua = static_cast<uint32_t>(a < 0 ? -a : a), ub = static_cast<uint32_t>(b < 0 ? -b : b);
    if (ua < kSide && ub < kSide) return slopes_[static_cast<size_t>(ua) * kSide + ub];
    return worked_out(a, b);
  }

 private:
  static constexpr int32_t kSide = 256;
  int32_t worked_out(int32_t a, int32_t b) const {
    Vec3f n;
    return face_slope_angle(Vec3f{sx_, 0.0f, static_cast<float>(a)}, Vec3f{0.0f, sy_, static_cast<float>(b)}, &n);
  }
  float sx_ = 0.0f, sy_ = 0.0f;
  std::vector<uint8_t> slopes_;
};

FaceSlopes& face_slopes() {
  static FaceSlopes table;
  return table;
}
}  // namespace

namespace {
// Each row's roughness, worked out for the whole row at once, on the thread colouring it.
constinit thread_local ThreadOwned<std::vector<int32_t>> owned_roughness;
}  // namespace


int32_t color_landscape() {
  if (derived_data.colors_done_step <= render_settings.grid_step) return 1;
  random_seed(static_cast<uint32_t>(terrain_settings.fractal_seed));
  const int32_t s = render_settings.grid_step > 0 ? render_settings.grid_step : 1;
  const int32_t last_col = land_width / s * s;
  const int32_t last_row = land_height / s * s;
  const int16_t jitter = wrap16(int32_t{(landscape_view.max_elevation - landscape_view.base_level) >> 7});
  const int32_t rows = last_row / s + 1;
  // Each sample coloured anew takes one rand_amplitude_i16 (three draws) in row order; kept samples take none.
  // Counting them first tells where the stream stands at the start of every row, so the rows may be coloured
  // on any thread in any order. (A sample's colouring changes no other sample's kept class.)
  std::vector<uint64_t> draws_before(static_cast<size_t>(rows) + 1, 0);
  parallel_rows(rows, [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      const CoverCell* cover = cover_row(i * s);
      uint64_t n = 0;
      for (int32_t col = 0; col <= last_col; col += s) n += kept_class(cover[col].color_class) ? 0 : 3;
      draws_before[static_cast<size_t>(i) + 1] = n;
    }
  }, rows_worth_a_worker(last_col / s + 1));
  for (size_t i = 1; i < draws_before.size(); ++i) draws_before[i] += draws_before[i - 1];
  const uint32_t stream_start = random8_state;
  // Each row's tree candidates are found as soon as its classes are made, while the row is at hand.
  const bool trees = tree_candidates_begin();
  int32_t rows_done = 0;
  const int32_t result = parallel_rows_polled(
      rows, [&](int32_t first) { show_progress("Color", first * s, last_row > 0 ? last_row : 1); },
      [&](int32_t first, int32_t end) {
        random8_state = random_stream_after(stream_start, draws_before[static_cast<size_t>(first)]);
        // Each row's roughness, worked out for the whole row at once.
        const int32_t columns = last_col / s + 1;
        std::vector<int32_t>& roughness = owned_roughness.get();
        roughness.resize(static_cast<size_t>(columns));
        for (int32_t i = first; i < end; ++i) {
          const int32_t row = i * s;
          const int16_t* e = elevation_row(row);
          CoverCell* cover = cover_row(row);
          row_roughness(row, s, columns, terrain_settings.roughness_radius, roughness.data());
          for (int32_t col = 0; col <= last_col; col += s) {
            if (kept_class(cover[col].color_class)) continue;
            const int32_t r = roughness[static_cast<size_t>(col / s)];
            const int32_t v = e[col] + rand_amplitude_i16(jitter);
            int32_t c;
            if (v - r <= terrain_settings.snow_line)
              c = v + r < terrain_settings.tree_line ? tree_class(v + r) : bare_class(v + r);
            else
              c = snow_class(v - r);
            cover[col].color_class = static_cast<uint8_t>(c);
          }
          if (trees) tree_candidates_find_row(i);
        }
      },
      &rows_done);
  // The stream as colouring the rows one after another leaves it; the trees draw on from there.
  random8_state = random_stream_after(stream_start, draws_before[static_cast<size_t>(rows_done)]);
  if (result == -1) return -1;
  if (trees) tree_candidates_place();
  derived_data.colors_done_step = render_settings.grid_step;
  derived_data.landscape_changed = 1;
  return 1;
}

int32_t color_cliffs() {
  if (derived_data.cliffs_done_step <= render_settings.grid_step || terrain_settings.cliffs_enabled == 0) return 1;
  const int32_t s = render_settings.grid_step > 0 ? render_settings.grid_step : 1;
  const int32_t end_col = land_width / s * s;
  const int32_t end_row = land_height / s * s;
  const float sx = static_cast<float>(s) * grid_spacing_x;
  const float sy = static_cast<float>(s) * grid_spacing_y;
  const int32_t rows = end_row / s;
  // A strata cliff hashes its sample's jitter into the 32-bit stream, which then holds what the last such hash
  // left. Each row notes its last strata column (or -1), so that the stream can be left as colouring the rows
  // one after another leaves it, whichever threads coloured them.
  std::vector<int32_t> last_strata(static_cast<size_t>(rows > 0 ? rows : 0), -1);
  FaceSlopes& slopes = face_slopes();
  slopes.build(sx, sy);
  int32_t rows_done = 0;
  const int32_t result = parallel_rows_polled(
      rows, [&](int32_t first) { show_progress("Cliffs", first * s, end_row); },
      [&](int32_t first, int32_t end) {
        for (int32_t i = first; i < end; ++i) {
          const int32_t r = i * s;
          const int16_t* e0 = elevation_row(r);
          const int16_t* e1 = elevation_row(r + s);
          CoverCell* cover = cover_row(r);
          for (int32_t c = 0; c < end_col; c += s) {
            const uint8_t cls = cover[c].color_class;
            if (cls >= kClassWater1 && cls <= kClassWater5) continue;
            // The cell's two faces: the far row's rise along x with the near column's rise along y, and the near
            // row's rise along x with the far column's rise along y.
            const int32_t s1 = slopes.of(e1[c + s] - e1[c], e1[c] - e0[c]);
            const int32_t s2 = slopes.of(e0[c + s] - e0[c], e1[c + s] - e0[c + s]);
            const int32_t slope = s1 > s2 ? s1 : s2;
            if (slope <= terrain_settings.cliff_angle) continue;
            int32_t nc;
            if (terrain_settings.cliff_mode == 1) {
              nc = cliff_class_by_angle(slope);
            } else {
              nc = strata_class(static_cast<float>(c) * grid_spacing_x, static_cast<float>(r) * grid_spacing_y,
                                static_cast<float>(e0[c]), cell_jitter(c, r));
              last_strata[static_cast<size_t>(i)] = c;
            }
            cover[c].color_class = static_cast<uint8_t>(nc);
          }
        }
      },
      &rows_done);
  for (int32_t i = rows_done - 1; i >= 0; --i) {
    if (last_strata[static_cast<size_t>(i)] < 0) continue;
    cell_jitter(last_strata[static_cast<size_t>(i)], i * s);
    break;
  }
  if (result == -1) return -1;
  derived_data.cliffs_done_step = render_settings.grid_step;
  return 1;
}
