// What the program run unattended prints about long and odd names: a message gives every path it names whole, with
// no character cut in two, and a name's bidirectional controls show escaped, so that no name shows reversed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/program_run_fixture.h"
#include "tests/support/visible_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

class ProgramMessagePaths : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
  }
  // Runs the program with every file it writes limited to bytes (whole blocks of 512 bytes), as a full disk would.
  int run_limited(uint64_t bytes, const std::string& arguments) {
    return run_program(DALVENOR_PROGRAM, "trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + ";", arguments);
  }
  std::string here_;
};

}  // namespace

// A frame-sequence file under three folders of 100 accented letters each, made on a disk that fills half way: the
// message names the file and the working file that holds the frames, both whole, and escapes nothing of them.
TEST_F(ProgramMessagePaths, AFullDiskMessageNamesBothLongPathsWhole) {
  std::string flight = "ImageSize 96 72\nGenerateFractal 7\n";
  for (int k = 0; k < 24; ++k) flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
  script("long.scr", flight);
  const std::string e100 = repeated("\xc3\xa9", 100);
  const std::string name = e100 + "/" + e100 + "/" + e100 + "/anim";
  ASSERT_EQ(run("-b -tv " + quoted("-o" + name) + " long.scr"), 0) << err_;
  const std::string target = here_ + name + ".DAN";
  const uint64_t whole = fs::file_size(target);
  fs::remove(target);

  EXPECT_EQ(run_limited(whole / 2, "-b -tv " + quoted("-o" + name) + " long.scr"), 1);
  EXPECT_NE(err_.find("Error writing file: \"" + target +
                      "\" It would be larger than the system lets a file grow. The frames made so far are in \"" +
                      target + ".partial\". [OK]"),
            std::string::npos)
      << err_;
  EXPECT_TRUE(fs::exists(target + ".partial"));
  EXPECT_EQ(err_.find("\\x"), std::string::npos) << err_;
  EXPECT_EQ(first_control(err_, true), "") << err_;
}

// Arguments the program cannot take (past the sixteenth) are named whole, however long.
TEST_F(ProgramMessagePaths, ArgumentsNotUsedAreNamedWhole) {
  std::string arguments = "-b";
  for (int i = 0; i < 15; ++i) arguments += " -tt";
  const std::string long_name = repeated(repeated("\xc3\xa9", 120) + "/", 16) + "late.scr";
  arguments += ' ' + quoted(long_name);
  EXPECT_EQ(run(arguments), 1);
  std::string expected = "Too many or too long arguments (at most 16, each at most 4096 characters); not used: ";
  expected += long_name + " [OK]";
  EXPECT_NE(err_.find(expected), std::string::npos) << err_;
  EXPECT_EQ(first_control(err_, true), "") << err_;
}

// An option the program does not take is named whole, however long, and the list of options follows it.
TEST_F(ProgramMessagePaths, AnUnknownOptionIsNamedWhole) {
  std::string option = "-x";
  option += repeated("\xc3\xa9", 600);
  EXPECT_EQ(run("-b " + quoted(option)), 2);
  std::string expected = "Unknown option: ";
  expected += option + "\n";
  EXPECT_EQ(err_.rfind(expected, 0), 0u) << err_;
  EXPECT_NE(err_.find("-t<letter>"), std::string::npos) << err_;
  EXPECT_EQ(first_control(err_, true), "") << err_;
}

// A script whose name holds a right-to-left override, and a line with an isolate: both show escaped, in the note
// that names the script and in the script error that quotes the line.
TEST_F(ProgramMessagePaths, BidirectionalControlsOfNamesAndLinesShowEscaped) {
  const std::string name = "evil\xe2\x80\xaegpj.scr";
  script(name, "ImageSize 32 24\nBogus\xe2\x81\xa6 1\n");
  EXPECT_EQ(run("-b " + quoted(name)), 1);
  EXPECT_EQ(first_control(err_, true), "") << err_;
  EXPECT_NE(err_.find("Script error: Bogus\\u2066 1 [Continue]"), std::string::npos) << err_;
  EXPECT_NE(err_.find("Script \"" + here_ + "evil\\u202egpj.scr\", line 4: Bogus\\u2066 1 [OK]"), std::string::npos)
      << err_;
}
