// The terrain's cast shadow for every sample of a shading pass, from bounds on what a ray towards the sun can still
// meet, with exactly the result of marching each ray.
#pragma once

#include <cstdint>

#include "engine/host/memory_pages.h"
#include "engine/host/thread_end.h"
#include "engine/render/lighting.h"

// Built once per pass for its sun, then asked from any number of threads.
// A ray from a sample steps the sun's fixed-point steps, and the terrain hides the sun when a sample it reaches
// rises above its height. When the ray steps one sample at a time along one axis and at most one along the other,
// every ray steps from sample to sample along the same kinds of step, so the highest any sample ahead rises above a
// ray, less what the ray climbs to reach it, can be bounded for all of them at once, sample by sample, from the far
// edge of the grid back. A ray is lit as soon as it stands at or above that bound. When the rays step straight along
// a row or column (or a diagonal) the bound is not a bound but the exact answer, and no ray need be marched at all.
// Rays that keep to their rows (a sun over a landscape lit along its rows) need nothing of any other row: each
// thread makes the bounds of the row it asks about when it first asks, and nothing is kept for the whole grid.
class ShadowField {
 public:
  ShadowField() = default;
  ShadowField(const ShadowField&) = delete;
  ShadowField& operator=(const ShadowField&) = delete;
  ~ShadowField();

  // Prepares for the rays of ray over the current elevation grid, whose highest sample the landscape's range puts
  // at max_elevation. False (and nothing to ask) for rays it does not serve: sinking rays (a sun below the horizon)
  // and rays of more than one sample per step (coarse grid steps, or very unequal sample spacings).
  bool build(const ShadowRay& ray, int32_t max_elevation);
  // 1 when the terrain hides the sun from sample (row, col), else 0: march_shadow_ray's answer. A thread asks best
  // about the samples of one row after another.
  int32_t shadowed(int32_t row, int32_t col) const;

 private:
  // The bounds of one row for rays that keep to it, made by the thread asking in a row of its own.
  struct Row;
  static constinit thread_local ThreadOwned<Row> thread_row_;
  const Row& row_bounds(int32_t row) const;

  const Row& make_row(int32_t row) const;

  // Per sample of the grid (not for rays that keep to their rows): the highest height (in 1/1024) less the climb
  // to it over every sample a ray on it can reach next (lower than any height when there is none). Each sample's
  // own limit, the least height at which a ray is no longer below it, comes from its elevation.
  int32_t* ahead_ = nullptr;  // every sample is written by each build before it is read
  size_t capacity_ = 0;
  uint64_t build_ = 0;  // this build's number among every field's builds
  bool row_by_row_ = false;
  int32_t stride_ = 0;
  int32_t max_elevation_ = 0;
  int64_t step_x_ = 0, step_y_ = 0, step_z_ = 0;
  int64_t x_end_ = 0, y_end_ = 0, z_top_ = 0;
  float half_rise_ = 0.0f;
  bool straight_ = false;  // the bound is the answer
};

// The height, in 1/1024, from which a ray no longer passes below a sample of elevation e: the ray's test
// e > height / 1024 (truncated) holds exactly when the height is below it.
inline int64_t shadow_limit(int32_t e) { return e >= 1 ? int64_t{1024} * e : int64_t{1024} * e - 1023; }
