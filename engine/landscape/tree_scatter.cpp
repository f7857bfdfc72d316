// Tree placement: clears the scattered trees of the current lattice and scatters them anew by tree class.
#include "engine/landscape/tree_scatter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/host/worker_threads.h"
#include "engine/ui/status.h"
#include "engine/landscape/tree_classes.h"

namespace {

bool scattered_tree(uint8_t object) { return object >= 34 && object <= 37; }

// Highest minus lowest of a cell's four corners.
int32_t height_range(int32_t a, int32_t b, int32_t c, int32_t d) {
  return std::max({a, b, c, d}) - std::min({a, b, c, d});
}

// An elevation sample that holds no data.
constexpr int16_t kNoDataSample = -32768;

}  // namespace

void clear_trees_in_water() {
  if (!cover_rows || render_settings.grid_step < 1) return;
  for (int32_t r = 0; r < land_height; r += render_settings.grid_step) {
    CoverCell* row = cover_row(r);
    for (int32_t c = 0; c < land_width; c += render_settings.grid_step)
      if (row[c].color_class >= 51 && row[c].color_class <= 55 && scattered_tree(row[c].object)) row[c].object = 0;
  }
}

void clear_tree_marks() {
  if (!cover_rows || render_settings.grid_step < 1) return;
  for (int32_t r = 0; r < land_height; r += render_settings.grid_step) {
    CoverCell* row = cover_row(r);
    for (int32_t c = 0; c < land_width; c += render_settings.grid_step)
      if (scattered_tree(row[c].object)) row[c].object = 0;
  }
}

namespace {

// A cell that takes a density draw, in one byte: its tree class (less the first) and whether it is level enough
// for a tree; after the draws, whether it gets one and the two low bits of the size of its kind's draw, which is
// all the kind's pick reads of it.
constexpr uint8_t kClassMask = 3;
constexpr uint8_t kLevelBit = 4;
constexpr uint8_t kTreeBit = 8;
constexpr int kKindShift = 4;
static_assert(kLastTreeClass - kFirstTreeClass <= kClassMask);

// The candidates of every lattice row: row i's from i * stride on, count[i] of them. Taken as it comes (every byte
// read is written first), so that its pages are first touched by the workers that find the candidates, and given
// back once the trees are placed: colouring is rare, and the block would otherwise be held through every frame.
struct Candidates {
  std::unique_ptr<uint8_t[]> cells;
  size_t capacity = 0;
  std::vector<int32_t> count;
  int32_t stride = 0, rows = 0, step = 1;
};
Candidates& candidates() {
  static Candidates c;
  return c;
}

// A cell whose class grows trees and which holds no object once the scattered trees are taken away: it takes a
// density draw.
inline bool candidate(const CoverCell& cell) {
  return cell.color_class >= kFirstTreeClass && cell.color_class <= kLastTreeClass &&
         (cell.object == 0 || scattered_tree(cell.object));
}

}  // namespace

bool tree_candidates_begin() {
  Candidates& k = candidates();
  k.rows = 0;
  if (!cover_rows || !elevation_rows || render_settings.grid_step < 1) return false;
  const int32_t s = render_settings.grid_step;
  const int32_t rows = (land_height + s - 1) / s, stride = (land_width + s - 1) / s;
  const size_t bytes = static_cast<size_t>(rows > 0 ? rows : 0) * static_cast<size_t>(stride > 0 ? stride : 0);
  if (bytes > k.capacity) {
    k.cells.reset(new uint8_t[bytes]);
    k.capacity = bytes;
  }
  k.count.assign(static_cast<size_t>(rows > 0 ? rows : 0), 0);
  k.stride = stride;
  k.rows = rows;
  k.step = s;
  return true;
}

void tree_candidates_find_row(int32_t i) {
  Candidates& k = candidates();
  if (i < 0 || i >= k.rows) return;
  const int32_t s = k.step, r = i * s;
  const CoverCell* cover = cover_row(r);
  const int16_t* e0 = elevation_row(r);
  // The cell's far corners: a cell whose far corners lie beyond the grid has no terrain and gets no tree.
  const bool rows_inside = r + s < grid_height;
  const int16_t* e1 = rows_inside ? elevation_row(r + s) : nullptr;
  uint8_t* out = k.cells.get() + static_cast<size_t>(i) * static_cast<size_t>(k.stride);
  int32_t n = 0;
  for (int32_t c = 0; c < land_width; c += s) {
    if (!candidate(cover[c])) continue;
    bool level_enough = false;
    if (rows_inside && c + s < grid_width) {
      const int16_t a = e0[c], b = e1[c], d = e0[c + s], f = e1[c + s];
      if (a != kNoDataSample && b != kNoDataSample && d != kNoDataSample && f != kNoDataSample) {
        const int32_t g = height_range(a, b, d, f) / s;
        level_enough = static_cast<float>(g) < grid_spacing_x;
      }
    }
    out[n++] = static_cast<uint8_t>((cover[c].color_class - kFirstTreeClass) | (level_enough ? kLevelBit : 0));
  }
  k.count[static_cast<size_t>(i)] = n;
}

void tree_candidates_place() {
  Candidates& k = candidates();
  const int32_t rows = k.rows, s = k.step;
  // The draws, in row order on this thread: they follow one stream, and a cell that gets a tree takes one more
  // draw for its kind than a cell that does not. The density draw is random8() + 128, and the kind's draw the
  // next random8(), both taken here straight from the stream; which of the two the stream goes on from is chosen
  // without a branch, since the density draws are as good as random.
  int32_t density[kLastTreeClass - kFirstTreeClass + 1];
  std::copy(std::begin(tree_settings.tree_density), std::end(tree_settings.tree_density), density);
  uint32_t x = random8_state;
  for (int32_t i = 0; i < rows; ++i) {
    show_progress("Trees", i * s, land_height);
    uint8_t* cell = k.cells.get() + static_cast<size_t>(i) * static_cast<size_t>(k.stride);
    const uint8_t* const end = cell + k.count[static_cast<size_t>(i)];
    for (; cell != end; ++cell) {
      // The density draw is made for every candidate, also where the slope then refuses the tree.
      const uint32_t after_density = x * 1103515245u + 12345u;
      const uint32_t after_kind = after_density * 1103515245u + 12345u;
      const int32_t draw = static_cast<int32_t>((after_density >> 16) & 255);
      const bool tree = draw < density[*cell & kClassMask] && (*cell & kLevelBit) != 0;
      const int32_t kind_draw = static_cast<int32_t>((after_kind >> 16) & 255) - 128;
      const int32_t kind_bits = (kind_draw < 0 ? -kind_draw : kind_draw) & 3;
      *cell = static_cast<uint8_t>(tree ? *cell | kTreeBit | kind_bits << kKindShift : *cell);
      x = tree ? after_kind : after_density;
    }
  }
  random8_state = x;
  // The kinds follow the class masks as they are now: the pick tables are rebuilt from them here, so that trees
  // scattered before a render's own rebuild (after the masks were cleared, or loaded with tables of their own)
  // never take kinds a class no longer allows.
  tree_tables_init();
  // On every worker, row by row: the scattered trees are cleared (in water and everywhere else alike, as clearing
  // both in turn leaves them) and the candidates that got a tree take its kind.
  parallel_rows(rows, [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      CoverCell* cover = cover_row(i * s);
      const uint8_t* cell = k.cells.get() + static_cast<size_t>(i) * static_cast<size_t>(k.stride);
      for (int32_t c = 0; c < land_width; c += s) {
        if (candidate(cover[c])) {
          const uint8_t v = *cell++;
          cover[c].object = (v & kTreeBit) != 0
                                ? static_cast<uint8_t>(tree_kind_of_draw(cover[c].color_class, v >> kKindShift))
                                : 0;
        } else if (scattered_tree(cover[c].object)) {
          cover[c].object = 0;
        }
      }
    }
  }, rows_worth_a_worker(land_width / s + 1));
  k.rows = 0;
  k.cells.reset();
  k.capacity = 0;
  std::vector<int32_t>().swap(k.count);
}

void scatter_trees() {
  if (!tree_candidates_begin()) return;
  parallel_rows(candidates().rows, [](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) tree_candidates_find_row(i);
  }, rows_worth_a_worker(land_width / render_settings.grid_step + 1));
  tree_candidates_place();
}
