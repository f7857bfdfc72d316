// Worker threads on the standard library's threads; the count comes from the environment or the processor.
#include "engine/host/worker_threads.h"

#include "engine/host/crash_report.h"
#include "engine/host/library_stack_share.h"
#include "engine/host/memory_pages.h"
#include "engine/host/page_size.h"
#include "engine/host/system.h"
#include "engine/host/thread_block_layout.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

std::atomic<int32_t> worker_override{0};
std::atomic<int32_t> groups_running{0};

int32_t default_worker_count() {
  if (const char* v = system_environment("DALVENOR_RENDER_WORKERS")) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (end != v && *end == '\0' && n >= 1 && n <= 64) return static_cast<int32_t>(n);
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int32_t>(std::min(hw, 64u));
}

}  // namespace

int32_t render_worker_count() {
  const int32_t o = worker_override.load();
  if (o > 0) return o;
  static const int32_t fallback = default_worker_count();
  return fallback;
}

void set_render_worker_count(int32_t count) { worker_override.store(std::clamp(count, 0, 64)); }

namespace {

// Threads are kept and reused: starting one costs far more than a frame's share of work on it. A parked thread
// waits for its next job; a group that needs more threads than are parked starts new ones. The pool lives until the
// process ends, or until memory runs out and its threads are given back (end_worker_threads).
// A thread just parked watches for its next job for a short while before it goes to sleep: the passes of a frame's
// set-up follow one another closely, and a sleeping thread takes the system a long while to wake (on a virtual
// machine most of a short pass), while a watching one starts at once and costs the group no system call.
struct PooledThread {
  std::mutex m;
  std::condition_variable wake;
  std::function<void()> job;    // guarded by m
  std::atomic<bool> given{false};  // a job, or the end, is waiting; set under m
  bool sleeping = false;        // waiting on wake; guarded by m
  bool end = false;             // the thread ends instead of taking a job; guarded by m
  pthread_t thread{};
  // Fresh pages holding the thread's stack and its stack for the crash report, given back once the thread has ended.
  void* block = nullptr;
  size_t block_bytes = 0;
  void* signal_stack = nullptr;  // kSignalStackBytes inside block
};

// How long a parked thread watches for a job before it sleeps.
constexpr auto kWatchForJob = std::chrono::microseconds(50);

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

struct Pool {
  std::mutex m;
  std::vector<PooledThread*> parked;  // guarded by m
  int32_t started = 0;                // threads started or being started, parked or not; guarded by m
  std::condition_variable parked_or_uncounted;  // a thread parked, or one counted as started never was
};

Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

void park(PooledThread* t) {
  std::lock_guard<std::mutex> lock(pool().m);
  pool().parked.push_back(t);
  pool().parked_or_uncounted.notify_all();
}

// The pool thread running on this thread, and whether it went back among the parked ones before its job ended.
thread_local PooledThread* this_pooled_thread = nullptr;
thread_local bool parked_during_job = false;

// Puts the calling pool thread back among the parked ones before its job has quite ended (nothing on other
// threads), so that a caller waiting for the job finds it parked: parked only after the job, it was often not yet
// back when the caller's next group looked, which then started a thread more.
void park_before_job_ends() {
  if (this_pooled_thread == nullptr || parked_during_job) return;
  parked_during_job = true;
  park(this_pooled_thread);
}

void* pooled_thread_main(void* started) {
  auto* t = static_cast<PooledThread*>(started);
  // A fault on this thread, an overflow of its small stack above all, is reported as one on the main thread.
  use_signal_stack(t->signal_stack);
  this_pooled_thread = t;
  for (;;) {
    const auto watch_until = std::chrono::steady_clock::now() + kWatchForJob;
    for (int32_t i = 0; !t->given.load(std::memory_order_acquire); ++i) {
      relax();
      if ((i & 63) == 63 && std::chrono::steady_clock::now() >= watch_until) break;
    }
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(t->m);
      t->sleeping = true;
      t->wake.wait(lock, [t] { return t->given.load(std::memory_order_relaxed); });
      t->sleeping = false;
      if (t->end) break;
      job = std::move(t->job);
      t->job = nullptr;
      t->given.store(false, std::memory_order_relaxed);
    }
    job();
    // A thread parked during its job may already hold its next one: the watch above takes it at once.
    if (!parked_during_job) park(t);
    parked_during_job = false;
  }
  return nullptr;
}

// A new thread waiting for its first job; null when it cannot be started, or when starting it would leave less than
// kWorkerRoomBytes of address space free: a worker's stack and share of memory must not take what the work itself
// needs. Its pages, of its own and given back when it ends (the system's default stack is the stack limit, often
// 8 MB, which the system keeps mapped for its next thread when one ends), hold from the bottom up a guard page, its
// stack for the crash report, and its stack of worker_stack_bytes() whose lowest page is a guard too: an overflow of
// either stack meets a guard page instead of memory below it. They lie on the system's pages (thread_block_layout).
PooledThread* start_thread() {
  spare_address_space_if_limited();
  const size_t share = library_stack_share();
  if (share == 0) return nullptr;
  const ThreadBlockLayout layout = thread_block_layout(system_page_bytes(), share);
  const size_t stack_bytes = layout.stack_bytes, block_bytes = layout.block_bytes;
  if (!address_space_at_hand(block_bytes + kWorkerRoomBytes)) return nullptr;
  auto* fresh = new (std::nothrow) PooledThread;
  if (fresh == nullptr) return nullptr;
  auto* block = static_cast<char*>(map_fresh_pages(block_bytes));
  pthread_attr_t attributes;
  bool started = false;
  if (block != nullptr) {
    fresh->block = block;
    fresh->block_bytes = block_bytes;
    fresh->signal_stack = block + layout.signal_stack_offset;
    char* stack = block + layout.stack_offset;
    if (mprotect(block, layout.guard_bytes, PROT_NONE) == 0 && mprotect(stack, layout.guard_bytes, PROT_NONE) == 0 &&
        pthread_attr_init(&attributes) == 0) {
      started = pthread_attr_setstack(&attributes, stack, stack_bytes) == 0 &&
                pthread_create(&fresh->thread, &attributes, pooled_thread_main, fresh) == 0;
      pthread_attr_destroy(&attributes);
    }
  }
  if (!started) {
    unmap_pages(block, block_bytes);
    delete fresh;
    return nullptr;
  }
  return fresh;
}

// A parked thread taken out of the pool, or null when none is parked.
PooledThread* take_parked() {
  std::lock_guard<std::mutex> lock(pool().m);
  if (pool().parked.empty()) return nullptr;
  PooledThread* t = pool().parked.back();
  pool().parked.pop_back();
  return t;
}

// Hands job to thread t, parked or new.
void hand_job(PooledThread* t, std::function<void()> job) {
  bool sleeping;
  {
    std::lock_guard<std::mutex> lock(t->m);
    t->job = std::move(job);
    t->given.store(true, std::memory_order_release);
    sleeping = t->sleeping;
  }
  // A thread still watching takes the job without being woken.
  if (sleeping) t->wake.notify_one();
}

// Threads counted as started that could not be: a later group starts them again.
void uncount_threads(int32_t count) {
  std::lock_guard<std::mutex> lock(pool().m);
  pool().started -= count;
  pool().parked_or_uncounted.notify_all();
}

// Runs job on each of count new threads. The first one starts the others before it runs its own copy: starting a
// thread takes the system a while (on a virtual machine a good part of a millisecond), and the caller of a group
// gets on with its share after one start instead of all of them.
void run_on_new_threads(int32_t count, const std::function<void()>& job) {
  if (count <= 0) return;
  // The first thread's job is made before the thread is started, and the copies of job it hands on are made inside
  // a catch: for want of memory the threads not yet started are left to a later group, never a thread ended.
  std::function<void()> first_job;
  try {
    first_job = [count, job] {
      for (int32_t i = 1; i < count; ++i) {
        PooledThread* t = start_thread();
        if (t == nullptr) {
          uncount_threads(count - i);
          break;
        }
        try {
          hand_job(t, job);
        } catch (const std::bad_alloc&) {
          hand_job(t, [] {});  // stored in place: it parks the new thread
          uncount_threads(count - i - 1);
          break;
        }
      }
      job();
    };
  } catch (const std::bad_alloc&) {
    uncount_threads(count);
    return;
  }
  PooledThread* first = start_thread();
  if (first == nullptr) {
    uncount_threads(count);
    return;
  }
  hand_job(first, std::move(first_job));
}

}  // namespace

int32_t end_worker_threads() {
  int32_t ended = 0;
  std::unique_lock<std::mutex> lock(pool().m);
  pool().parked_or_uncounted.wait(lock, [] { return static_cast<int32_t>(pool().parked.size()) >= pool().started; });
  while (!pool().parked.empty()) {
    PooledThread* t = pool().parked.back();
    pool().parked.pop_back();
    --pool().started;
    lock.unlock();
    {
      std::lock_guard<std::mutex> thread_lock(t->m);
      t->end = true;
      t->given.store(true, std::memory_order_release);
    }
    t->wake.notify_one();
    pthread_join(t->thread, nullptr);
    unmap_pages(t->block, t->block_bytes);
    delete t;
    ++ended;
    lock.lock();
  }
  return ended;
}

int32_t end_idle_worker_threads() {
  if (groups_running.load() != 0 || this_pooled_thread != nullptr) return 0;
  return end_worker_threads();
}

void pause_while_waiting(int32_t wait) {
  if ((wait & 255) == 0) {
    std::this_thread::yield();
  } else {
    relax();
  }
}

int32_t rows_worth_a_worker(int32_t items) {
  constexpr int32_t kItemsPerWorker = 1 << 17;
  return std::max(8, kItemsPerWorker / std::max(items, 1));
}

void run_beside(int32_t helpers, const std::function<void(bool caller)>& work,
                const std::function<void()>& after_caller) {
  struct Running {
    Running() { ++groups_running; }
    ~Running() { --groups_running; }
  } running;
  // What the helpers share with the caller outlives the call: a helper that starts late finds the group closed and
  // goes without touching anything of the caller's.
  struct Group {
    std::mutex m;
    std::condition_variable done;
    int32_t working = 0;  // helpers inside work(false); guarded by m
    bool closed = false;  // guarded by m
    const std::function<void(bool)>* work = nullptr;
    std::exception_ptr failure;  // the first exception a helper's work threw; guarded by m
  };
  std::shared_ptr<Group> group;
  // Helpers that cannot be had for want of memory (their group, their threads) leave the work to the caller, who
  // takes every piece no helper takes.
  try {
    group = std::make_shared<Group>();
    group->work = &work;
    const std::function<void()> help = [group] {
      {
        std::lock_guard<std::mutex> lock(group->m);
        if (group->closed) return;
        ++group->working;
      }
      // An exception must not end a pooled thread: it is handed to the caller, which throws it once every helper
      // is done, so that memory running out in a helper fails the whole work as it would on the caller.
      std::exception_ptr failure;
      try {
        (*group->work)(false);
      } catch (...) {
        failure = std::current_exception();
      }
      park_before_job_ends();
      std::lock_guard<std::mutex> lock(group->m);
      if (failure && !group->failure) group->failure = failure;
      if (--group->working == 0) group->done.notify_all();
    };
    // Parked threads take their copies at once. Threads the pool has never had are started by one new thread; a
    // thread that is still starting, or busy elsewhere, is not started twice: the group goes on without it, as
    // with any helper that comes late.
    for (int32_t i = 0; i < helpers; ++i) {
      std::function<void()> copy = help;  // made before a thread is taken out of the pool
      PooledThread* t = take_parked();
      if (t == nullptr) break;
      hand_job(t, std::move(copy));
    }
    int32_t to_start = 0;
    {
      std::lock_guard<std::mutex> lock(pool().m);
      to_start = std::max(helpers - pool().started, 0);
      // Room for every thread to park in, taken now: a thread parks where nothing may fail.
      pool().parked.reserve(static_cast<size_t>(pool().started + to_start));
      pool().started += to_start;
    }
    run_on_new_threads(to_start, help);
  } catch (const std::bad_alloc&) {
  }
  // The caller's own exception waits until the helpers are out of the work, which lives on the caller's stack.
  std::exception_ptr failure;
  try {
    work(true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (after_caller) after_caller();
  if (group) {
    std::unique_lock<std::mutex> lock(group->m);
    group->closed = true;
    group->done.wait(lock, [&] { return group->working == 0; });
    if (!failure) failure = group->failure;
  }
  if (failure) std::rethrow_exception(failure);
}

void parallel_rows(int32_t count, const std::function<void(int32_t first, int32_t end)>& body, int32_t min_rows) {
  if (count <= 0) return;
  // Below a few rows per worker the threads cost more than they save.
  const int32_t workers = std::min(render_worker_count(), std::max(count / std::max(min_rows, 1), 1));
  if (workers <= 1) {
    body(0, count);
    return;
  }
  // The ranges go to whichever thread is free: the caller, and every helper that starts in time.
  std::atomic<int32_t> next{0};
  run_beside(workers - 1, [&](bool) {
    for (int32_t i = next++; i < workers; i = next++) {
      body(static_cast<int32_t>(static_cast<int64_t>(count) * i / workers),
           static_cast<int32_t>(static_cast<int64_t>(count) * (i + 1) / workers));
    }
  });
}

size_t worker_stack_bytes() {
  const size_t share = library_stack_share();
  return share == 0 ? 0 : thread_block_layout(system_page_bytes(), share).stack_bytes;
}
