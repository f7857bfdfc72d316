// Memory taken straight from the system in whole pages, on POSIX.
#include "engine/host/memory_pages.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/host/page_size.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// The blocks of take_large_block, by address.
struct LargeBlocks {
  std::mutex m;
  std::vector<std::pair<void*, size_t>> blocks;  // guarded by m
  std::atomic<int32_t> live{0};                  // blocks held: none, and no address needs looking up
};
LargeBlocks& large_blocks() {
  static LargeBlocks* b = new LargeBlocks;  // outlives every static that may give a block back at exit
  return *b;
}

}  // namespace

void* map_fresh_pages(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmap_pages(void* block, size_t bytes) {
  if (block != nullptr && bytes > 0) ::munmap(block, bytes);
}

bool address_space_at_hand(size_t bytes) {
  void* room = map_fresh_pages(bytes);
  unmap_pages(room, bytes);
  return room != nullptr;
}

size_t address_space_free() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  // The first field of statm: the pages the process's address space holds now. Read without the heap, which may
  // be what ran short.
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SIZE_MAX;
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0 || text[0] < '0' || text[0] > '9') return SIZE_MAX;
  unsigned long long pages = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + static_cast<unsigned>(text[i] - '0');
  const unsigned long long used = pages * static_cast<unsigned long long>(system_page_bytes());
  return used >= limit.rlim_cur ? 0 : static_cast<size_t>(limit.rlim_cur - used);
}

bool spare_address_space_if_limited() {
  static std::atomic<bool> spared{false};
  if (spared.load()) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  constexpr int kMappedApartBytes = 128 << 10;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, kMappedApartBytes);
  mallopt(M_TOP_PAD, 0);
  spared.store(true);
  return true;
}

size_t give_back_heap_top() {
  // Only the end of the heap counts against the address-space limit: malloc_trim also lets the system take back the
  // pages of free room inside the heap, which keeps their address space, so what it says it released is not the
  // measure.
  const auto* end_before = static_cast<const char*>(::sbrk(0));
  malloc_trim(0);
  const auto* end_after = static_cast<const char*>(::sbrk(0));
  return end_after < end_before ? static_cast<size_t>(end_before - end_after) : 0;
}

void* map_large_block(size_t bytes) {
  if (bytes == 0) return nullptr;
  const size_t size = whole_pages(bytes, system_page_bytes());
  if (size < kHugePage) return map_fresh_pages(size);
  // Mapped with room to start on a huge page boundary; the room before and after is given back.
  auto* raw = static_cast<char*>(map_fresh_pages(size + kHugePage));
  if (raw == nullptr) return nullptr;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) / kHugePage * kHugePage;
  char* block = reinterpret_cast<char*>(start);
  if (block > raw) ::munmap(raw, static_cast<size_t>(block - raw));
  const size_t after = static_cast<size_t>(raw + size + kHugePage - (block + size));
  if (after > 0) ::munmap(block + size, after);
#ifdef MADV_HUGEPAGE
  ::madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void unmap_large_block(void* block, size_t bytes) {
  if (block != nullptr && bytes > 0) ::munmap(block, whole_pages(bytes, system_page_bytes()));
}

void* take_large_block(size_t bytes) {
  void* block = map_large_block(bytes);
  if (block == nullptr) return nullptr;
  LargeBlocks& b = large_blocks();
  try {
    std::lock_guard<std::mutex> lock(b.m);
    b.blocks.emplace_back(block, bytes);
  } catch (...) {
    unmap_large_block(block, bytes);
    return nullptr;
  }
  ++b.live;
  return block;
}

bool give_back_large_block(void* block) {
  LargeBlocks& b = large_blocks();
  if (block == nullptr || b.live.load() == 0) return false;
  size_t bytes = 0;
  {
    std::lock_guard<std::mutex> lock(b.m);
    auto it = std::find_if(b.blocks.begin(), b.blocks.end(), [block](const auto& e) { return e.first == block; });
    if (it == b.blocks.end()) return false;
    bytes = it->second;
    *it = b.blocks.back();
    b.blocks.pop_back();
  }
  --b.live;
  unmap_large_block(block, bytes);
  return true;
}
