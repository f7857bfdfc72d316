// The reshaping tools: rescale, smooth, stretch, Cloudify, mirrors and the zero border, all in place on the elevations.
#include "engine/landscape/reshape.h"

#include <cmath>

#include "engine/landscape/color_landscape.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/core/wrap.h"
#include "engine/landscape/camera.h"
#include "engine/ui/status.h"

namespace {

// Reworks the elevations in place, and the tools differ in what they read while writing. Smoothing
// reads neighbours already changed in the same pass, stretching collects its results in shade_rows
// before copying them back, and the mirrors read from a copy there, so the former content of
// shade_rows is lost. Cloudify and the rescale treat each sample on its own. This check covers the
// tools that need at least one cell each way; the rescale needs only the rows.
bool have_grid() { return elevation_rows != nullptr && land_width >= 1 && land_height >= 1; }

// A neighbour without data counts as the sample itself, so a gap never pulls its surroundings down.
inline int32_t nb(int32_t n, int32_t centre) { return n == kNoDataElevation ? centre : n; }

// Copies every elevation row into shade_rows (the work copy); false when there is no work grid.
bool copy_to_work() {
  if (!shade_rows) return false;
  for (int32_t y = 0; y < grid_height; ++y) copy_u16(elevation_rows[y], shade_rows[y], grid_width);
  return true;
}

inline int16_t* work_row(int32_t y) { return row_of<int16_t>(shade_rows, y); }

}  // namespace

void rescale_vertical() {
  if (!elevation_rows) return;
  // The factor leads from the scale the samples were built with to the wanted one: 3 over 2 turns
  // 100 into 150.
  const float f = landscape_view.vertical_scale / landscape_view.built_vertical_scale;
  // After a scale of 0 there is no factor back (0 divides): the flattened samples stay as they are.
  const bool scalable = std::isfinite(f);
  for (int32_t y = 0; y < grid_height && scalable; ++y) {
    show_progress("Scale", y, grid_height);
    int16_t* e = elevation_row(y);
    for (int32_t x = 0; x < grid_width; ++x) {
      if (e[x] == kNoDataElevation) continue;
      e[x] = wrap16(trunc_to_i32(static_cast<float>(e[x]) * f));
    }
  }
  // Recorded even when the scaling was skipped, so flattened samples then count as built at the
  // new scale. A second call with the same nonzero scale multiplies by 1.
  landscape_view.built_vertical_scale = landscape_view.vertical_scale;
}

void smooth_landscape() {
  if (!have_grid()) return;
  // g and r are the guard column and row just beyond the landscape; the inner loop reads them as
  // neighbours but does not write them.
  const int32_t g = land_width + 1;
  const int32_t r = land_height + 1;
  for (int32_t y = 1; y <= land_height; ++y) {
    show_progress("Smooth ", y, land_height);
    // This row was already smoothed when y is above 1, as was the sample to the left when x is
    // above 1; the right and lower neighbours still hold old values.
    const int16_t* up = elevation_row(y - 1);
    int16_t* e = elevation_row(y);
    const int16_t* down = elevation_row(y + 1);
    for (int32_t x = 1; x <= land_width; ++x) {
      const int32_t c = e[x];
      if (c == kNoDataElevation) continue;
      // The weights add up to 24, and the 12 is half of that, for rounding. A sample of 100 among
      // neighbours of 100, with one side neighbour of 124, gives 2460 / 24 = 102.
      const int32_t sum = 12 * c + 2 * (nb(e[x - 1], c) + nb(e[x + 1], c) + nb(up[x], c) + nb(down[x], c)) +
                          nb(up[x - 1], c) + nb(up[x + 1], c) + nb(down[x - 1], c) + nb(down[x + 1], c) + 12;
      e[x] = wrap16(sum / 24);
    }
  }
  // Four-sample means along the left border and the right guard column.
  auto mean4 = [](int16_t* target, int32_t a, int32_t b, int32_t c) {
    const int32_t t = *target;
    if (t == kNoDataElevation) return;
    *target = wrap16((t + nb(a, t) + nb(b, t) + nb(c, t)) / 4);
  };
  // The border lines follow the inner pass because each takes in its smoothed inner neighbour.
  for (int32_t y = 1; y <= land_height; ++y) {
    mean4(&elevation_row(y)[0], elevation_row(y - 1)[0], elevation_row(y)[1], elevation_row(y + 1)[0]);
    mean4(&elevation_row(y)[g], elevation_row(y - 1)[g], elevation_row(y)[g - 1], elevation_row(y + 1)[g]);
  }
  for (int32_t x = 1; x <= land_width; ++x) {
    int16_t* top = elevation_row(0);
    mean4(&top[x], top[x - 1], elevation_row(1)[x], top[x + 1]);
    int16_t* bottom = elevation_row(r);
    mean4(&bottom[x], bottom[x - 1], elevation_row(r - 1)[x], bottom[x + 1]);
  }
  auto mean3 = [](int16_t* target, int32_t a, int32_t b) {
    const int32_t t = *target;
    if (t == kNoDataElevation) return;
    *target = wrap16((t + nb(a, t) + nb(b, t)) / 3);
  };
  // A corner has only two direct neighbours, both border samples, so the corners wait until the
  // lines above are done.
  mean3(&elevation_row(0)[0], elevation_row(1)[0], elevation_row(0)[1]);
  mean3(&elevation_row(r)[0], elevation_row(r - 1)[0], elevation_row(r)[1]);
  mean3(&elevation_row(0)[g], elevation_row(0)[g - 1], elevation_row(1)[g]);
  mean3(&elevation_row(r)[g], elevation_row(r)[g - 1], elevation_row(r - 1)[g]);
}

void stretch_landscape() {
  show_status("Stretch ");
  if (!have_grid() || !copy_to_work()) return;
  // In 64 bits: a script or a file may give any feature size.
  const int64_t d = 4 * int64_t{terrain_settings.feature_size};
  // A feature size of 0 has no radius to measure roughness at: the landscape stays as it is.
  if (d != 0) {
    // The radius is in ground units: feature size 2 gives d = 8, and at spacing 30 a radius of
    // 240.
    const int32_t radius = trunc_to_i32(static_cast<float>(d) * grid_spacing_x);
    for (int32_t y = 0; y < grid_height; ++y) {
      const int16_t* e = elevation_row(y);
      int16_t* w = work_row(y);
      for (int32_t x = 0; x < grid_width; ++x) {
        if (e[x] == kNoDataElevation) continue;
        // Results go to the work copy, so the elevations stay unchanged until the last cell is
        // measured. A roughness of 40 with d = 8 adds 5. Skipped samples already have their marker
        // in the copy.
        w[x] = wrap16(e[x] + cell_roughness(x, y, radius) / d);
      }
    }
  }
  for (int32_t y = 0; y < grid_height; ++y) copy_u16(shade_rows[y], elevation_rows[y], grid_width);
}

void cloudify() {
  show_status("Cloudify");
  if (!have_grid()) return;
  // The scan comes first because the range below is taken from landscape_view.
  scan_elevation_range();
  const float range = static_cast<float>(landscape_view.max_elevation - landscape_view.base_level);
  for (int32_t y = 0; y < grid_height; ++y) {
    int16_t* e = elevation_row(y);
    for (int32_t x = 0; x < grid_width; ++x) {
      const int32_t rel = int32_t{e[x]} - landscape_view.base_level;
      // Samples at or below the base level become 0, and so does everything when the range is not
      // positive, which also keeps the division below from dividing by 0.
      if (rel <= 0 || !(range > 0.0f)) {
        e[x] = 0;
        continue;
      }
      const float q = static_cast<float>(rel) / range;
      // The fourth root lifts low ground most and leaves the top at the full range: with range
      // 1600, a relative height of 100 gives 0.0625, root 0.5 and so 800. The result counts from
      // 0, as base_level is not added back.
      e[x] = wrap16(trunc_to_i32(static_cast<double>(range) * std::sqrt(std::sqrt(static_cast<double>(q)))));
    }
  }
  mark_derived_stale();
}

void flip_rows() {
  show_status("Flip Vertical");
  if (!have_grid() || !copy_to_work()) return;
  for (int32_t y = 0; y <= land_height; ++y) {
    // Reading from the copy matters because the upper half is overwritten before the lower half
    // needs it. With 256 cells row 0 takes row 256 and row 128 keeps its place.
    const int16_t* src = work_row(land_height - y);
    int16_t* e = elevation_row(y);
    for (int32_t x = 0; x <= land_width; ++x) e[x] = src[x];
  }
  mark_derived_stale();
}

void flip_columns() {
  show_status("Flip Vertical");
  if (!have_grid() || !copy_to_work()) return;
  for (int32_t y = 0; y <= land_height; ++y) {
    const int16_t* src = work_row(y);
    int16_t* e = elevation_row(y);
    // Both ends count, so with 256 cells column 0 takes column 256 and column 128 stays.
    for (int32_t x = 0; x <= land_width; ++x) e[x] = src[land_width - x];
  }
  mark_derived_stale();
}

void zero_grid_border() {
  if (!have_grid()) return;
  // The lines at 0 and at land_width or land_height are cleared; the guards one step further keep
  // their values.
  for (int32_t y = 0; y <= land_height; ++y) {
    elevation_row(y)[0] = 0;
    elevation_row(y)[land_width] = 0;
  }
  for (int32_t x = 0; x <= land_width; ++x) {
    elevation_row(0)[x] = 0;
    elevation_row(land_height)[x] = 0;
  }
}
