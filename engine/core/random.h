// The two linear congruential random streams and the draws built on them.
#pragma once

#include <cstdint>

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
int32_t random8();
int32_t random8_from(uint32_t seed);
int32_t random32();
int32_t random_at2(int32_t x, int32_t y);
void new_fractal_seed();
int32_t rand_amplitude(int32_t a);
int16_t rand_amplitude_i16(int16_t a);
int32_t rand_roughness_offset(int32_t a);
