// The final colour of every drawn surface: ambient and sun light, highlight, haze mixing and exposure.
#include "engine/raster/shade_color.h"

#include <cstdint>

#include "engine/raster/haze.h"

constinit thread_local float point_distance = 0.0f;
constinit thread_local float haze_factor = 0.0f;
constinit thread_local int32_t haze_slot_override = -1;

uint32_t shade_color(int32_t red, int32_t green, int32_t blue, int32_t light, int32_t strength, int32_t value) {
  return shade_color_inline(red, green, blue, light, strength, value);
}
