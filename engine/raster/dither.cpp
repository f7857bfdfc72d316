// The dither noise generator, the random and ordered dither tables, and dithered palette conversion.
#include "engine/raster/dither.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/settings.h"
#include "engine/raster/image_palette.h"
#include "engine/raster/span_output.h"

// Turns one dither amount into random and ordered offset tables, then adds those offsets to 16-bit
// span channels in place or to 32-bit pixels on their way to palette indexes. The tables are
// shared, while the generator state belongs to each thread. Random dithering takes a starting
// index and steps three entries a pixel, one per channel. The tables have to match the current
// amount before they are read.
constinit thread_local uint32_t dither_seed = 1;
int32_t dither_noise[256] = {};
int32_t dither_noise_wrapped[259] = {};
uint32_t dither_noise_packed[256] = {};
uint32_t dither_noise_cycle[512] = {};
int16_t dither_noise_lanes[512 * 4] = {};
int32_t dither_noise_reach = 0;
int32_t dither_matrix[16] = {};
int32_t dither_tables_amount = 0;
uint8_t dither_row_index = 0;

namespace {
// Holds each odd number from -15 to 15 once, so the offsets sum to zero and a flat area keeps its
// average level.
constexpr int32_t kOrderedPattern[16] = {-15, 1, -11, 5, 9, -7, 13, -3, -9, 7, -13, 3, 15, -1, 11, -5};

inline uint16_t clamp_channel(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }
inline int32_t clamp_byte(int32_t v) { return std::clamp(v, 0, 255); }
}  // namespace

void build_dither_tables() {
  // Products stay far inside 32 bits for any sensible amount; wide arithmetic keeps a hostile one defined.
  for (int32_t i = 0; i < 256; ++i) {
    // The shift rounds down, not towards zero: with amount 1000 a draw of -1 gives -1 and a draw
    // of 1 gives 0. Each rebuild also advances this thread's generator by 256 draws.
    dither_noise[i] = static_cast<int32_t>((static_cast<int64_t>(render_settings.dither_amount) * dither_random()) >> 13);
  }
  for (int32_t i = 0; i < 259; ++i) dither_noise_wrapped[i] = dither_noise[i & 255];
  dither_noise_reach = 0;
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t* t = dither_noise_wrapped + i;
    // Negative offsets wrap modulo 2^32 and cancel in the addition: offsets 0, 0, -1 give
    // 0xFFFFFFFF, which turns 0x00102030 into 0x0010202F.
    dither_noise_packed[i] = static_cast<uint32_t>(t[1]) * 65536u + static_cast<uint32_t>(t[2]) * 256u +
                             static_cast<uint32_t>(t[3]);
    dither_noise_reach = std::max({dither_noise_reach, dither_noise[i], -dither_noise[i]});
  }
  for (int32_t m = 0; m < 512; ++m) {
    dither_noise_cycle[m] = dither_noise_packed[(3 * m) & 255];
    const int32_t* t = dither_noise_wrapped + ((3 * m) & 255);
    for (int32_t c = 0; c < 3; ++c) dither_noise_lanes[m * 4 + c] = static_cast<int16_t>(t[3 - c]);
    dither_noise_lanes[m * 4 + 3] = 0;
  }
  for (int32_t k = 0; k < 16; ++k) {
    // Division truncates towards zero, keeping the pattern symmetric: amount 100 turns -15 and 15
    // into -5 and 5.
    dither_matrix[k] = static_cast<int32_t>(static_cast<int64_t>(render_settings.dither_amount) * kOrderedPattern[k] / 256);
  }
  dither_tables_amount = render_settings.dither_amount;
}

void dither_span(SpanPixel* span, int32_t count, int32_t first, int32_t row) {
  ensure_dither_tables();
  // Drawn after the tables are ensured, since a rebuild uses the generator too, and drawn for the
  // ordered pattern as well, so a span costs one draw either way.
  auto index = static_cast<uint8_t>(dither_random());
  if (render_settings.dither_type == 1) {
    for (int32_t i = 0; i < count; ++i) {
      // Table offsets are in 8-bit levels and span channels in 16 bits, hence the factor 256.
      const int32_t d = dither_matrix_at(first + i, row) * 256;
      span[i].r = clamp_channel(span[i].r + d);
      span[i].g = clamp_channel(span[i].g + d);
      span[i].b = clamp_channel(span[i].b + d);
    }
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    ++index;
    span[i].r = clamp_channel(span[i].r + dither_noise[index] * 256);
    ++index;
    span[i].g = clamp_channel(span[i].g + dither_noise[index] * 256);
    ++index;
    span[i].b = clamp_channel(span[i].b + dither_noise[index] * 256);
  }
}

void row_to_palette_dithered(int32_t first, int32_t last, int32_t row, const uint32_t* src, uint8_t* dst) {
  ensure_dither_tables();
  dither_row_index = static_cast<uint8_t>(dither_random());
  dither_row_index = row_to_palette_dithered_from(first, last, row, src, dst, dither_row_index);
}

// Does not bring the tables up to date itself; the caller must have done so. With the ordered
// pattern the index comes back unchanged.
uint8_t row_to_palette_dithered_from(int32_t first, int32_t last, int32_t row, const uint32_t* src, uint8_t* dst,
                                     uint8_t index) {
  if (last < first) return index;
  const int32_t n = last - first + 1;
  int32_t i = 0;
#if defined(__SSE2__)
  if (render_settings.dither_type != 1 && dither_noise_reach <= 255) {
    // Four pixels at a time: their bytes widened to 16 bits, the offsets added from dither_noise_lanes (in the
    // order the index visits them) and packed back with saturation, which clamps each channel to 0..255 as
    // clamp_byte does; then the RGB555 colours are cut from the words and looked up one by one. Saves the
    // per-channel offsets, clamps and shifts of each pixel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i red = _mm_set1_epi32(0x7C00), green = _mm_set1_epi32(0x3E0), blue = _mm_set1_epi32(0x1F);
    uint32_t m = noise_cycle_position(index);
    alignas(16) int32_t colors[4];
    for (; i + 4 <= n; i += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i* lanes = reinterpret_cast<const __m128i*>(dither_noise_lanes + m * 4);
      const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(px, zero), _mm_loadu_si128(lanes));
      const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(px, zero), _mm_loadu_si128(lanes + 1));
      const __m128i w = _mm_packus_epi16(lo, hi);
      // Each shift drops a channel's low three bits and lands its top five in place: red moves
      // from bits 19..23 to 10..14.
      const __m128i c = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(w, 9), red),
                                                  _mm_and_si128(_mm_srli_epi32(w, 6), green)),
                                     _mm_and_si128(_mm_srli_epi32(w, 3), blue));
      _mm_store_si128(reinterpret_cast<__m128i*>(colors), c);
      for (int32_t k = 0; k < 4; ++k) dst[i + k] = palette_index_555(colors[k]);
      m = (m + 4) & 255u;
    }
    // Counts three entries for each pixel done, so the loop below carries on in sequence: 250
    // after 8 pixels becomes 18.
    index = static_cast<uint8_t>(index + 3 * i);
  }
#endif
  // Takes the last one to three pixels, or the whole row when the block above did not run.
  for (; i < n; ++i) {
    int32_t r = static_cast<int32_t>((src[i] >> 16) & 255);
    int32_t g = static_cast<int32_t>((src[i] >> 8) & 255);
    int32_t b = static_cast<int32_t>(src[i] & 255);
    if (render_settings.dither_type == 1) {
      const int32_t d = dither_matrix_at(first + i, row);
      r += d;
      g += d;
      b += d;
    } else {
      r += dither_noise[++index];
      g += dither_noise[++index];
      b += dither_noise[++index];
    }
    dst[i] = palette_index_555(rgb555_of(clamp_byte(r), clamp_byte(g), clamp_byte(b)));
  }
  return index;
}
