// Opaque one-colour triangles drawn straight from their corners: the rows from the three edges, each span's
// clipping, noise draw and pixels with the frame's checks made once for the triangle.
#include "engine/raster/flat_triangle.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/settings.h"
#include "engine/core/wrap.h"
#include "engine/raster/dither.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/polygon_tape.h"
#include "engine/raster/raster_band_state.h"
#include "engine/raster/scan_convert.h"
#include "engine/raster/span_ramp_pixels.h"
#include "engine/raster/triangle_rows.h"

void flat_triangle_entries(const FlatTriangle& t, RasterVertex out[4]) {
  const uint16_t r = static_cast<uint16_t>(((t.color >> 16) & 255) * 256);
  const uint16_t g = static_cast<uint16_t>(((t.color >> 8) & 255) * 256);
  const uint16_t b = static_cast<uint16_t>((t.color & 255) * 256);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t k = i % 3;
    out[i] = RasterVertex{t.x[k], t.y[k], r, g, b, 255, t.slot, 0, 0, 0, 0};
  }
}

namespace {

// True when every span of the triangle goes to the single-colour span writer's straight path and lands whole in
// both frame buffers: opaque constant colours are written straight unless the frame is shown as it is drawn or
// dithered by the ordered pattern, and buffers at least the image's size never cut a span the image keeps. The
// image's sides stay within the rasteriser's rows and span length.
inline bool straight_spans() {
  return render_settings.view_mode != 1 && (render_settings.dither_amount == 0 || render_settings.dither_type != 1) &&
         vidmem24.rows != nullptr && vidmem8.rows != nullptr && image_width >= 0 && image_height >= 0 &&
         image_width <= kRasterRows && image_height <= kRasterRows && vidmem24.width >= image_width &&
         vidmem8.width >= image_width && vidmem24.height >= image_height && vidmem8.height >= image_height;
}

// One span of a triangle, cut to the image: its image row, first column and length.
struct Span {
  int32_t row, first, n;
};
// Spans are gathered this many at a time before they are written: the rows' columns come from a short loop of
// their own, and the writing of every row from one place.
constexpr int32_t kSpanBatch = 64;

// n words from p on, each the word plus the noise word after it in the noise cycle (up to 256 of them, read in a
// row). Four at a time from four pixels up, the last four ending at the span's end (overlapping words get the
// same value twice).
inline void put_noise_words(uint32_t* p, int32_t n, uint32_t word, const uint32_t* cycle) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i w = _mm_set1_epi32(static_cast<int32_t>(word));
    for (int32_t i = 0; i + 4 < n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                       _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(cycle + i))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4),
                     _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(cycle + n - 4))));
    return;
  }
#endif
  for (int32_t i = 0; i < n; ++i) p[i] = word + cycle[i];
}

// n copies of the word from p on, four at a time from four up as above.
inline void put_words(uint32_t* p, int32_t n, uint32_t word) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i w = _mm_set1_epi32(static_cast<int32_t>(word));
    for (int32_t i = 0; i + 4 < n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), w);
    return;
  }
#endif
  for (int32_t i = 0; i < n; ++i) p[i] = word;
}

// n copies of the byte from p on, four at a time from four up.
inline void put_bytes(uint8_t* p, int32_t n, uint8_t byte) {
  if (n >= 4) {
    const uint32_t v = byte * 0x01010101u;
    for (int32_t i = 0; i + 4 < n; i += 4) std::memcpy(p + i, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
    return;
  }
  for (int32_t i = 0; i < n; ++i) p[i] = byte;
}

// How a triangle's pixels are written: undithered; with noise that can carry no channel out of 0..255, added to
// the whole word; with noise clamped channel by channel in 16-bit lanes (offsets of at most 255 either way); or
// with wider noise, clamped pixel by pixel.
enum class Pixels { plain, noise, lanes, wide };

#if defined(__SSE2__)
// The lanes of an 8-pixel window a span of n pixels (0 to 8) from its start sets: as 32-bit pixels and as bytes.
struct WindowMasks {
  alignas(16) uint32_t words[9][8];
  uint64_t bytes[9];
  constexpr WindowMasks() : words(), bytes() {
    for (int32_t n = 0; n <= 8; ++n) {
      for (int32_t k = 0; k < 8; ++k) words[n][k] = k < n ? 0xFFFFFFFFu : 0u;
      bytes[n] = n == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
    }
  }
};
constexpr WindowMasks kWindow;

// A span of n pixels (1 to 8) written into the 8-pixel window starting at its first column: the window read,
// its first n pixels replaced by the span's (lo: pixels 0 to 3, hi: 4 to 7) and its slot bytes, and written back
// whole. The window must lie in the row (the band thread writing the row owns all of it). Writes a span without a
// branch on its length: most terrain spans are 1 to 6 pixels, and a jump on the length mispredicted often.
inline void put_window(uint32_t* p24, uint8_t* p8, int32_t n, __m128i lo, __m128i hi, uint64_t slots) {
  const __m128i* m = reinterpret_cast<const __m128i*>(kWindow.words[n]);
  __m128i* w = reinterpret_cast<__m128i*>(p24);
  const __m128i a = _mm_loadu_si128(w), b = _mm_loadu_si128(w + 1);
  _mm_storeu_si128(w, _mm_or_si128(_mm_and_si128(m[0], lo), _mm_andnot_si128(m[0], a)));
  _mm_storeu_si128(w + 1, _mm_or_si128(_mm_and_si128(m[1], hi), _mm_andnot_si128(m[1], b)));
  uint64_t bytes;
  std::memcpy(&bytes, p8, 8);
  const uint64_t keep = kWindow.bytes[n];
  bytes = (bytes & ~keep) | (slots & keep);
  std::memcpy(p8, &bytes, 8);
}
// Eight pixels of the word plus the noise words from position m of the noise cycle on.
inline void noise_window(uint32_t m, __m128i word, __m128i* lo, __m128i* hi) {
  const __m128i* c = reinterpret_cast<const __m128i*>(dither_noise_cycle + m);
  *lo = _mm_add_epi32(word, _mm_loadu_si128(c));
  *hi = _mm_add_epi32(word, _mm_loadu_si128(c + 1));
}
// Eight pixels of the colour (bytes widened to 16-bit lanes, two pixels) plus the noise lanes from position m on,
// each channel clamped to 0..255 by the saturating pack, the slot lane taking offset 0.
inline void lane_window(uint32_t m, __m128i colour, __m128i* lo, __m128i* hi) {
  const __m128i* l = reinterpret_cast<const __m128i*>(dither_noise_lanes + m * 4);
  *lo = _mm_packus_epi16(_mm_add_epi16(colour, _mm_loadu_si128(l)), _mm_add_epi16(colour, _mm_loadu_si128(l + 1)));
  *hi = _mm_packus_epi16(_mm_add_epi16(colour, _mm_loadu_si128(l + 2)), _mm_add_epi16(colour, _mm_loadu_si128(l + 3)));
}
#endif

// Writes gathered spans in order, each as the span writer writes one: its share of the rows' work, one noise draw
// when dithered, its pixels in both frame buffers.
template <Pixels kind>
void write_spans(const Span* spans, int32_t count, uint32_t word, uint8_t slot) {
  uint32_t seed = dither_seed;
#if defined(__SSE2__)
  const int32_t window_end = image_width - 8;  // the last column a window may start at
  const __m128i words = _mm_set1_epi32(static_cast<int32_t>(word));
  const __m128i colour = _mm_unpacklo_epi8(words, _mm_setzero_si128());
  const uint64_t slots = slot * 0x0101010101010101ull;
#endif
  for (int32_t i = 0; i < count; ++i) {
    const Span& s = spans[i];
    raster_row_work[s.row] += kSpanWork + static_cast<uint32_t>(s.n);
    uint32_t* p24 = vidmem24_row(s.row) + s.first;
    uint8_t* p8 = vidmem8_row(s.row) + s.first;
    uint32_t index = 0;
    if constexpr (kind != Pixels::plain) {
      // dither_random, its value as the span's starting index into the noise.
      seed = seed * 1103515245u + 12345u;
      index = ((seed >> 16) & 255u) ^ 128u;
    }
#if defined(__SSE2__)
    if (kind != Pixels::wide && s.n <= 8 && s.first <= window_end) {
      __m128i lo = words, hi = words;
      if constexpr (kind == Pixels::noise) noise_window(noise_cycle_position(index), words, &lo, &hi);
      if constexpr (kind == Pixels::lanes) lane_window(noise_cycle_position(index), colour, &lo, &hi);
      put_window(p24, p8, s.n, lo, hi, slots);
      continue;
    }
#endif
    if constexpr (kind == Pixels::plain) {
      for (int32_t k = 0; k < s.n; ++k) p24[k] = word;
      std::memset(p8, slot, static_cast<size_t>(s.n));
    } else if constexpr (kind == Pixels::noise) {
      write_noise_words(p24, s.n, word, noise_cycle_position(index));
      std::memset(p8, slot, static_cast<size_t>(s.n));
    } else {
      write_constant_pixels(p24, p8, s.n, word, slot, static_cast<int32_t>((word >> 16) & 255),
                            static_cast<int32_t>((word >> 8) & 255), static_cast<int32_t>(word & 255), 0, 255, true,
                            dither_noise_reach, &index);
    }
  }
  dither_seed = seed;
}

// The triangle's spans in the band's rows (projection rows inside the image), each cut to the image's columns and
// written as the span writer writes it. The noise tables must be up to date when dithered.
template <Pixels kind>
void fill_rows(const FlatTriangle& t, const RowBand& band, uint32_t word, uint8_t slot) {
  const int32_t top = (proj_height - image_height) / 2;
  const int32_t last_column = image_width - 1;
  const TriangleCorners c{{t.x[0], t.x[1], t.x[2]}, {t.y[0], t.y[1], t.y[2]}};
  Span spans[kSpanBatch];
  int32_t count = 0;
  walk_triangle_rows(c, band, [&](int32_t y, int32_t lo, int32_t hi) {
    // lo <= hi: nothing of the span is in the image exactly when it ends left of column 0 or starts right of the
    // last column.
    const int32_t x0 = lo < 0 ? 0 : lo;
    const int32_t x1 = hi < last_column ? hi : last_column;
    if (x0 > x1) return;
    spans[count++] = Span{y - top, x0, x1 - x0 + 1};
    if (count == kSpanBatch) {
      write_spans<kind>(spans, count, word, slot);
      count = 0;
    }
  });
  if (count > 0) write_spans<kind>(spans, count, word, slot);
}

// fill_rows with the pixel writing the colour and the noise call for.
void fill_triangle(const FlatTriangle& t, const RowBand& band) {
  const uint32_t r8 = (t.color >> 16) & 255, g8 = (t.color >> 8) & 255, b8 = t.color & 255;
  const uint8_t slot = static_cast<uint8_t>(t.slot);
  const uint32_t word = pack_pixel(slot, r8, g8, b8);
  if (render_settings.dither_amount == 0) {
    fill_rows<Pixels::plain>(t, band, word, slot);
    return;
  }
  const uint32_t low = r8 < g8 ? (r8 < b8 ? r8 : b8) : (g8 < b8 ? g8 : b8);
  const uint32_t high = r8 > g8 ? (r8 > b8 ? r8 : b8) : (g8 > b8 ? g8 : b8);
  const int32_t reach = dither_noise_reach;
  if (static_cast<int32_t>(low) >= reach && static_cast<int32_t>(high) <= 255 - reach) {
    fill_rows<Pixels::noise>(t, band, word, slot);
  } else if (reach <= 255) {
    fill_rows<Pixels::lanes>(t, band, word, slot);
  } else {
    fill_rows<Pixels::wide>(t, band, word, slot);
  }
}

// Through the general converter, from the record's entries.
void rasterize_entries(const FlatTriangle& t, int32_t y_min, int32_t y_max) {
  flat_triangle_entries(t, raster_vertices);
  rasterize_converted(4, y_min, y_max, nullptr);
}

}  // namespace

void rasterize_flat_triangle_now(const FlatTriangle& t) {
  const int32_t y0 = t.y[0], y1 = t.y[1], y2 = t.y[2];
  const int32_t y_min = y0 < y1 ? (y0 < y2 ? y0 : y2) : (y1 < y2 ? y1 : y2);
  const int32_t y_max = y0 > y1 ? (y0 > y2 ? y0 : y2) : (y1 > y2 ? y1 : y2);
  // Noise tables still to be built for a new amount are built at the first span that draws, so such a triangle
  // goes the general way.
  if (!straight_spans() || (render_settings.dither_amount != 0 && dither_tables_amount != render_settings.dither_amount)) {
    rasterize_entries(t, y_min, y_max);
    return;
  }
  RowBand rows = image_rows();
  int32_t above = 0, below = 0;
  if (raster_band_count > 1) {
    // A band thread: the spans of the other bands' rows only take their noise draws, around this band's own.
    const RowBand mine = raster_live_rows();
    const int32_t x0 = t.x[0], x1 = t.x[1], x2 = t.x[2];
    const int32_t x_min = x0 < x1 ? (x0 < x2 ? x0 : x2) : (x1 < x2 ? x1 : x2);
    const int32_t x_max = x0 > x1 ? (x0 > x2 ? x0 : x2) : (x1 > x2 ? x1 : x2);
    // Counting them from the rows alone needs every row to hold a span inside the image's columns; a triangle
    // reaching past them, or none of whose rows are this band's, goes the general way.
    if (y_max < mine.first || y_min > mine.last || x_min < 0 || x_max >= image_width) {
      rasterize_entries(t, y_min, y_max);
      return;
    }
    if (render_settings.dither_amount != 0) {
      const int32_t first = y_min < rows.first ? rows.first : y_min;
      const int32_t last = y_max > rows.last ? rows.last : y_max;
      const int32_t above_end = mine.first - 1 < last ? mine.first - 1 : last;
      const int32_t below_start = mine.last + 1 > first ? mine.last + 1 : first;
      above = above_end >= first ? above_end - first + 1 : 0;
      below = last >= below_start ? last - below_start + 1 : 0;
    }
    rows = mine;
  }
  raster_poll_now_and_then();
  raster_texture.texels = nullptr;
  raster_vertex_count = 4;
  if (!(y_max < rows.first || y_min > rows.last)) {
    if (above > 0) dither_skip(static_cast<uint64_t>(above));
    fill_triangle(t, rows);
    if (below > 0) dither_skip(static_cast<uint64_t>(below));
  }
  if (raster_band_index == 0) polygon_count = add_wrap32(polygon_count, 1);
}

void rasterize_flat_triangle(const FlatTriangle& t) {
  if (banded_tape != nullptr) {
    RasterVertex entries[4];
    flat_triangle_entries(t, entries);
    tape_record_untextured(banded_tape, entries, 4);
    return;
  }
  rasterize_flat_triangle_now(t);
}
