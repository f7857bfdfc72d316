// Runs a probe on the worker pool's own threads, for tests of what such a thread is given (its stack, its storage).
#pragma once

#include "engine/host/worker_threads.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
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

// The bytes of stack the caller may still use below its own frame: down to the start of the writable block of the
// process that holds the frame (on a pooled thread, the guard page at the foot of its stack ends that block). 0 when
// the system's map of the process cannot be read.
[[gnu::noinline]] inline size_t stack_room_below_here() {
  const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    uintptr_t first = 0, end = 0;
    char dash = 0;
    if (!(fields >> std::hex >> first >> dash >> end)) continue;
    if (frame >= first && frame < end) return frame - first;
  }
  return 0;
}

// Writes the caller's stack below its frame in frames of 16 kB, as many as bytes holds (at least one), a page at a
// time from the top down, so that a stack with less room meets its guard page (and ends the process) before it
// writes anything beyond.
[[gnu::noinline]] inline void use_stack_below_here(size_t bytes) {
  constexpr size_t kPage = 4096;
  constexpr size_t kStep = size_t{16} << 10;
  volatile char block[kStep];
  for (size_t i = kStep; i >= kPage; i -= kPage) block[i - 1] = 1;
  if (bytes >= 2 * kStep) use_stack_below_here(bytes - kStep);
  block[0] = block[kStep - 1];
}
