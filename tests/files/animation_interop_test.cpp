// Animation files read back by ffprobe and ffmpeg: sizes, frame counts, rates and the decoded frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/files/flc_writer.h"
#include "engine/files/movie_writer.h"
#include "tests/support/headless_host.h"
#include "engine/core/settings.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"
#include "tests/support/engine_test.h"

namespace {

using imgtest::FrameScope;
using imgtest::Picture;
using imgtest::TempDir;

// Writes short animations with the FLC and movie writers, then probes and decodes the files and
// compares codec, size, frame count, rate and pixels with pictures kept while writing. The codec
// options and the frame rate are globals that the tests change, so the fixture resets them before
// and after each test. A movie must be closed before it is probed or opened again to be continued.
class AnimationInteropTest : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(movietest::have_ffmpeg()) << "ffprobe and ffmpeg belong to the set-up";
    reset_movie_codec_options();
    movie_ask_codec = 0;
    animation_state.frame_rate = 15;
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own avi_close, so a movie still open at that point
    // is closed here.
    avi_close();
    movie_ask_codec = 1;
    reset_movie_codec_options();
    animation_state.frame_rate = 15;
  }
  ScopedHeadlessHost host_;
};

TEST_F(AnimationInteropTest, FlcFramesDecodeExactly) {
  TempDir dir;
  FrameScope frames(64, 48);
  PaletteEntry palette[256];
  // The three channels run differently over the index, so a swapped channel or a wrong index shows
  // in the decoded pixels. Blue wraps at 256: entry 40 is {40, 215, 24}, as 280 - 256 = 24.
  for (int i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                              static_cast<uint8_t>(i * 7), 0};
  set_palette(palette, 0, 256);
  const std::string path = dir.file("a.flc");
  std::vector<Picture> written;
  for (int32_t k = 0; k < 5; ++k) {
    movietest::fill_moving_frame(k);
    ASSERT_EQ(flc_append_frame(path.c_str(), 15), 1);
    written.push_back(movietest::indexed_picture());
  }
  auto info = movietest::probe(path);
  EXPECT_EQ(info["codec_name"], "flic");
  EXPECT_EQ(info["width"], "64");
  EXPECT_EQ(info["height"], "48");
  EXPECT_EQ(info["nb_read_frames"], "5");
  EXPECT_EQ(info["r_frame_rate"], "1000/67");  // 67 ms a frame for 15 frames a second
  const std::vector<Picture> decoded = movietest::decode(path, dir.path());
  ASSERT_EQ(decoded.size(), written.size());
  for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i].pixels, written[i].pixels) << "frame " << i;
}

struct MovieCase {
  const char* file;
  const char* codec;
  const char* container;
  // Lowest signal-to-noise ratio in decibels accepted for a decoded frame: 30 leaves room for the
  // loss of the lossy codecs, while 99 demands a practically exact picture from the lossless ffv1.
  double min_psnr;
};

TEST_F(AnimationInteropTest, MoviesHaveTheirSizeCountRateAndFrames) {
  const MovieCase cases[] = {
      {"a.avi", "mjpeg", "avi", 30.0},
      {"b.avi", "mpeg4", "avi", 30.0},
      {"c.avi", "ffv1", "avi", 99.0},
      {"d.mpg", "mpeg1video", "mpeg", 30.0},
      {"e.mpg", "mpeg2video", "mpeg", 30.0},
  };
  for (const MovieCase& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    FrameScope frames(96, 64);
    const std::string path = dir.file(c.file);
    // AVI and MPEG files take their codec from separate options, so the container decides which
    // one is filled; this has to happen before avi_open.
    std::snprintf(std::strcmp(c.container, "avi") == 0 ? movie_codec_options.avi_codec : movie_codec_options.mpeg_codec,
                  sizeof movie_codec_options.avi_codec, "%s", c.codec);
    ASSERT_EQ(avi_open(path.c_str(), 96, 64, kMovieCreate, 15), 1);
    std::vector<Picture> written;
    for (int32_t k = 0; k < 6; ++k) {
      movietest::fill_moving_frame(k);
      ASSERT_EQ(avi_write_frame(k), 1);
      written.push_back(movietest::frame_picture());
    }
    avi_close();
    auto info = movietest::probe(path);
    // The name is searched for, not compared, because ffprobe may report several format names in
    // one string.
    EXPECT_NE(info["format_name"].find(c.container), std::string::npos) << info["format_name"];
    EXPECT_EQ(info["codec_name"], c.codec);
    EXPECT_EQ(info["width"], "96");
    EXPECT_EQ(info["height"], "64");
    EXPECT_EQ(info["nb_read_frames"], "6");
    EXPECT_EQ(info["r_frame_rate"], "15/1");
    const std::vector<Picture> decoded = movietest::decode(path, dir.path());
    ASSERT_EQ(decoded.size(), written.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
      EXPECT_GE(imgtest::psnr(decoded[i], written[i]), c.min_psnr) << "frame " << i;
    }
  }
}

// A movie continued twice holds the frames of its three runs, in order and at its first run's rate (frame rates whose
// frames do not fall on the MPEG system stream's clock ticks included).
TEST_F(AnimationInteropTest, AContinuedMovieHasTheFramesOfEveryRun) {
  const struct {
    const char* name;
    int32_t rate, first;  // frames per second, frames of the first run
  } cases[] = {{"m.avi", 25, 3}, {"m.mpg", 25, 3}, {"n.mpg", 15, 1}};
  for (const auto& [name, rate, first] : cases) {
    SCOPED_TRACE(name + std::string(" at ") + std::to_string(rate));
    TempDir dir;
    FrameScope frames(64, 48);
    const std::string path = dir.file(name);
    std::vector<Picture> written;
    ASSERT_EQ(avi_open(path.c_str(), 64, 48, kMovieCreate, rate), 1);
    for (int32_t k = 0; k < first; ++k) {
      movietest::fill_moving_frame(k);
      ASSERT_EQ(avi_write_frame(k), 1);
      written.push_back(movietest::frame_picture());
    }
    avi_close();
    // A rate unlike the file's is set first, so the check after reopening passes only if avi_open
    // puts the file's own rate back into animation_state.
    animation_state.frame_rate = 7;
    ASSERT_EQ(avi_open(path.c_str(), 64, 48, 8, animation_state.frame_rate), 1);
    EXPECT_EQ(animation_state.frame_rate, rate);
    // New frames are numbered on from those already in the file: with a first run of 3, this run
    // writes 3 to 6 and the third run writes 7 and 8.
    const int32_t start = avi_frame_count();
    EXPECT_EQ(start, first);
    for (int32_t k = 0; k < 4; ++k) {
      // The picture numbers jump to 20 here and to 40 in the third run, apart from the frame
      // numbers, so that the runs can be told from one another when decoded.
      movietest::fill_moving_frame(20 + k);
      ASSERT_EQ(avi_write_frame(start + k), 1);
      written.push_back(movietest::frame_picture());
    }
    avi_close();
    // Continued once more: a continued movie continues as a new one does.
    ASSERT_EQ(avi_open(path.c_str(), 64, 48, 8, animation_state.frame_rate), 1);
    const int32_t again = avi_frame_count();
    EXPECT_EQ(again, first + 4);
    for (int32_t k = 0; k < 2; ++k) {
      movietest::fill_moving_frame(40 + k);
      ASSERT_EQ(avi_write_frame(again + k), 1);
      written.push_back(movietest::frame_picture());
    }
    avi_close();
    auto info = movietest::probe(path);
    // The total is the first run plus the 4 and 2 frames added later, so 9 for a first run of 3.
    EXPECT_EQ(info["nb_read_frames"], std::to_string(first + 6));
    EXPECT_EQ(info["r_frame_rate"], std::to_string(rate) + "/1");
    const std::vector<Picture> decoded = movietest::decode(path, dir.path());
    ASSERT_EQ(decoded.size(), written.size());
    for (size_t i = 0; i < decoded.size(); ++i) EXPECT_GE(imgtest::psnr(decoded[i], written[i]), 30.0) << i;
    // Nothing but the movie and the decoder's output may remain, so a work file left behind by
    // continuing would fail here.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"decoded", name}));
  }
}

}  // namespace
