// A named pipe where the program reads a file, run as users run it: on the command line, in a script line, as a
// start-up file. Reading a pipe waits for a writer, so every run here is given a bounded time, after which it is
// killed (and fails the test); a pipe given to read fails the run at once with a message that names it and says
// what it is, and what was loaded before stays as it was.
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

#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"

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
       "Script error: BackgroundFile pipe.tga: the picture cannot be read It is a named pipe, not a file. [Continue]",
       true},
      {"ForegroundFile pipe.tga\nRender",
       "Script error: ForegroundFile pipe.tga: the picture cannot be read It is a named pipe, not a file. [Continue]",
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
    EXPECT_NE(err_.find("\"" + (config / name).string() + "\" It is a named pipe, not a file. [OK]"),
              std::string::npos)
        << err_;
    fs::remove(config / name);
  }
}

}  // namespace
