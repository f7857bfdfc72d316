// FLC animation writer: run-length coded whole frames, the palette in the first frame, header rewritten per append.
#include "engine/files/flc_writer.h"

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <ctime>

#include "engine/files/byte_order.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/host/file_handles.h"
#include "engine/host/host_block.h"
#include "engine/raster/frame_buffers.h"

namespace {

constexpr int32_t kMaxPacket = 127;

uint32_t now_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

bool have_frame() {
  return vidmem8.rows && image_width > 0 && image_height > 0 && image_width <= vidmem8.width &&
         image_height <= vidmem8.height;
}

void fill_new_header(uint8_t* h, int32_t frames_per_second) {
  std::memset(h, 0, kFlcHeaderSize);
  put16(h + 4, kFlcMagic);
  put16(h + 8, static_cast<uint32_t>(image_width));
  put16(h + 10, static_cast<uint32_t>(image_height));
  put16(h + 12, 8);
  put32(h + 16, flc_speed_for_rate(frames_per_second));
  const uint32_t now = now_seconds();
  put32(h + 22, now);
  put32(h + 30, now);
  put16(h + 38, 1);
  put16(h + 40, 1);
  put32(h + 80, kFlcHeaderSize);
  put32(h + 84, kFlcHeaderSize);
}

size_t frame_with_chunks(uint8_t* out, bool with_colors) {
  size_t n = 16;
  uint16_t chunks = 1;
  if (with_colors) {
    n += flc_color_chunk(out + n);
    chunks = 2;
  }
  n += flc_brun_chunk(out + n);
  std::memset(out, 0, 16);
  put32(out, static_cast<uint32_t>(n));
  put16(out + 4, kFlcFrameMagic);
  put16(out + 6, chunks);
  return n;
}

bool write_at(FILE* f, long offset, const uint8_t* data, size_t n) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, n, f) == n;
}

long file_size(FILE* f) { return static_cast<long>(open_file_size(f)); }

// Cuts the file back to size, dropping a frame that was written only in part.
void cut_back(FILE* f, long size) { cut_open_file(f, size); }

}  // namespace

uint32_t flc_speed_for_rate(int32_t frames_per_second) {
  if (frames_per_second < 1) frames_per_second = 1;
  return static_cast<uint32_t>(1000.0 / frames_per_second + 0.5);
}

int32_t flc_run_length(const uint8_t* row, int32_t p, int32_t m) {
  int32_t n = 1;
  while (n < m && row[p + n] == row[p]) ++n;
  return n;
}

int32_t flc_literal_length(const uint8_t* row, int32_t p, int32_t m) {
  for (int32_t k = 1; k < m - 2; ++k) {
    if (row[p + k] == row[p + k + 1] && row[p + k] == row[p + k + 2]) return k;
  }
  return m;
}

int32_t flc_brun_packet(const uint8_t* row, int32_t p, int32_t r) {
  const int32_t m = r < kMaxPacket ? r : kMaxPacket;
  if (m < 3) return -m;
  if (row[p] == row[p + 1] && row[p] == row[p + 2]) return flc_run_length(row, p, m);
  return -flc_literal_length(row, p, m);
}

size_t flc_encode_brun_row(const uint8_t* row, int32_t width, uint8_t* out) {
  size_t n = 1;
  uint32_t packets = 0;
  for (int32_t p = 0; p < width;) {
    const int32_t packet = flc_brun_packet(row, p, width - p);
    if (packet > 0) {
      out[n++] = static_cast<uint8_t>(packet);
      out[n++] = row[p];
      p += packet;
    } else {
      out[n++] = static_cast<uint8_t>(packet);  // the signed byte -length
      std::memcpy(out + n, row + p, static_cast<size_t>(-packet));
      n += static_cast<size_t>(-packet);
      p -= packet;
    }
    ++packets;
  }
  out[0] = static_cast<uint8_t>(packets & 0xFF);
  return n;
}

size_t flc_max_row_size(int32_t width) {
  if (width < 0) width = 0;
  // Every packet carries one count byte; a literal packet of at most 127 bytes is the worst case.
  return 1 + static_cast<size_t>(width) + (static_cast<size_t>(width) + kMaxPacket - 1) / kMaxPacket;
}

size_t flc_color_chunk(uint8_t* out) {
  put32(out, kFlcColorChunkSize);
  put16(out + 4, 4);
  put16(out + 6, 1);
  out[8] = 0;
  out[9] = 0;  // 0 colours to set means all 256
  PaletteEntry entries[256];
  get_palette(entries, 0, 256);
  for (int32_t i = 0; i < 256; ++i) {
    out[10 + i * 3] = entries[i].red;
    out[11 + i * 3] = entries[i].green;
    out[12 + i * 3] = entries[i].blue;
  }
  return kFlcColorChunkSize;
}

size_t flc_brun_chunk(uint8_t* out) {
  size_t n = 6;
  for (int32_t y = 0; y < image_height; ++y) n += flc_encode_brun_row(vidmem8_row(y), image_width, out + n);
  if (n & 1) out[n++] = 0;
  put32(out, static_cast<uint32_t>(n));
  put16(out + 4, 15);
  return n;
}

size_t flc_first_frame(uint8_t* out) { return frame_with_chunks(out, true); }
size_t flc_next_frame(uint8_t* out) { return frame_with_chunks(out, false); }

size_t flc_max_frame_size() {
  return 16 + kFlcColorChunkSize + 6 + static_cast<size_t>(image_height > 0 ? image_height : 0) *
                                             flc_max_row_size(image_width) + 1;
}

int32_t flc_read_header(const char* path, uint8_t* header) {
  FILE* f = path ? open_file_to_read(path) : nullptr;
  if (!f) return 0;
  const size_t got = std::fread(header, 1, kFlcHeaderSize, f);
  std::fclose(f);
  return got == static_cast<size_t>(kFlcHeaderSize) ? 1 : 0;
}

namespace {
constexpr int32_t kFrameHeaderSize = 16;
constexpr int32_t kChunkHeaderSize = 6;

// What the open file is to frames of width by height (its header into header when it fits), from its header and
// length: the size the header states is the file's length (frames follow the header back to back, and this writer
// cuts a file back to its whole frames after any failure), and the frame count is not full.
int32_t fit_of(FILE* f, int32_t width, int32_t height, int32_t* file_width, int32_t* file_height, uint8_t* header) {
  *file_width = *file_height = 0;
  if (std::fseek(f, 0, SEEK_SET) != 0) return kFlcFileNotFlc;
  const size_t got = std::fread(header, 1, kFlcHeaderSize, f);
  if (got < 6 || get16(header + 4) != kFlcMagic) return kFlcFileNotFlc;
  if (got != static_cast<size_t>(kFlcHeaderSize)) return kFlcFileDamaged;
  *file_width = static_cast<int32_t>(get16(header + 8));
  *file_height = static_cast<int32_t>(get16(header + 10));
  if (*file_width != width || *file_height != height) return kFlcFileWrongSize;
  const int64_t size = static_cast<int64_t>(get32(header)), actual = open_file_size(f);
  if (size < kFlcHeaderSize || size != actual || get16(header + 6) == 0xFFFF) return kFlcFileDamaged;
  return kFlcFileFits;
}

bool read_at(FILE* f, int64_t offset, uint8_t* out, size_t n) {
  return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// Whether the file after its header is whole frames, as many as the header says: each frame a frame header (its size,
// the frame magic, its chunk count) whose chunks (each its size and type) fill it exactly, the frames filling the file
// to its length. Bytes after the last frame, or a frame cut short, would put every frame added later where no player
// finds it.
bool frames_whole(FILE* f, int64_t length, uint32_t frames) {
  int64_t at = kFlcHeaderSize;
  uint32_t count = 0;
  while (at < length) {
    uint8_t h[kFrameHeaderSize];
    if (count >= frames || !read_at(f, at, h, sizeof h) || get16(h + 4) != kFlcFrameMagic) return false;
    const int64_t size = get32(h), end = at + size;
    if (size < kFrameHeaderSize || size > length - at) return false;
    int64_t chunk = at + kFrameHeaderSize;
    for (uint32_t c = get16(h + 6); c > 0; --c) {
      uint8_t ch[kChunkHeaderSize];
      if (end - chunk < kChunkHeaderSize || !read_at(f, chunk, ch, sizeof ch)) return false;
      const int64_t chunk_size = get32(ch);
      if (chunk_size < kChunkHeaderSize || chunk_size > end - chunk) return false;
      chunk += chunk_size;
    }
    if (chunk != end) return false;
    at = end;
    ++count;
  }
  return count == frames;
}

// fit_of, with the frames walked when the header fits.
int32_t whole_fit_of(FILE* f, int32_t width, int32_t height, int32_t* file_width, int32_t* file_height) {
  uint8_t header[kFlcHeaderSize];
  const int32_t fit = fit_of(f, width, height, file_width, file_height, header);
  if (fit == kFlcFileFits && !frames_whole(f, static_cast<int64_t>(get32(header)), get16(header + 6))) {
    return kFlcFileDamaged;
  }
  return fit;
}
}  // namespace

int32_t flc_file_fit(const char* path, int32_t width, int32_t height, int32_t* file_width, int32_t* file_height) {
  *file_width = *file_height = 0;
  if (!path || !file_exists(path)) return kFlcFileMissing;
  // A pipe or a device is never read: frames written to it make a new file.
  if (only_written_to(path)) return kFlcFileMissing;
  FILE* f = open_file_to_read(path);
  if (!f) return kFlcFileNotFlc;
  const int32_t fit = whole_fit_of(f, width, height, file_width, file_height);
  std::fclose(f);
  if (fit == kFlcFileNotFlc) note_file_failure(path, "It is not an FLC animation.");
  return fit;
}

int32_t flc_append_frame_to(FILE* f, int32_t frames_per_second) {
  if (!f || !have_frame()) return 0;
  // The frame sizes are 16-bit header fields.
  if (image_width > 0xFFFF || image_height > 0xFFFF) return 0;
  const HostBlock<uint8_t> frame(flc_max_frame_size());
  if (!frame.ok()) {
    errno = ENOMEM;  // why, for the caller's message
    return 0;
  }
  uint8_t header[kFlcHeaderSize];
  const int64_t actual = open_file_size(f);
  if (actual < 0) return 0;
  const bool created = actual == 0;
  long size = kFlcHeaderSize;
  size_t frame_size = 0;
  if (!created) {
    int32_t width = 0, height = 0;
    if (fit_of(f, image_width, image_height, &width, &height, header) != kFlcFileFits) return 0;
    size = static_cast<long>(get32(header));
    frame_size = flc_next_frame(frame.data());
  } else {
    fill_new_header(header, frames_per_second);
    if (!write_at(f, 0, header, kFlcHeaderSize)) {
      std::clearerr(f);
      cut_back(f, 0);
      return 0;
    }
    frame_size = flc_first_frame(frame.data());
  }
  const uint64_t new_size = static_cast<uint64_t>(size) + frame_size;
  if (new_size > 0xFFFFFFFFull || !write_at(f, size, frame.data(), frame_size) || std::fflush(f) != 0) {
    std::clearerr(f);
    cut_back(f, created ? 0 : size);
    return 0;
  }
  put32(header, static_cast<uint32_t>(new_size));
  put16(header + 6, get16(header + 6) + 1u);
  put16(header + 14, 0);
  put32(header + 30, now_seconds());
  put32(header + 80, kFlcHeaderSize);
  put32(header + 84, kFlcHeaderSize);
  if (!write_at(f, 0, header, kFlcHeaderSize) || std::fflush(f) != 0) {
    // The frame goes again: the file is what it was, its header and its length agreeing.
    std::clearerr(f);
    cut_back(f, created ? 0 : size);
    return 0;
  }
  if (file_size(f) > static_cast<long>(new_size)) cut_back(f, static_cast<long>(new_size));
  return 1;
}

namespace {
int32_t append_frame(const char* path, int32_t frames_per_second) {
  FILE* f = open_file_to_update(path);
  bool created = false;
  if (!f) {
    if (file_exists(path)) return 0;
    make_path_dirs(path);
    f = open_file(path, "w+b");
    if (!f) return 0;
    created = true;
  } else {
    // Frames go only after whole frames of their own size; an empty file is no animation to continue either.
    int32_t width = 0, height = 0;
    if (file_size(f) == 0 || whole_fit_of(f, image_width, image_height, &width, &height) != kFlcFileFits) {
      std::fclose(f);
      return 0;
    }
  }
  errno = 0;
  const int32_t r = flc_append_frame_to(f, frames_per_second);
  const int error_number = errno;
  const bool closed = std::fclose(f) == 0;
  if (created && r != 1) remove_file(path);
  if (r != 1 && error_number == ENOMEM) note_file_out_of_memory(path);
  return r == 1 && closed ? 1 : 0;
}
}  // namespace

int32_t flc_append_frame(const char* path, int32_t frames_per_second) {
  if (!path || !have_frame()) return 0;
  return noting_memory(path, 0, [&] { return append_frame(path, frames_per_second); });
}
