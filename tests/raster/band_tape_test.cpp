// Tests of recording polygons by band: a band's tape, replayed alone, writes exactly the band's rows of the
// frame one thread draws and leaves the dither noise where that thread leaves it; and skipping noise draws.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/settings.h"
#include "engine/raster/dither.h"
#include "engine/raster/polygon_tape.h"
#include "engine/raster/flat_triangle.h"
#include "tests/raster/pipeline_fixture.h"

namespace {

TEST(DitherSkip, PassesOverAsManyDrawsAsDrawingThemOneByOne) {
  for (uint32_t seed : {1u, 0u, 0xFFFFFFFFu, 123456789u}) {
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull, 65537ull}) {
      dither_seed = seed;
      for (uint64_t i = 0; i < n; ++i) dither_random();
      const uint32_t expected = dither_seed;
      dither_seed = seed;
      dither_skip(n);
      EXPECT_EQ(dither_seed, expected) << "seed " << seed << ", " << n << " draws";
    }
  }
  dither_seed = 1;
}

// A released tape's blocks serve the next tapes to grow, newest first; the pool keeps at most its share and gives the
// rest back.
TEST(TapeBlockPool, ReleasedBlocksServeTheNextTapesAndThePoolKeepsAtMostItsShare) {
  constexpr size_t kBlock = PolygonTape::kBlockBytes;
  PolygonTape first;
  first.extend(100);
  const unsigned char* const block = first.blocks[0].data.get();
  const size_t pooled = tape_blocks_held_in_pool();
  first.release();
  EXPECT_TRUE(first.blocks.empty());
  EXPECT_EQ(first.bytes_held(), 0u);
  if (pooled < kTapePoolBytes) {
    EXPECT_EQ(tape_blocks_held_in_pool(), pooled + kBlock);
    PolygonTape next;
    next.extend(10);
    EXPECT_EQ(next.blocks[0].data.get(), block);
    EXPECT_EQ(tape_blocks_held_in_pool(), pooled);
  }
  // A tape holding more than the pool's share hands back only what fits: the rest goes back to the system, a whole
  // slab of blocks at a time.
  PolygonTape big;
  for (size_t i = 0; i < kTapePoolBytes / kBlock + 500; ++i) big.extend(kBlock);
  EXPECT_EQ(big.bytes_held(), kTapePoolBytes + 500 * kBlock);
  big.release();
  const size_t kept = tape_blocks_held_in_pool();
  EXPECT_LE(kept, kTapePoolBytes);
  EXPECT_GT(kept, kTapePoolBytes - (size_t{1} << 20));
  // A cleared tape keeps its blocks.
  PolygonTape kept_tape;
  kept_tape.extend(kBlock);
  kept_tape.clear();
  EXPECT_EQ(kept_tape.bytes_held(), kBlock);
  EXPECT_EQ(tape_blocks_held_in_pool(), kept - kBlock);
}

// The blocks a frame's tapes took go back to the system with the pool, address space and all, even when memory was
// taken from the heap among and after them: a run with more memory, whose walk ran further ahead, must not keep room
// that a later command needs.
TEST(TapeBlockPool, ThePoolGivesItsAddressSpaceBackWhateverTheHeapTookAfterIt) {
  constexpr size_t kBlock = PolygonTape::kBlockBytes;
  constexpr size_t kTaped = size_t{32} << 20;
  constexpr size_t kPage = 4096;
  // Blocks other tapes left in the pool are held aside, so that the tape takes slabs of its own.
  PolygonTape aside;
  while (tape_blocks_held_in_pool() > 0) aside.extend(kBlock);
  std::vector<std::unique_ptr<char[]>> heap_after;
  std::vector<uintptr_t> pages;
  {
    PolygonTape tape;
    for (size_t i = 0; i < kTaped / kBlock; ++i) {
      unsigned char* block = tape.extend(kBlock);
      block[0] = 1;
      pages.push_back(reinterpret_cast<uintptr_t>(block) / kPage * kPage);
      // Small allocations among and after the tape's blocks, as the other steps of a frame make them.
      if (i % 64 == 0) heap_after.emplace_back(new char[48]);
    }
    tape.release();
  }
  heap_after.emplace_back(new char[48]);
  tape_pool_release();
  // A page the process no longer maps is refused by msync.
  size_t mapped = 0;
  for (uintptr_t page : pages) {
    if (msync(reinterpret_cast<void*>(page), kPage, MS_ASYNC) == 0) mapped += kPage;
  }
  EXPECT_EQ(mapped, 0u) << mapped / 1024 << " kB of the tape's " << kTaped / 1024 << " kB are still mapped";
  aside.release();
}

class BandTapeTest : public PipelineTest {
 protected:
  void TearDown() override {
    raster_set_band(0, 1, 0, 0);
    render_settings.dither_amount = 0;
    dither_seed = 1;
    PipelineTest::TearDown();
  }
  // Triangles across and beside the band boundaries: inside the image, reaching past its left and right
  // edges, wholly left of it, flat, and a single-row sliver; and star pixels in several bands' rows.
  static void draw_scene() {
    const float tris[][6] = {{2, 2, 60, 10, 30, 40},  {-20, 5, 20, 30, 5, 62},  {40, 20, 90, 25, 50, 63},
                             {-30, 0, -5, 10, -10, 50}, {10, 33, 50, 33, 30, 33}, {0, 21, 63, 22, 31, 23},
                             {5, 60, 58, 62, 20, 63},   {-40, -10, 100, 30, 20, 70}};
    int32_t i = 0;
    for (const auto& t : tris) {
      const uint16_t r = static_cast<uint16_t>((40 + 25 * i++) * 256);
      PolygonRecord p = closed({vtx(t[0], t[1], 1, r), vtx(t[2], t[3], 1, r), vtx(t[4], t[5], 1, r)});
      rasterize_polygon(&p);
    }
    SpanPixel star{};
    star.r = star.g = star.b = 200 * 256;
    star.alpha = 255;
    star.slot = 3;
    for (int32_t y : {3, 21, 22, 47, 63}) {
      if (banded_tape != nullptr) {
        tape_record_pixel(banded_tape, y, 7, star);
      } else {
        SpanPixel copy = star;  // the output dithers the span in place
        output_hzline(y, 7, 7, &copy);
      }
    }
  }

  // What drawing leaves: the frame, the dither noise, the polygons counted and the polls made.
  struct Drawn {
    std::vector<uint32_t> pixels;
    uint32_t seed;
    int32_t polygons, polls;
  };
  // Draws with draw() from a cleared frame, either straight or recorded on three bands' tapes and each band's
  // tape replayed on its own, as the walk's band threads do.
  Drawn drawn_by(bool banded, const std::function<void()>& draw) {
    clear_frame_buffers();
    dither_seed = 77;
    polygon_count = 0;
    const int32_t polls_before = raster_poll_count;
    const std::vector<int32_t> rows = {0, 21, 33, 0x7FFFFFFF};
    BandedTape tape;
    if (banded) {
      tape.set_bands(3, rows.data());
      banded_tape = &tape;
    }
    draw();
    if (banded) {
      banded_tape = nullptr;
      tape.finish();
      for (int32_t b = 0; b < 3; ++b) {
        raster_set_band(b, 3, rows[static_cast<size_t>(b)], rows[static_cast<size_t>(b) + 1]);
        dither_seed = 77;
        tape_replay(tape.band[static_cast<size_t>(b)]);
      }
      raster_set_band(0, 1, 0, 0);
    }
    Drawn out{};
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) out.pixels.push_back(px24(x, y));
    out.seed = dither_seed;
    out.polygons = polygon_count;
    out.polls = raster_poll_count - polls_before;
    return out;
  }

  // Draws both ways (straight and banded, dithered or not) and expects the same from draw_a and draw_b.
  void expect_same_drawing(const std::function<void()>& draw_a, const std::function<void()>& draw_b) {
    for (int32_t dither : {0, 40}) {
      render_settings.dither_amount = dither;
      ensure_dither_tables();
      for (bool banded : {false, true}) {
        const Drawn a = drawn_by(banded, draw_a);
        const Drawn b = drawn_by(banded, draw_b);
        EXPECT_TRUE(b.pixels == a.pixels) << "dither " << dither << ", banded " << banded;
        EXPECT_EQ(b.seed, a.seed) << "dither " << dither << ", banded " << banded;
        EXPECT_EQ(b.polygons, a.polygons) << "dither " << dither << ", banded " << banded;
        EXPECT_EQ(b.polls, a.polls) << "dither " << dither << ", banded " << banded;
      }
    }
  }
};

TEST_F(BandTapeTest, EachBandReplayedAloneWritesItsRowsOfTheOneThreadFrame) {
  for (int32_t dither : {0, 40}) {
    render_settings.dither_amount = dither;
    ensure_dither_tables();
    clear_frame_buffers();
    dither_seed = 77;
    polygon_count = 0;
    draw_scene();
    const uint32_t seed_after = dither_seed;
    const int32_t polygons = polygon_count;
    std::vector<uint32_t> expected;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) expected.push_back(px24(x, y));

    const std::vector<int32_t> rows = {0, 21, 33, 0x7FFFFFFF};
    BandedTape tape;
    tape.set_bands(3, rows.data());
    banded_tape = &tape;
    draw_scene();
    banded_tape = nullptr;
    tape.finish();

    clear_frame_buffers();
    polygon_count = 0;
    for (int32_t b = 0; b < 3; ++b) {
      raster_set_band(b, 3, rows[static_cast<size_t>(b)], rows[static_cast<size_t>(b) + 1]);
      dither_seed = 77;
      tape_replay(tape.band[static_cast<size_t>(b)]);
      EXPECT_EQ(dither_seed, seed_after) << "band " << b << ", dither " << dither;
    }
    raster_set_band(0, 1, 0, 0);
    EXPECT_EQ(polygon_count, polygons) << "dither " << dither;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x)
        ASSERT_EQ(px24(x, y), expected[static_cast<size_t>(y) * image_width + x])
            << "pixel " << x << "," << y << ", dither " << dither;
  }
}

// Polygons wholly above or below the image write nothing and take no dither draw; the renderer may pass over one
// instead of rasterising it. Done between other polygons, directly or through the band tapes, dithered or not,
// the frame, the dither noise, the polygon count and the polls are the same as when it is rasterised.
TEST_F(BandTapeTest, PassingOverAPolygonOffTheImageEqualsRasterisingIt) {
  struct Rows {
    int32_t y_min, y_max;
    bool miss;
  };
  for (const Rows& r : {Rows{-5, -1, true}, Rows{-5, 0, false}, Rows{63, 70, false}, Rows{64, 70, true},
                        Rows{0, 63, false}, Rows{-10, 100, false}, Rows{-32768, -32768, true}}) {
    EXPECT_EQ(raster_rows_miss_image(r.y_min, r.y_max), r.miss) << r.y_min << ".." << r.y_max;
  }
  // Above the image, below it, and above it reaching past both side edges.
  const float off[][6] = {{5, -30, 40, -2, 20, -12}, {3, 64, 60, 90, 30, 70}, {-40, -20, 100, -1, 30, -9}};
  const auto scene = [&](bool pass_over) {
    draw_scene();
    for (const auto& t : off) {
      PolygonRecord p = closed({vtx(t[0], t[1], 1), vtx(t[2], t[3], 1), vtx(t[4], t[5], 1)});
      int32_t y_min = 0x7FFF, y_max = -0x8000;
      for (int32_t i = 0; i < p.count; ++i) {
        y_min = std::min(y_min, raster_coordinate(p.vertices[i].y));
        y_max = std::max(y_max, raster_coordinate(p.vertices[i].y));
      }
      EXPECT_TRUE(raster_rows_miss_image(y_min, y_max));
      if (pass_over) {
        raster_pass_over_polygon();
      } else {
        rasterize_polygon(&p);
      }
    }
    draw_scene();
  };
  expect_same_drawing([&] { scene(false); }, [&] { scene(true); });
}

// An untextured polygon handed over as entries the caller converted draws what its record draws: the frame, the
// dither noise and the polygon count, directly and through the band tapes, dithered or not, for one-colour
// triangles across the band boundaries and past the image's edges and for a triangle shaded corner by corner.
TEST_F(BandTapeTest, ConvertedEntriesDrawWhatTheirRecordDraws) {
  const float tris[][6] = {{2, 2, 60, 10, 30, 40}, {-20, 5, 20, 30, 5, 62}, {10, 33, 50, 33, 30, 33},
                           {0, 21, 63, 22, 31, 23}, {-40, -10, 100, 30, 20, 70}, {5, -30, 40, -2, 20, -12}};
  std::vector<PolygonRecord> records;
  int32_t i = 0;
  for (const auto& t : tris) {
    const uint16_t r = static_cast<uint16_t>((40 + 25 * i++) * 256);
    records.push_back(closed({vtx(t[0], t[1], 1, r), vtx(t[2], t[3], 1, r), vtx(t[4], t[5], 1, r)}));
  }
  records.push_back(closed({vtx(3, 3, 1, 10 * 256), vtx(60, 20, 1, 200 * 256), vtx(20, 58, 1, 90 * 256)}));
  const auto scene = [&](bool converted) {
    for (PolygonRecord p : records) {
      if (converted) {
        RasterVertex entries[kPolygonCapacity];
        for (int32_t k = 0; k < p.count; ++k) raster_convert_vertex(p.vertices[k], false, &entries[k]);
        rasterize_untextured(entries, p.count);
      } else {
        rasterize_polygon(&p);
      }
    }
  };
  expect_same_drawing([&] { scene(false); }, [&] { scene(true); });
}

// An opaque one-colour triangle handed over as corners and a colour draws what its record draws, directly and
// through the band tapes (where it takes an entry of its own), dithered or not: across the band boundaries, past
// the image's edges, wholly beside it, a single row and taller than eight rows.
TEST_F(BandTapeTest, FlatTrianglesDrawWhatTheirRecordDraws) {
  const int16_t tris[][6] = {{2, 2, 60, 10, 30, 40}, {-20, 5, 20, 30, 5, 62}, {10, 33, 50, 33, 30, 33},
                             {0, 21, 63, 22, 31, 23}, {-40, -10, 100, 30, 20, 70}, {5, -30, 40, -2, 20, -12},
                             {-30, 0, -5, 10, -10, 50}, {20, 19, 24, 23, 18, 25}};
  const auto scene = [&](bool corners) {
    int32_t i = 0;
    for (const auto& t : tris) {
      const uint32_t color = static_cast<uint32_t>(40 + 25 * i) << 16 | 0x3070u;
      const FlatTriangle f{{t[0], t[2], t[4]}, {t[1], t[3], t[5]}, color, static_cast<uint16_t>(1 + i++)};
      if (corners) {
        rasterize_flat_triangle(f);
      } else {
        RasterVertex entries[4];
        flat_triangle_entries(f, entries);
        if (banded_tape != nullptr) {
          tape_record_untextured(banded_tape, entries, 4);
        } else {
          rasterize_untextured(entries, 4);
        }
      }
    }
  };
  expect_same_drawing([&] { scene(false); }, [&] { scene(true); });
}

// A polygon record that is an opaque one-colour triangle (corners 0, 1, 2 and 0 again) draws what its converted
// entries draw as a record, directly and through the band tapes, where it takes the flat triangles' entry; records
// that miss any of that by a little (a colour, an alpha or a slot on one entry, a colour between whole 8-bit steps,
// a closing entry on another pixel, three or five entries) draw as records.
TEST_F(BandTapeTest, OneColourTriangleRecordsDrawWhatTheirEntriesDraw) {
  struct Record {
    float x[5], y[5];
    int32_t count;
    uint16_t r, g, b, alpha, slot;
    int32_t odd_entry;   // an entry that differs, or -1
    int32_t odd_field;   // 0 colour, 1 alpha, 2 slot
  };
  const Record records[] = {
      {{2.3f, 60.9f, 30.1f, 2.7f}, {2.2f, 10.5f, 40.8f, 2.9f}, 4, 0x5000, 0x3000, 0x7000, 255, 3, -1, 0},
      {{-20, 20, 5, -20}, {5, 30, 62, 5}, 4, 0xFF00, 0x0000, 0x8000, 255, 9, -1, 0},
      {{10, 50, 30, 10}, {33, 33, 33, 33}, 4, 0x1000, 0x2000, 0x3000, 255, 4, -1, 0},
      {{-40, 100, 20, -40}, {-10, 30, 70, -10}, 4, 0x2000, 0x9000, 0x1000, 255, 5, -1, 0},
      {{5, 40, 20, 5}, {-30, -2, -12, -30}, 4, 0x4000, 0x4000, 0x4000, 255, 6, -1, 0},
      {{3, 50, 25, 3}, {4, 20, 50, 4}, 4, 0x6000, 0x2000, 0x2000, 255, 7, 2, 0},
      {{3, 50, 25, 3}, {4, 20, 50, 4}, 4, 0x6000, 0x2000, 0x2000, 255, 7, 1, 1},
      {{3, 50, 25, 3}, {4, 20, 50, 4}, 4, 0x6000, 0x2000, 0x2000, 255, 7, 3, 2},
      {{3, 50, 25, 3}, {4, 20, 50, 4}, 4, 0x6080, 0x2000, 0x2000, 255, 7, -1, 0},
      {{3, 50, 25, 3}, {4, 20, 50, 4}, 4, 0x6000, 0x2000, 0x2000, 254, 7, -1, 0},
      {{3, 50, 25, 4.5f}, {4, 20, 50, 4}, 4, 0x6000, 0x2000, 0x2000, 255, 7, -1, 0},
      {{3, 50, 25}, {4, 20, 50}, 3, 0x6000, 0x2000, 0x2000, 255, 7, -1, 0},
      {{3, 50, 40, 25, 3}, {4, 20, 45, 50, 4}, 5, 0x6000, 0x2000, 0x2000, 255, 7, -1, 0},
  };
  const auto scene = [&](bool as_records) {
    for (const Record& k : records) {
      PolygonRecord p{};
      p.count = k.count;
      p.tx_map = nullptr;
      for (int32_t i = 0; i < k.count; ++i) {
        PolygonVertex& v = p.vertices[i];
        v.x = k.x[i];
        v.y = k.y[i];
        v.z = 1.0f;
        v.r = k.r, v.g = k.g, v.b = k.b, v.alpha = k.alpha, v.slot = k.slot;
        if (i == k.odd_entry) {
          if (k.odd_field == 0) v.g = static_cast<uint16_t>(v.g + 0x100);
          if (k.odd_field == 1) v.alpha = 0;
          if (k.odd_field == 2) v.slot = static_cast<uint16_t>(v.slot + 1);
        }
      }
      if (as_records) {
        RasterVertex entries[kPolygonCapacity];
        for (int32_t i = 0; i < k.count; ++i) raster_convert_vertex(p.vertices[i], false, &entries[i]);
        if (banded_tape != nullptr) {
          tape_record_untextured(banded_tape, entries, k.count);
        } else {
          rasterize_untextured(entries, k.count);
        }
      } else {
        rasterize_polygon(&p);
      }
    }
  };
  expect_same_drawing([&] { scene(true); }, [&] { scene(false); });
}

}  // namespace
