// Script lines that run out of memory: each allocation a line makes (through the host, and through operator new) is
// failed in turn, and every failure says that memory ran out and changes nothing: the landscape, its name and size,
// the view, the settings, the derived data, the picture in memory and the random streams stay as they were, and a
// render after the failed line draws the picture a render without the line draws, bit for bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/files/bmp_image.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/targa.h"
#include "engine/host/worker_threads.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/landscape/waves.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/script_runner.h"
#include "script_test_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_snapshot.h"
#include "tests/support/failing_new.h"

namespace {

constexpr char kHeader[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";

// A landscape with a sea, colours and trees, seen from the side and rendered once, as a user's script has it.
constexpr char kScene[] =
    "ImageSize 48 32\nPixelDither 0\nAutoSaveOff\nGenerateFractal 5\nSeaLevel 10\nCameraXYZ 1000 1000 2000\n"
    "TargetXYZ 4000 4000 0\nTreeLine 30\nRender\n";

using engine_snapshot::differences;
using engine_snapshot::Snapshot;

struct Case {
  const char* line;   // "%s" stands for the folder of the files
  const char* first;  // lines before the scene's: a landscape of another size to start from
};

class FailedCommandMemory : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    animation_state.animation_output = 0;  // frames are written nowhere
    // The clock moves on at every look, as a busy machine's does: every status line a command shows is drawn.
    host->tick_step = 60;
    // The line runs on this thread alone, so that its allocations come in the same order at every try.
    set_render_worker_count(1);
    make_files();
  }
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    set_landscape_size(258, 258);
    set_render_worker_count(0);
    ScriptTest::TearDown();
  }

  int32_t run(const std::string& body) {
    const std::string path = dir_.file("test.scr");
    const std::string text = kHeader + body;
    imgtest::write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return run_script(path.c_str(), "frame", 0);
  }

  // The files the loaders read: a session landscape of 512 by 512 cells with a picture size of its own, an older
  // landscape of 300 by 200 samples, raw samples, and pictures of the scene's size.
  void make_files() {
    imgtest::FrameScope frame(48, 32);
    imgtest::fill_frames(5);
    ASSERT_EQ(targa_save_frame(dir_.file("in.tga").c_str()), 1);
    ASSERT_EQ(bmp_save_render_image(dir_.file("in.bmp").c_str()), 1);
    ASSERT_EQ(save_jpeg_screen(dir_.file("in.jpg").c_str()), 1);
    ASSERT_EQ(set_landscape_size(514, 514), 1);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>((r * 3 + c * 5) % 700);
    image_width = 64;
    image_height = 40;
    ASSERT_EQ(save_dl4_file(dir_.file("land.d4s").c_str(), 1, 1, 0, 1, 1, 1, 0, 0), 1);
    ASSERT_EQ(write_old_dem(dir_.file("old.dem").c_str(), 0, 0, 300, 200), 1);
    std::vector<uint8_t> raw(2 * 100 * 80);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 13 % 7);
    imgtest::write_bytes(dir_.file("in.raw"), raw);
    ASSERT_EQ(set_landscape_size(258, 258), 1);
  }

  // The scene from the engine's start values, rendered once more: the state after it, with that picture in memory.
  void make_scene(const Case& c) {
    reset_engine_state();
    ASSERT_EQ(set_landscape_size(258, 258), 1);
    animation_state.animation_output = 0;
    host->messages.clear();
    ASSERT_EQ(run(std::string(c.first) + kScene), 1);
    ASSERT_TRUE(host->messages.empty()) << host->messages[0].text;
    picture_ = render();
    before_ = engine_snapshot::take();
  }
  // The scene made for a case: a render draws its picture again and changes nothing, which the checks rely on.
  void make_first_scene(const Case& c) {
    make_scene(c);
    if (HasFatalFailure()) return;
    ASSERT_EQ(render(), picture_) << "two renders of one scene differ: the renderer is not deterministic";
    ASSERT_EQ(differences(before_, engine_snapshot::take()), "") << "a render changed the state";
  }

  // Renders, then puts the waves back where they were: every frame moves them on, and the next render is to draw the
  // same picture.
  std::vector<uint8_t> render() {
    const WaveSettings waves = wave_settings;
    EXPECT_EQ(run("Render\n"), 1);
    wave_settings = waves;
    return engine_snapshot::picture_bytes();
  }

  // The case's line with the folder of the files in it, ended.
  std::string script_line(const Case& c) const {
    char line[512];
    std::snprintf(line, sizeof line, c.line, dir_.path().c_str());
    return std::string(line) + "\n";
  }

  // Runs the line (a script of that one line) with fail() arming the failure just before; false when the line
  // showed no message (it got what it asked for, or did without). After a message: one said that memory ran out,
  // nothing changed, and a render draws the scene's picture; when something changed, the scene is made again.
  template <typename Arm>
  bool failed_and_changed_nothing(const Case& c, const std::string& body, Arm&& fail) {
    host->messages.clear();
    fail(true);
    run(body);
    fail(false);
    if (host->messages.empty()) return false;
    bool memory = false;
    for (const auto& m : host->messages) memory = memory || m.text.find("memory") != std::string::npos;
    EXPECT_TRUE(memory) << "no message said that memory ran out: " << host->messages[0].text;
    const std::string changed = differences(before_, engine_snapshot::take());
    EXPECT_EQ(changed, "") << "changed by the failed line";
    const bool same_picture = render() == picture_;
    EXPECT_TRUE(same_picture) << "a render after the failed line draws another picture";
    if (!changed.empty() || !same_picture) make_scene(c);
    return true;
  }

  imgtest::TempDir dir_;
  Snapshot before_;
  std::vector<uint8_t> picture_;
};

const Case kCases[] = {
    {"LandscapeSizeSmall", "LandscapeSizeLarge\n"},
    {"LandscapeSizeLarge", ""},
    {"LandscapeSizeHuge", ""},
    {"LandscapeSizeMega", ""},
    {"LandscapeSizeOhMyGod", ""},
    {"ImageSize 200 150", ""},
    {"GrModeVga320x200", ""},
    {"GrModeVesa640x480", ""},
    {"Enlarge 1000 1000 1", ""},
    {"LoadLandscape %s/land.d4s", ""},
    {"LoadDEM %s/old.dem", ""},
    {"LoadBinaryDEM %s/in.raw 100 80", ""},
    {"LoadTarga %s/in.tga", ""},
    {"LoadBMP %s/in.bmp", ""},
    {"LoadJPG %s/in.jpg", ""},
};

// The allocations through the host (grids, frame buffers, loader buffers) fail from the first on: the first and all
// after it, then all after the first granted, and so on, until the line gets all it asks for.
TEST_F(FailedCommandMemory, EachHostAllocationThatFailsChangesNothing) {
  for (const Case& c : kCases) {
    const std::string body = script_line(c);
    SCOPED_TRACE(body);
    make_first_scene(c);
    if (HasFatalFailure()) return;
    int32_t failures = 0;
    bool done = false;
    for (long granted = 0; granted < 64 && !done; ++granted) {
      SCOPED_TRACE("allocations granted: " + std::to_string(granted));
      const bool failed =
          failed_and_changed_nothing(c, body, [&](bool on) { host->fail_after = on ? granted : -1; });
      failures += failed ? 1 : 0;
      done = !failed;
    }
    EXPECT_TRUE(done) << "the line never got all the memory it asks for";
    const bool takes_none = body.rfind("Enlarge", 0) == 0;  // it works in the grids it has
    EXPECT_EQ(failures > 0, !takes_none) << failures << " failures";
  }
}

// The allocations through operator new fail one at a time: the first the line makes, then the second with the first
// granted, and so on, until the line gets all it asks for.
TEST_F(FailedCommandMemory, EachAllocationOfItsOwnThatFailsChangesNothing) {
  for (const Case& c : kCases) {
    const std::string body = script_line(c);
    SCOPED_TRACE(body);
    make_first_scene(c);
    if (HasFatalFailure()) return;
    // What the test and the runner take before the runner reads the first line: a failure there is no line's.
    const long made_before = failing_new::allocations();
    run(std::string());
    const long before_the_line = failing_new::allocations() - made_before;
    int32_t failures = 0;
    bool done = false;
    for (long granted = before_the_line; granted < before_the_line + 5000 && !done; ++granted) {
      SCOPED_TRACE("allocations granted: " + std::to_string(granted));
      bool thrown = false;
      const bool failed = failed_and_changed_nothing(c, body, [&](bool on) {
        if (!on) thrown = failing_new::failed();
        failing_new::fail_after(on ? granted : -1);
      });
      failures += failed ? 1 : 0;
      done = !thrown;
      // The line did without the memory and went on, changing what it changes: the scene is made again.
      if (thrown && !failed) make_scene(c);
    }
    EXPECT_TRUE(done) << "the line never got all the memory it asks for";
    EXPECT_GT(failures, 0) << "the line takes no memory of its own";
  }
}

// A fractal on a landscape of a size it cannot be made on needs grids of another size: without them the line says
// that memory ran out and the landscape, its name and its view stay as they were.
TEST_F(FailedCommandMemory, AFractalWithoutTheGridsItNeedsChangesNothing) {
  ASSERT_EQ(set_landscape_size(302, 202), 1);
  set_landscape_name("Odd");
  camera_state.camera_x = 1234.0f;
  terrain_settings.fractal_seed = 5;  // the seed the line takes
  const Snapshot before = engine_snapshot::take();
  host->messages.clear();
  host->fail_at_size = 1;
  run("GenerateFractal 5\n");
  host->fail_at_size = 0;
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Out of memory: GenerateFractal 5");
  EXPECT_EQ(differences(before, engine_snapshot::take()), "");
}

}  // namespace
