// A file known by several names (hard links) replaced by the program on a full disk: when the room for the new data
// cannot be had, every name keeps the old file byte for byte, the run fails saying so, and a movie's frames stay in
// the working file that the message names. A picture of any kind saved on a full disk says so. The disk is a small
// memory file system of the test's own, mounted in a private mount namespace (as the superuser, or in a user
// namespace).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPage = 4096;  // the memory file system's block

uint64_t pages(uint64_t bytes) { return (bytes + kPage - 1) / kPage; }

class ProgramFullDiskLinks : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
    disk_ = here_ + "disk";
    fs::create_directories(disk_);
    for (const char* prefix : {"unshare -m --propagation private", "unshare -rm --propagation private"}) {
      const std::string probe =
          std::string(prefix) + " mount -t tmpfs -o size=200k tmpfs " + quoted(disk_) + " >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) {
        unshare_ = prefix;
        break;
      }
    }
    std::string flight = "ImageSize 160 120\nGenerateFractal 7\n";
    for (int32_t k = 0; k < 12; ++k) {
      flight += "3000, 600, 900, 0, " + std::to_string(k * 9) + ", -10\n";
      if (k == 0) script("one.scr", flight);
      if (k == 2) script("three.scr", flight);
    }
    script("twelve.scr", flight);
    script("picture.scr", "ImageSize 160 120\nGenerateFractal 7\nAutoSaveOff\nRender\nSaveTarga pic.tga\n");
  }

  // Mounts a memory file system of size bytes on disk_, runs the shell commands setup in it (fill n: leaves n bytes
  // free), then the program with the arguments there, and copies what is on the disk (but the filler) to after/,
  // hard links kept. The program's exit status, with its standard error in err_.
  int run_on_small_disk(uint64_t size, const std::string& setup, const std::string& arguments) {
    fs::remove_all(here_ + "after");
    std::ofstream(here_ + "disk.sh")
        << "mount -t tmpfs -o size=" << size << " tmpfs " << quoted(disk_) << " && cd " << quoted(disk_)
        << " || exit 97\n"
        << "fill() { head -c $(( $(stat -f -c '%a * %S' .) - $1 )) /dev/zero > fill; }\n"
        << setup << " || exit 98\n"
        << "XDG_CONFIG_HOME=" << quoted(config_home_.string()) << " " << quoted(DALVENOR_PROGRAM) << " " << arguments
        << " >" << quoted(here_ + "out.txt") << " 2>" << quoted(here_ + "err.txt") << "\n"
        << "echo $? >" << quoted(here_ + "status") << "\n"
        << "rm -f fill && mkdir " << quoted(here_ + "after") << " && cp -dR --preserve=links . "
        << quoted(here_ + "after") << "\n";
    const int shell = std::system((unshare_ + " sh " + quoted(here_ + "disk.sh")).c_str());
    EXPECT_TRUE(WIFEXITED(shell) && WEXITSTATUS(shell) == 0) << "the disk could not be set up: " << shell;
    err_ = read_text(here_ + "err.txt");
    expect_no_sanitizer_report(arguments);
    const std::string status = read_text(here_ + "status");
    return status.empty() ? -1 : std::stoi(status);
  }
  std::vector<std::string> after_entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(here_ + "after")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_ino == sb.st_ino &&
           sa.st_dev == sb.st_dev;
  }

  std::string here_, disk_, unshare_;
};

// A picture, a continued frame-sequence file and a movie made anew, each with a second name, on a disk with room for
// the new file beside the old one but not for filling the old one with it: the run fails (exit 1) and both names
// hold the old file, one file still.
TEST_F(ProgramFullDiskLinks, AFileOfSeveralNamesStaysAsItWasWhenTheDiskHasNoRoomForTheNewData) {
  if (unshare_.empty())
    GTEST_SKIP() << "a small memory file system cannot be mounted here, neither as the superuser nor in a user "
                    "namespace (unshare -m, unshare -rm)";
  // The old files: a picture of 10,000 bytes, a frame-sequence file of three frames of 160 by 120 (58,624 bytes),
  // and a movie of one frame; and the size of the new movie of twelve frames, made elsewhere first.
  std::vector<uint8_t> picture(10000);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  ASSERT_EQ(run("-b -tv -oold/a three.scr -ta -oold/a one.scr -ta -onew/a twelve.scr"), 0) << err_;
  imgtest::write_bytes(here_ + "old/pic.tga", picture);
  ASSERT_EQ(fs::file_size(here_ + "old/a.DAN"), 58624u);
  const uint64_t new_movie = fs::file_size(here_ + "new/a.AVI"), old_movie = fs::file_size(here_ + "old/a.AVI");
  ASSERT_GT(pages(new_movie), pages(old_movie) + 2);

  const auto kept = [&](const std::string& name) {
    return "Error writing file: \"" + disk_ + "/" + name + "\" The disk is full. The frames made so far are in \"" + disk_ +
           "/" + name + ".partial\". [OK]";
  };
  const struct {
    const char* what;
    uint64_t disk;
    std::string setup, arguments, name, link, message;
    size_t frames;  // in the working file that the message names; 0: none is kept
  } cases[] = {
      // 80 KB free: the picture's stand-in (57,618 bytes) fits, filling the old picture with it does not.
      {"picture", 200 * 1024, "cp ../old/pic.tga . && ln pic.tga pic_link.tga && fill 81920", "-b ../picture.scr",
       "pic.tga", "pic_link.tga", "Error writing file: \"" + disk_ + "/pic.tga\" The disk is full. [OK]", 0},
      // The working file (the old frames and three more, 116,224 bytes) fits, three more frames in the old file not.
      {"frame-sequence file", 200 * 1024, "cp ../old/a.DAN . && ln a.DAN b.DAN", "-b -tv -oa ../three.scr", "a.DAN",
       "b.DAN", kept("a.DAN"), 6},
      // Room for the new movie and half of what filling the old one with it takes.
      {"movie", 200 * 1024,
       "cp ../old/a.AVI . && ln a.AVI b.AVI && fill " +
           std::to_string((pages(new_movie) + (pages(new_movie) - pages(old_movie)) / 2) * kPage),
       "-b -ta -oa ../twelve.scr", "a.AVI", "b.AVI", kept("a.AVI"), 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> old = imgtest::read_bytes(here_ + "old/" + c.name);
    EXPECT_EQ(run_on_small_disk(c.disk, c.setup, c.arguments), 1) << err_;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    const std::string after = here_ + "after/";
    EXPECT_EQ(imgtest::read_bytes(after + c.name), old);
    EXPECT_EQ(imgtest::read_bytes(after + c.link), old);
    EXPECT_TRUE(same_file(after + c.name, after + c.link));
    std::vector<std::string> expected{c.name, c.link};
    if (c.frames > 0) {
      expected.push_back(c.name + ".partial");
      EXPECT_EQ(movietest::frame_count(after + c.name + ".partial"), c.frames);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after_entries(), expected);
  }
}

// A picture of each kind saved on a disk without room for it: each save fails saying that the disk is full, and
// nothing of it is left on the disk.
TEST_F(ProgramFullDiskLinks, APictureOfAnyKindSavedOnAFullDiskSaysSo) {
  if (unshare_.empty())
    GTEST_SKIP() << "a small memory file system cannot be mounted here, neither as the superuser nor in a user "
                    "namespace (unshare -m, unshare -rm)";
  const char* const names[] = {"t.tga", "b.bmp", "p.pcx", "j.jpg"};
  script("pictures.scr", "ImageSize 160 120\nGenerateFractal 7\nAutoSaveOff\nRender\nSaveTarga t.tga\nSaveBMP b.bmp\n"
                         "SavePCX p.pcx\nSaveJPG j.jpg\n");
  EXPECT_EQ(run_on_small_disk(64 * 1024, "fill 0", "-b ../pictures.scr"), 1) << err_;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(err_.find("Error writing file: \"" + disk_ + "/" + name + "\" The disk is full. [OK]"), std::string::npos)
        << err_;
  }
  EXPECT_EQ(after_entries(), std::vector<std::string>{});
}

}  // namespace
