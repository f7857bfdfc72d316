// Opaque one-colour triangles drawn straight from their corners, the frame's checks made once per triangle.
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

// What writing a triangle's spans needs from the triangle and the frame, taken once for all its spans.
struct SpanWriter {
  uint32_t word;
  uint8_t slot;
#if defined(__SSE2__)
  int32_t window_end;  // the last column an 8-pixel window may start at
  __m128i words;       // the word in every lane
  __m128i colour;      // its bytes widened to 16-bit lanes, two pixels
  uint64_t slots;      // the slot in every byte
#endif

  SpanWriter(uint32_t w, uint8_t s) : word(w), slot(s) {
#if defined(__SSE2__)
    window_end = image_width - 8;
    words = _mm_set1_epi32(static_cast<int32_t>(word));
    colour = _mm_unpacklo_epi8(words, _mm_setzero_si128());
    slots = slot * 0x0101010101010101ull;
#endif
  }

  // The pixels of a span of n pixels (at least 1) from column first of image row `row`, from noise index `index`
  // on (unused undithered).
  template <Pixels kind>
  inline void pixels(int32_t row, int32_t first, int32_t n, uint32_t index) const {
    uint32_t* p24 = vidmem24_row(row) + first;
    uint8_t* p8 = vidmem8_row(row) + first;
#if defined(__SSE2__)
    if (kind != Pixels::wide && n <= 8 && first <= window_end) {
      __m128i lo = words, hi = words;
      if constexpr (kind == Pixels::noise) noise_window(noise_cycle_position(index), words, &lo, &hi);
      if constexpr (kind == Pixels::lanes) lane_window(noise_cycle_position(index), colour, &lo, &hi);
      put_window(p24, p8, n, lo, hi, slots);
      return;
    }
#endif
    // Longer spans and spans at the image's right edge (few): the span writer's own loops.
    if constexpr (kind == Pixels::plain) {
      for (int32_t k = 0; k < n; ++k) p24[k] = word;
      std::memset(p8, slot, static_cast<size_t>(n));
    } else if constexpr (kind == Pixels::noise) {
      write_noise_words(p24, n, word, noise_cycle_position(index));
      std::memset(p8, slot, static_cast<size_t>(n));
    } else {
      // Bounds 0 and 255 for the channels send every span to the clamped loop.
      write_constant_pixels(p24, p8, n, word, slot, static_cast<int32_t>((word >> 16) & 255),
                            static_cast<int32_t>((word >> 8) & 255), static_cast<int32_t>(word & 255), 0, 255, true,
                            dither_noise_reach, &index);
    }
  }
};

// Writes gathered spans in order, each as the span writer writes one: its share of the rows' work, one noise draw
// when dithered, its pixels in both frame buffers.
template <Pixels kind>
void write_spans(const Span* spans, int32_t count, const SpanWriter& w) {
  uint32_t seed = dither_seed;
  for (int32_t i = 0; i < count; ++i) {
    const Span& s = spans[i];
    raster_row_work[s.row] += kSpanWork + static_cast<uint32_t>(s.n);
    if constexpr (kind != Pixels::plain) seed = dither_next_state(seed);
    w.pixels<kind>(s.row, s.first, s.n, dither_index_of_state(seed));
  }
  dither_seed = seed;
}

#if defined(__SSE2__)
// 1/d rounded up to a float, for d = 1 to 8 (entry 0 unused).
constexpr float kInverseUp[9] = {0.0f, 1.0f, 0x1p-1f, 0x1.555556p-2f, 0x1p-2f, 0x1.99999ap-3f, 0x1.555556p-3f,
                                 0x1.24924ap-3f, 0x1p-3f};

// The columns of one record edge of a triangle at the eight rows from `from` on, as 16-bit lanes (lane k row
// from + k). A line stepper from the edge's upper end (the later entry of the record pair when both lie on one row)
// over its steps = max(dy, 1) rows stands after k advances at ux + sign * floor((k * |dx| + (steps + 1) / 2 - 1) /
// steps): each advance adds the whole step and carries once each time the error term passes the step count. The
// quotient is taken in single precision as the dividend times 1/steps rounded up, which is exact here: the product
// is at least the true quotient, so it never rounds below its whole part (a float), and for a dividend below 2^19
// and at most 8 steps it lies less than 1/steps - 2^-5 above it, short of the next whole number. A multiplication
// instead of a division: the division's wait held up every triangle. Lanes outside the edge's rows hold columns
// nobody reads.
inline __m128i edge_columns(const FlatTriangle& t, int32_t p, int32_t q, int32_t from) {
  int32_t a, b;
  record_edge_entries(p, q, &a, &b);
  const bool a_upper = t.y[a] < t.y[b];
  const int32_t ux = a_upper ? t.x[a] : t.x[b], uy = a_upper ? t.y[a] : t.y[b];
  const int32_t lx = a_upper ? t.x[b] : t.x[a];
  const int32_t dy = a_upper ? t.y[b] - t.y[a] : t.y[a] - t.y[b];
  const int32_t steps = dy > 1 ? dy : 1;
  const int32_t dx = lx - ux;
  const int32_t adx = dx < 0 ? -dx : dx;
  // The rows from `from` on counted from the upper end: k0 .. k0 + 7.
  const float k0 = static_cast<float>(from - uy);
  const __m128 k_lo = _mm_add_ps(_mm_set1_ps(k0), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
  const __m128 k_hi = _mm_add_ps(_mm_set1_ps(k0), _mm_setr_ps(4.0f, 5.0f, 6.0f, 7.0f));
  const __m128 gain = _mm_set1_ps(static_cast<float>(adx));
  const __m128 bias = _mm_set1_ps(static_cast<float>((steps + 1) / 2 - 1));
  const __m128 inverse = _mm_set1_ps(kInverseUp[steps]);
  const __m128i q_lo = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(k_lo, gain), bias), inverse));
  const __m128i q_hi = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(k_hi, gain), bias), inverse));
  // sign * q as (q ^ s) - s with s all ones for a negative sign, then the upper end's column added.
  const __m128i s = _mm_set1_epi32(dx < 0 ? -1 : 0);
  const __m128i u = _mm_set1_epi32(ux);
  const __m128i x_lo = _mm_add_epi32(u, _mm_sub_epi32(_mm_xor_si128(q_lo, s), s));
  const __m128i x_hi = _mm_add_epi32(u, _mm_sub_epi32(_mm_xor_si128(q_hi, s), s));
  return _mm_packs_epi32(x_lo, x_hi);
}

// A triangle of at most eight rows whose columns stay within 16 bits, drawn as walk_triangle_rows and write_spans
// draw it: the columns of its three edges at each of its rows worked out eight rows at once (no stepping from row
// to row, no jump on which row is which), then its spans in the band and the image written in row order. False,
// drawing nothing, for any other triangle. Saves most of the per-row stepping and branching of the walk on the
// terrain's triangles of two to five rows.
template <Pixels kind>
bool fill_small(const FlatTriangle& t, const RowBand& band, const SpanWriter& w) {
  int32_t top, mid, bottom;
  corners_by_row(t.y, &top, &mid, &bottom);
  const int32_t y_top = t.y[top], y_mid = t.y[mid], y_bottom = t.y[bottom];
  if (y_bottom - y_top > 7) return false;
  const int32_t first = y_top < band.first ? band.first : y_top;
  const int32_t last = y_bottom > band.last ? band.last : y_bottom;
  if (first > last) return true;
  // Columns of the long edge and of both short edges at rows y_top .. y_top + 7.
  const __m128i longer = edge_columns(t, top, bottom, y_top);
  const __m128i upper = edge_columns(t, top, mid, y_top);
  const __m128i lower = edge_columns(t, mid, bottom, y_top);
  // Before the middle corner's row the upper short edge, after it the lower one, at it both.
  const __m128i k = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i k_mid = _mm_set1_epi16(static_cast<int16_t>(y_mid - y_top));
  const __m128i above_mid = _mm_cmpgt_epi16(k_mid, k);   // k < k_mid
  const __m128i below_mid = _mm_cmpgt_epi16(k, k_mid);   // k > k_mid
  const __m128i a = _mm_or_si128(_mm_and_si128(below_mid, lower), _mm_andnot_si128(below_mid, upper));
  const __m128i b = _mm_or_si128(_mm_and_si128(above_mid, upper), _mm_andnot_si128(above_mid, lower));
  const __m128i lo = _mm_min_epi16(longer, _mm_min_epi16(a, b));
  const __m128i hi = _mm_max_epi16(longer, _mm_max_epi16(a, b));
  // Cut to the image's columns; a row holds a span when something of it is left and it lies in first..last.
  const __m128i x0 = _mm_max_epi16(lo, _mm_setzero_si128());
  const __m128i x1 = _mm_min_epi16(hi, _mm_set1_epi16(static_cast<int16_t>(image_width - 1)));
  const __m128i in_rows = _mm_and_si128(_mm_cmpgt_epi16(k, _mm_set1_epi16(static_cast<int16_t>(first - y_top - 1))),
                                        _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<int16_t>(last - y_top + 1)), k));
  const __m128i spans = _mm_andnot_si128(_mm_cmpgt_epi16(x0, x1), in_rows);
  alignas(16) int16_t first_column[8], length[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(first_column), x0);
  _mm_store_si128(reinterpret_cast<__m128i*>(length), _mm_sub_epi16(x1, _mm_sub_epi16(x0, _mm_set1_epi16(1))));
  // One bit per row holding a span (the even bits of the byte mask).
  uint32_t rows = static_cast<uint32_t>(_mm_movemask_epi8(spans)) & 0x5555u;
  const int32_t image_top = (proj_height - image_height) / 2;
  const int32_t row0 = y_top - image_top;
  uint32_t seed = dither_seed;
  while (rows != 0) {
    const int32_t r = __builtin_ctz(rows) / 2;
    rows &= rows - 1;
    const int32_t row = row0 + r, n = length[r];
    raster_row_work[row] += kSpanWork + static_cast<uint32_t>(n);
    if constexpr (kind != Pixels::plain) seed = dither_next_state(seed);
    w.pixels<kind>(row, first_column[r], n, dither_index_of_state(seed));
  }
  dither_seed = seed;
  return true;
}
#endif

// The triangle's spans in the band's rows (projection rows inside the image), each cut to the image's columns and
// written as the span writer writes it. The noise tables must be up to date when dithered.
template <Pixels kind>
void fill_rows(const FlatTriangle& t, const RowBand& band, uint32_t word, uint8_t slot) {
  const SpanWriter w(word, slot);
#if defined(__SSE2__)
  if (fill_small<kind>(t, band, w)) return;
#endif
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
      write_spans<kind>(spans, count, w);
      count = 0;
    }
  });
  if (count > 0) write_spans<kind>(spans, count, w);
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
      const RowsBeside beside = rows_beside_band(y_min, y_max, mine);
      above = beside.above;
      below = beside.below;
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
    tape_record_flat_triangle(banded_tape, t);
    return;
  }
  rasterize_flat_triangle_now(t);
}
