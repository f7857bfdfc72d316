// The rows of a triangle walked straight from its three edges, with the columns the edge tables would hold there.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/maths.h"
#include "engine/raster/scan_convert.h"

// A triangle's corners in whole pixels, in record order (its record closes on corner 0).
struct TriangleCorners {
  int32_t x[3], y[3];
};

namespace triangle_rows_detail {

// The column stepper of the record's edge from entry a to entry b as the edge walk sets it up (from its upper end,
// the later entry when both lie on one row), moved on to row `from` when that lies below the upper end.
inline LineStepper edge_column_stepper(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t from) {
  const bool a_upper = ay < by;
  const int32_t ux = a_upper ? ax : bx, uy = a_upper ? ay : by;
  const int32_t lx = a_upper ? bx : ax, ly = a_upper ? by : ay;
  LineStepper s;
  const int32_t dy = ly - uy;
  if (dy <= 1) {
    // An edge of one step (most edges of the terrain's small triangles): line_stepper_init's quotient is then the
    // whole column difference and its remainder 0, set here without its division.
    s.steps = 1;
    s.sign = lx < ux ? -1 : 1;
    s.value = ux;
    s.error = 1;
    s.step = lx - ux;
    s.remainder = 0;
  } else {
    line_stepper_init(&s, 0, dy, ux, lx);
  }
  line_stepper_jump(&s, from - uy);
  return s;
}

}  // namespace triangle_rows_detail

// The record edge between corners p and q (0 to 2) as its entries a and b stand in record order (corner 0 closes
// the record after corner 2): which end an edge walks from decides its columns.
inline void record_edge_entries(int32_t p, int32_t q, int32_t* a, int32_t* b) {
  const bool forward = (p == 2 ? 0 : p + 1) == q;
  *a = forward ? p : q;
  *b = forward ? q : p;
}

namespace triangle_rows_detail {

// The column stepper of the record edge between corners p and q.
inline LineStepper triangle_edge_stepper(const TriangleCorners& c, int32_t p, int32_t q, int32_t from) {
  int32_t a, b;
  record_edge_entries(p, q, &a, &b);
  return edge_column_stepper(c.x[a], c.y[a], c.x[b], c.y[b], from);
}

}  // namespace triangle_rows_detail

// The corners of a triangle by row: top, middle and bottom, ties kept in record order (the order the edge tables'
// walk gives them). Y is any array of three rows.
template <class Y>
inline void corners_by_row(const Y& y, int32_t* top, int32_t* mid, int32_t* bottom) {
  int32_t t = 0, m = 1, b = 2;
  if (y[m] < y[t]) std::swap(t, m);
  if (y[b] < y[m]) std::swap(m, b);
  if (y[m] < y[t]) std::swap(t, m);
  *top = t;
  *mid = m;
  *bottom = b;
}

// Hands each row of the band that the triangle covers, top to bottom, to row(y, lo, hi) with the least and
// greatest column any of its three edges takes in that row (lo <= hi). The long edge (top corner to bottom
// corner) covers every row; the short edge above the middle corner's row and the one below it cover the rest, and
// both that row. Saves resetting, writing and re-reading two table entries per row and the walk of each edge on
// its own.
template <class Row>
inline void walk_triangle_rows(const TriangleCorners& c, const RowBand& band, Row&& row) {
  using triangle_rows_detail::triangle_edge_stepper;
  int32_t top, mid, bottom;
  corners_by_row(c.y, &top, &mid, &bottom);
  const int32_t y_top = c.y[top], y_mid = c.y[mid], y_bottom = c.y[bottom];
  const int32_t first = y_top < band.first ? band.first : y_top;
  const int32_t last = y_bottom > band.last ? band.last : y_bottom;
  if (first > last) return;
  auto emit = [&](int32_t y, int32_t a, int32_t b) { row(y, a < b ? a : b, a > b ? a : b); };
  LineStepper longer = triangle_edge_stepper(c, top, bottom, first);
  int32_t y = first;
  if (first <= y_mid) {
    LineStepper upper = triangle_edge_stepper(c, top, mid, first);
    const int32_t upper_end = y_mid - 1 < last ? y_mid - 1 : last;
    for (; y <= upper_end; ++y) {
      emit(y, longer.value, upper.value);
      line_stepper_advance_masked(&longer);
      line_stepper_advance_masked(&upper);
    }
    if (y > last) return;
    // The middle corner's row: both short edges take a column there.
    const LineStepper lower_start = triangle_edge_stepper(c, mid, bottom, y_mid);
    const int32_t a = longer.value, b = upper.value, m = lower_start.value;
    const int32_t lo = a < b ? a : b, hi = a > b ? a : b;
    row(y, lo < m ? lo : m, hi > m ? hi : m);
    line_stepper_advance_masked(&longer);
    LineStepper lower = lower_start;
    line_stepper_advance_masked(&lower);
    for (++y; y <= last; ++y) {
      emit(y, longer.value, lower.value);
      line_stepper_advance_masked(&longer);
      line_stepper_advance_masked(&lower);
    }
    return;
  }
  LineStepper lower = triangle_edge_stepper(c, mid, bottom, first);
  for (; y <= last; ++y) {
    emit(y, longer.value, lower.value);
    line_stepper_advance_masked(&longer);
    line_stepper_advance_masked(&lower);
  }
}
