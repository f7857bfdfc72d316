// A frame-sequence file, FLC or movie known by two names (hard links) and an interrupting signal at the run's end,
// as the finished working file is put in its place: a signal before the copy into the file replaces nothing, a signal
// during the copy lets it finish and the run says that the file holds the new frames, and a second signal during the
// copy ends the program with the file whole under both names and no working file left, also while other files hold
// every other registration for removal at a sudden end, and for a working file of the longest path the system takes.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "engine/files/movie_writer.h"
#include "engine/host/interrupt_signals.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/animation_file.h"
#include "engine/script/script_runner.h"
#include "animation_file_fixture.h"
#include "script_test_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/default_signal_actions.h"
#include "tests/support/file_call_hooks.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";
constexpr int kOldFrames = 1, kNewFrames = 3;
// The statuses of a child process that did not end by the signal: its run did not make its frames, its run's end
// never came to the call armed, or it did and the process went on.
constexpr int kRunNotMade = 2, kNeverArmedCall = 3, kNotEnded = 1;

struct Kind {
  int32_t kind;
  const char* name;
};
constexpr Kind kKinds[] = {{kOutputFrameSequence, "m.DAN"}, {kOutputFlc, "m.FLC"}, {kOutputAvi, "m.AVI"}};

// The longest whole path the system takes, in bytes, without its end.
constexpr size_t kLongestPath = 4095;
// The longest name a folder may hold, in bytes.
constexpr size_t kLongestName = 255;
constexpr char kWorkingSuffix[] = ".partial";

// A path under base for a file whose name ends in name, in folders of the longest names, such that its working file
// "<path>.partial" has the longest whole path the system takes.
std::string path_for_longest_working_file(const std::string& base, const std::string& name) {
  for (size_t filler = 100;; ++filler) {
    const std::string file = std::string(filler, 'n') + name;
    // What the folders take, each with the "/" before it.
    size_t left = kLongestPath - (sizeof kWorkingSuffix - 1) - base.size() - 1 - file.size();
    std::string path = base;
    while (left > 1) {
      const size_t folder = std::min(left, kLongestName + 1);
      path.append(1, '/').append(folder - 1, 'd');
      left -= folder;
    }
    if (left == 0) return path + "/" + file;  // else a folder would have an empty name: the file's name grows by one
  }
}

void send_sigterm() { raise(SIGTERM); }
void send_sigint_and_sigterm() {
  raise(SIGINT);
  raise(SIGTERM);
}

// The program's handlers of the interrupting signals for the length of a scope; a signal received is forgotten at
// its end.
class InterruptSignals {
 public:
  InterruptSignals() { install_interrupt_signals(); }
  ~InterruptSignals() { remove_interrupt_signals(); }
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

 private:
  DefaultSignalActions foreground_;
};

class AnimationFileInterrupt : public AnimationFileFixture {
 protected:
  // Runs a script of that many frames into the file at path, up to the run's end; false when the run did not go.
  bool run_frames(int32_t kind, const std::string& path, int frames) {
    animation_state.animation_output = kind;
    const std::string script = dir_.file("run.scr");
    std::string body = kHeader;
    for (int k = 0; k < frames; ++k) body += "Render\n";
    std::ofstream(script, std::ios::binary) << body;
    return animation_file_begin(kind, path.c_str(), false) == 1 &&
           run_script(script.c_str(), path.c_str(), 0) == kScriptRunDone;
  }

  // The kind's file of one frame, with a second name beside the test's folder; longest_path: the file deep in folders,
  // its working file's path as long as the system takes.
  void make_old_file(const Kind& k, bool longest_path = false) {
    kind_ = k.kind;
    target_ = longest_path ? path_for_longest_working_file(dir_.path(), k.name) : dir_.file(k.name);
    link_ = dir_.file(std::string("link_") + k.name);
    working_ = target_ + kWorkingSuffix;
    fs::create_directories(fs::path(target_).parent_path());
    ASSERT_TRUE(run_frames(k.kind, target_, kOldFrames));
    ASSERT_EQ(animation_file_end(), 1);
    fs::create_hard_link(target_, link_);
    old_ = imgtest::read_bytes(target_);
  }

  // The frames of the kind's file at path when it is whole (its length that of whole frames, or for a movie every
  // frame decoding), else 0.
  size_t whole_frames(const std::string& path) const {
    int32_t width = 0, height = 0;
    if (kind_ == kOutputFrameSequence && dan_file_fit(path.c_str(), 32, 24) != kDanFileFits) return 0;
    if (kind_ == kOutputFlc && flc_file_fit(path.c_str(), 32, 24, &width, &height) != kFlcFileFits) return 0;
    return movietest::frame_count(path);
  }

  // The file holds the new frames whole under both names, and no working file is left.
  void expect_replaced() {
    EXPECT_EQ(whole_frames(target_), static_cast<size_t>(kNewFrames)) << fs::file_size(target_) << " bytes";
    EXPECT_TRUE(fs::equivalent(target_, link_));
    EXPECT_FALSE(fs::exists(working_));
  }

  // Removes what a case made.
  void clean() {
    for (const std::string& path : {target_, link_, working_}) fs::remove(path);
  }

  bool shown(const std::string& text) {
    for (const auto& m : host->messages)
      if (m.text == text) return true;
    return false;
  }

  imgtest::TempDir dir_;
  int32_t kind_ = 0;
  std::string target_, link_, working_;
  std::vector<uint8_t> old_;
};

// A signal that comes once the run has made its frames, but before the copy into the file of two names has begun
// (as the finished working file reaches the disk): the run counts as interrupted, so nothing is replaced, the frames
// stay in the working file and the message says so.
TEST_F(AnimationFileInterrupt, ASignalBeforeTheCopyReplacesNothing) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    make_old_file(k);
    ASSERT_TRUE(run_frames(k.kind, target_, kNewFrames));
    host->messages.clear();
    int32_t end = 1;
    {
      const InterruptSignals signals;
      arm_at_file_call(FileCall::kSync, working_, send_sigterm);
      end = animation_file_end();
      EXPECT_FALSE(file_call_armed()) << "the working file was never synced";
    }
    EXPECT_EQ(end, 0);
    EXPECT_TRUE(shown("Interrupted by SIGTERM: \"" + target_ +
                      "\" is left as it was.\nThe frames made so far are in \"" + working_ + "\"."))
        << (host->messages.empty() ? "no message" : host->messages.back().text);
    EXPECT_EQ(imgtest::read_bytes(target_), old_);
    EXPECT_TRUE(fs::equivalent(target_, link_));
    EXPECT_EQ(whole_frames(working_), static_cast<size_t>(kNewFrames));
    clean();
  }
}

// A signal that comes while the new frames are copied into the file of two names: the copy goes on to its end (cut
// off, the file would be neither the old one nor the new), and the run says that the file holds the new frames. The
// working file goes.
TEST_F(AnimationFileInterrupt, ASignalDuringTheCopySaysThatTheFileHoldsTheNewFrames) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    make_old_file(k);
    ASSERT_TRUE(run_frames(k.kind, target_, kNewFrames));
    host->messages.clear();
    int32_t end = 0;
    {
      const InterruptSignals signals;
      arm_at_file_call(FileCall::kWrite, target_, send_sigterm);
      end = animation_file_end();
      EXPECT_FALSE(file_call_armed()) << "nothing was copied into the file";
      EXPECT_EQ(interrupt_signal(), SIGTERM);
    }
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(shown("Interrupted by SIGTERM: \"" + target_ +
                      "\" was already being replaced; it holds every frame the run made."))
        << (host->messages.empty() ? "no message" : host->messages.back().text);
    expect_replaced();
    clean();
  }
}

// A second signal while the new frames are copied into the file of two names: the program ends by it once the copy
// is whole, and the working file, by then a second copy of the new frames, goes with it. So it does while other files
// being written hold every registration for removal at a sudden end that anyone may take, and for a working file
// whose path is as long as the system takes (4,095 bytes, 4,096 with its end).
TEST_F(AnimationFileInterrupt, ASecondSignalDuringTheCopyLeavesTheNewFileWholeAndNoWorkingFile) {
  struct Case {
    const char* name;
    bool registrations_taken;
    bool longest_path;
  };
  const Case cases[] = {
      {"a short path", false, false},
      {"a short path, every registration taken", true, false},
      {"the longest path", false, true},
      {"the longest path, every registration taken", true, true},
  };
  for (const Case& c : cases) {
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(c.name) + ", " + k.name);
      make_old_file(k, c.longest_path);
      if (c.longest_path) {
        ASSERT_EQ(working_.size(), kLongestPath);
      }
      const ChildEnd child = run_child_process("animation_copy_sudden_end", [&] {
        if (!run_frames(k.kind, target_, kNewFrames)) _exit(kRunNotMade);
        const InterruptSignals signals;
        // The other files' registrations, every one that anyone may take, each for a file no longer there (which a
        // sudden end leaves alone).
        const std::string gone = dir_.file("gone");
        while (c.registrations_taken && remove_on_sudden_end(gone.c_str(), 0, 0) >= 0) {
        }
        arm_at_file_call(FileCall::kWrite, target_, send_sigint_and_sigterm);
        animation_file_end();
        _exit(file_call_armed() ? kNeverArmedCall : kNotEnded);  // the second signal ends the process before this
      });
      EXPECT_TRUE(ended_by(child, SIGTERM)) << child.status << " " << child.err;
      expect_replaced();
      clean();
    }
  }
}

}  // namespace
