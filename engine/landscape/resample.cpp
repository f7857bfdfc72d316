// Enlarge all, enlarge a quarter and shrink: resampling the elevation grid with duplication, interpolation or means.
#include "engine/landscape/resample.h"

#include <algorithm>
#include <vector>

#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/grid_edges.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

namespace {

// Changes the sample density of the elevation grid. Both enlargements copy the old samples aside,
// spread each over a 2 by 2 block and let fill_new_samples either keep the blocks or interpolate
// the samples in odd rows and columns. Shrinking averages 2 by 2 blocks into a temporary grid and
// writes that back. The grid spacing changes only after the last step that can fail, so a refused
// call leaves it matching the samples.
inline int16_t& E(int32_t y, int32_t x) { return elevation_row(y)[x]; }
// Adding half the divisor rounds to nearest, ties upward: 10, 20, 30 and 42 give (102 + 2) >> 2 =
// 26.
inline int16_t mean4(int32_t a, int32_t b, int32_t c, int32_t d) { return static_cast<int16_t>((a + b + c + d + 2) >> 2); }
inline int16_t mean2(int32_t a, int32_t b) { return static_cast<int16_t>((a + b + 1) >> 1); }

// The fill passes over a grid whose even rows and columns hold the old samples.
void interpolate() {
  const int32_t R = grid_height, G = grid_width;
  show_status("Fill Centers 1");
  // The four diagonal neighbours of a centre are old samples, so this pass can run first; the next
  // two passes read the centres it sets.
  for (int32_t y = 1; y < R - 1; y += 2)
    for (int32_t x = 1; x < G - 1; x += 2) E(y, x) = mean4(E(y - 1, x - 1), E(y - 1, x + 1), E(y + 1, x - 1), E(y + 1, x + 1));
  show_status("Fill Centers 2");
  for (int32_t y = 1; y < R - 1; y += 2)
    for (int32_t x = 2; x < G - 1; x += 2) E(y, x) = mean4(E(y - 1, x), E(y, x - 1), E(y, x + 1), E(y + 1, x));
  show_status("Fill Centers 3");
  for (int32_t y = 2; y < R - 1; y += 2)
    for (int32_t x = 1; x < G - 1; x += 2) E(y, x) = mean4(E(y - 1, x), E(y, x - 1), E(y, x + 1), E(y + 1, x));
  show_status("Fill Edges");
  // Border samples lack a neighbour on one side, so they take the mean of the two beside them
  // along the border.
  for (int32_t y = 1; y < R - 1; y += 2) {
    E(y, 0) = mean2(E(y - 1, 0), E(y + 1, 0));
    E(y, G - 1) = mean2(E(y - 1, G - 1), E(y + 1, G - 1));
  }
  for (int32_t x = 1; x < G - 1; x += 2) {
    E(0, x) = mean2(E(0, x - 1), E(0, x + 1));
    E(R - 1, x) = mean2(E(R - 1, x - 1), E(R - 1, x + 1));
  }
  // Corners come last because they read border samples set just above. The corner at (0, 0) is an
  // old sample and stays.
  E(0, G - 1) = mean2(E(0, G - 2), E(1, G - 1));
  E(R - 1, G - 1) = mean2(E(R - 1, G - 2), E(R - 2, G - 1));
  E(R - 1, 0) = mean2(E(R - 2, 0), E(R - 1, 1));
}

// The callers have already spread each old sample over its block, which is the finished result for
// duplication; that branch only shows its status texts.
void fill_new_samples(int32_t fill) {
  if (fill == kFillInterpolate) {
    interpolate();
  } else {
    show_status("Duplicate X");
    show_status("Duplicate Y");
  }
}

// Keeps the source quarter inside the grid: with 256 cells the last first column is 127, and 258
// samples then read up to column 127 + 257 / 2 = 255.
void clamp_corner(int32_t* column, int32_t* row) {
  *column = std::max(0, std::min(*column, land_width / 2 - 1));
  *row = std::max(0, std::min(*row, land_height / 2 - 1));
}

}  // namespace

// An even count loses its last old sample: 258 gives 514, whose last index 513 takes old sample
// 256. An odd count keeps it: 257 gives 513, whose last index 512 takes old sample 256.
int32_t enlarged_samples(int32_t samples) { return samples % 2 ? 2 * samples - 1 : 2 * samples - 2; }

bool enlarge_all_fits() {
  return enlarged_samples(grid_width) <= kMaxGridSamples && enlarged_samples(grid_height) <= kMaxGridSamples;
}

int32_t enlarge_all(int32_t fill) {
  show_status("Enlarge");
  if (!elevation_rows || !enlarge_all_fits()) return 0;
  const int32_t old_w = grid_width, old_h = grid_height;
  RowTable old = alloc_rows(old_w, old_h, 2);
  if (!old) return 0;
  // The elevations are saved before the resize, which acts on the very grid that holds them.
  for (int32_t y = 0; y < old_h; ++y) copy_u16(elevation_rows[y], old[y], old_w);
  if (!set_landscape_size(enlarged_samples(old_w), enlarged_samples(old_h))) {
    // The grids stay as they were; their elevations are put back all the same.
    for (int32_t y = 0; y < old_h && y < grid_height; ++y) copy_u16(old[y], elevation_rows[y], std::min(old_w, grid_width));
    free_rows(old);
    return 0;
  }
  clear_colors();
  for (int32_t y = 0; y < grid_height; ++y) {
    const int16_t* src = row_of<int16_t>(old, y / 2);
    int16_t* e = elevation_row(y);
    // Old sample 5 lands in columns 10 and 11; interpolate later treats the even one as old and
    // replaces the odd one.
    for (int32_t x = 0; x < grid_width; ++x) e[x] = src[x / 2];
  }
  free_rows(old);
  fill_new_samples(fill);
  grid_spacing_x /= 2.0f;
  grid_spacing_y /= 2.0f;
  return 1;
}

int32_t enlarge_region(int32_t column, int32_t row, int32_t fill) {
  if (!elevation_rows || !cover_rows || !shade_rows) return 1;
  clamp_corner(&column, &row);
  show_status("Enlarge");
  // The source quarter overlaps the target, so it is read from a copy. shade_rows serves as that
  // copy, first for elevations and then for cover cells, and loses its former content.
  for (int32_t y = 0; y < grid_height; ++y) copy_u16(elevation_rows[y], shade_rows[y], grid_width);
  for (int32_t y = 0; y < grid_height; ++y) {
    const int16_t* src = row_of<int16_t>(shade_rows, row + y / 2);
    int16_t* e = elevation_row(y);
    for (int32_t x = 0; x < grid_width; ++x) e[x] = src[column + x / 2];
  }
  for (int32_t y = 0; y < grid_height; ++y) copy_u16(cover_rows[y], shade_rows[y], grid_width);
  for (int32_t y = 0; y < grid_height; ++y) {
    const CoverCell* src = row_of<CoverCell>(shade_rows, row + y / 2);
    CoverCell* c = cover_row(y);
    for (int32_t x = 0; x < grid_width; ++x) c[x] = src[column + x / 2];
  }
  fill_new_samples(fill);
  // Taken before the spacing is halved, because column and row count cells of the old size: column
  // 64 at spacing 30 shifts by 1920.
  const float dx = static_cast<float>(column) * grid_spacing_x;
  const float dy = static_cast<float>(row) * grid_spacing_y;
  landscape_view.origin_x = trunc_to_i32(static_cast<float>(landscape_view.origin_x) + dx);
  landscape_view.origin_y = trunc_to_i32(static_cast<float>(landscape_view.origin_y) + dy);
  camera_state.camera_x -= dx;
  camera_state.target_x -= dx;
  camera_state.camera_y -= dy;
  camera_state.target_y -= dy;
  grid_spacing_x /= 2.0f;
  grid_spacing_y /= 2.0f;
  return 1;
}

int32_t shrink_landscape() {
  if (!elevation_rows || land_width < kMinShrinkCells || land_height < kMinShrinkCells) return 0;
  show_status("Shrink");
  const int32_t h = land_width / 2, hv = land_height / 2;
  // The edge replication changes the last real lines; keep them so a failed resize can put them back. They are
  // kept before the half grid is taken, so that memory they cannot have leaves nothing behind.
  std::vector<int16_t> rows_kept;
  for (int32_t y = land_height; y < grid_height; ++y) rows_kept.insert(rows_kept.end(), elevation_row(y), elevation_row(y) + grid_width);
  std::vector<int16_t> cols_kept;
  for (int32_t y = 0; y < grid_height; ++y) {
    cols_kept.push_back(E(y, land_width));
    cols_kept.push_back(E(y, land_width + 1));
  }
  RowTable half = alloc_rows(h + 2, hv + 2, 2);
  if (!half) return 0;
  // The averaging below reads one line beyond land_width and land_height, so the edge lines must
  // be filled first.
  replicate_grid_edges();
  // Both ends are included, so 256 cells fill columns 0 to 128 of the 130 in half. The division
  // drops the remainder instead of rounding: 10, 20, 30 and 42 give 102 / 4 = 25.
  for (int32_t y = 0; y <= land_height; y += 2)
    for (int32_t x = 0; x <= land_width; x += 2)
      row_of<int16_t>(half, y / 2)[x / 2] =
          static_cast<int16_t>((E(y, x) + E(y, x + 1) + E(y + 1, x) + E(y + 1, x + 1)) / 4);
  if (region_mode == 1) {
    const int32_t old_h = grid_height;
    if (!set_landscape_size(h + 2, hv + 2)) {
      for (int32_t y = 0; y < old_h; ++y) {
        // cols_kept holds two samples for each row, so those of row 3 are at 6 and 7.
        E(y, land_width) = cols_kept[2 * static_cast<size_t>(y)];
        E(y, land_width + 1) = cols_kept[2 * static_cast<size_t>(y) + 1];
      }
      for (int32_t y = land_height; y < grid_height; ++y)
        copy_u16(rows_kept.data() + static_cast<size_t>(y - land_height) * grid_width, elevation_rows[y], grid_width);
      free_rows(half);
      return 0;
    }
    clear_colors();
    for (int32_t y = 0; y < grid_height; ++y) copy_u16(half[y], elevation_rows[y], grid_width);
    replicate_grid_edges();
  } else {
    // Clearing first leaves zeros everywhere outside the reduced copy, which takes h + 1 by hv + 1
    // samples and leaves out the last column and row of half.
    for (int32_t y = 0; y < grid_height; ++y) fill_u16(elevation_rows[y], grid_width, 0);
    for (int32_t y = 0; y <= hv; ++y) copy_u16(half[y], elevation_rows[y], h + 1);
  }
  free_rows(half);
  grid_spacing_x *= 2.0f;
  grid_spacing_y *= 2.0f;
  mark_derived_stale();
  return 1;
}

int32_t shrink_command() {
  // A result of 0 does not tell its cause, so the size test is repeated here to choose the
  // message; keep it equal to the one in shrink_landscape.
  const bool too_small = land_width < kMinShrinkCells || land_height < kMinShrinkCells;
  const int32_t result = shrink_landscape();
  if (result == 0 && too_small) {
    requester("Unable to shrink: the landscape must be at least 64 cells wide and high.", "  OK  ", nullptr);
  } else if (result == 0) {
    memory_requester("Unable to shrink: out of memory", "  OK  ", nullptr);
  }
  return result;
}
