// The dalvenor program run as users run it: the name given with "-o" may be any name the system takes, from a start
// folder of any length; a name the system cannot take is refused before the first frame, and a single-file output
// without a name is refused by what it needs.
#include <gtest/gtest.h>

#include <unistd.h>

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

// The output kinds of the command line, each by its option and what follows the name given with "-o" in the name of
// the file its first frame goes to; a series' names are all as long as its first.
constexpr OutputCase kEveryOutput[] = {
    {"-ta", ".AVI"},       {"-tf", ".FLC"},       {"-tv", ".DAN"}, {"-tt", "00000.TGA"},
    {"-tj", "00000.JPG"}, {"-tb", "00000.BMP"}, {"", "00000.PCX"},
};

// What an unattended run prints for a name the system cannot take (why: what the system takes).
std::string name_too_long(const std::string& path, const std::string& why) {
  return "Error writing file: \"" + path + "\" The name is too long: " + why + "; nothing was made. [OK]";
}

// Only the scripts and the fixture's own files are in the folder: the run made nothing.
void expect_nothing_made(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_TRUE(entry.path().extension() == ".scr" || entry.path().extension() == ".txt") << entry.path();
}

// A name longer than any path the system takes fails the run before its first frame, naming the file, and writes
// nothing.
TEST_F(ProgramRun, AnOutputNameLongerThanAnyPathFailsTheRun) {
  script("tiny.scr", "ImageSize 32 24\nRender\n");
  const std::string here = fs::canonical(dir_).string() + "/";
  const std::string name(4100 - here.size(), 'm');  // a whole path of more than 4095 bytes
  for (const OutputCase& c : kEveryOutput) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(run(std::string("-b ") + c.option + " -o" + name + " tiny.scr"), 1);
    EXPECT_NE(err_.find(name_too_long(here + name + c.made, "the system takes paths of at most 4095 bytes")),
              std::string::npos)
        << err_.substr(0, 300);
    EXPECT_EQ(err_.find("Frame 1"), std::string::npos) << err_.substr(0, 300);
    expect_nothing_made(dir_);
  }
}

// A name with a part longer than its folder takes (the file's own name, or a folder still to be made) is refused
// before the first frame, with a message that names the file and says why: no frame is rendered, no folder nor
// working file is made, and the run fails. A name that fits but for the extension or the frame number the run adds is
// refused the same way.
TEST_F(ProgramRun, AnOutputNameWithAPartLongerThanItsFolderTakesIsRefusedBeforeTheFirstFrame) {
  script("three.scr", "ImageSize 32 24\nRender\nRender\nRender\n");
  const std::string here = fs::canonical(dir_).string() + "/";
  const long limit = ::pathconf(here.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 10);
  const std::string why = "its folder takes names of at most " + std::to_string(limit) + " bytes";
  const std::string just_fits(static_cast<size_t>(limit) - 3, 'j');  // fits alone, not with what the run adds
  for (const OutputCase& c : kEveryOutput) {
    SCOPED_TRACE(c.option);
    for (const std::string& name : {std::string(300, 'b'), std::string(300, 'd') + "/f", just_fits}) {
      SCOPED_TRACE(name.size());
      EXPECT_EQ(run(std::string("-b ") + c.option + " -o" + name + " three.scr"), 1);
      EXPECT_NE(err_.find(name_too_long(here + name + c.made, why)), std::string::npos) << err_;
      EXPECT_EQ(err_.find("Frame 1"), std::string::npos) << err_;
      EXPECT_EQ(err_.find("Error running script"), std::string::npos) << err_;
      expect_nothing_made(dir_);
    }
  }
}

// "-ta", "-tf" and "-tv" without "-o": the message says what is missing, the script is refused before it runs (no
// frame is rendered), no file is made and the run fails; no message names the start folder as a file that could not
// be written.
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
    EXPECT_EQ(err_.find("Error"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Render"), std::string::npos) << "a frame was rendered:\n" << err_;
    // A script without frames is refused too; the run fails, as the file asked for cannot be made.
    EXPECT_EQ(run(std::string("-b ") + c.option + " frameless.scr"), 1);
    EXPECT_NE(err_.find(asked), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error"), std::string::npos) << err_;
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_TRUE(entry.path().extension() == ".scr" || entry.path().extension() == ".txt") << entry.path();
  }
}

}  // namespace
