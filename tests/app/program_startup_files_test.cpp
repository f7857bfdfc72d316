// The start-up files of the dalvenor program run as users run it: "STARTUP.SCR" and "STARTUP.D4S" come from the
// user's configuration folder, else from the program's folder, and never from the folder the program is started in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// The fixture's folder is the start folder; the program is started through a link to it in a folder of its own.
class ProgramStartupFiles : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    program_folder_ = dir_ / "prog";
    fs::create_directories(program_folder_);
    program_ = (program_folder_ / "dalvenor").string();
    fs::create_symlink(DALVENOR_PROGRAM, program_);
    config_ = config_home_ / "dalvenor";
    fs::create_directories(config_);
  }
  // A start-up script in the folder that makes the file mark (in the start folder) when it runs, and a start-up
  // landscape too short to be read, whose message names it when it is loaded.
  void startup_files(const fs::path& folder, const std::string& mark) {
    fs::create_directories(folder);
    std::ofstream(folder / "STARTUP.SCR") << kHeader << "Spawn touch " << (dir_ / mark).string() << "\n";
    std::ofstream(folder / "STARTUP.D4S") << "x";
  }
  bool ran(const std::string& mark) const { return fs::exists(dir_ / mark); }
  bool loaded(const fs::path& folder) const {
    return err_.find("Error reading file: \"" + (folder / "STARTUP.D4S").string() + "\"") != std::string::npos;
  }

  fs::path program_folder_, config_;
  std::string program_;
};

// A start folder that carries start-up files (a folder unpacked from elsewhere) runs and loads nothing of them.
TEST_F(ProgramStartupFiles, TheStartFoldersFilesNeverRun) {
  startup_files(dir_, "from_start_folder");
  script("plain.scr", "Rem nothing\n");
  for (const char* arguments : {"", "plain.scr"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run_program(program_, "", std::string("-b ") + arguments), 0) << err_;
    EXPECT_FALSE(ran("from_start_folder"));
    EXPECT_FALSE(loaded(dir_)) << err_;
  }
  // Nor through the program started from the search path, or with the configuration folder given relative to the
  // start folder.
  startup_files(dir_ / "rel" / "dalvenor", "from_relative_config");
  EXPECT_EQ(run_program(program_, "XDG_CONFIG_HOME=rel HOME=", "-b"), 0) << err_;
  EXPECT_FALSE(ran("from_relative_config"));
  EXPECT_EQ(run_program("dalvenor", "PATH='" + program_folder_.string() + ":/usr/bin:/bin'", "-b"), 0) << err_;
  EXPECT_FALSE(ran("from_start_folder"));
  EXPECT_FALSE(ran("from_relative_config"));
}

// The configuration folder's files run before the program folder's, which run when the configuration folder has
// none; $HOME/.config/dalvenor stands for the configuration folder when XDG_CONFIG_HOME is unset. (The runs fail, as
// the start-up landscapes cannot be read.)
TEST_F(ProgramStartupFiles, TheConfigurationFolderComesFirstThenTheProgramFolder) {
  startup_files(dir_, "from_start_folder");
  startup_files(config_, "from_config");
  startup_files(program_folder_, "from_program_folder");
  run_program(program_, "", "-b");  // fails: the start-up landscape cannot be read
  EXPECT_TRUE(ran("from_config"));
  EXPECT_TRUE(loaded(config_)) << err_;
  EXPECT_FALSE(ran("from_program_folder"));
  EXPECT_FALSE(loaded(program_folder_)) << err_;

  fs::remove(config_ / "STARTUP.SCR");
  fs::remove(config_ / "STARTUP.D4S");
  run_program(program_, "", "-b");  // fails: the start-up landscape cannot be read
  EXPECT_TRUE(ran("from_program_folder"));
  EXPECT_TRUE(loaded(program_folder_)) << err_;

  const fs::path home = dir_ / "home";
  startup_files(home / ".config" / "dalvenor", "from_home");
  run_program(program_, "env -u XDG_CONFIG_HOME HOME='" + home.string() + "'", "-b");
  EXPECT_TRUE(ran("from_home"));
  EXPECT_TRUE(loaded(home / ".config" / "dalvenor")) << err_;
  EXPECT_FALSE(ran("from_start_folder"));
}

}  // namespace
