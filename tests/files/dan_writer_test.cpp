// Frame-sequence files: header, 6-bit palette, frames bottom row first, frame counts and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/files/byte_order.h"
#include "engine/files/dan_writer.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_test.h"

namespace {

class DanFile : public EngineTest {};

using imgtest::FrameScope;
using imgtest::TempDir;

void set_entry(int32_t index, uint8_t r, uint8_t g, uint8_t b) {
  PaletteEntry palette[256];
  get_palette(palette, 0, 256);
  palette[index] = {r, g, b, 0};
  set_palette(palette, 0, 256);
}

TEST_F(DanFile, FirstFrameMakesHeaderPaletteAndOneFrame) {
  TempDir dir;
  FrameScope frames(320, 200);
  imgtest::fill_frames(4);
  set_entry(7, 255, 128, 3);
  const std::string path = dir.file("a.dan");
  ASSERT_EQ(dan_append_frame(path.c_str()), 1);
  std::vector<uint8_t> bytes = imgtest::read_bytes(path);
  ASSERT_EQ(bytes.size(), 1024u + 64000u);
  EXPECT_EQ(std::memcmp(bytes.data(), "DANIMWN\0", 8), 0);
  EXPECT_EQ(get32(&bytes[8]), 64000u);
  EXPECT_EQ(get32(&bytes[12]), 1024u);
  EXPECT_EQ(get32(&bytes[16]), 64000u);
  EXPECT_EQ(get32(&bytes[20]), 256u);
  EXPECT_EQ(get32(&bytes[24]), 320u);
  EXPECT_EQ(get32(&bytes[28]), 200u);
  EXPECT_EQ(get32(&bytes[32]), 1u);
  EXPECT_EQ(get32(&bytes[36]), 0u);
  EXPECT_EQ(bytes[256 + 21], 63);
  EXPECT_EQ(bytes[256 + 22], 32);
  EXPECT_EQ(bytes[256 + 23], 0);
  // Bottom row first.
  EXPECT_EQ(std::memcmp(&bytes[1024], vidmem8_row(199), 320), 0);
  EXPECT_EQ(std::memcmp(&bytes[1024 + 199 * 320], vidmem8_row(0), 320), 0);

  // A later frame adds its pixels only; the first palette stays.
  set_entry(7, 0, 0, 0);
  imgtest::fill_frames(5);
  ASSERT_EQ(dan_append_frame(path.c_str()), 1);
  bytes = imgtest::read_bytes(path);
  ASSERT_EQ(bytes.size(), 1024u + 2 * 64000u);
  EXPECT_EQ(bytes[256 + 21], 63);
  DanFileInfo info;
  ASSERT_EQ(dan_read_info(path.c_str(), &info), 1);
  EXPECT_EQ(info.valid, 1);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(info.frame_count, 2);
}

TEST_F(DanFile, CountsRoundDownAndGuardAZeroStride) {
  TempDir dir;
  uint8_t header[256];
  dan_fill_header(header, 10, 10);
  std::vector<uint8_t> bytes(header, header + 256);
  bytes.resize(1024 + 250);  // two whole frames and half of one
  const std::string path = dir.file("a.dan");
  imgtest::write_bytes(path, bytes);
  DanFileInfo info;
  ASSERT_EQ(dan_read_info(path.c_str(), &info), 1);
  EXPECT_EQ(info.frame_count, 2);
  put32(bytes.data() + 16, 0);
  imgtest::write_bytes(path, bytes);
  ASSERT_EQ(dan_read_info(path.c_str(), &info), 1);
  EXPECT_EQ(info.frame_count, 0);
  bytes[0] = 'X';
  imgtest::write_bytes(path, bytes);
  ASSERT_EQ(dan_read_info(path.c_str(), &info), 1);
  EXPECT_EQ(info.valid, 0);
  imgtest::write_bytes(path, std::vector<uint8_t>(100));
  EXPECT_EQ(dan_read_info(path.c_str(), &info), 0);
}

TEST_F(DanFile, FailuresReturnZero) {
  TempDir dir;
  {
    FrameScope frames(16, 16);
    imgtest::fill_frames(1);
    EXPECT_EQ(dan_append_frame("/dev/full"), 0);  // every row is written short
  }
  free_vidmem8();
  const std::string path = dir.file("b.dan");
  EXPECT_EQ(dan_append_frame(path.c_str()), 0);  // no 8-bit frame: no file is made
  EXPECT_FALSE(imgtest::exists(path));
}

// Frames are appended only to a whole frame-sequence file of the image's size: anything else is left as it was, so
// that no reader is handed frames of a size its header does not state, or frames at places its header does not give.
TEST_F(DanFile, OnlyAFileOfItsOwnKindAndSizeIsContinued) {
  TempDir dir;
  FrameScope frames(32, 24);
  imgtest::fill_frames(1);
  uint8_t other[kDanHeaderSize], same[kDanHeaderSize];
  dan_fill_header(other, 16, 24);
  dan_fill_header(same, 32, 24);
  std::vector<uint8_t> header_and_palette(same, same + kDanHeaderSize);
  header_and_palette.resize(kDanFirstFrameOffset);
  std::vector<uint8_t> random(40000);
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  std::vector<uint8_t> part_frame = header_and_palette, frame_and_part = header_and_palette;
  part_frame.resize(header_and_palette.size() + 500);
  frame_and_part.resize(header_and_palette.size() + 32 * 24 + 1);
  std::vector<uint8_t> other_layout = header_and_palette;
  put32(other_layout.data() + 12, 768);  // the first frame at 768: not where frames are written
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t fit;
  } cases[] = {
      {"random", random, kDanFileNotDanim},
      {"empty", {}, kDanFileNotDanim},
      {"other size", std::vector<uint8_t>(other, other + kDanHeaderSize), kDanFileWrongSize},
      {"same size", header_and_palette, kDanFileFits},
      // Damaged: frames added would lie at the wrong places.
      {"header cut short", std::vector<uint8_t>(same, same + 100), kDanFileDamaged},
      {"palette cut short", std::vector<uint8_t>(same, same + kDanHeaderSize), kDanFileDamaged},
      {"part of a frame", part_frame, kDanFileDamaged},
      {"a frame and a byte", frame_and_part, kDanFileDamaged},
      {"other first frame", other_layout, kDanFileDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".dan");
    imgtest::write_bytes(path, c.bytes);
    EXPECT_EQ(dan_file_fit(path.c_str(), 32, 24), c.fit);
    EXPECT_EQ(dan_append_frame(path.c_str()), c.fit == kDanFileFits ? 1 : 0);
    if (c.fit != kDanFileFits) {
      EXPECT_EQ(imgtest::read_bytes(path), c.bytes);
    }
  }
  EXPECT_EQ(imgtest::read_bytes(dir.file("same size.dan")).size(), size_t{kDanFirstFrameOffset} + 32u * 24u);
  EXPECT_EQ(dan_file_fit(dir.file("missing.dan").c_str(), 32, 24), kDanFileMissing);
}

}  // namespace
