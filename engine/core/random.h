// The two linear congruential random streams and the draws built on them.
#pragma once

#include <cstdint>

#include "engine/core/wrap.h"

extern constinit thread_local uint32_t random8_state;
extern constinit thread_local uint32_t random32_state;

void random_seed(uint32_t seed);
// The state of a stream of x = x * 1103515245 + 12345 (modulo 2^32) n steps after `state`, in about log2(n)
// steps: the step is an affine map, and n steps compose into one by squaring. A pass split over threads starts
// each piece where the stream would stand after the pieces before it.
inline uint32_t random_stream_after(uint32_t state, uint64_t n) {
  uint32_t mul = 1103515245u, add = 12345u;  // the map of 2^i steps
  uint32_t total_mul = 1u, total_add = 0u;   // the map of the steps taken so far
  for (; n != 0; n >>= 1) {
    if (n & 1u) {
      total_mul *= mul;
      total_add = total_add * mul + add;
    }
    add = add * mul + add;
    mul *= mul;
  }
  return state * total_mul + total_add;
}
void random_seed_clock();
// The general stream's next draw, -128 to 127. Inline: whole-grid passes draw for every sample.
inline int32_t random8() {
  random8_state = random8_state * 1103515245u + 12345u;
  return static_cast<int32_t>((random8_state >> 16) & 255) - 128;
}
int32_t random8_from(uint32_t seed);
int32_t random32();
int32_t random_at2(int32_t x, int32_t y);
void new_fractal_seed();
// The noise of amplitude a from the general stream's next three draws (the first discarded): ((r2 * r3) / 64 + 32)
// * a / 64, the products wrapping. Inline, its second and third states taken straight from the first as the maps of
// two and three steps: the shading of every terrain triangle draws one, and three steps one after another held
// each triangle up behind the last.
inline int32_t rand_amplitude(int32_t a) {
  constexpr uint32_t kMul = 1103515245u, kAdd = 12345u;
  constexpr uint32_t kMul2 = kMul * kMul, kAdd2 = kAdd * kMul + kAdd;
  constexpr uint32_t kMul3 = kMul2 * kMul, kAdd3 = kAdd2 * kMul + kAdd;
  const uint32_t s = random8_state;
  const uint32_t s2 = s * kMul2 + kAdd2, s3 = s * kMul3 + kAdd3;
  random8_state = s3;
  const int32_t r2 = static_cast<int32_t>((s2 >> 16) & 255) - 128;
  const int32_t r3 = static_cast<int32_t>((s3 >> 16) & 255) - 128;
  const int32_t t = ((r2 * r3) >> 6) + 32;
  return mul_wrap32(t, a) >> 6;
}
// The band-edge jitter of amplitude a, scaled by the line roughness: three draws, the intermediates kept to 16
// bits, then times the line roughness / 32. A line roughness that fits 16 bits keeps that arithmetic whole, the
// product's low 16 bits included; a larger one is taken whole as well (not modulo 65536, where 65536 would act as
// 0): its product is formed at 64 bits and limited to +-kMaxLineJitter.
constexpr int32_t kMaxLineJitter = 1 << 28;
int32_t rand_amplitude_i16(int16_t a);
int32_t rand_roughness_offset(int32_t a);
