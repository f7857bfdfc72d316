// The converting thread's band (the image rows it writes) and its polling, shared by the rasteriser's own files.
#pragma once

#include <cstdint>

#include "engine/core/wrap.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/scan_convert.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/status.h"

// Set by raster_set_band: the band's index and count, and its image rows first_row to end_row - 1 (every row
// while the count is 1).
extern constinit thread_local int32_t raster_band_index, raster_band_count;
extern constinit thread_local int32_t raster_band_first_row, raster_band_end_row;

// The projection rows of the image rows first_row..end_row - 1, cut to the image.
inline RowBand raster_rows_of_band(int32_t first_row, int32_t end_row) {
  RowBand r = image_rows();
  const int64_t top = (proj_height - image_height) / 2;
  const int64_t first = top + first_row, last = top + int64_t{end_row} - 1;
  if (first > r.first) r.first = static_cast<int32_t>(first > kRasterRows ? kRasterRows : first);
  if (last < r.last) r.last = static_cast<int32_t>(last < -1 ? -1 : last);
  return r;
}
// A band thread's rows are the only live ones: the others' edges are neither set up nor walked.
inline RowBand raster_live_rows() {
  return raster_band_count > 1 ? raster_rows_of_band(raster_band_first_row, raster_band_end_row) : image_rows();
}

// The image rows of a polygon spanning projection rows y_min..y_max that lie above and below the band's rows
// `mine`: each holds one span when every row of the polygon has one inside the image's columns.
struct RowsBeside {
  int32_t above, below;
};
inline RowsBeside rows_beside_band(int32_t y_min, int32_t y_max, const RowBand& mine) {
  const RowBand all = image_rows();
  const int32_t first = y_min < all.first ? all.first : y_min;
  const int32_t last = y_max > all.last ? all.last : y_max;
  const int32_t above_end = mine.first - 1 < last ? mine.first - 1 : last;
  const int32_t below_start = mine.last + 1 > first ? mine.last + 1 : first;
  return {above_end >= first ? above_end - first + 1 : 0, last >= below_start ? last - below_start + 1 : 0};
}

// Every 1024th polygon lets the window breathe. A stop seen here is handed on as a pending request, so that the
// terrain walk's own poll, which is what ends a render, still sees it. Only band 0 polls.
inline void raster_poll_now_and_then() {
  if (raster_band_index != 0) return;
  raster_poll_count = add_wrap32(raster_poll_count, 1);
  if ((static_cast<uint32_t>(raster_poll_count) & 1023u) == 0 && poll_user_abort() < 0) user_abort = 1;
}
