// What a thread keeps for itself: released when the thread ends, the last registered first, with a bounded number of
// registrations that take no memory of their own.
#include "engine/host/thread_end.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "engine/host/memory_pages.h"

namespace {

std::atomic<int32_t> made{0}, released{0};
struct Counted {
  Counted() { ++made; }
  ~Counted() { ++released; }
  int32_t uses = 0;
};
constinit thread_local ThreadOwned<Counted> counted;

struct Pages {
  unsigned char bytes[3 * 4096];
};

}  // namespace

TEST(ThreadEnd, WhatAThreadRegisteredIsReleasedWhenItEndsTheLastFirst) {
  std::mutex m;
  std::vector<int32_t> order;
  struct Note {
    std::mutex* m;
    std::vector<int32_t>* order;
    int32_t n;
  };
  std::thread([&] {
    static Note first{&m, &order, 1}, second{&m, &order, 2};
    const auto note = [](void* p) {
      auto* n = static_cast<Note*>(p);
      std::lock_guard<std::mutex> lock(*n->m);
      n->order->push_back(n->n);
    };
    at_thread_end(note, &first);
    at_thread_end(note, &second);
    EXPECT_EQ(thread_end_registrations(), 2);
  }).join();
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1}));
}

// Each thread that asks has its own object, made once, and it goes when the thread does; a thread that never asks
// makes none.
TEST(ThreadEnd, EachThreadOwnsItsObjectUntilItEnds) {
  made = released = 0;
  std::vector<std::thread> threads;
  for (int32_t i = 0; i < 4; ++i) {
    threads.emplace_back([i] {
      if (i == 3) return;
      EXPECT_EQ(counted.held(), nullptr);
      counted.get().uses += 1;
      counted.get().uses += 1;
      EXPECT_EQ(counted.held()->uses, 2);
      // Pages of a thread's own, zero-filled.
      Pages& pages = ThreadPages<Pages>::get();
      EXPECT_EQ(pages.bytes[sizeof pages.bytes - 1], 0);
      EXPECT_EQ(&ThreadPages<Pages>::get(), &pages);
      EXPECT_EQ(thread_end_registrations(), 2);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(made.load(), 3);
  EXPECT_EQ(released.load(), 3);
}

// A thread holds at most kThreadEndSlots registrations: one more is refused as memory running out is, and takes
// nothing; the ones it holds are still released.
TEST(ThreadEnd, ARegistrationBeyondTheSlotsIsRefused) {
  std::atomic<int32_t> ran{0};
  std::thread([&] {
    for (int32_t i = 0; i < kThreadEndSlots; ++i) at_thread_end([](void* p) { ++*static_cast<std::atomic<int32_t>*>(p); }, &ran);
    EXPECT_THROW(at_thread_end([](void* p) { *static_cast<std::atomic<int32_t>*>(p) += 100; }, &ran), std::bad_alloc);
    EXPECT_EQ(thread_end_registrations(), kThreadEndSlots);
  }).join();
  EXPECT_EQ(ran.load(), kThreadEndSlots);
}
