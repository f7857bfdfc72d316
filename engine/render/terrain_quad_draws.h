// The random draws of a subdivision midpoint, taken from its seed inline: the band dither and the displacement.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/render/terrain_quad.h"

// The general stream's state one step after `state`, and the draw that step gives.
inline uint32_t stream_step(uint32_t state) { return random_stream_after(state, 1); }
inline int32_t draw8_of_state(uint32_t state) { return static_cast<int32_t>((state >> 16) & 255) - 128; }

// The band dither of a draw r (band_dither_offset takes the second draw after its seed).
inline int32_t dither_of_draw(int32_t r) { return (((r * 30) >> 6) * terrain_settings.line_roughness) >> 8; }

// The displacement of a draw r (midpoint_displacement takes the first draw after its seed) at the given depth of
// a quad of the given size.
inline float displacement_of_draw(int32_t r, int32_t level, float size, float scale) {
  level = std::clamp(level, 0, 7);
  const double v = static_cast<double>(r) * fractal_amplitudes[level] * std::fabs(scale) * std::fabs(size) / 250000.0;
  return static_cast<float>(v);
}
