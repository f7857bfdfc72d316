// Bounds on the terrain's slope seen from the camera along every sample's sight line, which clear most visible
// points without walking their sight lines.
#pragma once

#include <cstdint>

// The farthest a bounded sight line reaches along its main index; the line-of-sight test goes no farther.
constexpr int32_t kSightSlopeReach = 1024;

// Builds the bounds for the camera at sample (cx, cy) and height cz over the minimum grid as it stands, and marks
// them valid for that camera; they are not built (and stay invalid) when the camera's own sample rises above it
// or a value lies beyond what the sight-line walks take. A frame builds them once its walk's camera is placed
// and calls sight_slopes_release() when the walk ends.
void build_sight_slopes(int32_t cx, int32_t cy, int32_t cz);
void sight_slopes_invalidate();
// Invalidates the bounds and gives their memory back: they are built anew for every walk, and holding them after
// it only raised the peak of what follows (saving the picture above all).
void sight_slopes_release();

// The line-of-sight test's answer for the point (col, row, elevation) seen from the camera at (cx, cy, cz),
// where the bounds can give it with a few exact steps of the sight line: 1 when the terrain hides the point,
// 0 when not, and -1 when the bounds were built for another camera or cannot tell (the walk must decide).
// ceiling: as for the walk. The main index is the row when |col - cx| <= |row - cy|, else the column, as in
// the line-of-sight test. *steepest_main: the main index where the line's corridor rises most steeply (the
// step likeliest to hide the point) when the bounds were asked, else -1.
int32_t sight_slopes_decide(int32_t col, int32_t row, int32_t elevation, int32_t cx, int32_t cy, int32_t cz,
                            int32_t ceiling, int32_t* steepest_main);
