// Bounds on the terrain's slope seen from the camera along every sample's sight line, which clear most visible
// points without walking their sight lines.
#pragma once

#include <cstdint>

// The farthest a bounded sight line reaches along its main index; the line-of-sight test goes no farther.
constexpr int32_t kSightSlopeReach = 1024;

// Builds the bounds for the camera at sample (cx, cy) and height cz over the minimum grid as it stands, and marks
// them valid for that camera; they are not built (and stay invalid) when the camera's own sample rises above it
// or a value lies beyond what the sight-line walks take. A frame builds them once its walk's camera is placed
// and calls sight_slopes_invalidate() when the walk ends, as with the block maxima.
void build_sight_slopes(int32_t cx, int32_t cy, int32_t cz);
void sight_slopes_invalidate();

// 1 when the bounds prove that no step of the sight line from (col, row, elevation) to the camera at (cx, cy, cz)
// lies under a higher minimum-grid value, so the line-of-sight walk would find the point not hidden; 0 when
// they cannot tell (the walk must decide) or were built for another camera. The main index is the row when
// |col - cx| <= |row - cy|, else the column, as in the line-of-sight test.
int32_t sight_slopes_clear(int32_t col, int32_t row, int32_t elevation, int32_t cx, int32_t cy, int32_t cz);
