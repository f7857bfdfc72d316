// The walk's grid lines set up on worker threads and rasterised in walk order, band by band.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// How a walk over worker threads ended.
enum class LinesWalked {
  kDone,             // every line is drawn
  kStopped,          // the user, a signal or the background stopped it
  kLeftToOneThread,  // memory ran out before anything was drawn: the caller walks on one thread instead
};

// Draws lines 0..line_count-1 of a walk, after the prologue (the background), which runs first on the calling
// thread and is recorded and rasterised like a line. `threads` threads, the calling one included, each take
// whatever is ready: a line to set up, or a band's share of the next line in its order. draw(k, stop) sets up line
// k with the thread's random streams and haze term set as the calling thread had them at the start; everything
// it rasterises is recorded. The recordings are rasterised in line order band by band, each band writing its own
// stripe of image rows, one thread at a time, so the frame is the one a single thread draws. Band 0 is always
// rasterised on the calling thread: before(k) runs there before its share of line k (progress, stop polling)
// and returns -1 to stop. After a complete walk the calling thread's random streams and haze term are those one
// thread drawing the lines in order leaves: each as the last line that set it left it. To tell a line that left
// one of them alone from one that set it to its starting value, such a line near the end may be set up once
// more, on the calling thread, from other values and onto a recording that is never rasterised. Returns kDone, or
// kStopped when the prologue returned -1 or the walk was stopped. An exception of a line's set-up or a band's
// rasterising (memory running out) stops the walk and is thrown again on the calling thread once every thread is out
// of it. Memory that runs out before a line is drawn (for the walk's own records, the bands' tables or the
// background's recording) leaves the frame and the streams as they were and returns kLeftToOneThread: the caller
// walks on one thread instead, which needs none of it. Memory that runs out while lines are set up leaves the
// calling thread walking on alone (see line_walk.h): every band still draws each line once, in order.
LinesWalked walk_lines_on_workers(int32_t line_count, int32_t threads, int32_t bands,
                                  const std::function<int32_t()>& prologue,
                                  const std::function<void(int32_t k, const std::atomic<bool>& stop)>& draw,
                                  const std::function<int32_t(int32_t k)>& before);
