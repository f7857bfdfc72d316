// BMP header, row packing and the row reader and writer shared by the BMP commands and previews.
#include "engine/files/bmp_format.h"
#include "engine/files/byte_order.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/preview_thumbnail.h"
#include "engine/files/safe_write.h"
#include "engine/host/host_block.h"

// Reads, writes and previews BMP pictures. Reading starts with bmp_read_layout, which checks the
// header and reduces it to a BmpLayout; bmp_read_rows or the preview code then finds and converts
// the pixels from that layout alone. Writing goes from bmp_make_header through bmp_pack_row to a
// SafeWrite. In memory a pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15 and
// blue in 0 to 7, and row 0 is the top. Reading a layout and making a header both overwrite the
// shared bmp_header, so its values must be used before the next such call.
BmpHeader bmp_header;
// Emptied at the start of each layout read and set by fail. It stays empty for plain read errors,
// which lets a caller tell them from files that need an explanation.
const char* bmp_last_error = "";

namespace {
// The shift of an 8-bit-wide channel mask, or -1 when the mask is not 8 contiguous bits.
int32_t mask_shift(uint32_t mask) {
  // The eight bits need not start on a byte: 0x00FF0000 gives 16 and 0x7F800 gives 11. A 5-bit
  // mask such as 0x7C00 matches no shift and gives -1. Past 24 the mask would no longer fit in 32
  // bits.
  for (int32_t s = 0; s <= 24; ++s)
    if (mask == (0xFFu << s)) return s;
  return -1;
}

int32_t fail(int32_t code, const char* message) {
  bmp_last_error = message;
  return code;
}
}  // namespace

uint32_t bmp_padded_row_size(int32_t width) {
  // Rounds three bytes per pixel up to a multiple of 4: width 5 needs 15 bytes and gets 16. The
  // sum is taken in 64 bits and capped, so a huge width cannot wrap to a small row size; the
  // capped value makes bmp_make_header refuse the picture.
  const uint64_t bytes = (static_cast<uint64_t>(width > 0 ? width : 0) * 3u + 3u) / 4u * 4u;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

void bmp_header_to_bytes(const BmpHeader& h, uint8_t out[kBmpHeaderSize]) {
  // Fields are stored one by one at fixed offsets because the 32-bit ones start at offset 2, where
  // a plain copy of the struct could bring in alignment padding.
  std::memset(out, 0, kBmpHeaderSize);
  out[0] = static_cast<uint8_t>(h.magic[0]);
  out[1] = static_cast<uint8_t>(h.magic[1]);
  put32(out + 2, h.file_size);
  put16(out + 6, h.reserved1);
  put16(out + 8, h.reserved2);
  put32(out + 10, h.data_offset);
  put32(out + 14, h.info_size);
  put32(out + 18, static_cast<uint32_t>(h.width));
  put32(out + 22, static_cast<uint32_t>(h.height));
  put16(out + 26, h.planes);
  put16(out + 28, h.bits);
  put32(out + 30, h.compression);
  put32(out + 34, h.image_size);
  put32(out + 38, h.x_resolution);
  put32(out + 42, h.y_resolution);
  put32(out + 46, h.colors_used);
  put32(out + 50, h.colors_important);
}

void bmp_header_from_bytes(const uint8_t in[kBmpHeaderSize], BmpHeader* h) {
  h->magic[0] = static_cast<char>(in[0]);
  h->magic[1] = static_cast<char>(in[1]);
  h->file_size = get32(in + 2);
  h->reserved1 = get16(in + 6);
  h->reserved2 = get16(in + 8);
  h->data_offset = get32(in + 10);
  h->info_size = get32(in + 14);
  // Width and height are signed, since a negative height marks a file stored top row first. No
  // value is judged here; bmp_read_layout does that.
  h->width = static_cast<int32_t>(get32(in + 18));
  h->height = static_cast<int32_t>(get32(in + 22));
  h->planes = get16(in + 26);
  h->bits = get16(in + 28);
  h->compression = get32(in + 30);
  h->image_size = get32(in + 34);
  h->x_resolution = get32(in + 38);
  h->y_resolution = get32(in + 42);
  h->colors_used = get32(in + 46);
  h->colors_important = get32(in + 50);
}

int32_t bmp_make_header(int32_t width, int32_t height) {
  // Computed in 64 bits so that the limit of the 32-bit size field can be tested: 5 by 2 pixels
  // give 54 + 16 * 2 = 86. The header is filled in even when the result is 0, with a size that may
  // be cut off, so callers must check the result before using it.
  const uint64_t size = 54u + static_cast<uint64_t>(bmp_padded_row_size(width)) * static_cast<uint64_t>(height);
  std::memset(&bmp_header, 0, sizeof bmp_header);
  bmp_header.magic[0] = 'B';
  bmp_header.magic[1] = 'M';
  bmp_header.file_size = static_cast<uint32_t>(size);
  bmp_header.data_offset = 54;
  bmp_header.info_size = 40;
  bmp_header.width = width;
  bmp_header.height = height;
  bmp_header.planes = 1;
  bmp_header.bits = 24;
  return (width > 0 && height > 0 && size <= 0xFFFFFFFFu) ? 1 : 0;
}

void bmp_pack_row(const uint32_t* pixels, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // The file order is blue, green, red: 0x00112233 becomes 33 22 11, and the top byte is
    // dropped. Only 3 * count bytes are written, so any padding in out keeps its contents.
    const uint32_t p = pixels[i];
    out[3 * i] = static_cast<uint8_t>(p);
    out[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    out[3 * i + 2] = static_cast<uint8_t>(p >> 16);
  }
}

void bmp_unpack_row(const uint8_t* in, uint32_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    pixels[i] = static_cast<uint32_t>(in[3 * i + 2]) << 16 | static_cast<uint32_t>(in[3 * i + 1]) << 8 | in[3 * i];
}

// The header is read from the current position while later seeks count from the start of the file,
// so the file must be passed in at its beginning. On a failure code the layout may be unset or
// only partly filled and must not be used.
int32_t bmp_read_layout(FILE* file, BmpLayout* layout) {
  bmp_last_error = "";
  uint8_t raw[kBmpHeaderSize];
  if (!file || std::fread(raw, 1, sizeof raw, file) != sizeof raw) return fail(kBmpCannotRead, "");
  bmp_header_from_bytes(raw, &bmp_header);
  const BmpHeader& h = bmp_header;
  if (h.magic[0] != 'B' || h.magic[1] != 'M') return fail(kBmpNotBmp, "Not a BMP file.");
  // Headers shorter than 40 bytes (the old 12-byte kind) hold 16-bit sizes at other places.
  if (h.info_size < 40 || h.info_size > 0x10000u) return fail(kBmpUnsupported, kBmpUnsupportedMessage);
  if (h.planes != 1) return fail(kBmpNotBmp, "Not a BMP file.");
  if (h.bits != 8 && h.bits != 24 && h.bits != 32) return fail(kBmpUnsupported, kBmpUnsupportedMessage);
  // Compression 3 means explicit channel masks and 1 means 8-bit run lengths. Each is accepted
  // only with its own pixel depth, so compression 1 at 24 bits falls through to the refusal below.
  const bool bitfields = h.compression == 3 && h.bits == 32;
  const bool run_length = h.compression == 1 && h.bits == 8;
  if (h.compression != 0 && !bitfields && !run_length) return fail(kBmpUnsupported, kBmpUnsupportedMessage);
  // Run-length pictures are stored bottom-up only.
  if (run_length && h.height < 0) return fail(kBmpUnsupported, kBmpUnsupportedMessage);
  // Sizes: the height's sign gives the row order; both sides must be positive and bounded.
  const int64_t height = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
  // The height was negated in 64 bits, so -2147483648 becomes a large positive number and is
  // refused here instead of overflowing.
  if (h.width <= 0 || height == 0 || h.width > kBmpMaxSide || height > kBmpMaxSide)
    return fail(kBmpBadSize, kBmpDamagedMessage);
  // The file header takes 14 bytes, so a 40-byte information header ends at 54. Pixels may not
  // start before that point, which also keeps the palette room computed further down from going
  // below zero.
  const uint64_t header_end = 14u + static_cast<uint64_t>(h.info_size);
  if (h.data_offset < header_end) return fail(kBmpBadSize, kBmpDamagedMessage);

  layout->width = h.width;
  layout->height = static_cast<int32_t>(height);
  layout->top_down = h.height < 0 ? 1 : 0;
  layout->bits = h.bits;
  layout->run_length = run_length ? 1 : 0;
  layout->data_offset = h.data_offset;
  // Stored rows are padded to whole 32-bit units: width 5 takes 8 bytes at 8 bits and 16 bytes at
  // 24 bits.
  layout->row_bytes = static_cast<uint32_t>((static_cast<uint64_t>(h.width) * h.bits + 31u) / 32u * 4u);
  std::memset(layout->palette, 0, sizeof layout->palette);
  // The channel places of a 32-bit pixel without masks; the masks below replace them.
  layout->red_shift = 16;
  layout->green_shift = 8;
  layout->blue_shift = 0;

  if (bitfields) {
    // The masks follow a 40-byte header, or sit inside the longer headers at the same place.
    uint8_t masks[12];
    if (std::fseek(file, 54, SEEK_SET) != 0 || std::fread(masks, 1, sizeof masks, file) != sizeof masks)
      return fail(kBmpCannotRead, "");
    // After a 40-byte header the three masks fill bytes 54 to 65, so the pixels cannot begin
    // before 66.
    if (h.info_size == 40 && h.data_offset < 66u) return fail(kBmpBadSize, kBmpDamagedMessage);
    layout->red_shift = mask_shift(get32(masks));
    layout->green_shift = mask_shift(get32(masks + 4));
    layout->blue_shift = mask_shift(get32(masks + 8));
    // A shift of -1 must not get through, because the pixel loops shift by these values without a
    // further test.
    if (layout->red_shift < 0 || layout->green_shift < 0 || layout->blue_shift < 0)
      return fail(kBmpUnsupported, kBmpUnsupportedMessage);
  }
  if (h.bits == 8) {
    // The palette follows the information header: 4 bytes per entry, never more than 256 and never
    // past the start of the pixels.
    uint64_t count = h.colors_used == 0 ? 256u : h.colors_used;
    if (count > 256u) count = 256u;
    // With pixels at 118 and a header end of 54 there is room for 64 / 4 = 16 entries, so a count
    // of 256 is cut to 16. The entries not read stay black from the memset, and a pixel index
    // beyond the stored palette is still defined.
    const uint64_t room = (h.data_offset - header_end) / 4u;
    if (count > room) count = room;
    uint8_t entries[256 * 4];
    if (count > 0) {
      if (std::fseek(file, static_cast<long>(header_end), SEEK_SET) != 0 ||
          std::fread(entries, 4, static_cast<size_t>(count), file) != count)
        return fail(kBmpCannotRead, "");
    }
    // Each entry holds blue, green, red and a fourth byte that is ignored.
    for (uint64_t i = 0; i < count; ++i)
      layout->palette[i] = static_cast<uint32_t>(entries[4 * i + 2]) << 16 |
                           static_cast<uint32_t>(entries[4 * i + 1]) << 8 | entries[4 * i];
  }
  return kBmpOk;
}

namespace {
// Run-length coded 8-bit pixels, bottom row first: (count, index) runs, and after a 0 byte: 0 end of
// row, 1 end of picture, 2 a jump right and up, n >= 3 n literal indexes padded to an even count.
// Pixels beyond the row are dropped, skipped pixels stay black. The column never passes the width and
// the row never passes the last one taken, however long the stream; decoding stops at the end of the data.
int32_t read_run_length_rows(FILE* file, const BmpLayout& layout, RowTable rows, int32_t columns, int32_t taken) {
  // The line has the full picture width even when fewer columns are wanted, because the column
  // position must follow the stream to the end of the row.
  const HostBlock<uint32_t> line_block(static_cast<size_t>(layout.width));
  if (!line_block.ok()) return kBmpNoMemory;
  uint32_t* line = line_block.get();
  int32_t k = 0, x = 0;
  int32_t result = 0;
  // Hands over the finished line and clears it, so pixels the next row skips come out black.
  // Stored row 0 is the lowest: with taken = 3 the lines go to rows 2, 1 and 0. It must not run
  // once k has reached taken, as the index would turn negative.
  auto flush = [&]() {
    std::memcpy(rows[taken - 1 - k], line, static_cast<size_t>(columns) * 4);
    std::memset(line, 0, static_cast<size_t>(layout.width) * 4);
    ++k;
    x = 0;
  };
  auto put = [&](int value) {
    if (x < layout.width) line[x++] = layout.palette[value];
  };
  // Comparing with the space left keeps x from passing the width.
  auto advance = [&](int32_t by) { x = by < layout.width - x ? x + by : layout.width; };
  while (k < taken) {
    // The two reads happen in the order written, count first, since each initialiser is complete
    // before the next one starts.
    const int count = std::getc(file), value = std::getc(file);
    // Data that ends here leaves the current line undelivered and the result 0; rows already
    // flushed stay.
    if (count == EOF || value == EOF) break;
    if (count > 0) {
      for (int i = 0; i < count && x < layout.width; ++i) put(value);
    } else if (value == 0) {
      flush();
    } else if (value == 1) {
      while (k < taken) flush();
    } else if (value == 2) {
      const int dx = std::getc(file), dy = std::getc(file);
      if (dx == EOF || dy == EOF) break;
      // flush resets x, but a jump keeps its column. From column 10 a jump of 5 right and 2 up
      // flushes twice, returns to 10 and ends at 15.
      const int32_t keep_x = x;
      for (int i = 0; i < dy && k < taken; ++i) flush();
      x = keep_x;
      advance(dx);
    } else {
      int i = 0;
      for (; i < value; ++i) {
        // Indexes beyond the width are still read, though put drops them, so that the next code is
        // taken from the right place.
        const int c = std::getc(file);
        if (c == EOF) break;
        put(c);
      }
      if (i < value) break;
      // An odd literal count is followed by one filler byte: 5 indexes occupy 6 bytes.
      if (value & 1) std::getc(file);
    }
  }
  // Success depends on the rows delivered and not on an end-of-picture code, which may be missing.
  if (k >= taken) result = 1;
  return result;
}
}  // namespace

int32_t bmp_read_rows(FILE* file, const BmpLayout& layout, RowTable rows, int32_t max_width,
                      int32_t max_height) {
  // Cropping keeps the left columns and the rows stored first. For a bottom-up file 10 rows high
  // with max_height 4, picture rows 9 to 6 land in rows 3 to 0; a top-down file gives picture rows
  // 0 to 3 instead. An empty crop counts as success.
  const int32_t columns = layout.width < max_width ? layout.width : max_width;
  const int32_t taken = layout.height < max_height ? layout.height : max_height;
  if (columns <= 0 || taken <= 0) return 1;
  if (std::fseek(file, static_cast<long>(layout.data_offset), SEEK_SET) != 0) return 0;
  if (layout.run_length) return read_run_length_rows(file, layout, rows, columns, taken);
  // The buffer includes the padding, so each read leaves the file at the start of the next row.
  const HostBlock<uint8_t> row(layout.row_bytes);
  if (!row.ok()) return kBmpNoMemory;
  uint8_t* buffer = row.get();
  int32_t result = 1;
  for (int32_t k = 0; k < taken; ++k) {
    // A short file gives 0, but the rows converted before that remain in the caller's table.
    if (std::fread(buffer, 1, layout.row_bytes, file) != layout.row_bytes) {
      result = 0;
      break;
    }
    uint32_t* out = static_cast<uint32_t*>(rows[layout.top_down ? k : taken - 1 - k]);
    if (layout.bits == 24) {
      bmp_unpack_row(buffer, out, columns);
    } else if (layout.bits == 8) {
      for (int32_t i = 0; i < columns; ++i) out[i] = layout.palette[buffer[i]];
    } else {
      for (int32_t i = 0; i < columns; ++i) {
        // The four bytes are joined lowest first, so the shifts taken from the masks apply
        // whatever the byte order of the machine.
        const uint32_t v = static_cast<uint32_t>(buffer[4 * i]) | static_cast<uint32_t>(buffer[4 * i + 1]) << 8 |
                           static_cast<uint32_t>(buffer[4 * i + 2]) << 16 |
                           static_cast<uint32_t>(buffer[4 * i + 3]) << 24;
        out[i] = ((v >> layout.red_shift) & 0xFF) << 16 | ((v >> layout.green_shift) & 0xFF) << 8 |
                 ((v >> layout.blue_shift) & 0xFF);
      }
    }
  }
  return result;
}

namespace {
int32_t write_rows(const char* path, RowTable rows, int32_t width, int32_t height) {
  const uint32_t row_size = bmp_padded_row_size(width);
  const HostBlock<uint8_t> row(row_size);
  // The row buffer is obtained before the output is opened, so running out of memory here starts
  // no file.
  if (!row.ok()) {
    note_file_out_of_memory(path);
    return 0;
  }
  uint8_t* buffer = row.get();
  SafeWrite w;
  if (!safe_write_open(&w, path)) return 0;
  const SafeWriteGuard unfinished(&w);
  uint8_t raw[kBmpHeaderSize];
  // Uses the shared header that bmp_make_header has just filled; bmp_write_rows has to make it
  // first.
  bmp_header_to_bytes(bmp_header, raw);
  int32_t ok = safe_write_bytes(&w, raw, sizeof raw);
  // The header carries a positive height, which means bottom row first, so the table is walked
  // from its end.
  for (int32_t y = height - 1; ok && y >= 0; --y) {
    bmp_pack_row(static_cast<const uint32_t*>(rows[y]), buffer, width);
    ok = safe_write_bytes(&w, buffer, row_size);  // padding bytes stay 0
  }
  if (!ok) {
    safe_write_abort(&w);
    return 0;
  }
  return safe_write_commit(&w);
}
}  // namespace

int32_t bmp_write_rows(const char* path, RowTable rows, int32_t width, int32_t height) {
  // A null table, an empty size or a file beyond the 32-bit size field is turned away before the
  // path is touched.
  if (!rows || !bmp_make_header(width, height)) return 0;
  return noting_memory(path, 0, [&] { return write_rows(path, rows, width, height); });
}

ImageBuffer* bmp_load_image(const char* path) {
  const OpenFile file(open_file_to_read(path));
  if (!file) return nullptr;
  BmpLayout layout;
  if (bmp_read_layout(file.get(), &layout) != kBmpOk ||
      static_cast<int64_t>(layout.width) * layout.height > kBmpMaxPixels) {
    return nullptr;
  }
  ImageBuffer* image = image_alloc(layout.width, layout.height);
  // A table of row pointers into the one pixel block, which is the form bmp_read_rows expects. It
  // has one entry more than there are rows, and none are asked for when the image allocation
  // failed.
  const HostBlock<void*> table(image ? static_cast<size_t>(layout.height) + 1 : 0);
  int32_t read = image && table.ok() ? 1 : kBmpNoMemory;
  if (read == 1) {
    for (int32_t y = 0; y < layout.height; ++y)
      table[y] = image->pixels + static_cast<size_t>(y) * static_cast<size_t>(layout.width);
    read = bmp_read_rows(file.get(), layout, table.get(), layout.width, layout.height);  // short: what was read
  }
  // Only lack of memory discards the image. A short read gives 0 and the partly filled picture is
  // still returned, to be released by the caller.
  if (read == kBmpNoMemory) {
    note_file_out_of_memory(path);
    image_free(image);
    return nullptr;
  }
  return image;
}

namespace {
// Pixel x of a stored uncompressed row, as bmp_read_rows converts it.
uint32_t stored_pixel(const BmpLayout& layout, const uint8_t* row, int64_t x) {
  // These conversions must stay the same as those in bmp_read_rows, or a preview would show other
  // colours than the loaded picture.
  if (layout.bits == 24) {
    const uint8_t* p = row + 3 * x;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
  }
  if (layout.bits == 8) return layout.palette[row[x]];
  const uint8_t* p = row + 4 * x;
  const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                     static_cast<uint32_t>(p[3]) << 24;
  return ((v >> layout.red_shift) & 0xFF) << 16 | ((v >> layout.green_shift) & 0xFF) << 8 |
         ((v >> layout.blue_shift) & 0xFF);
}

// Uncompressed pixels: each shown row is read from its place in the file, the others are never read.
bool preview_plain_rows(FILE* file, const BmpLayout& layout, PreviewBuilder& preview) {
  // Counts the pixel bytes without padding, 15 of 16 for width 5 at 24 bits, so a last row that
  // lacks its padding can still be read.
  const size_t used = static_cast<size_t>((static_cast<uint64_t>(layout.width) * layout.bits + 7u) / 8u);
  std::vector<uint8_t> row(used);
  const std::vector<int64_t>& columns = preview.columns();
  std::vector<uint32_t> shown(columns.size());
  for (const int64_t y : preview.rows()) {
    // Turns a picture row, counted from the top, into its place in the file. In a bottom-up
    // picture 10 rows high, row 2 is stored row 7; with 16-byte rows and pixels at 54 it starts at
    // 54 + 7 * 16 = 166.
    const int64_t stored = layout.top_down ? y : layout.height - 1 - y;
    const int64_t at = int64_t{layout.data_offset} + stored * int64_t{layout.row_bytes};
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 || std::fread(row.data(), 1, used, file) != used)
      return false;
    for (size_t i = 0; i < columns.size(); ++i) shown[i] = stored_pixel(layout, row.data(), columns[i]);
    preview.put_row(y, shown.data());
  }
  return true;
}

// Run-length coded 8-bit pixels, decoded as bmp_read_rows decodes them for a whole picture, but only the shown
// columns of the shown rows are kept; the stream is read up to the last shown row.
void preview_run_length_rows(FILE* file, const BmpLayout& layout, PreviewBuilder& preview) {
  // The row count below relies on front() being the topmost shown row, so an empty list has to
  // leave first. With height 10 and top shown row 2, 8 stored rows are decoded.
  if (preview.rows().empty() || std::fseek(file, static_cast<long>(layout.data_offset), SEEK_SET) != 0) return;
  const std::vector<int64_t>& columns = preview.columns();
  std::vector<uint32_t> shown(columns.size(), 0);
  const int64_t width = layout.width;
  // Stored row k is picture row height - 1 - k: the rows up to the top shown row are read.
  const int64_t taken = layout.height - preview.rows().front();
  int64_t k = 0, x = 0;
  // Tells whether the row being decoded is shown. Hidden rows still move x and k but paint
  // nothing.
  bool showing = preview.shows_row(layout.height - 1);
  // Columns from..to - 1 of the row take the colour.
  auto paint = [&](int64_t from, int64_t to, uint32_t colour) {
    // The binary search needs the columns in ascending order. With columns 0, 4 and 8, a run from
    // 3 up to 9 colours the second and third entries.
    for (auto it = std::lower_bound(columns.begin(), columns.end(), from); it != columns.end() && *it < to; ++it)
      shown[static_cast<size_t>(it - columns.begin())] = colour;
  };
  auto flush = [&]() {
    if (showing) {
      preview.put_row(layout.height - 1 - k, shown.data());
      // Skipped pixels of the next shown row have to start out black.
      std::fill(shown.begin(), shown.end(), 0u);
    }
    ++k;
    x = 0;
    // k can reach the height after the last row, and the first test then avoids asking about
    // picture row -1.
    showing = k < layout.height && preview.shows_row(layout.height - 1 - k);
  };
  auto put = [&](int value) {
    if (x >= width) return;
    if (showing) paint(x, x + 1, layout.palette[value]);
    ++x;
  };
  while (k < taken) {
    const int count = std::getc(file), value = std::getc(file);
    if (count == EOF || value == EOF) break;
    if (count > 0) {
      // The run is clipped to the row: 200 pixels at column 90 of a 100-pixel row count as 10. If
      // the row is already full, n is 0 and nothing moves.
      const int64_t n = std::min<int64_t>(count, width - x);
      if (n > 0) {
        if (showing) paint(x, x + n, layout.palette[value]);
        x += n;
      }
    } else if (value == 0) {
      flush();
    } else if (value == 1) {
      while (k < taken) flush();
    } else if (value == 2) {
      const int dx = std::getc(file), dy = std::getc(file);
      if (dx == EOF || dy == EOF) break;
      // As in the full decoder, the column survives the flushes of a jump, and the step to the
      // right then stops at the width.
      const int64_t keep_x = x;
      for (int i = 0; i < dy && k < taken; ++i) flush();
      x = dx < width - keep_x ? keep_x + dx : width;
    } else {
      int i = 0;
      for (; i < value; ++i) {
        const int c = std::getc(file);
        if (c == EOF) break;
        // Literal indexes past the width are read as well, which keeps the stream in step.
        put(c);
      }
      if (i < value) break;
      if (value & 1) std::getc(file);
    }
  }
}

ImageBuffer* read_preview(FILE* file, int32_t area_width, int32_t area_height) {
  BmpLayout layout;
  if (bmp_read_layout(file, &layout) != kBmpOk || int64_t{layout.width} * layout.height > kBmpMaxPixels)
    return nullptr;
  if (!layout.run_length) {
    // Uncompressed rows must all be there (the last one may lack its padding).
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(file);
    const int64_t used = (int64_t{layout.width} * layout.bits + 7) / 8;
    // All rows but the last count with padding: 5 by 2 pixels at 24 bits from offset 54 need 54 +
    // 16 + 15 = 85 bytes. Checking this first rejects a truncated file before any preview is
    // built.
    const int64_t needed = int64_t{layout.data_offset} + int64_t{layout.row_bytes} * (layout.height - 1) + used;
    if (size < 0 || size < needed) return nullptr;
  }
  PreviewBuilder preview;
  if (!preview.start(layout.width, layout.height, area_width, area_height)) return nullptr;
  if (layout.run_length) {
    preview_run_length_rows(file, layout, preview);  // a stream that ends early shows the rows it holds
  } else if (!preview_plain_rows(file, layout, preview)) {
    return nullptr;
  }
  return preview.take();
}
}  // namespace

ImageBuffer* bmp_preview_image(const char* path, int32_t area_width, int32_t area_height) {
  // The file is opened outside the memory-noting call, so a path that cannot be opened simply
  // gives null.
  const OpenFile file(open_file_to_read(path));
  if (!file) return nullptr;
  return noting_memory(path, static_cast<ImageBuffer*>(nullptr),
                       [&] { return read_preview(file.get(), area_width, area_height); });
}
