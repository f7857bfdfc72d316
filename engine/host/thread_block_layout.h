// Where a pooled worker thread's guard pages and stacks lie in the block of pages it is given.
#pragma once

#include <cstddef>

// From the bottom of the block up: a guard page, the thread's stack for the crash report, and the thread's stack,
// whose lowest page is a guard too; an overflow of either stack meets a guard page instead of memory below it. Every
// part starts on a page and spans whole pages, as protecting a guard page needs. Offsets from the block's start.
struct ThreadBlockLayout {
  size_t guard_bytes = 0;          // each guard: one page, at the block's start and at stack_offset
  size_t signal_stack_offset = 0;  // the stack for the crash report, of at least kSignalStackBytes
  size_t signal_stack_bytes = 0;
  size_t stack_offset = 0;  // the stack handed to the thread: its guard, kWorkerStackBytes, the library's share
  size_t stack_bytes = 0;
  size_t block_bytes = 0;
};

// The layout on pages of page bytes, for a C library that takes library_share bytes of the top of a stack the program
// gives a thread (library_stack_share).
ThreadBlockLayout thread_block_layout(size_t page, size_t library_share);
