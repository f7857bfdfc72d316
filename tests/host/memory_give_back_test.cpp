// What the program keeps for speed is given back when an allocation is refused, and the allocation is tried again:
// operator new, the host's zero-filled blocks and a canvas's pixels alike. Run in a child process under a limit on its
// address space.
#include "engine/host/memory_give_back.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "engine/host/canvas.h"
#include "engine/host/system_host.h"
#include "engine/host/worker_threads.h"
#include "tests/support/address_limit.h"
#include "tests/support/child_process.h"
#include "tests/support/process_memory.h"

namespace {

constexpr size_t kMB = size_t{1} << 20;
// A block kept for speed, and what giving it back released.
void* kept_block = nullptr;
size_t kept_bytes = 0;
size_t give_back_block() {
  if (kept_block == nullptr) return 0;
  std::free(kept_block);
  kept_block = nullptr;
  return kept_bytes;
}

// Limits the calling process to the address space it holds now and `room` more.
bool limit_room(size_t room) {
  const long size_kb = memtest::status_kb("VmSize");
  if (size_kb <= 0) return false;
  const rlim_t bytes = static_cast<rlim_t>(size_kb) * 1024 + room;
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace

// A block of `big` bytes is more than the heap the child takes over has free, so it needs address space of its own;
// the limit leaves 16 MB, and the block kept for speed is 8 MB more than `big`.
TEST(MemoryLimit, WhatIsKeptForSpeedIsGivenBackBeforeAnAllocationFails) {
  if (address_limit::kUntestable) GTEST_SKIP() << address_limit::kUntestable;
  // The child has no worker threads of its own: the pool's are ended here, before it is made.
  end_worker_threads();
  const ChildEnd end = run_child_process("memory_give_back", [] {
    install_memory_give_back();
    keep_for_speed(give_back_block);
    const size_t big = mallinfo2().fordblks + 32 * kMB;
    kept_bytes = big + 8 * kMB;
    kept_block = std::malloc(kept_bytes);
    if (kept_block == nullptr) _exit(10);
    if (!limit_room(16 * kMB)) _exit(11);
    // The block fits only once the kept one is given back; then nothing is left to give back, and a second one is
    // refused.
    char* first = nullptr;
    try {
      first = new char[big];
    } catch (const std::bad_alloc&) {
      _exit(12);
    }
    if (kept_block != nullptr) _exit(13);
    try {
      char* second = new char[big];
      delete[] second;
      _exit(14);
    } catch (const std::bad_alloc&) {
    }
    delete[] first;
    // A zero-filled block of the host is asked for again too, once the kept block is given back.
    kept_block = std::malloc(kept_bytes);
    if (kept_block == nullptr) _exit(15);
    SystemHost system;
    void* block = system.alloc_zeroed(big);
    if (block == nullptr) _exit(16);
    if (kept_block != nullptr) _exit(17);
    system.free_block(block);
    // And a canvas's pixels (a window's raster the size of the image), which come zero-filled from the heap.
    kept_block = std::malloc(kept_bytes);
    if (kept_block == nullptr) _exit(18);
    ZeroFilledAllocator<uint32_t> pixels;
    uint32_t* raster = nullptr;
    try {
      raster = pixels.allocate(big / sizeof(uint32_t));
    } catch (const std::bad_alloc&) {
      _exit(19);
    }
    if (kept_block != nullptr) _exit(20);
    pixels.deallocate(raster, big / sizeof(uint32_t));
  });
  EXPECT_TRUE(WIFEXITED(end.status)) << end.err;
  EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.err;
}

// The free room at the end of the C library's heap, which the library keeps for the allocations to come, is given back
// with what the program keeps for speed; once it is, nothing is left to give back, so that a refused allocation is
// not tried again for ever.
TEST(MemoryLimit, TheFreeEndOfTheHeapIsGivenBackWithWhatIsKeptForSpeed) {
  if (address_limit::kUntestable) GTEST_SKIP() << address_limit::kUntestable;
  end_worker_threads();
  const ChildEnd end = run_child_process("heap_end", [] {
    // The heap keeps whatever is freed at its end, and a block larger than its free room is taken there.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const size_t bytes = mallinfo2().fordblks + kMB;
    const auto* start = static_cast<const char*>(sbrk(0));
    void* block = std::malloc(bytes);
    if (block == nullptr) _exit(10);
    const auto* held = static_cast<const char*>(sbrk(0));
    if (held < start + kMB) _exit(11);
    std::free(block);
    if (static_cast<const char*>(sbrk(0)) != held) _exit(12);
    if (!give_back_kept_memory()) _exit(13);
    if (static_cast<const char*>(sbrk(0)) > held - kMB) _exit(14);
    if (give_back_kept_memory()) _exit(15);
  });
  EXPECT_TRUE(WIFEXITED(end.status)) << end.err;
  EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.err;
}
