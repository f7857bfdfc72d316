// Whole-grid passes split over the workers a batch of rows at a time, with stop polling and progress between batches.
#include "engine/ui/polled_rows.h"

#include <algorithm>
#include <atomic>

#include "engine/host/worker_threads.h"
#include "engine/ui/status.h"

int32_t parallel_rows_polled(int32_t count, const std::function<void(int32_t first)>& before_batch,
                             const std::function<void(int32_t first, int32_t end)>& body, int32_t* rows_done) {
  const int32_t workers = render_worker_count();
  if (rows_done != nullptr) *rows_done = 0;
  if (workers <= 1) {
    for (int32_t first = 0; first < count; ++first) {
      if (poll_user_abort() == -1) return -1;
      before_batch(first);
      body(first, first + 1);
      if (rows_done != nullptr) *rows_done = first + 1;
    }
    return 1;
  }
  // Sixteen rows per worker and batch, taken two at a time by whichever worker is free: rows differ in cost (long
  // shadow rays run over the high ground), and a stop is still noticed after a small share of the grid. The whole
  // pass is one group of workers, the calling thread among them: it polls for each batch before any of the batch's
  // rows is handed out, as soon as half of the batch before has been, so that the others seldom wait for it. After
  // a stop no row is handed out, and every row handed out is finished: the rows done are the rows handed out.
  constexpr int32_t kPiece = 2;
  const int32_t batch = 16 * workers;
  std::atomic<int32_t> next{0};     // the first row not handed out
  std::atomic<int32_t> opened{0};   // rows below it may be handed out
  std::atomic<bool> stopped{false};
  int32_t polled = 0;  // batches polled for; the calling thread's own
  auto open_next_batch = [&]() -> bool {
    const int32_t first = polled * batch;
    if (poll_user_abort() == -1) return false;
    before_batch(first);
    ++polled;
    opened.store(std::min(first + batch, count), std::memory_order_release);
    return true;
  };
  if (count <= 0) return 1;
  if (!open_next_batch()) return -1;
  run_beside(workers - 1, [&](bool caller) {
    for (int32_t waits = 0;;) {
      if (stopped.load(std::memory_order_relaxed)) return;
      int32_t a = next.load(std::memory_order_relaxed);
      if (caller && polled * batch < count && a >= polled * batch - batch / 2) {
        if (!open_next_batch()) {
          stopped.store(true);
          return;
        }
        continue;
      }
      if (a >= count) return;
      if (a >= opened.load(std::memory_order_acquire)) {
        // Only another worker waits here, for the calling thread to poll: it is in the middle of a piece.
        pause_while_waiting(++waits);
        continue;
      }
      if (!next.compare_exchange_weak(a, a + kPiece, std::memory_order_relaxed)) continue;
      try {
        body(a, std::min(a + kPiece, count));
      } catch (...) {
        // Memory ran out: no more rows are handed out, so that no worker waits for a batch the calling thread will
        // not open, and the pass ends with the exception.
        stopped.store(true);
        throw;
      }
    }
  });
  if (rows_done != nullptr) *rows_done = std::min(next.load(), count);
  return stopped.load() ? -1 : 1;
}
