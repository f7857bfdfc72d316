// Visibility tests of the terrain walk: the cell frustum test, the occlusion survey and the line of sight.
#pragma once

#include <cstdint>

#include "engine/scene/render_services.h"  // los_culling, set at the start of every walk

// No value of the minimum grid lies above this; a sight line whose remaining heights all reach it cannot be
// hidden any more, so its walk ends early. 32767 (always true of 16-bit samples) unless a frame has just built
// the grid and set it to the grid's highest value.
extern int32_t sight_line_ceiling;

// Four view-space corners against the view pyramid |x| <= z, |y| <= z: 0 when all lie behind the eye or all
// beyond one side, else 1.
int32_t corners_in_view(const float x[4], const float y[4], const float z[4]);
// The cell whose corners are entries j and j + grid_step of two projected grid lines (four floats per entry).
int32_t cell_in_view(const float* line_a, const float* line_b, int32_t j);
// The margin cell_in_view adds to a projected entry's z: a quarter of a cell's two sides when corners move
// horizontally, else 0.
float cell_view_margin();
// The sides of the view pyramid a view-space point lies beyond, one bit each (behind the eye, left, top, right,
// bottom), z with the margin added: the corners of a cell are out of view (corners_in_view gives 0) exactly when
// their four codes share a bit. A projected entry is a corner of up to four cells, so taking its code once
// saves most of the comparisons of a walk's view tests.
inline uint32_t view_outcode(float x, float y, float z) {
  return (z <= 0.0f ? 1u : 0u) | (x <= -z ? 2u : 0u) | (y <= -z ? 4u : 0u) | (x >= z ? 8u : 0u) |
         (y >= z ? 16u : 0u);
}
// Samples every 16th sample of every 16th line and sets los_culling when enough of the view is hidden.
void visibility_statistics();
// 1 when the terrain (the minimum grid) hides the point (col, row, elevation) from the camera, else 0.
int32_t terrain_hides_point(int32_t col, int32_t row, int32_t elevation);
