// Background and foreground pictures and stereo pairs composed from Targa files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/background_image.h"
#include "engine/files/file_messages.h"
#include "engine/files/stereo_image.h"
#include "engine/files/targa.h"
#include "tests/support/headless_host.h"
#include "engine/core/settings.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/image_test_support.h"

using imgtest::FrameScope;
using imgtest::TempDir;

namespace {
// Writes a w by h Targa whose pixel (x, y) is pixel(x, y).
void write_targa(const std::string& path, int32_t w, int32_t h, uint32_t (*pixel)(int32_t, int32_t, uint32_t),
                 uint32_t seed) {
  // targa_save_frame takes only a path and saves what the frame holds, so the picture is drawn in
  // a frame of its own size first. The tests write their files before they open the frame they
  // check.
  FrameScope frame(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) vidmem24_row(y)[x] = pixel(x, y, seed);
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_EQ(targa_save_frame(path.c_str()), 1);
}
uint32_t pattern(int32_t x, int32_t y, uint32_t seed) { return imgtest::pattern_rgb(x, y, seed); }
// Black sky in the top half, a colour below.
uint32_t black_sky(int32_t x, int32_t y, uint32_t) { return y < 4 ? 0 : 0x203040u + static_cast<uint32_t>(x); }
// The weights add up to 128, so adding 64 and shifting by 7 divides by 128 with rounding, and
// white stays 255. For 0x203043 the sum is 1216 + 3648 + 938 = 5802, which gives 45.
uint32_t grey(uint32_t p) { return (38 * ((p >> 16) & 0xFF) + 76 * ((p >> 8) & 0xFF) + 14 * (p & 0xFF) + 64) >> 7; }
// Looks through the whole list for the exact text, since other messages may stand before it.
bool shown(const HeadlessHost& host, const std::string& text) {
  for (const auto& m : host.messages)
    if (m.text == text) return true;
  return false;
}
}  // namespace

TEST(BackgroundImages, ChoosingAndCancellingSwitchThePictureOnAndOff) {
  ScopedHeadlessHost host;
  host->file_choices.push_back("TEXTURE/BackGr/sky.tga");
  EXPECT_EQ(choose_background_file(), 1);
  EXPECT_STREQ(background_name, "TEXTURE/BackGr/sky.tga");
  EXPECT_EQ(render_settings.background_enabled, 1);
  // The one queued choice is used up, so this requester counts as cancelled, and cancelling is
  // what switches the picture off.
  EXPECT_EQ(choose_background_file(), -1);
  EXPECT_EQ(render_settings.background_enabled, 0);
  // A path longer than a landscape file's name field is kept whole: the file stores it relative to its folder.
  host->file_choices.push_back(std::string(200, 'a') + ".tga");
  EXPECT_EQ(choose_foreground_file(), 1);
  EXPECT_EQ(render_settings.foreground_enabled, 1);
  EXPECT_EQ(std::string(foreground_name), std::string(200, 'a') + ".tga");
  EXPECT_TRUE(host->messages.empty());
  // The name is a global that outlasts the test, so it is emptied for the tests that follow.
  foreground_name[0] = 0;
}

TEST(BackgroundImages, BackgroundReplacesAndForegroundOverlaysTheFrame) {
  ScopedHeadlessHost host;
  TempDir dir;
  write_targa(dir.file("fg.tga"), 8, 8, black_sky, 0);
  write_targa(dir.file("bg.tga"), 8, 8, pattern, 5);
  FrameScope frame(8, 8);
  imgtest::fill_frames(9);
  std::snprintf(foreground_name, sizeof foreground_name, "%s", dir.file("fg.tga").c_str());
  ASSERT_EQ(load_foreground_image(), 1);
  // The whole 32-bit word is compared here, so the overlay must leave the top byte of the pixel
  // alone too.
  EXPECT_EQ(vidmem24_row(1)[3], imgtest::pattern_rgb(3, 1, 9)) << "black parts leave the frame";
  // Row 6 lies below the black sky: column 3 holds 0x203040 + 3. The mask leaves out the top byte,
  // which this test does not pin down.
  EXPECT_EQ(vidmem24_row(6)[3] & 0xFFFFFF, 0x203043u);
  std::snprintf(background_name, sizeof background_name, "%s", dir.file("bg.tga").c_str());
  ASSERT_EQ(load_background_image(), 1);
  EXPECT_EQ(vidmem24_row(1)[3] & 0xFFFFFF, imgtest::pattern_rgb(3, 1, 5));
  std::snprintf(background_name, sizeof background_name, "%s", dir.file("missing.tga").c_str());
  EXPECT_EQ(load_background_image(), 0);
  EXPECT_EQ(vidmem24_row(1)[3], 0u) << "a background that cannot be read leaves the frame cleared";
  // Without a frame both loaders must return 0. The foreground name still points to a good file,
  // so for that one only the missing frame can be the cause.
  free_vidmem24();
  EXPECT_EQ(load_background_image(), 0);
  EXPECT_EQ(load_foreground_image(), 0);
}

TEST(StereoPairs, AnaglyphTakesRedFromTheLeftAndGreenBlueFromTheRight) {
  ScopedHeadlessHost host;
  TempDir dir;
  write_targa(dir.file("l.tga"), 12, 6, pattern, 1);
  write_targa(dir.file("r.tga"), 12, 6, pattern, 2);
  // Same height as the others and only two columns wider: a difference in one direction is enough
  // to refuse the pair.
  write_targa(dir.file("big.tga"), 14, 6, pattern, 2);
  FrameScope frame(12, 6);
  ASSERT_EQ(stereo_compose_anaglyph(dir.file("l.tga").c_str(), dir.file("r.tga").c_str()), 1);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const uint32_t l = grey(imgtest::pattern_rgb(x, y, 1)), r = grey(imgtest::pattern_rgb(x, y, 2));
      // Each picture is reduced to grey first; the left grey goes to red, the right one to both
      // green and blue. Left 45 and right 200 give 0x2DC8C8, with a top byte of 0.
      ASSERT_EQ(vidmem24_row(y)[x], l << 16 | r << 8 | r) << x << "," << y;
    }
  // Pictures of two sizes fail as a file that cannot be used: named whole, both of them, and counted.
  int32_t errors = file_errors_shown;
  // The counter runs on from earlier errors, so it is compared with its value from just before.
  // The right picture is the one named as failing; the left one is given as the measure.
  EXPECT_EQ(stereo_compose_anaglyph(dir.file("l.tga").c_str(), dir.file("big.tga").c_str()), 0);
  EXPECT_TRUE(shown(*host, "Error reading file: \"" + dir.file("big.tga") + "\"\n" + kStereoSizesDiffer +
                               "\nThe left picture \"" + dir.file("l.tga") +
                               "\" is 12 by 6 pixels, this one 14 by 6."));
  EXPECT_EQ(file_errors_shown, errors + 1);
  EXPECT_EQ(stereo_compose_anaglyph(dir.file("l.tga").c_str(), dir.file("none.tga").c_str()), 0);
  EXPECT_TRUE(shown(*host, "Error reading file: \"" + dir.file("none.tga") + "\"\nThere is no such file."));
  // Cancelling the right requester leaves the frame untouched.
  imgtest::fill_frames(4);
  // Only the left requester gets a choice; the right one finds the queue empty. The frame was
  // filled with a new pattern just before, so anything drawn early would show.
  host->file_choices.push_back(dir.file("l.tga"));
  EXPECT_EQ(load_stereo_dialog(), -1);
  EXPECT_EQ(vidmem24_row(2)[2], imgtest::pattern_rgb(2, 2, 4));
  // Without memory for the grey buffer.
  host->fail_at_size = 12 * 6;
  // 12 * 6 is one byte for each pixel of the picture, the size of the grey buffer, so the request
  // for that buffer is the one refused.
  EXPECT_EQ(stereo_compose_anaglyph(dir.file("l.tga").c_str(), dir.file("r.tga").c_str()), 0);
  EXPECT_TRUE(shown(*host, kStereoNoMemory));
  host->fail_at_size = 0;
  EXPECT_EQ(host->live_blocks, 4) << "only the frame buffers' blocks remain";
}

TEST(StereoPairs, CyberscopeTurnsBothBlocksAndDrawsTheDivider) {
  ScopedHeadlessHost host;
  TempDir dir;
  // 64 by 48: half 32, r0 8, c0 8, divider d = 1 (columns 30 to 33).
  write_targa(dir.file("l.tga"), 64, 48, pattern, 1);
  write_targa(dir.file("r.tga"), 64, 48, pattern, 2);
  FrameScope frame(64, 48);
  host->file_choices = {dir.file("l.tga"), dir.file("r.tga")};
  ASSERT_EQ(stereo_compose_cyberscope(), 1);
  // The blocks are cut from the middle of the pictures, 48 columns by 32 rows, and given a quarter
  // turn in opposite directions. In the left block, row y comes from source column 8 + 47 - y and
  // column x from source row 8 + x: row 5, column 3 is source pixel (50, 11).
  EXPECT_EQ(vidmem24_row(5)[3] & 0xFFFFFF, imgtest::pattern_rgb(8 + 47 - 5, 8 + 3, 1));
  // In the right block, row y comes from source column 8 + y and block column c from source row 8
  // + 31 - c: row 5, column 10 of the block is source pixel (13, 29).
  EXPECT_EQ(vidmem24_row(5)[32 + 10] & 0xFFFFFF, imgtest::pattern_rgb(8 + 5, 8 + 31 - 10, 2));
  for (int32_t y : {0, 47})
    for (int32_t x = 30; x <= 33; ++x) EXPECT_EQ(vidmem24_row(y)[x], 0u) << x;
  // The columns next to the divider, 29 and 34, must still hold picture, so the black strip is
  // exactly four wide.
  EXPECT_NE(vidmem24_row(0)[29], 0u);
  EXPECT_NE(vidmem24_row(0)[34], 0u);

  // Right requester cancelled: -1, the left picture shown as loaded.
  host->file_choices = {dir.file("l.tga")};
  EXPECT_EQ(stereo_compose_cyberscope(), -1);
  // The left picture is still as loaded, not turned: column 3 of row 5 is source pixel (3, 5), not
  // (50, 11) as above.
  EXPECT_EQ(vidmem24_row(5)[3] & 0xFFFFFF, imgtest::pattern_rgb(3, 5, 1));
  EXPECT_EQ(host->live_blocks, 4) << "only the frame buffers' blocks remain";
}

// A picture of the pair that cannot be read is named whole, and pictures of two sizes name both; each is counted
// with the file errors, as the red/blue pair's are.
TEST(StereoPairs, CyberscopeNamesThePictureThatFails) {
  ScopedHeadlessHost host;
  TempDir dir;
  write_targa(dir.file("l.tga"), 64, 48, pattern, 1);
  write_targa(dir.file("small.tga"), 32, 48, pattern, 2);
  FrameScope frame(64, 48);
  // The first case offers no right picture: the left one has to fail before the right one is asked
  // for, or the empty queue would count as a cancel.
  const struct {
    std::vector<std::string> chosen;
    std::string said;
  } cases[] = {
      {{dir.file("none.tga")}, "Error reading file: \"" + dir.file("none.tga") + "\"\nThere is no such file."},
      {{dir.file("l.tga"), dir.file("none.tga")},
       "Error reading file: \"" + dir.file("none.tga") + "\"\nThere is no such file."},
      {{dir.file("l.tga"), dir.file("small.tga")},
       "Error reading file: \"" + dir.file("small.tga") + "\"\n" + kStereoSizesDiffer + "\nThe left picture \"" +
           dir.file("l.tga") + "\" is 64 by 48 pixels, this one 32 by 48."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    host->messages.clear();
    // The queue is replaced, not added to, so a choice left from one case cannot answer the next.
    host->file_choices.assign(c.chosen.begin(), c.chosen.end());
    const int32_t errors = file_errors_shown;
    // A failure gives 0, where a cancelled requester gives -1.
    EXPECT_EQ(stereo_compose_cyberscope(), 0);
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, c.said);
    EXPECT_EQ(file_errors_shown, errors + 1);
    EXPECT_EQ(host->live_blocks, 4) << "only the frame buffers' blocks remain";
  }
}

TEST(StereoPairs, CyberscopeRefusesShapesItCannotTurn) {
  ScopedHeadlessHost host;
  // A turned block needs as many source rows as half the width and as many source columns as the
  // height. 64 by 20 has 20 rows where 32 are needed; 40 by 64 has 40 columns where 64 are needed.
  for (auto [w, h] : {std::pair{64, 20}, {40, 64}}) {
    FrameScope frame(w, h);
    host->file_choices = {"l.tga", "r.tga"};
    EXPECT_EQ(stereo_compose_cyberscope(), 0) << w << "x" << h;
    EXPECT_TRUE(shown(*host, kStereoCyberscopeShape));
    // The shape is checked before either requester opens, so both choices are still queued and it
    // does not matter that no such files exist.
    EXPECT_EQ(host->file_choices.size(), 2u) << "nothing was asked";
  }
}
