// The dalvenor program run as users run it: the name given with "-o" may be any name the system takes, from a start
// folder of any length, and a single-file output without a name is refused by what it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// A start folder under the fixture's folder whose whole path is at least length characters long.
fs::path folder_of_length(const fs::path& under, size_t length) {
  fs::path folder = under;
  while (folder.string().size() < length) {
    const size_t missing = length - folder.string().size();
    folder /= std::string(missing > 120 ? 120 : (missing > 1 ? missing - 1 : 1), 'd');
  }
  return folder;
}

struct OutputCase {
  const char* option;
  const char* made;  // the file the first frame goes to, behind the name given
};
constexpr OutputCase kOutputs[] = {
    {"-ta", ".AVI"}, {"-tf", ".FLC"}, {"-tv", ".DAN"}, {"-tt", "00000.TGA"}, {"-tj", "00000.JPG"},
};

// From a start folder of about 250 characters (the old command line's whole buffer) and from one of 1500, a name
// given with "-o" as a whole path or relative to the start folder, through folders still to be made, gets every
// kind of output, and the run succeeds.
TEST_F(ProgramRun, OutputNamesTakeAnyLengthThatTheSystemTakes) {
  for (size_t length : {250u, 1500u}) {
    const fs::path start = folder_of_length(dir_, length);
    SCOPED_TRACE(start.string().size());
    fs::create_directories(start);
    std::ofstream(start / "tiny.scr", std::ios::binary) << kHeader << "ImageSize 32 24\nRender\n";
    for (const OutputCase& c : kOutputs) {
      SCOPED_TRACE(c.option);
      const fs::path whole = start / "new" / (std::string(c.option + 1) + "whole");
      EXPECT_EQ(run_program_in(start, DALVENOR_PROGRAM, "", std::string("-b ") + c.option + " " +
                                                            quoted("-o" + whole.string()) + " tiny.scr"),
                0)
          << err_;
      EXPECT_TRUE(fs::exists(whole.string() + c.made)) << err_;
      const std::string relative = std::string("rel/") + (c.option + 1) + "part";
      EXPECT_EQ(run_program_in(start, DALVENOR_PROGRAM, "", std::string("-b ") + c.option + " -o" + relative +
                                                            " tiny.scr"),
                0)
          << err_;
      EXPECT_TRUE(fs::exists(start / (relative + c.made))) << err_;
    }
  }
}

// A name longer than any path the system takes fails the run, naming it, and writes nothing.
TEST_F(ProgramRun, AnOutputNameLongerThanAnyPathFailsTheRun) {
  script("tiny.scr", "ImageSize 32 24\nRender\n");
  const std::string name(4100 - dir_.string().size(), 'm');  // a whole path of more than 4096 characters
  for (const char* option : {"-ta", "-tt"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string("-b ") + option + " -o" + name + " tiny.scr"), 1);
    EXPECT_NE(err_.find("Frame file name too long: \"" + name + "\""), std::string::npos) << err_.substr(0, 300);
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_TRUE(entry.path().filename() == "tiny.scr" || entry.path().extension() == ".txt") << entry.path();
  }
}

// "-ta", "-tf" and "-tv" without "-o": the message says what is missing, the script still runs (and stops at its
// first frame, which has nowhere to go), no file is made and the run fails; no message names the start folder as
// a file that could not be written.
TEST_F(ProgramRun, ASingleFileWithoutANameIsAskedFor) {
  script("tiny.scr", "ImageSize 32 24\nRender\n");
  script("frameless.scr", "ImageSize 32 24\n");
  const struct {
    const char* option;
    const char* called;
  } cases[] = {{"-ta", "AVI"}, {"-tf", "FLC"}, {"-tv", "frame-sequence"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string asked =
        std::string("No movie name for ") + c.called + " output: give one with -o before the script. [OK]\n";
    EXPECT_EQ(run(std::string("-b ") + c.option + " tiny.scr"), 1);
    EXPECT_NE(err_.find(asked), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error writing file"), std::string::npos) << err_;
    EXPECT_NE(err_.find("Error running script! (frame 1 of 1)"), std::string::npos) << err_;
    // A script without frames runs to its end; the run still fails, as the file asked for was not made.
    EXPECT_EQ(run(std::string("-b ") + c.option + " frameless.scr"), 1);
    EXPECT_NE(err_.find(asked), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error"), std::string::npos) << err_;
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_TRUE(entry.path().extension() == ".scr" || entry.path().extension() == ".txt") << entry.path();
  }
}

}  // namespace
