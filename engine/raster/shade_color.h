// shade_color as an inline function, for the callers that colour a surface per terrain triangle: saves the call.
#pragma once

#include <cstdint>

#include "engine/core/float_convert.h"
#include "engine/core/maths.h"
#include "engine/core/settings.h"
#include "engine/raster/haze.h"

namespace shade_color_detail {

// The haze strength k as used in the mix k / (k + 256). A negative density (possible from a script)
// counts as no haze, so the divisor k + 256 never reaches 0; the cap keeps the 64-bit mix exact.
inline int64_t haze_strength() {
  const double k = static_cast<double>(render_settings.haze_density) * static_cast<double>(haze_factor) / 131072.0;
  const int64_t ki = trunc_to_i64(k);
  if (ki <= 0) return 0;
  constexpr int64_t kMaxStrength = int64_t{1} << 40;
  return ki > kMaxStrength ? kMaxStrength : ki;
}

inline int32_t channel(int32_t c, int32_t light, int32_t sun, int32_t ambient, int32_t specular) {
  const int32_t a = static_cast<int32_t>(static_cast<uint32_t>(c * ambient) >> 8);
  const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(c * light) >> 8) * sun / 256;
  return a + s + specular;
}

inline int64_t mix_haze(int64_t v, int32_t haze_channel, int64_t k) {
  return quotient_narrowed(v * 256 + haze_channel * k, k + 256);
}

inline uint32_t clamp255(int64_t v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace shade_color_detail

// What shade_color takes from the frame rather than from the surface: the haze colour (of the haze slot in force)
// under the sun and ambient light, and the exposure multiplier. A caller colouring many surfaces under the same
// light takes them once for all of them.
struct ShadeColorConstants {
  int32_t haze_r, haze_g, haze_b;
  int64_t exposure;
};
inline ShadeColorConstants shade_color_constants() {
  const int32_t slot = haze_slot_override >= 0 ? haze_slot_override : light_state.haze_color_slot;
  const ColorEntry& h = color_table[slot & 255];
  ShadeColorConstants k;
  k.haze_r = h.red * light_state.sun_light_r / 256 + h.red * light_state.ambient_light_r / 256;
  k.haze_g = h.green * light_state.sun_light_g / 256 + h.green * light_state.ambient_light_g / 256;
  k.haze_b = h.blue * light_state.sun_light_b / 256 + h.blue * light_state.ambient_light_b / 256;
  const int64_t base = light_state.auto_exposure ? (255 - light_state.flat_intensity) / 3 + 48 : 48;
  k.exposure = base + 2 * static_cast<int64_t>(light_state.brightness) - 128;
  return k;
}

// shade_color with the frame's part taken beforehand.
inline uint32_t shade_color_with(const ShadeColorConstants& frame, int32_t red, int32_t green, int32_t blue,
                                 int32_t light, int32_t strength, int32_t value) {
  int32_t pr = 0, pg = 0, pb = 0;
  if (strength != 0) {
    pr = static_cast<int32_t>(static_cast<int64_t>(light_state.sun_light_r) * strength * value / 65536);
    pg = static_cast<int32_t>(static_cast<int64_t>(light_state.sun_light_g) * strength * value / 65536);
    pb = static_cast<int32_t>(static_cast<int64_t>(light_state.sun_light_b) * strength * value / 65536);
  }
  int64_t r = shade_color_detail::channel(red, light, light_state.sun_light_r, light_state.ambient_light_r, pr);
  int64_t g = shade_color_detail::channel(green, light, light_state.sun_light_g, light_state.ambient_light_g, pg);
  int64_t b = shade_color_detail::channel(blue, light, light_state.sun_light_b, light_state.ambient_light_b, pb);

  if (haze_factor != 0.0f) {
    const int64_t k = shade_color_detail::haze_strength();
    if (k != 0) {
      r = shade_color_detail::mix_haze(r, frame.haze_r, k);
      g = shade_color_detail::mix_haze(g, frame.haze_g, k);
      b = shade_color_detail::mix_haze(b, frame.haze_b, k);
    }
  }

  const int64_t m = frame.exposure;
  r = r * m / 128;
  g = g * m / 128;
  b = b * m / 128;
  return shade_color_detail::clamp255(r) << 16 | shade_color_detail::clamp255(g) << 8 | shade_color_detail::clamp255(b);
}

// shade_color, inline.
inline uint32_t shade_color_inline(int32_t red, int32_t green, int32_t blue, int32_t light, int32_t strength, int32_t value) {
  return shade_color_with(shade_color_constants(), red, green, blue, light, strength, value);
}
