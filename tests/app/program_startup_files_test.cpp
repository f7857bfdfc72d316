// The start-up files of the dalvenor program run as users run it: "STARTUP.SCR" and "STARTUP.D4S" come from the
// user's configuration folder, else from the program's folder, and never from the folder the program is started in;
// an error in either fails the run and is named with the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The start-up files count as files of the run: an error in either fails it, and a note names the file with its
// folder, so that the user knows which configuration to mend; start-up files without errors leave the run
// successful.
TEST_F(ProgramStartupFiles, AnErrorInAStartUpFileFailsTheRunNamingTheFile) {
  script("plain.scr", "Rem nothing\n");
  const struct {
    const char* line;
    const char* message;
  } cases[] = {{"Bogus 1", "Script error: Bogus 1 [Continue]"},
               {"Spawn /nonexistent/prog", "Unable to Spawn: Spawn /nonexistent/prog [Continue]"},
               {"Spawn false", "Error code 1 from \"Spawn false\" [Continue]"}};
  for (const fs::path& folder : {config_, program_folder_}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(folder.string() + ": " + c.line);
      std::ofstream(folder / "STARTUP.SCR") << kHeader << "ImageSize 32 24\n" << c.line << "\n";
      EXPECT_EQ(run_program(program_, "", "-b plain.scr"), 1);
      EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
      EXPECT_NE(err_.find("Start-up script \"" + (folder / "STARTUP.SCR").string() + "\", line 4: " + c.line + " [OK]"),
                std::string::npos)
          << err_;
    }
    fs::remove(folder / "STARTUP.SCR");
  }

  // A start-up landscape cut short, or not a landscape at all.
  std::ifstream whole(DALVENOR_EXAMPLES "/valley.d4s", std::ios::binary);
  const std::string valley((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  ASSERT_GT(valley.size(), 2000u);
  for (const std::string& bad : {valley.substr(0, valley.size() / 2), std::string("not a landscape\n")}) {
    std::ofstream(config_ / "STARTUP.D4S", std::ios::binary) << bad;
    EXPECT_EQ(run_program(program_, "", "-b plain.scr"), 1);
    EXPECT_NE(err_.find("Start-up landscape not loaded: \"" + (config_ / "STARTUP.D4S").string() + "\" [OK]"),
              std::string::npos)
        << err_;
  }

  // Sound start-up files.
  std::ofstream(config_ / "STARTUP.SCR") << kHeader << "ImageSize 32 24\nSpawn true\n";
  std::ofstream(config_ / "STARTUP.D4S", std::ios::binary) << valley;
  EXPECT_EQ(run_program(program_, "", "-b plain.scr"), 0) << err_;
  EXPECT_EQ(err_.find("Start-up"), std::string::npos) << err_;
}

}  // namespace
