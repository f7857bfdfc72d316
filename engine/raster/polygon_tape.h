// Polygons recorded on a worker thread in drawing order, for the thread that owns the frame to rasterise later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/raster/polygon.h"
#include "engine/raster/scan_convert.h"
#include "engine/raster/span_output.h"
#include "engine/raster/tape_blocks.h"

// One recorded stretch of drawing: each polygon as it reached the rasteriser, with the haze term its texels are
// lit with and a copy of its texture reference.
// The entries are kept in blocks that are never moved or cleared, and a cleared tape keeps its blocks, so a tape
// reused line after line stops allocating and growing never copies. A released tape hands its blocks to a pool
// shared by every tape, which the next tapes to grow take them from (see tape_blocks_held_in_pool).
// Each tape sits on cache lines of its own and writes through a cursor it holds itself: tapes recorded side by
// side on several threads then never share a written line (sharing made recording several times slower).
struct alignas(64) PolygonTape {
  // Small: a line leaves most bands a short stretch of entries, and each band's last block is held whole until every
  // band has drawn the line (with 32 KB blocks a frame's tapes held four and a half times the bytes they recorded).
  static constexpr size_t kBlockBytes = kTapeBlockBytes;
  struct Block {
    TapeBlock data;
    size_t size = 0;  // bytes used; for the block in use, as of the last block change (cursor tells the rest)
  };
  std::vector<Block> blocks;
  size_t blocks_in_use = 0;
  unsigned char* cursor = nullptr;  // next free byte of the block in use
  unsigned char* limit = nullptr;   // end of the block in use
  // The count of the run of flat triangles the tape's last entry is, while more may join it (see
  // tape_record_flat_triangle); any other entry ends the run.
  unsigned char* flat_run = nullptr;
  // The dither draws and polygons the band passes over after the tape's last entry, settled when the tape has been
  // replayed: kept here rather than as an entry, a band that takes nothing of a line holds no block for it.
  int64_t tail_draws = 0, tail_polygons = 0;

  void clear() {
    for (size_t i = 0; i < blocks_in_use; ++i) blocks[i].size = 0;
    blocks_in_use = 0;
    cursor = limit = nullptr;
    flat_run = nullptr;
    tail_draws = tail_polygons = 0;
  }
  // Bytes of the blocks held, in use or kept for reuse.
  size_t bytes_held() const { return blocks.size() * kBlockBytes; }
  // Empties the tape and hands its blocks to the shared pool.
  void release();
  // Room for n more bytes (at most kBlockBytes) in one piece, for an entry of its own.
  unsigned char* extend(size_t n) {
    flat_run = nullptr;
    if (cursor != nullptr && static_cast<size_t>(limit - cursor) >= n) {
      unsigned char* at = cursor;
      cursor += n;
      return at;
    }
    return extend_into_next_block(n);
  }
  // Bytes used in block i.
  size_t used(size_t i) const {
    return i + 1 == blocks_in_use && cursor != nullptr ? static_cast<size_t>(cursor - blocks[i].data.get())
                                                       : blocks[i].size;
  }

 private:
  unsigned char* extend_into_next_block(size_t n);
};

// One line's drawing sorted by band as it is recorded: each band's tape holds what that band's thread has to
// rasterise, and a run of polygons and pixels only other bands draw becomes one entry on its tape with their
// dither draws and polygon count. A band thread then reads only its own share of the line instead of passing
// over every polygon of it.
struct BandedTape {
  struct Pending {
    int64_t draws = 0, polygons = 0;
  };
  std::vector<PolygonTape> band;
  // The dither draws and polygons of every entry so far, as a band that took none of them passes over them; and
  // for each band that sum as it stood after the last entry the band took. A band's pending run is the
  // difference: kept this way, an entry that some bands take costs nothing on the tapes of the others.
  Pending passed;
  std::vector<Pending> passed_at_last_take;
  std::vector<int32_t> band_rows;  // image rows: band b writes band_rows[b] up to band_rows[b + 1] - 1
  std::vector<RowBand> projection_rows;  // the projection rows of each band, as the image stands at set_bands

  // Sets the bands (rows holds bands + 1 boundaries) and empties every tape.
  void set_bands(int32_t bands, const int32_t* rows);
  void clear();
  // Ends the recording: runs still pending are kept as their tapes' tails.
  void finish();
  // Bytes of the blocks all band tapes hold.
  size_t bytes_held() const;
  // Empties every band tape and hands its blocks to the shared pool.
  void release();
};


// While a thread's tape is set, rasterize_polygon and the star field record into it instead of drawing.
extern constinit thread_local BandedTape* banded_tape;

// Where a caller converting an untextured polygon itself writes its entries before rasterize_untextured_entries:
// the rasteriser's own entries when no tape records, which saves rasterize_untextured's copy of them; else scratch.
inline RasterVertex* untextured_entries(RasterVertex* scratch) {
  return banded_tape == nullptr ? raster_vertices : scratch;
}
// rasterize_untextured of the n entries written where untextured_entries said, whose rows run from y_min to y_max.
inline void rasterize_untextured_entries(const RasterVertex* entries, int32_t n, int32_t y_min, int32_t y_max) {
  if (entries == raster_vertices) {
    // The row bounds rasterize_untextured takes: from kRasterRows and -1 down and up to the entries' rows.
    rasterize_converted(n, y_min < kRasterRows ? y_min : kRasterRows, y_max > -1 ? y_max : -1, nullptr);
  } else {
    rasterize_untextured(entries, n);
  }
}

// Appends one polygon (at most kPolygonCapacity entries) to the tapes of the bands that rasterise it.
void tape_record(BandedTape* tape, const PolygonRecord* polygon);

// tape_record for an opaque one-colour triangle given by its corners (see rasterize_flat_triangle), recorded in a
// third of the room its record's entries take; the replay draws it with rasterize_flat_triangle_now.
struct FlatTriangle;
void tape_record_flat_triangle(BandedTape* tape, const FlatTriangle& t);

// tape_record for an untextured polygon whose n entries the caller has already converted as the rasteriser
// would (see rasterize_untextured).
void tape_record_untextured(BandedTape* tape, const RasterVertex* vertices, int32_t n);

// Passes over one polygon that writes no pixel and takes no dither draw, as its recording and replay would:
// every band counts it with the run of polygons other bands draw.
void tape_pass_over(BandedTape* tape);

// Appends one single-pixel span of image row y at column x, written by output_hzline on replay.
void tape_record_pixel(BandedTape* tape, int32_t y, int32_t x, const SpanPixel& pixel);

// Rasterises one band's tape in its recorded order on the calling thread, which works as that band.
void tape_replay(const PolygonTape& tape);
