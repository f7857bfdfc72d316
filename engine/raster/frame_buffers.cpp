// The frame buffers and their allocation, the image size with its fallbacks, and the display depth.
#include "engine/raster/frame_buffers.h"

#include <algorithm>
#include <cstring>

#include "engine/core/fatal.h"
#include "engine/core/settings.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/render_window.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"

int32_t display_depth = 24;
int32_t proj_width = 800, proj_height = 800;
int32_t image_width = 800, image_height = 600;
int32_t render_scroll_x = 0, render_scroll_y = 0;
int32_t render_client_width = 0, render_client_height = 0;
int32_t render_origin_x = 0, render_origin_y = 0;
int32_t render_scale = 800;
int32_t frame_alloc_width = 0, frame_alloc_height = 0;
FrameBuffer vidmem8 = {nullptr, 0, 0};
FrameBuffer vidmem24 = {nullptr, 0, 0};
int32_t screen_output_off = 0;
namespace {
// Set when the buffers were allocated and not yet cleared: their pages are zeros the process does not hold yet.
bool untouched_frame_buffers = false;
// Set when the last allocation failed for want of memory.
bool lacked_memory = false;
}  // namespace

namespace {
// Band 0 counts every polygon it passes while the other band threads read the frame buffers' records for every
// polygon they draw: the count has a cache line to itself, so that its writes do not turn those reads into misses.
struct alignas(64) LineOfItsOwn {
  int32_t value = 0;
};
constinit LineOfItsOwn polygon_counter;
}  // namespace
int32_t& polygon_count = polygon_counter.value;
uint32_t render_start_ms = 0, render_end_ms = 0;

namespace {

// The buffer size an image of width by height needs under the current settings, in 64 bits so that no
// doubling can wrap.
void needed_frame_size(int32_t width, int32_t height, int64_t* w, int64_t* h) {
  *w = width;
  *h = height;
  if (render_settings.antialias_mode != 0) {
    *w *= 2;
    *h *= 2;
  } else if (render_settings.flare_enabled != 0) {
    *h *= 2;
  }
}

bool frame_size_fits(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= kMaxFrameSide && h <= kMaxFrameSide; }

const char* const kTooLargeForDoubling = "Image too large for anti-aliasing or lens flare.";

RowTable allocate_buffer(FrameBuffer& buffer, int32_t width, int32_t height, int32_t element_size) {
  if (buffer.rows && buffer.width == width && buffer.height == height) return buffer.rows;
  if (buffer.rows) free_rows(buffer.rows);
  buffer.rows = alloc_rows(width, height, element_size);
  buffer.width = buffer.rows ? width : 0;
  buffer.height = buffer.rows ? height : 0;
  return buffer.rows;
}

void free_buffer(FrameBuffer& buffer) {
  free_rows(buffer.rows);
  buffer = {nullptr, 0, 0};
}

void clear_area(FrameBuffer& buffer, int32_t width, int32_t height, size_t element_size) {
  if (!buffer.rows) return;
  const int32_t w = std::min(width, buffer.width);
  const int32_t h = std::min(height, buffer.height);
  if (w <= 0) return;
  for (int32_t y = 0; y < h; ++y) std::memset(buffer.rows[y], 0, static_cast<size_t>(w) * element_size);
}

// Clears the first rows of the buffer, whole rows wide.
void clear_leading_rows(FrameBuffer& buffer, int32_t rows, size_t element_size) {
  rows = std::min(rows, buffer.height);
  if (!buffer.rows || rows <= 0) return;
  // Rows are one contiguous block, cleared in pieces of whole rows on every render worker.
  const size_t row_bytes = static_cast<size_t>(buffer.width) * element_size;
  unsigned char* const base = static_cast<unsigned char*>(buffer.rows[0]);
  parallel_rows(rows, [&](int32_t first, int32_t end) {
    std::memset(base + row_bytes * static_cast<size_t>(first), 0, row_bytes * static_cast<size_t>(end - first));
  });
}

void clear_whole(FrameBuffer& buffer, size_t element_size) { clear_leading_rows(buffer, buffer.height, element_size); }

}  // namespace

void centre_image_in_window() {
  if (image_width >= render_client_width) {
    render_origin_x = 0;
    render_scroll_x = (image_width - render_client_width) / 2;
  } else {
    render_origin_x = (render_client_width - image_width) / 2;
    render_scroll_x = 0;
  }
  if (image_height >= render_client_height) {
    render_origin_y = 0;
    render_scroll_y = (image_height - render_client_height) / 2;
  } else {
    render_origin_y = (render_client_height - image_height) / 2;
    render_scroll_y = 0;
  }
}

int32_t allocate_frame_buffers() {
  int64_t w = 0, h = 0;
  needed_frame_size(image_width, image_height, &w, &h);
  lacked_memory = false;
  if (w == frame_alloc_width && h == frame_alloc_height && vidmem24.rows && vidmem8.rows) return 1;

  free_vidmem24();
  free_vidmem8();
  if (!frame_size_fits(w, h)) {
    // Only reachable when anti-aliasing or flare is switched on at a large image size: the frame cannot be
    // drawn, so say so rather than render into nothing.
    frame_alloc_width = frame_alloc_height = 0;
    requester(kTooLargeForDoubling, "  OK  ", nullptr);
    return 0;
  }
  const auto width = static_cast<int32_t>(w);
  const auto height = static_cast<int32_t>(h);
  if (!allocate_vidmem24(width, height)) {
    frame_alloc_width = frame_alloc_height = 0;
    lacked_memory = true;
    memory_requester("allocate_vidmem24() failed.", "  OK  ", nullptr);
    return 0;
  }
  if (!allocate_vidmem8(width, height)) {
    frame_alloc_width = frame_alloc_height = 0;
    lacked_memory = true;
    memory_requester("allocate_vidmem8() failed.", "  OK  ", nullptr);
    return 0;
  }
  frame_alloc_width = width;
  frame_alloc_height = height;
  render_scale = std::max(image_width, image_height);
  untouched_frame_buffers = true;
  return 1;
}

bool frame_buffers_lacked_memory() { return lacked_memory; }

void take_new_frame_buffers() {
  if (!untouched_frame_buffers) return;
  // The whole 24-bit buffer (a doubled picture fills it), but of the 8-bit buffer only the rows the picture
  // itself fills: with anti-aliasing or lens flare the buffer is twice the picture's height, and the rows below it
  // stay zeros the process never has to take.
  clear_leading_rows(vidmem24, vidmem24.height, 4);
  clear_leading_rows(vidmem8, image_height, 1);
  untouched_frame_buffers = false;
}

RowTable allocate_vidmem24(int32_t width, int32_t height) { return allocate_buffer(vidmem24, width, height, 4); }
RowTable allocate_vidmem8(int32_t width, int32_t height) { return allocate_buffer(vidmem8, width, height, 1); }
void free_vidmem24() { free_buffer(vidmem24); }
void free_vidmem8() { free_buffer(vidmem8); }

void clear_vidmem24() { clear_area(vidmem24, image_width, image_height, 4); }
void clear_vidmem8() { clear_area(vidmem8, image_width, image_height, 1); }

void clear_frame_buffers() {
  clear_whole(vidmem24, 4);
  clear_whole(vidmem8, 1);
  untouched_frame_buffers = false;
}

namespace {
// Buffers taken ahead by reserve_frame_buffers, until a size change takes them or they are given back.
FrameBuffer reserved24 = {nullptr, 0, 0};
FrameBuffer reserved8 = {nullptr, 0, 0};

// Both buffers at width by height, as a pair: false (and nothing taken) when either cannot be had; the first of the
// two that failed is named in *failed.
bool alloc_buffer_pair(int32_t width, int32_t height, RowTable* rows24, RowTable* rows8, const char** failed) {
  *rows24 = alloc_rows(width, height, 4);
  *rows8 = *rows24 ? alloc_rows(width, height, 1) : nullptr;
  if (*rows8) return true;
  *failed = *rows24 ? "allocate_vidmem8() failed." : "allocate_vidmem24() failed.";
  free_rows(*rows24);
  *rows24 = nullptr;
  return false;
}

// Both buffers at width by height for a new image size (the reserved ones when they have it), taken before the
// present ones are given up: when either cannot be had, the present buffers stay with the picture in them, and the
// message says which one failed.
bool replace_frame_buffers(int32_t width, int32_t height) {
  RowTable rows24 = nullptr, rows8 = nullptr;
  const char* failed = nullptr;
  if (reserved24.rows && reserved24.width == width && reserved24.height == height) {
    rows24 = reserved24.rows;
    rows8 = reserved8.rows;
    reserved24 = reserved8 = {nullptr, 0, 0};
  } else if (!alloc_buffer_pair(width, height, &rows24, &rows8, &failed)) {
    lacked_memory = true;
    memory_requester(failed, "  OK  ", nullptr);
    return false;
  }
  free_vidmem24();
  free_vidmem8();
  vidmem24 = {rows24, width, height};
  vidmem8 = {rows8, width, height};
  frame_alloc_width = width;
  frame_alloc_height = height;
  untouched_frame_buffers = true;
  return true;
}
}  // namespace

int32_t set_image_size_raw(int32_t width, int32_t height) {
  width = std::clamp(width, kMinImageSide, kMaxFrameSide);
  height = std::clamp(height, kMinImageSide, kMaxFrameSide);
  int64_t w = 0, h = 0;
  needed_frame_size(width, height, &w, &h);
  if (!frame_size_fits(w, h)) {
    // The doubled buffers would exceed the largest frame: keep the previous size and its buffers.
    requester(kTooLargeForDoubling, "  OK  ", nullptr);
    return 0;
  }
  lacked_memory = false;
  // An unchanged size allocates too when the buffers are missing after an earlier failure.
  const bool buffers_fit = vidmem24.rows && vidmem8.rows && w == frame_alloc_width && h == frame_alloc_height;
  const bool replaced = !buffers_fit && replace_frame_buffers(static_cast<int32_t>(w), static_cast<int32_t>(h));
  // A size whose buffers cannot be had changes nothing: the previous size stays in force with its picture.
  if (!buffers_fit && !replaced) return 0;
  proj_width = proj_height = std::max(width, height);
  image_width = width;
  image_height = height;
  if (replaced) render_scale = std::max(image_width, image_height);
  centre_image_in_window();
  return 1;
}

int32_t reserve_frame_buffers(int32_t width, int32_t height, int32_t antialias, int32_t flare) {
  release_frame_buffer_reserve();
  width = std::clamp(width, kMinImageSide, kMaxFrameSide);
  height = std::clamp(height, kMinImageSide, kMaxFrameSide);
  int64_t w = width, h = height;
  if (antialias != 0) {
    w *= 2;
    h *= 2;
  } else if (flare != 0) {
    h *= 2;
  }
  // A size beyond the largest frame is refused when it is set, and the present buffers stay: none is needed.
  if (!frame_size_fits(w, h)) return 1;
  if (vidmem24.rows && vidmem8.rows && w == frame_alloc_width && h == frame_alloc_height) return 1;
  RowTable rows24 = nullptr, rows8 = nullptr;
  const char* failed = nullptr;
  if (!alloc_buffer_pair(static_cast<int32_t>(w), static_cast<int32_t>(h), &rows24, &rows8, &failed)) return 0;
  reserved24 = {rows24, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  reserved8 = {rows8, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return 1;
}

void release_frame_buffer_reserve() {
  free_buffer(reserved24);
  free_buffer(reserved8);
}

int32_t set_image_size(int32_t width, int32_t height) {
  const int32_t result = set_image_size_raw(width, height);
  render_scale = std::max(image_width, image_height);
  return result;
}

void change_image_size(int32_t width, int32_t height) {
  // Never taller than wide: the projection square takes its rows from the middle and its columns from the left.
  const int32_t h = std::min(height, width);
  if (width < kMinImageSide || h < kMinImageSide) {
    requester("Minimum allowable image size is 16x16.", "  OK  ", nullptr);
    return;
  }
  if (width > kMaxCommandImageSide || h > kMaxCommandImageSide) {
    requester("Maximum allowable image size is 4096x4096.", "  OK  ", nullptr);
    return;
  }
  const int32_t previous_width = image_width, previous_height = image_height;
  if (set_image_size(width, h) != 1) {
    memory_requester(kRevertingToPreviousSize, "  OK  ", nullptr);
    if (set_image_size(previous_width, previous_height) != 1) {
      memory_requester("Insufficient memory, reverting to 320x200.", "  OK  ", nullptr);
      if (set_image_size(320, 200) != 1) fatal_exit("Insufficient memory, exiting.");
    }
  }
  render_window_refresh(image_width, image_height, display_depth);
}

int32_t set_display_depth(int32_t bits) {
  int32_t result = 1;
  if (bits < 9) {
    display_depth = 8;
  } else if (display_is_hicolor()) {
    display_depth = 24;
  } else {
    display_depth = 8;
    result = 0;
  }
  render_window_refresh(image_width, image_height, display_depth);
  return result;
}
