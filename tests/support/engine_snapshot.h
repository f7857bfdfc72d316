// What a command may change in the engine, taken part by part, so that a test can tell which parts a command that
// should have changed nothing changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/landscape_names.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/waves.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/image_palette.h"

namespace engine_snapshot {

template <typename T>
std::vector<uint8_t> bytes_of(const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  return std::vector<uint8_t>(p, p + sizeof value);
}

// A grid of 16-bit cells, row after row.
inline std::vector<uint8_t> grid_bytes(RowTable table) {
  std::vector<uint8_t> out;
  if (!table) return out;
  for (int32_t r = 0; r < grid_height; ++r) {
    const auto* row = static_cast<const uint8_t*>(table[r]);
    out.insert(out.end(), row, row + static_cast<size_t>(grid_width) * 2);
  }
  return out;
}

// The picture in memory: both frame buffers over the image.
inline std::vector<uint8_t> picture_bytes() {
  std::vector<uint8_t> out;
  if (!vidmem24.rows || !vidmem8.rows) return out;
  for (int32_t y = 0; y < image_height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(vidmem24_row(y));
    out.insert(out.end(), row, row + static_cast<size_t>(image_width) * 4);
    out.insert(out.end(), vidmem8_row(y), vidmem8_row(y) + image_width);
  }
  return out;
}

using Snapshot = std::map<std::string, std::vector<uint8_t>>;

// The landscape with its size, names and derived data; the view, the settings and colours; the image size with
// the picture in memory; the random streams of this thread.
inline Snapshot take() {
  Snapshot s;
  const int32_t size[] = {grid_width,    grid_height,      land_width,       land_height, land_max_side,
                          land_min_side, grid_alloc_width, grid_alloc_height, region_mode};
  s["landscape size"] = bytes_of(size);
  s["sample spacing"] = bytes_of(std::make_pair(grid_spacing_x, grid_spacing_y));
  s["elevations"] = grid_bytes(elevation_rows);
  s["ground cover"] = grid_bytes(cover_rows);
  s["shading"] = grid_bytes(shade_rows);
  s["landscape name"] = bytes_of(landscape_name);
  s["landscape description"] = bytes_of(landscape_description);
  s["landscape file name"] = bytes_of(landscape_file_name);
  s["landscape view"] = bytes_of(landscape_view);
  s["camera"] = bytes_of(camera_state);
  s["lens"] = bytes_of(lens_state);
  s["terrain settings"] = bytes_of(terrain_settings);
  s["render settings"] = bytes_of(render_settings);
  s["light"] = bytes_of(light_state);
  s["trees"] = bytes_of(tree_settings);
  s["waves"] = bytes_of(wave_settings);
  s["derived data"] = bytes_of(derived_data);
  s["colour table"] = bytes_of(color_table);
  s["image palette"] = bytes_of(image_palette);
  const int32_t image[] = {image_width,  image_height,      proj_width,        proj_height,
                           render_scale, frame_alloc_width, frame_alloc_height};
  s["image size"] = bytes_of(image);
  s["picture in memory"] = picture_bytes();
  s["random streams"] = bytes_of(std::make_pair(random8_state, random32_state));
  return s;
}

// The names of the parts of `after` that differ from `before`, joined with commas; empty when none does.
inline std::string differences(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& [part, value] : before) {
    if (after.at(part) != value) out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

}  // namespace engine_snapshot
