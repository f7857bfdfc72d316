// Span output: blending by opacity and slot with the cloud rule, clipping, dithering and live display.
#include <vector>

#include "tests/raster/raster_fixture.h"

using SpanOutputTest = RasterTest;

namespace {
// Channels are 8.8 fixed point, so a byte goes in as its value times 256: red 10 becomes 2560. The
// low byte is left free for the fractions of stepped colours. SpanPixel lists blue first, hence
// the reversed order.
SpanPixel pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t slot) {
  return SpanPixel{static_cast<uint16_t>(b << 8), static_cast<uint16_t>(g << 8), static_cast<uint16_t>(r << 8), alpha,
                   slot};
}
}  // namespace

// Each case draws a one-pixel span over a prepared pixel and checks both buffers, since they
// follow different rules: at alpha 127 the top byte of vidmem24 keeps slot 40 while vidmem8
// already takes 33. In the case of cloud 200 over cloud the old top byte says 40 and only vidmem8
// says 76, so it also pins down that the cloud rule looks at vidmem8.
TEST_F(SpanOutputTest, BlendTableWithCloudRule) {
  struct Case {
    const char* what;
    uint32_t old24;
    uint8_t old8;
    SpanPixel px;
    uint32_t new24;
    uint8_t new8;
  };
  const uint32_t old = 0x28C86432u;  // slot 40, red 200, green 100, blue 50
  const Case cases[] = {
      {"alpha 0 keeps both", old, 40, pixel(10, 20, 30, 0, 33), old, 40},
      {"alpha 0 cloud keeps both", old, 76, pixel(10, 20, 30, 0, 76), old, 76},
      {"alpha 255 replaces", old, 40, pixel(10, 20, 30, 255, 33), 0x210A141Eu, 33},
      // (200*128 + 10*127)/255 = 105, (100*128 + 20*127)/255 = 60, (50*128 + 30*127)/255 = 40
      {"alpha 127 keeps the old top byte", old, 40, pixel(10, 20, 30, 127, 33), 0x28693C28u, 33},
      // (200*127 + 10*128)/255 = 104, (100*127 + 20*128)/255 = 59, (50*127 + 30*128)/255 = 39
      {"alpha 128 takes the new slot", old, 40, pixel(10, 20, 30, 128, 33), 0x21683B27u, 33},
      {"cloud 150 over cloud: unchanged", 0x4CC86432u, 76, pixel(10, 20, 30, 150, 76), 0x4CC86432u, 76},
      {"cloud 200 over cloud: colour kept, slot taken", 0x28C86432u, 76, pixel(10, 20, 30, 200, 76), 0x4CC86432u, 76},
      // (200*105 + 10*150)/255 = 88, (100*105 + 20*150)/255 = 52, (50*105 + 30*150)/255 = 38
      {"cloud 150 over ground blends, keeps slot", old, 40, pixel(10, 20, 30, 150, 76), 0x28583426u, 76},
      // (200*55 + 10*200)/255 = 50, (100*55 + 20*200)/255 = 37, (50*55 + 30*200)/255 = 34
      {"cloud 200 over ground blends, takes slot", old, 40, pixel(10, 20, 30, 200, 76), 0x4C322522u, 76},
      {"ground over cloud blends", old, 76, pixel(10, 20, 30, 128, 33), 0x21683B27u, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both buffers are set again for each case, because the previous case left its result in this
    // same pixel.
    vidmem24_row(2)[5] = c.old24;
    vidmem8_row(2)[5] = c.old8;
    SpanPixel span[1] = {c.px};
    output_hzline(2, 5, 5, span);
    EXPECT_EQ(vidmem24_row(2)[5], c.new24) << std::hex << vidmem24_row(2)[5];
    EXPECT_EQ(vidmem8_row(2)[5], c.new8);
  }
}

TEST_F(SpanOutputTest, SpanIsCutAtImageEdgeButDitheredWhole) {
  render_settings.dither_amount = 100;
  // Type 1 takes its offsets from the ordered matrix, which depends only on column and row, so the
  // value expected beyond the image edge can be looked up.
  render_settings.dither_type = 1;
  std::vector<SpanPixel> span(13, pixel(100, 100, 100, 255, 9));
  const int32_t y = 1;
  output_hzline(y, 60, 72, span.data());  // image 64 wide
  for (int32_t x = 60; x < 64; ++x) EXPECT_EQ(vidmem8_row(y)[x], 9);
  EXPECT_EQ(vidmem24_row(y + 1)[0], 0u);
  // The entries beyond the image were dithered too.
  EXPECT_EQ(span[12].r, (100 + dither_matrix_at(72, y)) * 256);
  // The offset must not be 0 here, or the check above could not tell a dithered entry from an
  // untouched one. Column 72 falls on matrix column 0, and row 1 of that column holds 3.
  EXPECT_EQ(dither_matrix_at(72, y), 3);
}

// A span of the widest projection (columns 0 to 8192) fits its buffer and is cut at the image edge.
TEST_F(SpanOutputTest, WidestSpanFits) {
  ASSERT_EQ(set_image_size(kMaxFrameSide, 16), 1);
  const int32_t screen = render_screen_width;
  render_screen_width = kMaxFrameSide + 100;  // a screen wide enough to show the whole row
  // Columns 0 to kMaxFrameSide inclusive are one pixel more than the widest image holds, so the
  // last entry must be dropped both in the frame and in the live row counted below.
  std::vector<SpanPixel> span(kSpanCapacity, pixel(1, 2, 3, 255, 50));
  for (int32_t mode : {0, 1}) {
    render_settings.view_mode = mode;
    if (mode) open_window(1);
    output_hzline(15, 0, kMaxFrameSide, span.data());
    EXPECT_EQ(vidmem8_row(15)[kMaxFrameSide - 1], 50);
  }
  // The screen width is a global, so it is put back before the assertion that could leave the test
  // early.
  render_screen_width = screen;
  ASSERT_FALSE(host->render_rows.empty());
  EXPECT_EQ(host->render_rows.back().count, kMaxFrameSide);
}

TEST_F(SpanOutputTest, NothingWrittenOutsideBuffers) {
  SpanPixel span[4] = {pixel(1, 2, 3, 255, 5), pixel(1, 2, 3, 255, 5), pixel(1, 2, 3, 255, 5),
                       pixel(1, 2, 3, 255, 5)};
  output_hzline(-1, 0, 3, span);
  output_hzline(image_height, 0, 3, span);
  output_hzline(0, 64, 67, span);
  // Entries 0 and 1 fall on columns -2 and -1 and are dropped; entries 2 and 3 land on columns 0
  // and 1. Column 2 therefore stays 0.
  output_hzline(0, -2, 1, span);  // a left end before column 0 is cut too
  EXPECT_EQ(vidmem8_row(0)[0], 5);
  EXPECT_EQ(vidmem8_row(0)[2], 0);
  // Row 60 passes a comparison with image_height but has no storage in buffers made for 48 rows,
  // so the cut has to go by the buffers' own size.
  image_height = 100;  // an image record larger than its buffers
  output_hzline(60, 0, 3, span);
  image_height = 48;
  free_vidmem8();
  // With vidmem8 gone the span must leave vidmem24 alone as well. Column 3 of row 0 shows this,
  // because none of the earlier calls reached it.
  output_hzline(0, 0, 3, span);
  EXPECT_EQ(vidmem24_row(0)[3], 0u);
}

TEST_F(SpanOutputTest, DitherTables) {
  dither_seed = 1;
  EXPECT_EQ(dither_random(), 70);  // 1103527590 >> 16 & 255 = 198, less 128

  render_settings.dither_amount = 100;
  ensure_dither_tables();
  // Offsets are the amount times a matrix value over 256, truncated toward zero: the first is 100
  // * -15 / 256 = -5.86, giving -5.
  const int32_t ordered[16] = {-5, 0, -4, 1, 3, -2, 5, -1, -3, 2, -5, 1, 5, 0, 4, -1};
  EXPECT_EQ(std::vector<int32_t>(dither_matrix, dither_matrix + 16), std::vector<int32_t>(ordered, ordered + 16));
  for (int32_t v : dither_noise) {
    EXPECT_GE(v, -2);
    EXPECT_LE(v, 1);
  }
  // The pattern repeats after four columns, and four rows down it is shifted by two columns, so it
  // repeats vertically only after eight rows.
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      EXPECT_EQ(dither_matrix_at(x, y), dither_matrix_at(x + 4, y));
      EXPECT_EQ(dither_matrix_at(x, y + 4), dither_matrix_at(x + 2, y));
    }
  }

  // Changing the amount between two spans rebuilds the tables before the second.
  SpanPixel span[2] = {pixel(50, 50, 50, 255, 1), pixel(50, 50, 50, 255, 1)};
  render_settings.dither_type = 1;
  output_hzline(0, 0, 1, span);
  EXPECT_EQ(vidmem24_row(0)[0] & 0xFF, 45u);
  render_settings.dither_amount = 200;
  // Dithering changes the span's entries in place, so the colour is set afresh; otherwise the new
  // offset would be added to the 45 left by the first span.
  span[0] = pixel(50, 50, 50, 255, 1);
  output_hzline(0, 0, 0, span);
  EXPECT_EQ(dither_tables_amount, 200);
  EXPECT_EQ(vidmem24_row(0)[0] & 0xFF, 39u);  // 200 * -15 / 256 = -11

  // Channels clamp at both ends.
  SpanPixel dark[1] = {pixel(0, 0, 255, 255, 1)};
  render_settings.dither_amount = 100;
  // The offset at column 0 is -5: red 0 would go negative and stays 0, while blue 255 falls to
  // 250.
  output_hzline(0, 0, 0, dark);
  EXPECT_EQ(dark[0].r, 0);
  EXPECT_EQ(vidmem24_row(0)[0] & 0xFF, 250u);
  SpanPixel bright[1] = {pixel(255, 255, 255, 255, 1)};
  output_hzline(0, 2, 2, bright);  // offset -4 at column 2 of row 0
  EXPECT_EQ(bright[0].r, (255 - 4) * 256);
  SpanPixel top[1] = {pixel(255, 255, 255, 255, 1)};
  output_hzline(0, 3, 3, top);  // offset +1: clamped
  // The upper clamp is on the 16-bit value: 255 * 256 + 256 = 65536 becomes 65535, not 255 * 256.
  EXPECT_EQ(top[0].r, 65535);
}

TEST_F(SpanOutputTest, RandomDitherDrawsFromNoiseTable) {
  render_settings.dither_amount = 100;
  render_settings.dither_type = 2;
  ensure_dither_tables();
  dither_seed = 12345;
  uint32_t seed = dither_seed;
  seed = seed * 1103515245u + 12345u;
  // The start index is the random number from -128 to 127 taken as a byte, so negative numbers
  // wrap: 10 - 128 = -118 becomes 138.
  auto index = static_cast<uint8_t>(static_cast<int32_t>((seed >> 16) & 255) - 128);
  SpanPixel span[2] = {pixel(100, 100, 100, 255, 1), pixel(100, 100, 100, 255, 1)};
  dither_span(span, 2, 0, 0);
  // The index moves on before each read and each channel takes its own entry: pixel 0 uses +1, +2
  // and +3 for red, green and blue, pixel 1 uses +4 to +6. The byte cast wraps the index at 256.
  EXPECT_EQ(span[0].r, (100 + dither_noise[uint8_t(index + 1)]) * 256);
  EXPECT_EQ(span[0].g, (100 + dither_noise[uint8_t(index + 2)]) * 256);
  EXPECT_EQ(span[1].b, (100 + dither_noise[uint8_t(index + 6)]) * 256);
}

// Dithered conversion to palette indexes against the rule written out per pixel: the offsets after the running
// index (or the ordered matrix), each channel clamped to 0..255, the RGB555 colour looked up. Amounts whose noise
// clamps at both ends and one whose offsets pass 255, rows of every length around the four-pixel blocks, and
// starting indexes near the noise table's wrap.
TEST_F(SpanOutputTest, DitheredPaletteConversionFollowsThePixelRule) {
  // Scattered cache values give neighbouring RGB555 colours mostly different indexes, so a channel
  // that is one step off shows up in the output.
  for (int32_t c = 0; c < kColorCacheSize; ++c) color_cache[c] = static_cast<uint16_t>((c * 2654435761u) >> 24);
  uint32_t seed = 99;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<uint32_t> src(300);
  for (uint32_t& p : src) {
    // Channels often at the ends, where the offsets clamp.
    auto channel = [&] { const uint32_t k = next() % 4; return k == 0 ? 0u : k == 1 ? 255u : next() & 255; };
    p = ((next() & 255) << 24) | (channel() << 16) | (channel() << 8) | channel();
  }
  for (const int32_t amount : {100, 1000, 20000}) {
    for (const int32_t type : {2, 1}) {
      render_settings.dither_amount = amount;
      render_settings.dither_type = type;
      ensure_dither_tables();
      // Lengths 1 and 3 are shorter than a block, 4 and 8 fill blocks exactly, 5 and 17 leave a
      // remainder, and 300 uses 900 noise entries and so wraps the index several times.
      for (const int32_t n : {1, 3, 4, 5, 8, 17, 300}) {
        for (const int32_t start : {0, 7, 254, 255}) {
          SCOPED_TRACE(testing::Message() << "amount " << amount << " type " << type << " n " << n << " start " << start);
          // Starting at column 3 puts the row out of step with the four-column matrix, so an
          // offset looked up by array position instead of image column would fail.
          const int32_t first = 3, row = 5;
          std::vector<uint8_t> expected(static_cast<size_t>(n)), actual(static_cast<size_t>(n));
          uint8_t index = static_cast<uint8_t>(start);
          for (int32_t i = 0; i < n; ++i) {
            int32_t r = (src[i] >> 16) & 255, g = (src[i] >> 8) & 255, b = src[i] & 255;
            if (type == 1) {
              const int32_t d = dither_matrix_at(first + i, row);
              r += d;
              g += d;
              b += d;
            } else {
              r += dither_noise[++index];
              g += dither_noise[++index];
              b += dither_noise[++index];
            }
            auto clamp = [](int32_t v) { return std::clamp(v, 0, 255); };
            const int32_t c = ((clamp(r) >> 3) << 10) | ((clamp(g) >> 3) << 5) | (clamp(b) >> 3);
            expected[i] = static_cast<uint8_t>(color_cache[c]);
          }
          const uint8_t after = row_to_palette_dithered_from(first, first + n - 1, row, src.data(), actual.data(),
                                                             static_cast<uint8_t>(start));
          EXPECT_EQ(actual, expected);
          // Random dither advances the index by three per pixel, modulo 256: 17 pixels from 254
          // end at 254 + 51 - 256 = 49. Ordered dither must return the start index unchanged.
          EXPECT_EQ(after, index);
        }
      }
    }
  }
  // The cache still holds the made-up indexes, which match no palette.
  clear_color_cache();
}

TEST_F(SpanOutputTest, NoDitherLeavesSpanAndSeedAlone) {
  render_settings.dither_amount = 0;
  render_settings.view_mode = 1;
  display_depth = 8;
  open_window(0);
  render_settings.palette_colors = 3;
  image_palette[1] = {0, 0, 0, 0};
  image_palette[2] = {200, 100, 50, 0};
  // Lookups cached before the palette entries were set would give stale indexes.
  clear_color_cache();
  const uint32_t seed = dither_seed;
  SpanPixel span[3] = {pixel(200, 100, 50, 255, 60), pixel(200, 100, 50, 255, 60), pixel(0, 0, 0, 255, 61)};
  output_hzline(4, 10, 12, span);
  EXPECT_EQ(dither_seed, seed);
  EXPECT_EQ(span[0].r, 200 * 256);
  // The screen gets palette indexes, vidmem8 keeps the slots.
  ASSERT_EQ(host->render_rows.size(), 1u);
  EXPECT_EQ(host->render_rows[0].pixels, (std::vector<uint32_t>{2, 2, 1}));
  EXPECT_EQ(vidmem8_row(4)[10], 60);
  EXPECT_EQ(vidmem8_row(4)[12], 61);
}

TEST_F(SpanOutputTest, AntiAliasedLiveDisplayShowsEvenRowsAtHalfSize) {
  render_settings.antialias_mode = 1;
  ASSERT_EQ(set_image_size(64, 64), 1);
  image_width = image_height = proj_width = proj_height = 128;  // the doubled frame being drawn
  render_settings.view_mode = 1;
  open_window(1);
  rendering_active = 1;
  std::vector<SpanPixel> span;
  // Red equals the position in the span, so a shown pixel tells which entry it came from.
  for (int i = 0; i < 20; ++i) span.push_back(pixel(static_cast<uint8_t>(i), 0, 0, 255, 3));
  for (int32_t y = 1; y < 128; y += 2) output_hzline(y, 10, 29, span.data());
  EXPECT_TRUE(host->render_rows.empty());
  output_hzline(4, 10, 29, span.data());
  ASSERT_EQ(host->render_rows.size(), 1u);
  const auto& row = host->render_rows[0];
  // Half the column plus a quarter of the doubled width: 5 + 32 = 37. The quarter centres the
  // half-size picture in the 128-pixel frame.
  EXPECT_EQ(row.x, 10 / 2 + 128 / 4);
  EXPECT_EQ(row.y, 4 / 2 + 128 / 4);
  EXPECT_EQ(row.count, 10);
  EXPECT_EQ(row.pixels[1], (3u << 24) | (2u << 16));  // pixel 1 shows pixel 2
  SpanPixel one[1] = {pixel(1, 1, 1, 255, 3)};
  // Halving a count of 1 would give 0, so the count has to round up or be held at 1.
  output_hzline(6, 7, 7, one);  // a single pixel still shows one
  EXPECT_EQ(host->render_rows.back().count, 1);
  image_width = image_height = proj_width = proj_height = 64;
}
