// Walk lines on worker threads: the walk's records and the background's recording are taken first, on the calling
// thread, and the lines are then set up onto tapes and rasterised band by band by the walk's threads (line_walk.h).
#include "engine/render/walk_lines.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/core/settings.h"
#include "engine/host/memory_give_back.h"
#include "engine/host/thread_end.h"
#include "engine/raster/dither.h"
#include "engine/raster/polygon_tape.h"
#include "engine/raster/scan_convert.h"
#include "engine/render/line_walk.h"
#include "engine/render/walk_thread_state.h"

namespace {

// The tapes of every walk, kept from frame to frame.
WalkTapes& walk_tapes() {
  static WalkTapes tapes;
  return tapes;
}

// The tape the lines set up again for the streams draw onto; never rasterised.
constinit thread_local ThreadOwned<BandedTape> owned_probe_tape;

// The first image row of each band, and an end past every row. The bands split the image rows so that each gets
// about the same share of the rasterising work the last frame did per row (plus a little per row); any split gives
// the same picture.
std::vector<int32_t> band_rows_by_work(int32_t bands) {
  std::vector<int32_t> band_rows(static_cast<size_t>(bands) + 1, 0);
  const int32_t h = std::clamp(image_height, 0, kRasterRows);
  std::vector<int64_t> cost(static_cast<size_t>(h) + 1, 0);
  for (int32_t y = 0; y < h; ++y) {
    cost[static_cast<size_t>(y) + 1] = cost[static_cast<size_t>(y)] +
                                       static_cast<int64_t>(raster_row_work[y] > 100000000u ? 100000000u : raster_row_work[y]) +
                                       4 * kSpanWork;
  }
  const int64_t total = cost[static_cast<size_t>(h)];
  int32_t y = 0;
  for (int32_t b = 1; b < bands; ++b) {
    while (y < h && cost[static_cast<size_t>(y)] * bands < total * b) ++y;
    band_rows[static_cast<size_t>(b)] = y;
  }
  band_rows[static_cast<size_t>(bands)] = 0x7FFFFFFF;
  return band_rows;
}

// A stopped background (or a walk of no lines) still leaves what it drew: each band's share, in turn on this thread.
void rasterise_background_alone(const BandedTape& background, const std::vector<int32_t>& band_rows, int32_t bands) {
  const uint32_t seed = dither_seed;
  for (int32_t b = 0; b < bands; ++b) {
    raster_set_band(b, bands, band_rows[static_cast<size_t>(b)], band_rows[static_cast<size_t>(b) + 1]);
    dither_seed = seed;
    tape_replay(background.band[static_cast<size_t>(b)]);
  }
  raster_set_band(0, 1, 0, 0);
}

}  // namespace

LinesWalked walk_lines_on_workers(int32_t line_count, int32_t threads, int32_t bands,
                                  const std::function<int32_t()>& prologue,
                                  const std::function<void(int32_t k, const std::atomic<bool>& stop)>& draw,
                                  const std::function<int32_t(int32_t k)>& before) {
  threads = std::max(threads, 1);
  bands = std::max(bands, 1);
  WalkTapes& tapes = walk_tapes();
  // Everything the walk needs before it draws a line is taken first, the background's recording included: when
  // memory runs out for any of it, nothing has reached the frame yet, what was recorded goes, the streams are put back
  // as they were, and the walk is left to one thread, which needs none of it.
  const ThreadState before_walk = ThreadState::capture();
  const uint32_t dither_before_walk = dither_seed;
  std::vector<int32_t> band_rows;
  LineWalk walk(line_count, threads, bands, band_rows, tapes, draw, before);
  int32_t background_result = 1;
  try {
    band_rows = band_rows_by_work(bands);
    // The calling thread rasterises band 0, so it takes its tables for rasterising before the other threads take
    // theirs and set-up's tapes take what memory is left: memory that runs out while lines are set up only leaves
    // the walk fewer threads.
    raster_take_thread_tables();
    if (tapes.lines.size() < static_cast<size_t>(line_count)) tapes.lines.resize(static_cast<size_t>(line_count));
    for (BandedTape& t : tapes.lines) t.set_bands(bands, band_rows.data());
    tapes.background.set_bands(bands, band_rows.data());
    tapes.probe = &owned_probe_tape.get();
    tapes.probe->set_bands(bands, band_rows.data());
    walk.take_records();
    banded_tape = &tapes.background;
    background_result = prologue();
    banded_tape = nullptr;
  } catch (const std::bad_alloc&) {
    banded_tape = nullptr;
    tapes.background.release();
    for (BandedTape& t : tapes.lines) t.release();
    before_walk.apply();
    dither_seed = dither_before_walk;
    give_back_kept_memory();
    return LinesWalked::kLeftToOneThread;
  } catch (...) {
    banded_tape = nullptr;  // later draws on this thread go to the image again
    throw;
  }
  std::fill(raster_row_work, raster_row_work + kRasterRows, 0u);
  tapes.background.finish();
  // The noise tables are built here, before any band reads them, at the point of the draw sequence where the
  // first span would build them.
  if (render_settings.dither_amount != 0) ensure_dither_tables();
  if (background_result == -1 || line_count <= 0) {
    rasterise_background_alone(tapes.background, band_rows, bands);
    // Blocks a tape keeps pin their slabs, which the pool cannot give back when memory runs out.
    tapes.background.release();
    return background_result == -1 ? LinesWalked::kStopped : LinesWalked::kDone;
  }
  return walk.run();
}
