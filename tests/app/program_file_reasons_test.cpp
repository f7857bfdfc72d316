// The dalvenor program run unattended on files that cannot be read or written, as a script names them and as the
// command line names them: every file message gives the path whole and, after it, why (no such file, a folder or a
// named pipe, no permission, a folder that may not be looked into or written to, a file too short, a file of another
// kind, a file where a folder should be, symbolic links that loop, a file the system makes as it is read). So do the
// colour maps and the background and foreground pictures. The run goes on after each, and fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramFileReasons : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
  }
  void bytes(const std::string& name, const std::string& data) {
    std::ofstream(here_ + name, std::ios::binary) << data;
  }

  // A script line (empty: the file is named on the command line) and the message it gives, answered with the button.
  struct Case {
    std::string line;
    std::string message;
    const char* button = "OK";
  };
  // Runs the program (as_user in front of it) on a script of the cases' lines and the arguments after it: the run
  // fails, and every case's message is there.
  void expect_messages(const std::vector<Case>& cases, const std::string& as_user, const std::string& arguments) {
    std::string lines = "ImageSize 32 24\n";
    for (const auto& c : cases)
      if (!c.line.empty()) lines += c.line + "\n";
    script("reasons.scr", lines);
    if (!as_user.empty()) {
      for (const fs::path& p : {dir_, config_home_})
        ASSERT_EQ(std::system(("chown -R 65534:65534 " + quoted(p.string())).c_str()), 0);
    }
    const int status = run_program(DALVENOR_PROGRAM, as_user, "-b reasons.scr " + arguments);
    EXPECT_EQ(status, 1) << err_;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      EXPECT_NE(err_.find("\n" + c.message + " [" + c.button + "]\n"), std::string::npos) << err_;
    }
  }

  std::string here_;
};

TEST_F(ProgramFileReasons, EveryFileMessageSaysWhy) {
  // The permission rows need an ordinary user: run by the superuser, the program is started as the user "nobody"
  // (the system lets the superuser read and write any file).
  std::string as_user;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to run as an ordinary user";
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string too_short = "It is too short to be a landscape file: it holds 100 bytes, and a landscape file "
                                "holds at least 2048.";
  bytes("short.dem", std::string(100, 'x'));
  bytes("raw.bin", std::string(20000, '\x01'));  // 100 rows of 100 samples
  bytes("short.d4s", std::string(100, 'x'));
  bytes("named_short.d4s", std::string(100, 'x'));
  bytes("text.jpg", "Just some words.\n");
  bytes("text.tga", "Just some words, more than a Targa header holds.\n");
  bytes("tiny.tga", "A few words.\n");
  bytes("secret.bmp", "BM");
  bytes("kept.tga", "old");
  bytes("blocker", "a file where a folder would be\n");
  fs::create_directories(here_ + "folder.d4s");
  fs::create_directories(here_ + "closed");
  bytes("closed/x.dem", std::string(3000, 0));
  fs::create_directories(here_ + "locked");
  ASSERT_EQ(::mkfifo((here_ + "pipe.tga").c_str(), 0666), 0);
  bytes("secret.dem", std::string(3000, 0));
  bytes("secret.tga", std::string(3000, 0));
  fs::create_symlink("loop_b", here_ + "loop_a");
  fs::create_symlink("loop_a", here_ + "loop_b");
  // A Targa header of a 24-bit picture of 8 by 8 pixels, followed by 10 of its 192 bytes.
  std::string cut(18, '\0');
  cut[2] = 2;
  cut[12] = cut[14] = 8;
  cut[16] = 24;
  bytes("cut.tga", cut + std::string(10, 'x'));
  // A picture that cannot be read at a render: the script error, with why as the file messages say it.
  const auto picture = [&](const std::string& keyword, const std::string& name, const std::string& why) {
    const std::string off = keyword == "BackgroundFile" ? "BackgroundOff" : "ForegroundOff";
    return Case{keyword + " " + name + "\nRender\n" + off,
                "Script error: " + keyword + " " + here_ + name + ": the picture cannot be read. " + why, "Continue"};
  };

  const std::vector<Case> cases = {
      {"LoadDEM missing.dem", "Error opening file: \"" + here_ + "missing.dem\" There is no such file."},
      {"LoadLandscape missing.d4s", "Error opening file: \"" + here_ + "missing.d4s\" There is no such file."},
      {"LoadDEM short.dem", "Error reading file: \"" + here_ + "short.dem\" " + too_short},
      {"LoadLandscape short.d4s", "Error reading file: \"" + here_ + "short.d4s\" " + too_short},
      {"", "Error opening file: \"" + here_ + "named_missing.d4s\" There is no such file."},
      {"", "Error reading file: \"" + here_ + "named_short.d4s\" " + too_short},
      {"CloudLoad missing.cld", "Error reading file: \"" + here_ + "missing.cld\" There is no such file."},
      {"LoadTarga missing.tga", "Error reading file: \"" + here_ + "missing.tga\" There is no such file."},
      {"LoadJPG missing.jpg", "Error reading file: \"" + here_ + "missing.jpg\" There is no such file."},
      {"LoadBMP missing.bmp", "Error reading file: \"" + here_ + "missing.bmp\" There is no such file."},
      {"LoadStereoPair missing_left.tga kept.tga",
       "Error reading file: \"" + here_ + "missing_left.tga\" There is no such file."},
      {"LoadScheme missing_scheme.dem",
       "Error opening file: \"" + here_ + "missing_scheme.dem\" There is no such file."},
      {"LoadLandscape folder.d4s", "Error opening file: \"" + here_ + "folder.d4s\" It is a folder, not a file."},
      {"LoadTarga pipe.tga", "Error reading file: \"" + here_ + "pipe.tga\" It is a named pipe, not a file."},
      {"LoadBMP secret.bmp", "Error reading file: \"" + here_ + "secret.bmp\" You may not read this file."},
      {"LoadDEM closed/x.dem",
       "Error opening file: \"" + here_ + "closed/x.dem\" You may not look into a folder of its path."},
      {"LoadJPG text.jpg", "Error reading file: \"" + here_ +
                               "text.jpg\" It is not a JPEG picture the program can read: Not a JPEG file: starts "
                               "with 0x4a 0x75."},
      {"LoadTarga text.tga", "Error reading file: \"" + here_ +
                                 "text.tga\" It is not a Targa file of 24- or 32-bit colour, plain or run-length "
                                 "coded."},
      {"LoadBinaryDEM short.dem 100 100",
       "Error reading file: \"" + here_ + "short.dem\" It is too short: it holds 100 bytes, and 100 rows of 100 "
       "samples after 0 header bytes take 20000."},
      // A sound file, with a width or height it cannot be read by: the numbers are the reason.
      {"LoadBinaryDEM raw.bin 0 100", "Error reading file: \"" + here_ + "raw.bin\" The width and height must each "
                                      "be at least 1: the width given is 0, the height 100."},
      {"LoadBinaryDEM raw.bin 100 0", "Error reading file: \"" + here_ + "raw.bin\" The width and height must each "
                                      "be at least 1: the width given is 100, the height 0."},
      {"LoadBinaryDEM raw.bin -5 100", "Error reading file: \"" + here_ + "raw.bin\" The width and height must each "
                                       "be at least 1: the width given is -5, the height 100."},
      {"LoadBinaryDEM raw.bin", "Error reading file: \"" + here_ + "raw.bin\" No width and height were given: after "
                                "the file name come the samples per row and the rows."},
      {"LoadBinaryDEM raw.bin 100", "Error reading file: \"" + here_ + "raw.bin\" No height was given: after the "
                                    "width come the rows."},
      {"LoadTarga tiny.tga",
       "Error reading file: \"" + here_ + "tiny.tga\" It is too short to be a Targa file: it ends inside the header."},
      {"SaveTarga locked/x.tga", "Error writing file: \"" + here_ + "locked/x.tga\" The folder \"" + here_ +
                                     "locked\" cannot be written to; nothing was made."},
      {"SaveTarga blocker/x.tga",
       "Error writing file: \"" + here_ + "blocker/x.tga\" A name along its path is a file, not a folder."},
      {"SaveBMP kept.tga",
       "Error writing file: \"" + here_ + "kept.tga\" You may not write to this file; it stays as it was."},
      // A colour map gives the reasons every loader gives.
      {"LoadCMap blocker/x.dem",
       "Error opening file: \"" + here_ + "blocker/x.dem\" A name along its path is a file, not a folder."},
      {"LoadCMap loop_a", "Error opening file: \"" + here_ + "loop_a\" Its symbolic links lead round in a loop."},
      {"LoadScheme closed/colours.dem",
       "Error opening file: \"" + here_ + "closed/colours.dem\" You may not look into a folder of its path."},
      {"LoadCMap secret.dem", "Error opening file: \"" + here_ + "secret.dem\" You may not read this file."},
      // So do the pictures drawn under and over a render.
      picture("BackgroundFile", "missing_background.tga", "There is no such file."),
      picture("ForegroundFile", "secret.tga", "You may not read this file."),
      picture("BackgroundFile", "cut.tga", "It is cut short: it holds far fewer bytes than its picture needs."),
      picture("ForegroundFile", "text.tga",
              "It is not a Targa file of 24- or 32-bit colour, plain or run-length coded."),
      picture("BackgroundFile", "folder.d4s", "It is a folder, not a file."),
  };
  ASSERT_EQ(::chmod((here_ + "secret.bmp").c_str(), 0), 0);
  ASSERT_EQ(::chmod((here_ + "secret.dem").c_str(), 0), 0);
  ASSERT_EQ(::chmod((here_ + "secret.tga").c_str(), 0), 0);
  ASSERT_EQ(::chmod((here_ + "kept.tga").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((here_ + "closed").c_str(), 0), 0);
  ASSERT_EQ(::chmod((here_ + "locked").c_str(), 0555), 0);

  expect_messages(cases, as_user, "named_missing.d4s named_short.d4s");
  ::chmod((here_ + "closed").c_str(), 0755);  // so that the folder can be removed
  // Nothing was made where nothing may be, and the file that may not be written is as it was.
  EXPECT_TRUE(fs::is_empty(here_ + "locked"));
  EXPECT_EQ(read_text(here_ + "kept.tga"), "old");
}

// The files the system makes as they are read (/proc) tell no size and take no picture: no reader or writer takes them
// for a file, as none takes a pipe or a device, and no file is made among them; the superuser (who may write where the
// folder's permissions say no) is told the same.
TEST_F(ProgramFileReasons, AFileTheSystemMakesIsNoFileToReadOrWrite) {
  if (!fs::is_regular_file("/proc/version") || fs::file_size("/proc/version") != 0)
    GTEST_SKIP() << "no /proc of the system's own files here";
  const std::string made = "It is a file the system makes as it is read, not a file on a disk.";
  const std::string no_new = "The folder \"/proc\" cannot be written to; nothing was made.";
  script("frames.scr", "ImageSize 32 24\nGenerateFractal 7\n3000, 600, 900, 0, 0, -10\n");
  const std::vector<Case> cases = {
      {"LoadBinaryDEM /proc/cpuinfo 10 10", "Error reading file: \"/proc/cpuinfo\" " + made},
      {"LoadDEM /proc/version", "Error opening file: \"/proc/version\" " + made},
      {"LoadTarga /proc/version", "Error reading file: \"/proc/version\" " + made},
      {"LoadCMap /proc/version", "Error opening file: \"/proc/version\" " + made},
      {"SaveTarga /proc/version", "Error writing file: \"/proc/version\" " + made},
      {"SaveJPG /proc/dalvenor_new.jpg", "Error writing file: \"/proc/dalvenor_new.jpg\" " + no_new},
      {"", "Error writing file: \"/proc/version00000.TGA\" " + no_new},
      {"", "Error writing file: \"/proc/version.DAN\" " + no_new},
  };
  expect_messages(cases, "", "-tt -o/proc/version frames.scr -tv -o/proc/version frames.scr");
}

}  // namespace
