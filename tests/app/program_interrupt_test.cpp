// The program run unattended and interrupted by a real signal (SIGINT as Ctrl-C sends it, SIGTERM, or SIGHUP as a
// closing terminal sends it): it stops as at a user's stop, keeps an animation's frames in the working file under
// that file's own name (whole frames, the file of the animation's name as it was), says where they are, and ends by
// the signal; a run without an animation stops at once and leaves no hidden file of a picture save (one being saved
// is finished first); a second signal ends the program at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/dan_writer.h"
#include "tests/app/started_program.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

const char* signal_name(int number) { return number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// The picture saves that signals come in: the picture is as large as the program makes them, so that its save lasts,
// and the program is held (stopped) while each signal is sent, so that the signals are known to have come while the
// save was under way. A save that was over before the program could be held is tried again, a few times at most.
constexpr char kLargePicture[] = "ImageSize 4096 3072\nAutoSaveOff\n";
constexpr int kSaveTries = 5;

class ProgramInterrupt : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    // Many frames: a run is interrupted long before its end.
    std::string frames = "ImageSize 96 72\nGenerateFractal 7\n";
    for (int32_t k = 0; k < 3000; ++k) {
      frames += "3000, 600, 900, 0, " + std::to_string(k % 360) + ", -10\n";
      if (k == 2) script("three.scr", frames);
    }
    script("slow.scr", frames);
  }

  // How many of the two signals came while the save was under way.
  enum During { kNeither, kTheFirst, kBoth };

  // Runs the script, whose picture save writes into a hidden stand-in, and sends it the signal first, then the signal
  // second once the first has been taken. The program is held as soon as the stand-in has been made, and again once
  // the first signal has been taken; a signal is sent while the program is held with the stand-in there, the second
  // also when the save was over by then. A program whose save was over before the first hold is ended (SIGKILL).
  During signal_twice_during_save(const std::string& script_name, int first, int second) {
    watch_folder();
    start({script_name});
    const std::string stand_in = wait_for_hidden_file_made();
    EXPECT_NE(stand_in, "") << "the save made no hidden stand-in\n" << err_;
    if (stand_in.empty() || !hold_while_there(stand_in)) {
      if (pid_ > 0) kill(pid_, SIGKILL);
      wait_for_end();
      return kNeither;
    }
    EXPECT_EQ(kill(pid_, first), 0);
    let_go();
    EXPECT_TRUE(wait_until_taken(first));
    const bool held = hold_while_there(stand_in);
    if (pid_ > 0) {
      EXPECT_EQ(kill(pid_, second), 0);
    }
    if (!held) return kTheFirst;
    let_go();
    return kBoth;
  }
};

// ffprobe's count of the frames it decodes in the file, and what it said about them on its standard error (nothing
// for a file of whole frames).
struct Probe {
  size_t frames = 0;
  std::string complaints;
};
Probe probe_frames(const std::string& path) {
  const std::string out = imgtest::run_output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                              "stream=nb_read_frames -of csv=p=0 '" + path + "' 2>&1");
  Probe p;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      p.frames = std::stoul(line);
    } else {
      p.complaints += line + "\n";
    }
  }
  return p;
}

// Each single-file animation, interrupted by either signal once its working file holds a frame of the run: the file
// of its name (made before by a run of three frames) is as it was, the working file keeps its own name and holds whole
// frames, the message names it, and the program ends by the signal.
TEST_F(ProgramInterrupt, AnInterruptedAnimationKeepsItsWholeFramesInTheWorkingFile) {
  const struct {
    const char* option;
    const char* name;
    int signal;
    size_t old_frames;  // frames of the old file that the working file starts with
  } cases[] = {
      {"-tv", "anim.DAN", SIGINT, 3},  {"-tv", "anim.DAN", SIGTERM, 3}, {"-tf", "anim.FLC", SIGINT, 3},
      {"-tf", "anim.FLC", SIGTERM, 3}, {"-ta", "anim.AVI", SIGINT, 0},  {"-ta", "anim.AVI", SIGTERM, 0},
      {"-tf", "anim.FLC", SIGHUP, 3},  {"-ta", "anim.AVI", SIGHUP, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + signal_name(c.signal));
    ASSERT_EQ(run(std::string("-b ") + c.option + " -oanim three.scr"), 0) << err_;
    const std::vector<uint8_t> old = imgtest::read_bytes(here_ + c.name);
    const std::string working = here_ + c.name + ".partial";

    start({c.option, "-oanim", "slow.scr"});
    ASSERT_TRUE(wait_for([&] { return fs::exists(working) && movietest::frame_count(working) > c.old_frames; }))
        << err_;
    ASSERT_EQ(kill(pid_, c.signal), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;

    EXPECT_NE(err_.find(std::string("Interrupted by ") + signal_name(c.signal) + ": \"" + here_ + c.name +
                        "\" is left as it was. The frames made so far are in \"" + working + "\". [OK]"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("User aborted script! [OK]"), std::string::npos) << err_;
    EXPECT_EQ(imgtest::read_bytes(here_ + c.name), old);
    ASSERT_TRUE(fs::exists(working));
    const size_t frames = movietest::frame_count(working);
    EXPECT_GT(frames, c.old_frames);
    EXPECT_LT(frames, 3000u);
    if (std::string(c.option) == "-tv") {
      EXPECT_EQ(dan_file_fit(working.c_str(), 96, 72), kDanFileFits);
    } else {
      // Every frame decodes, and a movie has its end: ffprobe counts them all and has nothing to say.
      const Probe p = probe_frames(working);
      EXPECT_EQ(p.frames, frames);
      EXPECT_EQ(p.complaints, "");
    }
    fs::remove(working);
  }
}

// A new animation (no file of its name before the run), interrupted: the message says only where the frames made so
// far are, and speaks of no file of that name being left as it was.
TEST_F(ProgramInterrupt, AnInterruptedNewAnimationSaysOnlyWhereTheFramesAre) {
  const struct {
    const char* option;
    const char* name;
  } cases[] = {{"-tv", "new.DAN"}, {"-tf", "new.FLC"}, {"-ta", "new.AVI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string working = here_ + c.name + ".partial";
    start({c.option, "-onew", "slow.scr"});
    ASSERT_TRUE(wait_for([&] { return fs::exists(working) && movietest::frame_count(working) > 0; })) << err_;
    ASSERT_EQ(kill(pid_, SIGINT), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(SIGINT)) << status_ << "\n" << err_;
    EXPECT_NE(err_.find("Interrupted by SIGINT: the frames made so far are in \"" + working + "\". [OK]"),
              std::string::npos)
        << err_;
    EXPECT_EQ(err_.find("is left as it was"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(here_ + c.name));
    fs::remove(working);
  }
}

// A second signal while a picture is being saved (the first lets the save go on) ends the program at once, and the
// hidden stand-in the picture was being written into goes with it.
TEST_F(ProgramInterrupt, ASecondSignalDuringAPictureSaveLeavesNoStandIn) {
  script("save.scr", std::string(kLargePicture) + "SaveTarga pic.tga\n");
  int caught = 0;
  for (int attempt = 0; attempt < kSaveTries && caught == 0; ++attempt) {
    SCOPED_TRACE(attempt);
    fs::remove(dir_ / "pic.tga");
    const During during = signal_twice_during_save("save.scr", SIGINT, SIGTERM);
    ASSERT_TRUE(wait_for_end());
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    if (during != kBoth) continue;
    ++caught;
    EXPECT_TRUE(ended_by(SIGTERM)) << status_ << "\n" << err_;
    EXPECT_FALSE(fs::exists(dir_ / "pic.tga"));
  }
  EXPECT_EQ(caught, 1) << "in " << kSaveTries << " tries the save was never held with its stand-in there twice";
}

namespace {

// A Targa picture of width by height, run-length coded (small to write, quick to read): stripes of at most 128 pixels
// whose colours the shade sets.
void write_striped_targa(const fs::path& path, int width, int height, int shade) {
  std::string b(18, '\0');
  b[2] = 10;
  b[12] = static_cast<char>(width & 0xFF), b[13] = static_cast<char>(width >> 8);
  b[14] = static_cast<char>(height & 0xFF), b[15] = static_cast<char>(height >> 8), b[16] = 24;
  std::string row;
  for (int stripe = 0, left = width; left > 0; ++stripe, left -= 128) {
    row += static_cast<char>(0x80 | (std::min(left, 128) - 1));
    row += static_cast<char>(shade + stripe), row += static_cast<char>(90), row += static_cast<char>(200 - stripe);
  }
  for (int y = 0; y < height; ++y) b += row;
  std::ofstream(path, std::ios::binary) << b;
}

}  // namespace

// A file of two names (a hard link) is replaced by copying the new picture into it in place; SIGINT and SIGTERM come
// while that copy is under way, for a picture a script saves and for a frame of a Targa series. The program ends by
// the second signal only once the copy is whole: both names hold the new picture (the one the same run saved under a
// name of its own, or the one a run without signals made), never part of the old and part of the new.
TEST_F(ProgramInterrupt, ASecondSignalDuringACopyIntoAHardLinkedFileLeavesTheNewFileWhole) {
  write_striped_targa(dir_ / "in.tga", 2048, 1536, 40);
  write_striped_targa(dir_ / "old_in.tga", 1600, 1200, 10);
  // The old file: a picture of 1600 by 1200, as the program saves one.
  script("old.scr", "ImageSize 1600 1200\nLoadTarga old_in.tga\nSaveTarga old.tga\n");
  start({"old.scr"});
  ASSERT_TRUE(wait_for_end());
  ASSERT_TRUE(exited_with(0)) << err_;
  const std::string old_bytes = read_text(dir_ / "old.tga");
  // The frame of the series, made once without signals.
  script("frame.scr", "ImageSize 2048 1536\nLoadTarga in.tga\nRewriteImage\n");
  start({"-tt", "-oref", "frame.scr"});
  ASSERT_TRUE(wait_for_end());
  ASSERT_TRUE(exited_with(0)) << err_;
  script("picture.scr", "ImageSize 2048 1536\nLoadTarga in.tga\nSaveTarga ref.tga\nSaveTarga l.tga\n");
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* target;
    const char* reference;
  } cases[] = {
      {"a picture", {"picture.scr"}, "l.tga", "ref.tga"},
      {"a series frame", {"-tt", "-of", "frame.scr"}, "f00000.TGA", "ref00000.TGA"},
  };
  constexpr int kTries = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir_ / c.target, link = dir_ / "lnk.tga";
    int caught = 0;
    for (int attempt = 0; attempt < kTries && caught == 0; ++attempt) {
      SCOPED_TRACE(attempt);
      fs::remove(target);
      fs::remove(link);
      std::ofstream(target, std::ios::binary) << old_bytes;
      fs::create_hard_link(target, link);
      const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(inotify_add_watch(watch, target.c_str(), IN_MODIFY), 0);
      start(c.arguments);
      // Held at the first change of the old file, which a copy in place makes.
      bool modified = false;
      ASSERT_TRUE(wait_for([&] {
        pollfd p{watch, POLLIN, 0};
        return modified = ::poll(&p, 1, 5) > 0;
      })) << err_;
      ::close(watch);
      ASSERT_TRUE(modified);
      const bool held = hold();
      std::string reference = read_text(dir_ / c.reference);
      if (!held || read_text(target) == reference) {
        // The copy was over before the program could be held.
        let_go();
        ASSERT_TRUE(wait_for_end());
        continue;
      }
      ++caught;
      // Both to the thread that copies, which holds them off until the copy is whole and then takes them in the order
      // of their numbers: SIGINT the first, SIGTERM the second. Sent to the process, they could be taken at once on
      // two other threads, in either order.
      EXPECT_EQ(syscall(SYS_tgkill, pid_, pid_, SIGINT), 0);
      EXPECT_EQ(syscall(SYS_tgkill, pid_, pid_, SIGTERM), 0);
      let_go();
      ASSERT_TRUE(wait_for_end());
      EXPECT_TRUE(ended_by(SIGTERM)) << status_ << "\n" << err_;
      reference = read_text(dir_ / c.reference);
      ASSERT_EQ(reference.size(), 18u + 2048u * 1536u * 3u);
      EXPECT_TRUE(read_text(target) == reference) << "the file is not the new picture whole: "
                                                  << fs::file_size(target) << " bytes";
      EXPECT_TRUE(fs::equivalent(target, link));
      EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    }
    EXPECT_EQ(caught, 1) << "in " << kTries << " tries the copy was never held while it was under way";
  }
}

// A closing terminal hangs up (SIGHUP, told by the terminal and again by the shell) while a large picture is saved:
// the save is finished, no hidden stand-in is left, the script stops and the program ends by SIGHUP.
TEST_F(ProgramInterrupt, AHangUpDuringAPictureSaveFinishesTheSave) {
  const struct {
    const char* command;
    const char* name;
  } cases[] = {{"SaveTarga", "pic.tga"}, {"SaveJPG", "pic.jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    script("save.scr", std::string(kLargePicture) + c.command + " " + c.name + "\nRender\n");
    int caught = 0;
    for (int attempt = 0; attempt < kSaveTries && caught == 0; ++attempt) {
      SCOPED_TRACE(attempt);
      fs::remove(dir_ / c.name);
      const During during = signal_twice_during_save("save.scr", SIGHUP, SIGHUP);
      ASSERT_TRUE(wait_for_end());
      if (during == kNeither) continue;
      caught += during == kBoth ? 1 : 0;
      EXPECT_TRUE(ended_by(SIGHUP)) << status_ << "\n" << err_;
      EXPECT_EQ(hidden_files(), std::vector<std::string>{});
      EXPECT_NE(err_.find("User aborted script! [OK]"), std::string::npos) << err_;
      // The picture is whole: it decodes without a complaint, at its size.
      const std::string picture = here_ + c.name;
      ASSERT_TRUE(fs::exists(picture));
      EXPECT_EQ(imgtest::run_output("ffmpeg -v error -i '" + picture + "' -f null - 2>&1"), "");
      auto probe = movietest::probe(picture);
      EXPECT_EQ(probe["width"], "4096");
      EXPECT_EQ(probe["height"], "3072");
    }
    EXPECT_EQ(caught, 1) << "in " << kSaveTries << " tries the save was never held with its stand-in there twice";
  }
}

// A run without an animation (a Targa series, a PCX series) stops at once, ends by the signal and leaves no hidden
// stand-in of a picture save behind.
TEST_F(ProgramInterrupt, AnInterruptedRunWithoutAnAnimationStopsAtOnce) {
  const struct {
    std::vector<std::string> arguments;
    const char* first_frame;
    int signal;
  } cases[] = {
      {{"-tt", "-ofr", "slow.scr"}, "fr00000.TGA", SIGINT},
      {{"slow.scr"}, "00000.PCX", SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_frame);
    start(c.arguments);
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / c.first_frame); })) << err_;
    ASSERT_EQ(kill(pid_, c.signal), 0);
    ASSERT_TRUE(wait_for_end());
    EXPECT_TRUE(ended_by(c.signal)) << status_ << "\n" << err_;
    EXPECT_NE(err_.find("User aborted script! [OK]"), std::string::npos) << err_;
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    size_t frames = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string extension = e.path().extension().string();
      if (extension == ".TGA" || extension == ".PCX") ++frames;
    }
    EXPECT_GE(frames, 1u);
    EXPECT_LT(frames, 3000u);
  }
}

// While the program waits for a program a script started, the first signal waits for it to end; a second signal
// ends the program at once, by that signal, with no word of a stop.
TEST_F(ProgramInterrupt, ASecondSignalEndsTheProgramAtOnce) {
  const struct {
    int first, second;
  } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(signal_name(c.first)) + " then " + signal_name(c.second));
    fs::remove(dir_ / "spawned");
    script("wait.scr", "ImageSize 32 24\nRender\nSpawn CMD /c echo $$ > spawned.new; mv spawned.new spawned; "
                       "exec sleep 300\nRender\n");
    start({"-tt", "-ow", "wait.scr"});
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "spawned"); })) << err_;
    const pid_t sleeper = std::stoi(read_text(dir_ / "spawned"));
    ASSERT_EQ(kill(pid_, c.first), 0);
    ASSERT_TRUE(wait_until_taken(c.first));
    ASSERT_EQ(kill(pid_, c.second), 0);
    ASSERT_TRUE(wait_for_end());
    // The program did not wait for the one it started: that one still runs (one that had ended would be gone, taken
    // back by the program that waited for it), however long the program took to end on a busy machine.
    EXPECT_EQ(kill(sleeper, 0), 0) << "the program ended only after the program it started";
    kill(sleeper, SIGKILL);
    EXPECT_TRUE(ended_by(c.second)) << status_ << "\n" << err_;
    EXPECT_EQ(err_.find("User aborted script!"), std::string::npos) << err_;
  }
}

}  // namespace
