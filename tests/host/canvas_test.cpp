// Canvas rasters: a resize gives a raster of the new size at the canvas's depth, every pixel 0; one that memory runs
// out for leaves the canvas of no size.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

#include "engine/host/canvas.h"
#include "engine/host/worker_threads.h"
#include "tests/support/address_limit.h"
#include "tests/support/child_process.h"
#include "tests/support/process_memory.h"

namespace {

struct ResizeCase {
  int32_t depth, width, height;
};

class CanvasResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(CanvasResize, ANewRasterHasTheNewSizeAndOnlyZeros) {
  const ResizeCase c = GetParam();
  Canvas canvas;
  canvas.depth = c.depth;
  canvas.resize(7, 5);
  // Drawn all over, then resized: nothing of the old picture is left.
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), uint8_t{0xAB});
  std::fill(canvas.rgb.begin(), canvas.rgb.end(), 0x123456u);
  canvas.resize(c.width, c.height);
  const size_t n = static_cast<size_t>(std::max(c.width, 0)) * static_cast<size_t>(std::max(c.height, 0));
  EXPECT_EQ(canvas.width, std::max(c.width, 0));
  EXPECT_EQ(canvas.height, std::max(c.height, 0));
  if (c.depth == 24) {
    ASSERT_EQ(canvas.rgb.size(), n);
    EXPECT_TRUE(canvas.pixels.empty());
    EXPECT_TRUE(std::all_of(canvas.rgb.begin(), canvas.rgb.end(), [](uint32_t v) { return v == 0; }));
  } else {
    ASSERT_EQ(canvas.pixels.size(), n);
    EXPECT_TRUE(canvas.rgb.empty());
    EXPECT_TRUE(std::all_of(canvas.pixels.begin(), canvas.pixels.end(), [](uint8_t v) { return v == 0; }));
  }
}

// Small and large rasters (a large block comes from its own pages), the same size again, and no size at all.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasResize,
                         ::testing::Values(ResizeCase{8, 7, 5}, ResizeCase{8, 340, 385}, ResizeCase{24, 7, 5},
                                           ResizeCase{24, 1600, 1200}, ResizeCase{24, 0, 3}, ResizeCase{8, -4, 9}));

}  // namespace

// Under a limit on the address space, a resize that memory runs out for (a raster of 256 MB where 16 MB are left)
// leaves a canvas of no size and no pixels, whatever size and pixels it had: its size never promises pixels that the
// drawing would write past.
TEST(CanvasResizeShortOfMemory, LeavesTheCanvasOfNoSize) {
  if (address_limit::kUntestable) GTEST_SKIP() << address_limit::kUntestable;
  // The child has no worker threads of its own: the pool's are ended here, before it is made.
  end_worker_threads();
  for (const int32_t depth : {8, 24}) {
    SCOPED_TRACE(depth);
    const ChildEnd end = run_child_process("canvas_resize", [depth] {
      Canvas canvas;
      canvas.depth = depth;
      canvas.resize(340, 385);
      const long size_kb = memtest::status_kb("VmSize");
      const rlim_t bytes = static_cast<rlim_t>(size_kb) * 1024 + (rlim_t{16} << 20);
      const rlimit limit{bytes, bytes};
      if (size_kb <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
      try {
        canvas.resize(16384, 16384);
        _exit(11);
      } catch (const std::bad_alloc&) {
      }
      if (canvas.width != 0 || canvas.height != 0) _exit(12);
      if (!canvas.pixels.empty() || !canvas.rgb.empty()) _exit(13);
      canvas.resize(340, 385);  // room enough again
      _exit(canvas.width == 340 && (depth == 24 ? canvas.rgb.size() : canvas.pixels.size()) == 340u * 385u ? 0 : 14);
    });
    EXPECT_TRUE(WIFEXITED(end.status)) << end.status << "\n" << end.err;
    EXPECT_EQ(WEXITSTATUS(end.status), 0) << "12: the canvas kept a size without its pixels\n" << end.err;
  }
}
