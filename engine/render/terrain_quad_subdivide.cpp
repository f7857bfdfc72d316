// Recursive fractal subdivision of a terrain quad: midpoints reseeded from their own seed, far children first.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/landscape/camera.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/host/thread_end.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/lighting.h"
#include "engine/render/quad_shading.h"
#include "engine/render/terrain_quad.h"
#include "engine/render/terrain_quad_draws.h"
#include "engine/render/terrain_quad_leaf.h"

namespace {

// The mean of two seeds: the 32-bit sum with wrap-around, divided as a signed integer.
inline int32_t seed_mean2(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)) / 2;
}
inline int32_t seed_mean4(int32_t a, int32_t b, int32_t c, int32_t d) {
  const uint32_t sum = static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c) +
                       static_cast<uint32_t>(d);
  return static_cast<int32_t>(sum) / 4;
}

// The band dither and displacement draws of a midpoint with the given seed, taken inline: band_dither_offset
// then midpoint_displacement, which leave the general stream one step after the seed. Saves three calls per
// midpoint.
struct MidpointDraws {
  int32_t dither;
  int32_t displacement_draw;
};
inline MidpointDraws midpoint_draws(int32_t seed) {
  const uint32_t first = stream_step(static_cast<uint32_t>(seed));
  random8_state = first;
  return {dither_of_draw(draw8_of_state(stream_step(first))), draw8_of_state(first)};
}

inline void edge_midpoint(const QuadVertex& a, const QuadVertex& b, int32_t depth, float size, QuadVertex* out) {
  QuadVertex& m = *out;
  m.seed = seed_mean2(a.seed, b.seed);
  m.x = (a.x + b.x) / 2.0f;
  m.y = (a.y + b.y) / 2.0f;
  m.tu = (a.tu + b.tu) / 2.0f;
  m.tv = (a.tv + b.tv) / 2.0f;
  m.distance = (a.distance + b.distance) / 2.0f;
  m.haze = (a.haze + b.haze) / 2.0f;
  m.roughness_scale = (a.roughness_scale + b.roughness_scale) / 2.0f;
  m.road_marker = (a.road_marker + b.road_marker) / 2;
  m.tree_shadow = (a.tree_shadow + b.tree_shadow) / 2;
  m.cast_shadow = (a.cast_shadow + b.cast_shadow) / 2;
  m.roughness = (a.roughness + b.roughness) / 2;
  m.jitter = (a.jitter + b.jitter) / 2;
  m.red = (a.red + b.red) / 2;
  m.green = (a.green + b.green) / 2;
  m.blue = (a.blue + b.blue) / 2;
  const MidpointDraws draws = midpoint_draws(m.seed);
  m.water_marker = (a.water_marker + b.water_marker) / 2 + draws.dither / 4;
  m.color_elevation = (a.color_elevation + b.color_elevation) / 2 + draws.dither;
  float delta = displacement_of_draw(draws.displacement_draw, depth, size, m.roughness_scale);
  if (m.water_marker < -30000) delta /= 2.0f;  // water and beach stay flatter
  m.z = (a.z + b.z) / 2.0f + delta;
  // An edge along x moves its midpoint mostly across the edge, in y, and an edge along y mostly in x.
  const float jx = (horizontal_deform ? horizontal_jitter(static_cast<float>(m.seed) + m.x + m.y, b.y - a.y) : 0.0f) *
                   m.roughness_scale;
  const float jy = (horizontal_deform ? horizontal_jitter(static_cast<float>(m.seed) + m.x - m.y, b.x - a.x) : 0.0f) *
                   m.roughness_scale;
  m.x += jx;
  m.y += jy;
  m.view = CornerView{};
  m.view_ready = 0;
}

inline void centre_point(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d,
                         int32_t depth, float size, QuadVertex* out) {
  QuadVertex& m = *out;
  m.seed = seed_mean4(a.seed, b.seed, c.seed, d.seed);
  m.x = (a.x + b.x + c.x + d.x) / 4.0f;
  m.y = (a.y + b.y + c.y + d.y) / 4.0f;
  m.tu = (a.tu + b.tu + c.tu + d.tu) / 4.0f;
  m.tv = (a.tv + b.tv + c.tv + d.tv) / 4.0f;
  m.distance = (a.distance + b.distance + c.distance + d.distance) / 4.0f;
  m.haze = (a.haze + b.haze + c.haze + d.haze) / 4.0f;
  m.roughness_scale = (a.roughness_scale + b.roughness_scale + c.roughness_scale + d.roughness_scale) / 4.0f;
  m.road_marker = (a.road_marker + b.road_marker + c.road_marker + d.road_marker) / 4;
  m.tree_shadow = (a.tree_shadow + b.tree_shadow + c.tree_shadow + d.tree_shadow) / 4;
  m.cast_shadow = (a.cast_shadow + b.cast_shadow + c.cast_shadow + d.cast_shadow) / 4;
  m.roughness = (a.roughness + b.roughness + c.roughness + d.roughness) / 4;
  m.jitter = (a.jitter + b.jitter + c.jitter + d.jitter) / 4;
  m.red = (a.red + b.red + c.red + d.red) / 4;
  m.green = (a.green + b.green + c.green + d.green) / 4;
  m.blue = (a.blue + b.blue + c.blue + d.blue) / 4;
  const MidpointDraws draws = midpoint_draws(m.seed);
  m.water_marker = (a.water_marker + b.water_marker + c.water_marker + d.water_marker) / 4 + draws.dither / 4;
  m.color_elevation = (a.color_elevation + b.color_elevation + c.color_elevation + d.color_elevation) / 4 + draws.dither;
  float delta = displacement_of_draw(draws.displacement_draw, depth, size, m.roughness_scale);
  if (m.water_marker < -30000) delta /= 2.0f;
  m.z = (a.z + b.z + c.z + d.z) / 4.0f + delta;
  m.view = CornerView{};
  m.view_ready = 0;
}

// An edge two neighbouring quads of one cell share, with its midpoint: the first of them to split takes the
// midpoint and the other finds it. Both take it from the same two records in the same order (edges run towards
// larger x or y) at the same depth and size, so it is the same record; and the centre each split takes after its
// edges leaves the stream as the midpoint would. The halves are the edges their children share in turn. Saves
// about a quarter of all midpoints of a well split cell, and shares the views its leaves take of them.
struct SharedEdge {
  QuadVertex midpoint;
  bool ready;
  SharedEdge* half[2];  // (a, midpoint) and (midpoint, b), once a child along them splits
};

// The shared edges of the cell being split, per thread, from the first; a cell needing more splits its quads
// without sharing the rest.
constexpr int32_t kSharedEdges = 4096;
// On the heap, made by the first split on the thread: as thread-local storage it took room on every thread started,
// which each start filled in.
constinit thread_local ThreadOwned<std::array<SharedEdge, kSharedEdges>> shared_edges;
constinit thread_local int32_t shared_edges_used = 0;

SharedEdge* new_shared_edge() {
  if (shared_edges_used == kSharedEdges) return nullptr;
  SharedEdge* e = &shared_edges.get()[static_cast<size_t>(shared_edges_used++)];
  e->ready = false;
  e->half[0] = e->half[1] = nullptr;
  return e;
}

// Half k of a shared edge, made on first use; null where the edge is not shared.
inline SharedEdge* half_of(SharedEdge* e, int32_t k) {
  if (e == nullptr) return nullptr;
  if (e->half[k] == nullptr) e->half[k] = new_shared_edge();
  return e->half[k];
}

// An inner edge of a split, made on first use.
inline SharedEdge* inner_edge(SharedEdge** e) {
  if (*e == nullptr) *e = new_shared_edge();
  return *e;
}

// The midpoint of a and b in `shared` (taken there unless a neighbour already did), or in `own` for an edge no
// neighbour in the cell shares.
inline const QuadVertex& edge_of(SharedEdge* shared, const QuadVertex& a, const QuadVertex& b, int32_t depth,
                                 float size, QuadVertex* own) {
  if (shared == nullptr) {
    edge_midpoint(a, b, depth, size, own);
    return *own;
  }
  if (!shared->ready) {
    edge_midpoint(a, b, depth, size, &shared->midpoint);
    shared->ready = true;
  }
  return shared->midpoint;
}

// The split of a quad given by its corner records, which the caller keeps: each child refers to its parent's
// corners and midpoints instead of copying four 80-byte records into a quad of its own. edges: the quad's top,
// left, bottom and right edges where a neighbour in the cell shares them, else null. Each child is tested here, so
// that a leaf goes to shade_quad_corners without a call of its own.
void split_corners(const QuadVertex* const c[4], float size, float subdiv_size, int32_t texture_level, int32_t depth,
                   SharedEdge* const edges[4]) {
  const float cx = (c[0]->x + c[1]->x + c[2]->x + c[3]->x) / 4.0f;
  const float cy = (c[0]->y + c[1]->y + c[2]->y + c[3]->y) / 4.0f;
  int32_t order[4];
  if (cy > camera_state.camera_y) {
    if (cx <= camera_state.camera_x) {
      order[0] = 2, order[1] = 3, order[2] = 0, order[3] = 1;
    } else {
      order[0] = 3, order[1] = 2, order[2] = 1, order[3] = 0;
    }
  } else if (cx <= camera_state.camera_x) {
    order[0] = 0, order[1] = 1, order[2] = 2, order[3] = 3;
  } else {
    order[0] = 1, order[1] = 0, order[2] = 3, order[3] = 2;
  }

  QuadVertex own[4];
  const QuadVertex& top = edge_of(edges[0], *c[0], *c[1], depth, size, &own[0]);
  const QuadVertex& left = edge_of(edges[1], *c[0], *c[2], depth, size, &own[1]);
  const QuadVertex& bottom = edge_of(edges[2], *c[2], *c[3], depth, size, &own[2]);
  const QuadVertex& right = edge_of(edges[3], *c[1], *c[3], depth, size, &own[3]);
  QuadVertex centre;
  centre_point(*c[0], *c[1], *c[2], *c[3], depth, size, &centre);

  // The children's inner edges: top-centre (children 0 and 1), left-centre (0 and 2), centre-right (1 and 3),
  // centre-bottom (2 and 3).
  SharedEdge* inner[4] = {nullptr, nullptr, nullptr, nullptr};
  const float child_size = size / 2.0f;
  const float child_subdiv_size = subdiv_size / 2.0f;
  // The children by quadrant, and which of them are drawn whole, all four tested before any is drawn: drawing
  // changes nothing the test reads, and the four divisions overlap instead of each waiting after a drawing.
  const QuadVertex* const children[4][4] = {{c[0], &top, &left, &centre},
                                            {&top, c[1], &centre, &right},
                                            {&left, &centre, c[2], &bottom},
                                            {&centre, &right, &bottom, c[3]}};
  bool leaf[4];
  for (int32_t q = 0; q < 4; ++q) leaf[q] = quad_is_leaf(children[q], child_subdiv_size, depth + 1);
  // The leaves are all set up before any is drawn: saves each leaf's normals, facing and corner views holding up
  // its drawing, as those of the next leaves overlap them.
  QuadSetup setup[4];
  for (int32_t q = 0; q < 4; ++q) {
    if (leaf[q]) set_up_quad_corners(children[q], &setup[q]);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const QuadVertex* const* child = children[order[i]];
    if (leaf[order[i]]) {
      draw_quad_setup(setup[order[i]], texture_level);
      continue;
    }
    SharedEdge* child_edges[4];
    switch (order[i]) {
      case 0:
        child_edges[0] = half_of(edges[0], 0), child_edges[1] = half_of(edges[1], 0);
        child_edges[2] = inner_edge(&inner[1]), child_edges[3] = inner_edge(&inner[0]);
        break;
      case 1:
        child_edges[0] = half_of(edges[0], 1), child_edges[1] = inner_edge(&inner[0]);
        child_edges[2] = inner_edge(&inner[2]), child_edges[3] = half_of(edges[3], 0);
        break;
      case 2:
        child_edges[0] = inner_edge(&inner[1]), child_edges[1] = half_of(edges[1], 1);
        child_edges[2] = half_of(edges[2], 0), child_edges[3] = inner_edge(&inner[3]);
        break;
      default:
        child_edges[0] = inner_edge(&inner[2]), child_edges[1] = inner_edge(&inner[3]);
        child_edges[2] = half_of(edges[2], 1), child_edges[3] = half_of(edges[3], 1);
        break;
    }
    split_corners(child, child_size, child_subdiv_size, texture_level, depth + 1, child_edges);
  }
}

}  // namespace

QuadVertex quad_edge_midpoint(const QuadVertex& a, const QuadVertex& b, int32_t depth, float size) {
  QuadVertex m;
  edge_midpoint(a, b, depth, size, &m);
  return m;
}

QuadVertex quad_centre_point(const TerrainQuad& quad, int32_t depth) {
  QuadVertex m;
  centre_point(quad.corner[0], quad.corner[1], quad.corner[2], quad.corner[3], depth, quad.size, &m);
  return m;
}

void subdivide_quad_corners(const QuadVertex* const corners[4], float size, float subdiv_size, int32_t texture_level,
                            int32_t depth) {
  if (quad_is_leaf(corners, subdiv_size, depth)) {
    shade_quad_corners(corners, texture_level);
    return;
  }
  // Each cell shares edges among its own quads only: its table starts empty.
  shared_edges_used = 0;
  quad_shading_begin();
  SharedEdge* const none[4] = {nullptr, nullptr, nullptr, nullptr};
  split_corners(corners, size, subdiv_size, texture_level, depth, none);
}

void subdivide_quad(const TerrainQuad& q, int32_t depth) {
  const QuadVertex* const corners[4] = {&q.corner[0], &q.corner[1], &q.corner[2], &q.corner[3]};
  subdivide_quad_corners(corners, q.size, q.subdiv_size, q.texture_level, depth);
}

void take_shared_edges() { static_cast<void>(shared_edges.get()); }
