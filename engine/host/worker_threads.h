// Worker threads: how many the frame may use, a group of them running beside the caller, and row ranges split
// over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The number of workers a frame uses: the variable DALVENOR_RENDER_WORKERS when it holds a number from 1 to 64,
// otherwise the processor's hardware threads (at most 64, at least 1).
int32_t render_worker_count();

// Sets the worker count for this process (tests compare one worker with several); 0 goes back to the default.
void set_render_worker_count(int32_t count);

// The stack each pooled thread's work has below the thread's first frame: some ten times the most any frame took of
// it (a 3-D forest at ultra detail touched 48 kB, with its 26 kB of thread-local storage counted in).
constexpr size_t kWorkerStackBytes = size_t{256} << 10;
// The stack a pooled thread is given, whole pages: a guard page, kWorkerStackBytes for its work, and above them what
// the C library takes of the top of a stack the caller gives (library_stack_share: its record of the thread and every
// module's thread-local storage with a reserve that a tunable of the library sizes; a sanitizer's runtime takes most
// of a megabyte), measured rather than guessed, so that the work keeps its stack whatever the library takes. 0 while
// the library's share cannot be measured for want of memory.
size_t worker_stack_bytes();
// The address space a new pooled thread must leave free beside its stack, or it is not started: room for what its
// work takes beside it.
constexpr size_t kWorkerRoomBytes = size_t{32} << 20;

// Ends every pooled thread and gives back its stack and the memory it kept for itself, waiting for threads still at
// a job to park; later groups start threads anew. For memory that ran out: called by the caller of a group whose
// helpers have all left its work, or where no group runs. The number of threads ended.
int32_t end_worker_threads();
// end_worker_threads where no group runs and the calling thread is none of the pool's; else nothing, and 0.
int32_t end_idle_worker_threads();

// Runs work(true) on the calling thread and work(false) on up to `helpers` pooled threads beside it. work must take
// its share of some common pool of pieces until none is left, so that the caller alone finishes everything when no
// helper comes: a helper that starts only once the caller's work(true) has returned does nothing at all, and the
// call returns as soon as the helpers that did start are done. On a busy machine a helper can wait long for a
// processor; the caller does not wait for it. after_caller (when given) runs on the calling thread after its
// work(true), before it waits for the helpers still working (to wake those waiting for work that will not come).
void run_beside(int32_t helpers, const std::function<void(bool caller)>& work,
                const std::function<void()>& after_caller = nullptr);

// Splits rows 0..count-1 into contiguous ranges, one per worker, and runs body(first, end) on each, the calling
// thread taking the first range; returns when all are done. One worker, or few rows, runs in the caller alone:
// every worker gets at least min_rows rows.
void parallel_rows(int32_t count, const std::function<void(int32_t first, int32_t end)>& body, int32_t min_rows = 8);

// A short pause for a thread waiting on another that is about to let it go on; the wait-th time in a row, it gives
// its processor up now and then, so that a wait on a busy machine does not hold a processor for long.
void pause_while_waiting(int32_t wait);

// The least rows per worker worth handing out for rows of `items` light items each (a sample filled, copied or
// compared): waking a worker costs about as much as some hundred thousand of them.
int32_t rows_worth_a_worker(int32_t items);
