// A face's slope in whole degrees from the height of its unit normal, found among the heights where it changes.
#include "engine/core/slope_degrees.h"

#include <array>
#include <bit>
#include <cmath>

#include "engine/core/float_convert.h"

namespace {

constexpr int32_t kBuckets = 1024;

// The slope as the arc cosine gives it, for z from 0 to 1.
int32_t slope_by_arc_cosine(float z) { return trunc_to_i32(std::acos(static_cast<double>(z)) * 57.29577951308232); }

// bound[k - 1] is the greatest float z in [0, 1] whose slope is k degrees or more (-1 when none is, and in the
// last entry, which ends every search). The arc cosine falls as z rises, and its rounding could move the whole
// degrees only within a few floats of a degree's edge, where the tests compare every float; so the slope never
// rises with z, and a z has slope k or more exactly when it lies at or below bound[k - 1]. Each bound is found by
// halving over the floats' bit patterns, which order the non-negative floats.
// first[i] is the least slope of the heights from i / 1024 up to (i + 1) / 1024, where a search starts.
struct SlopeBounds {
  std::array<float, 91> bound;
  std::array<uint8_t, kBuckets> first;
  SlopeBounds() {
    const int32_t steepest = slope_by_arc_cosine(0.0f);
    for (int32_t k = 1; k <= 90; ++k) {
      if (steepest < k) {
        bound[k - 1] = -1.0f;
        continue;
      }
      uint32_t lo = 0, hi = std::bit_cast<uint32_t>(1.0f);
      while (lo < hi) {
        const uint32_t mid = lo + (hi - lo + 1) / 2;
        if (slope_by_arc_cosine(std::bit_cast<float>(mid)) >= k) {
          lo = mid;
        } else {
          hi = mid - 1;
        }
      }
      bound[k - 1] = std::bit_cast<float>(lo);
    }
    bound[90] = -1.0f;
    for (int32_t i = 0; i < kBuckets; ++i) {
      const float top = std::nextafter(static_cast<float>(i + 1) / kBuckets, 0.0f);
      first[i] = static_cast<uint8_t>(slope_by_arc_cosine(top));
    }
  }
};

}  // namespace

int32_t slope_degrees(float z) {
  static const SlopeBounds table;
  const float a = std::fabs(z);
  // Level faces, heights past 1 and a NaN all take slope 0, as the arc cosine of the clamped height gives.
  if (!(a < 1.0f)) return 0;
  // The height's 1024th of [0, 1] gives the least slope there; the bounds above it are counted one by one, at
  // most a few near z = 1 where the slope changes fastest and mostly none.
  int32_t n = table.first[static_cast<int32_t>(a * kBuckets)];
  while (a <= table.bound[n]) ++n;
  return n;
}
