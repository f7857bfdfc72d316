// Landscape file thumbnails: both formats' elevations read row by row, painted with a ramp of greens, browns and
// greys; a preview keeps only the samples it shows.
#include "engine/files/landscape_preview.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/byte_order.h"
#include "engine/files/file_failures.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/files/landscape_header.h"
#include "engine/files/landscape_row_codecs.h"
#include "engine/files/old_landscape_header.h"
#include "engine/files/preview_thumbnail.h"
#include "engine/core/grid.h"

namespace {
struct Rgb {
  int32_t r, g, b;
};
// The six ramp colours of the UI palette (entries 32, 39, 40, 47, 48 and 55).
constexpr Rgb kSegments[3][2] = {
    {{0, 64, 0}, {96, 160, 64}}, {{80, 32, 0}, {192, 144, 96}}, {{80, 80, 80}, {224, 224, 224}}};
constexpr int32_t kSegmentStart[3] = {0, 85, 170};
constexpr int32_t kSegmentLength[3] = {85, 85, 86};

bool size_ok(int32_t columns, int32_t rows) {
  return columns >= kMinGridSamples && rows >= kMinGridSamples && columns <= kMaxGridSamples &&
         rows <= kMaxGridSamples;
}

// The range the ramp spans: the highest sample, and the lowest of at least -32766 (samples without data, -32768,
// and -32767 do not lower it).
struct ElevationRange {
  int32_t highest = -32768, lowest = 32767;
  void take(int16_t sample) {
    highest = std::max<int32_t>(highest, sample);
    if (sample >= -32766) lowest = std::min<int32_t>(lowest, sample);
  }
  int32_t step() const { return std::max((highest - lowest) / 256 + 1, 1); }
  uint32_t colour(const uint32_t* ramp, int32_t step, int16_t sample) const {
    return ramp[std::clamp((sample - lowest) / step, 0, 255)];
  }
};

constexpr int32_t kLongestRepeat = 129;  // bytes one repeat packet of a packed row stands for at most

// The fewest bytes a stored row of columns samples takes: raw, 2 bytes a sample; packed, the 2-byte length and
// repeat packets of 2 bytes for the at least columns + 1 bytes of its elevation codes.
int64_t least_row_bytes(bool packed, int32_t columns) {
  if (!packed) return int64_t{columns} * 2;
  return 2 + 2 * ((int64_t{columns} + 1 + kLongestRepeat - 1) / kLongestRepeat);
}

// Reads rows of columns samples from start on, as the landscape loaders read them, into the preview of an area of
// area_width by area_height (0 by 0: the grid's own size). Every sample counts for the colour range; only the
// samples the preview shows are kept. Null when the file is too short for its rows, a row cannot be read whole or
// memory runs out.
ImageBuffer* rows_preview(LandscapeFileReader& r, uint64_t start, bool packed, int32_t columns, int32_t rows,
                          int32_t area_width, int32_t area_height) {
  if (!size_ok(columns, rows)) return nullptr;
  if (!r.section_fits(start, static_cast<uint64_t>(least_row_bytes(packed, columns)) * static_cast<uint64_t>(rows)) ||
      !r.seek(start))
    return nullptr;
  if (area_width <= 0 || area_height <= 0) area_width = columns, area_height = rows;
  PreviewBuilder preview;
  if (!preview.start(columns, rows, area_width, area_height)) return nullptr;
  // Picture row y shows grid row rows - 1 - y (the last grid row at the top).
  const std::vector<int64_t>& shown_rows = preview.rows();
  const std::vector<int64_t>& shown_columns = preview.columns();
  const size_t width = shown_columns.size();
  std::vector<int16_t> kept(shown_rows.size() * width);
  std::vector<uint8_t> bytes(kPackedRowMax * 2);
  std::vector<int16_t> samples(kRowMaxSamples);
  ElevationRange range;
  for (int32_t row = 0; row < rows; ++row) {
    if (!packed) {
      if (!r.read_at(-1, bytes.data(), static_cast<size_t>(columns) * 2)) return nullptr;
      for (int32_t i = 0; i < columns; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    } else {
      const int32_t n = r.read_packed_row(bytes.data(), static_cast<int32_t>(bytes.size()));
      if (n < 0 || delta_unpack16(bytes.data(), n, samples.data(), kRowMaxSamples) < columns) return nullptr;
    }
    for (int32_t i = 0; i < columns; ++i) range.take(samples[static_cast<size_t>(i)]);
    const int64_t y = rows - 1 - row;
    const auto at = std::lower_bound(shown_rows.begin(), shown_rows.end(), y);
    if (at == shown_rows.end() || *at != y) continue;
    int16_t* keep = kept.data() + static_cast<size_t>(at - shown_rows.begin()) * width;
    for (size_t i = 0; i < width; ++i) keep[i] = samples[static_cast<size_t>(shown_columns[i])];
  }
  uint32_t ramp[256];
  dem_preview_ramp(ramp);
  const int32_t step = range.step();
  std::vector<uint32_t> pixels(width);
  for (size_t k = 0; k < shown_rows.size(); ++k) {
    for (size_t i = 0; i < width; ++i) pixels[i] = range.colour(ramp, step, kept[k * width + i]);
    preview.put_row(shown_rows[k], pixels.data());
  }
  return preview.take();
}
}  // namespace

void dem_preview_ramp(uint32_t* ramp) {
  for (int32_t s = 0; s < 3; ++s) {
    const Rgb& a = kSegments[s][0];
    const Rgb& b = kSegments[s][1];
    const int32_t n = kSegmentLength[s];
    for (int32_t k = 0; k < n; ++k) {
      const uint32_t r = static_cast<uint32_t>(a.r + k * (b.r - a.r) / n);
      const uint32_t g = static_cast<uint32_t>(a.g + k * (b.g - a.g) / n);
      const uint32_t bl = static_cast<uint32_t>(a.b + k * (b.b - a.b) / n);
      ramp[kSegmentStart[s] + k] = r << 16 | g << 8 | bl;
    }
  }
}

void dem_preview_image(const int16_t* samples, ImageBuffer* image, int32_t width, int32_t height) {
  uint32_t ramp[256];
  dem_preview_ramp(ramp);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  ElevationRange range;
  for (size_t i = 0; i < count; ++i) range.take(samples[i]);
  const int32_t step = range.step();
  for (int32_t y = 0; y < height; ++y) {
    const int16_t* row = samples + static_cast<size_t>(height - 1 - y) * width;
    uint32_t* out = image->pixels + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) out[x] = range.colour(ramp, step, row[x]);
  }
}

namespace {
ImageBuffer* old_dem_preview(const char* path, int32_t area_width, int32_t area_height) {
  LandscapeFileReader r;
  uint8_t h[kOldHeaderSize];
  if (!r.open(path) || !r.read_at(0, h, sizeof h) || !header_has_magic(h, kOldMagic)) return nullptr;
  old_header_swap(h, true);
  int32_t columns = 258, rows = 258;
  if (get32(h + 132) & kOldHasSize) {
    columns = get_i32(h + 136) ? get_i32(h + 136) : 258;
    rows = get_i32(h + 140) ? get_i32(h + 140) : 258;
  }
  const bool packed = (get32(h + 128) & 1) != 0;
  return rows_preview(r, kOldHeaderSize, packed, columns, rows, area_width, area_height);
}

ImageBuffer* dl4_dem_preview(const char* path, int32_t area_width, int32_t area_height) {
  LandscapeFileReader r;
  uint8_t h[kDl4HeaderSize];
  if (!r.open(path) || !r.read_at(0, h, sizeof h) || !header_has_magic(h, kDl4Magic)) return nullptr;
  const uint32_t at = get32(h + dl4::kElevations);
  const int32_t columns = get_i32(h + dl4::kColumns), rows = get_i32(h + dl4::kRows);
  if (!at) return nullptr;
  const bool packed = (get32(h + dl4::kFlags) & 1) != 0;
  return rows_preview(r, at, packed, columns, rows, area_width, area_height);
}
}  // namespace

// Memory that a preview could not have gives no preview: nothing of the file is left open or held.
ImageBuffer* preview_old_dem(const char* path, int32_t area_width, int32_t area_height) {
  return noting_memory(path, static_cast<ImageBuffer*>(nullptr),
                       [&] { return old_dem_preview(path, area_width, area_height); });
}

ImageBuffer* preview_dl4_dem(const char* path, int32_t area_width, int32_t area_height) {
  return noting_memory(path, static_cast<ImageBuffer*>(nullptr),
                       [&] { return dl4_dem_preview(path, area_width, area_height); });
}
