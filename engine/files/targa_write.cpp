// Targa writers: rows from a row source, plain or run-length coded, through a temporary file renamed on success.
#include "engine/files/targa_writer.h"

#include <cstring>
#include <vector>

#include "engine/files/file_failures.h"
#include "engine/files/row_encoding.h"
#include "engine/files/safe_write.h"
#include "engine/files/targa.h"

namespace {
// Writes a Targa file from rows that a callback supplies, so that pictures from different places
// share one path to disk. targa_write_rows checks the size and calls write_rows, which fills the
// shared targa_header, sends its bytes, then has each row fetched and coded before the file is
// committed. A failed step aborts the write and gives 0. targa_save_texture only adds a source
// that reads a pixel block.
int32_t write_rows(const char* path, int32_t width, int32_t height, int32_t bits, bool rle,
                   const TargaRowSource& source) {
  if (bits == 24)
    targa_header_24(width, height, rle ? 10 : 2);
  else
    targa_header_32(width, height);
  // targa_header_32 sets type 2 whatever the coding, so a run-length coded 32-bit file gets its
  // type here.
  if (rle) targa_header.image_type = 10;
  SafeWrite out;
  if (!safe_write_open(&out, path)) return 0;
  const SafeWriteGuard unfinished(&out);
  uint8_t header[kTargaHeaderBytes];
  targa_header_to_bytes(targa_header, header);
  if (!safe_write_bytes(&out, header, sizeof header)) {
    safe_write_abort(&out);
    return 0;
  }
  const int32_t bpp = bits / 8;
  // File rows go bottom-up: the source's row index counts from the picture's bottom row.
  // The row's pixels go to the scratch behind its coding, rounded up to whole pixels.
  const size_t bound = (targa_rle_row_bound(width, bpp) + 3) / 4 * 4;
  const int32_t ok = write_coded_rows(&out, height, bound, static_cast<size_t>(width) * 4,
                                      [&](int32_t i, uint8_t* coded, uint8_t* scratch) {
                                        // Pixels are read as 32-bit values, so the scratch must
                                        // start at a multiple of four bytes behind the coding; a
                                        // bound of 10 is rounded up to 12 for this.
                                        auto* pixels = reinterpret_cast<uint32_t*>(scratch);
                                        source(i, pixels);
                                        // The returned length tells how much of coded belongs to
                                        // the file; run-length rows differ in length, plain rows
                                        // do not.
                                        if (rle) return static_cast<size_t>(targa_write_rle_row(pixels, width, bpp, coded));
                                        if (bpp == 3)
                                          targa_pack_row24(pixels, width, coded);
                                        else
                                          targa_pack_row32(pixels, width, coded);
                                        return static_cast<size_t>(width) * bpp;
                                      });
  if (!ok) {
    safe_write_abort(&out);
    return 0;
  }
  return safe_write_commit(&out);
}
}  // namespace

int32_t targa_write_rows(const char* path, int32_t width, int32_t height, int32_t bits, bool rle,
                         const TargaRowSource& source) {
  // The header stores each size in 16 bits, so 65536 would be written as 0.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return 0;
  return noting_memory(path, 0, [&] { return write_rows(path, width, height, bits, rle, source); });
}

int32_t targa_save_texture(const char* path, const uint32_t* pixels, int32_t width, int32_t height) {
  if (!pixels) return 0;
  return targa_write_rows(path, width, height, 32, false, [&](int32_t i, uint32_t* row) {
    // The block is stored top row first and the file bottom row first: with height 4, file row 0
    // takes block row 3. Widening before the multiplication keeps large offsets from overflowing
    // 32 bits.
    std::memcpy(row, pixels + static_cast<size_t>(height - 1 - i) * width, static_cast<size_t>(width) * 4);
  });
}
