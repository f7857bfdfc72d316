// Memory taken straight from the system in whole pages, on POSIX.
#include "engine/host/memory_pages.h"

#include <sys/mman.h>

void* map_fresh_pages(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmap_pages(void* block, size_t bytes) {
  if (block != nullptr && bytes > 0) ::munmap(block, bytes);
}
