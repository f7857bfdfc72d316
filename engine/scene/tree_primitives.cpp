// The 3-D tree primitives: lighting of tree surfaces, tree polygons, limbs, leaves, the child-segment makers,
// the drawing order at a node and the common model set-up. Everything lives on the stack; nothing is allocated.
#include "engine/scene/tree_primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/landscape/camera.h"
#include "engine/core/scoped_value.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/wrap.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/haze.h"
#include "engine/raster/polygon_pipeline.h"
#include "engine/raster/view_transform.h"
#include "engine/scene/scene_polygons.h"

// Holds the steps the tree growers share, from set-up to polygons. tree_model_depth and
// tree_model_trunk both run before a model grows: between them they set the leaf thinning, the
// lighting reference point in tree_base_x, y and z, and the zeroed leaf count, all kept per
// thread. Growers then call a child-segment maker, ask node_drawing_order for a sequence and draw
// limbs or leaves. The draw routines work out colours and fill a TreePolygon relative to the
// segment's base, which emit_tree_polygon moves to world space and passes on as triangles.
constinit thread_local float tree_base_x = 0.0f, tree_base_y = 0.0f, tree_base_z = 0.0f;
// Index 0 to 8 into leaf_thin_table, clamped where tree_model_depth sets it. LeafThinning::kNone
// leaves the previous tree's value in place.
constinit thread_local int32_t leaf_thin_index = 0;
// Divisors: 3 draws every third leaf. Entries are used as a modulus, so none may be 0.
const int8_t leaf_thin_table[9] = {4, 4, 3, 3, 3, 2, 2, 1, 1};
// Counts leaves reached, drawn or not; a leaf is drawn when the count is a multiple of the table
// entry.
constinit thread_local int32_t leaf_count = 0;
// Number of draw_bent_limb calls open at once, which bounds its recursion.
constinit thread_local int32_t bend_depth = 0;

namespace {

Vec3f sun() { return Vec3f{light_state.light_x, light_state.light_y, light_state.light_z}; }
Vec3f vec_of(const SegmentRecord& s) { return Vec3f{s.vec_x, s.vec_y, s.vec_z}; }
Vec3f from_camera(const SegmentRecord& s) {
  return Vec3f{s.base_x - camera_state.camera_x, s.base_y - camera_state.camera_y, s.base_z - camera_state.camera_z};
}
Vec3f from_reference(const SegmentRecord& s) {
  // For a trunk whose reference is its own base this is the zero vector, which sun_cosine treats
  // as straight up.
  return Vec3f{s.base_x - tree_base_x, s.base_y - tree_base_y, s.base_z - tree_base_z};
}
Vec3f sub(Vec3f a, Vec3f b) { return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3f scaled(Vec3f a, double f) {
  return Vec3f{static_cast<float>(a.x * f), static_cast<float>(a.y * f), static_cast<float>(a.z * f)};
}

// c(n): 256 times the cosine between n and the sun, negative values as 0.
int32_t sun_cosine(Vec3f n) {
  // A normal squarely facing the sun gives 256, one more than a light value may be, so callers cap
  // their result at 255.
  vec3_normalize_or_up(&n.x, &n.y, &n.z);
  const int32_t c = trunc_to_i32(256.0 * vec3_dot(n, sun()));
  return std::max(c, 0);
}

uint32_t shaded(uint32_t colour, int32_t light, int32_t strength, int32_t value) {
  return shade_color(static_cast<int32_t>((colour >> 16) & 255), static_cast<int32_t>((colour >> 8) & 255),
                     static_cast<int32_t>(colour & 255), light, strength, value);
}

void set_local(TreePolygon* p, int32_t i, Vec3f v, uint32_t colour) {
  p->local[i] = TreeVertex{v.x, v.y, v.z, colour};
}

TreePolygon polygon_at(const SegmentRecord& s, int32_t slot, int32_t count) {
  TreePolygon p{};
  p.slot = static_cast<uint16_t>(slot);
  p.count = count;
  p.origin_x = s.base_x;
  p.origin_y = s.base_y;
  p.origin_z = s.base_z;
  return p;
}

void fill_tree_entry(PolygonVertex* v, const TreeVertex& w, int32_t seed, uint16_t slot) {
  v->x = w.x;
  v->y = w.y;
  v->z = w.z;
  v->seed = seed;
  // Widens 8 bits to 16: 255 becomes 65280, which still fits.
  v->r = static_cast<uint16_t>(((w.colour >> 16) & 255) * 256);
  v->g = static_cast<uint16_t>(((w.colour >> 8) & 255) * 256);
  v->b = static_cast<uint16_t>((w.colour & 255) * 256);
  v->alpha = 255;
  v->slot = slot;
  v->light = 0;
  v->tu = v->tv = v->tw = 0.0f;
}

void draw_tree_triangle(const TreePolygon& p, int32_t a, int32_t b, int32_t c, const int32_t seeds[3],
                        int32_t detail) {
  PolygonRecord rec;
  // The first corner is repeated as a fourth entry with the same seed, closing the outline.
  rec.count = 4;
  rec.tx_map = nullptr;
  fill_tree_entry(&rec.vertices[0], p.world[a], seeds[0], p.slot);
  fill_tree_entry(&rec.vertices[1], p.world[b], seeds[1], p.slot);
  fill_tree_entry(&rec.vertices[2], p.world[c], seeds[2], p.slot);
  fill_tree_entry(&rec.vertices[3], p.world[a], seeds[0], p.slot);
  scene_draw_polygon(&rec, tree_settings.tree_textures_enabled != 0 && detail != 0 ? ScenePath::kDetail : ScenePath::kWorld, 0);
}

// The segment's vector for a temporary direction and length (ring and side vectors).
Vec3f turned_vector(const SegmentRecord& s, float dx, float dy, float dz, float length) {
  // The copy keeps the segment's angles, so the given direction turns with them while the caller's
  // own direction and length stay as they were.
  SegmentRecord r = s;
  r.dir_x = dx;
  r.dir_y = dy;
  r.dir_z = dz;
  r.length = length;
  segment_direction(&r);
  return vec_of(r);
}

// The part shared by every maker: copy, base at the parent's tip, length, width, angle offsets, direction.
void make_child(const SegmentRecord& parent, SegmentRecord* child, double length, double width, int32_t ax,
                int32_t ay, int32_t az) {
  *child = parent;
  // Reads the parent's vector, so segment_direction must have run on the parent after its last
  // change of length or angle.
  child->base_x = parent.base_x + parent.vec_x;
  child->base_y = parent.base_y + parent.vec_y;
  child->base_z = parent.base_z + parent.vec_z;
  child->length = static_cast<float>(length);
  child->width = static_cast<float>(width);
  // Offsets add to the angles copied from the parent, so bends accumulate from trunk to tip.
  child->angle_x += static_cast<float>(ax);
  child->angle_y += static_cast<float>(ay);
  child->angle_z += static_cast<float>(az);
  segment_direction(child);
}

int32_t length_jitter(int32_t seed) { return (seeded_draw(seed, 13141) & 31) - 16; }

}  // namespace

Vec3f segment_turned_vector(const SegmentRecord& s, float dx, float dy, float dz, float length) {
  return turned_vector(s, dx, dy, dz, length);
}
Vec3f segment_from_reference(const SegmentRecord& s) { return from_reference(s); }
uint32_t tree_shade_color(uint32_t colour, int32_t light, int32_t strength, int32_t value) {
  return shaded(colour, light, strength, value);
}

// The draw is seeded with seed plus n, so a tree seed repeats its shape each time. The growers use
// negative n for their gates and the makers positive n for jitter, which keeps the two apart.
int32_t seeded_draw(int32_t seed, int32_t n) { return random8_from(static_cast<uint32_t>(add_wrap32(seed, n))); }

void vec3_normalize_or_up(float* x, float* y, float* z) {
  const double len = std::sqrt(static_cast<double>(*x) * *x + static_cast<double>(*y) * *y +
                               static_cast<double>(*z) * *z);
  // Zero length or NaN falls back to straight up, so callers always continue with a usable
  // direction.
  if (len == 0.0 || std::isnan(len)) {
    *x = 0.0f;
    *y = 0.0f;
    *z = 1.0f;
    return;
  }
  *x = static_cast<float>(*x / len);
  *y = static_cast<float>(*y / len);
  *z = static_cast<float>(*z / len);
}

double vec3_cos_angle(Vec3f a, Vec3f b) {
  vec3_normalize_or_up(&a.x, &a.y, &a.z);
  vec3_normalize_or_up(&b.x, &b.y, &b.z);
  return vec3_dot(a, b);
}

// Parallel or zero inputs give a zero product, which becomes straight up.
void vec3_unit_cross(Vec3f a, Vec3f b, float* x, float* y, float* z) {
  float cx = static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y);
  float cy = static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z);
  float cz = static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
  vec3_normalize_or_up(&cx, &cy, &cz);
  *x = cx;
  *y = cy;
  *z = cz;
}

int32_t normal_shade(Vec3f n, uint32_t shade) {
  int32_t l = sun_cosine(n);
  if (shade & kShadeTerrainShadow) l /= 8;
  l = std::min(l, 255);
  // Three parts sun to one part ambient, the low byte of shade. Light 255 with ambient 100 gives
  // 865 / 4 = 216; in terrain shadow a full 256 drops to 32 and the result to 49.
  return (3 * l + static_cast<int32_t>(shade & 255)) / 4;
}

int32_t tri_normal_shade(Vec3f e1, Vec3f e2, Vec3f n, uint32_t shade) {
  const Vec3f L = sun();
  int32_t f = trunc_to_i32(256.0 * normal_from_edges(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, L.x, L.y, L.z));
  f = std::max(f, 0);
  // The flat face counts twice and the smooth normal n once: 150 and 90 give 390 / 3 = 130, or 16
  // in terrain shadow. Swapping e1 and e2 would flip the face normal and so its light.
  int32_t l = (2 * f + sun_cosine(n)) / 3;
  if (shade & kShadeTerrainShadow) l /= 8;
  return std::clamp(l, 0, 255);
}

int32_t two_normal_shade(Vec3f na, Vec3f nb, uint32_t shade) {
  int32_t l = (2 * sun_cosine(na) + sun_cosine(nb)) / 3;
  if (shade & kShadeTerrainShadow) l /= 8;
  return std::clamp(l, 0, 255);
}

double specular_cosine(Vec3f n, Vec3f v) {
  vec3_normalize(&n);
  vec3_normalize(&v);
  return reflect_dot(sun(), v, n);
}

int32_t tri_faces_away(Vec3f e1, Vec3f e2, Vec3f p) {
  const double d = normal_from_edges(e1.x, e1.y, e1.z, e2.x, e2.y, e2.z, p.x, p.y, p.z);
  // NaN counts as facing away, so such a face is dropped; exactly 0, seen edge-on, is kept.
  return (d < 0.0 || std::isnan(d)) ? 1 : 0;
}

void tree_highlight(int32_t cls, Vec3f n, float bx, float by, float bz, uint32_t shade, bool shadow_test,
                    int32_t* strength, int32_t* value) {
  *strength = 0;
  *value = 0;
  const ClassAttributes& a = class_attributes[cls & 255];
  if (render_settings.phong_enabled == 0 || a.phong_intensity == 0) return;
  if (shadow_test && (shade & kShadeTerrainShadow)) return;
  double h = specular_cosine(n, Vec3f{camera_state.camera_x - bx, camera_state.camera_y - by, camera_state.camera_z - bz});
  // Clamped before the power, because a negative base with a fractional exponent gives NaN. With
  // sharpness 2, a cosine of 0.5 then yields 0.25 * 256 = 64.
  h = std::clamp(h, 0.0, 1.0);
  *value = trunc_to_i32(std::pow(h, a.phong_sharpness) * 256.0);
  *strength = a.phong_intensity;
}

void offset_polygon_vertices(TreePolygon* p) {
  for (int32_t i = 0; i < p->count && i < 4; ++i) {
    p->world[i].x = p->origin_x + p->local[i].x;
    p->world[i].y = p->origin_y + p->local[i].y;
    p->world[i].z = p->origin_z + p->local[i].z;
    p->world[i].colour = p->local[i].colour;
  }
}

namespace {
// The random seeds of a polygon's corners 0 to 3; a lone triangle's third corner has a seed of its own.
constexpr int32_t kCornerSeed0 = 1234, kCornerSeed1 = 2345, kCornerSeed2 = 3456, kCornerSeed3 = 4567;
constexpr int32_t kTriangleCornerSeed2 = 3546;
}  // namespace

void emit_tree_polygon(TreePolygon* p, int32_t detail) {
  if (p->count != 3 && p->count != 4) return;
  offset_polygon_vertices(p);
  if (p->count == 3) {
    static constexpr int32_t kSeeds[3] = {kCornerSeed0, kCornerSeed1, kTriangleCornerSeed2};
    draw_tree_triangle(*p, 0, 1, 2, kSeeds, detail);
    return;
  }
  static constexpr int32_t kFirst[3] = {kCornerSeed0, kCornerSeed1, kCornerSeed2};
  // Corners 0 and 2 keep their seeds from the first triangle, so both halves agree along the
  // shared diagonal.
  static constexpr int32_t kSecond[3] = {kCornerSeed0, kCornerSeed2, kCornerSeed3};
  draw_tree_triangle(*p, 0, 1, 2, kFirst, detail);
  draw_tree_triangle(*p, 0, 2, 3, kSecond, detail);
}

namespace {
// Cosine and sine of the twelve ring angles 0, 30, ..., 360 degrees.
struct RingTable {
  // Thirteen entries for twelve sides: entry 12 is the full turn, so a loop reading i + 1 closes
  // the ring without wrapping its index.
  double c[13], s[13];
  RingTable() {
    for (int32_t i = 0; i <= 12; ++i) {
      const double r = (30.0 * i) / kDegreesPerRadian;
      c[i] = std::cos(r);
      s[i] = std::sin(r);
    }
  }
};
const RingTable& ring_table() {
  // Built on first use; C++ guarantees that this happens once even when several threads arrive
  // together.
  static const RingTable table;
  return table;
}
}  // namespace

// Draws a tapered twelve-sided tube, one quad per side, in coordinates relative to the segment's
// base. Each edge is lit with its ring vector as the normal, and neighbouring quads share that
// colour, so the light runs smoothly around the limb.
void draw_tree_limb(const SegmentRecord& s, int32_t taper, int32_t k) {
  const Vec3f axis = vec_of(s);
  const Vec3f eye = from_camera(s);
  const int32_t cls = 64 + k;
  // The ring vector at angle a is the segment's rotation of (cos a, sin a, 0) times the width: rotate the two
  // axes once and combine them, instead of rotating every ring vector on its own.
  const Vec3f ax = turned_vector(s, 1.0f, 0.0f, 0.0f, s.width);
  const Vec3f ay = turned_vector(s, 0.0f, 1.0f, 0.0f, s.width);
  const RingTable& t = ring_table();
  struct Edge {
    Vec3f p, q;
    uint32_t colour;
  };
  auto edge_at = [&](int32_t i) {
    const Vec3f ring{static_cast<float>(t.c[i] * ax.x + t.s[i] * ay.x), static_cast<float>(t.c[i] * ax.y + t.s[i] * ay.y),
                     static_cast<float>(t.c[i] * ax.z + t.s[i] * ay.z)};
    Edge e;
    e.p = ring;
    // The tip ring is the base ring scaled by taper / 256 and moved along the axis: a ring
    // component of 8 with taper 192 becomes 6.
    e.q = Vec3f{axis.x + static_cast<float>(taper * static_cast<double>(ring.x) / 256.0),
                axis.y + static_cast<float>(taper * static_cast<double>(ring.y) / 256.0),
                axis.z + static_cast<float>(taper * static_cast<double>(ring.z) / 256.0)};
    const int32_t light = normal_shade(ring, s.shade);
    int32_t strength = 0, value = 0;
    tree_highlight(cls, ring, s.base_x, s.base_y, s.base_z, s.shade, true, &strength, &value);
    e.colour = shaded(s.bark, light, strength, value);
    return e;
  };
  Edge a = edge_at(0);
  for (int32_t i = 0; i < 12; ++i) {
    const Edge b = edge_at(i + 1);
    // The view vector to the segment's base serves for all twelve sides.
    if (tri_faces_away(sub(a.q, a.p), sub(b.p, a.q), eye) == 0) {
      TreePolygon p = polygon_at(s, cls, 4);
      set_local(&p, 0, a.p, a.colour);
      set_local(&p, 1, a.q, a.colour);
      set_local(&p, 2, b.q, b.colour);
      set_local(&p, 3, b.p, b.colour);
      emit_tree_polygon(&p, 1);
    }
    // The right edge becomes the next quad's left one, so 13 edges are worked out instead of 24.
    a = b;
  }
}

// Width half way along, in 256ths: a taper of 192 gives 256 - 64 / 2 = 224. It is the first half's
// tip width and the second half's starting width.
int32_t bent_limb_taper(int32_t taper) { return 256 - (256 - taper) / 2; }

void draw_bent_limb(SegmentRecord* s, int32_t taper, int32_t k) {
  // The outermost call runs at depth 1 and depth 6 no longer splits, so one limb becomes at most
  // 32 tubes.
  const ScopedValue<int32_t> level(bend_depth, bend_depth + 1);
  // Copied before s is changed, since the second half needs the full vector and width.
  SegmentRecord d = *s;
  const double len = std::sqrt(static_cast<double>(s->vec_x) * s->vec_x + static_cast<double>(s->vec_y) * s->vec_y +
                               static_cast<double>(s->vec_z) * s->vec_z);
  const double size = len * lens_state.lens_scale * render_scale / point_distance;
  if (size < 16.0 || bend_depth >= 6) {
    draw_tree_limb(*s, taper, k);
  } else {
    // The bend grows with the limb's length: a setting of 100 and length 1000 give 0.5, so a draw
    // of 100 moves the middle by 50.
    const double a = tree_settings.branch_bend[k & 3] * len / 200000.0;
    const float tip_x = s->base_x + s->vec_x, tip_y = s->base_y + s->vec_y;
    // Seeded from the tip's position, so an unmoved limb bends the same way each time it is drawn.
    const double u = random8_from(static_cast<uint32_t>(random_at2(trunc_to_i32(tip_x), trunc_to_i32(tip_y)))) * a;
    const double v = random8() * a;
    const double w = random8() * a;
    // What is added to this half is taken from the other: 80 with an offset of 5 splits into 45
    // and 35. The tip stays in place, and children already based there still join.
    s->vec_x = static_cast<float>(s->vec_x / 2.0 + u);
    s->vec_y = static_cast<float>(s->vec_y / 2.0 + v);
    s->vec_z = static_cast<float>(s->vec_z / 2.0 + w);
    d.base_x = s->base_x + s->vec_x;
    d.base_y = s->base_y + s->vec_y;
    d.base_z = s->base_z + s->vec_z;
    d.vec_x = static_cast<float>(d.vec_x / 2.0 - u);
    d.vec_y = static_cast<float>(d.vec_y / 2.0 - v);
    d.vec_z = static_cast<float>(d.vec_z / 2.0 - w);
    const int32_t t2 = bent_limb_taper(taper);
    d.width = static_cast<float>(t2 * static_cast<double>(d.width) / 256.0);
    draw_bent_limb(s, t2, k);
    draw_bent_limb(&d, t2, k);
  }
}

void draw_flat_limb(const SegmentRecord& s, int32_t k) {
  const Vec3f axis = vec_of(s);
  Vec3f side{};
  // Perpendicular to both the axis and the line of sight, so the strip turns its broad side to the
  // viewer.
  vec3_unit_cross(axis, from_camera(s), &side.x, &side.y, &side.z);
  side = scaled(side, s.width);
  const Vec3f side6 = scaled(side, 6.0 / 10.0);
  Vec3f m{};
  vec3_unit_cross(side, axis, &m.x, &m.y, &m.z);
  // m is the part of the view direction across the axis and points away from the camera; its
  // negative is the normal of the visible side.
  const int32_t light = two_normal_shade(Vec3f{-m.x, -m.y, -m.z}, from_reference(s), s.shade);
  const uint32_t colour = shaded(s.bark, light, 0, 0);
  TreePolygon p = polygon_at(s, 64 + k, 4);
  set_local(&p, 0, side, colour);
  set_local(&p, 1, Vec3f{axis.x + side6.x, axis.y + side6.y, axis.z + side6.z}, colour);
  set_local(&p, 2, Vec3f{axis.x - side6.x, axis.y - side6.y, axis.z - side6.z}, colour);
  set_local(&p, 3, Vec3f{-side.x, -side.y, -side.z}, colour);
  emit_tree_polygon(&p, 1);
}

void draw_lit_segment(SegmentRecord* s, int32_t k) {
  const int32_t cls = 34 + k;
  // Lit from the segment's direction before the turn below, so the tilt of the kite does not
  // affect its colour.
  const int32_t light = two_normal_shade(vec_of(*s), from_reference(*s), s->shade);
  int32_t strength = 0, value = 0;
  tree_highlight(cls, vec_of(*s), s->base_x, s->base_y, s->base_z, s->shade, true, &strength, &value);
  const uint32_t colour = shaded(s->leaf, light, strength, value);
  s->angle_x += 60.0f;
  // Also applies a length the caller has just changed. The segment stays turned afterwards, so
  // callers must be finished with it.
  segment_direction(s);
  const Vec3f w = turned_vector(*s, 1.0f, 0.0f, 0.0f, static_cast<float>(s->length * 3.0 / 10.0));
  const Vec3f v = vec_of(*s);
  TreePolygon p = polygon_at(*s, cls, 4);
  set_local(&p, 0, w, colour);
  set_local(&p, 1, v, colour);
  set_local(&p, 2, Vec3f{-w.x, -w.y, -w.z}, colour);
  // For length 10 the kite reaches 10 ahead of the base, 3 behind it and 3 to either side.
  set_local(&p, 3, scaled(Vec3f{-v.x, -v.y, -v.z}, 3.0 / 10.0), colour);
  emit_tree_polygon(&p, 0);
}

int32_t limb_measure(const SegmentRecord& s) {
  return trunc_to_i32(static_cast<double>(lens_state.lens_scale) * s.width * render_scale / 0.16 / point_distance);
}

void draw_limb_by_rule(SegmentRecord* s, int32_t taper, int32_t k) {
  const int32_t m = limb_measure(*s);
  // A projected width of 8 or more gets a bent tube, 1 to 7 a flat strip that ignores taper, and 0
  // draws nothing. The tube path modifies s.
  if (m >= 8) {
    draw_bent_limb(s, taper, k);
  } else if (m >= 1) {
    draw_flat_limb(*s, k);
  }
}

void sort_pairs_by_key(SegmentKey* pairs, int32_t n) {
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i; j < n; ++j)
      if (pairs[j].key > pairs[i].key) std::swap(pairs[i], pairs[j]);
}

// Sorts the parts of a node from those pointing away from the viewer to those pointing towards it,
// so nearer ones paint over farther ones. Keys of 0.9, -0.2 and -0.8 are drawn in that order. The
// result has n + 1 entries, where the value n stands for the node's own segment.
void node_drawing_order(const SegmentRecord* children, int32_t n, const SegmentRecord& s, int32_t* order) {
  SegmentKey pairs[16];
  // Leaves one of the 16 slots for the node's own segment.
  n = std::min(n, 15);
  for (int32_t i = 0; i < n; ++i)
    pairs[i] = SegmentKey{&children[i],
                          static_cast<float>(vec3_cos_angle(vec_of(children[i]), from_camera(children[i])))};
  const Vec3f tip_from_camera{s.base_x + s.vec_x - camera_state.camera_x, s.base_y + s.vec_y - camera_state.camera_y,
                              s.base_z + s.vec_z - camera_state.camera_z};
  // The node's own limb is treated as one more branch leaving the joint, running from the tip back
  // to its base, so its key compares with the children's.
  pairs[n] = SegmentKey{&s, static_cast<float>(vec3_cos_angle(Vec3f{-s.vec_x, -s.vec_y, -s.vec_z}, tip_from_camera))};
  sort_pairs_by_key(pairs, n + 1);
  for (int32_t i = 0; i <= n; ++i)
    order[i] = pairs[i].segment == &s ? n : static_cast<int32_t>(pairs[i].segment - children);
}

void oak_child_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                       int32_t dy, int32_t dz) {
  const int32_t j = length_jitter(seed);
  // Width halves at each fork; the x and y angles vary by -16 to 15 and z by -32 to 31.
  make_child(parent, child, static_cast<double>(F + j) * parent.length / 256.0, parent.width / 2.0,
             dx + (seeded_draw(seed, 11111) & 31) - 16, dy + (seeded_draw(seed, 22222) & 31) - 16,
             dz + (seeded_draw(seed, 33333) & 63) - 32);
}

void cactus_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                    int32_t dy, int32_t dz) {
  const int32_t j = length_jitter(seed);
  make_child(parent, child, static_cast<double>(F + j) * parent.length / 256.0, parent.width * 19.0 / 20.0,
             dx + seeded_draw(seed, 111111) % 3, dy + seeded_draw(seed, 222222) % 3,
             dz + seeded_draw(seed, 333333) % 3);
}

void pine_branch_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                         int32_t dy, int32_t dz) {
  const int32_t j = length_jitter(seed);
  // Angle jitter is added on one side: a draw % 25 adds at most 24, so an offset of 65 reaches 89
  // at most.
  make_child(parent, child, static_cast<double>(F + j) * parent.length / 256.0, parent.width * 8.0 / 10.0,
             dx + seeded_draw(seed, 111111) % 25, dy + seeded_draw(seed, 222222) % 25,
             dz + seeded_draw(seed, 333333) % 45);
}

void pine_twig_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                       int32_t dy, int32_t dz) {
  // No jitter on x and y keeps the trunk in line; the turn of up to 179 about z keeps successive
  // whorls from lining up.
  const int32_t j = length_jitter(seed);
  make_child(parent, child, static_cast<double>(F + j) * parent.length / 256.0, parent.width * 75.0 / 100.0, dx,
             dy, dz + seeded_draw(seed, 33333) % 180);
}

void palm_frond_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                        int32_t dy, int32_t dz) {
  // draw_palm_frond uses width as a half-width, so a leaflet's base is as wide as the midrib
  // segment is long. Factor 2000 makes it about 7.8 times that length.
  make_child(parent, child, static_cast<double>(F) * parent.length / 256.0, parent.length / 2.0,
             dx + seeded_draw(seed, 1346456) % 7, dy + seeded_draw(seed, 6424376) % 15,
             dz + seeded_draw(seed, 8456897) % 7);
}

void palm_leaf_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                       int32_t dy, int32_t dz) {
  make_child(parent, child, static_cast<double>(F) * parent.length / 256.0, parent.length / 16.0,
             dx + seeded_draw(seed, 134456) % 31, dy + seeded_draw(seed, 642476) % 15,
             dz + seeded_draw(seed, 845687) % 31);
}

void palm_tip_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t, int32_t F, int32_t dx, int32_t dy,
                      int32_t dz) {
  // Ignores the seed, so a midrib curves evenly.
  make_child(parent, child, static_cast<double>(F) * parent.length / 256.0, parent.length / 16.0, dx, dy, dz);
}

void palm_trunk_segment(const SegmentRecord& parent, SegmentRecord* child, int32_t seed, int32_t F, int32_t dx,
                        int32_t dy, int32_t dz) {
  // Width carries over unchanged, unlike in the other makers.
  make_child(parent, child, static_cast<double>(F) * parent.length / 256.0, parent.width,
             dx + seeded_draw(seed, 54237) % 3, dy + seeded_draw(seed, 76902) % 3,
             dz + seeded_draw(seed, 33548) % 31);
}

int32_t tree_model_depth(int32_t lod, LeafThinning thinning) {
  const int32_t l = std::min(lod, 125);
  // Whole steps of 18 give levels and the remainder gives leaf density: lod 80 gives 4 levels and
  // f = 4, so an oak draws every third leaf.
  const int32_t d0 = l / 18;
  const int32_t f = std::clamp((l % 18) / 2, 0, 8);
  if (thinning == LeafThinning::kOak) leaf_thin_index = f;
  if (thinning == LeafThinning::kPine) leaf_thin_index = std::clamp(f / 2 + 4, 0, 8);
  // tree_detail may come from a file with any value: the sum is formed in 64 bits and bounded.
  int64_t d = static_cast<int64_t>(d0) + tree_settings.tree_detail;
  if (d < 4) {
    // Below the minimum of 4 levels the missing detail is taken from the leaves instead: d = 1
    // gives index 2, every third leaf.
    if (thinning != LeafThinning::kNone) leaf_thin_index = static_cast<int32_t>(std::clamp<int64_t>(2 * d, 0, 8));
    d = 4;
  }
  return static_cast<int32_t>(std::min<int64_t>(d, 8));
}

SegmentRecord tree_model_trunk(int32_t x, int32_t y, int32_t z, int32_t s, uint32_t bark, uint32_t leaf,
                               uint32_t shade, int32_t seed, double length_factor, double width_divisor,
                               bool ref_at_tip) {
  SegmentRecord t{};
  t.angle_x = static_cast<float>((seeded_draw(seed, 563265) & 7) - 4);
  t.angle_y = static_cast<float>((seeded_draw(seed, 102927) & 7) - 4);
  t.angle_z = static_cast<float>((seeded_draw(seed, 698657) & 31) - 16);
  t.base_x = static_cast<float>(x);
  t.base_y = static_cast<float>(y);
  t.base_z = static_cast<float>(z);
  t.dir_x = 0.0f;
  t.dir_y = 0.0f;
  t.dir_z = 1.0f;
  t.length = static_cast<float>(s * length_factor);
  t.width = static_cast<float>(t.length / width_divisor);
  t.bark = bark;
  t.leaf = leaf;
  // With the object shadow flag just bits 8 to 15 remain, so the ambient part that normal_shade
  // adds becomes 0.
  t.shade = (shade & kShadeObjectShadow) ? (shade & 0xFF00u) : shade;
  segment_direction(&t);
  // Needs the vector computed just above when the reference is at the tip.
  tree_base_x = t.base_x + (ref_at_tip ? t.vec_x : 0.0f);
  tree_base_y = t.base_y + (ref_at_tip ? t.vec_y : 0.0f);
  tree_base_z = t.base_z + (ref_at_tip ? t.vec_z : 0.0f);
  // Restarts the thinning count, so a tree's leaves do not depend on how many the previous tree
  // had.
  leaf_count = 0;
  return t;
}
