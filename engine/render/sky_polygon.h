// Background triangles of the sky and the horizon: one coloured vertex and the record of three of them.
#pragma once

#include <cstdint>

#include "engine/raster/polygon.h"

// A background vertex: world position and its 0x00RRGGBB colour.
struct SkyVertex {
  float x, y, z;
  uint32_t color;
};

// A background vertex in view space with its clip flags (view_point_flags), moved there once for all the
// triangles that share it.
struct SkyViewVertex {
  float x, y, z;
  uint32_t color;
  uint32_t flags;
};
// The count world vertices from `in` on moved into view space (as draw_polygon_world moves a record's), into `out`.
void sky_vertices_in_view(const SkyVertex* in, int32_t count, SkyViewVertex* out);
// Draws the untextured triangle (a, b, c) with colour slot slot, light 0, alpha 255, as draw_polygon_world draws
// the record of the world vertices these were made from. A triangle wholly outside one side of the view is passed
// over on its corners' flags, before any record is set up.
void draw_sky_view_triangle(const SkyViewVertex& a, const SkyViewVertex& b, const SkyViewVertex& c, int32_t slot);
