// The line-of-sight walk over the block maxima of the minimum grid, for sight lines of ordinary size.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/grid.h"

// Longest sight line (in steps along the main index) and largest index or height magnitude the block walk
// takes; other lines go to the plain walk.
constexpr int32_t kSightLineMaxSteps = 2048;
constexpr int32_t kSightLineMaxValue = 1 << 18;

// The step that last hid a point on this thread: its main index (-1 for none) and axis. The next point of a walk
// is usually hidden by the same ridge, so every sight-line test tries that step first; each test that finds a
// hiding step keeps it here. Saves walking the open ground in front of the ridge again.
struct SightBlocker {
  int32_t main;
  bool along_columns;
};
extern constinit thread_local SightBlocker last_sight_blocker;

// A sight line in closed form, for lines that sight_line_fits_blocks() accepts. The incremental stepper started at main index `main_a` with value v0 towards a
// value delta away over `steps` steps (error term starting at (steps + 1) / 2, carrying when it passes steps)
// stands after k steps at v0 + sign * floor((k * |delta| + bias) / steps), bias = (steps + 1) / 2 - 1. So any
// step's cross index and height come from one multiply each, with no walking and no stepper copies.
struct ClosedLine {
  int32_t steps;
  int32_t main_a, cross_a, height_a;
  int32_t cross_sign, height_sign;
  uint32_t cross_delta, height_delta, bias;
  uint64_t multiplier;

  uint32_t quotient(uint32_t n) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(multiplier) * n) >> 64);
  }
  int32_t cross_at(int32_t m) const {
    const uint32_t k = static_cast<uint32_t>(m - main_a);
    return cross_a + cross_sign * static_cast<int32_t>(quotient(k * cross_delta + bias));
  }
  int32_t height_at(int32_t m) const {
    const uint32_t k = static_cast<uint32_t>(m - main_a);
    return height_a + height_sign * static_cast<int32_t>(quotient(k * height_delta + bias));
  }
};

// Multipliers for exact division of any 32-bit dividend by every step count 2..kSightLineMaxSteps: the
// quotient is the high half of dividend times multiplier. Saves the hardware divisions of a stepper per line.
constexpr std::array<uint64_t, kSightLineMaxSteps + 1> make_sight_step_multipliers() {
  std::array<uint64_t, kSightLineMaxSteps + 1> t{};
  for (int32_t d = 2; d <= kSightLineMaxSteps; ++d) t[d] = ~uint64_t{0} / static_cast<uint64_t>(d) + 1;
  return t;
}
inline constexpr std::array<uint64_t, kSightLineMaxSteps + 1> kSightStepMultipliers = make_sight_step_multipliers();

// The closed form of the sight line between the two ends, started at the end with the smaller main index; the
// ends lie at least 2 steps apart along it. Inline, as is the step test below: the slope bounds' few exact steps
// per point then keep the line in registers instead of storing it and reading it back.
inline ClosedLine closed_sight_line(int32_t main_a, int32_t cross_a, int32_t height_a, int32_t main_b,
                                    int32_t cross_b, int32_t height_b) {
  if (main_b < main_a) {
    std::swap(main_a, main_b);
    std::swap(cross_a, cross_b);
    std::swap(height_a, height_b);
  }
  const int32_t steps = main_b - main_a;
  ClosedLine line;
  line.steps = steps;
  line.main_a = main_a;
  line.cross_a = cross_a;
  line.height_a = height_a;
  line.cross_sign = cross_b < cross_a ? -1 : 1;
  line.height_sign = height_b < height_a ? -1 : 1;
  line.cross_delta = static_cast<uint32_t>(std::abs(cross_b - cross_a));
  line.height_delta = static_cast<uint32_t>(std::abs(height_b - height_a));
  line.bias = static_cast<uint32_t>((steps + 1) / 2 - 1);
  line.multiplier = kSightStepMultipliers[steps];
  return line;
}
// 1 when the line's step at main index m (strictly between its ends) lies inside the grid, below `ceiling`, and
// under a higher minimum-grid value, else 0. along_columns: the main index is the column, else the row.
inline int32_t sight_line_step_hides(const ClosedLine& line, int32_t m, bool along_columns, int32_t ceiling) {
  const int32_t c = line.cross_at(m), h = line.height_at(m);
  const int32_t r = along_columns ? c : m, col = along_columns ? m : c;
  return h < ceiling && r >= 0 && col >= 0 && r < grid_height && col < grid_width && min_elevation_row(r)[col] > h
             ? 1
             : 0;
}
// The same answer step by step, without the block maxima: the first such step's main index, or -1.
int32_t sight_line_steps_blocker(const ClosedLine& line, int32_t lo, int32_t hi, bool along_columns,
                                 int32_t ceiling);
// The main index of a step of the line with main index in lo..hi-1 (strictly between its ends) that hides as
// above, found by the block walk, or -1 when none does; needs valid block maxima.
int32_t sight_line_span_blocker(const ClosedLine& line, int32_t lo, int32_t hi, bool along_columns,
                                int32_t ceiling);

// 1 when sight_line_over_blocks can answer for a line with these ends (sight blocks valid, short enough, indexes
// and heights small enough for its 32-bit arithmetic), else 0.
int32_t sight_line_fits_blocks(int32_t main_a, int32_t cross_a, int32_t height_a, int32_t main_b, int32_t cross_b,
                               int32_t height_b);

// The same answer as the plain sample-by-sample walk of the sight line from (main_a, cross_a, height_a) to
// (main_b, cross_b, height_b), the end with the larger main index excluded: 1 when some step below `ceiling`
// and inside the grid has a minimum-grid value above the line's height there, else 0. The line's cross index
// and height at each step are those of the incremental line stepper started at the end with the smaller main
// index. along_columns: the main index is the column, else the row. hint_main: a step likely to hide the point,
// tried first (-1 or any index outside the line for none). Needs sight_line_fits_blocks().
int32_t sight_line_over_blocks(int32_t main_a, int32_t cross_a, int32_t height_a, int32_t main_b, int32_t cross_b,
                               int32_t height_b, bool along_columns, int32_t ceiling, int32_t hint_main = -1);
