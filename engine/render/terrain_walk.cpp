// The terrain walk: one frame of the landscape in painter's order, background first, then the grid cells from
// the far edges towards the camera's cell, each cell's terrain followed at once by its objects.
#include "engine/render/terrain_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/landscape/camera.h"
#include "engine/core/color_classes.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/host/memory_pages.h"
#include "engine/host/worker_threads.h"
#include "engine/ui/status.h"
#include "engine/raster/haze.h"
#include "engine/render/horizon.h"
#include "engine/render/render_frame.h"
#include "engine/render/sky.h"
#include "engine/render/terrain_quad.h"
#include "engine/render/visibility.h"
#include "engine/render/walk_lines.h"
#include "engine/scene/cell_objects.h"
#include "engine/scene/cloud_layer.h"
#include "engine/scene/star_field.h"
#include "engine/scene/sun_moon.h"

void (*walk_cell_observer)(int32_t col, int32_t row, int32_t drawn) = nullptr;

namespace {

float line_buffers[2][kLineBufferEntries * 4];
uint8_t line_codes[2][kLineBufferEntries];

// Clamps a region end into 0..limit.
inline int32_t clamp_to(int32_t v, int32_t limit) { return std::clamp(v, 0, std::max(limit, 0)); }

// The camera's cell along one axis: clamped into [lo, hi] (upper bound first) and rounded down to the step.
int32_t camera_cell(float position, float spacing, int32_t lo, int32_t hi, int32_t s) {
  int32_t c = trunc_to_i32(static_cast<double>(position) / spacing);
  if (c > hi) c = hi;
  if (c < lo) c = lo;
  return (c / s) * s;
}

// The background: sky, stars, sun, moon, a cloud layer above the camera, the horizon.
int32_t draw_background() {
  light_state.haze_color_slot = kClassSkyHaze;
  if (render_sky() == -1) return -1;
  draw_stars();
  draw_sun();
  draw_moon();
  if (static_cast<float>(cloud_settings.cloud_altitude) > camera_state.camera_z && render_clouds() == -1) return -1;
  light_state.haze_color_slot = kClassHaze;
  if (render_horizon() == -1) return -1;
  return 1;
}

// One cell of the walk; -1 when the user stops. Cells drawn on a worker thread leave the polling to the frame's
// own thread (poll false). code and next_code: the view codes of the line's entries and the next line's; s: the
// grid step. last: the line's last cell.
inline int32_t draw_cell(int32_t col, int32_t row, const uint8_t* code, const uint8_t* next_code, int32_t j,
                         int32_t s, bool poll, bool last) {
  if (poll && poll_user_abort() == -1) return -1;
  // cell_in_view from the entries' codes: out of view exactly when all four lie beyond one side.
  const int32_t v = (code[j] & code[j + s] & next_code[j] & next_code[j + s]) == 0 ? 1 : 0;
  // The distance and haze of the cell's own sample serve the render range and the cell's objects. Otherwise they
  // are only left behind: the terrain's corners set their own before reading them, and the next cell measures
  // before anything else reads them, so only a line's last cell must leave them. Saves a square root and two
  // divisions for most cells.
  if (render_settings.render_range != 0 || last || !cover_rows || cover_row(row)[col].object != 0) {
    const int32_t d = trunc_to_i32(camera_distance_haze(static_cast<float>(col) * grid_spacing_x,
                                                        static_cast<float>(row) * grid_spacing_y,
                                                        static_cast<float>(elevation_row(row)[col])));
    if (render_settings.render_range > 0 && d > render_settings.render_range) return 1;
    if (render_settings.render_range < 0 && d < -int64_t{render_settings.render_range}) return 1;  // any range
  }
  if (v == 1) build_quad_in_view(col, row);
  if (walk_cell_observer) walk_cell_observer(col, row, v);
  // draw_cell_objects draws nothing for a cell without an object: saves a call and its tests for most cells.
  if (cover_rows && cover_row(row)[col].object != 0) draw_cell_objects(row, col);
  return 1;
}

// The walk's geometry: lines (rows, or columns when by_columns) and the positions along them.
struct WalkPlan {
  bool by_columns;
  int32_t s;
  int32_t o0, o1, oc;  // outer (line) axis: first, last and the camera's line
  int32_t i0, i1, ic;  // inner axis along each line

  // Projects a line into buffer and takes the view code of each entry a cell of the walk reads (positions i0 to
  // i1) into codes, with the margin cell_in_view adds.
  void project(int32_t line, float* buffer, uint8_t* codes) const {
    if (by_columns) {
      project_grid_column(line, buffer);
    } else {
      project_grid_row(line, buffer);
    }
    const float margin = cell_view_margin();
    for (int32_t j = i0; j <= i1 && j < kLineBufferEntries; j += s) {
      const float* e = buffer + 4 * j;
      codes[j] = static_cast<uint8_t>(view_outcode(e[0], e[1], e[2] + margin));
    }
  }

  // A line's cells in walk order: from the near end up to the camera's cell, then from the far end down to it.
  int32_t cells_before_camera() const { return ic > i0 ? (ic - i0 + s - 1) / s : 0; }
  int32_t cell_count() const { return cells_before_camera() + (i1 - s >= ic ? (i1 - s - ic) / s + 1 : 0); }
  // The position along the line of its k-th cell in walk order.
  int32_t cell_at(int32_t k) const {
    const int32_t before = cells_before_camera();
    return k < before ? i0 + k * s : (i1 - s) - (k - before) * s;
  }

  // Cells first..end-1 (in walk order) of one line; cur and next hold the view codes of the projected line and
  // the one after it.
  int32_t cells(int32_t line, const uint8_t* cur, const uint8_t* next, bool poll, int32_t first, int32_t end,
                const std::atomic<bool>* stop = nullptr) const {
    // The last cell: the camera's, or the one before it when no cell lies beyond it.
    const int32_t last = i1 - s >= ic ? ic : i0 + ((ic - 1 - i0) / s) * s;
    for (int32_t k = first; k < end; ++k) {
      if (stop && stop->load(std::memory_order_relaxed)) return -1;
      const int32_t i = cell_at(k);
      const int32_t col = by_columns ? line : i, row = by_columns ? i : line;
      if (draw_cell(col, row, cur, next, i, s, poll, i == last) == -1) return -1;
    }
    return 1;
  }
  // Every cell of one line.
  int32_t cells(int32_t line, const uint8_t* cur, const uint8_t* next, bool poll) const {
    return cells(line, cur, next, poll, 0, cell_count());
  }

  // How much drawing a cell of the walk is likely to take, in units of a cell's terrain: a tree, a 3-D tree above
  // all, costs many times that. Only decides how the walk is split over the workers.
  int32_t cell_weight(int32_t line, int32_t i) const {
    if (!cover_rows) return 1;
    const int32_t col = by_columns ? line : i, row = by_columns ? i : line;
    const int32_t o = cover_row(row)[col].object;
    if (o == 0) return 1;
    const bool tree = (o >= 34 && o <= 37) || (o >= 60 && o <= 63);
    if (tree) return tree_settings.trees_enabled == 0 ? 1 : tree_settings.trees_3d != 0 ? 256 : 8;
    return o >= 72 && o <= 75 ? 16 : 1;
  }

  // The lines in walk order: ascending up to the camera's line, then descending from the far end down to it.
  std::vector<int32_t> lines() const {
    std::vector<int32_t> out;
    for (int32_t line = o0; line < oc; line += s) out.push_back(line);
    for (int32_t line = o1 - s; line >= oc; line -= s) out.push_back(line);
    return out;
  }
};

// The walk on the calling thread alone, polling for a stop at every cell.
int32_t walk_on_one_thread(const WalkPlan& p, const char* caption) {
  float* cur = line_buffers[0];
  float* next = line_buffers[1];
  uint8_t* cur_codes = line_codes[0];
  uint8_t* next_codes = line_codes[1];
  int32_t counter = 0;
  const int32_t total = p.o1 - p.o0;
  // The lines before the camera's line, ascending.
  p.project(p.o0, cur, cur_codes);
  for (int32_t line = p.o0; line < p.oc; line += p.s) {
    p.project(line + p.s, next, next_codes);
    counter += p.s;
    show_progress(caption, counter, total);
    if (p.cells(line, cur_codes, next_codes, true) == -1) return -1;
    std::swap(cur, next);
    std::swap(cur_codes, next_codes);
  }
  // The lines from the far end down to the camera's line, descending.
  p.project(p.o1, next, next_codes);
  for (int32_t line = p.o1 - p.s; line >= p.oc; line -= p.s) {
    p.project(line, cur, cur_codes);
    counter += p.s;
    show_progress(caption, counter, total);
    if (p.cells(line, cur_codes, next_codes, true) == -1) return -1;
    std::swap(cur, next);
    std::swap(cur_codes, next_codes);
  }
  return 1;
}

// A worker's projections of two lines and their view codes, sized for the longest line. On pages of their own
// (see ThreadPages): only as much as the landscape's lines take is touched.
struct LineBuffers {
  float entries[2][kLineBufferEntries * 4];
  uint8_t codes[2][kLineBufferEntries];
};

// A stretch of the walk set up as one piece of work: whole lines, or a run of cells of one line.
struct WalkUnit {
  int32_t first_line, end_line;  // indexes into the walk's lines
  int32_t first_cell, end_cell;  // for a run of one line's cells, in walk order; -1 for whole lines
};

// The walk's pieces of work. Lines are handed out a few at a time: every hand-over wakes threads, which costs more
// than a short line. Never more than four: a piece's recording is held whole until the bands have drawn it, and a
// few dozen lines of a 3-D forest took hundreds of megabytes. The lines nearest the camera, last in the walk and the
// heaviest in a plain landscape, go one at a time, so that no thread is left with a long stretch at the end. A line
// likely to take much more than its share (a line of a forest) is cut into runs of cells of about a share each.
std::vector<WalkUnit> plan_units(const WalkPlan& p, const std::vector<int32_t>& lines, int32_t threads) {
  const int32_t n = static_cast<int32_t>(lines.size());
  const int32_t cells = p.cell_count();
  std::vector<int64_t> weight(static_cast<size_t>(n), 0);
  parallel_rows(n, [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      int64_t w = 0;
      for (int32_t k = 0; k < cells; ++k) w += p.cell_weight(lines[static_cast<size_t>(i)], p.cell_at(k));
      weight[static_cast<size_t>(i)] = w;
    }
  }, rows_worth_a_worker(cells));
  int64_t total = 0;
  for (int64_t w : weight) total += w;
  // About two dozen pieces per thread, of at least a line of plain terrain.
  const int64_t share = std::max<int64_t>(total / (static_cast<int64_t>(threads) * 24), cells);
  const int32_t per_chunk = std::clamp(n / (threads * 6), 1, 4);
  const int32_t single_from = n - std::min(n, threads * 4);
  std::vector<WalkUnit> units;
  for (int32_t i = 0; i < n;) {
    const int64_t w = weight[static_cast<size_t>(i)];
    if (w > 2 * share) {
      // Runs of cells of about a share each.
      int64_t run = 0;
      int32_t first = 0;
      for (int32_t k = 0; k < cells; ++k) {
        run += p.cell_weight(lines[static_cast<size_t>(i)], p.cell_at(k));
        if (run >= share && k + 1 < cells) {
          units.push_back({i, i + 1, first, k + 1});
          first = k + 1;
          run = 0;
        }
      }
      units.push_back({i, i + 1, first, cells});
      ++i;
      continue;
    }
    int32_t end = i + 1;
    if (i < single_from) {
      int64_t sum = w;
      while (end < n && end - i < per_chunk && end < single_from && sum + weight[static_cast<size_t>(end)] <= 2 * share &&
             weight[static_cast<size_t>(end)] <= 2 * share) {
        sum += weight[static_cast<size_t>(end)];
        ++end;
      }
    }
    units.push_back({i, end, -1, -1});
    i = end;
  }
  return units;
}

// The walk with its lines set up on worker threads and rasterised here in the same order: the same picture as
// the walk on one thread. The stop is polled once per piece of work (and by the rasteriser every 1024 polygons).
LinesWalked walk_on_workers(const WalkPlan& p, const char* caption, int32_t threads) {
  // Any thread sets up lines or rasterises a band, whichever is ready; the image is split into a band per
  // thread, unless every span is shown as it is drawn.
  const int32_t bands = render_settings.view_mode == 1 ? 1 : threads;
  const int32_t total = p.o1 - p.o0;
  // The calling thread's own records for setting lines up, before the other threads and the tapes take memory: when
  // memory runs short the calling thread walks on alone, and one thread needs them to walk at all.
  ThreadPages<LineBuffers>::get();
  take_corner_slots();
  take_shared_edges();
  std::vector<int32_t> lines;
  std::vector<WalkUnit> units;
  try {
    lines = p.lines();
    units = plan_units(p, lines, threads);
  } catch (const std::bad_alloc&) {
    return LinesWalked::kLeftToOneThread;  // nothing drawn yet: one thread walks, without the plan
  }
  auto draw = [&](int32_t k, const std::atomic<bool>& stop) {
    // Each worker projects its own line and the next one, as the single-thread walk holds them.
    LineBuffers& mine = ThreadPages<LineBuffers>::get();
    float* cur = mine.entries[0];
    float* next = mine.entries[1];
    uint8_t* cur_codes = mine.codes[0];
    uint8_t* next_codes = mine.codes[1];
    const WalkUnit& u = units[static_cast<size_t>(k)];
    // The lines the buffers hold: a piece's lines follow one another, so a line's projection serves as the next
    // line of the line before it (walking up to the camera) or as the line after the next one (walking down).
    int32_t cur_line = INT32_MIN, next_line = INT32_MIN;
    for (int32_t i = u.first_line; i < u.end_line; ++i) {
      const int32_t line = lines[static_cast<size_t>(i)];
      if (next_line == line) {
        std::swap(cur, next);
        std::swap(cur_codes, next_codes);
        p.project(line + p.s, next, next_codes);
      } else if (cur_line == line + p.s) {
        std::swap(cur, next);
        std::swap(cur_codes, next_codes);
        p.project(line, cur, cur_codes);
      } else {
        p.project(line, cur, cur_codes);
        p.project(line + p.s, next, next_codes);
      }
      cur_line = line;
      next_line = line + p.s;
      const int32_t first = u.first_cell < 0 ? 0 : u.first_cell;
      const int32_t end = u.first_cell < 0 ? p.cell_count() : u.end_cell;
      if (p.cells(line, cur_codes, next_codes, false, first, end, &stop) == -1) return;
    }
  };
  auto before = [&](int32_t k) {
    show_progress(caption, (units[static_cast<size_t>(k)].first_line + 1) * p.s, total);
    return poll_user_abort();
  };
  return walk_lines_on_workers(static_cast<int32_t>(units.size()), threads, bands, draw_background, draw, before);
}

// The whole walk. The outer loop runs over grid lines (rows, or columns when by_columns) converging on the
// camera's line; the inner loops run along each line from both ends towards the camera's cell.
int32_t walk(const char* caption, bool by_columns) {
  const int32_t s = render_settings.grid_step;
  const WalkBounds b = walk_bounds(by_columns);
  const bool grid = elevation_rows && s >= 1 && b.x1 > b.x0 && b.y1 > b.y0;
  // A cell observer (tests) sees the cells one by one on this thread.
  const int32_t threads = walk_cell_observer ? 1 : render_worker_count();
  if (!grid || threads <= 1) {
    if (draw_background() == -1) return -1;
  }
  if (grid) {
    // The subdivision amplitudes are filled in here, before any worker reads them.
    if (fractal_amplitudes[1] == -32768) interpolate_fractal_amplitudes();
    const int32_t cx = camera_cell(camera_state.camera_x, grid_spacing_x, b.x0, b.x1, s);
    const int32_t cy = camera_cell(camera_state.camera_y, grid_spacing_y, b.y0, b.y1, s);
    WalkPlan p{by_columns, s,
               by_columns ? b.x0 : b.y0, by_columns ? b.x1 : b.y1, by_columns ? cx : cy,
               by_columns ? b.y0 : b.x0, by_columns ? b.y1 : b.x1, by_columns ? cy : cx};
    const LinesWalked on_workers =
        threads > 1 ? walk_on_workers(p, caption, threads) : LinesWalked::kLeftToOneThread;
    if (on_workers == LinesWalked::kStopped) return -1;
    // One thread walks when there is one, and when memory ran out before the workers drew anything: the background
    // is drawn first, as the workers would have drawn it, and the same picture follows.
    if (on_workers == LinesWalked::kLeftToOneThread) {
      if (threads > 1 && draw_background() == -1) return -1;
      if (walk_on_one_thread(p, caption) == -1) return -1;
    }
  }
  if (static_cast<float>(cloud_settings.cloud_altitude) <= camera_state.camera_z && render_clouds() == -1) return -1;
  return 1;
}

}  // namespace

WalkBounds walk_bounds(bool by_columns) {
  const int32_t s = std::max(render_settings.grid_step, 1);
  // The last sample a cell may reach is land_width (land_height): cells end at the last whole step.
  const int32_t max_x = (std::max(land_width, 0) / s) * s;
  const int32_t max_y = (std::max(land_height, 0) / s) * s;
  WalkBounds b{0, 0, max_x, max_y};
  if (render_settings.bbox_enabled) {
    const int32_t bx0 = clamp_to(render_settings.bbox_x0, land_width), by0 = clamp_to(render_settings.bbox_y0, land_height);
    const int32_t bx1 = clamp_to(render_settings.bbox_x1, land_width), by1 = clamp_to(render_settings.bbox_y1, land_height);
    b.x0 = (bx0 / s) * s;
    b.y0 = (by0 / s) * s;
    if (by_columns) {
      b.x1 = (bx1 / s) * s;
      b.y1 = (by1 / s) * s;
    } else {
      b.x1 = ((bx1 + s - 1) / s) * s;
      b.y1 = ((by1 + s - 1) / s) * s;
    }
    b.x1 = std::min(b.x1, max_x);
    b.y1 = std::min(b.y1, max_y);
  }
  return b;
}

int32_t walk_by_columns(float heading) {
  // The magnitude unsigned: a heading beyond the whole numbers (from a file) saturates to the most negative.
  const int64_t whole = trunc_to_i64(heading);
  const uint64_t h = (whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole)) % 180;
  return (h >= 46 && h <= 134) ? 1 : 0;
}

int32_t render_rows(const char* caption) { return walk(caption, false); }
int32_t render_columns(const char* caption) { return walk(caption, true); }

int32_t render_landscape(const char* caption) {
  visibility_statistics();
  return walk_by_columns(camera_state.camera_heading) ? render_columns(caption) : render_rows(caption);
}

