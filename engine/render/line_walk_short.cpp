// The walk of lines short of memory. Memory that runs out while lines are set up ends nothing at first: set-up ran
// ahead as far as memory allowed. The other threads leave the walk, the calling thread drops every tape the bands have
// not all drawn and goes on alone, one line at a time, as one thread walks; a line it cannot set up then is set up
// once more after the pool's threads and kept blocks are given back, and then drawn straight into the frame, which
// needs no tape; memory that runs out then is the failure. A run with more memory thus never fails where one with less
// went through for having fewer threads.
#include "engine/render/line_walk.h"

#include "engine/host/interrupt_signals.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/dither.h"
#include "engine/raster/scan_convert.h"
#include "engine/raster/tape_blocks.h"

// Line k's tape did not fit. Together, the line is not set up: the walk is short of memory, and the calling thread,
// alone, sets it up again (the loop wakes every thread to see it). Alone, memory is given back and the line set up
// once more, or it is drawn straight into the frame.
void LineWalk::tape_did_not_fit(int32_t k) {
  std::unique_lock<std::mutex> lock(m_);
  if (mode_ != WalkMode::kAlone) {
    mode_ = WalkMode::kShortOfMemory;
    return;
  }
  switch (give_back_for(k, lock)) {
    case ShortTape::kStop:
      stopped_ = true;
      stop_.store(true);
      return;
    case ShortTape::kSetUpAgain:
      next_set_up_ = k;
      return;
    case ShortTape::kDrawStraight:
      lock.unlock();
      draw_line_straight(k);
      return;
  }
}

// Alone, and still short of memory for line k. A signal to stop (Ctrl-C, SIGTERM) stops the walk as the user's stop
// does, however memory stands. Otherwise what the pool keeps goes (the threads that left, the tapes' spare blocks),
// and the line is set up once more, unless nothing could be given back. Once only: the blocks the line's own try took
// are in the pool by now, and freeing them again after a second try would be taken for memory given back while the
// very same try failed the very same way, for ever. Called under m_ (lock), which it lets go while it gives back.
ShortTape LineWalk::give_back_for(int32_t k, std::unique_lock<std::mutex>& lock) {
  if (interrupt_signal() != 0) return ShortTape::kStop;
  const bool tried_again = retried_line_ == k;
  retried_line_ = k;
  if (tried_again) return ShortTape::kDrawStraight;
  lock.unlock();
  const bool threads_given_back = end_worker_threads() > 0;
  const bool released = tape_pool_release() > 0 || threads_given_back;
  lock.lock();
  return released ? ShortTape::kSetUpAgain : ShortTape::kDrawStraight;
}

// The calling thread, once every other has left, drops the tapes of the lines the bands have not all drawn and walks
// on alone from the line every band has drawn. The bands already past a line keep their place: they do not draw it
// again, and it is set up again for the others. Called under m_.
void LineWalk::go_alone() {
  for (int32_t k = all_done_; k < line_count_; ++k) {
    if (set_up_[static_cast<size_t>(k)] == 0) continue;
    BandedTape& dropped = tapes_.lines[static_cast<size_t>(k)];
    ahead_ -= dropped.bytes_held();
    dropped.release();
    set_up_[static_cast<size_t>(k)] = 0;
  }
  next_set_up_ = all_done_;
  mode_ = WalkMode::kAlone;
}

// Draws line k straight into the frame on the calling thread, alone: first the bands' shares of the background still
// undrawn, then the line into the rows of the bands at it, with the stream they share by then, once for each run of
// neighbouring such bands; those bands go on after it. Every band is at the line or past it: the bands that drew it
// from its tape before memory ran short keep their rows and their place, so that no band blends a line twice.
void LineWalk::draw_line_straight(int32_t k) {
  try {
    for (int32_t b = 0; b < bands_; ++b) {
      if (band_[static_cast<size_t>(b)].background) continue;
      rasterise(b, kBackgroundLine);
      std::lock_guard<std::mutex> lock(m_);
      band_finished(b, kBackgroundLine);
    }
    const auto next_at_line = [&](int32_t b) {
      while (b < bands_ && band_[static_cast<size_t>(b)].next != k) ++b;
      return b;
    };
    int32_t first = next_at_line(0);
    if (first < bands_) {
      const uint32_t dither = band_[static_cast<size_t>(first)].dither;
      dither_seed = dither;
      // Band 0 tells its progress before its share, unless it is past the line.
      if (first == 0 && before_(k) == -1) {
        stopped_ = true;
        stop_.store(true);
        return;
      }
      while (first < bands_) {
        int32_t end = first + 1;
        while (end < bands_ && band_[static_cast<size_t>(end)].next == k) ++end;
        draw_rows_straight(k, first, end, dither);
        first = next_at_line(end);
      }
    }
  } catch (...) {
    raster_set_band(0, 1, 0, 0);
    fail(std::current_exception());
    return;
  }
  std::lock_guard<std::mutex> lock(m_);
  line_end_[static_cast<size_t>(k)] = ThreadState::capture();
  for (Band& b : band_) {
    if (b.next != k) continue;
    b.dither = dither_seed;
    b.next = k + 1;
  }
  all_done_ = k + 1;
  next_set_up_ = k + 1;
}

// Sets line k up straight into the image rows of bands first..end-1 as band `first` (band 0 counts the polygons and
// polls), with the dither stream they share: into the whole frame, as one thread draws it, when they are every band.
void LineWalk::draw_rows_straight(int32_t k, int32_t first, int32_t end, uint32_t dither) {
  if (end - first < bands_) {
    raster_set_band(first, bands_, band_rows_[static_cast<size_t>(first)], band_rows_[static_cast<size_t>(end)]);
  } else {
    raster_set_band(0, 1, 0, 0);
  }
  dither_seed = dither;
  start_.apply();
  draw_(k, stop_);
  raster_set_band(0, 1, 0, 0);
}
