// FLC and frame-sequence appends that run out of room leave the frames already there as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_test.h"

namespace {

// Makes a second append fail part way by limiting how large a file may grow, then checks that the
// file is as the first append left it. Each limit lives in a block of its own, so it is lifted
// before the file is examined.
class AnimationShortWrite : public EngineTest {};

using imgtest::FrameScope;
using imgtest::TempDir;

TEST_F(AnimationShortWrite, FrameSequenceIsCutBackToItsWholeFrames) {
  TempDir dir;
  FrameScope frames(64, 48);
  imgtest::fill_frames(1);
  const std::string path = dir.file("a.dan");
  ASSERT_EQ(dan_append_frame(path.c_str()), 1);
  {
    // Header and palette (1024) and one frame (64 * 48 = 3072) fill 4096 bytes; the 1000 more let
    // the second frame begin but not finish.
    imgtest::FileSizeLimit limit(1024 + 64 * 48 + 1000);
    EXPECT_EQ(dan_append_frame(path.c_str()), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 1024u + 64u * 48u);
}

TEST_F(AnimationShortWrite, FlcKeepsItsFramesAndHeader) {
  TempDir dir;
  FrameScope frames(64, 48);
  imgtest::fill_frames(1);
  const std::string path = dir.file("a.flc");
  ASSERT_EQ(flc_append_frame(path.c_str(), 15), 1);
  const std::vector<uint8_t> before = imgtest::read_bytes(path);
  imgtest::fill_frames(2);
  {
    imgtest::FileSizeLimit limit(before.size() + 100);
    EXPECT_EQ(flc_append_frame(path.c_str(), 15), 0);
  }
  EXPECT_EQ(imgtest::read_bytes(path), before);
}

}  // namespace
