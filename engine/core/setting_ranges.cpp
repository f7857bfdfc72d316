// The table of settings whose values can overflow or break the program, shared by the script interpreter and
// the landscape readers.
//
// A setting has a row only where some value would overflow, divide by zero or break the renderer; everything
// else is stored as it comes (angles, haze, the sun, clouds, waves, sea level, tree densities, ...),
// and the commands that clamp (field of view, cloud density and hardness, strata thickness and warp, colour
// bytes, the image size) clamp. Each bound lies well inside the point where the arithmetic named beside it
// would leave 32 bits, and is a number a single holds exactly: a script's number within a range stays within it when
// the command rounds it to a single.
#include "engine/core/setting_ranges.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/script_codes.h"

namespace {
constexpr uint32_t kOldBlock1 = 2;  // presence bits of the older header's settings blocks
constexpr uint32_t kOldBlock2 = 4;
constexpr uint32_t kOldBlock3 = 8;
// The largest single below 2^31: the largest number a script line's single holds that a 32-bit whole number takes.
constexpr double kLargestSingle = 2147483520.0;

constexpr HeaderSettingUse none() { return {0, 0, 0, 1.0, 0}; }
constexpr HeaderSettingUse i32(int32_t offset, int32_t count = 1, uint32_t block = 0) {
  return {offset, count, 0, 1.0, block};
}
constexpr HeaderSettingUse f32(int32_t offset, double factor = 1.0) { return {offset, 1, 1, factor, 0}; }
}  // namespace

const SettingRange setting_ranges[] = {
    // The inverse lens scale is 16 / focal length: below 1 it is infinite, negative or too large to project with.
    // The lens scale is a single, stored as one: above its largest single below 2^31 a focal length no longer fits
    // 32 bits, and a script cannot write it.
    {"FocalLength", 1.0, kLargestSingle, 0, {{kKwFocalLength, 0}}, f32(276, 16.0), i32(228, 1, kOldBlock1)},
    // The sight lines of back-face culling step from the ground to the camera in 32-bit whole metres.
    {"CameraZ", -1e9, 1e9, 0, {{kKwCameraZ, 0}, {kKwCameraXYZ, 2}}, f32(244), i32(200, 1, kOldBlock1)},
    {"CameraHeight", -1e9, 1e9, 1, {{kKwCameraHeight, 0}}, f32(260), none()},
    // The colour bands split the spans between base level, tree line, snow line and peak in eighths, times up
    // to seven, in 32 bits.
    {"TreeLine", -1e8, 1e8, 1, {{kKwTreeLine, 0}}, i32(460), i32(236, 1, kOldBlock1)},
    {"SnowLine", -1e8, 1e8, 1, {{kKwSnowLine, 0}}, i32(456), i32(240, 1, kOldBlock1)},
    // The cliff classes lie in bands above the threshold, each a third of (67 - threshold) wide, up to three
    // band widths above it, in 32 bits.
    {"CliffThreshold", -1e9, 1e9, 1, {{kKwCliffThreshold, 0}}, i32(484), i32(420, 1, kOldBlock2)},
    // The band dither multiplies the line roughness by up to 59 in 32 bits; the band-edge jitter of the colouring
    // takes it whole (at 64 bits beyond 16), so every value of the range is its own. The landscape files carry it.
    {"Dither", -1e7, 1e7, 1, {{kKwDither, 0}}, i32(464), i32(244, 1, kOldBlock1)},
    // A tree's size grows by up to a quarter of itself in 32 bits.
    {"TreeSize",
     -1e9,
     1e9,
     1,
     {{kKwTreeSize, 0}, {kKwTreeOakSize, 0}, {kKwTreePineSize, 0}, {kKwTreePalmSize, 0}, {kKwTreeCactusSize, 0}},
     i32(560, 4),
     i32(612, 4, kOldBlock3)},
    // Only the older landscape files bring these in (they are otherwise worked out from the light, 0 to 255): a
    // colour byte times the intensity, unsigned, times the sun's light is taken in 32 bits.
    {"flat_intensity", 0.0, 1e6, 1, {}, none(), i32(660, 1, kOldBlock3)},
    {"sky_intensity", 0.0, 1e6, 1, {}, none(), i32(664, 1, kOldBlock3)},
    // The ordered dither adds up to 15 times the amount to a 16-bit channel in 32 bits.
    {"PixelDither", -1e7, 1e7, 1, {{kKwPixelDitherRandom, 0}, {kKwPixelDitherOrdered, 0}, {kKwPixelDither, 0}},
     i32(716), i32(284, 1, kOldBlock1)},
    {nullptr, 0.0, 0.0, 0, {}, none(), none()},
};

namespace {
// The value as the row compares it: truncated toward zero for whole-number settings.
double setting_range_value(const SettingRange& row, double value) { return row.whole ? std::trunc(value) : value; }
}  // namespace

int32_t setting_in_range(const SettingRange& row, double value) {
  const double v = setting_range_value(row, value);
  return v >= row.low && v <= row.high ? 1 : 0;
}

namespace {
// The number with ten significant digits, or as many more (up to seventeen) as it takes to read back as itself: a
// number refused just past an edge (1000000000.5) is never shown as the edge, which the range takes.
void format_number(double value, char* out, size_t size) {
  constexpr int kFewestDigits = 10, kMostDigits = 17;
  for (int digits = kFewestDigits; digits <= kMostDigits; ++digits) {
    std::snprintf(out, size, "%.*g", digits, value);
    if (std::strtod(out, nullptr) == value) return;
  }
}
}  // namespace

void format_out_of_range(const char* name, const SettingRange& row, double value, char* out, size_t size) {
  char number[32];
  format_number(value, number, sizeof number);
  std::snprintf(out, size, "%s: %s is out of range (%.10g to %.10g)", name, number, row.low, row.high);
}
