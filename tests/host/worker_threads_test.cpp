// Worker threads when memory runs out: an exception of any worker (std::bad_alloc above all) reaches the caller once
// every worker is out of the work, and a pass whose workers wait for the caller does not wait for ever.
#include "engine/host/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "engine/ui/polled_rows.h"

namespace {

class WorkerFailures : public ::testing::Test {
 protected:
  void SetUp() override { set_render_worker_count(4); }
  void TearDown() override { set_render_worker_count(0); }
};

// A worker throws: the calling thread, or a helper while the calling thread is still at work (it waits a while for
// a helper to throw, as a long share of work would; a helper that comes late does nothing, and the call is made
// again). The exception comes out of the call on the calling thread, and only once every helper is out of the work
// (the sanitizers check that nothing of the call is used after it ends).
TEST_F(WorkerFailures, AnExceptionOfAnyWorkerReachesTheCaller) {
  for (bool on_caller : {true, false}) {
    SCOPED_TRACE(on_caller ? "on the calling thread" : "on a helper");
    int32_t thrown = 0;
    for (int attempt = 0; attempt < 200 && thrown < 10; ++attempt) {
      std::atomic<int32_t> threw{0};
      bool caught = false;
      try {
        run_beside(3, [&](bool caller) {
          if (caller == on_caller) {
            threw.fetch_add(1);
            throw std::bad_alloc();
          }
          if (!caller) return;
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
          while (threw.load() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        });
      } catch (const std::bad_alloc&) {
        caught = true;
      }
      EXPECT_EQ(caught, threw.load() > 0);
      thrown += threw.load() > 0 ? 1 : 0;
    }
    EXPECT_EQ(thrown, 10);
  }
  // The pool still works afterwards.
  std::atomic<int32_t> sum{0};
  parallel_rows(1000, [&](int32_t first, int32_t end) { sum.fetch_add(end - first); }, 1);
  EXPECT_EQ(sum.load(), 1000);
}

// A polled pass whose rows throw on the calling thread: the helpers, which wait for the calling thread to open each
// batch, stop instead of waiting for a batch that will never open, and the exception comes out of the pass.
TEST_F(WorkerFailures, APolledPassEndsWhenItsRowsThrow) {
  for (int32_t throwing_row : {0, 5, 200}) {
    SCOPED_TRACE(throwing_row);
    EXPECT_THROW(parallel_rows_polled(
                     400, [](int32_t) {},
                     [&](int32_t first, int32_t end) {
                       if (throwing_row >= first && throwing_row < end) throw std::bad_alloc();
                     }),
                 std::bad_alloc);
  }
}

}  // namespace
