// The test program's operator new: the library's own, unless a test armed a failure, which it throws once, or a
// refusal, which lasts until address space is given back (the test program's munmap sees it).
#include "tests/support/failing_new.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Allocations still to grant before the armed failure; below 0 none is armed.
std::atomic<long> countdown{-1};
std::atomic<bool> thrown{false};
std::atomic<long> made{0};
std::atomic<bool> through_handler{false};
// Allocations still to grant before the armed refusal; below 0 none is armed. Refusing: every allocation fails.
std::atomic<long> refusal_countdown{-1};
std::atomic<bool> refusing{false};

using NewFunction = void* (*)(std::size_t);

// The operator new this one stands in front of (the C++ library's, or a sanitizer's): what it allocates, the
// matching operator delete, which is not replaced, releases.
NewFunction next_new() {
  static const NewFunction next = [] {
    auto f = reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, "_Znwm"));
    if (!f) {
      std::fputs("failing_new: the library's operator new cannot be found\n", stderr);
      std::abort();
    }
    return f;
  }();
  return next;
}

}  // namespace

namespace failing_new {

void fail_after(long granted) {
  thrown.store(false);
  countdown.store(granted < 0 ? -1 : granted);
}

void refuse_after(long granted) {
  thrown.store(false);
  refusing.store(false);
  refusal_countdown.store(granted < 0 ? -1 : granted);
}

void fail_through_new_handler(bool on) { through_handler.store(on); }

bool failed() { return thrown.load(); }

long allocations() { return made.load(); }

}  // namespace failing_new

void* operator new(std::size_t size) {
  made.fetch_add(1, std::memory_order_relaxed);
  if (refusal_countdown.load(std::memory_order_relaxed) >= 0 && refusal_countdown.fetch_sub(1) == 0) {
    refusing.store(true);
  }
  if (refusing.load(std::memory_order_relaxed)) {
    thrown.store(true);
    throw std::bad_alloc();
  }
  if (countdown.load(std::memory_order_relaxed) >= 0 && countdown.fetch_sub(1) == 0) {
    thrown.store(true);
    // A handler that keeps returning is given up on after a while: the system would keep refusing.
    for (int i = 0; through_handler.load() && i < 64; ++i) {
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) break;
      handler();
    }
    throw std::bad_alloc();
  }
  return next_new()(size);
}

// The test program's munmap: the C library's (or a sanitizer's in front of it). Address space given back ends a
// refusal.
extern "C" int munmap(void* address, size_t length) noexcept {
  using Unmap = int (*)(void*, size_t);
  static const auto next = reinterpret_cast<Unmap>(dlsym(RTLD_NEXT, "munmap"));
  if (!next) std::abort();
  const int result = next(address, length);
  if (result == 0 && length > 0) refusing.store(false);
  return result;
}
