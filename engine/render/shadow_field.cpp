// The terrain's cast shadow from the bounds of a shadow field: built from the far edge of the grid back, then one
// lookup per sample for straight rays and a short march for the others.
#include "engine/render/shadow_field.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/host/worker_threads.h"

namespace {
constexpr int64_t kNone = INT32_MIN;  // an "ahead" bound with nothing ahead: below every height a ray can have
// Builds of every field are numbered, so that a thread's row of bounds is never taken for another build's.
std::atomic<uint64_t> builds{0};
}  // namespace

struct ShadowField::Row {
  uint64_t build = 0;  // the build the bounds were made for; 0 for none
  int32_t row = -1;
  bool straight = false;  // no sample of the row lies above the range: the bound is the answer
  std::vector<int32_t> ahead;
};

ShadowField::~ShadowField() { unmap_large_block(ahead_, capacity_ * sizeof(int32_t)); }

bool ShadowField::build(const ShadowRay& ray, int32_t max_elevation) {
  step_x_ = ray.step_x1024;
  step_y_ = ray.step_y1024;
  step_z_ = ray.step_z1024;
  half_rise_ = ray.step_z / 2.0f;
  x_end_ = static_cast<int64_t>(land_width) * 1024;
  y_end_ = static_cast<int64_t>(land_height) * 1024;
  z_top_ = static_cast<int64_t>(max_elevation) * 1024;
  max_elevation_ = max_elevation;
  const int64_t ax = std::abs(step_x_), ay = std::abs(step_y_);
  // The main axis takes exactly one sample per step, the other at most one.
  const bool by_x = ax == 1024 && ay <= 1024, by_y = !by_x && ay == 1024 && ax <= 1024;
  if (step_z_ < 0 || !(by_x || by_y) || land_width < 1 || land_height < 1) return false;
  const int32_t dx = step_x_ > 0 ? 1 : step_x_ < 0 ? -1 : 0, dy = step_y_ > 0 ? 1 : step_y_ < 0 ? -1 : 0;
  // The other axis's step: none, or one sample on some steps (or every step, a diagonal).
  const bool other_moves = by_x ? dy != 0 : dx != 0;
  const bool diagonal = ax == 1024 && ay == 1024;
  stride_ = land_width + 1;
  build_ = ++builds;
  row_by_row_ = by_x && !other_moves;
  if (row_by_row_) return true;
  const int32_t rows = land_height + 1;
  const size_t count = static_cast<size_t>(stride_) * static_cast<size_t>(rows);
  // Fresh pages, first touched by the sweeps below (every sample is written before it is read).
  if (count > capacity_) {
    unmap_large_block(ahead_, capacity_ * sizeof(int32_t));
    ahead_ = static_cast<int32_t*>(map_large_block(count * sizeof(int32_t)));
    capacity_ = ahead_ != nullptr ? count : 0;
    if (ahead_ == nullptr) return false;  // every ray is marched
  }
  // The highest sample, row by row on every worker.
  int32_t highest = INT32_MIN;
  {
    std::vector<int32_t> highest_of(static_cast<size_t>(rows), INT32_MIN);
    parallel_rows(rows, [&](int32_t first, int32_t end) {
      for (int32_t r = first; r < end; ++r) {
        const int16_t* e = elevation_row(r);
        int32_t h = INT32_MIN;
        for (int32_t c = 0; c < stride_; ++c) h = std::max<int32_t>(h, e[c]);
        highest_of[static_cast<size_t>(r)] = h;
      }
    }, rows_worth_a_worker(stride_));
    for (int32_t h : highest_of) highest = std::max(highest, h);
  }
  // What sample c of a row (its elevations e, its bounds a) passes on to the samples that step onto it: its own
  // limit or its bound, less one step's climb.
  const int64_t climb = step_z_;
  auto passed = [climb](const int16_t* e, const int32_t* a, int32_t c) {
    return std::max<int64_t>(std::max<int64_t>(shadow_limit(e[c]), a[c]) - climb, kNone);
  };
  auto ahead_row = [this](int32_t r) { return ahead_ + static_cast<size_t>(r) * static_cast<size_t>(stride_); };
  // Each sample's bound takes the samples a ray on it steps onto next. Along the main axis that is one sample on;
  // the rays that drift across it step either onto that one or onto the one beside it the drift goes to, and the
  // diagonal rays only onto the one beside it.
  const bool along = !other_moves || !diagonal;  // a next sample straight on along the main axis
  const bool beside = other_moves;                // a next sample one on along both axes
  if (by_x && along) {
    // Along rows drifting across them, each from its far end back, rows from the one the rays drift to.
    const int32_t c_first = dx > 0 ? stride_ - 1 : 0;
    for (int32_t r = dy > 0 ? rows - 1 : 0; r >= 0 && r < rows; r -= dy) {
      int32_t* here = ahead_row(r);
      const int16_t* e = elevation_row(r);
      here[c_first] = static_cast<int32_t>(kNone);
      const bool drift = beside && r + dy >= 0 && r + dy < rows;
      const int16_t* e_next = drift ? elevation_row(r + dy) : e;
      const int32_t* next = drift ? ahead_row(r + dy) : here;
      for (int32_t c = c_first - dx; c >= 0 && c < stride_; c -= dx) {
        int64_t a = passed(e, here, c + dx);
        if (drift) a = std::max(a, passed(e_next, next, c + dx));
        here[c] = static_cast<int32_t>(a);
      }
    }
  } else {
    // Every next sample lies in the next row the rays step into (down the columns, or diagonally): rows from the
    // far one back.
    const int32_t r_first = dy > 0 ? rows - 1 : 0;
    std::fill(ahead_row(r_first), ahead_row(r_first) + stride_, static_cast<int32_t>(kNone));
    for (int32_t r = r_first - dy; r >= 0 && r < rows; r -= dy) {
      int32_t* here = ahead_row(r);
      const int16_t* e_next = elevation_row(r + dy);
      const int32_t* next = ahead_row(r + dy);
      for (int32_t c = 0; c < stride_; ++c) {
        int64_t a = kNone;
        if (along) a = passed(e_next, next, c);
        const int32_t d = c + dx;
        if (beside && d >= 0 && d < stride_) a = std::max(a, passed(e_next, next, d));
        here[c] = static_cast<int32_t>(a);
      }
    }
  }
  // A ray at or above the top ends lit before any sample can be higher than it, unless a sample lies above the top
  // the landscape's range gives: then the straight answer could differ from the march, which ends there lit.
  straight_ = (!other_moves || diagonal) && highest <= max_elevation;
  return true;
}

constinit thread_local ThreadOwned<ShadowField::Row> ShadowField::thread_row_;

inline const ShadowField::Row& ShadowField::row_bounds(int32_t row) const {
  const Row& b = thread_row_.get();
  return b.build == build_ && b.row == row ? b : make_row(row);
}

const ShadowField::Row& ShadowField::make_row(int32_t row) const {
  Row& b = thread_row_.get();
  b.ahead.resize(static_cast<size_t>(stride_));
  const int16_t* e = elevation_row(row);
  // From the row's far end back: each sample takes what the next one on passes on to it.
  const int32_t dx = step_x_ > 0 ? 1 : -1;
  const int32_t c_first = dx > 0 ? stride_ - 1 : 0;
  int32_t* ahead = b.ahead.data();
  ahead[c_first] = static_cast<int32_t>(kNone);
  int32_t highest = e[c_first];
  for (int32_t c = c_first - dx; c >= 0 && c < stride_; c -= dx) {
    const int64_t next = std::max<int64_t>(shadow_limit(e[c + dx]), ahead[c + dx]);
    ahead[c] = static_cast<int32_t>(std::max<int64_t>(next - step_z_, kNone));
    highest = std::max<int32_t>(highest, e[c]);
  }
  // Only the row's own samples lie on its rays: with none of them above the top, the bound is the answer.
  b.straight = highest <= max_elevation_;
  b.build = build_;
  b.row = row;
  return b;
}

int32_t ShadowField::shadowed(int32_t row, int32_t col) const {
  const int16_t* const e = elevation_row(row);
  const double z_start = (static_cast<double>(e[col]) + half_rise_) * 1024.0;
  // A start already above the top (or undefined) ends the ray as lit.
  if (!(z_start < static_cast<double>(z_top_))) return 0;
  int64_t z = trunc_to_i64(z_start);
  // A start just under the top may truncate onto it: the first step ends the ray there.
  if (z >= z_top_) return 0;
  int64_t x = static_cast<int64_t>(col) * 1024;
  // The steps before the ray leaves the grid or reaches the top; each coordinate moves one way only, so the first
  // step past a bound is the end.
  auto steps_within = [](int64_t v, int64_t step, int64_t hi) -> int64_t {
    if (step > 0) return (hi - v) / step;
    if (step < 0) return v / -step;
    return INT64_MAX;
  };
  if (row_by_row_) {
    const Row& b = row_bounds(row);
    const int32_t* ahead = b.ahead.data();
    if (z >= ahead[col]) return 0;
    if (b.straight) return 1;
    int64_t n = steps_within(x, step_x_, x_end_);
    if (step_z_ > 0) n = std::min(n, (z_top_ - 1 - z) / step_z_);
    for (int64_t k = 0; k < n; ++k) {
      x += step_x_;
      z += step_z_;
      const size_t c = static_cast<size_t>(x >> 10);
      if (z < shadow_limit(e[c])) return 1;
      if (z >= ahead[c]) return 0;
    }
    return 0;
  }
  const size_t stride = static_cast<size_t>(stride_);
  if (z >= ahead_[static_cast<size_t>(row) * stride + static_cast<size_t>(col)]) return 0;
  if (straight_) return 1;
  int64_t y = static_cast<int64_t>(row) * 1024;
  int64_t n = std::min(steps_within(x, step_x_, x_end_), steps_within(y, step_y_, y_end_));
  if (step_z_ > 0) n = std::min(n, (z_top_ - 1 - z) / step_z_);
  // The row the ray is over, looked up again only when the ray moves into another.
  int32_t r = row;
  const int16_t* e_row = e;
  const int32_t* a_row = ahead_ + static_cast<size_t>(row) * stride;
  for (int64_t k = 0; k < n; ++k) {
    x += step_x_;
    y += step_y_;
    z += step_z_;
    if (static_cast<int32_t>(y >> 10) != r) {
      r = static_cast<int32_t>(y >> 10);
      e_row = elevation_row(r);
      a_row = ahead_ + static_cast<size_t>(r) * stride;
    }
    const size_t c = static_cast<size_t>(x >> 10);
    if (z < shadow_limit(e_row[c])) return 1;
    if (z >= a_row[c]) return 0;
  }
  return 0;
}
