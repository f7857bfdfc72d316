// The render image saved as and loaded from BMP files.
#include "engine/files/bmp_image.h"

#include <cstdio>

#include "engine/files/bmp_format.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/frame_snapshot.h"
#include "engine/raster/frame_buffers.h"


namespace {
// The part of the render image the 32-bit frame buffer holds.
int32_t frame_columns() { return image_width < vidmem24.width ? image_width : vidmem24.width; }
int32_t frame_rows() { return image_height < vidmem24.height ? image_height : vidmem24.height; }
}  // namespace

int32_t bmp_save_render_image(const char* path) {
  if (!vidmem24.rows || frame_columns() <= 0 || frame_rows() <= 0) return 0;
  return bmp_write_rows(path, vidmem24.rows, frame_columns(), frame_rows());
}

namespace {
int32_t load_render_image(const char* path) {
  const OpenFile open(open_file_to_read(path));
  if (!open) return 0;
  FILE* file = open.get();
  BmpLayout layout;
  int32_t result = 0;
  if (bmp_read_layout(file, &layout) == kBmpOk) {
    // A short file leaves the frame as it was.
    result = load_keeping_frame(path, [&] {
      clear_vidmem24();
      const int32_t read = bmp_read_rows(file, layout, vidmem24.rows, frame_columns(), frame_rows());
      if (read == kBmpNoMemory) note_file_out_of_memory(path);
      else if (read != 1) note_file_failure(path, "It is cut short, or its pixels are damaged.");
      return read;
    });
  } else {
    // The header's fault as the reader names it; a header that is not all there is a file cut short.
    note_file_failure(path, bmp_last_error[0] ? bmp_last_error : "It is too short to be a BMP file: it ends inside "
                                                                 "its headers.");
  }
  return result == 1 ? 1 : 0;
}
}  // namespace

int32_t bmp_load_render_image(const char* path) {
  if (!vidmem24.rows) return 0;
  return noting_memory(path, 0, [&] { return load_render_image(path); });
}
