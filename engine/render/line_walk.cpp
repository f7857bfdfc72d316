// The walk of lines together: every thread takes whatever work is ready, a line to set up onto its tape or a band's
// share of the next line in its order, which it rasterises from the tape; set-up runs ahead of the slowest band as
// far as its tapes' memory allows.
#include "engine/render/line_walk.h"

#include <algorithm>

#include "engine/host/memory_pages.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/dither.h"
#include "engine/raster/render_window.h"
#include "engine/raster/scan_convert.h"
#include "engine/raster/tape_blocks.h"

namespace {

// The walk running now, for the frame's redraw hook.
LineWalk* active_walk = nullptr;

}  // namespace

LineWalk::LineWalk(int32_t line_count, int32_t threads, int32_t bands, const std::vector<int32_t>& band_rows,
                   WalkTapes& tapes, const Draw& draw, const Before& before)
    : line_count_(line_count), threads_(threads), bands_(bands), band_rows_(band_rows), tapes_(tapes), draw_(draw),
      before_(before) {}

void LineWalk::take_records() {
  band_.resize(static_cast<size_t>(bands_));
  set_up_.assign(static_cast<size_t>(std::max(line_count_, 0)), 0);
  line_end_.resize(static_cast<size_t>(std::max(line_count_, 0)));
  walk_work_ = [this](bool caller) { work(caller); };
  after_caller_ = [this] {
    std::lock_guard<std::mutex> lock(m_);
    caller_wake_.notify_all();
    helpers_wake_.notify_all();
  };
}

LinesWalked LineWalk::run() {
  start_ = ThreadState::capture();
  const uint32_t start_dither = dither_seed;
  // Set-up may run ahead of the bands as far as its tapes' memory allows: the bands writing the foreground get
  // most of their work from the last lines, and the further set-up has gone by then, the sooner they have it.
  // Whatever the memory, every thread may take one line beyond those the bands are on, so that set-up never
  // waits for nothing; no more than that, since one line of a dense 3-D forest can take tens of megabytes.
  // Each line has its own tape.
  window_ = threads_ + 1;
  // Tape memory set-up may fill ahead of the bands: what the tapes' pool keeps from frame to frame, and no more than
  // a quarter of the address space the process may still take (under a limit, room the frame and what follows it
  // need more than the walk needs speed).
  ahead_bytes_ = std::min(kTapePoolBytes, address_space_free() / 4);
  for (Band& b : band_) b.dither = start_dither;
  std::fill(line_end_.begin(), line_end_.end(), start_);

  active_walk = this;
  frame_drawing_hold = hold_active_walk;
  try {
    run_beside(threads_ - 1, walk_work_, after_caller_);
  } catch (...) {
    std::lock_guard<std::mutex> lock(m_);
    if (!failure_) failure_ = std::current_exception();
  }
  frame_drawing_hold = nullptr;
  active_walk = nullptr;
  // Lines a stop left undrawn hand their blocks to the pool too, and so does the background, which every band has
  // drawn by now (or never will): blocks a tape keeps pin their slabs, which the pool cannot give back.
  for (int32_t k = all_done_; k < line_count_; ++k) tapes_.lines[static_cast<size_t>(k)].release();
  tapes_.background.release();
  // The calling thread goes on with band 0's dither stream, which has passed over every other band's draws.
  dither_seed = band_[0].dither;
  if (failure_) std::rethrow_exception(failure_);
  if (stopped_ || all_done_ < line_count_) return LinesWalked::kStopped;
  walk_end_state(start_, line_end_, [this](int32_t k) { return probe_line(k); }).apply();
  return LinesWalked::kDone;
}

// Every thread, the calling one included, takes whatever work is ready: first a band whose next line is set up (the
// calling thread its own band 0 before any other; the others the band furthest behind), then the next line to set
// up. Set-up is most of a frame's work, and the bands writing the foreground get most of theirs from the last lines:
// a fixed share of threads per job left the foreground's bands drawing alone long after set-up had ended, and set-up
// threads idle while the bands were behind.
void LineWalk::work(bool caller) {
  // Another thread takes its tables for rasterising before it takes any work, and leaves when it cannot have
  // them: the walk then goes on with fewer threads. It leaves as well once memory ran short.
  struct Helping {
    std::mutex& m;
    int32_t& in;
    std::condition_variable& caller_wake;
    bool counted = false;
    ~Helping() {
      if (!counted) return;
      std::lock_guard<std::mutex> lock(m);
      if (--in == 0) caller_wake.notify_all();
    }
  } helping{m_, helpers_in_, caller_wake_};
  if (!caller) {
    try {
      raster_take_thread_tables();
    } catch (const std::bad_alloc&) {
      return;
    }
    std::lock_guard<std::mutex> lock(m_);
    if (mode_ != WalkMode::kTogether) return;
    ++helpers_in_;
    helping.counted = true;
  }
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_);
      job = take_job(caller, lock);
    }
    if (job.kind == JobKind::kNone) return;
    if (job.kind == JobKind::kSetUp) {
      set_up_line(job.line);
    } else {
      bool go_on = true;
      try {
        go_on = rasterise(job.band, job.line);
      } catch (...) {
        raster_set_band(0, 1, 0, 0);
        fail(std::current_exception());
        go_on = false;
      }
      if (!go_on) {
        if (job.band == 0) stopped_ = true;
        stop_.store(true);
      }
    }
    std::lock_guard<std::mutex> lock(m_);
    if (job.kind == JobKind::kRasterise) {
      band_finished(job.band, job.line);
      if (job.band != 0 && --drawing_ == 0) quiet_.notify_all();
    }
    wake();
  }
}

// The next piece of work for a thread, waiting until there is one; none when the thread leaves the walk: the walk
// stopped, memory ran short (the calling thread goes on alone once every other has left), or nothing is left for it.
// Called under m_.
LineWalk::Job LineWalk::take_job(bool caller, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (stop_.load()) return {};
    if (mode_ == WalkMode::kShortOfMemory) {
      if (!caller) return {};
      if (helpers_in_ > 0) {
        wait_for_work(caller, lock);
        continue;
      }
      go_alone();
    }
    int32_t b = caller && ready(band_[0]) ? 0 : -1;
    for (int32_t i = 1; b != 0 && i < bands_; ++i) {
      if (!ready(band_[static_cast<size_t>(i)])) continue;
      if (b < 0 || band_[static_cast<size_t>(i)].next < band_[static_cast<size_t>(b)].next) b = i;
    }
    if (b >= 0) {
      Band& chosen = band_[static_cast<size_t>(b)];
      chosen.busy = true;
      if (b != 0) ++drawing_;
      return {JobKind::kRasterise, b, chosen.background ? chosen.next : kBackgroundLine};
    }
    if (may_set_up()) return {JobKind::kSetUp, -1, next_set_up_++};
    // Done when every line is set up and every band is through them or held by a thread that goes on.
    if (!anything_left(caller)) return {};
    wait_for_work(caller, lock);
  }
}

void LineWalk::wait_for_work(bool caller, std::unique_lock<std::mutex>& lock) {
  if (caller) {
    caller_waiting_ = true;
    caller_wake_.wait(lock);
    caller_waiting_ = false;
  } else {
    ++helpers_waiting_;
    helpers_wake_.wait(lock);
    --helpers_waiting_;
  }
}

// Whether band o can be rasterised now. Called under m_.
bool LineWalk::ready(const Band& o) const {
  return !held_ && !o.busy &&
         (!o.background || (o.next < line_count_ && set_up_[static_cast<size_t>(o.next)] != 0));
}

// Whether another line may be set up now: together, as far ahead as the window and the tapes' memory allow; alone,
// the line every band is at, one at a time. Called under m_.
bool LineWalk::may_set_up() const {
  if (mode_ == WalkMode::kAlone) return next_set_up_ < line_count_ && next_set_up_ <= all_done_;
  return mode_ == WalkMode::kTogether && next_set_up_ < line_count_ &&
         (next_set_up_ < all_done_ + window_ || ahead_ < ahead_bytes_);
}

// Whether a thread (the calling one, or another) has anything left to wait for. Called under m_.
bool LineWalk::anything_left(bool caller) const {
  if (next_set_up_ < line_count_) return true;
  for (int32_t i = caller ? 0 : 1; i < bands_; ++i) {
    const Band& o = band_[static_cast<size_t>(i)];
    if (!o.busy && o.next < line_count_) return true;
  }
  return false;
}

// After a piece of work is done (or the walk stops), wakes the waiting threads there is now work for, and every
// waiting thread that has nothing left. Called under m_.
void LineWalk::wake() {
  if (stop_.load() || mode_ == WalkMode::kShortOfMemory) {
    caller_wake_.notify_all();
    helpers_wake_.notify_all();
    return;
  }
  int32_t items = may_set_up() ? std::min(line_count_ - next_set_up_, threads_) : 0;
  for (int32_t i = 1; i < bands_; ++i) items += ready(band_[static_cast<size_t>(i)]) ? 1 : 0;
  if (caller_waiting_ && (items > 0 || ready(band_[0]) || !anything_left(true))) {
    caller_wake_.notify_one();
    if (!ready(band_[0]) && items > 0) --items;
  }
  if (helpers_waiting_ > 0 && !anything_left(false)) {
    helpers_wake_.notify_all();
    return;
  }
  for (int32_t i = 0; i < std::min(items, helpers_waiting_); ++i) helpers_wake_.notify_one();
}

// Sets line k up onto its tape from the walk's starting state. A tape that does not fit is not set up
// (tape_did_not_fit); any other exception stops the walk.
void LineWalk::set_up_line(int32_t k) {
  BandedTape& tape = tapes_.lines[static_cast<size_t>(k)];
  ThreadState end{};
  bool fits = true;
  try {
    start_.apply();
    banded_tape = &tape;
    draw_(k, stop_);
    banded_tape = nullptr;
    tape.finish();
    end = ThreadState::capture();
  } catch (const std::bad_alloc&) {
    banded_tape = nullptr;
    tape.release();
    fits = false;
  } catch (...) {
    banded_tape = nullptr;
    fail(std::current_exception());
  }
  if (!fits) {
    tape_did_not_fit(k);
    return;
  }
  std::lock_guard<std::mutex> lock(m_);
  set_up_[static_cast<size_t>(k)] = 1;
  line_end_[static_cast<size_t>(k)] = end;
  ahead_ += tape.bytes_held();
}

// Rasterises band b's share of line k, or of the background; false when the user stopped.
bool LineWalk::rasterise(int32_t b, int32_t k) {
  const Band& mine = band_[static_cast<size_t>(b)];  // its fields change only under m_, and not while held
  raster_set_band(b, bands_, b == 0 ? 0 : band_rows_[static_cast<size_t>(b)], band_rows_[static_cast<size_t>(b) + 1]);
  dither_seed = mine.dither;
  bool go_on = true;
  if (k == kBackgroundLine) {
    tape_replay(tapes_.background.band[static_cast<size_t>(b)]);
  } else if (b == 0 && before_(k) == -1) {
    go_on = false;
  } else {
    tape_replay(tapes_.lines[static_cast<size_t>(k)].band[static_cast<size_t>(b)]);
  }
  raster_set_band(0, 1, 0, 0);
  return go_on;
}

// The band's line is done: once every band is past a line (the slowest moves one line at a time), its tape hands its
// blocks to the pool, for the lines still to set up. Called under m_.
void LineWalk::band_finished(int32_t b, int32_t k) {
  Band& mine = band_[static_cast<size_t>(b)];
  mine.dither = dither_seed;
  mine.busy = false;
  if (k == kBackgroundLine) {
    mine.background = true;
    return;
  }
  mine.next = k + 1;
  int32_t slowest = line_count_;
  for (const Band& o : band_) slowest = std::min(slowest, o.next);
  if (slowest > all_done_) {
    all_done_ = slowest;
    BandedTape& done = tapes_.lines[static_cast<size_t>(k)];
    ahead_ -= done.bytes_held();
    done.release();
  }
}

// Keeps the first exception of the walk and stops it.
void LineWalk::fail(std::exception_ptr e) {
  std::lock_guard<std::mutex> lock(m_);
  if (!failure_) failure_ = std::move(e);
  stop_.store(true);
}

// Sets line k up again from other values than the walk started from, onto a tape that is never rasterised, and
// returns what it leaves.
ThreadState LineWalk::probe_line(int32_t k) {
  start_.other().apply();
  banded_tape = tapes_.probe;
  try {
    draw_(k, stop_);
  } catch (...) {
    banded_tape = nullptr;
    tapes_.probe->release();
    throw;
  }
  banded_tape = nullptr;
  tapes_.probe->release();
  return ThreadState::capture();
}

// The frame's redraw holds the bands but 0 off while it reads the whole frame, and waits until none is drawn.
void LineWalk::hold(bool on) {
  std::unique_lock<std::mutex> lock(m_);
  if (on) {
    held_ = true;
    quiet_.wait(lock, [&] { return drawing_ == 0; });
  } else {
    held_ = false;
    wake();
  }
}

void LineWalk::hold_active_walk(bool on) { active_walk->hold(on); }
