// The program's single-file animations (-ta, -tf, -tv) when they cannot be written as asked: the file of that name
// is left as it was and the run fails, with the frames made so far in the working file that the message names; a
// file that cannot be continued is refused with its reason; a file that cannot take its name fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"

namespace {

namespace fs = std::filesystem;

class ProgramAnimationFiles : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
    std::string flight = "ImageSize 96 72\nGenerateFractal 7\n";
    for (int32_t k = 0; k < 24; ++k) {
      flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
      if (k == 2) script("three.scr", flight);
    }
    script("long.scr", flight);
  }
  // Runs the program with every file it writes limited to bytes (whole blocks of 512 bytes), as a full disk would.
  int run_limited(uint64_t bytes, const std::string& arguments) {
    return run_program(DALVENOR_PROGRAM, "trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + ";", arguments);
  }
  std::vector<uint8_t> bytes(const std::string& name) { return imgtest::read_bytes(here_ + name); }
  // The message as an unattended run prints it: its lines joined by blanks.
  std::string kept_message(const std::string& name) {
    return "Error writing file: \"" + here_ + name + "\" The frames made so far are in \"" + here_ + name +
           ".partial\". [OK]";
  }
  std::string here_;
};

// The journey for each kind: an animation of three frames is there; a run of 24 into the same name fails
// half way. The old file is untouched (a movie is made anew, a frame-sequence file or FLC continued), and without
// an old file nothing is left under the name.
TEST_F(ProgramAnimationFiles, AFailedWriteLeavesTheFileOfThatNameAsItWas) {
  const struct {
    const char* option;
    const char* name;
  } kinds[] = {{"-ta", "fly.AVI"}, {"-tf", "fly.FLC"}, {"-tv", "fly.DAN"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.option);
    const std::string arguments = std::string("-b ") + k.option + " -ofly ";
    ASSERT_EQ(run(arguments + "three.scr"), 0) << err_;
    const std::vector<uint8_t> old = bytes(k.name);
    // The whole run, for its size; then the old file is put back.
    ASSERT_EQ(run(arguments + "long.scr"), 0) << err_;
    const bool continued = std::string(k.option) != "-ta";
    const uint64_t whole = fs::file_size(here_ + k.name), from = continued ? old.size() : 0;
    imgtest::write_bytes(here_ + k.name, old);

    EXPECT_EQ(run_limited(from + (whole - from) / 2, arguments + "long.scr"), 1);
    EXPECT_NE(err_.find(kept_message(k.name)), std::string::npos) << err_;
    EXPECT_NE(err_.find("Error running script! (frame "), std::string::npos) << err_;
    EXPECT_EQ(bytes(k.name), old);
    EXPECT_GT(bytes(std::string(k.name) + ".partial").size(), from);

    // Nothing there before: nothing is left under the name.
    fs::remove(here_ + k.name);
    fs::remove(here_ + k.name + ".partial");
    EXPECT_EQ(run_limited(whole / 2, arguments + "long.scr"), 1);
    EXPECT_NE(err_.find(kept_message(k.name)), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(here_ + k.name));
    EXPECT_TRUE(fs::exists(here_ + k.name + ".partial"));
  }
}

// "-tv" and "-tf" continue only a file of their own kind and of the image's size (set by the script before its
// first frame): anything else is refused with the reason the animation maker gives, the run fails and the file
// stays as it was.
TEST_F(ProgramAnimationFiles, AFileThatCannotBeContinuedIsRefusedWithItsReason) {
  script("big.scr", "ImageSize 160 120\nRender\n");
  ASSERT_EQ(run("-b -tv -obig big.scr -tf -obig big.scr"), 0) << err_;
  std::vector<uint8_t> random(40000);
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
  imgtest::write_bytes(here_ + "rnd.DAN", random);
  imgtest::write_bytes(here_ + "rnd.FLC", random);
  const struct {
    const char* arguments;
    const char* name;
    std::string reason;
  } cases[] = {
      {"-b -tv -ornd three.scr", "rnd.DAN", "Not a valid DANIM file! [OK]"},
      {"-b -tv -obig three.scr", "big.DAN", "Wrong image size for DANIM! [OK]"},
      {"-b -tf -ornd three.scr", "rnd.FLC", "Error reading file: \"" + here_ + "rnd.FLC\" [OK]"},
      {"-b -tf -obig three.scr", "big.FLC", "Error: FLC size = 160x120, image size = 96x72 [OK]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::vector<uint8_t> before = bytes(c.name);
    EXPECT_EQ(run(c.arguments), 1);
    EXPECT_NE(err_.find(c.reason + "\nError running script! (frame 1 of 3)"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error writing file"), std::string::npos) << err_;
    EXPECT_EQ(bytes(c.name), before);
    EXPECT_FALSE(fs::exists(here_ + c.name + ".partial"));
  }
}

// A movie whose name a folder has is not reported as made: the run fails, and the message says where its frames
// are. An FLC or frame-sequence file, which would continue the file of that name, fails at its first frame.
TEST_F(ProgramAnimationFiles, AFileThatCannotTakeItsNameFailsTheRun) {
  for (const char* name : {"fr.AVI", "fr.FLC", "fr.DAN"}) fs::create_directories(dir_ / "d" / name);
  EXPECT_EQ(run("-b -ta -od/fr three.scr"), 1);
  const std::string movie = here_ + "d/fr.AVI";
  EXPECT_NE(err_.find("Error writing file: \"" + movie + "\" The file could not take that name; its frames are in \"" +
                      movie + ".partial\". [OK]"),
            std::string::npos)
      << err_;
  EXPECT_TRUE(fs::is_directory(movie));
  EXPECT_TRUE(fs::is_regular_file(movie + ".partial"));
  for (const char* option : {"-tf", "-tv"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string("-b ") + option + " -od/fr three.scr"), 1);
    const std::string target = here_ + "d/fr." + (option[2] == 'f' ? "FLC" : "DAN");
    EXPECT_NE(err_.find("Error writing file: \"" + target + "\" [OK]\nError running script! (frame 1 of 3)"),
              std::string::npos)
        << err_;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(target + ".partial"));
  }
}

}  // namespace
