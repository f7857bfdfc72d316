// Pooled threads in a program whose own thread-local storage is large: they start, and their work has its stack.
#include "engine/host/worker_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Two megabytes of thread-local storage, eight times what a pooled thread's work has of its stack: the system places
// it on every thread's stack.
thread_local char scratch[size_t{2} << 20];

// Touches its bytes of stack one page apart, so that a stack too small meets the guard page.
void use_stack(size_t bytes) {
  volatile char block[size_t{128} << 10];
  for (size_t i = 0; i < sizeof(block) && i < bytes; i += 4096) block[i] = 1;
  block[0] = block[sizeof(block) - 1];
}
}  // namespace

TEST(WorkerThreadsLargeStorage, HelpersStartWithTheStorageOnTheirStackAndRoomBelowIt) {
  std::atomic<int32_t> helpers{0};
  std::atomic<bool> storage_on_stack{true};
  std::atomic<size_t> room_below{~size_t{0}};
  for (int attempt = 0; attempt < 100 && helpers.load() == 0; ++attempt) {
    run_beside(3, [&](bool caller) {
      if (caller) {
        // The caller waits a little for a helper to come, as a long share of work would.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (helpers.load() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return;
      }
      pthread_attr_t attributes;
      ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
      void* stack = nullptr;
      size_t size = 0;
      pthread_attr_getstack(&attributes, &stack, &size);
      pthread_attr_destroy(&attributes);
      const auto base = reinterpret_cast<uintptr_t>(stack);
      const auto first = reinterpret_cast<uintptr_t>(&scratch[0]);
      const auto end = reinterpret_cast<uintptr_t>(&scratch[sizeof(scratch) - 1]) + 1;
      if (first < base || end > base + size) storage_on_stack = false;
      if (first >= base) room_below = std::min<size_t>(room_below.load(), first - base);
      scratch[0] = 1;
      scratch[sizeof(scratch) - 1] = 1;
      use_stack(size_t{128} << 10);
      ++helpers;
    });
  }
  ASSERT_GT(helpers.load(), 0);
  EXPECT_TRUE(storage_on_stack.load());
  EXPECT_GE(room_below.load(), kWorkerStackBytes);
  EXPECT_GE(worker_stack_bytes(), kWorkerStackBytes + sizeof(scratch));
}
