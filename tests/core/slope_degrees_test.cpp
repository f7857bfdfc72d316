// A face's slope in whole degrees from its normal's height: the same as the arc cosine for every float.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/float_convert.h"
#include "engine/core/slope_degrees.h"

namespace {

int32_t by_arc_cosine(float z) {
  double a = std::fabs(static_cast<double>(z));
  if (a > 1.0) a = 1.0;
  return trunc_to_i32(std::acos(a) * 57.29577951308232);
}

// Every 97th float from 0 to 1 (about eleven million), and the thousand floats either side of every height where
// the arc cosine's answer changes, where a misplaced bound would show.
TEST(SlopeDegrees, EqualsTheArcCosineOverTheFloatsFromZeroToOne) {
  const uint32_t one = std::bit_cast<uint32_t>(1.0f);
  for (uint32_t u = 0; u <= one; u += 97) {
    const float z = std::bit_cast<float>(u);
    ASSERT_EQ(slope_degrees(z), by_arc_cosine(z)) << z;
    ASSERT_EQ(slope_degrees(-z), by_arc_cosine(-z)) << -z;
  }
  int32_t changes = 0;
  for (int32_t k = 1; k <= 90; ++k) {
    const double c = std::cos(k / 57.29577951308232);
    const uint32_t centre = std::bit_cast<uint32_t>(static_cast<float>(c));
    const uint32_t lo = centre > 1000 ? centre - 1000 : 0;
    const uint32_t hi = centre + 1000 < one ? centre + 1000 : one;
    for (uint32_t u = lo; u <= hi; ++u) {
      const float z = std::bit_cast<float>(u);
      ASSERT_EQ(slope_degrees(z), by_arc_cosine(z)) << k << " " << z;
      changes += u > lo && by_arc_cosine(z) != by_arc_cosine(std::bit_cast<float>(u - 1));
    }
  }
  EXPECT_GE(changes, 89);  // the windows hold the heights where the answer changes
}

TEST(SlopeDegrees, EdgeValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float z;
    int32_t slope;
  } cases[] = {{0.0f, by_arc_cosine(0.0f)}, {-0.0f, by_arc_cosine(0.0f)}, {1.0f, 0},  {-1.0f, 0},
               {1.5f, 0},                   {-7.0f, 0},                   {inf, 0},   {-inf, 0},
               {nan, 0},                    {0.70710677f, 45},            {0.5f, by_arc_cosine(0.5f)}};
  for (const auto& c : cases) EXPECT_EQ(slope_degrees(c.z), c.slope) << c.z;
  EXPECT_GE(slope_degrees(0.0f), 89);
}

}  // namespace
