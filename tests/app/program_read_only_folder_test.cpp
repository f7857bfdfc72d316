// The dalvenor program asked for frames in a folder that may not be written to (a file system mounted read-only, in a
// private mount namespace of the test's own, as the superuser or in a user namespace): the run is refused before its
// first frame with a message that names the file and says that the folder cannot be written to; nothing is rendered
// and nothing else is said of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramReadOnlyFolder : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
    locked_ = here_ + "locked";
    fs::create_directories(locked_);
    for (const char* prefix : {"unshare -m --propagation private", "unshare -rm --propagation private"}) {
      const std::string probe =
          std::string(prefix) + " mount -t tmpfs -o ro,size=64k tmpfs " + quoted(locked_) + " >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) {
        unshare_ = prefix;
        break;
      }
    }
    script("three.scr", "ImageSize 32 24\nRender\nRender\nRender\n");
  }

  // Runs the program in the fixture's folder with an empty file system mounted read-only on locked/; its exit status,
  // with its standard error in err_. What the run left in locked/ is listed into locked.txt.
  int run_with_locked_folder(const std::string& arguments) {
    std::ofstream(here_ + "locked.sh") << "mount -t tmpfs -o ro,size=64k tmpfs " << quoted(locked_) << " || exit 97\n"
                                       << "cd " << quoted(here_) << " || exit 98\n"
                                       << "XDG_CONFIG_HOME=" << quoted(config_home_.string()) << " "
                                       << quoted(DALVENOR_PROGRAM) << " " << arguments << " >out.txt 2>err.txt\n"
                                       << "echo $? >status.txt\n"
                                       << "ls -A " << quoted(locked_) << " >locked.txt\n";
    const int shell = std::system((unshare_ + " sh " + quoted(here_ + "locked.sh")).c_str());
    EXPECT_TRUE(WIFEXITED(shell) && WEXITSTATUS(shell) == 0) << "the folder could not be set up: " << shell;
    err_ = read_text(here_ + "err.txt");
    expect_no_sanitizer_report(arguments);
    const std::string status = read_text(here_ + "status.txt");
    return status.empty() ? -1 : std::stoi(status);
  }

  std::string here_, locked_, unshare_;
};

// Every output kind, named in the folder or in a folder still to be made under it.
TEST_F(ProgramReadOnlyFolder, OutputInAFolderThatMayNotBeWrittenIsRefusedBeforeTheFirstFrame) {
  if (unshare_.empty())
    GTEST_SKIP() << "a read-only file system cannot be mounted here, neither as the superuser nor in a user namespace "
                    "(unshare -m, unshare -rm)";
  const struct {
    const char* option;
    const char* name;
    const char* made;
  } cases[] = {
      {"-ta", "locked/fly", "locked/fly.AVI"},     {"-ta", "locked/new/fly", "locked/new/fly.AVI"},
      {"-tf", "locked/fly", "locked/fly.FLC"},     {"-tv", "locked/fly", "locked/fly.DAN"},
      {"-tt", "locked/f", "locked/f00000.TGA"},    {"", "locked/new/p", "locked/new/p00000.PCX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name);
    EXPECT_EQ(run_with_locked_folder(std::string("-b ") + c.option + " -o" + c.name + " three.scr"), 1);
    const std::string refused = "Error writing file: \"" + here_ + c.made + "\" The folder \"" + locked_ +
                                "\" cannot be written to; nothing was made. [OK]";
    EXPECT_NE(err_.find(refused), std::string::npos) << err_;
    // Refused before anything: no codec, no frame, no further message.
    EXPECT_EQ(err_.find("Unable to open"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Frame 1"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Error running script"), std::string::npos) << err_;
    EXPECT_EQ(read_text(here_ + "locked.txt"), "");
  }
  // The same name in a folder that may be written is made.
  EXPECT_EQ(run("-b -ta -ofree/fly three.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(here_ + "free/fly.AVI"));
}

}  // namespace
