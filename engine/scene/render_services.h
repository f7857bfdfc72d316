// What the scene objects ask of the renderer, which sits above them: whether the terrain's sight test is worth
// running for the frame, and the test itself, through a hook the engine's start-up sets.
#pragma once

#include <cstdint>

// 1 when the line-of-sight test is worth running for this frame (the renderer sets it at the start of every
// walk), else 0.
extern int32_t los_culling;
// 1 when the terrain hides the point (col, row, elevation) from the camera, else 0: the renderer's sight test.
// Null (nothing is hidden) until set.
extern int32_t (*terrain_hides_point_hook)(int32_t col, int32_t row, int32_t elevation);
