// Integer sine, lengths, 2-D angles, the line stepper and segment rotations.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/maths.h"

namespace {

TEST(IntegerMaths, SineTable) {
  const int16_t* t = sine_table();
  const int16_t start[10] = {0, 18, 36, 54, 71, 89, 107, 125, 143, 160};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(t[i], start[i]);
  // The table is the sine times 1024, rounded to nearest: 89 degrees gives 1023.84 and so 1024,
  // where truncation would give 1023.
  EXPECT_EQ(t[89], 1024);
  EXPECT_EQ(t[90], 1024);
  EXPECT_EQ(t[91], 1024);
  const int16_t end[6] = {89, 71, 54, 36, 18, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[175 + i], end[i]);
  for (int d = 0; d <= 180; ++d) EXPECT_EQ(t[d], t[180 - d]);
}

TEST(IntegerMaths, SinDegReduction) {
  // Angles outside 0 to 180 have to be brought back to the table with the right sign. 719 is one
  // turn and 359, and 359 is 180 + 179, so the answer is the negated entry 179, -18.
  struct Case {
    int32_t angle, expected;
  } cases[] = {{90, 1024},  {270, -1024}, {-90, -1024}, {450, 1024}, {360, 0},  {-360, 0},
               {180, 0},    {-181, 18},   {719, -18},   {1, 18},     {-1, -18}, {181, -18}};
  for (const auto& c : cases) EXPECT_EQ(sin_deg(c.angle), c.expected) << c.angle;
  EXPECT_EQ(cos_deg(0), 1024);
  EXPECT_EQ(cos_deg(180), -1024);
  // The extremes reduce without overflow.
  EXPECT_EQ(sin_deg(INT32_MIN), -sin_deg(static_cast<int32_t>((-(int64_t)INT32_MIN) % 360)));
  // A cosine taken as the sine of the angle plus 90 would overflow here unless the angle is
  // reduced first.
  EXPECT_GE(cos_deg(INT32_MAX), -1024);
}

TEST(IntegerMaths, Hypot) {
  EXPECT_EQ(int_hypot3(3, 4, 0), 5);
  // Three squares of 30000 add up to 2700000000, more than an int32 holds. The root, 51961.5, is
  // truncated.
  EXPECT_EQ(int_hypot3(-30000, -30000, -30000), 51961);
  EXPECT_EQ(int_hypot3(30000, 30000, 30000), 51961);
  // Here the squares add up to 1727856003, which still fits an int32, so this checks the other
  // side of that limit.
  EXPECT_EQ(int_hypot3(23999, 23999, 23999), static_cast<int32_t>(std::sqrt(3.0 * 23999 * 23999)));
  EXPECT_DOUBLE_EQ(hypot2(3, 4), 5.0);
  EXPECT_DOUBLE_EQ(hypot3(2, 3, 6), 7.0);
}

TEST(IntegerMaths, Atan2Deg) {
  // Angles run counter-clockwise from 0 up to 360, so (1, -1) is 315 and not -45. The origin has
  // no direction and is given 90.
  struct Case {
    float x, y, expected;
  } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {0, 0, 90}, {1, 1, 45}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(atan2_deg(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Reads the value before each advance, so the first entry is v0 and both ends are included. It
// needs i0 <= i1; otherwise the vector is empty and a caller's back() is undefined.
std::vector<int32_t> walk(int32_t i0, int32_t i1, int32_t v0, int32_t v1) {
  LineStepper s;
  line_stepper_init(&s, i0, i1, v0, v1);
  std::vector<int32_t> values;
  for (int32_t i = i0; i <= i1; ++i) {
    values.push_back(s.value);
    line_stepper_advance(&s);
  }
  return values;
}

TEST(IntegerMaths, LineStepper) {
  LineStepper s;
  // A rise of 10 over 4 steps is 2 a step with 2 left over. The walk below spends the leftover as
  // an extra 1 on the second and fourth steps: 0, 2, 5, 7, 10.
  line_stepper_init(&s, 0, 4, 0, 10);
  EXPECT_EQ(s.step, 2);
  EXPECT_EQ(s.remainder, 2);
  EXPECT_EQ(s.error, 2);
  EXPECT_EQ(walk(0, 4, 0, 10), (std::vector<int32_t>{0, 2, 5, 7, 10}));
  EXPECT_EQ(walk(0, 4, 10, 0), (std::vector<int32_t>{10, 8, 5, 3, 0}));
  // Equal indices count as one step, which avoids a division by zero and makes the step the whole
  // difference, 9 - 3 = 6.
  line_stepper_init(&s, 7, 7, 3, 9);
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(s.step, 6);
  // The last index always reaches the last value.
  for (int32_t n = 1; n < 40; ++n)
    for (int32_t d : {-97, -13, 0, 5, 64, 1000}) EXPECT_EQ(walk(0, n, 3, 3 + d).back(), 3 + d) << n << " " << d;
}

// Jumping k steps at once lands exactly where k single advances do, carries and signs included.
TEST(IntegerMaths, LineStepperJumpMatchesSteps) {
  struct Case {
    int32_t i0, i1, v0, v1;
  } cases[] = {{0, 60, 2, 40},     {0, 60, 40, 2},      {0, 7, -300, 1200}, {0, 1, 5, 5},
               {3, 3, 9, -4},      {0, 1000, 0, 65535}, {0, 999, 65535, 0}, {0, 5, -32768, 32767},
               {10, 2, 0, 100}};  // a negative step count is stepped one by one
  for (const Case& c : cases) {
    // Many of these jumps go past the end of the line, 1000 steps on a line of 7 for example, and
    // must still match the single steps.
    for (int32_t k : {0, 1, 2, 5, 17, 59, 60, 61, 1000}) {
      LineStepper jumped, stepped;
      line_stepper_init(&jumped, c.i0, c.i1, c.v0, c.v1);
      stepped = jumped;
      line_stepper_jump(&jumped, k);
      for (int32_t i = 0; i < k; ++i) line_stepper_advance(&stepped);
      EXPECT_EQ(jumped.value, stepped.value) << c.i1 << " " << c.v0 << " " << c.v1 << " k " << k;
      // The error must agree as well: a wrong one could leave this value right and put a later
      // carry on the wrong step.
      EXPECT_EQ(jumped.error, stepped.error) << c.i1 << " " << c.v0 << " " << c.v1 << " k " << k;
    }
  }
}

TEST(IntegerMaths, SegmentRotations) {
  SegmentRecord s{};
  s.dir_x = 0.6f;
  s.dir_y = 0.0f;
  s.dir_z = 0.8f;
  s.length = 5.0f;
  segment_direction(&s);
  // With all angles zero the vector is just direction times length: 0.6 * 5 = 3 and 0.8 * 5 = 4.
  EXPECT_FLOAT_EQ(s.vec_x, 3.0f);
  EXPECT_FLOAT_EQ(s.vec_y, 0.0f);
  EXPECT_FLOAT_EQ(s.vec_z, 4.0f);

  SegmentRecord r{};
  r.dir_y = 1.0f;
  r.length = 2.0f;
  r.angle_x = 90.0f;  // y turns into z
  segment_direction(&r);
  // The cosine of 90 degrees comes out tiny rather than exactly zero, hence the tolerance.
  EXPECT_NEAR(r.vec_y, 0.0f, 1e-6);
  EXPECT_NEAR(r.vec_z, 2.0f, 1e-6);

  SegmentRecord q{};
  q.dir_x = 1.0f;
  q.length = 1.0f;
  q.angle_y = 90.0f;  // x turns into -z
  segment_direction(&q);
  EXPECT_NEAR(q.vec_x, 0.0f, 1e-6);
  EXPECT_NEAR(q.vec_z, -1.0f, 1e-6);

  SegmentRecord p{};
  p.dir_x = 1.0f;
  p.length = 1.0f;
  p.angle_z = 90.0f;  // x turns into y
  segment_direction(&p);
  EXPECT_NEAR(p.vec_x, 0.0f, 1e-6);
  EXPECT_NEAR(p.vec_y, 1.0f, 1e-6);
}

// Rotations give what sin and cos give, whatever angles came before: angles repeated, angles sharing a slot of the
// remembered sines, signed zeros, angles a hair apart and angles far out of range, interleaved.
TEST(IntegerMaths, SegmentRotationsMatchPlainSinAndCos) {
  // Both results are worked out in double from the old a and b before either is stored, and each
  // is rounded to float once. Storing a first would feed the turned value into b.
  auto turn = [](float& a, float& b, float degrees) {
    const double r = degrees / kDegreesPerRadian;
    const double sn = std::sin(r), cs = std::cos(r);
    const double na = a * cs - b * sn, nb = a * sn + b * cs;
    a = static_cast<float>(na);
    b = static_cast<float>(nb);
  };
  std::vector<float> angles = {0.0f,     -0.0f,   90.0f,   30.0f,   30.000002f, -45.0f,   1e20f,
                               -7.5e-30f, 359.5f,  720.25f, -2048.0f, 2047.0f,    2048.0f,  -2049.0f,
                               -2047.5f,  1500.0f, -1999.0f};
  uint32_t state = 12345;
  for (int32_t i = 0; i < 5000; ++i) {
    // The fixed start value gives the same angles on every run. The top 9 bits less 256 give whole
    // degrees from -256 to 255; the mask 0x7F7FFFFF clears the sign and one exponent bit, so the
    // raw floats are never infinite or NaN.
    state = state * 1664525u + 1013904223u;
    // Mostly whole degrees, as the tree makers turn by, now and then any float.
    angles.push_back(i % 7 == 0 ? std::bit_cast<float>(state & 0x7F7FFFFFu) : static_cast<float>(state >> 23) - 256.0f);
  }
  // There are 5017 angles, and neither 7 nor 13 divides that number, so in each of the three
  // passes each axis meets every angle. The later passes repeat the same triples after all the
  // others have come between.
  for (size_t i = 0; i < angles.size() * 3; ++i) {
    const float ax = angles[i % angles.size()], ay = angles[(i * 7 + 3) % angles.size()],
                az = angles[(i * 13 + 5) % angles.size()];
    SegmentRecord s{};
    s.dir_x = 0.48f;
    s.dir_y = -0.6f;
    s.dir_z = 0.64f;
    s.length = 3.5f;
    s.angle_x = ax;
    s.angle_y = ay;
    s.angle_z = az;
    segment_direction(&s);
    float x = s.dir_x * s.length, y = s.dir_y * s.length, z = s.dir_z * s.length;
    // The order matters, as rotations do not commute: about x, then y, then z, each working on the
    // floats the one before left.
    turn(y, z, ax);
    turn(z, x, ay);
    turn(x, y, az);
    // Comparing bit patterns demands exact equality and also tells -0.0 from 0.0, which a float
    // comparison would not.
    ASSERT_EQ(std::bit_cast<uint32_t>(s.vec_x), std::bit_cast<uint32_t>(x)) << i;
    ASSERT_EQ(std::bit_cast<uint32_t>(s.vec_y), std::bit_cast<uint32_t>(y)) << i;
    ASSERT_EQ(std::bit_cast<uint32_t>(s.vec_z), std::bit_cast<uint32_t>(z)) << i;
  }
}

}  // namespace
