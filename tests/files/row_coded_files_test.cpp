// Pictures taller than one batch of coded rows: every row reaches the file in its place, coded alike on one worker
// and on several, and the files read back (here and in ImageMagick) as the picture.
#include <gtest/gtest.h>

#include "engine/files/pcx_format.h"
#include "engine/files/pcx_image.h"
#include "engine/files/targa.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/image_palette.h"
#include "tests/files/image_test_support.h"
#include "tests/support/headless_host.h"

namespace {

using imgtest::Picture;

// Runs of every length, so that run-length coded rows differ in length from row to row.
uint32_t runs(int32_t x, int32_t y, uint32_t) {
  const int32_t run = 1 + (y * 7) % 40;
  return static_cast<uint32_t>((x / run) * 2654435761u + static_cast<uint32_t>(y) * 40503u) & 0xFFFFFFu;
}

Picture frame_picture(int32_t w, int32_t h) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.pixels.push_back(vidmem24_row(y)[x] & 0xFFFFFFu);
  return p;
}

TEST(RowCodedFiles, EveryRowOfATallPictureReachesTheFileInItsPlace) {
  ScopedHeadlessHost host;
  imgtest::TempDir dir;
  // Rows wide enough to be shared among workers, and more of them than one batch holds.
  const int32_t w = 1501, h = 300;
  imgtest::FrameScope frame(w, h);
  const Picture want = imgtest::make_picture(w, h, runs, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      vidmem24_row(y)[x] = want.at(x, y);
      vidmem8_row(y)[x] = static_cast<uint8_t>(runs(x, y, 0) % 251);
    }
  for (int32_t compression : {0, 1}) {
    targa_compression = compression;
    std::vector<uint8_t> first_tga, first_pcx;
    for (int32_t workers : {1, 8}) {
      set_render_worker_count(workers);
      const std::string tga = dir.file("frame" + std::to_string(workers) + ".tga");
      const std::string pcx = dir.file("frame" + std::to_string(workers) + ".pcx");
      ASSERT_EQ(targa_save_frame(tga.c_str()), 1);
      ASSERT_EQ(save_screen_pcx(pcx.c_str()), 1);
      if (workers == 1) {
        first_tga = imgtest::read_bytes(tga);
        first_pcx = imgtest::read_bytes(pcx);
        continue;
      }
      EXPECT_EQ(imgtest::read_bytes(tga), first_tga) << "compression " << compression;
      EXPECT_EQ(imgtest::read_bytes(pcx), first_pcx);
    }
    set_render_worker_count(0);
    // Read back here: the 24-bit frame, and the 8-bit frame with its rows in place.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) vidmem24_row(y)[x] = 0, vidmem8_row(y)[x] = 0;
    ASSERT_EQ(targa_load_into_frame(dir.file("frame8.tga").c_str(), 0), 1);
    EXPECT_EQ(frame_picture(w, h).pixels, want.pixels) << "compression " << compression;
    ASSERT_EQ(load_pcx_to_screen(dir.file("frame8.pcx").c_str()), kPcxOk);
    for (int32_t y = 0; y < h; y += 7)
      for (int32_t x = 0; x < w; ++x) ASSERT_EQ(vidmem8_row(y)[x], runs(x, y, 0) % 251) << x << "," << y;
    // And in ImageMagick, which applies the file's bottom-up row order only when asked to.
    if (imgtest::have_convert()) {
      const std::string ppm = dir.file("frame8.ppm");
      ASSERT_EQ(imgtest::run("convert '" + dir.file("frame8.tga") + "' -auto-orient -depth 8 PPM:'" + ppm + "'"), 0);
      Picture got;
      ASSERT_TRUE(imgtest::read_ppm(ppm, &got));
      EXPECT_EQ(got.pixels, want.pixels) << "compression " << compression;
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) vidmem24_row(y)[x] = want.at(x, y);
  }
  targa_compression = 0;
}

}  // namespace
