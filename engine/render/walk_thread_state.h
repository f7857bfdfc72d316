// Private to the walk of lines: the per-thread state each line starts from and leaves behind (the random streams, the
// haze term and the camera distance), and the state one thread drawing every line in order would leave.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/raster/haze.h"

// The per-thread state a line starts from and leaves behind.
struct ThreadState {
  static constexpr int32_t kFields = 4;
  uint32_t field[kFields];  // random8_state, random32_state, and the bits of haze_factor and point_distance

  static ThreadState capture() {
    return {{random8_state, random32_state, std::bit_cast<uint32_t>(haze_factor),
             std::bit_cast<uint32_t>(point_distance)}};
  }
  void apply() const {
    random8_state = field[0];
    random32_state = field[1];
    haze_factor = std::bit_cast<float>(field[2]);
    point_distance = std::bit_cast<float>(field[3]);
  }
  // A state differing from this one in every field; the haze term and distance stay finite numbers.
  ThreadState other() const {
    return {{~field[0], ~field[1], field[2] == 0 ? std::bit_cast<uint32_t>(1.0f) : 0u,
             field[3] == 0 ? std::bit_cast<uint32_t>(1.0f) : 0u}};
  }
};

// The state one thread leaves after drawing every line in order: each field as the last line that set it left it,
// or as the walk started when none did. line_end holds what each line left, every line having started from
// `start`; probe(k) sets up line k again from start.other() and returns what it leaves.
template <typename Probe>
ThreadState walk_end_state(const ThreadState& start, const std::vector<ThreadState>& line_end, Probe&& probe) {
  ThreadState end = start;
  bool known[ThreadState::kFields] = {};
  int32_t unknown = ThreadState::kFields;
  const ThreadState other = start.other();
  for (int32_t k = static_cast<int32_t>(line_end.size()) - 1; k >= 0 && unknown > 0; --k) {
    const ThreadState& e = line_end[static_cast<size_t>(k)];
    bool ambiguous = false;
    for (int32_t f = 0; f < ThreadState::kFields; ++f) {
      if (known[f]) continue;
      if (e.field[f] != start.field[f]) {
        end.field[f] = e.field[f];
        known[f] = true;
        --unknown;
      } else {
        ambiguous = true;
      }
    }
    if (!ambiguous) continue;
    // The line left these fields as it found them: either it never set them, or it set them to the very values
    // it started from. Set up from other values, a line that sets a field leaves the same value again, and one
    // that never sets it leaves the other value.
    const ThreadState q = probe(k);
    for (int32_t f = 0; f < ThreadState::kFields; ++f) {
      if (known[f] || q.field[f] == other.field[f]) continue;
      end.field[f] = e.field[f];
      known[f] = true;
      --unknown;
    }
  }
  return end;
}
