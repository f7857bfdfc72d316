// The line-of-sight walk over the block maxima of the minimum grid, for sight lines of ordinary size.
#include "engine/render/sight_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "engine/core/grid.h"
#include "engine/render/sight_blocks.h"

constinit thread_local SightBlocker last_sight_blocker = {-1, false};

namespace {

template <bool kAlongColumns>
inline int32_t min_elevation_at(int32_t m, int32_t c) {
  return kAlongColumns ? min_elevation_row(c)[m] : min_elevation_row(m)[c];
}

// Steps m0..m1-1 (all inside the grid along the main index, all below the ceiling) against the block maxima,
// coarse to fine: a stretch from m to the end of its block at some level is passed over when the block maximum
// over the stretch's cross indexes does not exceed the stretch's lowest height; otherwise the next finer level
// takes over, single steps last. After a stretch, the walk climbs back to every coarser level whose block
// boundary it has reached.
template <bool kAlongColumns>
int32_t walk_over_blocks(const ClosedLine& line, int32_t m0, int32_t m1) {
  const SightBlockLevel* levels = sight_block_levels();
  const int32_t cross_limit = kAlongColumns ? grid_height : grid_width;
  // Falling heights: a stretch's lowest height is at its last step; rising or level: at its first.
  const bool falling = line.height_sign < 0;
  int32_t level = 0;
  int32_t m = m0;
  int32_t c = line.cross_at(m);
  for (;;) {
    if (level < kSightBlockLevels) {
      const SightBlockLevel& blocks = levels[level];
      const int32_t end = std::min(((m >> blocks.shift) + 1) << blocks.shift, m1);
      const int32_t c_last = line.cross_at(end - 1);
      const int32_t low = line.height_at(falling ? end - 1 : m);
      const int32_t lo = std::max(std::min(c, c_last), 0);
      const int32_t hi = std::min(std::max(c, c_last), cross_limit - 1);
      if (lo <= hi && sight_block_max(blocks, m >> blocks.shift, lo, hi, kAlongColumns) > low) {
        ++level;
        continue;
      }
      m = end;
    } else {
      if (c >= 0 && c < cross_limit && min_elevation_at<kAlongColumns>(m, c) > line.height_at(m)) {
        last_sight_blocker = {m, kAlongColumns};
        return 1;
      }
      ++m;
    }
    if (m >= m1) return 0;
    c = line.cross_at(m);
    while (level > 0 && (m & ((1 << levels[level - 1].shift) - 1)) == 0) --level;
  }
}

// Whether the line's step at main index m lies inside the grid, below the ceiling and under a higher
// minimum-grid value.
inline bool step_hides(const ClosedLine& line, int32_t m, bool along_columns, int32_t ceiling) {
  return sight_line_step_hides(line, m, along_columns, ceiling) == 1;
}

// The main indexes m0..m1-1 of the steps that could hide anything: inside the grid along the main index and below
// the ceiling. false when there are none.
bool walk_range(const ClosedLine& line, bool along_columns, int32_t ceiling, int32_t* m0, int32_t* m1) {
  const int32_t steps = line.steps, main_a = line.main_a, height_a = line.height_a;
  const int32_t main_limit = along_columns ? grid_width : grid_height;
  // Steps whose height reaches the ceiling cannot hide anything. The heights run monotonically, so the steps
  // below it form one stretch: from the first step below it when falling, up to the last one when rising.
  // First k with floor((k * delta + bias) / steps) >= t: ceil((t * steps - bias) / delta).
  auto first_reaching = [&](int64_t t) -> int64_t {
    const int64_t d = line.height_delta;
    return (t * steps - line.bias + d - 1) / d;
  };
  int64_t k_lo = 0, k_hi = steps;
  if (line.height_delta == 0) {
    if (height_a >= ceiling) return false;
  } else if (line.height_sign < 0) {
    if (height_a >= ceiling) k_lo = first_reaching(static_cast<int64_t>(height_a) - ceiling + 1);
  } else {
    if (height_a >= ceiling) return false;
    k_hi = std::min<int64_t>(k_hi, first_reaching(static_cast<int64_t>(ceiling) - height_a));
  }
  // Steps outside the grid along the main index cannot hide anything either.
  k_lo = std::max<int64_t>(k_lo, -static_cast<int64_t>(main_a));
  k_hi = std::min<int64_t>(k_hi, static_cast<int64_t>(main_limit) - main_a);
  if (k_lo >= k_hi) return false;
  *m0 = static_cast<int32_t>(main_a + k_lo);
  *m1 = static_cast<int32_t>(main_a + k_hi);
  return true;
}


// The steps lo..hi-1 of a stretch known to lie inside the grid and below the ceiling: only the minimum-grid
// value against the height is left to test. Each step from the closed form: the steps are independent of one
// another, so they overlap in the processor.
template <bool kAlongColumns>
int32_t inside_steps_blocker(const ClosedLine& line, int32_t lo, int32_t hi) {
  for (int32_t m = lo; m < hi; ++m)
    if (min_elevation_at<kAlongColumns>(m, line.cross_at(m)) > line.height_at(m)) return m;
  return -1;
}

}  // namespace

int32_t sight_line_steps_blocker(const ClosedLine& line, int32_t lo, int32_t hi, bool along_columns,
                                 int32_t ceiling) {
  if (lo >= hi) return -1;
  // The cross indexes and heights run monotonically along the line, so when the stretch's first and last steps
  // lie inside the grid and below the ceiling, every step between does too. Saves five tests per step.
  const int32_t main_limit = along_columns ? grid_width : grid_height;
  const int32_t cross_limit = along_columns ? grid_height : grid_width;
  const int32_t c_lo = line.cross_at(lo), c_hi = line.cross_at(hi - 1);
  if (lo >= 0 && hi <= main_limit && std::min(c_lo, c_hi) >= 0 && std::max(c_lo, c_hi) < cross_limit &&
      std::max(line.height_at(lo), line.height_at(hi - 1)) < ceiling)
    return along_columns ? inside_steps_blocker<true>(line, lo, hi) : inside_steps_blocker<false>(line, lo, hi);
  for (int32_t m = lo; m < hi; ++m)
    if (step_hides(line, m, along_columns, ceiling)) return m;
  return -1;
}

int32_t sight_line_span_blocker(const ClosedLine& line, int32_t lo, int32_t hi, bool along_columns,
                                int32_t ceiling) {
  int32_t m0, m1;
  if (!walk_range(line, along_columns, ceiling, &m0, &m1)) return -1;
  m0 = std::max(m0, lo);
  m1 = std::min(m1, hi);
  if (m0 >= m1) return -1;
  const int32_t hidden =
      along_columns ? walk_over_blocks<true>(line, m0, m1) : walk_over_blocks<false>(line, m0, m1);
  return hidden == 1 ? last_sight_blocker.main : -1;
}

int32_t sight_line_fits_blocks(int32_t main_a, int32_t cross_a, int32_t height_a, int32_t main_b, int32_t cross_b,
                               int32_t height_b) {
  if (sight_blocks_valid() != 1) return 0;
  const int64_t steps = std::abs(static_cast<int64_t>(main_b) - main_a);
  if (steps > kSightLineMaxSteps) return 0;
  for (const int32_t v : {main_a, cross_a, height_a, main_b, cross_b, height_b}) {
    if (v <= -kSightLineMaxValue || v >= kSightLineMaxValue) return 0;
  }
  return 1;
}

int32_t sight_line_over_blocks(int32_t main_a, int32_t cross_a, int32_t height_a, int32_t main_b, int32_t cross_b,
                               int32_t height_b, bool along_columns, int32_t ceiling, int32_t hint_main) {
  if (main_b < main_a) {
    std::swap(main_a, main_b);
    std::swap(cross_a, cross_b);
    std::swap(height_a, height_b);
  }
  const int32_t steps = main_b - main_a;
  if (steps == 0) return 0;
  const ClosedLine line = closed_sight_line(main_a, cross_a, height_a, main_b, cross_b, height_b);
  if (steps == 1) {
    // The single step is the start itself.
    const int32_t r = along_columns ? cross_a : main_a;
    const int32_t c = along_columns ? main_a : cross_a;
    return height_a < ceiling && r >= 0 && c >= 0 && r < grid_height && c < grid_width &&
                   min_elevation_row(r)[c] > height_a
               ? 1
               : 0;
  }

  int32_t m0, m1;
  if (!walk_range(line, along_columns, ceiling, &m0, &m1)) return 0;

  auto hides_within = [&](int32_t m) { return m >= m0 && m < m1 && step_hides(line, m, along_columns, ceiling); };
  if (hides_within(hint_main)) return 1;
  const SightBlocker last = last_sight_blocker;
  if (last.along_columns == along_columns && last.main != hint_main && hides_within(last.main)) return 1;
  return along_columns ? walk_over_blocks<true>(line, m0, m1) : walk_over_blocks<false>(line, m0, m1);
}
