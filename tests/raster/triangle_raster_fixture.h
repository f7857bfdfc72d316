// A test fixture for drawing one triangle two ways from the same state, all that rasterising leaves kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/raster/dither.h"
#include "tests/raster/pipeline_fixture.h"

// What rasterising leaves behind: both frame buffers whole, the dither stream and its tables' amount, the rows'
// work, the polygons counted and the polls made.
struct RasterState {
  std::vector<uint32_t> p24;
  std::vector<uint8_t> p8;
  uint32_t seed;
  int32_t tables_amount;
  std::vector<uint32_t> row_work;
  int32_t polygons, polls;
  bool operator==(const RasterState&) const = default;
};

// An image shorter than its projection, and capture() and restore() of everything rasterising leaves behind.
class TriangleRasterTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    // A projection taller than the image, so that rows above and below it are passed over.
    ASSERT_EQ(set_image_size(64, 40), 1);
    ASSERT_EQ(allocate_frame_buffers(), 1);
    clear_frame_buffers();
    std::fill(std::begin(raster_row_work), std::end(raster_row_work), 0u);
  }
  void TearDown() override {
    raster_set_band(0, 1, 0, 0);
    render_settings.view_mode = 0;
    PipelineTest::TearDown();
  }

  static RasterState capture() {
    RasterState s;
    for (int32_t y = 0; y < vidmem24.height; ++y)
      s.p24.insert(s.p24.end(), vidmem24_row(y), vidmem24_row(y) + vidmem24.width);
    for (int32_t y = 0; y < vidmem8.height; ++y) s.p8.insert(s.p8.end(), vidmem8_row(y), vidmem8_row(y) + vidmem8.width);
    s.seed = dither_seed;
    s.tables_amount = dither_tables_amount;
    s.row_work.assign(std::begin(raster_row_work), std::begin(raster_row_work) + 64);
    s.polygons = polygon_count;
    s.polls = raster_poll_count;
    return s;
  }
  static void restore(const RasterState& s) {
    for (int32_t y = 0; y < vidmem24.height; ++y)
      std::copy_n(s.p24.begin() + static_cast<size_t>(y) * vidmem24.width, vidmem24.width, vidmem24_row(y));
    for (int32_t y = 0; y < vidmem8.height; ++y)
      std::copy_n(s.p8.begin() + static_cast<size_t>(y) * vidmem8.width, vidmem8.width, vidmem8_row(y));
    dither_seed = s.seed;
    dither_tables_amount = s.tables_amount;
    std::copy(s.row_work.begin(), s.row_work.end(), raster_row_work);
    polygon_count = s.polygons;
    raster_poll_count = s.polls;
  }
};
