// Band and cliff classes: altitude quarters, slope bands, strata layers, roughness and jitter of band edges.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/color_classes.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/slope_degrees.h"
#include "engine/core/wrap.h"
#include "engine/core/vectors.h"


uint8_t strata_bands[256];
int16_t class_band_elevation[256];

void reset_color_class_settings() {
  const TerrainSettings start;
  terrain_settings.cliffs_enabled = start.cliffs_enabled;
  terrain_settings.cliff_mode = start.cliff_mode;
  terrain_settings.cliff_angle = start.cliff_angle;
  terrain_settings.cliff_band_width = start.cliff_band_width;
  terrain_settings.strata_normal_x = start.strata_normal_x;
  terrain_settings.strata_normal_y = start.strata_normal_y;
  terrain_settings.strata_normal_z = start.strata_normal_z;
  terrain_settings.strata_thickness = start.strata_thickness;
  terrain_settings.strata_warp = start.strata_warp;
  terrain_settings.roughness_enabled = start.roughness_enabled;
  terrain_settings.roughness_weight = start.roughness_weight;
  terrain_settings.roughness_radius = start.roughness_radius;
}

namespace {
// The quarter offset * 4 / span (64-bit, truncated; a span of 0 counts as 1) of a band, held to 0..3: a class
// depends on nothing more. With a positive span the quotient is below k (k = 1, 2, 3) exactly when offset * 4
// is below k * span, so the quarter comes from comparisons: saves a 64-bit division per shaded triangle.
int64_t band_quarter_held(int64_t offset, int64_t span) {
  const int64_t x = offset * 4;
  if (span > 0) return x < span ? 0 : x < 2 * span ? 1 : x < 3 * span ? 2 : 3;
  return std::clamp<int64_t>(x / (span == 0 ? 1 : span), 0, 3);
}
}  // namespace

int32_t tree_class(int32_t e) {
  return kClassTree1 + static_cast<int32_t>(band_quarter_held(int64_t{e} - landscape_view.base_level, int64_t{terrain_settings.tree_line} - landscape_view.base_level));
}

int32_t bare_class(int32_t e) {
  return kClassBare1 + static_cast<int32_t>(band_quarter_held(int64_t{e} - terrain_settings.tree_line, int64_t{terrain_settings.snow_line} - terrain_settings.tree_line));
}

int32_t snow_class(int32_t e) {
  return kClassSnow1 + 3 - static_cast<int32_t>(band_quarter_held(int64_t{landscape_view.max_elevation} - e, int64_t{landscape_view.max_elevation} - terrain_settings.snow_line));
}

void compute_altitude_quartiles() {
  for (auto& v : class_band_elevation) v = -32768;
  const auto fill = [](int32_t first, int32_t low, int32_t high) {
    const int32_t d = high - low;
    for (int32_t i = 0; i < 4; ++i) class_band_elevation[first + i] = wrap16(low + d * (2 * i + 1) / 8);
  };
  fill(kClassTree1, landscape_view.base_level, terrain_settings.tree_line);
  fill(kClassBare1, terrain_settings.tree_line, terrain_settings.snow_line);
  fill(kClassSnow1, terrain_settings.snow_line, landscape_view.max_elevation);
}

int16_t class_mean_elevation(int32_t c) {
  if ((c >= 56 && c <= 59) || (c >= 38 && c <= 45)) return class_band_elevation[c];
  return -32768;
}

int32_t cliff_class_by_angle(int32_t a) {
  // In 64 bits: the band edges of any angle and band width stay exact.
  const int64_t w = terrain_settings.cliff_band_width;
  const int64_t angle = terrain_settings.cliff_angle;
  if (a > angle + 3 * w) return 49;
  if (a > angle + 2 * w) return 48;
  if (a > angle + w) return 47;
  return 46;
}

int32_t strata_class(float x, float y, float z, int32_t j) {
  const double thickness = terrain_settings.strata_thickness == 0 ? 1.0 : static_cast<double>(terrain_settings.strata_thickness);
  const float plane = x * terrain_settings.strata_normal_x + y * terrain_settings.strata_normal_y + z * terrain_settings.strata_normal_z + static_cast<float>(j);
  const int32_t k = trunc_to_i32(plane * 4.0 / thickness);
  return strata_bands[static_cast<uint32_t>(k) & 255];
}

void build_strata_bands() {
  random_seed(1324354);
  int32_t i = 0;
  while (i < 256) {
    const int32_t n = std::abs(random8()) % 6;
    const int32_t c = (random8() & 3) + kClassCliff1;
    for (int32_t k = i; k < i + n && k < 256; ++k) strata_bands[k] = static_cast<uint8_t>(c);
    i += n;
  }
}

void set_cliff_angle(int32_t a) {
  terrain_settings.cliff_angle = a;
  // In 64 bits: an angle from a damaged file may be any 32-bit value.
  const int64_t w = (int64_t{67} - a) / 3;
  terrain_settings.cliff_band_width = w < 1 ? 1 : static_cast<int32_t>(w);
}

void cliffs_on() {
  terrain_settings.cliffs_enabled = 1;
  build_strata_bands();
}

void cliffs_off() {
  terrain_settings.cliffs_enabled = 0;
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}

void roughness_on() {
  terrain_settings.roughness_enabled = 1;
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}

void roughness_off() {
  terrain_settings.roughness_enabled = 0;
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}

namespace {
// The reach of a roughness radius in samples along each axis, the sum of the sample spacings and the divisor
// that cell_roughness takes: the same for every sample of a walk or a colouring pass, so they are kept while the
// radius, the radius setting and the spacings stay the same. Saves two float divisions per call.
struct RoughnessReach {
  bool known = false;
  int32_t radius = 0, radius_setting = 0;
  uint32_t spacing_x_bits = 0, spacing_y_bits = 0;  // the spacings kept by their bits: the same bits, the same reach
  int64_t dc = 0, dr = 0;  // the reach's magnitude: a negative radius reaches as far the other way
  float spacing_sum = 0.0f, divisor = 1.0f;
};

const RoughnessReach& roughness_reach(int32_t radius) {
  thread_local RoughnessReach reach;
  const uint32_t sx = std::bit_cast<uint32_t>(grid_spacing_x), sy = std::bit_cast<uint32_t>(grid_spacing_y);
  if (!reach.known || reach.radius != radius || reach.radius_setting != terrain_settings.roughness_radius ||
      reach.spacing_x_bits != sx || reach.spacing_y_bits != sy) {
    reach.known = true;
    reach.radius = radius;
    reach.radius_setting = terrain_settings.roughness_radius;
    reach.spacing_x_bits = sx;
    reach.spacing_y_bits = sy;
    // The neighbours sum alike on either side, so a negative radius (the Terrain panel's field or a file may give
    // one) takes the same reach as its magnitude; in 64 bits, where the most negative whole number has one.
    reach.dc = std::abs(int64_t{trunc_to_i32(static_cast<float>(radius) / grid_spacing_x)});
    reach.dr = std::abs(int64_t{trunc_to_i32(static_cast<float>(radius) / grid_spacing_y)});
    reach.spacing_sum = grid_spacing_x + grid_spacing_y;
    // A radius setting of 0 would divide by zero; it counts as 1.
    reach.divisor = terrain_settings.roughness_radius == 0 ? 1.0f
                                                          : static_cast<float>(terrain_settings.roughness_radius);
  }
  return reach;
}
}  // namespace

namespace {
// The roughness of a sample whose neighbours' differences from it sum to s.
inline int32_t roughness_of_sum(int32_t s, const RoughnessReach& reach) {
  // Every neighbour level with the sample: 0 times anything truncates to 0 (a NaN too), so the sum's scaling and
  // its division are left out.
  if (s == 0) return 0;
  int64_t t = trunc_to_i32(static_cast<float>(s) * reach.spacing_sum / reach.divisor);
  t = t * (int64_t{landscape_view.max_elevation} - landscape_view.base_level) / 128;
  // The weight may be any whole number (the Terrain panel's field, a file): the product, divided by 2048 and
  // rounded down as the shift would, is exact in a double for any sensible weight and is held to kMaxRoughness,
  // so that the corners' terms of a split quad add up in 32 bits.
  // Where t fits 32 bits the product is exact in 64 and the shift rounds down as the division does: the same term
  // without a division, for every sample of a usual landscape.
  if (t >= INT32_MIN && t <= INT32_MAX) {
    const int64_t shifted = (t * terrain_settings.roughness_weight) >> 11;
    return static_cast<int32_t>(std::clamp<int64_t>(shifted, -kMaxRoughness, kMaxRoughness));
  }
  const double term = std::floor(static_cast<double>(t) * terrain_settings.roughness_weight / 2048.0);
  return static_cast<int32_t>(std::clamp(term, -static_cast<double>(kMaxRoughness), static_cast<double>(kMaxRoughness)));
}

// A neighbour's part of the sum: its difference from the sample, nothing for a sample without data.
inline int32_t difference_from(int32_t e, int32_t n) { return n != -32768 ? e - n : 0; }
}  // namespace

int32_t cell_roughness(int32_t col, int32_t row, int32_t radius) {
  if (!terrain_settings.roughness_enabled) return 0;
  const RoughnessReach& reach = roughness_reach(radius);
  // In 64 bits: a tiny sample spacing makes the reach huge; both ends stay on the landscape.
  const int32_t c0 = static_cast<int32_t>(std::max<int64_t>(col - reach.dc, 0));
  const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(col + reach.dc, land_width));
  const int32_t r0 = static_cast<int32_t>(std::max<int64_t>(row - reach.dr, 0));
  const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(row + reach.dr, land_height));
  const int32_t e = elevation_row(row)[col];
  const int32_t cols[3] = {c0, col, c1};
  const int32_t rows[3] = {r0, row, r1};
  int32_t s = 0;
  for (int32_t ri = 0; ri < 3; ++ri)
    for (int32_t ci = 0; ci < 3; ++ci) {
      if (ri == 1 && ci == 1) continue;
      s += difference_from(e, elevation_row(rows[ri])[cols[ci]]);
    }
  return roughness_of_sum(s, reach);
}

void row_roughness(int32_t row, int32_t step, int32_t count, int32_t radius, int32_t* out) {
  if (!terrain_settings.roughness_enabled) {
    std::fill(out, out + count, 0);
    return;
  }
  const RoughnessReach& reach = roughness_reach(radius);
  const int64_t dc = reach.dc;
  const int32_t r0 = static_cast<int32_t>(std::max<int64_t>(int64_t{row} - reach.dr, 0));
  const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(int64_t{row} + reach.dr, land_height));
  const int16_t* above = elevation_row(r0);
  const int16_t* here = elevation_row(row);
  const int16_t* below = elevation_row(r1);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t col = i * step;
    // Samples whose reach runs off the grid's sides take the clamped sides, as cell_roughness does.
    if (col - dc < 0 || col + dc > land_width) {
      out[i] = cell_roughness(col, row, radius);
      continue;
    }
    const int32_t l = col - static_cast<int32_t>(dc), r = col + static_cast<int32_t>(dc);
    const int32_t e = here[col];
    const int32_t s = difference_from(e, above[l]) + difference_from(e, above[col]) + difference_from(e, above[r]) +
                      difference_from(e, here[l]) + difference_from(e, here[r]) + difference_from(e, below[l]) +
                      difference_from(e, below[col]) + difference_from(e, below[r]);
    out[i] = roughness_of_sum(s, reach);
  }
}

int32_t cell_jitter(int32_t col, int32_t row) { return cell_jitter_from_hash(random_at2(col, row)); }

int32_t cell_jitter_from_hash(int32_t hash) {
  return static_cast<int32_t>(int64_t{hash & 255} * terrain_settings.strata_warp / 1024);
}

int32_t face_slope_angle(const Vec3f& a, const Vec3f& b, Vec3f* n) {
  n->x = static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y);
  n->y = static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z);
  n->z = static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
  vec3_normalize(n);
  return slope_degrees(n->z);
}
