// The light of a face: its level under the sun and under the faint light of cast shadow, and the flat light of
// a level surface. The terrain, the scene objects and the preview all light their faces through these.
#pragma once

#include <cstdint>

#include "engine/core/vectors.h"

// Light vector for samples in cast shadow: a faint light from straight above.
extern Vec3f shadow_light;

// Light level 0..255 of a face given by two edge vectors whose cross product points upwards.
int32_t light_intensity(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
// The same under shadow_light, for faces in cast shadow.
int32_t light_intensity_secondary(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
// Sets flat_intensity and sky_intensity from the light of a level surface.
void set_flat_intensity();
