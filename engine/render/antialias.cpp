// Anti-aliasing around the walk: doubling the image before it and reducing it in place afterwards.
#include "engine/render/antialias.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/settings.h"
#include "engine/host/worker_threads.h"
#include "engine/ui/status.h"
#include "engine/raster/frame_buffers.h"

namespace {
// Set while the image sizes hold the doubled size, so a reduction halves only what was doubled.
bool doubled = false;

// Row y's pixels each doubled into rows 2y and 2y + 1 (source and top may be the same row).
inline void double_row(const uint32_t* source, uint32_t* top, uint32_t* bottom, int32_t width) {
  int32_t x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each paired with itself by two unpacks: four full-width stores instead of eight
  // half-width ones.
  for (; x + 4 <= width; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i left = _mm_unpacklo_epi32(p, p), right = _mm_unpackhi_epi32(p, p);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 2 * x), left);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 2 * x + 4), right);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + 2 * x), left);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + 2 * x + 4), right);
  }
#endif
  for (; x < width; ++x) {
    const uint32_t p = source[x];
    top[2 * x] = top[2 * x + 1] = p;
    bottom[2 * x] = bottom[2 * x + 1] = p;
  }
}

// On one thread the rows are doubled in place from the bottom up: rows 2y and 2y + 1 lie below row y for every
// y from 1 on, so they have been read already. Row 0 becomes rows 0 and 1 from its right end leftwards, each pixel
// read before the columns 2x and 2x + 1 it fills are written. Saves copying the image aside.
void double_rows_in_place(int32_t w, int32_t h) {
  for (int32_t y = h - 1; y >= 1; --y) double_row(vidmem24_row(y), vidmem24_row(2 * y), vidmem24_row(2 * y + 1), w);
  if (h < 1) return;
  uint32_t* top = vidmem24_row(0);
  uint32_t* bottom = vidmem24_row(1);
  for (int32_t x = w - 1; x >= 0; --x) {
    const uint32_t p = top[x];
    bottom[2 * x] = bottom[2 * x + 1] = p;
    top[2 * x + 1] = top[2 * x] = p;
  }
}

}  // namespace

int32_t antialias_begin() {
  if (vidmem24.rows == nullptr) return 0;
  if (render_settings.antialias_mode == 0) return 1;
  const int32_t w = image_width, h = image_height;
  // The buffers are allocated doubled for anti-aliasing; anything smaller cannot take the doubled image.
  if (w < 0 || h < 0 || static_cast<int64_t>(w) * 2 > vidmem24.width || static_cast<int64_t>(h) * 2 > vidmem24.height)
    return 0;
  image_width = 2 * w;
  image_height = 2 * h;
  proj_width *= 2;
  proj_height *= 2;
  centre_image_in_window();
  if (render_worker_count() <= 1) {
    double_rows_in_place(w, h);
    doubled = true;
    return 1;
  }
  // On several threads the rows are doubled in place in stretches from the bottom up: the rows from h/2 on fill
  // rows h and below, which no row reads; then the rows from h/4 fill the rows from h/2, which have been read;
  // and so on. Within a stretch no row is both read and written, so its rows may be doubled in any order. The
  // last few rows go as on one thread.
  // A stretch may be doubled again: one the threads could not finish for want of memory is doubled on this thread.
  int32_t end = h;
  while (end > 64) {
    const int32_t first = (end + 1) / 2;
    try {
      parallel_rows(end - first, [&](int32_t a, int32_t b) {
        for (int32_t y = first + a; y < first + b; ++y)
          double_row(vidmem24_row(y), vidmem24_row(2 * y), vidmem24_row(2 * y + 1), w);
      });
    } catch (const std::bad_alloc&) {
      for (int32_t y = first; y < end; ++y)
        double_row(vidmem24_row(y), vidmem24_row(2 * y), vidmem24_row(2 * y + 1), w);
    }
    end = first;
  }
  double_rows_in_place(w, end);
  doubled = true;
  return 1;
}

int32_t antialias_reduce(int32_t result) {
  if (vidmem24.rows == nullptr) return 0;
  if (render_settings.antialias_mode == 0 || !doubled) return 1;
  doubled = false;
  const int32_t out_w = image_width / 2, out_h = image_height / 2;
  // The image takes its own size again however the reduction ends, memory running out in it included: the sizes
  // must never stay doubled.
  struct Halve {
    ~Halve() {
      image_width /= 2;
      image_height /= 2;
      proj_width /= 2;
      proj_height /= 2;
      centre_image_in_window();
    }
  } halve;
  // The rows are reduced in place one after another, each through a row buffer: the rows output row y reads (2y - 1
  // on) are not above row y, so none has been written over yet. Saves reducing the whole image into a copy. Without
  // memory for the row buffer the image is sampled in place: pixel x of row y comes from pixel 2x of row 2y, which
  // nothing has written yet.
  std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[out_w > 0 ? out_w : 1]);
  if (!row) result = -1;
  show_progress("Reducing image", 0, out_h);
  // Output row y is read from rows 2y - 1 to 2y + 2 and written over row y.
  auto reduce_row = [&](int32_t y, uint32_t* out) {
    if (result != 1) {
      const uint32_t* source = vidmem24_row(2 * y);
      for (int32_t x = 0; x < out_w; ++x) out[x] = source[2 * x];
    } else if (render_settings.antialias_mode == 1) {
      antialias_linear_row(y, out_w, out);
    } else {
      for (int32_t x = 0; x < out_w; ++x) out[x] = antialias_gaussian_pixel(2 * x, 2 * y);
    }
  };
  auto reduce_in_place = [&](int32_t y) {
    if (!row) {
      reduce_row(y, vidmem24_row(y));
      return;
    }
    reduce_row(y, row.get());
    if (out_w > 0) std::memcpy(vidmem24_row(y), row.get(), sizeof(uint32_t) * out_w);
  };
  int32_t y = 0;
  if (render_worker_count() <= 1 || !row) {
    for (; y < out_h; ++y) reduce_in_place(y);
  } else {
    // On several threads, after the first rows, in stretches down the image: the stretch from row a makes rows a
    // to 2a - 2, each straight over its own row. They read rows 2a - 1 and further down, which nothing has written
    // yet, and the rows they write are read by no row made after them. Within a stretch no row is both read and
    // written, so its rows may be made in any order, and made again: a stretch the threads could not finish for
    // want of memory is made on this thread.
    for (; y < out_h && y < 64; ++y) reduce_in_place(y);
    while (y < out_h) {
      const int32_t first = y, end = std::min(2 * y - 1, out_h);
      try {
        parallel_rows(end - first, [&](int32_t a, int32_t b) {
          for (int32_t r = first + a; r < first + b; ++r) reduce_row(r, vidmem24_row(r));
        });
      } catch (const std::bad_alloc&) {
        for (int32_t r = first; r < end; ++r) reduce_row(r, vidmem24_row(r));
      }
      y = end;
    }
  }
  return 1;
}
