// Walk lines on worker threads: each line's drawing goes onto a tape, whose band shares are replayed in line order
// by whichever thread holds the band. Set-up runs ahead of the slowest band as far as its tapes' memory allows.
#include "engine/render/walk_lines.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/memory_give_back.h"
#include "engine/host/memory_pages.h"
#include "engine/host/thread_end.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/dither.h"
#include "engine/raster/haze.h"
#include "engine/raster/polygon_tape.h"
#include "engine/raster/render_window.h"
#include "engine/raster/scan_convert.h"

namespace {

// The hold of the walk running now, for the frame's redraw hook.
std::function<void(bool)>* active_hold = nullptr;
void hold_active_walk(bool on) { (*active_hold)(on); }

// The per-thread state a line starts from and leaves behind.
struct ThreadState {
  static constexpr int32_t kFields = 4;
  uint32_t field[kFields];  // random8_state, random32_state, and the bits of haze_factor and point_distance

  static ThreadState capture() {
    return {{random8_state, random32_state, std::bit_cast<uint32_t>(haze_factor),
             std::bit_cast<uint32_t>(point_distance)}};
  }
  void apply() const {
    random8_state = field[0];
    random32_state = field[1];
    haze_factor = std::bit_cast<float>(field[2]);
    point_distance = std::bit_cast<float>(field[3]);
  }
  // A state differing from this one in every field; the haze term and distance stay finite numbers.
  ThreadState other() const {
    return {{~field[0], ~field[1], field[2] == 0 ? std::bit_cast<uint32_t>(1.0f) : 0u,
             field[3] == 0 ? std::bit_cast<uint32_t>(1.0f) : 0u}};
  }
};

// The state one thread leaves after drawing every line in order: each field as the last line that set it left it,
// or as the walk started when none did. line_end holds what each line left, every line having started from
// `start`; probe(k) sets up line k again from start.other() and returns what it leaves.
ThreadState walk_end_state(const ThreadState& start, const std::vector<ThreadState>& line_end,
                           const std::function<ThreadState(int32_t k)>& probe) {
  ThreadState end = start;
  bool known[ThreadState::kFields] = {};
  int32_t unknown = ThreadState::kFields;
  const ThreadState other = start.other();
  for (int32_t k = static_cast<int32_t>(line_end.size()) - 1; k >= 0 && unknown > 0; --k) {
    const ThreadState& e = line_end[static_cast<size_t>(k)];
    bool ambiguous = false;
    for (int32_t f = 0; f < ThreadState::kFields; ++f) {
      if (known[f]) continue;
      if (e.field[f] != start.field[f]) {
        end.field[f] = e.field[f];
        known[f] = true;
        --unknown;
      } else {
        ambiguous = true;
      }
    }
    if (!ambiguous) continue;
    // The line left these fields as it found them: either it never set them, or it set them to the very values
    // it started from. Set up from other values, a line that sets a field leaves the same value again, and one
    // that never sets it leaves the other value.
    const ThreadState q = probe(k);
    for (int32_t f = 0; f < ThreadState::kFields; ++f) {
      if (known[f] || q.field[f] == other.field[f]) continue;
      end.field[f] = e.field[f];
      known[f] = true;
      --unknown;
    }
  }
  return end;
}

}  // namespace

namespace {
// The tape the lines set up again for the streams draw onto; never rasterised.
constinit thread_local ThreadOwned<BandedTape> owned_probe_tape;
}  // namespace


int32_t walk_lines_on_workers(int32_t line_count, int32_t threads, int32_t bands,
                              const std::function<int32_t()>& prologue,
                              const std::function<void(int32_t k, const std::atomic<bool>& stop)>& draw,
                              const std::function<int32_t(int32_t k)>& before) {
  threads = std::max(threads, 1);
  bands = std::max(bands, 1);
  // What a band carries from one line to the next: its rows are rasterised by whichever thread holds it, one
  // thread at a time and in line order, and the thread takes the band's dither stream with it. Band 0 stays
  // on the calling thread, which polls for a stop as it rasterises and reports progress.
  struct Band {
    int32_t next = 0;          // the next line to rasterise
    bool background = false;   // its share of the background is drawn
    bool busy = false;         // a thread holds it
    uint32_t dither = 0;       // its dither stream between lines
  };
  // A line's tape hands its blocks to the tapes' shared pool once every band has drawn it, and the lines set up
  // next take them from there; the pool keeps them from frame to frame (walks run one at a time, on the frame's
  // thread). The background is recorded on a tape of its own, which the bands rasterise first.
  static std::vector<BandedTape> tapes;
  static BandedTape background;
  std::vector<int32_t> band_rows;
  std::vector<Band> band;
  std::vector<char> set_up;            // guarded by m
  std::vector<ThreadState> line_end;   // guarded by m
  // Lines set up again to tell a stream they left alone from one they set to its starting value draw onto a tape
  // that is never rasterised.
  BandedTape* probe_tape = nullptr;
  int32_t background_result = 1;
  // Everything the walk needs before it draws a line is taken first, the background's recording included: when
  // memory runs out for any of it, nothing has reached the frame yet, the streams are put back as they were, and the
  // walk is left to one thread, which needs none of it.
  const ThreadState before_walk = ThreadState::capture();
  const uint32_t dither_before_walk = dither_seed;
  // Memory ran out before a line was drawn: what was recorded goes, the streams are put back as they were, and the
  // walk is left to one thread.
  const auto leave_to_one_thread = [&] {
    banded_tape = nullptr;
    background.release();
    for (BandedTape& t : tapes) t.release();
    before_walk.apply();
    dither_seed = dither_before_walk;
    give_back_kept_memory();
    return kWalkOnOneThread;
  };
  {
    try {
      // The bands split the image rows so that each gets about the same share of the rasterising work the last
      // frame did per row (plus a little per row); any split gives the same picture.
      band_rows.assign(static_cast<size_t>(bands) + 1, 0);
      const int32_t h = std::clamp(image_height, 0, kRasterRows);
      std::vector<int64_t> cost(static_cast<size_t>(h) + 1, 0);
      for (int32_t y = 0; y < h; ++y) cost[static_cast<size_t>(y) + 1] = cost[static_cast<size_t>(y)] + static_cast<int64_t>(raster_row_work[y] > 100000000u ? 100000000u : raster_row_work[y]) + 4 * kSpanWork;
      const int64_t total = cost[static_cast<size_t>(h)];
      int32_t y = 0;
      for (int32_t b = 1; b < bands; ++b) {
        while (y < h && cost[static_cast<size_t>(y)] * bands < total * b) ++y;
        band_rows[static_cast<size_t>(b)] = y;
      }
      band_rows[static_cast<size_t>(bands)] = 0x7FFFFFFF;
      // The calling thread rasterises band 0, so it takes its tables for rasterising before the other threads take
      // theirs and set-up's tapes take what memory is left: memory that runs out while lines are set up only leaves
      // the walk fewer threads.
      raster_take_thread_tables();
      if (tapes.size() < static_cast<size_t>(line_count)) tapes.resize(static_cast<size_t>(line_count));
      for (BandedTape& t : tapes) t.set_bands(bands, band_rows.data());
      background.set_bands(bands, band_rows.data());
      probe_tape = &owned_probe_tape.get();
      probe_tape->set_bands(bands, band_rows.data());
      band.resize(static_cast<size_t>(bands));
      set_up.assign(static_cast<size_t>(std::max(line_count, 0)), 0);
      line_end.resize(static_cast<size_t>(std::max(line_count, 0)));
      banded_tape = &background;
      background_result = prologue();
      banded_tape = nullptr;
    } catch (const std::bad_alloc&) {
      return leave_to_one_thread();
    } catch (...) {
      banded_tape = nullptr;  // later draws on this thread go to the image again
      throw;
    }
  }
  std::fill(raster_row_work, raster_row_work + kRasterRows, 0u);
  background.finish();
  // The noise tables are built here, before any band reads them, at the point of the draw sequence where the
  // first span would build them.
  if (render_settings.dither_amount != 0) ensure_dither_tables();
  if (background_result == -1 || line_count <= 0) {
    // A stopped background still leaves what it drew: each band's share, in turn on this thread.
    const uint32_t seed = dither_seed;
    for (int32_t b = 0; b < bands; ++b) {
      raster_set_band(b, bands, band_rows[static_cast<size_t>(b)], band_rows[static_cast<size_t>(b) + 1]);
      dither_seed = seed;
      tape_replay(background.band[static_cast<size_t>(b)]);
    }
    raster_set_band(0, 1, 0, 0);
    return background_result == -1 ? -1 : 1;
  }
  const ThreadState start = ThreadState::capture();
  const uint32_t start_dither = dither_seed;
  // Set-up may run ahead of the bands as far as its tapes' memory allows: the bands writing the foreground get
  // most of their work from the last lines, and the further set-up has gone by then, the sooner they have it.
  // Whatever the memory, every thread may take one line beyond those the bands are on, so that set-up never
  // waits for nothing; no more than that, since one line of a dense 3-D forest can take tens of megabytes.
  // Each line has its own tape.
  const int32_t window = threads + 1;
  // Tape memory set-up may fill ahead of the bands: what the tapes' pool keeps from frame to frame, and no more than
  // a quarter of the address space the process may still take (under a limit, room the frame and what follows it
  // need more than the walk needs speed).
  const size_t ahead_bytes = std::min(kTapePoolBytes, address_space_free() / 4);

  for (Band& b : band) b.dither = start_dither;
  std::fill(line_end.begin(), line_end.end(), start);
  size_t ahead = 0;  // bytes held by tapes set up and not yet rasterised by every band; guarded by m
  int32_t next_set_up = 0;  // the next line to set up; guarded by m
  int32_t all_done = 0;  // lines every band has rasterised; guarded by m
  std::mutex m;
  // Waiting threads are woken only as many as there is work for: the calling thread (the only one that takes
  // band 0) on a signal of its own, the others one by one. Waking every thread at every hand-over cost far more than
  // the hand-overs themselves once the image has many bands.
  std::condition_variable caller_wake, helpers_wake;
  bool caller_waiting = false;  // guarded by m
  int32_t helpers_waiting = 0;  // guarded by m
  std::atomic<bool> stop{false};
  // The first exception of a line's set-up or a band's rasterising (memory running out): the walk stops, and the
  // exception is thrown again on the calling thread once every thread is out of the walk.
  std::exception_ptr failure;  // guarded by m
  // Memory that runs out while lines are set up ends nothing at first: set-up ran ahead as far as memory allowed.
  // The other threads leave the walk, the calling thread drops every tape the bands have not all drawn and goes on
  // alone, one line at a time, as one thread walks; a line it cannot set up then, once the pool's threads and kept
  // blocks are given back and it still cannot, is the failure. A run with more memory thus never fails where one
  // with less went through for having fewer threads.
  bool short_of_memory = false;  // guarded by m
  bool alone = false;            // the calling thread walks alone; guarded by m
  int32_t retried_line = -1;     // the line last set up again alone after a give-back; guarded by m
  int32_t helpers_in = 0;        // other threads in the walk; guarded by m
  int32_t result = 1;  // set by the calling thread
  // The periodic redraw reads the whole frame from the calling thread while it holds band 0: the other bands
  // are held off meanwhile, and the redraw waits until none is being drawn.
  bool held = false;       // no band but 0 may be taken; guarded by m
  int32_t drawing = 0;     // bands other than 0 being rasterised; guarded by m
  std::condition_variable quiet;

  // Draws line k straight into the frame on the calling thread, alone: first the bands' shares of the background still
  // undrawn, then the line into the rows of the bands at it, with the stream they share by then, once for each run of
  // neighbouring such bands (as one thread draws it when the run is every band); those bands go on after it. Bands
  // that drew it from its tape before memory ran short are past it: they keep their rows and their place.
  std::function<void(int32_t)> draw_straight;
  auto set_up_line = [&](int32_t k) {
    BandedTape& tape = tapes[static_cast<size_t>(k)];
    ThreadState end{};
    try {
      start.apply();
      banded_tape = &tape;
      draw(k, stop);
      banded_tape = nullptr;
      tape.finish();
      end = ThreadState::capture();
    } catch (const std::bad_alloc&) {
      banded_tape = nullptr;
      tape.release();
      std::unique_lock<std::mutex> lock(m);
      if (!alone) {
        // Not set up: the calling thread, alone, sets it up again (the loop wakes every thread to see it).
        short_of_memory = true;
        return;
      }
      // A signal to stop (Ctrl-C, SIGTERM) stops the walk as the user's stop does, however memory stands.
      if (interrupt_signal() != 0) {
        result = -1;
        stop.store(true);
        return;
      }
      // Alone, and still short: what the pool keeps goes (the threads that left, the tapes' spare blocks), and the
      // line is tried once more, unless nothing could be given back. Once only: the blocks the line's own try took
      // are in the pool by now, and freeing them again after a second try would be taken for memory given back
      // while the very same try failed the very same way, for ever.
      const bool tried_again = retried_line == k;
      retried_line = k;
      lock.unlock();
      const bool threads_given_back = !tried_again && end_worker_threads() > 0;
      const bool released = !tried_again && (tape_pool_release() > 0 || threads_given_back);
      lock.lock();
      if (released) {
        next_set_up = k;
        return;
      }
      // Nothing more to give back, and the line's tape still does not fit: it is drawn straight into the frame, as one
      // thread draws it, which needs no tape; memory that runs out then is the failure.
      lock.unlock();
      draw_straight(k);
      return;
    } catch (...) {
      banded_tape = nullptr;
      std::lock_guard<std::mutex> lock(m);
      if (!failure) failure = std::current_exception();
      stop.store(true);
    }
    std::lock_guard<std::mutex> lock(m);
    set_up[static_cast<size_t>(k)] = 1;
    line_end[static_cast<size_t>(k)] = end;
    ahead += tape.bytes_held();
  };

  // Rasterises band b's share of line k, or of the background when k is -1; false when the user stopped.
  auto rasterise = [&](int32_t b, int32_t k) -> bool {
    const Band& mine = band[static_cast<size_t>(b)];  // its fields change only under m, and not while held
    raster_set_band(b, bands, b == 0 ? 0 : band_rows[static_cast<size_t>(b)], band_rows[static_cast<size_t>(b) + 1]);
    dither_seed = mine.dither;
    bool go_on = true;
    if (k < 0) {
      tape_replay(background.band[static_cast<size_t>(b)]);
    } else if (b == 0 && before(k) == -1) {
      go_on = false;
    } else {
      tape_replay(tapes[static_cast<size_t>(k)].band[static_cast<size_t>(b)]);
    }
    raster_set_band(0, 1, 0, 0);
    return go_on;
  };

  // The band's line is done: once every band is past a line (the slowest moves one line at a time), its tape
  // hands its blocks to the pool, for the lines still to set up. Called under m.
  auto band_finished = [&](int32_t b, int32_t k) {
    Band& mine = band[static_cast<size_t>(b)];
    mine.dither = dither_seed;
    mine.busy = false;
    if (k < 0) {
      mine.background = true;
      return;
    }
    mine.next = k + 1;
    int32_t slowest = line_count;
    for (const Band& o : band) slowest = std::min(slowest, o.next);
    if (slowest > all_done) {
      all_done = slowest;
      BandedTape& done = tapes[static_cast<size_t>(k)];
      ahead -= done.bytes_held();
      done.release();
    }
  };

  auto draw_line_straight = [&](int32_t k) {
    try {
      for (int32_t b = 0; b < bands; ++b) {
        if (band[static_cast<size_t>(b)].background) continue;
        rasterise(b, -1);
        std::lock_guard<std::mutex> lock(m);
        band_finished(b, -1);
      }
      raster_set_band(0, 1, 0, 0);
      int32_t first = 0;
      while (band[static_cast<size_t>(first)].next != k) ++first;
      dither_seed = band[static_cast<size_t>(first)].dither;
      // Band 0 tells its progress before its share, unless it is past the line.
      if (first == 0 && before(k) == -1) {
        result = -1;
        stop.store(true);
        return;
      }
      const uint32_t seed = dither_seed;
      while (first < bands) {
        int32_t end = first + 1;
        while (end < bands && band[static_cast<size_t>(end)].next == k) ++end;
        if (end - first < bands) {
          raster_set_band(first, bands, band_rows[static_cast<size_t>(first)], band_rows[static_cast<size_t>(end)]);
        }
        dither_seed = seed;
        start.apply();
        draw(k, stop);
        for (first = end; first < bands && band[static_cast<size_t>(first)].next != k;) ++first;
      }
      raster_set_band(0, 1, 0, 0);
    } catch (...) {
      raster_set_band(0, 1, 0, 0);
      std::lock_guard<std::mutex> lock(m);
      if (!failure) failure = std::current_exception();
      stop.store(true);
      return;
    }
    std::lock_guard<std::mutex> lock(m);
    line_end[static_cast<size_t>(k)] = ThreadState::capture();
    for (Band& b : band) {
      if (b.next != k) continue;
      b.dither = dither_seed;
      b.next = k + 1;
    }
    all_done = k + 1;
    next_set_up = k + 1;
  };

  // The calling thread, once every other has left, drops the tapes of the lines the bands have not all drawn (the
  // bands already past one do not draw it again; it is set up again for the others) and walks alone. Called under m.
  const auto go_alone = [&] {
    for (int32_t k = all_done; k < line_count; ++k) {
      if (set_up[static_cast<size_t>(k)] == 0) continue;
      BandedTape& dropped = tapes[static_cast<size_t>(k)];
      ahead -= dropped.bytes_held();
      dropped.release();
      set_up[static_cast<size_t>(k)] = 0;
    }
    next_set_up = all_done;
    alone = true;
  };

  // Every thread, the calling one included, takes whatever work is ready: first a band whose next line is set
  // up (the calling thread its own band 0 before any other; the others the band furthest behind), then the next
  // line to set up. Set-up is most of a frame's work, and the bands writing the foreground get most of theirs
  // from the last lines: a fixed share of threads per job left the foreground's bands drawing alone long after
  // set-up had ended, and set-up threads idle while the bands were behind.
  // Whether band o can be rasterised now. Called under m.
  const auto ready = [&](const Band& o) {
    return !held && !o.busy && (!o.background || (o.next < line_count && set_up[static_cast<size_t>(o.next)] != 0));
  };
  // Whether another line may be set up now. Called under m.
  const auto may_set_up = [&] {
    if (alone) return next_set_up < line_count && next_set_up <= all_done;
    return !short_of_memory && next_set_up < line_count && (next_set_up < all_done + window || ahead < ahead_bytes);
  };
  // Whether a thread (the calling one, or another) has anything left to wait for. Called under m.
  const auto anything_left = [&](bool caller) {
    if (next_set_up < line_count) return true;
    for (int32_t i = caller ? 0 : 1; i < bands; ++i) {
      const Band& o = band[static_cast<size_t>(i)];
      if (!o.busy && o.next < line_count) return true;
    }
    return false;
  };
  // After a piece of work is done (or the walk stops), wakes the waiting threads there is now work for, and every
  // waiting thread that has nothing left. Called under m.
  const auto wake = [&] {
    if (stop.load() || (short_of_memory && !alone)) {
      caller_wake.notify_all();
      helpers_wake.notify_all();
      return;
    }
    int32_t items = may_set_up() ? std::min(line_count - next_set_up, threads) : 0;
    for (int32_t i = 1; i < bands; ++i) items += ready(band[static_cast<size_t>(i)]) ? 1 : 0;
    if (caller_waiting && (items > 0 || ready(band[0]) || !anything_left(true))) {
      caller_wake.notify_one();
      if (!ready(band[0]) && items > 0) --items;
    }
    if (helpers_waiting > 0 && !anything_left(false)) {
      helpers_wake.notify_all();
      return;
    }
    for (int32_t i = 0; i < std::min(items, helpers_waiting); ++i) helpers_wake.notify_one();
  };

  // Every thread, the calling one included, takes whatever work is ready: first a band whose next line is set
  // up (the calling thread its own band 0 before any other; the others the band furthest behind), then the next
  // line to set up. Set-up is most of a frame's work, and the bands writing the foreground get most of theirs
  // from the last lines: a fixed share of threads per job left the foreground's bands drawing alone long after
  // set-up had ended, and set-up threads idle while the bands were behind.
  auto work = [&](bool caller) {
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
    } helping{m, helpers_in, caller_wake};
    if (!caller) {
      try {
        raster_take_thread_tables();
      } catch (const std::bad_alloc&) {
        return;
      }
      std::lock_guard<std::mutex> lock(m);
      if (short_of_memory) return;
      ++helpers_in;
      helping.counted = true;
    }
    for (;;) {
      int32_t b = -1, k = -1;
      bool setting_up = false;
      {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
          if (stop.load()) return;
          if (short_of_memory && !alone) {
            if (!caller) return;
            if (helpers_in > 0) {
              caller_waiting = true;
              caller_wake.wait(lock);
              caller_waiting = false;
              continue;
            }
            go_alone();
          }
          if (caller && ready(band[0])) b = 0;
          for (int32_t i = 1; b != 0 && i < bands; ++i) {
            if (!ready(band[static_cast<size_t>(i)])) continue;
            if (b < 0 || band[static_cast<size_t>(i)].next < band[static_cast<size_t>(b)].next) b = i;
          }
          if (b >= 0) {
            Band& chosen = band[static_cast<size_t>(b)];
            chosen.busy = true;
            if (b != 0) ++drawing;
            k = chosen.background ? chosen.next : -1;
            break;
          }
          if (may_set_up()) {
            k = next_set_up++;
            setting_up = true;
            break;
          }
          // Done when every line is set up and every band is through them or held by a thread that goes on.
          if (!anything_left(caller)) return;
          if (caller) {
            caller_waiting = true;
            caller_wake.wait(lock);
            caller_waiting = false;
          } else {
            ++helpers_waiting;
            helpers_wake.wait(lock);
            --helpers_waiting;
          }
        }
      }
      if (setting_up) {
        set_up_line(k);
      } else {
        bool go_on = true;
        try {
          go_on = rasterise(b, k);
        } catch (...) {
          raster_set_band(0, 1, 0, 0);
          std::lock_guard<std::mutex> lock(m);
          if (!failure) failure = std::current_exception();
          go_on = false;
        }
        if (!go_on) {
          if (b == 0) result = -1;
          stop.store(true);
        }
      }
      std::lock_guard<std::mutex> lock(m);
      if (!setting_up) band_finished(b, k);
      if (!setting_up && b != 0 && --drawing == 0) quiet.notify_all();
      wake();
    }
  };

  // The walk's own callables are made before it starts, like its records: the last memory it takes before a line is
  // drawn. The redraw's hold is reached through the frame's hook while this walk runs.
  std::function<void(bool)> hold, walk_work;
  std::function<void()> after_caller;
  std::function<ThreadState(int32_t)> probe;
  const ThreadState other = start.other();
  try {
    probe = [&](int32_t k) {
      other.apply();
      banded_tape = probe_tape;
      try {
        draw(k, stop);
      } catch (...) {
        banded_tape = nullptr;
        probe_tape->release();
        throw;
      }
      banded_tape = nullptr;
      probe_tape->release();
      return ThreadState::capture();
    };
    hold = [&](bool on) {
      std::unique_lock<std::mutex> lock(m);
      if (on) {
        held = true;
        quiet.wait(lock, [&] { return drawing == 0; });
      } else {
        held = false;
        wake();
      }
    };
    walk_work = work;
    draw_straight = draw_line_straight;
    after_caller = [&] {
      std::lock_guard<std::mutex> lock(m);
      caller_wake.notify_all();
      helpers_wake.notify_all();
    };
  } catch (const std::bad_alloc&) {
    return leave_to_one_thread();
  }
  active_hold = &hold;
  frame_drawing_hold = hold_active_walk;
  try {
    run_beside(threads - 1, walk_work, after_caller);
  } catch (...) {
    std::lock_guard<std::mutex> lock(m);
    if (!failure) failure = std::current_exception();
  }
  frame_drawing_hold = nullptr;
  active_hold = nullptr;
  // Lines a stop left undrawn hand their blocks to the pool too.
  for (int32_t k = all_done; k < line_count; ++k) tapes[static_cast<size_t>(k)].release();
  // The calling thread goes on with band 0's dither stream, which has passed over every other band's draws.
  dither_seed = band[0].dither;
  if (failure) std::rethrow_exception(failure);
  if (result == 1 && all_done < line_count) result = -1;
  if (result == 1) walk_end_state(start, line_end, probe).apply();
  return result;
}
