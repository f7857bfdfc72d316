// A face's slope in whole degrees from the height of its unit normal, without an arc cosine per face.
#pragma once

#include <cstdint>

// trunc(acos(min(|z|, 1)) in degrees), exactly as the arc cosine gives it, for every float z (0 for a NaN).
int32_t slope_degrees(float z);
