// Bounds on the terrain's slope seen from the camera along every sample's sight line.
//
// A sight line from point P to the camera C steps along its main index. At main distance D from the camera its
// stepped cross index is one of the two samples either side of the straight line from P to C (or the sample on
// it), and its stepped height is an integer above the straight height line less one, so never below a sample
// value that does not rise above the straight line. So the walk cannot find a step hidden when, for every
// sample X of that corridor at distance D in 1..n-1 (n: P's main distance),
//   (min(X) - cz) / D  <=  (elevation(P) - cz) / n,
// P's own sample is no higher than the point and the camera's own sample is no higher than the camera.
// Call the left side X's slope. The straight line from P passes, one step nearer the camera, between two
// neighbouring samples Q1 and Q2 (or through one), and from there on runs between their straight lines, so P's
// corridor lies within theirs. The steepest slope over a corridor therefore follows line by line outward from
// the camera: bound(P) = max(slope(P), bound(Q1), bound(Q2)). On a line at main distance n, a sample j cross
// steps from the camera's has Q1, Q2 = its own cross index and the one next to it towards the camera's
// (j (n-1) / n lies between j - 1 and j, or is 0 or j - 1).
//
// Each bound keeps the main distance of the sample that set it: when the bound does not clear a point, the sight
// line's step there is the likeliest to hide it, and is tried first.
//
// The slopes are worked out as floats, each from a numerator a quarter unit larger: the float rounding of the
// numerator times 1/D stays below an eighth of a unit. Each is kept rounded up to 14 significant bits, packed
// with its distance into one 32-bit word (see BoundWord); rounding up only lets fewer points be cleared, and the
// comparison with the point is exact.
#include "engine/render/sight_slopes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "engine/core/grid.h"
#include "engine/host/memory_pages.h"
#include "engine/host/worker_threads.h"
#include "engine/render/sight_blocks.h"
#include "engine/render/sight_line.h"

namespace {

// A bound and the main distance of the sample that set it in one word, so that a point's bound and the step to
// try come with one load, and the tables take two thirds of the room of a float and a separate index each. The
// float's bits are mapped to an unsigned key that orders as the floats do, rounded up to a multiple of 1024, and
// the distance less 1 (0..1023) fills the low bits: words compare as their bounds do, ties going to the farther
// sample.
using BoundWord = uint32_t;
constexpr uint32_t kDistanceBits = 10;
constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
static_assert(kSightSlopeReach <= (1 << kDistanceBits));

constexpr BoundWord bound_word(float slope, int32_t distance) {
  const uint32_t bits = std::bit_cast<uint32_t>(slope);
  const uint32_t key = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  // No slope comes near the largest key (it would take a float beyond the finite ones), so this cannot wrap.
  return ((key + kDistanceMask) & ~kDistanceMask) | static_cast<uint32_t>(distance - 1);
}
// The bound a word holds: its key's float, at least the slope it was made from.
constexpr float word_bound(BoundWord word) {
  const uint32_t key = word & ~kDistanceMask;
  return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7FFFFFFFu : ~key);
}
constexpr int32_t word_distance(BoundWord word) { return static_cast<int32_t>(word & kDistanceMask) + 1; }

// No slope at all: the camera's own sample and the samples beyond a half-plane (rounds to the lowest finite
// float, which clears every point as minus infinity did).
constexpr BoundWord kNoSlope = bound_word(-std::numeric_limits<float>::infinity(), 1);
// The most steps between two bounds taken one by one; longer stretches go to the block walk. (Up to about this
// many, stepping is quicker than the walk's block tests.)
constexpr int32_t kSightSlopeSingleSteps = 256;
// Covers the float rounding of the slopes.
constexpr float kSlopeMargin = 0.25f;

// The bounds of the samples whose main index is the row (samples no farther from the camera's column than from its
// row) or the column (the others), each table line by line along its main index. A line at main distance d from
// the camera holds the samples within d of the camera's cross index, the two half-planes' share of it, and one
// more at either end, where the next line's fill marks that nothing lies beyond its half-plane: the two tables
// take about the room of the one window of samples within reach of the camera, not two windows. Only the lines
// within reach of the camera are kept, so the tables stay within 2 (reach + 2) squared entries however large the
// landscape.
struct BoundTable {
  int32_t main0 = 0;            // the first line's main index
  std::vector<int64_t> origin;  // for each line, where cross index 0 of it would sit
  BoundWord* words = nullptr;   // every bound read is written by the build before it
  size_t capacity = 0;

  // Lays out the lines from main index main0 to main1 around the camera's main index cm and cross index cc, over
  // cross indexes 0 to cross_limit - 1; false when the room cannot be had.
  bool lay_out(int32_t first, int32_t last, int32_t cm, int32_t cc, int32_t cross_limit) {
    main0 = first;
    origin.resize(static_cast<size_t>(last - first + 1));
    size_t size = 0;
    for (int32_t m = first; m <= last; ++m) {
      const int32_t d = std::abs(m - cm);
      const int32_t lo = std::max(cc - d - 1, 0), hi = std::min(cc + d + 1, cross_limit - 1);
      origin[static_cast<size_t>(m - first)] = static_cast<int64_t>(size) - lo;
      size += static_cast<size_t>(hi - lo + 1);
    }
    if (size > capacity) {
      unmap_large_block(words, capacity * sizeof(BoundWord));
      // Fresh pages: first touched by the threads that fill the lines.
      words = static_cast<BoundWord*>(map_large_block(size * sizeof(BoundWord)));
      capacity = words != nullptr ? size : 0;
    }
    return words != nullptr;
  }
  void release() {
    unmap_large_block(words, capacity * sizeof(BoundWord));
    words = nullptr;
    capacity = 0;
    std::vector<int64_t>().swap(origin);
  }
  // The line at main index m: its entry c is the bound of cross index c.
  BoundWord* line(int32_t m) { return words + origin[static_cast<size_t>(m - main0)]; }
  const BoundWord* line(int32_t m) const { return words + origin[static_cast<size_t>(m - main0)]; }
};
BoundTable by_rows, by_columns;
bool slopes_valid = false;
int32_t camera_cx = 0, camera_cy = 0, camera_cz = 0;

template <bool kAlongColumns>
inline int32_t min_at(int32_t m, int32_t c) {
  return kAlongColumns ? min_elevation_row(c)[m] : min_elevation_row(m)[c];
}

// One side of a half: the lines at main index cm + dir, cm + 2 dir, ... out to the reach or the grid's edge, their
// samples from the camera's cross index cc outward (side 1) or below it (side -1). A sample's bound reads only
// samples at least as near the camera's cross index, so the two sides fill apart; the lower side takes the
// camera's cross index from a copy of its own, worked out as the upper side does, and writes only below it.
template <bool kAlongColumns>
void fill_side(BoundTable& table, int32_t cm, int32_t cc, int32_t cz, int32_t dir, int32_t side) {
  const int32_t main_limit = kAlongColumns ? grid_width : grid_height;
  const int32_t cross_limit = kAlongColumns ? grid_height : grid_width;
  BoundWord* previous = table.line(cm);
  const float shift = kSlopeMargin - static_cast<float>(cz);
  BoundWord axis = kNoSlope;  // the bound at cross index cc on the previous line (the camera's sample has none)
  for (int32_t n = 1; n <= kSightSlopeReach; ++n) {
    const int32_t m = cm + dir * n;
    if (m < 0 || m >= main_limit) break;
    BoundWord* line = table.line(m);
    const float inverse = 1.0f / static_cast<float>(n);
    // A sample's own slope, at distance n: as a word it beats any equal bound from nearer lines.
    auto slope_at = [&](int32_t c) {
      return bound_word((static_cast<float>(min_at<kAlongColumns>(m, c)) + shift) * inverse, n);
    };
    // The previous line's corridor reaches one sample beyond its own half-plane at either side; nothing is there.
    // (The camera's line is set before the halves start.)
    const int32_t edge = cc + side * n;
    if (n > 1 && edge >= 0 && edge < cross_limit) previous[edge] = kNoSlope;
    if (side > 0) {
      const int32_t hi = std::min(cc + n, cross_limit - 1);
      // Towards the camera's cross index: the previous sample (none at the axis itself).
      line[cc] = std::max(slope_at(cc), previous[cc]);
      for (int32_t c = cc + 1; c <= hi; ++c)
        line[c] = std::max({slope_at(c), previous[c - 1], previous[c]});
    } else {
      // Towards the camera's cross index: the next sample, or the copy of the axis for the last one.
      for (int32_t c = std::max(cc - n, 0); c < cc; ++c) {
        const BoundWord toward = c + 1 == cc ? axis : previous[c + 1];
        line[c] = std::max({slope_at(c), toward, previous[c]});
      }
      // The axis as the upper side works it out.
      axis = std::max(slope_at(cc), axis);
    }
    previous = line;
  }
}

}  // namespace

void build_sight_slopes(int32_t cx, int32_t cy, int32_t cz) {
  slopes_valid = false;
  if (!min_elevation_rows || cx < 0 || cy < 0 || cx >= grid_width || cy >= grid_height) return;
  if (cz <= -kSightLineMaxValue || cz >= kSightLineMaxValue) return;
  if (min_elevation_row(cy)[cx] > cz) return;
  try {
    // Without the bounds, every sight line is walked.
    if (!by_rows.lay_out(std::max(cy - kSightSlopeReach, 0), std::min(cy + kSightSlopeReach, grid_height - 1), cy, cx,
                         grid_width) ||
        !by_columns.lay_out(std::max(cx - kSightSlopeReach, 0), std::min(cx + kSightSlopeReach, grid_width - 1), cx,
                            cy, grid_height))
      return;
  } catch (const std::bad_alloc&) {
    return;
  }
  // The camera's own sample is checked once for all lines; its neighbours on its line lie outside both halves.
  for (int32_t k = -1; k <= 1; ++k) {
    if (cx + k >= 0 && cx + k < grid_width) by_rows.line(cy)[cx + k] = kNoSlope;
    if (cy + k >= 0 && cy + k < grid_height) by_columns.line(cx)[cy + k] = kNoSlope;
  }
  // The four halves, each in two sides, share nothing else and fill side by side: the sides keep the work even
  // when the camera stands near an edge, where one half holds most of it.
  auto side = [&](int32_t i) {
    const int32_t dir = (i & 1) != 0 ? -1 : 1, s = (i & 2) != 0 ? -1 : 1;
    if (i < 4) {
      fill_side<false>(by_rows, cy, cx, cz, dir, s);
    } else {
      fill_side<true>(by_columns, cx, cy, cz, dir, s);
    }
  };
  const int32_t threads = std::min(render_worker_count(), 8);
  std::atomic<int32_t> next{0};
  run_beside(threads - 1, [&](bool) {  // no helper with one worker
    for (int32_t i = next++; i < 8; i = next++) side(i);
  });
  camera_cx = cx;
  camera_cy = cy;
  camera_cz = cz;
  slopes_valid = true;
}

void sight_slopes_invalidate() { slopes_valid = false; }

void sight_slopes_release() {
  slopes_valid = false;
  by_rows.release();
  by_columns.release();
}

int32_t sight_slopes_decide(int32_t col, int32_t row, int32_t elevation, int32_t cx, int32_t cy, int32_t cz,
                            int32_t ceiling, int32_t* steepest_main) {
  *steepest_main = -1;
  if (!slopes_valid || cx != camera_cx || cy != camera_cy || cz != camera_cz) return -1;
  if (col < 0 || row < 0 || col >= grid_width || row >= grid_height) return -1;
  const int32_t dx = col - cx, dy = row - cy;
  const bool along_columns = std::abs(dx) > std::abs(dy);
  const int32_t n = along_columns ? std::abs(dx) : std::abs(dy);
  if (n == 0 || n > kSightSlopeReach) return -1;
  if (min_elevation_row(row)[col] > elevation) return -1;
  const int32_t point_main = along_columns ? col : row, point_cross = along_columns ? row : col;
  const int32_t camera_main = along_columns ? cx : cy, camera_cross = along_columns ? cy : cx;
  // As sight_line_fits_blocks() asks, with what already holds left out: both ends lie in the grid, the camera's
  // height was checked when the bounds were built and the line is at most the reach long.
  if (sight_blocks_valid() != 1 || elevation <= -kSightLineMaxValue || elevation >= kSightLineMaxValue) return -1;
  const int32_t dir = point_main > camera_main ? 1 : -1;
  const int32_t j = point_cross - camera_cross;
  const BoundTable& bounds = along_columns ? by_columns : by_rows;
  const double rise = static_cast<double>(elevation) - cz;
  ClosedLine line{};
  bool line_ready = false;
  // The point is hidden by the step at main index m, which is kept for the next point.
  auto hidden_by = [&](int32_t m) {
    last_sight_blocker = {m, along_columns};
    return 1;
  };
  // Lines at main distance d from the camera, from the point's neighbour inwards. From line d on, the point's
  // corridor lies within those of the two samples its straight line passes between there; where their bound
  // does not clear it, the steps out to the line holding the steepest sample are taken exactly, that sample's
  // first (the likeliest to hide the point) and the one that last hid a point next, then the others one by one
  // or over the block maxima, and the bound is tried again beyond it.
  for (int32_t d = n - 1; d >= 1;) {
    // The samples the straight line passes between at d: floor and ceiling of j d / n from the camera's. On the
    // point's neighbour line they are the point's own cross index and the next one towards the camera's, found
    // without a division.
    int32_t c1, c2;
    if (d == n - 1) {
      c1 = point_cross;
      c2 = j > 0 ? c1 - 1 : j < 0 ? c1 + 1 : c1;
      if (std::abs(j) == n) c1 = c2;
    } else {
      // |j d| < n squared stays far below 2^32, so the step multiplier divides it exactly (here n >= 3).
      // Saves a hardware division per bound tried beyond the first.
      const uint32_t offset = static_cast<uint32_t>(std::abs(j) * d);
      const uint32_t q = static_cast<uint32_t>((static_cast<unsigned __int128>(kSightStepMultipliers[n]) * offset) >> 64);
      const bool exact = q * static_cast<uint32_t>(n) == offset;
      c1 = j >= 0 ? camera_cross + static_cast<int32_t>(q) : camera_cross - static_cast<int32_t>(q) - (exact ? 0 : 1);
      c2 = exact ? c1 : c1 + 1;
    }
    const BoundWord* bound_line = bounds.line(camera_main + dir * d);
    const BoundWord bound = std::max(bound_line[c1], bound_line[c2]);
    // Exact: the bound (at most 14 significant bits) times n (at most 11) fits a double's mantissa.
    if (rise >= static_cast<double>(word_bound(bound)) * n) return 0;
    const int32_t d_star = word_distance(bound);
    const int32_t m_star = camera_main + dir * d_star;
    if (*steepest_main == -1) *steepest_main = m_star;
    if (!line_ready) {
      line = closed_sight_line(point_main, point_cross, elevation, camera_main, camera_cross, cz);
      line_ready = true;
    }
    if (sight_line_step_hides(line, m_star, along_columns, ceiling) == 1) return hidden_by(m_star);
    // The step that last hid a point on this thread: the next point is often hidden by the same ridge.
    const SightBlocker last = last_sight_blocker;
    const int32_t last_d = (last.main - camera_main) * dir;
    if (last.along_columns == along_columns && last.main != m_star && last_d >= 1 && last_d <= d &&
        sight_line_step_hides(line, last.main, along_columns, ceiling) == 1)
      return 1;
    const int32_t lo = dir > 0 ? camera_main + d_star + 1 : camera_main - d;
    const int32_t blocker = d - d_star <= kSightSlopeSingleSteps
                                ? sight_line_steps_blocker(line, lo, lo + d - d_star, along_columns, ceiling)
                                : sight_line_span_blocker(line, lo, lo + d - d_star, along_columns, ceiling);
    if (blocker != -1) return hidden_by(blocker);
    d = d_star - 1;
  }
  return 0;
}
