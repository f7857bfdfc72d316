// Single-file animations made through their working file: a stopped run keeps its frames under the final name, a
// run without frames changes nothing, a file that cannot take its name is reported, and a file that cannot be
// continued is refused at the first frame with its reason.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/movie_writer.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/animation_file.h"
#include "engine/script/script_runner.h"
#include "animation_file_fixture.h"
#include "script_test_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";

struct Kind {
  int32_t kind;
  const char* name;
};
constexpr Kind kKinds[] = {
    {kOutputFrameSequence, "a.DAN"}, {kOutputFlc, "a.FLC"}, {kOutputAvi, "a.AVI"}, {kOutputMpeg, "a.MPG"}};

class AnimationFile : public AnimationFileFixture {
 protected:
  std::string file(const std::string& name) const { return dir_.file(name); }
  // Runs the script body into the file for the kind; returns run_script's result, and animation_file_end's in *end.
  int32_t run(int32_t kind, const std::string& target, bool continuing, const std::string& body, int32_t* end) {
    animation_state.animation_output = kind;
    const std::string script = file("run.scr");
    std::ofstream(script, std::ios::binary) << kHeader << body;
    EXPECT_EQ(animation_file_begin(kind, target.c_str(), continuing), 1);
    const int32_t r = run_script(script.c_str(), target.c_str(), 0);
    *end = animation_file_end();
    return r;
  }
  bool shown(const std::string& text) {
    for (const auto& m : host->messages)
      if (m.text == text) return true;
    return false;
  }
  imgtest::TempDir dir_;
};

// Stopped by the script (as by Esc, the right button or "Exit"), the run's frames are the file under its name, made
// anew or continued; a run stopped before its first frame leaves the old file as it was, even one to be replaced.
TEST_F(AnimationFile, AStoppedRunKeepsItsFramesUnderTheFinalName) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string target = file(k.name);
    int32_t end = 0;
    EXPECT_EQ(run(k.kind, target, false, "Render\nRender\nStop\nRender\n", &end), kScriptRunStopped);
    EXPECT_EQ(end, 1);
    EXPECT_FALSE(fs::exists(target + ".partial"));
    EXPECT_EQ(movietest::frame_count(target), 2u);
    EXPECT_EQ(run(k.kind, target, true, "Render\nStop\n", &end), kScriptRunStopped);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(movietest::frame_count(target), 3u);

    const std::vector<uint8_t> before = imgtest::read_bytes(target);
    for (const bool continuing : {false, true}) {
      EXPECT_EQ(run(k.kind, target, continuing, "Stop\nRender\n", &end), kScriptRunStopped);
      EXPECT_EQ(end, 1);
      EXPECT_EQ(imgtest::read_bytes(target), before);
      EXPECT_FALSE(fs::exists(target + ".partial"));
    }
  }
}

// A file that cannot take its name (a folder has it) is not reported as made: the message names where the frames
// are, and they are all there.
TEST_F(AnimationFile, AFileThatCannotTakeItsNameIsReportedWithWhereItsFramesAre) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string target = file(std::string("fr_") + k.name), working = target + ".partial";
    fs::create_directories(target);
    host->messages.clear();
    int32_t end = 1;
    EXPECT_EQ(run(k.kind, target, false, "Render\nRender\n", &end), kScriptRunDone);
    EXPECT_EQ(end, 0);
    EXPECT_TRUE(shown("Error writing file: \"" + target +
                      "\"\nIt is a folder, not a file. The file could not take that name; its frames are in \"" +
                      working + "\"."))
        << host->messages.back().text;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(movietest::frame_count(working), 2u);
  }
}

// A continued or replaced animation keeps what its file was: its permissions (a private file stays private), and a
// symbolic link, through which the file it leads to is continued while the link stays.
TEST_F(AnimationFile, AContinuedAnimationKeepsItsFilesModeAndLink) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string real = file(std::string("real/") + k.name), link = file(std::string("link_") + k.name);
    int32_t end = 0;
    ASSERT_EQ(run(k.kind, real, false, "Render\n", &end), kScriptRunDone);
    ASSERT_EQ(end, 1);
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    EXPECT_EQ(run(k.kind, real, true, "Render\n", &end), kScriptRunDone);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(movietest::frame_count(real), 2u);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    EXPECT_EQ(run(k.kind, link, true, "Render\nRender\n", &end), kScriptRunDone);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(movietest::frame_count(real), 4u);
    EXPECT_EQ(run(k.kind, link, false, "Render\n", &end), kScriptRunDone);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(movietest::frame_count(real), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file("real")), fs::directory_iterator()), 1);
    fs::remove_all(file("real"));
  }
}

// A frame-sequence file or FLC is continued only with frames of its own kind and size, checked at the first frame
// since the script may set the image size before it: otherwise the reason is shown, the run fails, and the file is
// left as it was.
TEST_F(AnimationFile, AFileOfAnotherKindOrSizeIsRefusedAtTheFirstFrame) {
  std::vector<uint8_t> random(4000);
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
  int32_t end = 0;
  ASSERT_EQ(run(kOutputFrameSequence, file("small.DAN"), false, "Render\n", &end), kScriptRunDone);
  ASSERT_EQ(run(kOutputFlc, file("small.FLC"), false, "Render\n", &end), kScriptRunDone);
  imgtest::write_bytes(file("rnd.DAN"), random);
  imgtest::write_bytes(file("rnd.FLC"), random);
  const struct {
    int32_t kind;
    const char* name;
    const char* message;
  } cases[] = {
      {kOutputFrameSequence, "rnd.DAN", "Not a valid DANIM file!"},
      {kOutputFrameSequence, "small.DAN", "Wrong image size for DANIM!"},
      {kOutputFlc, "rnd.FLC", nullptr},  // "Error reading file:" with its path, and why
      {kOutputFlc, "small.FLC", "Error: FLC size = 32x24, image size = 48x32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = file(c.name);
    const std::vector<uint8_t> before = imgtest::read_bytes(target);
    host->messages.clear();
    EXPECT_EQ(run(c.kind, target, true, "ImageSize 48 32\nRender\nRender\n", &end), kScriptRunFailed);
    EXPECT_EQ(end, 0);
    ASSERT_FALSE(host->messages.empty());
    EXPECT_EQ(host->messages[0].text,
              c.message ? c.message : "Error reading file: \"" + target + "\"\nIt is not an FLC animation.");
    EXPECT_EQ(host->messages.size(), 1u) << host->messages.back().text;
    EXPECT_EQ(animation_state.script_error_frame, 0);
    EXPECT_EQ(imgtest::read_bytes(target), before);
    EXPECT_FALSE(fs::exists(target + ".partial"));
    ASSERT_EQ(set_image_size(32, 24), 1);
  }
  // Of the same size, the frames follow the old ones.
  EXPECT_EQ(run(kOutputFrameSequence, file("small.DAN"), true, "Render\n", &end), kScriptRunDone);
  EXPECT_EQ(movietest::frame_count(file("small.DAN")), 2u);
}

}  // namespace
