// The pixel loops of one-pass spans: every combination of dither kind, moving or fixed colour and opacity, with
// the clamping decided once per span.
#include "engine/raster/span_ramp_pixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/maths.h"
#include "engine/raster/dither.h"
#include "engine/raster/span_output.h"

namespace {

using Dither = SpanDitherKind;

// The top bytes of the ramp's channels at its current column.
inline void ramp_bytes(const SpanRamp& ramp, int32_t* r, int32_t* g, int32_t* b) {
  *r = static_cast<uint16_t>(ramp.r.value) >> 8;
  *g = static_cast<uint16_t>(ramp.g.value) >> 8;
  *b = static_cast<uint16_t>(ramp.b.value) >> 8;
}

inline void step_ramp(SpanRamp* ramp) {
  line_stepper_advance_masked(&ramp->r);
  line_stepper_advance_masked(&ramp->g);
  line_stepper_advance_masked(&ramp->b);
}

#if defined(__SSE2__)
// The three channel steppers side by side in one register (blue, green and red lanes and a still lane holding the
// slot): one set of vector operations advances all three exactly as line_stepper_advance_masked does each, and
// the pixel word comes out of two packs instead of three shifts and ors. Used for the long stepped spans of the
// sky and horizon.
struct RampLanes {
  __m128i value, error, step, remainder, steps, sign;
  explicit RampLanes(const SpanRamp& r)
      : value(_mm_setr_epi32(r.b.value, r.g.value, r.r.value, static_cast<int32_t>(r.slot) << 8)),
        error(_mm_setr_epi32(r.b.error, r.g.error, r.r.error, 0)),
        step(_mm_setr_epi32(r.b.step, r.g.step, r.r.step, 0)),
        remainder(_mm_setr_epi32(r.b.remainder, r.g.remainder, r.r.remainder, 0)),
        steps(_mm_setr_epi32(r.b.steps, r.g.steps, r.r.steps, 1)),
        sign(_mm_setr_epi32(r.b.sign, r.g.sign, r.r.sign, 0)) {}
  // slot << 24 | red << 16 | green << 8 | blue, each channel the top byte of its 16-bit value.
  inline uint32_t word() const {
    __m128i bytes = _mm_and_si128(_mm_srli_epi32(value, 8), _mm_set1_epi32(255));
    bytes = _mm_packs_epi32(bytes, bytes);
    bytes = _mm_packus_epi16(bytes, bytes);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
  }
  inline void advance() {
    value = _mm_add_epi32(value, step);
    error = _mm_add_epi32(error, remainder);
    const __m128i over = _mm_cmpgt_epi32(error, steps);
    error = _mm_sub_epi32(error, _mm_and_si128(steps, over));
    value = _mm_add_epi32(value, _mm_and_si128(sign, over));
  }
};
#else
// The three channel steppers of a ramp, advanced together.
struct RampLanes {
  LineStepper r, g, b;
  uint32_t slot;
  explicit RampLanes(const SpanRamp& ramp) : r(ramp.r), g(ramp.g), b(ramp.b), slot(ramp.slot) {}
  inline uint32_t word() const {
    return pack_pixel(slot, static_cast<uint16_t>(r.value) >> 8, static_cast<uint16_t>(g.value) >> 8,
                      static_cast<uint16_t>(b.value) >> 8);
  }
  inline void advance() {
    line_stepper_advance_masked(&r);
    line_stepper_advance_masked(&g);
    line_stepper_advance_masked(&b);
  }
};
#endif

// Opaque pixels whose channels no offset can push out of 0..255: each pixel is its word plus the offset word of
// its column or index, one add instead of three clamped channels, and the slot byte is never touched by a carry.
template <Dither D, bool kConstant>
void write_unclamped(uint32_t* p24, uint8_t* p8, int32_t n, const SpanRamp& ramp, const SpanDither& dither) {
  const uint32_t s = ramp.slot;
  int32_t r, g, b;
  ramp_bytes(ramp, &r, &g, &b);
  uint32_t word = pack_pixel(s, static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
  RampLanes lanes(ramp);
  uint32_t index = dither.index;
  for (int32_t i = 0; i < n; ++i) {
    if constexpr (!kConstant) {
      word = lanes.word();
      lanes.advance();
    }
    uint32_t pixel;
    if constexpr (D == Dither::none) {
      pixel = word;
    } else if constexpr (D == Dither::ordered) {
      pixel = word + dither.ordered_packed[i & 3];
    } else {
      pixel = word + dither_noise_packed[index];
      index = (index + 3) & 255u;
    }
    p24[i] = pixel;
    // The slot, taken from the stored word's top byte (no offset carries into it): stored in the same loop
    // rather than by a separate fill call, which costs more than it saves on spans of a few pixels.
    p8[i] = static_cast<uint8_t>(pixel >> 24);
  }
}

// A stepper whose later values line_stepper_jump gives in closed form and which moves one way only (the state
// line_stepper_init leaves for a positive step count): its top byte can be followed run by run.
inline bool steps_by_runs(const LineStepper& s) {
  return s.steps >= 1 && s.remainder >= 0 && s.remainder < s.steps && s.error >= 1 && s.error <= s.steps &&
         (s.sign == 1 || s.sign == -1) && int64_t{s.step} * s.sign >= 0;
}

constexpr int64_t kNeverChanges = INT64_C(1) << 62;

// The least whole number at least n / d, for n >= 1 and d >= 1.
inline int64_t ceil_quotient(int64_t n, int64_t d) { return quotient_narrowed(n - 1, d) + 1; }

// How many advances of such a stepper, now at value and error, leave its top byte (bits 8 to 15 of the value) as
// it is. After j advances the value has moved by sign * floor((j * gain + error - 1) / steps), gain being the whole
// step times steps plus the remainder, so the first change comes at the least j that moves it past the next
// multiple of 256 in its direction.
inline int64_t advances_keeping_byte(const LineStepper& s, int32_t value, int32_t error) {
  const int64_t gain = int64_t{s.step} * s.sign * s.steps + s.remainder;
  if (gain == 0) return kNeverChanges;
  const int64_t low = value & 255;
  const int64_t reach = s.sign > 0 ? 256 - low : low + 1;
  const int64_t need = reach * s.steps - error + 1;
  return ceil_quotient(need, gain);
}

// write_unclamped for a moving colour whose channels change their top bytes only now and then (the long Gouraud
// spans of the horizon and sky change their pixel word about once in thirty pixels): the word is made once per
// run of equal words, the length of each run found with a division, and a channel is moved on only when its byte
// changes, k advances at once as line_stepper_jump moves a stepper in this state. Saves stepping three channels
// and packing the word at every pixel. Only the moving value and error are held here, each field read on its own:
// copying the steppers whole read them as wider words than the ramp had just been stored with, which stalled
// every span.
template <Dither D>
void write_unclamped_runs(uint32_t* p24, uint8_t* p8, int32_t n, const SpanRamp& ramp, const SpanDither& dither) {
  const LineStepper* const ch[3] = {&ramp.r, &ramp.g, &ramp.b};
  int32_t value[3], error[3], owed[3];
  int64_t keep[3];
  for (int32_t c = 0; c < 3; ++c) {
    value[c] = ch[c]->value;
    error[c] = ch[c]->error;
    owed[c] = 0;
    keep[c] = advances_keeping_byte(*ch[c], value[c], error[c]);
  }
  // No offset carries into the slot byte, so every pixel's 8-bit entry is the slot. Filled by memset: the loop's
  // vector of slot bytes was loaded from a byte the compiler had just stored, which stalled every span.
  std::memset(p8, ramp.slot, static_cast<size_t>(n));
  uint32_t position = noise_cycle_position(dither.index);
  int32_t i = 0;
  for (;;) {
    const uint32_t word = pack_pixel(ramp.slot, static_cast<uint16_t>(value[0]) >> 8,
                                     static_cast<uint16_t>(value[1]) >> 8, static_cast<uint16_t>(value[2]) >> 8);
    int64_t run = n - i;
    for (int32_t c = 0; c < 3; ++c) run = keep[c] < run ? keep[c] : run;
    const int32_t end = i + static_cast<int32_t>(run);
    if constexpr (D == Dither::random) {
      position = write_noise_words(p24 + i, end - i, word, position);
      i = end;
    } else {
      for (; i < end; ++i) {
        if constexpr (D == Dither::none) {
          p24[i] = word;
        } else {
          p24[i] = word + dither.ordered_packed[i & 3];
        }
      }
    }
    if (i >= n) break;
    for (int32_t c = 0; c < 3; ++c) {
      keep[c] -= run;
      owed[c] += static_cast<int32_t>(run);
      if (keep[c] == 0) {
        const LineStepper& s = *ch[c];
        const int64_t e = int64_t{error[c]} + int64_t{owed[c]} * s.remainder;
        const int64_t carries = quotient_narrowed(e - 1, s.steps);
        value[c] = wrap32(int64_t{value[c]} + int64_t{owed[c]} * s.step + carries * s.sign);
        error[c] = static_cast<int32_t>(e - carries * s.steps);
        owed[c] = 0;
        keep[c] = advances_keeping_byte(s, value[c], error[c]);
      }
    }
  }
}

// True when a moving ramp's channels are expected to keep their bytes for about eight pixels or more: together
// they move at most 32 of the 256 steps of a byte per pixel. Shorter runs are stepped pixel by pixel.
inline bool long_runs(const SpanRamp& ramp) {
  if (!steps_by_runs(ramp.r) || !steps_by_runs(ramp.g) || !steps_by_runs(ramp.b)) return false;
  auto speed = [](const LineStepper& s) { return int64_t{s.step} * s.sign + (s.remainder != 0 ? 1 : 0); };
  return speed(ramp.r) + speed(ramp.g) + speed(ramp.b) <= 32;
}

// Every other span, pixel by pixel. Dithering adds d whole levels (d times 256) to a 16-bit channel and clamps it
// to 0..65535; since that leaves the low byte alone, the top byte comes out as the top byte plus d clamped to
// 0..255, so the dithered 16-bit values never need to be formed.
template <Dither D, bool kConstant, bool kOpaque>
void write_clamped(uint32_t* p24, uint8_t* p8, int32_t n, SpanRamp ramp, SpanDither dither) {
  const uint32_t s = ramp.slot, a = ramp.alpha;
  for (int32_t i = 0; i < n; ++i) {
    int32_t r8, g8, b8;
    ramp_bytes(ramp, &r8, &g8, &b8);
    uint32_t r, g, b;
    if constexpr (D == Dither::none) {
      r = static_cast<uint32_t>(r8);
      g = static_cast<uint32_t>(g8);
      b = static_cast<uint32_t>(b8);
    } else if constexpr (D == Dither::ordered) {
      const int32_t d = dither.ordered[i & 3];
      r = clamp_channel_byte(r8 + d);
      g = clamp_channel_byte(g8 + d);
      b = clamp_channel_byte(b8 + d);
    } else {
      const int32_t* t = dither_noise_wrapped + dither.index;
      r = clamp_channel_byte(r8 + t[1]);
      g = clamp_channel_byte(g8 + t[2]);
      b = clamp_channel_byte(b8 + t[3]);
      dither.index = (dither.index + 3) & 255u;
    }
    if constexpr (kOpaque) {
      p24[i] = pack_pixel(s, r, g, b);
      p8[i] = static_cast<uint8_t>(s);
    } else {
      blend_span_pixel(&p24[i], &p8[i], r, g, b, a, s);
    }
    if constexpr (!kConstant) step_ramp(&ramp);
  }
}

template <Dither D>
void write_pixels_of_kind(uint32_t* p24, uint8_t* p8, int32_t n, const SpanRamp& ramp, const SpanDither& dither) {
  if (ramp.alpha == 255) {
    const int32_t reach = D == Dither::none ? 0 : dither.reach;
    if (ramp.low >= reach && ramp.high <= 255 - reach) {
      if (ramp.constant) {
        write_unclamped<D, true>(p24, p8, n, ramp, dither);
      } else if (long_runs(ramp)) {
        write_unclamped_runs<D>(p24, p8, n, ramp, dither);
      } else {
        write_unclamped<D, false>(p24, p8, n, ramp, dither);
      }
    } else if (ramp.constant) {
      write_clamped<D, true, true>(p24, p8, n, ramp, dither);
    } else {
      write_clamped<D, false, true>(p24, p8, n, ramp, dither);
    }
  } else if (ramp.constant) {
    write_clamped<D, true, false>(p24, p8, n, ramp, dither);
  } else {
    write_clamped<D, false, false>(p24, p8, n, ramp, dither);
  }
}

}  // namespace

uint32_t write_long_clamped_noise(uint32_t* p24, uint8_t* p8, int32_t n, uint32_t word, uint8_t slot,
                                  uint32_t index) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // The colour's bytes (blue, green, red, slot) widened, for two pixels; the slot's lane takes offset 0.
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(word)), zero);
  uint32_t m = noise_cycle_position(index);
  for (; i + 4 <= n; i += 4) {
    const __m128i* lanes = reinterpret_cast<const __m128i*>(dither_noise_lanes + m * 4);
    const __m128i lo = _mm_add_epi16(colour, _mm_loadu_si128(lanes));
    const __m128i hi = _mm_add_epi16(colour, _mm_loadu_si128(lanes + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p24 + i), _mm_packus_epi16(lo, hi));
    m = (m + 4) & 255u;
  }
  index = (index + 3u * static_cast<uint32_t>(i)) & 255u;
#endif
  const int32_t r8 = static_cast<int32_t>((word >> 16) & 255), g8 = static_cast<int32_t>((word >> 8) & 255),
                b8 = static_cast<int32_t>(word & 255);
  for (; i < n; ++i) {
    const int32_t* t = dither_noise_wrapped + index;
    index = (index + 3) & 255u;
    p24[i] = pack_pixel(slot, clamp_channel_byte(r8 + t[1]), clamp_channel_byte(g8 + t[2]),
                        clamp_channel_byte(b8 + t[3]));
  }
  std::memset(p8, slot, static_cast<size_t>(n));
  return index;
}

void write_ramp_pixels(uint32_t* p24, uint8_t* p8, int32_t n, const SpanRamp& ramp, SpanDitherKind kind,
                       const SpanDither& dither) {
  switch (kind) {
    case SpanDitherKind::none:
      write_pixels_of_kind<SpanDitherKind::none>(p24, p8, n, ramp, dither);
      break;
    case SpanDitherKind::ordered:
      write_pixels_of_kind<SpanDitherKind::ordered>(p24, p8, n, ramp, dither);
      break;
    case SpanDitherKind::random:
      write_pixels_of_kind<SpanDitherKind::random>(p24, p8, n, ramp, dither);
      break;
  }
}
