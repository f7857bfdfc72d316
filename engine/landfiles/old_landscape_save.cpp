// Save Elevations Only: the older format with elevations and colour table, of the whole landscape or of a
// half-size block the user marks on the map.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/files/byte_order.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_messages.h"
#include "engine/files/landscape_header.h"
#include "engine/host/host_block.h"
#include "engine/core/landscape_names.h"
#include "engine/files/landscape_row_codecs.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/files/safe_write.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/ui/panel_hooks.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

namespace {
// Writes a block of elevations in the older format: a header filled in memory order and then
// swapped, the colour table, and one packed record per row. save_old_dem picks the whole grid or a
// marked half-size block, and write_old_dem passes it on and turns running out of memory into a
// reported failure. The output goes through a safe write, which must be committed at the end or
// aborted on an error.
int32_t write_file(const char* path, int32_t corner_column, int32_t corner_row, int32_t columns, int32_t rows) {
  show_status("Saving Landscape");
  // The row buffers, taken before the file is opened.
  const HostBlock<uint8_t> delta(delta_packed_bound(kRowMaxSamples));
  // The second packing works on the output of the first, so its worst case is reckoned from the
  // first one's worst case, not from the row.
  const HostBlock<uint8_t> packed(rle_packed_bound(delta_packed_bound(kRowMaxSamples)));
  if (!delta.ok() || !packed.ok()) return msg_error_writing_because(path, kNotEnoughMemoryReason);
  SafeWrite w;
  if (!safe_write_open(&w, path)) return msg_error_opening_to_write(path);
  const SafeWriteGuard unfinished(&w);
  // The zeroed header matters: settings bits and section offsets not filled in below read back as
  // absent.
  uint8_t h[kOldHeaderSize] = {};
  std::memcpy(h, kOldMagic, std::strlen(kOldMagic));
  std::memcpy(h + 32, landscape_name, 32);
  h[63] = 0;
  std::memcpy(h + 64, landscape_description, 64);
  h[127] = 0;
  put32(h + 128, 1);
  put32(h + 132, (columns == 258 && rows == 258) ? 0 : kOldHasSize);
  put_i32(h + 136, columns);
  put_i32(h + 140, rows);
  put32(h + 144, 1);
  // The origin moves to the block's corner: origin 1000, corner column 128 and spacing 30 give
  // 4840.
  put_i32(h + 164, trunc_to_i32(landscape_view.origin_x + static_cast<double>(corner_column) * grid_spacing_x));
  put_i32(h + 168, trunc_to_i32(landscape_view.origin_y + static_cast<double>(corner_row) * grid_spacing_y));
  put_i32(h + 172, landscape_view.origin_z);
  put_f32(h + 176, grid_spacing_x);
  put_f32(h + 180, grid_spacing_y);
  put_f32(h + 184, grid_spacing_z);
  put_f32(h + 268, landscape_view.vertical_scale);
  old_header_swap(h, false);
  // Copied after the swap, so the table goes out with its bytes exactly as in memory.
  std::memcpy(h + 1024, color_table, 1024);

  bool ok = safe_write_bytes(&w, h, sizeof h) != 0;
  for (int32_t r = 0; ok && r < rows; ++r) {
    const int32_t d = delta_pack16(elevation_row(corner_row + r) + corner_column, delta.data(), columns);
    const int32_t length = rle_pack(delta.data(), packed.data(), d);
    // The record length goes high byte first: 300 is written as 1 and 44. A length above 65535
    // does not fit, so the next line fails before writing anything of that row.
    const uint8_t prefix[2] = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    ok = length <= 0xFFFF && safe_write_bytes(&w, prefix, 2) && safe_write_bytes(&w, packed.data(), length);
  }
  if (!ok) {
    safe_write_abort(&w);
    return msg_error_writing(path);
  }
  if (!safe_write_commit(&w)) return msg_error_writing(path);
  return 1;
}
}  // namespace

int32_t write_old_dem(const char* path, int32_t corner_column, int32_t corner_row, int32_t columns, int32_t rows) {
  // Memory that runs out on the way leaves no part of the file, and any earlier file as it was.
  try {
    return write_file(path, corner_column, corner_row, columns, rows);
  } catch (const std::bad_alloc&) {
    return msg_error_writing_because(path, kNotEnoughMemoryReason);
  }
}

int32_t save_old_dem(const char* path) {
  int32_t columns = grid_width, rows = grid_height, corner_column = 0, corner_row = 0;
  if (requester("Save entire landscape?", "  Yes ", "  No  ") != 1) {
    // For a land_width of 512 the block has 258 columns, and its corner is held to at most 256, so
    // it ends at 514, two past the land.
    columns = land_width / 2 + 2;
    rows = land_height / 2 + 2;
    show_status("Mark Region:");
    int32_t c = 0, r = 0;
    // Cancelling the marking returns before any file is opened.
    if (pick_map_corner(&c, &r) != 1) return -1;
    corner_column = std::clamp(c, 0, land_width / 2);
    corner_row = std::clamp(r, 0, land_height / 2);
  }
  return write_old_dem(path, corner_column, corner_row, columns, rows);
}
