// Recording polygons onto band tapes on a worker and rasterising each band's tape back in the same order.
#include "engine/raster/polygon_tape.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/settings.h"
#include "engine/host/thread_end.h"
#include "engine/raster/dither.h"
#include "engine/raster/flat_triangle.h"
#include "engine/raster/haze.h"
#include "engine/raster/scan_convert.h"

constinit thread_local BandedTape* banded_tape = nullptr;

namespace {

// Every entry starts with its kind; what follows depends on it.
enum TapeKind : int32_t { kTapePolygon = 0, kTapePixel = 1, kTapeSkip = 2, kTapeFlatTriangles = 3 };
constexpr size_t kKindBytes = sizeof(int32_t);

// What follows a polygon's kind: with the haze term, the haze colour slot in force, which the texel shading of
// the replay reads. A textured polygon's texture reference follows it, then the entries.
struct TapePolygon {
  int32_t count;
  float haze;
  int32_t haze_slot;
  int16_t y_min, y_max, x_min, x_max;  // the rasteriser's whole-pixel bounds, worked out here on the worker
  int32_t textured;
};

// A run of opaque one-colour triangles one after another on a band's tape: their count, then each as its corners
// and its colour with the slot in the top byte (the rasteriser keeps only the slot's low byte), 16 bytes against
// 80 for its record's entries. Nothing of them reads the haze term, so it is not kept.
struct TapeFlatTriangle {
  int16_t x[3], y[3];
  uint32_t color_slot;
};
static_assert(sizeof(TapeFlatTriangle) == 16, "a flat triangle takes 16 bytes of tape");
constexpr size_t kRunCountBytes = sizeof(uint32_t);

// The entries are stored as the rasteriser converts them, on the worker: a band thread copies them straight in.
// Untextured entries keep only what precedes the light level (which is 0 for them, as are their texture
// coordinates): a triangle's record then takes 80 bytes of tape instead of 228, and recording and replay move
// less memory.
constexpr size_t kUntexturedEntryBytes = offsetof(RasterVertex, light);

// Stores one field of a record at its offset on the tape.
template <typename T>
inline void put_field(unsigned char* at, size_t offset, T value) {
  std::memcpy(at + offset, &value, sizeof value);
}
inline void put_kind(unsigned char* at, TapeKind kind) { put_field(at, 0, static_cast<int32_t>(kind)); }

// The untextured part of a converted entry (what raster_convert_vertex makes of x, y, r, g, b, alpha and slot),
// stored as two words assembled in registers. The replay copies the bytes back into a RasterVertex.
static_assert(std::endian::native == std::endian::little, "tape words are assembled little-endian");
static_assert(offsetof(RasterVertex, x) == 0 && offsetof(RasterVertex, y) == 2 && offsetof(RasterVertex, r) == 4 &&
                  offsetof(RasterVertex, g) == 6 && offsetof(RasterVertex, b) == 8 &&
                  offsetof(RasterVertex, alpha) == 10 && offsetof(RasterVertex, slot) == 12 &&
                  kUntexturedEntryBytes == 14,
              "the untextured entry is x, y, r, g, b, alpha and slot, two bytes each");
inline void put_untextured_entry(unsigned char* at, const PolygonVertex& v) {
  const uint64_t x = static_cast<uint16_t>(raster_coordinate(v.x));
  const uint64_t y = static_cast<uint16_t>(raster_coordinate(v.y));
  const uint64_t head = x | y << 16 | uint64_t{v.r} << 32 | uint64_t{v.g} << 48;
  const uint32_t b_alpha = static_cast<uint32_t>(v.b) | static_cast<uint32_t>(v.alpha) << 16;
  const uint16_t slot = v.slot;
  std::memcpy(at, &head, 8);
  std::memcpy(at + 8, &b_alpha, 4);
  std::memcpy(at + 12, &slot, 2);
}

// A single-pixel span.
struct TapePixel {
  int32_t y, x;
  SpanPixel pixel;
};

// A run of polygons and pixels other bands draw: the dither draws and polygons this band passes over.
struct TapeSkip {
  int64_t draws, polygons;
};

// Puts band b's pending run, if any, on its tape: it goes before the band's next entry.
void flush_pending(BandedTape* tape, size_t b) {
  BandedTape::Pending& at_last = tape->passed_at_last_take[b];
  const TapeSkip skip{tape->passed.draws - at_last.draws, tape->passed.polygons - at_last.polygons};
  if (skip.draws == 0 && skip.polygons == 0) return;
  unsigned char* at = tape->band[b].extend(kKindBytes + sizeof skip);
  put_kind(at, kTapeSkip);
  std::memcpy(at + kKindBytes, &skip, sizeof skip);
  at_last = tape->passed;
}

}  // namespace

void PolygonTape::release() {
  clear();
  {
    TapeBlockHandBack hand_back;
    for (Block& b : blocks) hand_back(b.data);
  }
  blocks.clear();
  blocks.shrink_to_fit();
}

unsigned char* PolygonTape::extend_into_next_block(size_t n) {
  if (blocks_in_use > 0) blocks[blocks_in_use - 1].size = used(blocks_in_use - 1);
  if (blocks_in_use == blocks.size()) blocks.push_back(Block{take_tape_block(), 0});
  ++blocks_in_use;
  Block& b = blocks[blocks_in_use - 1];
  b.size = 0;
  cursor = b.data.get() + n;
  limit = b.data.get() + kBlockBytes;
  return b.data.get();
}

void BandedTape::set_bands(int32_t bands, const int32_t* rows) {
  const size_t n = static_cast<size_t>(bands < 1 ? 1 : bands);
  if (band.size() != n) band.resize(n);
  passed_at_last_take.assign(n, Pending{});
  band_rows.assign(rows, rows + n + 1);
  projection_rows.resize(n);
  for (size_t b = 0; b < n; ++b) projection_rows[b] = raster_band_rows(band_rows[b], band_rows[b + 1]);
  clear();
}

void BandedTape::clear() {
  for (PolygonTape& t : band) t.clear();
  passed = Pending{};
  for (Pending& p : passed_at_last_take) p = Pending{};
}

size_t BandedTape::bytes_held() const {
  size_t n = 0;
  for (const PolygonTape& t : band) n += t.bytes_held();
  return n;
}

void BandedTape::release() {
  for (PolygonTape& t : band) t.release();
  passed = Pending{};
  for (Pending& p : passed_at_last_take) p = Pending{};
}

void BandedTape::finish() {
  for (size_t b = 0; b < band.size(); ++b) {
    Pending& at_last = passed_at_last_take[b];
    band[b].tail_draws = passed.draws - at_last.draws;
    band[b].tail_polygons = passed.polygons - at_last.polygons;
    at_last = passed;
  }
}

void tape_pass_over(BandedTape* tape) { tape->passed.polygons += 1; }

namespace {

// The whole-pixel bounds of a polygon's converted entries: they decide which bands' tapes take it.
struct TapeBounds {
  int32_t y_min = 0x7FFF, y_max = -0x8000, x_min = 0x7FFF, x_max = -0x8000;
  void add(int32_t x, int32_t y) {
    x_min = x < x_min ? x : x_min;
    x_max = x > x_max ? x : x_max;
    y_min = y < y_min ? y : y_min;
    y_max = y > y_max ? y : y_max;
  }
};

// The bands that rasterise a polygon of n entries within these bounds, in order, into takers, each with the run
// it passed over since its last entry put on its tape first; returns the dither draws the other bands take as
// they pass over the polygon. The entry is then written onto the takers' tapes, and end_entry counts it.
int32_t choose_takers(BandedTape* tape, int32_t n, const TapeBounds& b, std::vector<size_t>* takers) {
  takers->clear();
  const size_t bands = tape->band.size();
  if (bands == 1) {
    flush_pending(tape, 0);
    takers->push_back(0);
    return 0;
  }
  // Bounds of a polygon without entries are empty: the first row below the last.
  const int32_t rows_min = n > 0 ? b.y_min : kRasterRows, rows_max = n > 0 ? b.y_max : -1;
  // What every band the polygon misses takes, worked out once for the polygon rather than once per band; -1 when
  // every band must rasterise it to count its spans.
  const int32_t beside = raster_draws_beside_band(n, rows_min, rows_max, b.x_min, b.x_max);
  for (size_t i = 0; i < bands; ++i) {
    const RowBand& rows = tape->projection_rows[i];
    const bool takes = beside < 0 || (n >= 4 && !(rows_max < rows.first || rows_min > rows.last));
    if (!takes) continue;
    flush_pending(tape, i);
    takers->push_back(i);
  }
  return beside < 0 ? 0 : beside;
}

// Counts an entry the takers have on their tapes: every band passing over it owes its draws and polygons, which
// the takers do not.
void end_entry(BandedTape* tape, const std::vector<size_t>& takers, int64_t draws, int64_t polygons) {
  tape->passed.draws += draws;
  tape->passed.polygons += polygons;
  for (size_t i : takers) tape->passed_at_last_take[i] = tape->passed;
}

// Room for a polygon's bytes on the first taker's tape, with its kind and header stored there. The header's fields
// (and the untextured entries after it) are stored straight onto the tape: built on the stack first and copied,
// they were read back in wider pieces than they were written, which stalled every polygon.
unsigned char* start_polygon(BandedTape* tape, size_t taker, size_t bytes, int32_t n, const TapeBounds& b,
                             bool textured) {
  unsigned char* const at = tape->band[taker].extend(bytes);
  put_kind(at, kTapePolygon);
  unsigned char* const h = at + kKindBytes;
  put_field(h, offsetof(TapePolygon, count), n);
  put_field(h, offsetof(TapePolygon, haze), haze_factor);
  put_field(h, offsetof(TapePolygon, haze_slot), light_state.haze_color_slot);
  put_field(h, offsetof(TapePolygon, y_min), static_cast<int16_t>(b.y_min));
  put_field(h, offsetof(TapePolygon, y_max), static_cast<int16_t>(b.y_max));
  put_field(h, offsetof(TapePolygon, x_min), static_cast<int16_t>(b.x_min));
  put_field(h, offsetof(TapePolygon, x_max), static_cast<int16_t>(b.x_max));
  put_field(h, offsetof(TapePolygon, textured), static_cast<int32_t>(textured));
  return at;
}
constexpr size_t kPolygonHead = kKindBytes + sizeof(TapePolygon);
static_assert(kPolygonHead + sizeof(TextureRef) + kPolygonCapacity * sizeof(RasterVertex) <= PolygonTape::kBlockBytes,
              "the largest polygon entry fits a block");

// The entry written once onto the first taker's tape, copied onto the others'.
void copy_to_other_takers(BandedTape* tape, const std::vector<size_t>& takers, const unsigned char* at,
                          size_t bytes) {
  for (size_t i = 1; i < takers.size(); ++i) std::memcpy(tape->band[takers[i]].extend(bytes), at, bytes);
}

// The bands taking the entry being written, per thread.
constinit thread_local ThreadOwned<std::vector<size_t>> owned_takers;

}  // namespace

void tape_record(BandedTape* tape, const PolygonRecord* polygon) {
  std::vector<size_t>& takers = owned_takers.get();
  int32_t n = polygon->count;
  if (n < 0) n = 0;
  if (n > kPolygonCapacity) n = kPolygonCapacity;
  TapeBounds bounds;
  for (int32_t i = 0; i < n; ++i)
    bounds.add(raster_coordinate(polygon->vertices[i].x), raster_coordinate(polygon->vertices[i].y));
  const int32_t beside = choose_takers(tape, n, bounds, &takers);
  if (!takers.empty()) {
    const TextureRef* texture = raster_usable_texture(polygon->tx_map);
    const size_t entry_bytes = texture != nullptr ? sizeof(RasterVertex) : kUntexturedEntryBytes;
    const size_t texture_bytes = texture != nullptr ? sizeof(TextureRef) : 0;
    const size_t bytes = kPolygonHead + texture_bytes + entry_bytes * static_cast<size_t>(n);
    unsigned char* const at = start_polygon(tape, takers[0], bytes, n, bounds, texture != nullptr);
    unsigned char* entry = at + kPolygonHead + texture_bytes;
    if (texture != nullptr) {
      std::memcpy(at + kPolygonHead, texture, sizeof(TextureRef));
      for (int32_t i = 0; i < n; ++i, entry += entry_bytes) {
        RasterVertex v;
        raster_convert_vertex(polygon->vertices[i], true, &v);
        std::memcpy(entry, &v, entry_bytes);
      }
    } else {
      for (int32_t i = 0; i < n; ++i, entry += entry_bytes) put_untextured_entry(entry, polygon->vertices[i]);
    }
    copy_to_other_takers(tape, takers, at, bytes);
  }
  end_entry(tape, takers, beside, 1);
}

void tape_record_untextured(BandedTape* tape, const RasterVertex* vertices, int32_t n) {
  std::vector<size_t>& takers = owned_takers.get();
  if (n < 0) n = 0;
  if (n > kPolygonCapacity) n = kPolygonCapacity;
  TapeBounds bounds;
  for (int32_t i = 0; i < n; ++i) bounds.add(vertices[i].x, vertices[i].y);
  const int32_t beside = choose_takers(tape, n, bounds, &takers);
  if (!takers.empty()) {
    const size_t bytes = kPolygonHead + kUntexturedEntryBytes * static_cast<size_t>(n);
    unsigned char* const at = start_polygon(tape, takers[0], bytes, n, bounds, false);
    unsigned char* entry = at + kPolygonHead;
    for (int32_t i = 0; i < n; ++i, entry += kUntexturedEntryBytes)
      std::memcpy(entry, &vertices[i], kUntexturedEntryBytes);
    copy_to_other_takers(tape, takers, at, bytes);
  }
  end_entry(tape, takers, beside, 1);
}

namespace {

// Appends a flat triangle to band b's tape (its pending run already put there): to the run the tape's last entry
// is, or as a new run.
inline void put_flat_triangle(BandedTape* tape, size_t b, const TapeFlatTriangle& e) {
  PolygonTape& band = tape->band[b];
  if (band.flat_run != nullptr && static_cast<size_t>(band.limit - band.cursor) >= sizeof e) {
    std::memcpy(band.cursor, &e, sizeof e);
    band.cursor += sizeof e;
    uint32_t n;
    std::memcpy(&n, band.flat_run, sizeof n);
    ++n;
    std::memcpy(band.flat_run, &n, sizeof n);
    return;
  }
  unsigned char* at = band.extend(kKindBytes + kRunCountBytes + sizeof e);
  put_kind(at, kTapeFlatTriangles);
  const uint32_t one = 1;
  std::memcpy(at + kKindBytes, &one, sizeof one);
  std::memcpy(at + kKindBytes + kRunCountBytes, &e, sizeof e);
  band.flat_run = at + kKindBytes;
}

}  // namespace

void tape_record_flat_triangle(BandedTape* tape, const FlatTriangle& t) {
  std::vector<size_t>& takers = owned_takers.get();
  TapeBounds bounds;
  for (int32_t i = 0; i < 3; ++i) bounds.add(t.x[i], t.y[i]);
  // The record the triangle stands for has four entries, the last repeating the first.
  const int32_t beside = choose_takers(tape, 4, bounds, &takers);
  const TapeFlatTriangle e{{t.x[0], t.x[1], t.x[2]}, {t.y[0], t.y[1], t.y[2]},
                           (t.color & 0xFFFFFFu) | static_cast<uint32_t>(t.slot & 255u) << 24};
  for (size_t i : takers) put_flat_triangle(tape, i, e);
  end_entry(tape, takers, beside, 1);
}

void tape_record_pixel(BandedTape* tape, int32_t y, int32_t x, const SpanPixel& pixel) {
  const TapePixel p{y, x, pixel};
  const size_t bands = tape->band.size();
  std::vector<size_t>& takers = owned_takers.get();
  takers.clear();
  for (size_t b = 0; b < bands; ++b) {
    if (bands != 1 && !(y >= tape->band_rows[b] && y < tape->band_rows[b + 1])) continue;
    flush_pending(tape, b);
    takers.push_back(b);
    unsigned char* at = tape->band[b].extend(kKindBytes + sizeof p);
    put_kind(at, kTapePixel);
    std::memcpy(at + kKindBytes, &p, sizeof p);
  }
  // The span another band writes still takes its draw of the noise; no polygon is counted.
  end_entry(tape, takers, render_settings.dither_amount != 0 ? 1 : 0, 0);
}

namespace {
void replay_block(const unsigned char* p, size_t size);
}  // namespace

void tape_replay(const PolygonTape& tape) {
  for (size_t i = 0; i < tape.blocks_in_use; ++i) replay_block(tape.blocks[i].data.get(), tape.used(i));
  if (tape.tail_draws != 0 || tape.tail_polygons != 0) raster_settle_skipped(tape.tail_draws, tape.tail_polygons);
  haze_slot_override = -1;
}

namespace {

void replay_block(const unsigned char* p, size_t size) {
  const unsigned char* end = p + size;
  TextureRef texture;
  while (p + kKindBytes <= end) {
    int32_t kind;
    std::memcpy(&kind, p, kKindBytes);
    p += kKindBytes;
    if (kind == kTapeFlatTriangles) {
      uint32_t n;
      if (p + kRunCountBytes > end) break;
      std::memcpy(&n, p, sizeof n);
      p += kRunCountBytes;
      if (static_cast<size_t>(end - p) / sizeof(TapeFlatTriangle) < n) break;
      for (uint32_t i = 0; i < n; ++i, p += sizeof(TapeFlatTriangle)) {
        TapeFlatTriangle e;
        std::memcpy(&e, p, sizeof e);
        rasterize_flat_triangle_now(FlatTriangle{{e.x[0], e.x[1], e.x[2]},
                                                 {e.y[0], e.y[1], e.y[2]},
                                                 e.color_slot & 0xFFFFFFu,
                                                 static_cast<uint16_t>(e.color_slot >> 24)});
      }
      continue;
    }
    if (kind == kTapePixel) {
      if (p + sizeof(TapePixel) > end) break;
      TapePixel px;
      std::memcpy(&px, p, sizeof px);
      p += sizeof px;
      output_hzline(px.y, px.x, px.x, &px.pixel);
      continue;
    }
    if (kind == kTapeSkip) {
      if (p + sizeof(TapeSkip) > end) break;
      TapeSkip skip;
      std::memcpy(&skip, p, sizeof skip);
      p += sizeof skip;
      raster_settle_skipped(skip.draws, skip.polygons);
      continue;
    }
    if (p + sizeof(TapePolygon) > end) break;
    TapePolygon h;
    std::memcpy(&h, p, sizeof h);
    p += sizeof h;
    const size_t entry_bytes = h.textured ? sizeof(RasterVertex) : kUntexturedEntryBytes;
    const size_t bytes = (h.textured ? sizeof(TextureRef) : 0) + entry_bytes * static_cast<size_t>(h.count);
    if (p + bytes > end) break;
    const int32_t y_min = h.count > 0 ? h.y_min : kRasterRows, y_max = h.count > 0 ? h.y_max : -1;
    if (h.textured) {
      std::memcpy(&texture, p, sizeof texture);
      p += sizeof texture;
    }
    for (int32_t i = 0; i < h.count; ++i, p += entry_bytes) {
      RasterVertex& v = raster_vertices[i];
      if (!h.textured) {
        v.light = 0;
        v.tu = v.tv = v.tw = 0;
      }
      std::memcpy(&v, p, entry_bytes);
    }
    haze_factor = h.haze;
    haze_slot_override = h.haze_slot;
    rasterize_converted(h.count, y_min, y_max, h.textured ? &texture : nullptr);
  }
}

}  // namespace

