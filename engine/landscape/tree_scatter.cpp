// Tree placement: clears the scattered trees of the current lattice and scatters them anew by tree class.
#include "engine/landscape/tree_scatter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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

// A cell that takes a density draw: its column, its tree class and whether it is level enough for a tree; then
// whether it gets a tree, and the draw that picks the tree's kind.
struct Candidate {
  int32_t col;
  uint8_t tree_class;
  bool level_enough;
  bool tree;
  int8_t kind_draw;
};

// Each lattice row's candidates, kept from pass to pass so that their memory is not mapped anew each time.
struct Candidates {
  std::vector<std::vector<Candidate>> rows;
};
Candidates& candidates() {
  static Candidates c;
  return c;
}

}  // namespace

void scatter_trees() {
  if (!cover_rows || !elevation_rows || render_settings.grid_step < 1) return;
  const int32_t s = render_settings.grid_step;
  const int32_t rows = (land_height + s - 1) / s;
  std::vector<std::vector<Candidate>>& found = candidates().rows;
  if (found.size() < static_cast<size_t>(rows)) found.resize(static_cast<size_t>(rows));
  // On every worker, row by row: the scattered trees are cleared (in water and everywhere else alike, as clearing
  // both in turn leaves them), and the cells that will take a density draw are found.
  parallel_rows(rows, [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      const int32_t r = i * s;
      std::vector<Candidate>& mine = found[static_cast<size_t>(i)];
      mine.clear();
      CoverCell* cover = cover_row(r);
      for (int32_t c = 0; c < land_width; c += s)
        if (scattered_tree(cover[c].object)) cover[c].object = 0;
      const int16_t* e0 = elevation_row(r);
      // The cell's far corners: a cell whose far corners lie beyond the grid has no terrain and gets no tree.
      const bool rows_inside = r + s < grid_height;
      const int16_t* e1 = rows_inside ? elevation_row(r + s) : nullptr;
      for (int32_t c = 0; c < land_width; c += s) {
        const int32_t cls = cover[c].color_class;
        if (cls < kFirstTreeClass || cls > kLastTreeClass || cover[c].object != 0) continue;
        bool level_enough = false;
        if (rows_inside && c + s < grid_width) {
          const int16_t a = e0[c], b = e1[c], d = e0[c + s], f = e1[c + s];
          if (a != kNoDataSample && b != kNoDataSample && d != kNoDataSample && f != kNoDataSample) {
            const int32_t g = height_range(a, b, d, f) / s;
            level_enough = static_cast<float>(g) < grid_spacing_x;
          }
        }
        mine.push_back({c, static_cast<uint8_t>(cls), level_enough, false, 0});
      }
    }
  }, rows_worth_a_worker(4 * (land_width / s + 1)));
  // The draws, in row order on this thread: they follow one stream, and a cell that gets a tree takes one more
  // draw for its kind than a cell that does not. The density draw is random8() + 128, and the kind's draw the
  // next random8(), both taken here straight from the stream; which of the two the stream goes on from is chosen
  // without a branch, since the density draws are as good as random. The kinds are set after, on every worker.
  int32_t density[kLastTreeClass - kFirstTreeClass + 1];
  std::copy(std::begin(tree_settings.tree_density), std::end(tree_settings.tree_density), density);
  uint32_t x = random8_state;
  for (int32_t i = 0; i < rows; ++i) {
    show_progress("Trees", i * s, land_height);
    for (Candidate& k : found[static_cast<size_t>(i)]) {
      // The density draw is made for every empty tree-class cell, also where the slope then refuses the tree.
      const uint32_t after_density = x * 1103515245u + 12345u;
      const uint32_t after_kind = after_density * 1103515245u + 12345u;
      const int32_t draw = static_cast<int32_t>((after_density >> 16) & 255);
      k.tree = draw < density[k.tree_class - kFirstTreeClass] && k.level_enough;
      k.kind_draw = static_cast<int8_t>(static_cast<int32_t>((after_kind >> 16) & 255) - 128);
      x = k.tree ? after_kind : after_density;
    }
  }
  parallel_rows(rows, [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      CoverCell* cover = cover_row(i * s);
      for (const Candidate& k : found[static_cast<size_t>(i)])
        if (k.tree) cover[k.col].object = static_cast<uint8_t>(tree_kind_of_draw(k.tree_class, k.kind_draw));
    }
  }, rows_worth_a_worker(land_width / s + 1));
  random8_state = x;
}
