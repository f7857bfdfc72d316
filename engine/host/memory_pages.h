// Memory taken straight from the system in whole pages: zero-filled, and held only once touched.
#pragma once

#include <cstddef>

// A block of fresh pages of at least bytes (bytes above 0): they read as zeros and take no memory until first
// touched, page by page. Null when the system refuses.
void* map_fresh_pages(size_t bytes);
// Returns a block of map_fresh_pages (the same bytes) to the system; null does nothing.
void unmap_pages(void* block, size_t bytes);

// One T for each thread, on fresh pages of its own mapped when the thread first asks for it and given back when
// the thread ends: only what the thread touches of it takes memory, and a thread that never asks takes none (in
// thread-local storage every thread would clear all of it on starting). T is zero-filled, or left as it comes when
// the system maps no pages (it is then taken from the heap), so T must be an aggregate whose every part read is
// written first.
template <typename T>
class ThreadPages {
 public:
  static T& get() { return mine_ != nullptr ? *mine_ : make(); }
  // Registers the thread's owner (which gives the pages back when the thread ends) without mapping anything.
  static void register_thread() { static_cast<void>(owner_.mapped); }

 private:
  struct Owner {
    T* block = nullptr;
    bool mapped = false;
    ~Owner() {
      if (mapped) {
        unmap_pages(block, sizeof(T));
      } else {
        delete block;
      }
    }
  };
  static T& make() {
    void* p = map_fresh_pages(sizeof(T));
    owner_.mapped = p != nullptr;
    owner_.block = p != nullptr ? static_cast<T*>(p) : new T;
    mine_ = owner_.block;
    return *mine_;
  }
  static thread_local Owner owner_;
  static constinit thread_local T* mine_;
};
template <typename T>
thread_local typename ThreadPages<T>::Owner ThreadPages<T>::owner_;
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
