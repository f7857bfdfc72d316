// Memory taken straight from the system in whole pages: zero-filled, and held only once touched.
#pragma once

#include <cstddef>

#include "engine/host/thread_end.h"

// A block of fresh pages of at least bytes (bytes above 0): they read as zeros and take no memory until first
// touched, page by page. Null when the system refuses.
void* map_fresh_pages(size_t bytes);
// Returns a block of map_fresh_pages (the same bytes) to the system; null does nothing.
void unmap_pages(void* block, size_t bytes);
// True when bytes of fresh address space can be had now; they are given back at once.
bool address_space_at_hand(size_t bytes);
// The address space the process may still take under its limit (ulimit -v); SIZE_MAX without a limit, or when its
// present size cannot be read.
size_t address_space_free();

// Where the process's address space is limited (ulimit -v), makes the C library's heap spare it, and returns true:
// every thread allocates from the one main heap (by default each thread that allocates gets a heap of its own, for
// which the library reserves 64 MB of address space: under a limit, room the program never uses, which left a run
// with more room failing where one with less, whose threads got no heaps of their own, went through), and blocks from
// 128 kB up are mapped apart and given back whole when freed (by default the library raises that size as such blocks
// are freed, and the larger blocks then taken from the heap keep their address space once a later block sits above
// them), and the heap grows by what an allocation needs and no more (by default by 128 kB more, for the allocations
// to come: room that a block mapped apart cannot use, and a small allocation that found no free room in the heap then
// failed where the heap could still have grown by what it needed). Without a limit nothing changes, and false: a heap
// of each thread's own is faster. Once set, the settings stay. A limit may be set while the program runs: called at
// the start and again as each worker thread starts.
bool spare_address_space_if_limited();

// Gives the free room at the end of the C library's heap back to the system and returns its bytes (0 for none). The
// library keeps up to 128 kB of it after a free for the next allocations: room, under a limit, that a block mapped
// apart cannot use, and how much of it is kept depends on how the threads' allocations interleaved.
size_t give_back_heap_top();

// One T for each thread, on fresh pages of its own mapped when the thread first asks for it and given back when
// the thread ends: only what the thread touches of it takes memory, and a thread that never asks takes none (in
// thread-local storage every thread would clear all of it on starting). T is zero-filled, or left as it comes when
// the system maps no pages (it is then taken from the heap), so T must be an aggregate whose every part read is
// written first. get() throws std::bad_alloc when neither can be had.
template <typename T>
class ThreadPages {
 public:
  static T& get() { return mine_ != nullptr ? *mine_ : make(); }

 private:
  static T& make() {
    void* pages = map_fresh_pages(sizeof(T));
    T* block = pages != nullptr ? static_cast<T*>(pages) : new T;
    try {
      at_thread_end(pages != nullptr ? &unmap_block : &delete_block, block);
    } catch (...) {
      if (pages != nullptr) {
        unmap_pages(pages, sizeof(T));
      } else {
        delete block;
      }
      throw;
    }
    mine_ = block;
    return *mine_;
  }
  static void unmap_block(void* block) {
    unmap_pages(block, sizeof(T));
    mine_ = nullptr;
  }
  static void delete_block(void* block) {
    delete static_cast<T*>(block);
    mine_ = nullptr;
  }
  static constinit thread_local T* mine_;
};
template <typename T>
constinit thread_local T* ThreadPages<T>::mine_ = nullptr;

// Blocks from this size up are large: worth taking on huge pages.
constexpr size_t kLargeBlockBytes = size_t{2} << 20;
// map_fresh_pages for a large block, placed and marked for the system's huge pages where it has them: a block
// written through then takes one page fault for each huge page instead of one for each small page.
void* map_large_block(size_t bytes);
// Returns a block of map_large_block (the same bytes) to the system; null does nothing.
void unmap_large_block(void* block, size_t bytes);

// map_large_block with the block's size kept, so that it can be given back by its address alone.
void* take_large_block(size_t bytes);
// Gives back a block of take_large_block and returns true; false, and nothing done, for any other address.
bool give_back_large_block(void* block);
