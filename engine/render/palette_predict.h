// Choosing the 8-bit image palette: colour prediction before a render, from the finished image,
// the 128-colour remap of a draped picture, and loading the chosen palette.
#pragma once

#include <cstdint>

#include "engine/raster/color_histogram.h"  // the histogram and the picking loop
#include "engine/raster/palette_entry.h"
#include "engine/raster/palette_remap.h"  // remap_to_palette

// 1 when the image palette stays as it is: a locked palette that holds colours, or an unlocked one that is not
// stale. A lock keeps the palette there is; with none there yet (all black) the palette is made even when
// locked, once, and the lock keeps it from then on.
int32_t image_palette_kept();
// Predicts the picture's colours and picks the image palette; 1 done (or nothing to do), -1 stopped.
int32_t make_palette();
// Picks the image palette from the finished 32-bit image; 1 done (or kept), -1 stopped.
int32_t ui_make_palette();
// Loads the image palette into the display and forgets every cached colour lookup.
void reset_palette();

// Fills the histogram with the predicted colours of the scene (used by make_palette).
void predict_colors();
// Fills the histogram from vidmem24 (used by ui_make_palette).
void histogram_image();
