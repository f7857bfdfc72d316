// Whole-grid passes split over the workers a batch of rows at a time, with stop polling and progress between batches.
#include "engine/ui/polled_rows.h"

#include <algorithm>
#include <atomic>

#include "engine/host/worker_threads.h"
#include "engine/ui/status.h"

int32_t parallel_rows_polled(int32_t count, const std::function<void(int32_t first)>& before_batch,
                             const std::function<void(int32_t first, int32_t end)>& body, int32_t* rows_done) {
  // Sixteen rows per worker and batch, taken two at a time by whichever worker is free: rows differ in cost
  // (long shadow rays run over the high ground), and a stop is still noticed after a small share of the grid.
  constexpr int32_t kPiece = 2;
  const int32_t workers = render_worker_count();
  const int32_t batch = workers <= 1 ? 1 : 16 * workers;
  if (rows_done != nullptr) *rows_done = 0;
  for (int32_t first = 0; first < count; first += batch) {
    if (poll_user_abort() == -1) return -1;
    before_batch(first);
    const int32_t end = std::min(count - first, batch) + first;
    if (workers <= 1) {
      body(first, end);
    } else {
      std::atomic<int32_t> next{first};
      auto take_pieces = [&] {
        for (int32_t a = next.fetch_add(kPiece); a < end; a = next.fetch_add(kPiece)) body(a, std::min(a + kPiece, end));
      };
      run_beside(workers - 1, [&](bool) { take_pieces(); });
    }
    if (rows_done != nullptr) *rows_done = end;
  }
  return 1;
}
