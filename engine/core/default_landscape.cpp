// The default terrain that every resize starts from: 1 to 4 m ground and a stepped pyramid of 30 m terraces.
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/host/worker_threads.h"

void make_default_landscape() {
  if (!elevation_rows) return;
  // One draw per sample in row order: each row, on any worker, starts the stream where the rows before it leave it.
  const uint32_t start = random8_state;
  parallel_rows(grid_height, [&](int32_t first, int32_t end) {
    const uint32_t saved = random8_state;
    random8_state = random_stream_after(start, static_cast<uint64_t>(first) * static_cast<uint64_t>(grid_width));
    for (int32_t r = first; r < end; ++r) {
      int16_t* row = elevation_row(r);
      for (int32_t c = 0; c < grid_width; ++c) row[c] = static_cast<int16_t>((random8() & 3) + 1);
    }
    random8_state = saved;
  }, rows_worth_a_worker(grid_width));
  random8_state = random_stream_after(start, static_cast<uint64_t>(grid_height) * static_cast<uint64_t>(grid_width));
  const int32_t cr = land_height / 2, cc = land_width / 2;
  for (int32_t k = 7; k >= 0; --k) {
    const int16_t h = static_cast<int16_t>(240 - 30 * k);
    for (int32_t r = cr - k; r <= cr + k; ++r) {
      if (r < 0 || r >= grid_height) continue;
      int16_t* row = elevation_row(r);
      for (int32_t c = cc - k; c <= cc + k; ++c)
        if (c >= 0 && c < grid_width) row[c] = h;
    }
  }
}
