// The terrain's cast shadow for every sample of a shading pass, from bounds on what a ray towards the sun can still
// meet, with exactly the result of marching each ray.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/lighting.h"

// Built once per pass for its sun, then asked from any number of threads.
// A ray from a sample steps the sun's fixed-point steps, and the terrain hides the sun when a sample it reaches
// rises above its height. When the ray steps one sample at a time along one axis and at most one along the other,
// every ray steps from sample to sample along the same kinds of step, so the highest any sample ahead rises above a
// ray, less what the ray climbs to reach it, can be bounded for all of them at once, sample by sample, from the far
// edge of the grid back. A ray is lit as soon as it stands at or above that bound. When the rays step straight along
// a row or column (or a diagonal) the bound is not a bound but the exact answer, and no ray need be marched at all.
class ShadowField {
 public:
  // Prepares for the rays of ray over the current elevation grid, whose highest sample the landscape's range puts
  // at max_elevation. False (and nothing to ask) for rays it does not serve: sinking rays (a sun below the horizon)
  // and rays of more than one sample per step (coarse grid steps, or very unequal sample spacings).
  bool build(const ShadowRay& ray, int32_t max_elevation);
  // 1 when the terrain hides the sun from sample (row, col), else 0: march_shadow_ray's answer.
  int32_t shadowed(int32_t row, int32_t col) const;

 private:
  // Per sample: the least height (in 1/1024) at which a ray is no longer below it, and the highest that height
  // minus the climb to it over every sample the ray can reach next (lower than any height when there is none).
  struct Sample {
    int32_t limit, ahead;
  };
  std::unique_ptr<Sample[]> samples_;  // every sample is written by each build before it is read
  size_t capacity_ = 0;
  int32_t stride_ = 0;
  int64_t step_x_ = 0, step_y_ = 0, step_z_ = 0;
  int64_t x_end_ = 0, y_end_ = 0, z_top_ = 0;
  float half_rise_ = 0.0f;
  bool straight_ = false;  // the bound is the answer
};

// The height, in 1/1024, from which a ray no longer passes below a sample of elevation e: the ray's test
// e > height / 1024 (truncated) holds exactly when the height is below it.
inline int64_t shadow_limit(int32_t e) { return e >= 1 ? int64_t{1024} * e : int64_t{1024} * e - 1023; }
