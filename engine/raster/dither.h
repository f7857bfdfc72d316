// The dither noise generator and the random and ordered dither tables.
#pragma once

#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/settings.h"

struct SpanPixel;

extern constinit thread_local uint32_t dither_seed;         // noise generator state; 1 at start-up, never reseeded
extern int32_t dither_noise[256];    // random offsets in whole colour levels
// dither_noise followed by its first three entries again: the three offsets after any index i are entries i + 1 to
// i + 3, read without wrapping the index.
extern int32_t dither_noise_wrapped[259];
// The three offsets after index i as one word to add to a 0x00RRGGBB pixel: red offset times 65536 plus green
// offset times 256 plus blue offset. Adding it gives each channel its offset whenever no channel leaves 0..255.
extern uint32_t dither_noise_packed[256];
// dither_noise_packed in the order a span reads it (entry m is the word of index 3m mod 256, as the index moves
// three entries a pixel), twice over: the words of the pixels from any index on are read in a row, up to 256 of
// them, without wrapping. The position of index i is i * 171 mod 256 (171 undoes the factor 3 modulo 256).
extern uint32_t dither_noise_cycle[512];
// The position in dither_noise_cycle (and dither_noise_lanes) of the random table's index `index`.
inline uint32_t noise_cycle_position(uint32_t index) { return (index * 171u) & 255u; }
// The same offsets in the same order as 16-bit lanes blue, green, red and 0 (four to an entry), to add to a
// pixel's bytes widened to 16 bits; exact while dither_noise_reach is at most 255.
extern int16_t dither_noise_lanes[512 * 4];
extern int32_t dither_noise_reach;  // the largest offset in dither_noise, either way
extern int32_t dither_matrix[16];    // ordered 4 by 4 offsets, row-major
extern int32_t dither_tables_amount; // the dither_amount the tables were built for; 0 at start-up
extern uint8_t dither_row_index;     // running index into dither_noise for palette conversion

// The noise generator's state after one more draw from `seed`, and the draw that state gives as a span's starting
// index into the random table (the draw's low byte).
inline uint32_t dither_next_state(uint32_t seed) { return seed * 1103515245u + 12345u; }
inline uint32_t dither_index_of_state(uint32_t seed) { return ((seed >> 16) & 255u) ^ 128u; }
// Next noise value, -128 to 127. Inline: every span draws one.
inline int32_t dither_random() {
  dither_seed = dither_next_state(dither_seed);
  return static_cast<int32_t>((dither_seed >> 16) & 255) - 128;
}
// The noise generator as n draws of dither_random leave it, in about log2(n) steps. Draws another thread takes
// cost nothing to pass over.
inline void dither_skip(uint64_t n) { dither_seed = random_stream_after(dither_seed, n); }
// Rebuilds both tables from dither_amount.
void build_dither_tables();
// Rebuilds the tables when dither_amount changed since they were built. Inline: asked once per span.
inline void ensure_dither_tables() {
  if (dither_tables_amount != render_settings.dither_amount) build_dither_tables();
}
// The ordered offset for column x of row y (every block of four rows shifted two columns).
inline int32_t dither_matrix_at(int32_t x, int32_t y) {
  const int32_t s = (y & 4) ? 2 : 0;
  return dither_matrix[(y & 3) * 4 + ((x + s) & 3)];
}
// Adds the dither offsets to the span's channels in place (clamped to 0..65535).
void dither_span(SpanPixel* span, int32_t count, int32_t first, int32_t row);
// Palette indexes for the 32-bit pixels of columns first..last of a row, dithered; src[0] is column first.
void row_to_palette_dithered(int32_t first, int32_t last, int32_t row, const uint32_t* src, uint8_t* dst);
// The same from a given starting noise index, without touching the noise generator or dither_row_index (rows
// converted on several threads); returns the index after the row.
uint8_t row_to_palette_dithered_from(int32_t first, int32_t last, int32_t row, const uint32_t* src, uint8_t* dst,
                                     uint8_t index);
