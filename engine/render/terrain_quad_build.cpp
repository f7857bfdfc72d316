// Building the quad of one grid cell: its four corner records, its size, splitting weight and texture level.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/landscape/camera.h"
#include "engine/core/color_classes.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/wrap.h"
#include "engine/host/thread_end.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/haze.h"
#include "engine/render/lighting.h"
#include "engine/render/terrain_quad.h"
#include "engine/render/terrain_quad_leaf.h"
#include "engine/render/quad_shading.h"
#include "engine/raster/view_transform.h"
#include "engine/render/visibility.h"
#include "engine/scene/texture_slots.h"
#include "engine/landscape/cell_max_elevation.h"

namespace {

constexpr int16_t kNoData = -32768;

// Fills the corner record of sample (c, r).
void fill_corner(QuadVertex* v, int32_t c, int32_t r) {
  const CoverCell cover = cover_row(r)[c];
  const int32_t k = cover.color_class;
  const int32_t e = elevation_row(r)[c];
  const int32_t rough = class_attributes[k].roughness;

  // The sample's hash serves the seed, one texture jitter and the strata jitter: hashed once, it saves two
  // hashes (four integer divisions) per fill. The stream is put back afterwards as the last hash left it.
  v->seed = random_at2(c, r);
  const uint32_t random32_after_hash = random32_state;
  v->roughness_scale = static_cast<float>(rough) / 100.0f;
  // Without horizontal movement the jitter is 0: its two divisions and calls are left out.
  const float jx =
      horizontal_deform ? horizontal_jitter(static_cast<float>(v->seed / 1.029384756), grid_spacing_x) : 0.0f;
  const float jy =
      horizontal_deform ? horizontal_jitter(static_cast<float>(v->seed / 6.574839201), grid_spacing_y) : 0.0f;
  v->x = static_cast<float>(c) * grid_spacing_x + jx * static_cast<float>(rough) / 100.0f;
  v->y = static_cast<float>(r) * grid_spacing_y + jy * static_cast<float>(rough) / 100.0f;
  v->z = static_cast<float>(e);
  v->tu = texture_jitter_from_hash(v->seed);
  v->tv = texture_coord_jitter(r, c);

  // Haze and distance at the sample itself, without the jitter.
  camera_distance_haze(static_cast<float>(c) * grid_spacing_x, static_cast<float>(r) * grid_spacing_y,
                       static_cast<float>(e));
  v->distance = point_distance;
  v->haze = haze_factor;

  const uint16_t shade = shade_rows ? shade_row(r)[c] : 0;
  v->tree_shadow = (shade & kShadeObjectShadow) ? 96 : 0;
  v->cast_shadow = (shade & kShadeTerrainShadow) ? 16 + (random8_from(static_cast<uint32_t>(v->seed)) & 15) : 0;

  v->road_marker = (k >= kClassRoad1 && k <= kClassRoad4) ? -30100 : -29900;
  const int32_t h = v->seed;
  if (k >= kClassWater1 && k <= kClassWater5) {
    v->water_marker = -30100 - (h & 255);
  } else if (k == kClassBeach) {
    v->water_marker = -30020 - (h & 15);
  } else {
    v->water_marker = (h & 511) - 29900;
  }

  // The corner's own draws from here on.
  random8_from(static_cast<uint32_t>(v->seed));
  const int32_t band = class_mean_elevation(k);
  if (band == kNoData) {
    v->color_elevation = e + (rand_amplitude_i16(wrap16(landscape_view.max_elevation - landscape_view.base_level)) >> 7);
  } else {
    v->color_elevation = band;
  }
  v->roughness = cell_roughness(c, r, terrain_settings.roughness_radius);
  v->jitter = cell_jitter_from_hash(v->seed);
  random32_state = random32_after_hash;
  v->red = color_table[k].red;
  v->green = color_table[k].green;
  v->blue = color_table[k].blue;
  v->view = CornerView{};
  v->view_ready = 0;
}

Vec3f difference(const QuadVertex& a, const QuadVertex& b) { return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Corner records filled during the current walk, by sample, one small table per thread. A sample is a corner of
// up to four cells, and neighbouring cells of a walk line (and of the next line) come one after the other, so
// most corners are found here. Saves up to three of every four corner fills (random draws, jitter, haze,
// roughness).
struct CornerSlot {
  uint32_t walk;  // the walk that filled the slot; 0 never matches
  int32_t c, r;
  uint32_t random8_after, random32_after;  // the random streams as the fill left them
  QuadVertex v;

  // True when the slot holds sample (sc, sr) as walk w filled it.
  bool holds(uint32_t w, int32_t sc, int32_t sr) const { return walk == w && c == sc && r == sr; }
};
constexpr int32_t kCornerSlots = 4096;
// Two neighbouring lines of up to 1100 samples, along either axis, fall into distinct slots.
inline int32_t corner_slot(int32_t c, int32_t r) { return (c + r * 1101) & (kCornerSlots - 1); }
// On the heap, made by the first walk on the thread: as thread-local storage it took room on every thread started,
// which each start filled in.
constinit thread_local ThreadOwned<std::array<CornerSlot, kCornerSlots>> corner_slots;
inline CornerSlot& slot_of(int32_t c, int32_t r) {
  return corner_slots.get()[static_cast<size_t>(corner_slot(c, r))];
}

// The samples at the corners of cell (col, row) at grid step s, in corner order.
struct CellCorners {
  int32_t c[4], r[4];
  CellCorners(int32_t col, int32_t row, int32_t s) : c{col, col + s, col, col + s}, r{row, row, row + s, row + s} {}
};
uint32_t current_walk = 0;
uint32_t last_walk = 0;

}  // namespace

void corner_records_begin_walk() {
  if (++last_walk == 0) last_walk = 1;
  current_walk = last_walk;
}

void corner_records_end_walk() { current_walk = 0; }

int32_t texture_level_for(double t) {
  // Where 5 * t^0.25 reaches 1..7: (k / 5)^4. A t more than a hair from all of them lies on the same side of
  // each as pow says (pow and the products err by far less), so counting the points passed gives the level;
  // t near one of them, negative or not finite takes pow itself. Saves a pow per cell.
  static constexpr double kReach[7] = {1.0 / 625, 16.0 / 625, 81.0 / 625, 256.0 / 625, 625.0 / 625, 1296.0 / 625,
                                       2401.0 / 625};
  // The points lie far apart (each at least 1.8 times the one before), so a t within a hair of one lies within a
  // hair of the last point passed or the next: only those two are looked at.
  if (!(t >= 0.0 && t <= 1e300)) return 7 - std::clamp(trunc_to_i32(5.0 * std::pow(t, 0.25)), 0, 7);
  int32_t passed = 0;
  for (int32_t k = 0; k < 7; ++k) passed += t > kReach[k] ? 1 : 0;
  const bool near_passed = passed > 0 && std::fabs(t - kReach[passed - 1]) <= kReach[passed - 1] * 1e-9;
  const bool near_next = passed < 7 && std::fabs(t - kReach[passed]) <= kReach[passed] * 1e-9;
  if (near_passed || near_next) return 7 - std::clamp(trunc_to_i32(5.0 * std::pow(t, 0.25)), 0, 7);
  return 7 - passed;
}

namespace {

// 1 when every corner of cell (col, row) at step s lies inside the grid and holds data.
bool cell_has_data(const CellCorners& at, int32_t col, int32_t row, int32_t s) {
  // Never read outside the landscape, whatever the caller's bounds.
  if (!elevation_rows || !cover_rows || s < 1 || col < 0 || row < 0 || col + s >= grid_width ||
      row + s >= grid_height)
    return false;
  for (int32_t i = 0; i < 4; ++i) {
    if (elevation_row(at.r[i])[at.c[i]] == kNoData) return false;
  }
  return true;
}

// The corner record of sample (c, r) in the walk's table, filled there unless the walk already did. A fill
// leaves the random streams and the haze results as its own draws left them, and they depend on the sample
// alone. The state after a quad must be the one its last corner's fill leaves, so a last corner found in the
// table puts back the streams the table kept and the distance and haze its record holds.
QuadVertex& table_corner(int32_t c, int32_t r, bool last) {
  CornerSlot& slot = slot_of(c, r);
  if (slot.holds(current_walk, c, r)) {
    if (last) {
      random8_state = slot.random8_after;
      random32_state = slot.random32_after;
      point_distance = slot.v.distance;
      haze_factor = slot.v.haze;
    }
    return slot.v;
  }
  fill_corner(&slot.v, c, r);
  slot.walk = current_walk;
  slot.c = c;
  slot.r = r;
  slot.random8_after = random8_state;
  slot.random32_after = random32_state;
  return slot.v;
}

// The mean side of a quad at grid step s.
float quad_size_at(int32_t s) {
  return (static_cast<float>(s) * grid_spacing_x + static_cast<float>(s) * grid_spacing_y) / 2.0f;
}

// The splitting weight of the quad with corner records c and mean side size: quads facing the camera and steep
// quads split sooner; quads seen edge-on or from behind later. The two diagonals are normalised as a pair (the
// same bits as one at a time): saves a square root and three divisions.
float quad_split_weight(const QuadVertex* const c[4], float size) {
  Vec3f u = difference(*c[3], *c[0]);
  Vec3f w = difference(*c[2], *c[1]);
  vec3_normalize_pair(&u, &w);
  const Vec3f n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
  Vec3f v{camera_state.camera_x - (c[0]->x + c[3]->x) / 2.0f, camera_state.camera_y - (c[0]->y + c[3]->y) / 2.0f,
          camera_state.camera_z - (c[0]->z + c[3]->z) / 2.0f};
  vec3_normalize(&v);
  const double tilt = 1.0 - std::fabs(static_cast<double>(n.z));
  return static_cast<float>(size * (vec3_dot(n, v) + 0.5 + tilt * tilt));
}

// The texture level of the quad with corner records c and mean side size.
int32_t quad_texture_level(const QuadVertex* const c[4], float size) {
  float d = c[0]->distance + c[1]->distance + c[2]->distance + c[3]->distance;
  if (d == 0.0f) d = 0.0001f;
  const double t = static_cast<double>(render_scale) * size * lens_state.lens_scale / d;
  return texture_level_for(t);
}

// quad_in_frustum of the quad with corner records c.
int32_t corners_in_frustum(const QuadVertex* const c[4]) {
  const float margin = cell_view_margin();
  float x[4], y[4], z[4];
  for (int32_t i = 0; i < 4; ++i) {
    // A corner a neighbouring cell has drawn keeps the very transform of its position: saves most transforms.
    if (c[i]->view_ready != 0) {
      x[i] = c[i]->view.x, y[i] = c[i]->view.y, z[i] = c[i]->view.z;
    } else {
      world_to_view(c[i]->x, c[i]->y, c[i]->z, &x[i], &y[i], &z[i]);
    }
    z[i] += margin;
  }
  return corners_in_view(x, y, z);
}

// True when two corners of the cell would share a slot of the table (only at grid steps that are multiples of
// 1024: the slots of a cell's corners differ by s, 1100 s, 1101 s or 1102 s modulo 4096).
bool corners_share_a_slot(const CellCorners& at) {
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = i + 1; j < 4; ++j)
      if (corner_slot(at.c[i], at.r[i]) == corner_slot(at.c[j], at.r[j])) return true;
  return false;
}

}  // namespace

// The dot product of two unit vectors is at most 1 and the tilt term at most 1, so the weight stays below 2.5
// sides; float rounding of the unit vectors adds parts in a million.
float quad_split_weight_bound(float size) { return size * 2.51f; }

int32_t quad_in_frustum(const TerrainQuad& quad) {
  const QuadVertex* const c[4] = {&quad.corner[0], &quad.corner[1], &quad.corner[2], &quad.corner[3]};
  return corners_in_frustum(c);
}

int32_t make_cell_quad(int32_t col, int32_t row, TerrainQuad* out) {
  if (fractal_amplitudes[1] == -32768) interpolate_fractal_amplitudes();
  const int32_t s = render_settings.grid_step;
  const CellCorners at(col, row, s);
  if (!cell_has_data(at, col, row, s)) return 0;
  TerrainQuad& q = *out;
  for (int32_t i = 0; i < 4; ++i) {
    if (current_walk == 0) {
      fill_corner(&q.corner[i], at.c[i], at.r[i]);
    } else {
      q.corner[i] = table_corner(at.c[i], at.r[i], i == 3);
    }
  }
  const QuadVertex* const c[4] = {&q.corner[0], &q.corner[1], &q.corner[2], &q.corner[3]};
  q.size = quad_size_at(s);
  q.subdiv_size = quad_split_weight(c, q.size);
  q.texture_level = quad_texture_level(c, q.size);
  return 1;
}

namespace {

// build_quad; in_view: the walk's view test of the cell's grid samples passed.
inline void build_quad_checked(int32_t col, int32_t row, bool in_view) {
  if (fractal_amplitudes[1] == -32768) interpolate_fractal_amplitudes();
  if (los_culling == 1 && terrain_hides_point(col, row, cell_max_elevation(col, row)) == 1) return;
  const int32_t s = render_settings.grid_step;
  const CellCorners at(col, row, s);
  if (current_walk == 0 || (s >= 1024 && corners_share_a_slot(at))) {
    TerrainQuad q;
    if (make_cell_quad(col, row, &q) == 0) return;
    if (quad_in_frustum(q) == 0) return;
    subdivide_quad(q, 0);
    return;
  }
  // During a walk the quad is drawn from the table's own corner records: the views its leaves take of the
  // corners land there at once for the neighbouring cells sharing them (the camera stands still during a walk).
  // Saves copying four records into the quad and the views back out.
  if (!cell_has_data(at, col, row, s)) return;
  const QuadVertex* c[4];
  for (int32_t i = 0; i < 4; ++i) c[i] = &table_corner(at.c[i], at.r[i], i == 3);
  const float size = quad_size_at(s);
  const int32_t texture_level = quad_texture_level(c, size);
  // Corners that do not move horizontally stand on their grid samples, whose views and margin the walk's view
  // test took: the very same test then, which is left out (four transforms and comparisons per cell).
  if (!(in_view && horizontal_deform == 0) && corners_in_frustum(c) == 0) return;
  // A quad drawn whole even at the largest weight its side allows is drawn without its weight: saves the normal,
  // three square roots and nine divisions for most cells of a fine grid. The test only turns from whole to split
  // as the weight grows, when the render and lens scales are positive.
  const float bound = quad_split_weight_bound(size);
  if (render_scale > 0 && lens_state.lens_scale > 0.0f && size > 0.0f && std::isfinite(bound) &&
      quad_is_leaf(c, bound, 0)) {
    shade_quad_corners(c, texture_level);
    return;
  }
  subdivide_quad_corners(c, size, quad_split_weight(c, size), texture_level, 0);
}

}  // namespace

void build_quad(int32_t col, int32_t row) { build_quad_checked(col, row, false); }

void build_quad_in_view(int32_t col, int32_t row) { build_quad_checked(col, row, true); }

void take_corner_slots() { static_cast<void>(corner_slots.get()); }
