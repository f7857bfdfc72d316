// The dalvenor program run as users run it: its exit status, its messages naming the failing line, and
// the animation files of the output options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/app/program_run_fixture.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

TEST_F(ProgramRun, ExitEndsAScriptNormally) {
  script("done.scr", "ImageSize 32 24\nExit\nBogus never reached\n");
  EXPECT_EQ(run("done.scr"), 0) << err_;
  EXPECT_EQ(err_.find("User aborted script!"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("Script error"), std::string::npos) << err_;
}

// An option the program does not take ends it at once with status 2, naming the option and listing the ones it
// takes; nothing of the command line runs.
TEST_F(ProgramRun, AnUnknownOptionIsRefusedByName) {
  script("shot.scr", "ImageSize 32 24\nRender\nSaveTarga shot.tga\n");
  for (const char* option : {"-x", "-tq", "-H", "-help"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string(option) + " shot.scr"), 2);
    EXPECT_NE(err_.find(std::string("Unknown option: ") + option), std::string::npos) << err_;
    EXPECT_NE(err_.find("-t<letter>"), std::string::npos) << err_;
    EXPECT_NE(err_.find("-b "), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ / "shot.tga"));
  }
  EXPECT_EQ(run("-b -tt shot.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "shot.tga"));
}

// Every file and folder under root (the fixture's out.txt and err.txt aside), with the bytes of each file.
std::map<std::string, std::string> folder_contents(const fs::path& root) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    if (name == "out.txt" || name == "err.txt") continue;
    contents[name] = e.is_directory() ? std::string("<folder>") : read_text_file(e.path());
  }
  return contents;
}

// An argument longer than the program takes (4096 bytes), wherever it stands, ends the program with status 2 and a
// message naming it, before anything is read or made: without it the other arguments would mean something else (the
// script's frames would replace the default-named pictures). The start-up script does not run either, and the
// folder stays byte for byte as it was.
TEST_F(ProgramRun, AnArgumentTooLongRefusesTheRunAndLeavesEverythingAsItWas) {
  script("mv.scr", "ImageSize 64 48\nRender\nRender\nRender\n");
  std::ofstream(dir_ / "00000.TGA", std::ios::binary) << std::string("an older picture\0\x01\xff", 19);
  fs::create_directories(dir_ / "d");
  fs::create_directories(config_home_ / "dalvenor");
  std::ofstream(config_home_ / "dalvenor" / "STARTUP.SCR")
      << kHeader << "Spawn touch " << (dir_ / "from_startup_script").string() << "\n";
  std::string name = "-o";
  for (int i = 0; i < 2050; ++i) name += "d/";
  name += "m";
  const std::string message = "Argument too long: it has 4103 bytes, and at most 4096 are taken. Nothing of the "
                              "command line was used: \"-od/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/"
                              ".../d/d/d/d/d/d/d/d/d/d/d/m\" [OK]\n";
  std::string past_sixteenth = "-b mv.scr";
  for (int i = 0; i < 15; ++i) past_sixteenth += " -tt";
  const std::map<std::string, std::string> before = folder_contents(dir_);
  const std::map<std::string, std::string> config_before = folder_contents(config_home_);
  for (const std::string& arguments : {"-b -tt " + quoted(name) + " mv.scr", "-b mv.scr " + quoted(name),
                                       past_sixteenth + " " + quoted(name)}) {
    SCOPED_TRACE(arguments.substr(0, 40));
    EXPECT_EQ(run(arguments), 2);
    EXPECT_EQ(err_, "Initializing\n" + message);  // the start's status line, then only the message
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(folder_contents(dir_) == before) << "the folder changed";
    EXPECT_TRUE(folder_contents(config_home_) == config_before) << "the configuration folder changed";
  }
  // A script given beside it runs once the argument is left off: the start-up script first.
  EXPECT_EQ(run("-b -tt mv.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "from_startup_script"));
  EXPECT_TRUE(fs::exists(dir_ / "00002.TGA"));
}

// "-h" and "--help" print the usage on the standard output and end the program with status 0; the files named
// beside them are not run.
TEST_F(ProgramRun, HelpPrintsTheUsageAndEnds) {
  script("shot.scr", "ImageSize 32 24\nRender\nSaveTarga shot.tga\n");
  for (const char* option : {"-h", "--help"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(run(std::string(option) + " shot.scr"), 0) << err_;
    EXPECT_EQ(out_.rfind("Usage: dalvenor", 0), 0u) << out_;
    for (const char* listed : {"-b ", "-o<name>", "-t<letter>", "-h, --help"})
      EXPECT_NE(out_.find(listed), std::string::npos) << listed;
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(fs::exists(dir_ / "shot.tga"));
  }
}

// An outside program that cannot be started, or that ends with an error code, is an error of the script's line:
// the unattended run goes on past it ("Continue") and fails, naming the line. A program that succeeds is no error.
TEST_F(ProgramRun, ASpawnThatFailsFailsTheRunAndNamesItsLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {{"Spawn false", "Error code 1 from \"Spawn false\" [Continue]"},
               {"Spawn /nonexistent/prog", "Unable to Spawn: Spawn /nonexistent/prog [Continue]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    script("spawn.scr", std::string(c.line) + "\nSpawn true\n");
    EXPECT_EQ(run("-b spawn.scr"), 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_NE(err_.find("spawn.scr\", line 3: " + std::string(c.line)), std::string::npos) << err_;
  }
  script("spawn.scr", "Spawn true\n");
  EXPECT_EQ(run("-b spawn.scr"), 0) << err_;
}

TEST_F(ProgramRun, AnUnknownKeywordFailsTheRunAndNamesItsLine) {
  script("bad.scr", "ImageSize 32 24\nFlyToTheMoon 3\nHaze 5\n");
  EXPECT_NE(run("bad.scr"), 0);
  EXPECT_NE(err_.find("Script error: FlyToTheMoon 3"), std::string::npos) << err_;
  EXPECT_NE(err_.find("bad.scr\", line 4: FlyToTheMoon 3"), std::string::npos) << err_;
}

// A line that would ask for its files in file dialogs, which a run without windows cannot show, says so and what to
// write instead; no user aborted anything. The script goes on past it ("Continue") and the run fails, naming the line.
TEST_F(ProgramRun, AFileDialogInARunWithoutWindowsIsAScriptError) {
  script("stereo.scr", "ImageSize 32 24\nLoadStereoRedBlue\nRender\nSaveTarga after.tga\n");
  EXPECT_EQ(run("-b stereo.scr"), 1);
  EXPECT_NE(err_.find("Script error: LoadStereoRedBlue chooses its two pictures in file dialogs, which only the "
                      "desktop program shows: name them with LoadStereoPair <left> <right> [Continue]"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("stereo.scr\", line 4: LoadStereoRedBlue [OK]"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("User aborted script!"), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "after.tga"));
}

TEST_F(ProgramRun, ASaveThatFailsFailsTheRun) {
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  script("save.scr", "ImageSize 32 24\nRender\nSaveTarga24 plain/picture.tga\n");
  EXPECT_NE(run("-oframe save.scr"), 0);
  EXPECT_NE(err_.find("save.scr\", line 5: SaveTarga24 plain/picture.tga"), std::string::npos) << err_;
}

// A script named on the command line that does not exist fails the run with status 1 and is reported as a
// file that did not open, not as a script run with the frame count of the script before it.
TEST_F(ProgramRun, AMissingScriptFailsTheRunAsAFileNotOpened) {
  script("fine.scr", "ImageSize 32 24\nRender\n");
  EXPECT_EQ(run("fine.scr nothere.scr"), 1);
  EXPECT_NE(err_.find("Error opening file: \"" + (dir_ / "nothere.scr").string() + "\""), std::string::npos) << err_;
  EXPECT_EQ(err_.find("Error running script!"), std::string::npos) << err_;
}

TEST_F(ProgramRun, ScriptsThatRunToTheirEndSucceed) {
  script("fine.scr", "ImageSize 32 24\nRender\n");
  EXPECT_EQ(run("-tt -oframe fine.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "frame00000.TGA"));
}

TEST_F(ProgramRun, OutputOptionsWriteFlcFrameSequenceAndMovieFiles) {
  script("two.scr", "ImageSize 48 32\nRender\nRender\nRender\n");
  EXPECT_EQ(run("-tf -oanim two.scr"), 0) << err_;
  EXPECT_EQ(run("-tv -oanim two.scr"), 0) << err_;
  EXPECT_EQ(run("-ta -oanim two.scr"), 0) << err_;
  EXPECT_EQ(err_.find("codec"), std::string::npos) << err_;  // an unattended run asks nothing
  ASSERT_TRUE(fs::exists(dir_ / "anim.FLC"));
  ASSERT_TRUE(fs::exists(dir_ / "anim.DAN"));
  ASSERT_TRUE(fs::exists(dir_ / "anim.AVI"));
  EXPECT_EQ(fs::file_size(dir_ / "anim.DAN"), 1024u + 3u * 48u * 32u);
  ASSERT_TRUE(movietest::have_ffmpeg()) << "ffprobe and ffmpeg belong to the set-up";
  for (const char* name : {"anim.FLC", "anim.AVI"}) {
    auto info = movietest::probe((dir_ / name).string());
    EXPECT_EQ(info["width"], "48") << name;
    EXPECT_EQ(info["height"], "32") << name;
    EXPECT_EQ(info["nb_read_frames"], "3") << name;
  }
  // "-ta" without "-o" gives its message and fails.
  EXPECT_NE(run("-ta two.scr"), 0);
  EXPECT_NE(err_.find("No movie name for AVI output"), std::string::npos) << err_;
}

TEST_F(ProgramRun, AMovieEndedByAStopStillPlaysWhatWasWritten) {
  script("stop.scr", "ImageSize 48 32\nRender\nRender\nStop\nRender\n");
  EXPECT_NE(run("-ta -ocut stop.scr"), 0);
  EXPECT_NE(err_.find("User aborted script!"), std::string::npos) << err_;
  EXPECT_NE(err_.find("stop.scr\", line 6: Stop"), std::string::npos) << err_;
  ASSERT_TRUE(fs::exists(dir_ / "cut.AVI"));
  ASSERT_TRUE(movietest::have_ffmpeg()) << "ffprobe and ffmpeg belong to the set-up";
  EXPECT_EQ(movietest::probe((dir_ / "cut.AVI").string())["nb_read_frames"], "2");
}

// Nothing on the command line is dropped without a word: extra arguments, unknown kinds of file and
// names too long for a path each fail the run with a message naming them.
TEST_F(ProgramRun, ArgumentsThatCannotBeUsedFailTheRunByName) {
  script("ok.scr", "ImageSize 32 24\n");
  std::string many = "ok.scr";
  for (int i = 1; i <= 16; ++i) many += " ok.scr";  // seventeen files: the program is argument 0
  EXPECT_NE(run(many + " seventeenth.scr"), 0);
  EXPECT_NE(err_.find("not used"), std::string::npos) << err_;
  EXPECT_NE(err_.find("seventeenth.scr"), std::string::npos) << err_;

  EXPECT_NE(run("picture.xyz"), 0);
  EXPECT_NE(err_.find("picture.xyz"), std::string::npos) << err_;

  // A name the system cannot take: a part of 300 characters, a whole path longer than 4095 characters.
  EXPECT_NE(run(std::string(300, 'n') + ".scr"), 0);
  EXPECT_NE(err_.find(std::string(300, 'n') + ".scr"), std::string::npos) << err_;
  EXPECT_NE(run(std::string(4080, 'n') + ".scr"), 0);
  EXPECT_NE(err_.find("File name too long"), std::string::npos) << err_;

  // Three arguments of about 127 characters all run.
  std::string names;
  for (char c : {'a', 'b', 'c'}) {
    const std::string name = std::string(123, c) + ".scr";
    script(name, std::string("ImageSize 32 24\nRender\nSaveTarga24 ") + c + ".tga\n");
    names += " " + name;
  }
  EXPECT_EQ(run("-oframe" + names), 0) << err_;
  for (const char* made : {"a.tga", "b.tga", "c.tga"}) EXPECT_TRUE(fs::exists(dir_ / made)) << made;
}

// The shell has split the command line: each argument is one argument, as it is, whatever blanks, quotes, dollar
// signs or tabs a name holds; the files so named run, and "-o" names keep them too.
TEST_F(ProgramRun, EachArgumentIsOneArgumentAsItIs) {
  for (const std::string name : {"my script $x'\"q.scr", "\"quoted\" name.scr", "a\"b c.scr", "x\t\"y.scr"}) {
    SCOPED_TRACE(name);
    script(name, "ImageSize 32 24\nRender\nSaveTarga24 made.tga\n");
    fs::remove(dir_ / "made.tga");
    EXPECT_EQ(run("-b " + quoted(name)), 0) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "made.tga"));
    EXPECT_EQ(err_.find("not used"), std::string::npos) << err_;
  }
  script("f.scr", "ImageSize 32 24\nRender\n");
  EXPECT_EQ(run("-b -tt " + quoted("-oframes \"one\" 'two'/f") + " f.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "frames \"one\" 'two'" / "f00000.TGA"));
}

// A background or foreground picture that cannot be read fails an unattended run, naming it whole.
TEST_F(ProgramRun, AMissingBackgroundPictureIsAScriptError) {
  const std::string here = fs::canonical(dir_).string() + "/";
  script("bg.scr", "ImageSize 32 24\nBackgroundFile nothing_here.tga\nRender\n");
  EXPECT_NE(run("-oframe bg.scr"), 0);
  EXPECT_NE(err_.find("Script error: BackgroundFile " + here + "nothing_here.tga: the picture cannot be read"),
            std::string::npos)
      << err_;
  script("fg.scr", "ImageSize 32 24\nForegroundFile nothing_here.tga\nRender\n");
  EXPECT_NE(run("-oframe fg.scr"), 0);
  EXPECT_NE(err_.find("Script error: ForegroundFile " + here + "nothing_here.tga: the picture cannot be read"),
            std::string::npos)
      << err_;
}

}  // namespace
