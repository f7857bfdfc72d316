// Worker threads when memory runs out: an exception of any worker (std::bad_alloc above all) reaches the caller once
// every worker is out of the work, and a pass whose workers wait for the caller does not wait for ever. The pool's
// threads run on small stacks, and give back what they keep when they are ended.
#include "engine/host/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "engine/host/thread_end.h"
#include "engine/ui/polled_rows.h"
#include "tests/support/pooled_thread_probe.h"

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

// A pooled thread runs on a stack of worker_stack_bytes(), not on one of the system's default size (the stack limit,
// often 8 MB of address space for every worker).
TEST(WorkerThreads, APooledThreadRunsOnASmallStack) {
  std::atomic<size_t> largest{0};
  const int32_t helpers = run_on_pooled_helpers([&] {
    const ThreadStack stack = this_thread_stack();
    ASSERT_GT(stack.size, 0u);
    size_t seen = largest.load();
    while (stack.size > seen && !largest.compare_exchange_weak(seen, stack.size)) {
    }
  });
  ASSERT_GT(helpers, 0);
  EXPECT_LE(largest.load(), worker_stack_bytes());
}

// The C library takes its share of a pooled thread's stack from the top before the thread runs: its record of the
// thread and the thread-local storage of every module, with a reserve that a tunable of the library sizes (read as the
// process starts). Whatever the reserve, helpers start and their work has its whole stack: a process started with
// each setting finds kWorkerStackBytes below a helper's frame (less the frames above it) and writes all of it.
TEST(WorkerThreads, APooledThreadsWorkKeepsItsStackWhateverTheLibraryTakes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The frames of the pool and of the probe above the probe's own.
  constexpr size_t kFramesAbove = size_t{8} << 10;
  const char* const settings[] = {nullptr, "glibc.rtld.optional_static_tls=262000",
                                  "glibc.rtld.optional_static_tls=400000"};
  const char* before = std::getenv("GLIBC_TUNABLES");
  const std::string kept_setting = before != nullptr ? before : "";
  for (const char* setting : settings) {
    SCOPED_TRACE(setting != nullptr ? setting : "the library's own reserve");
    if (setting != nullptr) {
      setenv("GLIBC_TUNABLES", setting, 1);
    } else {
      unsetenv("GLIBC_TUNABLES");
    }
    EXPECT_EXIT(
        {
          std::atomic<size_t> least{~size_t{0}};
          const int32_t helpers = run_on_pooled_helpers([&] {
            const size_t room = stack_room_below_here();
            size_t seen = least.load();
            while (room < seen && !least.compare_exchange_weak(seen, room)) {
            }
            use_stack_below_here(kWorkerStackBytes - kFramesAbove);
          });
          std::fprintf(stderr, "helpers %d, least room %zu, stack %zu\n", helpers, least.load(),
                       worker_stack_bytes());
          std::_Exit(helpers > 0 && least.load() >= kWorkerStackBytes - kFramesAbove ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
  if (before != nullptr) {
    setenv("GLIBC_TUNABLES", kept_setting.c_str(), 1);
  } else {
    unsetenv("GLIBC_TUNABLES");
  }
}

namespace {
std::atomic<int32_t> kept{0}, given_back{0};
struct Kept {
  Kept() { ++kept; }
  ~Kept() { ++given_back; }
};
constinit thread_local ThreadOwned<Kept> kept_by_thread;
}  // namespace

// Ending the pool's threads waits for those still at work, gives back what each kept for itself, and leaves a pool
// that starts threads anew for the next group.
TEST(WorkerThreads, EndedThreadsGiveBackWhatTheyKeptAndGroupsGoOn) {
  set_render_worker_count(4);
  end_worker_threads();
  kept = given_back = 0;
  const bool caller_kept_before = kept_by_thread.held() != nullptr;
  std::atomic<int32_t> rows{0};
  parallel_rows(400, [&](int32_t first, int32_t end) {
    kept_by_thread.get();
    rows += end - first;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }, 1);
  EXPECT_EQ(rows.load(), 400);
  const bool caller_kept_now = !caller_kept_before && kept_by_thread.held() != nullptr;
  const int32_t helpers_kept = kept.load() - (caller_kept_now ? 1 : 0);
  const int32_t ended = end_worker_threads();
  EXPECT_GE(ended, helpers_kept);
  EXPECT_EQ(given_back.load(), helpers_kept);
  EXPECT_EQ(end_worker_threads(), 0);
  // The next group starts threads again.
  std::mutex m;
  std::set<std::thread::id> threads;
  for (int attempt = 0; attempt < 50 && threads.size() < 2; ++attempt) {
    parallel_rows(400, [&](int32_t, int32_t) {
      std::lock_guard<std::mutex> lock(m);
      threads.insert(std::this_thread::get_id());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }, 1);
  }
  EXPECT_GE(threads.size(), 2u);
  // Where a group runs, or on a pool thread, the idle ending does nothing.
  std::atomic<int32_t> ended_inside{-1};
  run_beside(0, [&](bool) { ended_inside = end_idle_worker_threads(); });
  EXPECT_EQ(ended_inside.load(), 0);
  set_render_worker_count(0);
}
