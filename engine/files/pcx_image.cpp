// The 8-bit render image saved as and loaded from PCX files, and PCX palettes loaded alone.
#include "engine/files/pcx_image.h"

#include <cstdio>

#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/pcx_format.h"
#include "engine/host/host_block.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/image_palette.h"


namespace {
// Moves the 8-bit image between vidmem8 and PCX files, and can take a palette alone from such a
// file. Saving and loading both clip to the smaller of the render image and vidmem8. A load checks
// the header and gets its row memory before it changes anything on the screen side, then sets the
// palette, fills the rows and rebuilds vidmem24 from both. The public loaders wrap the private
// ones in noting_memory, with kPcxCannotRead as the failure result.
int32_t frame8_columns() { return image_width < vidmem8.width ? image_width : vidmem8.width; }
int32_t frame8_rows() { return image_height < vidmem8.height ? image_height : vidmem8.height; }

// Fits vidmem8 to PcxRowSource; the context is not needed. It must stay free of writes to shared
// data, as rows are asked for on several threads.
void vidmem8_source(void*, int32_t y, uint8_t* out, int32_t width) { vidmem8_get_row(0, width, y, out); }

// Rewrites vidmem24 over the image from vidmem8 and the display palette.
void rebuild_rgb_from_vidmem8() {
  if (!vidmem8.rows || !vidmem24.rows) return;
  const int32_t columns = frame8_columns() < vidmem24.width ? frame8_columns() : vidmem24.width;
  const int32_t rows = frame8_rows() < vidmem24.height ? frame8_rows() : vidmem24.height;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = vidmem8_row(y);
    uint32_t* out = vidmem24_row(y);
    for (int32_t x = 0; x < columns; ++x) {
      const PaletteEntry& e = display_palette[in[x]];
      // Packed as 0x00RRGGBB: red 18, green 52, blue 86 gives 0x00123456.
      out[x] = static_cast<uint32_t>(e.red) << 16 | static_cast<uint32_t>(e.green) << 8 | e.blue;
    }
  }
}
}  // namespace

void pcx_make_header() { pcx_fill_header(image_width, image_height); }

int32_t save_screen_pcx(const char* path) {
  if (!vidmem8.rows || frame8_columns() <= 0 || frame8_rows() <= 0) return 0;
  uint8_t rgb[768];
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = display_palette[i].red;
    rgb[3 * i + 1] = display_palette[i].green;
    rgb[3 * i + 2] = display_palette[i].blue;
  }
  return pcx_write_image(path, frame8_columns(), frame8_rows(), vidmem8_source, nullptr, rgb);
}

namespace {
int32_t load_to_screen(const char* path) {
  const OpenFile open(open_file_to_read(path));
  if (!open) return kPcxCannotRead;
  FILE* file = open.get();
  int32_t width = 0, height = 0, row_bytes = 0;
  int32_t result = pcx_read_header(file, &width, &height, &row_bytes);
  if (result != kPcxOk) note_pcx_refusal(path, result);
  if (result == kPcxOk && !vidmem8.rows) result = kPcxCannotRead;
  HostBlock<uint8_t> row_block;
  if (result == kPcxOk) {
    // The first half receives the finished row, the second is the scratch space for padded rows.
    // The header check gives row_bytes of at least the width, so the first half is large enough.
    row_block = HostBlock<uint8_t>(static_cast<size_t>(row_bytes) * 2);
    if (!row_block.ok()) {
      result = kPcxCannotRead;
      note_file_out_of_memory(path);
    }
  }
  if (result != kPcxOk) return result;
  uint8_t* row = row_block.get();
  uint8_t rgb[768];
  if (pcx_read_palette(file, rgb)) {
    PaletteEntry entries[256];
    // The file has three bytes an entry, so the spare byte is kept from the current palette. A
    // file without a palette block leaves the display palette as it is.
    for (int i = 0; i < 256; ++i) entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], display_palette[i].spare};
    set_palette(entries, 0, 256);
  }
  const int32_t rows = height < frame8_rows() ? height : frame8_rows();
  const int32_t columns = width < frame8_columns() ? width : frame8_columns();
  // Reading the palette left the stream near the end of the file; the rows start right after the
  // header.
  std::fseek(file, kPcxHeaderSize, SEEK_SET);
  for (int32_t y = 0; y < rows; ++y) {
    // The full stored row is decoded even when fewer columns are shown, to keep the stream at a
    // row boundary.
    pcx_read_row(file, row, width, row_bytes, row + row_bytes);
    vidmem8_put_row(0, columns, y, row);
  }
  // Comes after set_palette and the rows because it looks up each pixel in display_palette. It
  // covers the whole clipped image, including parts a smaller picture did not reach.
  rebuild_rgb_from_vidmem8();
  return kPcxOk;
}

// Writes to image_palette, not display_palette, and leaves the frame buffers alone. The header
// check still replaces pcx_header.
int32_t load_palette(const char* path) {
  const OpenFile open(open_file_to_read(path));
  if (!open) return kPcxCannotRead;
  FILE* file = open.get();
  const int32_t result = pcx_read_header(file, nullptr, nullptr, nullptr);
  if (result != kPcxOk) note_pcx_refusal(path, result);
  uint8_t rgb[768];
  if (result == kPcxOk && pcx_read_palette(file, rgb)) {
    for (int i = 0; i < 256; ++i) {
      image_palette[i].red = rgb[3 * i];
      image_palette[i].green = rgb[3 * i + 1];
      image_palette[i].blue = rgb[3 * i + 2];
    }
  }
  return result;
}
}  // namespace

int32_t load_pcx_to_screen(const char* path) {
  return noting_memory(path, static_cast<int32_t>(kPcxCannotRead), [&] { return load_to_screen(path); });
}

int32_t load_pcx_palette(const char* path) {
  return noting_memory(path, static_cast<int32_t>(kPcxCannotRead), [&] { return load_palette(path); });
}
