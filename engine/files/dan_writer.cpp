// Frame-sequence file writer: header and 6-bit palette at creation, then every frame appended raw.
#include "engine/files/dan_writer.h"

#include <cstdio>
#include <cstring>

#include "engine/files/byte_order.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/host/file_handles.h"
#include "engine/raster/frame_buffers.h"

void dan_fill_header(uint8_t* h, int32_t width, int32_t height) {
  std::memset(h, 0, kDanHeaderSize);
  std::memcpy(h, kDanMagic, sizeof kDanMagic);
  const uint32_t frame = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  put32(h + 8, frame);
  put32(h + 12, kDanFirstFrameOffset);
  put32(h + 16, frame);
  put32(h + 20, 256);
  put32(h + 24, static_cast<uint32_t>(width));
  put32(h + 28, static_cast<uint32_t>(height));
  put32(h + 32, 1);
  put32(h + 36, 0);
}

void dan_fill_palette(uint8_t* palette) {
  PaletteEntry entries[256];
  get_palette(entries, 0, 256);
  for (int32_t i = 0; i < 256; ++i) {
    palette[i * 3] = entries[i].red >> 2;
    palette[i * 3 + 1] = entries[i].green >> 2;
    palette[i * 3 + 2] = entries[i].blue >> 2;
  }
}

namespace {
// What the header of an open file says, with the file's length.
struct OpenHeader {
  DanFileInfo info{};         // as dan_read_info gives it (all zero unless the header is whole)
  bool whole = false;         // all 256 header bytes could be read
  bool magic = false;         // the bytes read begin with the magic text
  uint32_t first_frame = 0;   // where the header says the first frame starts
  uint32_t frame_stride = 0;  // and how far apart the frames lie
  int64_t size = 0;           // the file's length
};

// Reads the header of the open file from its start.
OpenHeader read_open_header(FILE* f) {
  OpenHeader o;
  uint8_t h[kDanHeaderSize];
  if (std::fseek(f, 0, SEEK_SET) != 0) return o;
  const size_t got = std::fread(h, 1, sizeof h, f);
  o.size = open_file_size(f);
  o.magic = got >= sizeof kDanMagic && std::memcmp(h, kDanMagic, sizeof kDanMagic) == 0;
  o.whole = got == sizeof h;
  if (!o.whole) return o;
  o.info.valid = o.magic ? 1 : 0;
  o.info.width = static_cast<int32_t>(get32(h + 24));
  o.info.height = static_cast<int32_t>(get32(h + 28));
  o.first_frame = get32(h + 12);
  o.frame_stride = get32(h + 16);
  // A stride of 0 or a first frame beyond the end leaves no frames to count.
  if (o.frame_stride != 0 && o.size > static_cast<int64_t>(o.first_frame)) {
    const uint64_t frames = static_cast<uint64_t>(o.size - static_cast<int64_t>(o.first_frame)) / o.frame_stride;
    o.info.frame_count = frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(frames);
  }
  return o;
}

int32_t fit_of(FILE* f, int32_t width, int32_t height) {
  const OpenHeader o = read_open_header(f);
  if (!o.whole) return o.magic ? kDanFileDamaged : kDanFileNotDanim;
  if (!o.info.valid) return kDanFileNotDanim;
  if (o.info.width != width || o.info.height != height) return kDanFileWrongSize;
  // Frames follow the header and palette back to back: any other length (a file cut short, or a frame written in
  // part) would put every later frame at the wrong place.
  const uint64_t frame = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (o.first_frame != static_cast<uint32_t>(kDanFirstFrameOffset) || o.frame_stride != frame || frame == 0 ||
      o.size < kDanFirstFrameOffset || static_cast<uint64_t>(o.size - kDanFirstFrameOffset) % frame != 0) {
    return kDanFileDamaged;
  }
  return kDanFileFits;
}

// Writes the header and palette of a new file at its start.
bool start_file(FILE* f) {
  uint8_t header[kDanHeaderSize];
  uint8_t palette[kDanFirstFrameOffset - kDanHeaderSize];
  dan_fill_header(header, image_width, image_height);
  dan_fill_palette(palette);
  return std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, f) == sizeof header &&
         std::fwrite(palette, 1, sizeof palette, f) == sizeof palette && std::fflush(f) == 0;
}

bool have_frame() {
  return vidmem8.rows && image_width > 0 && image_height > 0 && image_width <= vidmem8.width &&
         image_height <= vidmem8.height;
}
}  // namespace

int32_t dan_read_info(const char* path, DanFileInfo* info) {
  *info = DanFileInfo{};
  FILE* f = path ? open_file_to_read(path) : nullptr;
  if (!f) return 0;
  const OpenHeader o = read_open_header(f);
  std::fclose(f);
  *info = o.info;
  return o.whole ? 1 : 0;
}

int32_t dan_file_fit(const char* path, int32_t width, int32_t height) {
  if (!path || !file_exists(path)) return kDanFileMissing;
  // A pipe or a device is never read: frames written to it make a new file.
  if (only_written_to(path)) return kDanFileMissing;
  FILE* f = open_file_to_read(path);
  if (!f) return kDanFileNotDanim;
  const int32_t fit = fit_of(f, width, height);
  std::fclose(f);
  return fit;
}

int32_t dan_append_frame_to(FILE* f) {
  if (!f || !have_frame()) return 0;
  const int64_t before = open_file_size(f);
  if (before < 0) return 0;
  if (before == 0) {
    if (!start_file(f)) {
      cut_open_file(f, 0);
      return 0;
    }
  } else if (fit_of(f, image_width, image_height) != kDanFileFits) {
    // Frames go only after frames of their own kind and size; an existing file is never truncated.
    return 0;
  }
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  bool ok = true;
  for (int32_t r = image_height - 1; ok && r >= 0; --r) {
    ok = std::fwrite(vidmem8_row(r), 1, static_cast<size_t>(image_width), f) == static_cast<size_t>(image_width);
  }
  if (ok && std::fflush(f) != 0) ok = false;
  if (!ok) {
    // No partial frame stays behind to shift every later frame; a file this frame started is empty again.
    std::clearerr(f);
    cut_open_file(f, before);
    return 0;
  }
  return 1;
}

namespace {
int32_t append_frame(const char* path) {
  FILE* f = open_file_to_update(path);
  bool created = false;
  if (f && open_file_size(f) == 0) {
    // An empty file is no frame-sequence file to continue.
    std::fclose(f);
    return 0;
  }
  if (!f && !file_exists(path)) {
    make_path_dirs(path);
    f = open_file(path, "w+b");
    if (f) {
      set_file_owner_writable(f);
      created = true;
    }
  }
  if (!f) return 0;
  const int32_t r = dan_append_frame_to(f);
  const bool closed = std::fclose(f) == 0;
  // A new file whose header or first frame could not be written is not left behind.
  if (created && r != 1) remove_file(path);
  return r == 1 && closed ? 1 : 0;
}
}  // namespace

int32_t dan_append_frame(const char* path) {
  if (!path || !have_frame()) return 0;
  return noting_memory(path, 0, [&] { return append_frame(path); });
}
