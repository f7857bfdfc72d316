// FLC writer: packet choice, row and frame sizes, speed, appending and refusing foreign files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/files/byte_order.h"
#include "engine/files/flc_writer.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_test.h"

namespace {

// Checks FLC output from single coded rows up to files on disk. The row tests pass bytes straight
// to the encoder, while the frame and append tests work on the shared 8-bit frame buffer, which a
// FrameScope sets up and which must be filled before a frame is encoded or appended. The append
// tests predict a file's length by encoding the same buffer themselves, then compare the header
// fields and palette bytes on disk. The refusal test builds one good two-frame file and spoils a
// fresh copy for each case.
class FlcAppend : public EngineTest {};

class FlcFrame : public EngineTest {};

using imgtest::FrameScope;
using imgtest::TempDir;

// Gives the encoder a buffer of the worst-case size for this width, then cuts it to the length the
// encoder returned, so that comparisons see the coded bytes alone and no unused tail.
std::vector<uint8_t> encode(const std::vector<uint8_t>& row) {
  std::vector<uint8_t> out(flc_max_row_size(static_cast<int32_t>(row.size())));
  out.resize(flc_encode_brun_row(row.data(), static_cast<int32_t>(row.size()), out.data()));
  return out;
}

TEST(FlcRow, PacketsFollowTheRunAndLiteralRules) {
  struct Case {
    // A coded row starts with its packet count. A positive count byte repeats the one value after
    // it, so 320 zeros become 127 + 127 + 66 in three packets. A negative count announces that
    // many literal bytes: 0xFC is -4 and is followed by four values. Two equal bytes are still
    // coded as a literal (0xFE, 5, 5), since a run starts at three.
    std::vector<uint8_t> row, coded;
  } cases[] = {
      {std::vector<uint8_t>(320, 0), {3, 127, 0, 127, 0, 66, 0}},
      {{0, 1, 2, 3}, {1, 0xFC, 0, 1, 2, 3}},
      {{5, 5}, {1, 0xFE, 5, 5}},
      {{1, 2, 3, 3, 3, 3}, {2, 0xFE, 1, 2, 4, 3}},   // a literal stops where three equal bytes begin
      {{7}, {1, 0xFF, 7}},
      {{9, 9, 9, 1, 2}, {2, 3, 9, 0xFE, 1, 2}},       // a run, then a tail too short for a run
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.row), c.coded);
}

TEST(FlcRow, LongLiteralsSplitAt127Bytes) {
  std::vector<uint8_t> row(300);
  // The values wrap from 255 to 0, but neighbours still differ, so no run can form and the whole
  // row has to go out as literals.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> coded = encode(row);
  EXPECT_EQ(coded[0], 3);
  EXPECT_EQ(coded[1], static_cast<uint8_t>(-127));
  // The first literal takes one count byte and 127 values, so the next count byte lies 128 further
  // on. The 300 bytes split into 127 + 127 + 46.
  EXPECT_EQ(coded[1 + 128], static_cast<uint8_t>(-127));
  EXPECT_EQ(coded[1 + 256], static_cast<uint8_t>(-46));
  // One packet count, three literal counts and 300 values make 304 bytes.
  EXPECT_EQ(coded.size(), flc_max_row_size(300));  // the worst case is reached exactly
}

TEST(FlcSpeed, MillisecondsPerFrameRoundToNearest) {
  // 1000 / 15 is 66.67 and rounds up to 67, while 1000 / 30 is 33.33 and rounds down to 33.
  EXPECT_EQ(flc_speed_for_rate(15), 67u);
  EXPECT_EQ(flc_speed_for_rate(30), 33u);
  EXPECT_EQ(flc_speed_for_rate(25), 40u);
  EXPECT_EQ(flc_speed_for_rate(0), 1000u);  // no rate: one frame a second rather than a division by 0
}

TEST_F(FlcFrame, FirstFrameOfBlankImageIs2200Bytes) {
  FrameScope frames(320, 200);
  for (int32_t y = 0; y < 200; ++y) std::memset(vidmem8_row(y), 0, 320);
  std::vector<uint8_t> out(flc_max_frame_size());
  // A blank row of 320 pixels codes to 7 bytes, so 200 rows take 1400, and the 6-byte chunk header
  // brings the chunk to 1406.
  EXPECT_EQ(flc_brun_chunk(out.data()), 1406u);
  // The sum is a 16-byte frame header, the 778-byte colour chunk and the 1406-byte picture chunk.
  // An ASSERT, because the reads below rely on that layout.
  ASSERT_EQ(flc_first_frame(out.data()), 2200u);
  EXPECT_EQ(get32(out.data()), 2200u);
  EXPECT_EQ(get16(out.data() + 4), 0xF1FAu);
  // Two chunks, the colours and the picture, lie in a first frame. A later frame leaves the
  // colours out and counts one.
  EXPECT_EQ(get16(out.data() + 6), 2u);
  // 778 is 10 bytes ahead of the colours plus 256 entries of 3 bytes.
  EXPECT_EQ(get32(out.data() + 16), 778u);
  EXPECT_EQ(get16(out.data() + 20), 4u);
  EXPECT_EQ(get32(out.data() + 16 + 778), 1406u);
  EXPECT_EQ(get16(out.data() + 16 + 778 + 4), 15u);
  // The same buffer is written again from its start, so the count read below belongs to this
  // second kind of frame.
  EXPECT_EQ(flc_next_frame(out.data()), 16u + 1406u);
  EXPECT_EQ(get16(out.data() + 6), 1u);
}

TEST_F(FlcFrame, OddChunksArePaddedAndSmallImagesFitTheBuffer) {
  // In an image this small the fixed parts, 16 + 778 bytes, outweigh the pixels, so a buffer size
  // reckoned from the pixels alone would fall short.
  FrameScope frames(16, 16);
  imgtest::fill_frames(3);  // hardly compressible
  std::vector<uint8_t> out(flc_max_frame_size());
  const size_t size = flc_first_frame(out.data());
  EXPECT_LE(size, out.size());
  // The picture chunk starts after the 16-byte frame header and the 778-byte colour chunk. The
  // size it states has to include any pad byte, or a reader would step to an odd offset.
  EXPECT_EQ(get32(out.data() + 16 + 778) % 2, 0u);
}

TEST_F(FlcAppend, ThreeFramesMakeOneFileWithHeaderAndPalette) {
  TempDir dir;
  FrameScope frames(320, 200);
  PaletteEntry palette[256] = {};
  // Three different values in entry 1, with the rest zero, reveal swapped components as well as a
  // palette shifted by an entry.
  palette[1] = {10, 20, 30, 0};
  set_palette(palette, 0, 256);
  const std::string path = dir.file("sub/anim.flc");  // the folder is made
  // Starts at the 128 bytes of the file header, to which the length of each frame is added below.
  size_t expected = 128;
  for (uint32_t seed = 0; seed < 3; ++seed) {
    imgtest::fill_frames(seed);
    std::vector<uint8_t> frame(flc_max_frame_size());
    // Encoded from the same buffer contents that the append on the next line reads, so the lengths
    // must agree. The first append creates the file and therefore writes a first frame with
    // colours; the later ones write frames without.
    expected += seed == 0 ? flc_first_frame(frame.data()) : flc_next_frame(frame.data());
    ASSERT_EQ(flc_append_frame(path.c_str(), 15), 1);
  }
  const std::vector<uint8_t> bytes = imgtest::read_bytes(path);
  ASSERT_EQ(bytes.size(), expected);
  const uint8_t* h = bytes.data();
  // The size in the header covers the whole file, header included, and so has to be rewritten by
  // each append.
  EXPECT_EQ(get32(h), expected);
  EXPECT_EQ(get16(h + 4), 0xAF12u);
  EXPECT_EQ(get16(h + 6), 3u);
  EXPECT_EQ(get16(h + 8), 320u);
  EXPECT_EQ(get16(h + 10), 200u);
  EXPECT_EQ(get16(h + 12), 8u);
  EXPECT_EQ(get32(h + 16), 67u);
  EXPECT_EQ(get16(h + 38), 1u);
  EXPECT_EQ(get16(h + 40), 1u);
  EXPECT_EQ(get32(h + 80), 128u);
  EXPECT_EQ(get32(h + 84), 128u);
  // The palette in the first frame's colour chunk.
  EXPECT_EQ(bytes[128 + 16 + 10 + 3], 10);
  // Entry 1 starts 3 bytes into the colours, which follow the 128-byte file header, the 16-byte
  // frame header and 10 bytes of chunk header.
  EXPECT_EQ(bytes[128 + 16 + 10 + 4], 20);
  EXPECT_EQ(bytes[128 + 16 + 10 + 5], 30);
  // An appended file keeps its speed even when a later append names another rate.
  ASSERT_EQ(flc_append_frame(path.c_str(), 30), 1);
  uint8_t header[128];
  ASSERT_EQ(flc_read_header(path.c_str(), header), 1);
  // Still 67, from the rate of 15 used when the file was created; a rate of 30 would have given
  // 33. The frame count below does move on, from 3 to 4.
  EXPECT_EQ(get32(header + 16), 67u);
  EXPECT_EQ(get16(header + 6), 4u);
}

TEST_F(FlcAppend, ForeignOrMismatchedFilesAreLeftAlone) {
  TempDir dir;
  FrameScope frames(64, 48);
  imgtest::fill_frames(1);
  const std::string good = dir.file("a.flc");
  ASSERT_EQ(flc_append_frame(good.c_str(), 15), 1);
  imgtest::fill_frames(2);
  ASSERT_EQ(flc_append_frame(good.c_str(), 15), 1);
  // Two frames rather than one, so that a frame count can be wrong in either direction and damage
  // can sit in the first frame or in the last.
  const std::vector<uint8_t> original = imgtest::read_bytes(good);

  // What the check before a continued run says of each; the writer adds no frame to any of them.
  struct Case {
    // Also the name of the spoiled file, so it has to differ from case to case.
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*spoil)(std::vector<uint8_t>&);
    // The magic lies at offsets 4 and 5. A file of 5 bytes cannot show it and is no FLC, while one
    // cut to 100 bytes still shows it and so counts as a damaged FLC.
    int32_t fit;
  } cases[] = {
      {"magic", [](std::vector<uint8_t>& b) { put16(b.data() + 4, 0x1234); }, kFlcFileNotFlc},
      {"width", [](std::vector<uint8_t>& b) { put16(b.data() + 8, 65); }, kFlcFileWrongSize},
      // Damaged: a file cut short (its header states more than there is), a header cut short, a full frame count.
      {"size beyond the end", [](std::vector<uint8_t>& b) { put32(b.data(), static_cast<uint32_t>(b.size() + 1)); },
       kFlcFileDamaged},
      {"cut in a frame", [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }, kFlcFileDamaged},
      {"short header", [](std::vector<uint8_t>& b) { b.resize(100); }, kFlcFileDamaged},
      {"frame count full", [](std::vector<uint8_t>& b) { put16(b.data() + 6, 0xFFFF); }, kFlcFileDamaged},
      // Damaged too: anything but the header followed by whole frames, even where the header's size says the
      // file's length. Frames added after it would lie where no player finds them.
      {"bytes after the frames", [](std::vector<uint8_t>& b) { b.insert(b.end(), 40, 0xEE); }, kFlcFileDamaged},
      {"zeros after the frames, the size set to match",
       [](std::vector<uint8_t>& b) {
         // With the stated size equal to the real length, comparing the two finds nothing. The
         // frames themselves have to be followed to notice that the bytes after the last one are
         // no frame.
         b.insert(b.end(), 100, 0);
         // Must come after the insert, since the size written is the new length.
         put32(b.data(), static_cast<uint32_t>(b.size()));
       },
       kFlcFileDamaged},
      {"cut in the last frame, the size set to match",
       [](std::vector<uint8_t>& b) {
         // The last frame now states 10 bytes more than are left in the file, which the matching
         // size in the header would otherwise hide.
         b.resize(b.size() - 10);
         put32(b.data(), static_cast<uint32_t>(b.size()));
       },
       kFlcFileDamaged},
      {"fewer frames than counted", [](std::vector<uint8_t>& b) { put16(b.data() + 6, 3); }, kFlcFileDamaged},
      {"more frames than counted", [](std::vector<uint8_t>& b) { put16(b.data() + 6, 1); }, kFlcFileDamaged},
      {"no frame magic", [](std::vector<uint8_t>& b) { put16(b.data() + 128 + 4, 0xF1FB); }, kFlcFileDamaged},
      {"a chunk past its frame", [](std::vector<uint8_t>& b) { put32(b.data() + 128 + 16, 60000); }, kFlcFileDamaged},
      {"a frame shorter than its chunks",
       [](std::vector<uint8_t>& b) { put32(b.data() + 128, get32(b.data() + 128) - 2); }, kFlcFileDamaged},
      {"too short for the magic", [](std::vector<uint8_t>& b) { b.resize(5); }, kFlcFileNotFlc},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, kFlcFileNotFlc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case keeps one kind of damage from leaking into the next.
    std::vector<uint8_t> bytes = original;
    c.spoil(bytes);
    const std::string path = dir.file(std::string(c.name) + ".flc");
    imgtest::write_bytes(path, bytes);
    EXPECT_EQ(flc_append_frame(path.c_str(), 15), 0);
    // Compares the whole content, so a header updated ahead of the refusal would be noticed even
    // with no frame added.
    EXPECT_EQ(imgtest::read_bytes(path), bytes);
    int32_t width = 0, height = 0;
    EXPECT_EQ(flc_file_fit(path.c_str(), 64, 48, &width, &height), c.fit);
    if (c.fit == kFlcFileWrongSize) {
      // Checks both figures at once: 65 * 1000 + 48. The width is the 65 found in the file, not
      // the 64 asked for.
      EXPECT_EQ(width * 1000 + height, 65048);
    }
  }
  int32_t width = 0, height = 0;
  // The unspoiled file passes the same check, which shows that the refusals above come from the
  // changes made to the copies.
  EXPECT_EQ(flc_file_fit(good.c_str(), 64, 48, &width, &height), kFlcFileFits);
  EXPECT_EQ(flc_file_fit(dir.file("missing.flc").c_str(), 64, 48, &width, &height), kFlcFileMissing);
  // The temporary vector lives until the end of the full expression, so the pointer stays valid
  // throughout the call.
  EXPECT_EQ(flc_read_header(dir.file("missing.flc").c_str(), std::vector<uint8_t>(128).data()), 0);
}

TEST_F(FlcAppend, NoFrameBufferWritesNothing) {
  TempDir dir;
  // Drops any 8-bit buffer that may still be allocated. This test makes no FrameScope, so the
  // append finds no picture to encode.
  free_vidmem8();
  const std::string path = dir.file("a.flc");
  EXPECT_EQ(flc_append_frame(path.c_str(), 15), 0);
  EXPECT_FALSE(imgtest::exists(path));
}

}  // namespace
