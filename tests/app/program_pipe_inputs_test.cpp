// A named pipe where the program reads a file, run as users run it: on the command line, in a script line, as a
// start-up file, as the movie of a -tv or -tf run. Reading a pipe waits for a writer, so every run here is given a
// bounded time, after which it is killed (and fails the test); a pipe given to read fails the run at once with a
// message that names it and says what it is, and what was loaded before stays as it was. A pipe named as a
// frame-sequence file or FLC is never read: it takes a whole new file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/byte_order.h"
#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

// A run that has not ended after this many seconds waits for ever: it is killed.
constexpr int kBoundSeconds = 60;

class ProgramPipeInputs : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
  }
  void TearDown() override {
    release_readers();
    ProgramRun::TearDown();
  }
  void pipe(const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    pipes_.push_back(path);
  }
  // The run, killed when it has not ended in the bounded time (its status is then 128 + 9).
  int bounded_run(const std::string& arguments) {
    return run_program(DALVENOR_PROGRAM, "timeout -s KILL " + std::to_string(kBoundSeconds), arguments);
  }
  // Opens every pipe for writing and closes it again, so that a reader left waiting on one ends.
  void release_readers() const {
    for (const fs::path& p : pipes_) {
      const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  // The message that refuses the pipe at the path (under the run's folder), as a run without windows prints it.
  std::string refused(const std::string& label, const std::string& name) const {
    return label + " \"" + here_ + name + "\" It is a named pipe, not a file. [OK]";
  }
  std::vector<uint8_t> bytes(const std::string& name) const { return imgtest::read_bytes(here_ + name); }

  std::string here_;
  std::vector<fs::path> pipes_;
};

// "dalvenor -b pipe.d4s" and the same for a script and an older landscape: each ends at once with status 1.
TEST_F(ProgramPipeInputs, APipeOnTheCommandLineFailsTheRunAtOnce) {
  for (const char* name : {"pipe.d4s", "pipe.dem", "pipe.scr"}) {
    SCOPED_TRACE(name);
    pipe(dir_ / name);
    EXPECT_EQ(bounded_run(std::string("-b ") + name), 1);
    EXPECT_NE(err_.find(refused("Error opening file:", name)), std::string::npos) << err_;
  }
}

// A script line that reads a pipe fails at once, names it, and leaves the landscape and the picture as they were:
// the picture saved after the line is the one saved before it, and the landscape rendered again is rendered as by
// the same script without the line.
TEST_F(ProgramPipeInputs, AScriptLineThatReadsAPipeFailsAtOnceAndChangesNothing) {
  for (const char* name : {"pipe.d4s", "pipe.scm", "pipe.tga", "pipe.bmp", "pipe.jpg", "pipe.cld", "pipe.bin"})
    pipe(dir_ / name);
  const struct {
    const char* line;
    std::string message;
    bool renders = false;  // the line renders: the pictures saved after it are of a new render
  } cases[] = {
      {"LoadDEM pipe.d4s", refused("Error opening file:", "pipe.d4s")},
      {"LoadLandscape pipe.d4s", refused("Error opening file:", "pipe.d4s")},
      {"LoadScheme pipe.scm", refused("Error opening file:", "pipe.scm")},
      {"LoadTarga pipe.tga", refused("Error reading file:", "pipe.tga")},
      {"LoadBMP pipe.bmp", refused("Error reading file:", "pipe.bmp")},
      {"LoadJPG pipe.jpg", refused("Error reading file:", "pipe.jpg")},
      {"LoadStereoPair pipe.tga pipe.tga", refused("Error reading file:", "pipe.tga")},
      {"CloudLoad pipe.cld", refused("Error reading file:", "pipe.cld")},
      {"LoadBinaryDEM pipe.bin 20 20", refused("Error reading file:", "pipe.bin")},
      {"BackgroundFile pipe.tga\nRender",
       "Script error: BackgroundFile " + here_ +
           "pipe.tga: the picture cannot be read. It is a named pipe, not a file. [Continue]",
       true},
      {"ForegroundFile pipe.tga\nRender",
       "Script error: ForegroundFile " + here_ +
           "pipe.tga: the picture cannot be read. It is a named pipe, not a file. [Continue]",
       true},
  };
  const auto reads = [this](const std::string& line) {
    for (const char* picture : {"before.tga", "after.tga", "again.tga"}) fs::remove(dir_ / picture);
    script("reads.scr", "ImageSize 96 72\nGenerateFractal 7\nAutoSaveOff\nRender\nSaveTarga before.tga\n" + line +
                            "\nSaveTarga after.tga\nBackgroundOff\nForegroundOff\nRender\nSaveTarga again.tga\n");
  };
  reads("Rem");
  ASSERT_EQ(run("-b reads.scr"), 0) << err_;
  const std::vector<uint8_t> rendered_again = bytes("again.tga");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    reads(c.line);
    EXPECT_EQ(bounded_run("-b reads.scr"), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    const std::vector<uint8_t> before = bytes("before.tga");
    ASSERT_FALSE(before.empty());
    if (c.renders) continue;
    EXPECT_EQ(bytes("after.tga"), before);
    EXPECT_EQ(bytes("again.tga"), rendered_again);
  }
}

// A start-up script or landscape that is a pipe fails the run at once, named with its folder.
TEST_F(ProgramPipeInputs, APipeAsAStartUpFileFailsTheRunAtOnce) {
  const fs::path config = config_home_ / "dalvenor";
  for (const char* name : {"STARTUP.SCR", "STARTUP.D4S"}) {
    SCOPED_TRACE(name);
    pipe(config / name);
    script("exit.scr", "Exit\n");
    EXPECT_EQ(bounded_run("-b exit.scr"), 1);
    const std::string path = (config / name).string();
    EXPECT_NE(err_.find('"' + path + "\" It is a named pipe, not a file. [OK]"), std::string::npos) << err_;
    fs::remove(config / name);
  }
}

// -tv and -tf into a pipe that a reader reads: the pipe is never read to be continued; it takes a whole new file, the
// same as a run into a new file of that name makes, and the run ends with status 0.
TEST_F(ProgramPipeInputs, APipeAsTheMovieTakesAWholeNewFile) {
  std::string flight = "ImageSize 96 72\nGenerateFractal 7\n";
  for (int32_t k = 0; k < 3; ++k) flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
  script("three.scr", flight);
  for (const char* option : {"-tv", "-tf"}) {
    SCOPED_TRACE(option);
    const std::string name = std::string("f.") + (option[2] == 'v' ? "DAN" : "FLC");
    pipe(dir_ / name);
    fs::remove(dir_ / "got.done");
    ASSERT_EQ(std::system(("(cat '" + here_ + name + "' > '" + here_ + "got'; touch '" + here_ + "got.done') &").c_str()),
              0);
    EXPECT_EQ(bounded_run(std::string("-b ") + option + " -of three.scr"), 0) << err_;
    release_readers();
    for (int i = 0; i < 300 && !fs::exists(dir_ / "got.done"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(dir_ / "got.done"));
    EXPECT_TRUE(fs::is_fifo(dir_ / name));
    EXPECT_FALSE(fs::exists(dir_ / (name + ".partial")));

    // The same run into a new file.
    ASSERT_EQ(run(std::string("-b ") + option + " -onew three.scr"), 0) << err_;
    std::vector<uint8_t> got = bytes("got"), made = bytes("new." + name.substr(2));
    ASSERT_GE(got.size(), 128u);
    if (option[2] == 'f') {
      // An FLC's header holds the times it was made and added to.
      for (auto* flc : {&got, &made}) {
        put32(flc->data() + 22, 0);
        put32(flc->data() + 30, 0);
      }
      int32_t width = 0, height = 0;
      EXPECT_EQ(flc_file_fit((here_ + "got").c_str(), 96, 72, &width, &height), kFlcFileFits);
      EXPECT_EQ(movietest::probe(here_ + "got")["nb_read_frames"], "3");
    } else {
      EXPECT_EQ(dan_file_fit((here_ + "got").c_str(), 96, 72), kDanFileFits);
      DanFileInfo info;
      ASSERT_EQ(dan_read_info((here_ + "got").c_str(), &info), 1);
      EXPECT_EQ(info.frame_count, 3);
    }
    EXPECT_EQ(got, made);
    fs::remove(dir_ / name);
  }
}

// A continued FLC holds the frames of both runs, as ffprobe reads them.
TEST_F(ProgramPipeInputs, AContinuedFlcHasAllItsFrames) {
  std::string flight = "ImageSize 96 72\nGenerateFractal 7\n";
  for (int32_t k = 0; k < 3; ++k) flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
  script("three.scr", flight);
  ASSERT_EQ(run("-b -tf -oc three.scr"), 0) << err_;
  ASSERT_EQ(run("-b -tf -oc three.scr"), 0) << err_;
  int32_t width = 0, height = 0;
  EXPECT_EQ(flc_file_fit((here_ + "c.FLC").c_str(), 96, 72, &width, &height), kFlcFileFits);
  EXPECT_EQ(movietest::probe(here_ + "c.FLC")["nb_read_frames"], "6");
}

}  // namespace
