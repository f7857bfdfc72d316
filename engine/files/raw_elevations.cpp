// Raw elevation import: checks the file against the rows it must supply, then replaces the elevations.
#include "engine/files/raw_elevations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/grid.h"
#include "engine/core/text.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_requester.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/host/host_block.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"

// Loads headerless 16-bit samples into the elevation grid, with numbers passed in or asked for by
// the dialog. The dialog keeps its path and numbers in these globals and hands them to
// load_binary_raw, which turns away impossible numbers before load_raw opens the file. load_raw
// decodes into a buffer of its own and touches the grid last, so a failed read leaves the
// landscape as it was.
int32_t binary_width = 0, binary_height = 0, binary_skip = 0;
char binary_file_name[256] = {};
char binary_path[256] = {};

void reset_raw_elevation_import() {
  binary_width = binary_height = binary_skip = 0;
  binary_file_name[0] = 0;
  binary_path[0] = 0;
}

namespace {
int32_t load_raw(const char* path, int32_t width, int32_t height, int32_t skip) {
  LandscapeFileReader r;
  if (!r.open(path)) return 0;
  // A picture larger than the grid is cut to its first rows and leftmost samples. With width 4,
  // height 3, skip 10 and a 2 by 2 grid, rows and keep are 2, row_bytes is 8 and needed is 10 + 8
  // * 2 = 26, so the third row may be absent from the file.
  const int32_t rows = std::min(height, grid_height);
  const int32_t keep = std::min(width, grid_width);
  const uint64_t row_bytes = 2ull * static_cast<uint64_t>(width);
  // The file must hold every row that is taken; this also bounds the row buffer by the file's size.
  const uint64_t needed = static_cast<uint64_t>(skip) + row_bytes * static_cast<uint64_t>(rows);
  if (needed > r.size) {
    note_file_failure(path, format_text("It is too short: it holds %llu bytes, and %d rows of %d samples after %d "
                                        "header bytes take %llu.",
                                        static_cast<unsigned long long>(r.size), rows, width, skip,
                                        static_cast<unsigned long long>(needed)));
    return 0;
  }

  const HostBlock<uint8_t> row(static_cast<size_t>(row_bytes));
  const HostBlock<int16_t> samples(static_cast<size_t>(keep) * static_cast<size_t>(rows));
  if (!row.ok() || !samples.ok()) {
    note_file_out_of_memory(path);
    return 0;
  }
  if (!r.seek(static_cast<uint64_t>(skip))) return 0;
  for (int32_t y = 0; y < rows; ++y) {
    // The full file row is read even when keep is smaller, so that the next read starts at the
    // next row.
    if (!r.read_at(-1, row.data(), row.size())) return 0;
    int16_t* out = samples.data() + static_cast<size_t>(y) * keep;
    // Low byte first: the bytes FE FF give 65534, which the cast turns into -2.
    for (int32_t x = 0; x < keep; ++x) out[x] = static_cast<int16_t>(row[2 * x] | row[2 * x + 1] << 8);
  }
  // Whole: only now is the landscape replaced.
  clear_elevations();
  // Grid samples right of keep or below rows stay at the cleared value.
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(elevation_row(y), samples.data() + static_cast<size_t>(y) * keep, static_cast<size_t>(keep) * 2);
  return 1;
}
}  // namespace

int32_t load_binary_raw(const char* path, int32_t width, int32_t height, int32_t skip) {
  if (!elevation_rows) return 0;
  // Numbers that cannot describe any file say so: the file itself is not looked at.
  if (width <= 0 || height <= 0) {
    note_file_failure(path, format_text("The width and height must each be at least 1: the width given is %d, the "
                                        "height %d.",
                                        width, height));
    return 0;
  }
  if (skip < 0) {
    note_file_failure(path, format_text("The header bytes to skip must be 0 or more: %d were given.", skip));
    return 0;
  }
  return noting_memory(path, 0, [&] { return load_raw(path, width, height, skip); });
}

int32_t load_binary_dialog() {
  // Zero means no size chosen yet; a size kept from an earlier import is offered again even if the
  // grid has changed since.
  if (binary_width == 0) binary_width = grid_width;
  if (binary_height == 0) binary_height = grid_height;
  if (file_requester("Load Binary Data", binary_dir, binary_dir_work, binary_file_name, "*.bin", binary_path, 0) != 1)
    return -1;
  value_requester("Data width:", "  OK  ", nullptr, &binary_width);
  value_requester("Data height:", "  OK  ", nullptr, &binary_height);
  value_requester("Header bytes to skip:", "  OK  ", nullptr, &binary_skip);
  cursor_wait();
  const int32_t result = load_binary_raw(binary_path, binary_width, binary_height, binary_skip);
  cursor_arrow();
  return result;
}
