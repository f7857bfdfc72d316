// The C library's share of a thread's stack, measured once by starting a thread on a stack of the program's.
#include "engine/host/library_stack_share.h"

#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "engine/host/memory_pages.h"
#include "engine/host/page_size.h"

namespace {

// The room beside the modules' thread-local storage on the first stack a measuring thread is tried on: it holds the
// share when the library keeps its usual reserve, and a sanitizer's runtime, which warns of a stack given with less
// than some 128 kB beside that storage, finds it enough.
constexpr size_t kFirstTryRoom = size_t{256} << 10;

// The thread-local storage of the modules loaded: its bytes, each module's block at its alignment, and the largest
// alignment a module asks for. The library lays the storage out from the top of the stack at that alignment: where
// it is above a page, the share changes with where a stack lies, by less than the alignment.
struct ModuleStorage {
  size_t bytes = 0;
  size_t largest_alignment = 1;
};
ModuleStorage module_storage() {
  ModuleStorage storage;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& seen = *static_cast<ModuleStorage*>(data);
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_TLS) continue;
          const size_t alignment = std::max<size_t>(header.p_align, 1);
          seen.bytes += (header.p_memsz + alignment - 1) / alignment * alignment + alignment;
          seen.largest_alignment = std::max(seen.largest_alignment, alignment);
        }
        return 0;
      },
      &storage);
  return storage;
}

// The measuring thread: the address of its first frame, where the library's share ends, into *first_frame.
void* note_first_frame(void* first_frame) {
  *static_cast<uintptr_t*>(first_frame) = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return nullptr;
}

// Starts a measuring thread on a stack of bytes and puts the bytes above its first frame into *share. 0, or why no
// thread started: EINVAL when the stack cannot hold the share, another error for want of memory or threads.
int measure_on(size_t bytes, size_t* share) {
  void* stack = map_fresh_pages(bytes);
  if (stack == nullptr) return ENOMEM;
  uintptr_t first_frame = 0;
  pthread_attr_t attributes;
  int result = pthread_attr_init(&attributes);
  if (result == 0) {
    result = pthread_attr_setstack(&attributes, stack, bytes);
    pthread_t thread;
    if (result == 0) result = pthread_create(&thread, &attributes, note_first_frame, &first_frame);
    if (result == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
  }
  unmap_pages(stack, bytes);
  if (result == 0) *share = reinterpret_cast<uintptr_t>(stack) + bytes - first_frame;
  return result;
}

}  // namespace

size_t library_stack_share() {
  static std::mutex m;
  static size_t measured = 0;  // guarded by m
  std::lock_guard<std::mutex> lock(m);
  if (measured != 0) return measured;
  // A stack that cannot hold the share (the library's reserve can be of any size) is refused before the thread
  // starts: the stack tried doubles until one is taken, or until none so large can be had.
  const ModuleStorage storage = module_storage();
  const size_t page = system_page_bytes();
  const size_t first_try = whole_pages(storage.bytes + kFirstTryRoom, page);
  for (size_t bytes = first_try; bytes != 0; bytes = bytes <= SIZE_MAX / 2 ? bytes * 2 : 0) {
    size_t share = 0;
    const int result = measure_on(bytes, &share);
    if (result == EINVAL) continue;
    if (result != 0) return 0;
    const size_t shift = storage.largest_alignment > page ? storage.largest_alignment : 0;
    measured = whole_pages(share + shift, page);
    return measured;
  }
  return 0;
}
