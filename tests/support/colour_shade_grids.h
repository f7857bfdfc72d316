// Test support: marking every colour and shade of the landscape grids, and counting what is still marked.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/grid.h"

// Sets every byte of the colour and shade grids, over the whole grid size.
inline void mark_colours_and_shades() {
  for (int32_t r = 0; r < grid_height; ++r) {
    std::memset(cover_rows[r], 0x5A, static_cast<size_t>(grid_width) * 2);
    std::memset(shade_rows[r], 0xA5, static_cast<size_t>(grid_width) * 2);
  }
}

// How many bytes of the colour and shade grids are not zero.
inline int64_t colour_and_shade_bytes_set() {
  int64_t set_bytes = 0;
  for (int32_t r = 0; r < grid_height; ++r) {
    const auto* cover = reinterpret_cast<const uint8_t*>(cover_rows[r]);
    const auto* shade = reinterpret_cast<const uint8_t*>(shade_rows[r]);
    for (int32_t i = 0; i < grid_width * 2; ++i) set_bytes += (cover[i] != 0) + (shade[i] != 0);
  }
  return set_bytes;
}
