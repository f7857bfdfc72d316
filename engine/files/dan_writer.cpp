// Frame-sequence file writer: header and 6-bit palette at creation, then every frame appended raw.
#include "engine/files/dan_writer.h"

#include <cstdio>
#include <cstring>

#include "engine/files/byte_order.h"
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
// Reads the header of the open file from its start; 0 when fewer than 256 bytes could be read (*magic then tells
// whether the bytes there begin with the magic text).
int32_t read_open_info(FILE* f, DanFileInfo* info, uint32_t* first = nullptr, uint32_t* stride = nullptr,
                       int64_t* size_out = nullptr, bool* magic = nullptr) {
  *info = DanFileInfo{};
  uint8_t h[kDanHeaderSize];
  if (std::fseek(f, 0, SEEK_SET) != 0) return 0;
  const size_t got = std::fread(h, 1, sizeof h, f);
  const int64_t size = open_file_size(f);
  if (magic) *magic = got >= sizeof kDanMagic && std::memcmp(h, kDanMagic, sizeof kDanMagic) == 0;
  if (got != sizeof h) return 0;
  info->valid = std::memcmp(h, kDanMagic, sizeof kDanMagic) == 0 ? 1 : 0;
  info->width = static_cast<int32_t>(get32(h + 24));
  info->height = static_cast<int32_t>(get32(h + 28));
  const uint32_t first_frame = get32(h + 12), frame_stride = get32(h + 16);
  if (first) *first = first_frame;
  if (stride) *stride = frame_stride;
  if (size_out) *size_out = size;
  // A stride of 0 or a first frame beyond the end leaves no frames to count.
  if (frame_stride != 0 && size > static_cast<int64_t>(first_frame)) {
    const uint64_t frames = static_cast<uint64_t>(size - static_cast<int64_t>(first_frame)) / frame_stride;
    info->frame_count = frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(frames);
  }
  return 1;
}

int32_t fit_of(FILE* f, int32_t width, int32_t height) {
  DanFileInfo info;
  uint32_t first = 0, stride = 0;
  int64_t size = 0;
  bool magic = false;
  if (!read_open_info(f, &info, &first, &stride, &size, &magic)) return magic ? kDanFileDamaged : kDanFileNotDanim;
  if (!info.valid) return kDanFileNotDanim;
  if (info.width != width || info.height != height) return kDanFileWrongSize;
  // Frames follow the header and palette back to back: any other length (a file cut short, or a frame written in
  // part) would put every later frame at the wrong place.
  const uint64_t frame = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (first != static_cast<uint32_t>(kDanFirstFrameOffset) || stride != frame || frame == 0 ||
      size < kDanFirstFrameOffset || static_cast<uint64_t>(size - kDanFirstFrameOffset) % frame != 0) {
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
  FILE* f = path ? open_file(path, "rb") : nullptr;
  if (!f) return 0;
  const int32_t r = read_open_info(f, info);
  std::fclose(f);
  return r;
}

int32_t dan_file_fit(const char* path, int32_t width, int32_t height) {
  if (!path || !file_exists(path)) return kDanFileMissing;
  FILE* f = open_file(path, "rb");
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
  const int64_t start = before == 0 ? kDanFirstFrameOffset : before;
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  bool ok = true;
  for (int32_t r = image_height - 1; ok && r >= 0; --r) {
    ok = std::fwrite(vidmem8_row(r), 1, static_cast<size_t>(image_width), f) == static_cast<size_t>(image_width);
  }
  if (ok && std::fflush(f) != 0) ok = false;
  if (!ok) {
    // No partial frame stays behind to shift every later frame; a file this frame started is empty again.
    std::clearerr(f);
    cut_open_file(f, before == 0 ? 0 : start);
    return 0;
  }
  return 1;
}

int32_t dan_append_frame(const char* path) {
  if (!path) return 0;
  if (!have_frame()) return 0;
  FILE* f = open_file(path, "r+b");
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
