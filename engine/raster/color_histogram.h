// The colour histogram of the palette pickers: counting, most and least frequent colours, merging a chosen
// colour's neighbourhood, and the picking loop. Its bins borrow color_cache's storage.
#pragma once

#include <cstdint>

// Bins of the colour histogram (one per RGB555 colour).
constexpr int32_t kHistogramBins = 32768;

// Counters of the picking.
extern uint32_t histogram_total;     // sum of the counts still in the histogram
extern uint32_t histogram_colors;    // non-empty bins still in it (weighted for the remap)
extern uint32_t palette_slots_left;  // palette entries still to be chosen

// The first bin with the largest count (0 when all are empty).
int32_t most_frequent_color();
// The first bin with the smallest non-zero count below 32767 (0 when there is none).
int32_t least_frequent_color();
// Empties bin c and a neighbourhood that grows with the colours left per remaining palette entry.
void merge_nearby_colors(int32_t c);

// Sets histogram_total and histogram_colors from the histogram.
void count_histogram();
// Adds weight to the bin of a 0x00RRGGBB colour (wrapping at 65536).
void histogram_add(uint32_t rgb, int32_t weight);
// Fills palette entries first .. palette_colors - 1 from the histogram, sorts them and clears
// palette_stale; 1 done, -1 stopped by the user.
int32_t pick_palette_colors(int32_t first);
