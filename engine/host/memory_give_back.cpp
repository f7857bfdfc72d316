// What the program keeps for speed, given back when memory runs out: the registered parts and the worker threads.
#include "engine/host/memory_give_back.h"

#include <atomic>
#include <new>

#include "engine/host/memory_pages.h"
#include "engine/host/worker_threads.h"

namespace {

std::atomic<size_t (*)()> give_backs[kGiveBackSlots] = {};

// operator new's answer to a refusal: try again once something was given back, else fail.
void on_refused_allocation() {
  if (!give_back_kept_memory()) throw std::bad_alloc();
}

}  // namespace

void keep_for_speed(size_t (*give_back)()) {
  for (auto& slot : give_backs) {
    size_t (*empty)() = nullptr;
    if (slot.load() == give_back || slot.compare_exchange_strong(empty, give_back)) return;
  }
}

bool give_back_kept_memory() {
  bool released = end_idle_worker_threads() > 0;
  for (auto& slot : give_backs) {
    if (size_t (*give_back)() = slot.load()) released = give_back() > 0 || released;
  }
  // Last, with what the others freed: the free end of the heap.
  return give_back_heap_top() > 0 || released;
}

void install_memory_give_back() { std::set_new_handler(on_refused_allocation); }
