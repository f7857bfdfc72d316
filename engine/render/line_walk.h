// Private to the walk of lines (walk_lines.cpp): the walk once its records are made and its background recorded, run
// by the calling thread and the helpers beside it, each taking whatever work is ready, and its states when memory
// runs short.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/raster/polygon_tape.h"
#include "engine/render/walk_lines.h"
#include "engine/render/walk_thread_state.h"

// The tapes a walk records on. A line's tape hands its blocks to the tapes' shared pool once every band has drawn it,
// and the lines set up next take them from there; the pool keeps them from frame to frame (walks run one at a time, on
// the frame's thread).
struct WalkTapes {
  std::vector<BandedTape> lines;  // one for each line
  BandedTape background;          // the background's recording, which the bands rasterise first
  BandedTape* probe = nullptr;    // lines set up again to learn which streams they leave alone; never rasterised
};

// The line a band's share of the background goes as: its tape is the background's.
constexpr int32_t kBackgroundLine = -1;

// How the walk's threads stand.
enum class WalkMode {
  kTogether,       // every thread takes whatever work is ready
  kShortOfMemory,  // a line's tape did not fit: the other threads leave, and the calling thread waits for them
  kAlone,          // the calling thread walks on alone, one line at a time, as one thread walks
};

// What the calling thread, walking alone, does with a line whose tape did not fit.
enum class ShortTape {
  kStop,          // a signal to stop came: the walk stops as at the user's stop
  kSetUpAgain,    // memory was given back: the line is set up once more
  kDrawStraight,  // nothing is left to give back: the line is drawn straight into the frame, which needs no tape
};

// The walk of lines 0..line_count-1 over `threads` threads and the bands whose first image rows band_rows holds (with
// an end past the last row). Set-up runs ahead of the slowest band as far as its tapes' memory allows.
class LineWalk {
 public:
  using Draw = std::function<void(int32_t k, const std::atomic<bool>& stop)>;
  using Before = std::function<int32_t(int32_t k)>;

  // band_rows (bands + 1 entries, filled in before take_records), tapes, draw and before outlive the walk.
  LineWalk(int32_t line_count, int32_t threads, int32_t bands, const std::vector<int32_t>& band_rows,
           WalkTapes& tapes, const Draw& draw, const Before& before);
  // Takes the walk's own records and callables: the last memory it takes before a line is drawn. Throws
  // std::bad_alloc when they cannot be had.
  void take_records();
  // Draws every line, each band its share of the background first (recorded and finished by then); the calling
  // thread goes on with band 0's dither stream and, after a complete walk, with the streams one thread leaves. Throws
  // the first exception of a line's set-up or a band's rasterising once every thread is out of the walk.
  LinesWalked run();

 private:
  // What a band carries from one line to the next: its rows are rasterised by whichever thread holds it, one thread at
  // a time and in line order, and the thread takes the band's dither stream with it. Band 0 stays on the calling
  // thread, which polls for a stop as it rasterises and reports progress.
  struct Band {
    int32_t next = 0;         // the next line to rasterise
    bool background = false;  // its share of the background is drawn
    bool busy = false;        // a thread holds it
    uint32_t dither = 0;      // its dither stream between lines
  };
  // A piece of work a thread takes: a band's share of a line (or of the background), or a line to set up.
  enum class JobKind { kNone, kRasterise, kSetUp };
  struct Job {
    JobKind kind = JobKind::kNone;
    int32_t band = -1;
    int32_t line = -1;
  };

  // Together: the work every thread takes (line_walk.cpp).
  void work(bool caller);
  Job take_job(bool caller, std::unique_lock<std::mutex>& lock);
  void wait_for_work(bool caller, std::unique_lock<std::mutex>& lock);
  bool ready(const Band& o) const;
  bool may_set_up() const;
  bool anything_left(bool caller) const;
  void wake();
  void set_up_line(int32_t k);
  bool rasterise(int32_t b, int32_t k);
  void band_finished(int32_t b, int32_t k);
  void fail(std::exception_ptr e);
  ThreadState probe_line(int32_t k);
  void hold(bool on);
  static void hold_active_walk(bool on);

  // Short of memory: the calling thread alone (line_walk_short.cpp).
  void tape_did_not_fit(int32_t k);
  ShortTape give_back_for(int32_t k, std::unique_lock<std::mutex>& lock);
  void go_alone();
  void draw_line_straight(int32_t k);
  void draw_rows_straight(int32_t k, int32_t first, int32_t end, uint32_t dither);

  // Fixed for the walk.
  const int32_t line_count_, threads_, bands_;
  const std::vector<int32_t>& band_rows_;
  WalkTapes& tapes_;
  const Draw& draw_;
  const Before& before_;
  ThreadState start_{};      // what every line starts from: as the background left it
  int32_t window_ = 0;       // lines set-up may always run ahead of the slowest band
  size_t ahead_bytes_ = 0;   // tape memory set-up may fill ahead of the bands beyond that
  std::function<void(bool)> walk_work_;
  std::function<void()> after_caller_;

  // Guarded by m_.
  std::mutex m_;
  std::vector<Band> band_;
  std::vector<char> set_up_;            // each line set up onto its tape
  std::vector<ThreadState> line_end_;   // what each line left
  size_t ahead_ = 0;        // bytes held by tapes set up and not yet rasterised by every band
  int32_t next_set_up_ = 0; // the next line to set up
  int32_t all_done_ = 0;    // lines every band has rasterised
  WalkMode mode_ = WalkMode::kTogether;
  int32_t retried_line_ = -1;  // the line last set up again alone after a give-back
  int32_t helpers_in_ = 0;     // other threads in the walk
  // The first exception of a line's set-up or a band's rasterising (memory running out): the walk stops, and the
  // exception is thrown again on the calling thread once every thread is out of the walk.
  std::exception_ptr failure_;
  // Waiting threads are woken only as many as there is work for: the calling thread (the only one that takes band 0)
  // on a signal of its own, the others one by one. Waking every thread at every hand-over cost far more than the
  // hand-overs themselves once the image has many bands.
  std::condition_variable caller_wake_, helpers_wake_;
  bool caller_waiting_ = false;
  int32_t helpers_waiting_ = 0;
  // The periodic redraw reads the whole frame from the calling thread while it holds band 0: the other bands are held
  // off meanwhile, and the redraw waits until none is being drawn.
  bool held_ = false;     // no band but 0 may be taken
  int32_t drawing_ = 0;   // bands other than 0 being rasterised
  std::condition_variable quiet_;

  bool stopped_ = false;  // the user or a signal stopped the walk; set by the calling thread
  // Read at every cell set up: on a cache line of its own, away from the records every hand-over writes.
  alignas(64) std::atomic<bool> stop_{false};
};
