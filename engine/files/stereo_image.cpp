// Stereo pairs composed into the 32-bit frame from two Targa pictures.
#include "engine/files/stereo_image.h"

#include <cstring>
#include <string>

#include "engine/core/text.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_messages.h"
#include "engine/files/frame_snapshot.h"
#include "engine/files/targa.h"
#include "engine/host/host.h"
#include "engine/files/file_requester.h"
#include "engine/ui/pointer.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"
#include "engine/raster/frame_buffers.h"

namespace {
// The part of the picture that is both inside the image and inside the frame buffer: the smaller
// of the two widths here, of the two heights below. Loops bounded by these stay within the frame's
// rows and columns.
int32_t frame_columns() { return image_width < vidmem24.width ? image_width : vidmem24.width; }
int32_t frame_rows() { return image_height < vidmem24.height ? image_height : vidmem24.height; }

// Weighted sum of red, green and blue. The weights add up to 128, so the shift by 7 divides them
// out and 64 rounds to nearest: white gives 32704 >> 7 = 255, pure red 9754 >> 7 = 76. The result
// always fits a byte; the top byte of p is ignored.
uint32_t grey_of(uint32_t p) {
  return (38 * ((p >> 16) & 0xFF) + 76 * ((p >> 8) & 0xFF) + 14 * (p & 0xFF) + 64) >> 7;
}

// Null for a size of zero or less, or above 2^34 bytes, so callers treat an unusable size like a
// failed allocation.
void* take(int64_t bytes) {
  if (bytes <= 0 || bytes > (int64_t{1} << 34)) return nullptr;
  return host().alloc_zeroed(static_cast<size_t>(bytes));
}

int32_t out_of_memory() {
  memory_requester(kStereoNoMemory, "  OK  ", nullptr);
  return 0;
}

// Clears the frame and loads a picture opaque; its header's size into width and height.
int32_t load_half(const char* path, int32_t* width, int32_t* height) {
  // Cleared first, so that a picture smaller than the frame has no pixels of the previous one
  // around it.
  clear_vidmem24();
  const int32_t result = targa_load_into_frame(path, kTargaOpaque);
  *width = targa_header.width;
  *height = targa_header.height;
  return result;
}

// Two pictures of different sizes: the pair fails as a file that cannot be used does, naming both pictures whole
// with their sizes; 0.
int32_t sizes_differ(const char* left, int32_t lw, int32_t lh, const char* right, int32_t rw, int32_t rh) {
  // The message is filed under the right picture, so "this one" in the text means the right one.
  const std::string why = std::string(kStereoSizesDiffer) + "\nThe left picture \"" +
                          visible_text(path_for_message(left)) + "\" is " + std::to_string(lw) + " by " +
                          std::to_string(lh) + " pixels, this one " + std::to_string(rw) + " by " +
                          std::to_string(rh) + ".";
  return msg_error_reading_because(right, why.c_str());
}

// 1 with the chosen path, -1 when none was chosen. The path is copied out because both questions
// share targa_path.
int32_t ask_half(const char* title, char* path_out, size_t path_size) {
  if (file_requester(title, stereo_dir_default, stereo_dir, targa_name, "*.TGA", targa_path, 0) != 1) return -1;
  copy_text(path_out, targa_path, path_size);
  return 1;
}
}  // namespace

// Both paths are asked for before anything is loaded, so a cancelled question returns -1 with the
// frame untouched.
int32_t load_stereo_dialog() {
  char left[256], right[256];
  if (ask_half("Left Image", left, sizeof left) != 1) return -1;
  if (ask_half("Right Image", right, sizeof right) != 1) return -1;
  return stereo_compose_anaglyph(left, right);
}

// The left picture's grey becomes red, the right one's green and blue. 1 when composed; any other
// result puts the old frame back.
int32_t stereo_compose_anaglyph(const char* left_path, const char* right_path) {
  if (!vidmem24.rows) return 0;
  status_show_landscape_name();
  const int32_t w = frame_columns(), h = frame_rows();
  auto grey = static_cast<uint8_t*>(take(int64_t{w} * h));
  if (!grey) return out_of_memory();
  cursor_wait();
  // A pair that cannot be composed leaves the frame as it was and says which picture failed.
  FrameSnapshot before;
  // Must come before the first load_half, which clears the frame.
  if (!before.take()) {
    host().free_block(grey);
    cursor_arrow();
    return out_of_memory();
  }
  int32_t lw = 0, lh = 0, rw = 0, rh = 0;
  int32_t result = load_half(left_path, &lw, &lh);
  const char* failed = result == 1 ? nullptr : left_path;
  // The left picture is reduced to grey now, since loading the right one overwrites it in the
  // frame.
  if (result == 1) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) grey[int64_t{y} * w + x] = static_cast<uint8_t>(grey_of(vidmem24_row(y)[x]));
    result = load_half(right_path, &rw, &rh);
    if (result != 1) failed = right_path;
  }
  if (failed) {
    cursor_arrow();
    msg_error_reading(failed);
  }
  if (result == 1 && (lw != rw || lh != rh)) {
    cursor_arrow();
    result = sizes_differ(left_path, lw, lh, right_path, rw, rh);
  }
  if (result == 1) {
    for (int32_t y = 0; y < h; ++y) {
      uint32_t* row = vidmem24_row(y);
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t r = grey[int64_t{y} * w + x], gb = grey_of(row[x]);
        // Left grey 76 and right grey 255 give 0x4CFFFF.
        row[x] = r << 16 | gb << 8 | gb;
      }
    }
  }
  if (result != 1) before.restore();
  before.release();
  host().free_block(grey);
  cursor_arrow();
  return result;
}

int32_t stereo_compose_cyberscope() {
  if (!vidmem24.rows) return 0;
  const int32_t W = frame_columns(), H = frame_rows();
  // These limits keep r0 and c0 from going negative: a width of 640 takes heights from 320 to 640.
  if (H > W || H < W / 2) {
    requester(kStereoCyberscopeShape, "  OK  ", nullptr);
    return 0;
  }
  // For 640 by 480: half 320, r0 80, c0 80, so the block is rows 80 to 399 and columns 80 to 559.
  const int32_t half = W / 2, r0 = (H - half) / 2, c0 = (W - H) / 2;
  char left_path[256], path[256];
  if (ask_half("Left Image", left_path, sizeof left_path) != 1) return -1;
  show_status("Load Targa");
  cursor_wait();
  int32_t lw = 0, lh = 0, rw = 0, rh = 0;
  int32_t result = load_half(left_path, &lw, &lh);
  cursor_arrow();
  status_show_landscape_name();
  // A picture that cannot be read is named, as the red/blue pair names it.
  if (result != 1) msg_error_reading(left_path);
  auto left = static_cast<uint32_t*>(take(int64_t{H} * half * 4));
  auto right = left ? static_cast<uint32_t*>(take(int64_t{H} * half * 4)) : nullptr;
  if (!left || !right) {
    host().free_block(left);
    return out_of_memory();
  }
  // The left block is saved before the right picture is loaded over it.
  if (result == 1) {
    // The central half-by-H block turned a quarter turn: its right edge becomes the top.
    for (int32_t r = 0; r < H; ++r)
      for (int32_t c = 0; c < half; ++c) left[int64_t{r} * half + c] = vidmem24_row(r0 + c)[c0 + H - 1 - r];
    if (ask_half("Right Image", path, sizeof path) != 1) {
      result = -1;
    } else {
      show_status("Load Targa");
      cursor_wait();
      result = load_half(path, &rw, &rh);
      cursor_arrow();
      status_show_landscape_name();
      if (result != 1) msg_error_reading(path);
      if (result == 1 && (lw != rw || lh != rh)) result = sizes_differ(left_path, lw, lh, path, rw, rh);
    }
  }
  // The right block is turned into its own buffer before any row is written, because the rows
  // written below include those it is read from.
  if (result == 1) {
    // The same block of the right picture turned the other way.
    for (int32_t r = 0; r < H; ++r)
      for (int32_t c = 0; c < half; ++c) right[int64_t{r} * half + c] = vidmem24_row(r0 + half - 1 - c)[c0 + r];
    for (int32_t y = 0; y < H; ++y) {
      uint32_t* row = vidmem24_row(y);
      std::memcpy(row, left + int64_t{y} * half, static_cast<size_t>(half) * 4);
      std::memcpy(row + half, right + int64_t{y} * half, static_cast<size_t>(half) * 4);
      // A black band over the seam, scaled to the width: 640 gives d = 16 and columns 303 to 336.
      // Below 40 columns d is 0 and two columns are still blackened.
      const int32_t d = W * 16 / 640;
      for (int32_t x = half - d - 1; x <= half + d; ++x)
        if (x >= 0 && x < W) row[x] = 0;
    }
  }
  host().free_block(left);
  host().free_block(right);
  return result;
}
