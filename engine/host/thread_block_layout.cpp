// The layout of a pooled worker thread's block of pages.
#include "engine/host/thread_block_layout.h"

#include "engine/host/crash_report.h"
#include "engine/host/page_size.h"
#include "engine/host/worker_threads.h"

// Adds the parts up from the block's start, each beginning where the one below ends; the worker's
// stack and the library's share are rounded to whole pages separately, and the extra page keeps
// the guard from eating into either.
ThreadBlockLayout thread_block_layout(size_t page, size_t library_share) {
  ThreadBlockLayout layout;
  layout.guard_bytes = page;
  layout.signal_stack_offset = page;
  layout.signal_stack_bytes = whole_pages(kSignalStackBytes, page);
  layout.stack_offset = layout.signal_stack_offset + layout.signal_stack_bytes;
  layout.stack_bytes = page + whole_pages(kWorkerStackBytes, page) + whole_pages(library_share, page);
  layout.block_bytes = layout.stack_offset + layout.stack_bytes;
  return layout;
}
