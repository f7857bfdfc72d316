// The dalvenor program as "cmake --install" puts it into a prefix: the program in bin, its modules in lib/dalvenor,
// its data files in share/dalvenor; installed, and then moved elsewhere, it finds all of them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramInstalled : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // Installed into one prefix and then moved: nothing the program finds may depend on the prefix it was installed
    // with. The new place has a blank in its name, as many a folder a user picks has.
    const fs::path staged = dir_ / "staged";
    const std::string command = std::string("'") + DALVENOR_CMAKE + "' --install '" + DALVENOR_BUILD_DIR +
                                "' --prefix '" + staged.string() + "' >'" + (dir_ / "install.txt").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir_ / "install.txt");
    prefix_ = dir_ / "moved prefix";
    fs::rename(staged, prefix_);
    program_ = (prefix_ / DALVENOR_INSTALL_BINDIR / "dalvenor").string();
    modules_ = prefix_ / DALVENOR_INSTALL_MODULEDIR;
    data_ = prefix_ / DALVENOR_INSTALL_DATADIR;
    ASSERT_TRUE(fs::exists(program_)) << read_text(dir_ / "install.txt");
  }
  static bool same_text(const fs::path& a, const fs::path& b) {
    return fs::exists(a) && fs::exists(b) && read_text(a) == read_text(b);
  }
  // The prefix the tree was installed with, before it was moved.
  fs::path staged() const { return dir_ / "staged"; }
  fs::path prefix_, modules_, data_;
  std::string program_;
};

// The help page, the pictures it shows, the script language's reference it links to, the quality presets and the
// examples are in the data folder, the modules in the module folder; the program itself carries none of the build's
// paths. The help page and the reference are the project's, with the program and the examples named where the
// installation put them.
TEST_F(ProgramInstalled, EachFileLiesWhereTheInstalledProgramLooksForIt) {
  const fs::path source = fs::path(DALVENOR_EXAMPLES).parent_path();
  const std::string bin = (staged() / DALVENOR_INSTALL_BINDIR).string() + "/dalvenor";
  const std::string examples = (staged() / DALVENOR_INSTALL_DATADIR / "examples").string() + "/";
  for (const char* help_page : {"README.md", "docs/script_language.md"}) {
    std::string expected = read_text(source / help_page);
    ASSERT_FALSE(expected.empty()) << help_page;
    for (size_t at = 0; (at = expected.find("build/frontend/dalvenor", at)) != std::string::npos; at += bin.size())
      expected.replace(at, std::strlen("build/frontend/dalvenor"), bin);
    expected = std::regex_replace(expected, std::regex("([ `(])examples/"), "$1" + examples);
    EXPECT_EQ(read_text(data_ / help_page), expected) << help_page;
  }
  for (const auto& example : fs::directory_iterator(source / "examples"))
    EXPECT_TRUE(same_text(data_ / "examples" / example.path().filename(), example.path())) << example.path();
  for (const char* preset : {"iq_low.scr", "iq_med.scr", "iq_hi.scr", "iq_ultra.scr"})
    EXPECT_TRUE(same_text(data_ / "iq" / preset, source / "iq" / preset)) << preset;
  // Every picture the help page shows and every page it links to in docs/, by its name relative to the page.
  const std::string page = read_text(data_ / "README.md");
  const std::regex linked(R"(\]\((docs/[^)\s#]+)[^)]*\))");
  int pictures = 0;
  bool links_reference = false;
  for (auto m = std::sregex_iterator(page.begin(), page.end(), linked); m != std::sregex_iterator(); ++m) {
    EXPECT_TRUE(fs::exists(data_ / (*m)[1].str())) << (*m)[1].str();
    if ((*m)[1].str().rfind("docs/pictures/", 0) == 0) ++pictures;
    if ((*m)[1].str() == "docs/script_language.md") links_reference = true;
  }
  EXPECT_GT(pictures, 0);
  EXPECT_TRUE(links_reference) << "the help page does not link the script language's reference";
  EXPECT_TRUE(fs::exists(modules_ / "dalvenor_movie.so"));
#ifdef DALVENOR_HAS_DESKTOP
  EXPECT_TRUE(fs::exists(modules_ / "dalvenor_desktop.so"));
#endif
  EXPECT_FALSE(fs::exists(fs::path(program_).parent_path() / "dalvenor_movie.so"));
}

// Every example the help page names is installed, and the examples run from any folder, what they save going to
// that folder: a script alone, and the session example with its landscape named first.
TEST_F(ProgramInstalled, TheInstalledExamplesRunFromAnyFolder) {
  const std::string page = read_text(data_ / "README.md");
  const std::string named = (staged() / DALVENOR_INSTALL_DATADIR / "examples").string() + "/";
  int examples = 0;
  for (size_t at = 0; (at = page.find(named, at)) != std::string::npos; ++examples) {
    at += named.size();
    const size_t end = page.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.", at);
    if (end == at) continue;  // the folder itself
    EXPECT_TRUE(fs::exists(data_ / "examples" / page.substr(at, end - at))) << page.substr(at, end - at);
  }
  EXPECT_GT(examples, 3);
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string folder = (data_ / "examples").string() + "/";
  EXPECT_EQ(run_program_in(elsewhere, program_, "", "-b '" + folder + "island_sunset.scr'"), 0) << err_;
  EXPECT_EQ(run_program_in(elsewhere, program_, "", "-b '" + folder + "valley.d4s' '" + folder + "valley_session.scr'"),
            0)
      << err_;
  EXPECT_GT(fs::file_size(elsewhere / "island_sunset.tga"), 0u);
  EXPECT_GT(fs::file_size(elsewhere / "valley_session.tga"), 0u);
}

// The movie module is loaded from the module folder: the installed program makes a movie, and the loader's trace
// shows where the module came from.
TEST_F(ProgramInstalled, TheInstalledProgramLoadsItsMovieModule) {
  script("movie.scr", "ImageSize 48 32\nRender\nRender\n");
  ASSERT_EQ(run_program(program_, "LD_DEBUG=files", "-b -ta -oanim movie.scr"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "anim.AVI"));
  EXPECT_NE(err_.find((modules_ / "dalvenor_movie.so").string()), std::string::npos) << err_;
}

// The start-up files of an installed program come from the user's configuration folder, else from the data folder,
// which stands for the program's folder; never from the bin folder or the start folder.
TEST_F(ProgramInstalled, TheStartUpFilesComeFromTheConfigurationFolderElseTheDataFolder) {
  const auto startup_script = [&](const fs::path& folder, const std::string& mark) {
    fs::create_directories(folder);
    std::ofstream(folder / "STARTUP.SCR") << kHeader << "Spawn touch " << (dir_ / mark).string() << "\n";
  };
  startup_script(dir_, "from_start_folder");
  startup_script(fs::path(program_).parent_path(), "from_bin_folder");
  startup_script(data_, "from_data_folder");
  EXPECT_EQ(run_program(program_, "", "-b"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "from_data_folder"));
  EXPECT_FALSE(fs::exists(dir_ / "from_bin_folder"));
  EXPECT_FALSE(fs::exists(dir_ / "from_start_folder"));

  fs::remove(dir_ / "from_data_folder");
  startup_script(config_home_ / "dalvenor", "from_config");
  EXPECT_EQ(run_program(program_, "", "-b"), 0) << err_;
  EXPECT_TRUE(fs::exists(dir_ / "from_config"));
  EXPECT_FALSE(fs::exists(dir_ / "from_data_folder"));

  // A start-up landscape of the data folder is loaded too (this one is too short to be read, which the run reports).
  fs::remove(config_home_ / "dalvenor" / "STARTUP.SCR");
  std::ofstream(data_ / "STARTUP.D4S") << "x";
  EXPECT_NE(run_program(program_, "", "-b"), 0);
  EXPECT_NE(err_.find("Error reading file: \"" + (data_ / "STARTUP.D4S").string() + "\""), std::string::npos) << err_;
}

}  // namespace
