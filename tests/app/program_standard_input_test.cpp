// A run leaves the descriptors it does not own alone: whatever the movie, FLC or frame-sequence run does with its
// working file, the program's standard input is still the file it was started with, and a program that a script
// starts reads it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

struct InputCase {
  const char* option;    // what the frames become
  bool frames;           // the script saves a frame into the file (else it renders with AutoSaveOff)
  bool one_script;       // the program is started in the same script as the frames (else in a second one)
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.option << (c.frames ? " with frames" : " without frames")
      << (c.one_script ? " in one script" : " then a script");
}

class ProgramStandardInput : public ProgramRun, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ProgramStandardInput, AStartedProgramReadsTheRunsStandardInput) {
  const InputCase c = GetParam();
  const std::string frames = std::string("ImageSize 32 24\n") + (c.frames ? "" : "AutoSaveOff\n") + "Render\n";
  const std::string spawn = "Spawn cmd /c cat > spawned.txt\n";
  std::ofstream(dir_ / "held.txt", std::ios::binary) << "hello\n";
  std::string scripts;
  if (c.one_script) {
    script("frames.scr", frames + spawn);
    scripts = "frames.scr";
  } else {
    script("frames.scr", frames);
    script("spawn.scr", spawn);
    scripts = "frames.scr spawn.scr";
  }
  const int status = run(std::string("-b ") + c.option + " -om " + scripts + " <held.txt");
  EXPECT_EQ(status, 0) << err_;
  EXPECT_EQ(read_text(dir_ / "spawned.txt"), "hello\n") << c.option << "\n" << err_;
  EXPECT_EQ(err_.find("Bad file descriptor"), std::string::npos) << err_;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileKind, ProgramStandardInput,
    ::testing::Values(InputCase{"-tf", false, false}, InputCase{"-tv", false, false}, InputCase{"-ta", false, false},
                      InputCase{"-tf", false, true}, InputCase{"-tv", false, true}, InputCase{"-ta", false, true},
                      InputCase{"-tf", true, false}, InputCase{"-tv", true, false}, InputCase{"-ta", true, false},
                      InputCase{"-tf", true, true}, InputCase{"-tv", true, true}, InputCase{"-ta", true, true}),
    [](const ::testing::TestParamInfo<InputCase>& info) {
      return std::string(info.param.option + 2) + (info.param.frames ? "Frames" : "NoFrames") +
             (info.param.one_script ? "OneScript" : "TwoScripts");
    });

}  // namespace
