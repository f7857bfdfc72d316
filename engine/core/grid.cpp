// Row tables, the landscape grids and their resizing, fills and copies, and flat landscapes.
#include "engine/core/command_ids.h"
#include "engine/core/grid.h"

#include <cstring>

#include "engine/core/landscape_names.h"
#include "engine/host/host.h"
#include "engine/host/worker_threads.h"
#include "engine/core/fatal.h"

// The starting sizes already agree with each other as set_size_fields would leave them (258
// samples, 256 cells, sides of 257), although no grid exists until the first allocation.
int32_t grid_width = 258, grid_height = 258;
int32_t land_width = 256, land_height = 256;
int32_t land_max_side = 257, land_min_side = 257;
float grid_spacing_x = 30.0f, grid_spacing_y = 30.0f;
RowTable elevation_rows = nullptr;
RowTable cover_rows = nullptr;
RowTable shade_rows = nullptr;
RowTable min_elevation_rows = nullptr;
// Size of the grids actually held, 0 while there are none. resize_landscape compares against these
// because grid_width and grid_height read 258 even before anything is allocated.
int32_t grid_alloc_width = 0, grid_alloc_height = 0;
int32_t region_mode = 1;
// Goes up by one each time the four grids are replaced; row pointers taken before that point into
// freed memory.
uint32_t landscape_grid_allocations = 0;

void reset_grid_spacing() {
  grid_spacing_x = 30.0f;
  grid_spacing_y = 30.0f;
}

void* global_alloc_zeroed(size_t size) { return host().alloc_zeroed(size); }
void global_free(void* block) { host().free_block(block); }

// Makes two zeroed blocks: a table of rows + 1 pointers and one contiguous block for all samples.
// 258 columns by 258 rows of 2 bytes give rows 516 bytes apart in a block of 133128 bytes.
RowTable alloc_rows(int32_t columns, int32_t rows, int32_t element_size) {
  if (columns < 0 || rows < 0 || element_size <= 0) return nullptr;
  // Sizes in 64 bits: a large image or grid must not wrap to a small block.
  const uint64_t row_bytes = static_cast<uint64_t>(columns) * static_cast<uint64_t>(element_size);
  const uint64_t block_bytes = row_bytes * static_cast<uint64_t>(rows);
  const uint64_t table_bytes = (static_cast<uint64_t>(rows) + 1) * sizeof(void*);
  if (block_bytes > (uint64_t{1} << 40)) return nullptr;
  auto table = static_cast<RowTable>(global_alloc_zeroed(static_cast<size_t>(table_bytes)));
  if (!table) return nullptr;
  if (rows > 0) {
    // With zero columns one byte is requested, so a null result still means failure and table[0]
    // still holds a block to free.
    auto block = static_cast<uint8_t*>(global_alloc_zeroed(static_cast<size_t>(block_bytes ? block_bytes : 1)));
    if (!block) {
      global_free(table);
      return nullptr;
    }
    for (int32_t i = 0; i < rows; ++i) table[i] = block + static_cast<size_t>(row_bytes) * static_cast<size_t>(i);
  }
  // Ends the table; with zero rows this is table[0] itself, which tells free_rows that there is no
  // sample block.
  table[rows] = nullptr;
  return table;
}

RowTable alloc_array2d(int32_t columns, int32_t rows, int32_t element_size) {
  return alloc_rows(columns, rows, element_size);
}

// Finds the sample block through table[0], so the first pointer of a table must never be changed
// or swapped. Null is accepted, which the clean-up in alloc_landscape_grids relies on.
void free_rows(RowTable table) {
  if (!table) return;
  if (table[0]) global_free(table[0]);
  global_free(table);
}

void free_array2d(RowTable table) { free_rows(table); }

// The count is in elements, not bytes; zero or less writes nothing.
void fill_u32(void* destination, int32_t count, uint32_t value) {
  auto d = static_cast<uint32_t*>(destination);
  for (int32_t i = 0; i < count; ++i) d[i] = value;
}

void fill_u16(void* destination, int32_t count, uint16_t value) {
  auto d = static_cast<uint16_t*>(destination);
  for (int32_t i = 0; i < count; ++i) d[i] = value;
}

void fill_u8(void* destination, int32_t count, uint8_t value) {
  // A negative count would turn into a huge size_t, hence the test.
  if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
}

void copy_u16(const void* source, void* destination, int32_t count) {
  // memmove lets source and destination overlap, as when shifting samples within a row.
  if (count > 0) std::memmove(destination, source, static_cast<size_t>(count) * 2);
}

void copy_u8(const void* source, void* destination, int32_t count) {
  if (count > 0) std::memmove(destination, source, static_cast<size_t>(count));
}

// Leaves grid_width and the other size fields alone, so a null table, not a zero size, is the sign
// that no grids exist.
void free_landscape_grids() {
  free_rows(elevation_rows);
  free_rows(cover_rows);
  free_rows(shade_rows);
  free_rows(min_elevation_rows);
  elevation_rows = cover_rows = shade_rows = min_elevation_rows = nullptr;
  grid_alloc_width = grid_alloc_height = 0;
}

// Allocates all four grids of the new size before the old ones are released, so that a
// failure leaves the landscape as it was.
int32_t alloc_landscape_grids(int32_t samples_x, int32_t samples_y) {
  if (samples_x < kMinGridSamples || samples_y < kMinGridSamples || samples_x > kMaxGridSamples ||
      samples_y > kMaxGridSamples)
    return 0;
  // Starts as nulls so that the failure path can free all four entries, whether or not they were
  // reached.
  RowTable fresh[4] = {};
  for (auto& t : fresh) {
    t = alloc_rows(samples_x, samples_y, 2);
    if (!t) {
      for (auto& f : fresh) free_rows(f);
      return 0;
    }
  }
  // Nothing can fail from here on. The new grids are zeroed, and the caller must still run
  // set_size_fields to bring the size fields into line.
  free_landscape_grids();
  elevation_rows = fresh[0];
  cover_rows = fresh[1];
  shade_rows = fresh[2];
  min_elevation_rows = fresh[3];
  grid_alloc_width = samples_x;
  grid_alloc_height = samples_y;
  ++landscape_grid_allocations;
  return 1;
}

namespace {
// For example, 1026 by 514 samples give 1024 by 512 cells, a longest side of 1025 and a shortest
// of 513.
void set_size_fields(int32_t samples_x, int32_t samples_y) {
  grid_width = samples_x;
  grid_height = samples_y;
  land_width = samples_x - 2;
  land_height = samples_y - 2;
  land_max_side = (land_width > land_height ? land_width : land_height) + 1;
  land_min_side = (land_width < land_height ? land_width : land_height) + 1;
}
}  // namespace

// Takes cells and adds 2 to get samples. Returns 1 only when the requested size is in place.
int32_t resize_landscape(int32_t cells_x, int32_t cells_y) {
  if (cells_x < 1 || cells_y < 1 || cells_x > kMaxGridSamples - 2 || cells_y > kMaxGridSamples - 2) return 0;
  const int32_t sx = cells_x + 2, sy = cells_y + 2;
  // An unchanged size keeps the grids and their contents, and does not count as an allocation.
  if (sx == grid_alloc_width && sy == grid_alloc_height && elevation_rows) return 1;
  if (alloc_landscape_grids(sx, sy)) {
    set_size_fields(sx, sy);
    return 1;
  }
  // No grids at all (first allocation): fall back to the default size or give up.
  if (!elevation_rows) {
    if (!alloc_landscape_grids(258, 258)) {
      free_landscape_grids();
      fatal_exit("Out of memory while resizing landscape.");
    }
    // The result stays 0 although default grids now exist, because the requested size was not
    // reached.
    set_size_fields(258, 258);
  }
  return 0;
}

int32_t set_landscape_size(int32_t points_x, int32_t points_y) {
  // Samples become cells here and resize_landscape adds the 2 back: 258 is passed as 256. At an
  // unchanged size only the elevations are rewritten; the other three grids keep their contents.
  const int32_t result = resize_landscape(points_x - 2, points_y - 2);
  // A failed resize keeps the previous grids with their contents.
  if (result) make_default_landscape();
  return result;
}

namespace {
// Covers grid_width by grid_height samples, so the size fields must match the allocated tables.
// Each worker writes only its own range of rows.
void clear_grid(RowTable table) {
  if (!table) return;
  parallel_rows(grid_height, [&](int32_t first, int32_t end) {
    for (int32_t r = first; r < end; ++r) fill_u16(table[r], grid_width, 0);
  }, rows_worth_a_worker(grid_width));
}
}  // namespace

void clear_elevations() { clear_grid(elevation_rows); }
void clear_min_elevations() { clear_grid(min_elevation_rows); }
void clear_colors() { clear_grid(cover_rows); }
void clear_shades() { clear_grid(shade_rows); }

int32_t new_flatland(int32_t command) {
  int32_t samples = 0;
  switch (command) {
    case kCmdLandSizeSmall: samples = 258; break;
    case kCmdLandSizeLarge: samples = 514; break;
    case kCmdLandSizeHuge: samples = 1026; break;
    case kCmdLandSizeMega: samples = 2050; break;
    case kCmdLandSizeGiant: samples = 4098; break;
    default: break;
  }
  // Grids that cannot be had leave the landscape as it was, its name too.
  if (samples != 0 && !set_landscape_size(samples, samples)) return 0;
  const int32_t result = samples != 0 || command == kCmdLandSizeAutomatic ? 1 : 0;
  set_landscape_name("Flatland");
  // Mode 1 follows the automatic choice and 2 a fixed size; an unknown command leaves the mode
  // unchanged.
  if (result == 1) region_mode = command == kCmdLandSizeAutomatic ? 1 : 2;
  return result;
}
