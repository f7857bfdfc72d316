// Reading a PCX picture's preview through the file's own palette, without touching any palette.
#include "engine/files/pcx_preview.h"

#include <cstdio>
#include <vector>

#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/pcx_format.h"
#include "engine/files/preview_thumbnail.h"

namespace {
constexpr int32_t kLongestRun = 63;  // pixels one run code stands for at most

// Reads past one stored row of count pixels, decoding it as decode_pcx_row does (a missing byte reads as 255)
// without keeping the pixels.
void skip_pcx_row(FILE* stream, int32_t count) {
  int32_t produced = 0;
  while (produced < count) {
    int c = std::getc(stream);
    if (c == EOF) c = 0xFF;
    if (c < 0xC0) {
      ++produced;
      continue;
    }
    std::getc(stream);  // the run's value
    produced += c & 0x3F;
  }
}

ImageBuffer* read_preview(FILE* file, int32_t area_width, int32_t area_height) {
  int32_t width = 0, height = 0, row_bytes = 0;
  if (pcx_read_header(file, &width, &height, &row_bytes) != kPcxOk) return nullptr;
  // A file shorter than the smallest coding of its picture is refused before any row is read: decoding a file
  // cut far short would make every missing byte a run of 63 pixels, for as many rows as the header claims.
  if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
  const long size = std::ftell(file);
  if (size < kPcxHeaderSize || size - kPcxHeaderSize < int64_t{height} * pcx_least_row_bytes(row_bytes))
    return nullptr;
  uint8_t rgb[768];
  if (!pcx_read_palette(file, rgb)) grey_palette(rgb);
  PreviewBuilder preview;
  if (!preview.start(width, height, area_width, area_height)) return nullptr;
  if (std::fseek(file, kPcxHeaderSize, SEEK_SET) != 0) return nullptr;
  // One row: its kept pixels, then room for a stored row wider than the picture.
  std::vector<uint8_t> row(static_cast<size_t>(width) + static_cast<size_t>(row_bytes));
  const std::vector<int64_t>& rows = preview.rows();
  const std::vector<int64_t>& columns = preview.columns();
  std::vector<uint32_t> shown(columns.size());
  size_t next = 0;
  for (int64_t y = 0; next < rows.size(); ++y) {
    if (y != rows[next]) {
      skip_pcx_row(file, row_bytes);
      continue;
    }
    pcx_read_row(file, row.data(), width, row_bytes, row.data() + width);
    for (size_t i = 0; i < columns.size(); ++i) {
      const uint8_t* e = rgb + 3 * row[static_cast<size_t>(columns[i])];
      shown[i] = 0xFF000000u | (uint32_t{e[0]} << 16) | (uint32_t{e[1]} << 8) | e[2];
    }
    preview.put_row(y, shown.data());
    ++next;
  }
  return preview.take();
}
}  // namespace

int64_t pcx_least_row_bytes(int32_t row_bytes) {
  if (row_bytes <= 0) return 0;
  const int64_t rest = row_bytes % kLongestRun;
  return 2 * int64_t{row_bytes / kLongestRun} + (rest == 0 ? 0 : rest == 1 ? 1 : 2);
}

ImageBuffer* pcx_preview_image(const char* path, int32_t area_width, int32_t area_height) {
  const OpenFile file(path ? open_file_to_read(path) : nullptr);
  if (!file) return nullptr;
  return noting_memory(path, static_cast<ImageBuffer*>(nullptr),
                       [&] { return read_preview(file.get(), area_width, area_height); });
}
