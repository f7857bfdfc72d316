// Runs a probe on the worker pool's own threads, for tests of what such a thread is given (its stack, its storage).
#pragma once

#include "engine/host/worker_threads.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

// Runs probe on the pooled helpers of groups of three, until one comes or 100 groups have gone without: the caller
// waits a little for a helper, as a long share of work would. The number of helpers that ran it, 0 when none came.
inline int32_t run_on_pooled_helpers(const std::function<void()>& probe) {
  std::atomic<int32_t> helpers{0};
  for (int attempt = 0; attempt < 100 && helpers.load() == 0; ++attempt) {
    run_beside(3, [&](bool caller) {
      if (caller) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (helpers.load() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return;
      }
      probe();
      ++helpers;
    });
  }
  return helpers.load();
}

// The calling thread's stack block: its lowest address and its size (0 when the system does not say).
struct ThreadStack {
  uintptr_t base = 0;
  size_t size = 0;
};
inline ThreadStack this_thread_stack() {
  ThreadStack stack;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return stack;
  void* base = nullptr;
  pthread_attr_getstack(&attributes, &base, &stack.size);
  pthread_attr_destroy(&attributes);
  stack.base = reinterpret_cast<uintptr_t>(base);
  return stack;
}
