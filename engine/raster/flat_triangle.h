// Opaque one-colour triangles, the terrain's, handed to the rasteriser as three corners and a colour.
#pragma once

#include <cstdint>

// A triangle whose record would be its corners 0, 1, 2 and 0 again, every entry of one colour, fully opaque,
// untextured, with its colour slot.
struct FlatTriangle {
  int16_t x[3], y[3];  // corners in whole pixels, in record order
  uint32_t color;      // 0x00RRGGBB
  uint16_t slot;
};

// Does what rasterising that record does (rasterize_untextured of its converted entries), recording it onto the
// thread's tape while a walk worker records. The spans of the usual case (every span of a single-colour span writer
// in frame buffers that hold the image, on one band or a band thread) are written straight from the corners,
// with the frame's checks made once for the triangle.
void rasterize_flat_triangle(const FlatTriangle& t);
// The same on the calling thread whether or not a tape records: the tape's replay draws with it.
void rasterize_flat_triangle_now(const FlatTriangle& t);
// The converted entries of its record (four, the last repeating the first), as rasterize_untextured takes them.
struct RasterVertex;
void flat_triangle_entries(const FlatTriangle& t, RasterVertex out[4]);
