// The splitting test of a terrain quad: whether it is drawn whole or split into four.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/settings.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/lighting.h"
#include "engine/render/terrain_quad.h"

// True when the quad with corner records c, splitting weight subdiv_size, at the given depth is drawn whole.
// For a positive render scale and lens scale the answer can only turn from true to false as the weight grows (the
// corner distances are square roots, never negative, and every rounding step keeps the order).
inline bool quad_is_leaf(const QuadVertex* const c[4], float subdiv_size, int32_t depth) {
  float d = c[0]->distance + c[1]->distance + c[2]->distance + c[3]->distance;
  if (d == 0.0f) d = 1.0f;
  const float p = subdiv_size * 10.0f * static_cast<float>(render_scale) * lens_state.lens_scale / d;
  // The detail settings can be typed in freely; the bounds keep one cell from splitting without end.
  const int32_t depth_limit = std::min(max_detail_depth, kMaxTerrainDetailDepth);
  const int32_t size_limit = std::max(max_polygon_size, kMinTerrainPolygonSize);
  return static_cast<float>(size_limit) > p || depth > depth_limit;
}
