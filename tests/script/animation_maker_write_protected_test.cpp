// The Animation panel's Create and Continue refuse a movie, FLC or frame-sequence file the user may not write, before
// the question whether to continue it: the message says so, nothing is run, and the file stays as it was; a new
// animation in a folder the user may not write is refused before anything is asked. Run as an ordinary user in a
// child process (the superuser may write any file).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/settings.h"
#include "engine/script/animation_maker.h"
#include "engine/script/script_runner.h"
#include "script_test_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOrdinaryUser = 65534;
// The child's exit codes.
constexpr int kChildPassed = 0;
constexpr int kChildFailed = 1;
constexpr int kChildNoUser = 3;

class AnimationMakerWriteProtected : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "dalvenor_protected_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    reset_animation_maker_names();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    reset_animation_maker_names();
    ScriptTest::TearDown();
  }
  fs::path dir_;
};

TEST_F(AnimationMakerWriteProtected, AFileTheUserMayNotWriteIsRefusedBeforeTheQuestion) {
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir_.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
  }
  const std::string script = (dir_ / "run.scr").string();
  std::ofstream(script) << "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n"
                        << "3000, 600, 900, 0, 0, -10\n";
  const struct {
    int32_t kind;
    const char* name;
  } kinds[] = {{kOutputAvi, "a.AVI"}, {kOutputFlc, "a.FLC"}, {kOutputFrameSequence, "a.DAN"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string path = (dir_ / k.name).string();
    std::ofstream(path) << "a finished animation";
    if (root) {
      ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string message =
        "Error writing file: \"" + path + "\"\nYou may not write to this file; it stays as it was.";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (root && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)) ::_exit(kChildNoUser);
      animation_state.animation_output = k.kind;
      host->messages.clear();
      host->file_choices = {script, path};
      const int32_t r = make_animation(0);
      const bool passed = r == kMakeAnimationReported && host->messages.size() == 1 &&
                          host->messages[0].text == message;
      if (!passed) {
        std::fprintf(stderr, "make_animation: %d\n", r);
        for (const auto& m : host->messages) std::fprintf(stderr, "message: %s\n", m.text.c_str());
      }
      ::_exit(passed ? kChildPassed : kChildFailed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kChildNoUser) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), kChildPassed) << "refused with \"" << message << "\" alone, and nothing run";
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a finished animation");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::exists(path + ".partial"));
  }
}

// A new animation in a folder the user may not write (a folder of its own, read-only), or in a folder still to be made
// under it: refused before anything is asked (the codec of a movie above all) with the message that the folder cannot
// be written to, and nothing is run.
TEST_F(AnimationMakerWriteProtected, ANewAnimationInAFolderTheUserMayNotWriteIsRefusedBeforeAnythingIsAsked) {
  const bool root = ::geteuid() == 0;
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  if (root) {
    ASSERT_EQ(::chown(dir_.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    ASSERT_EQ(::chown(locked.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
  }
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const std::string script = (dir_ / "run.scr").string();
  std::ofstream(script) << "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n"
                        << "3000, 600, 900, 0, 0, -10\n";
  const struct {
    int32_t kind;
    const char* chosen;  // in the dialog
    const char* made;    // the file the animation's first frame goes to, as the messages name it
  } kinds[] = {{kOutputAvi, "new.avi", "/new.AVI"},
               {kOutputMpeg, "sub/new.mpg", "/sub/new.MPG"},
               {kOutputFlc, "new.flc", "/new.FLC"},
               {kOutputFrameSequence, "new.dan", "/new.DAN"},
               {kOutputTargaSeries, "new.tga", "\\new00000.TGA"}};  // a series is named in the chosen folder
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.chosen);
    const std::string message = "Error writing file: \"" + locked.string() + k.made + "\"\nThe folder \"" +
                                locked.string() + "\" cannot be written to; nothing was made.";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (root && (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)) ::_exit(kChildNoUser);
      animation_state.animation_output = k.kind;
      host->messages.clear();
      host->file_choices = {script, (locked / k.chosen).string()};
      const int32_t r = make_animation(0);
      const bool passed = r == kMakeAnimationReported && host->messages.size() == 1 &&
                          host->messages[0].text == message && host->progress_texts.empty();
      if (!passed) {
        std::fprintf(stderr, "make_animation: %d\n", r);
        for (const auto& m : host->messages) std::fprintf(stderr, "message: %s\n", m.text.c_str());
      }
      ::_exit(passed ? kChildPassed : kChildFailed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kChildNoUser) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), kChildPassed) << "refused with \"" << message << "\" alone, and nothing run";
    EXPECT_TRUE(fs::is_empty(locked));
  }
  ::chmod(locked.c_str(), 0755);
}

}  // namespace
