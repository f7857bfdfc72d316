// Opaque one-colour triangles given as corners and a colour against the same triangle as a converted record: the
// same pixels, dither draws, span counts, polygon counts and noise tables, whole and in bands, for colours the
// noise may clamp, stale noise tables, a live display and buffers smaller than the image.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/raster/dither.h"
#include "engine/raster/flat_triangle.h"
#include "tests/raster/triangle_raster_fixture.h"

namespace {

class FlatTriangleTest : public TriangleRasterTest {
 protected:
  // Draws t both ways from the same state and expects the same state after; true when it drew a pixel.
  static bool same_both_ways(const FlatTriangle& t, const char* what) {
    const RasterState before = capture();
    RasterVertex entries[4];
    flat_triangle_entries(t, entries);
    rasterize_untextured(entries, 4);
    const RasterState from_record = capture();
    restore(before);
    rasterize_flat_triangle(t);
    const RasterState from_corners = capture();
    EXPECT_TRUE(from_corners == from_record)
        << what << ": (" << t.x[0] << "," << t.y[0] << ") (" << t.x[1] << "," << t.y[1] << ") (" << t.x[2] << ","
        << t.y[2] << ") colour " << std::hex << t.color;
    return from_record.p24 != before.p24;
  }
};

// A corner coordinate near the image, or now and then far from it.
int16_t coordinate(std::mt19937& rng) {
  if (rng() % 10 == 0) return static_cast<int16_t>(static_cast<int32_t>(rng() % 4001) - 2000);
  return static_cast<int16_t>(static_cast<int32_t>(rng() % 100) - 20);
}

TEST_F(FlatTriangleTest, CornersDrawWhatTheirRecordDraws) {
  struct Band {
    int32_t index, count, first, end;
  } bands[] = {{0, 1, 0, 0}, {0, 3, 0, 13}, {1, 3, 13, 27}, {2, 3, 27, 40}, {1, 2, 39, 40}};
  // Undithered, noise that never clamps mid-range colours, and noise wider than a channel.
  const int32_t amounts[] = {0, 100, 1000, 20000};
  std::mt19937 rng(20261212);
  int32_t drawn = 0;
  for (int32_t i = 0; i < 8000; ++i) {
    const Band& band = bands[i % 5];
    raster_set_band(band.index, band.count, band.first, band.end);
    render_settings.dither_amount = amounts[(i / 5) % 4];
    render_settings.dither_type = (i / 20) % 5 == 0 ? 1 : 2;
    // Mostly the tables are up to date; now and then the amount changed since they were built.
    if (i % 13 != 0) ensure_dither_tables();
    FlatTriangle t{};
    for (int32_t k = 0; k < 3; ++k) {
      t.x[k] = coordinate(rng);
      t.y[k] = static_cast<int16_t>(coordinate(rng) + (proj_height - image_height) / 2);
    }
    // Some triangles shrink to a line, a row or a point.
    const uint32_t shape = rng() % 8;
    if (shape == 0) t.y[1] = t.y[0];
    if (shape == 1) t.y[2] = t.y[1] = t.y[0];
    if (shape == 2) t.x[2] = t.x[0], t.y[2] = t.y[0];
    if (shape == 3) t.x[1] = t.x[2] = t.x[0];
    // Some span the whole 16-bit range of columns over at most eight rows.
    if (shape == 4) {
      t.x[0] = -32768, t.x[1] = 32767, t.x[2] = static_cast<int16_t>(static_cast<int32_t>(rng() % 65536) - 32768);
      t.y[1] = static_cast<int16_t>(t.y[0] + static_cast<int32_t>(rng() % 8));
      t.y[2] = static_cast<int16_t>(t.y[0] + static_cast<int32_t>(rng() % 8));
    }
    // Channels anywhere, or near the ends where the noise clamps them.
    const uint32_t channel[4] = {static_cast<uint32_t>(rng() & 255), static_cast<uint32_t>(2 + rng() % 6),
                                 static_cast<uint32_t>(250 + rng() % 6), 128};
    t.color = channel[rng() % 4] << 16 | channel[rng() % 4] << 8 | channel[rng() % 4];
    t.slot = static_cast<uint16_t>(1 + rng() % 200);
    drawn += same_both_ways(t, "random") ? 1 : 0;
  }
  EXPECT_GT(drawn, 2000);
}

// Where the straight path does not apply, the general one draws: a live display, the ordered pattern, and frame
// buffers smaller than the image.
TEST_F(FlatTriangleTest, OtherFramesDrawAsTheRecordDoes) {
  render_settings.dither_amount = 100;
  render_settings.dither_type = 2;
  ensure_dither_tables();
  const FlatTriangle t{{-5, 70, 20}, {static_cast<int16_t>((proj_height - image_height) / 2 - 3), 30, 55}, 0x406080,
                       7};
  render_settings.view_mode = 1;
  EXPECT_TRUE(same_both_ways(t, "live display"));
  render_settings.view_mode = 0;
  render_settings.dither_type = 1;
  EXPECT_TRUE(same_both_ways(t, "ordered dither"));
  render_settings.dither_type = 2;
  vidmem24.width = 40;
  vidmem8.height = 30;
  EXPECT_TRUE(same_both_ways(t, "small buffers"));
  vidmem24.width = vidmem8.width;
  vidmem8.height = vidmem24.height;
}

}  // namespace
