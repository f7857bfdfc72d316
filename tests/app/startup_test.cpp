// Start-up: the order of start-up files and arguments, options, relative paths and failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/flight/path_frames.h"
#include "engine/script/quality_scripts.h"
#include "engine/script/script_runner.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_utils.h"
#include "tests/support/headless_host.h"
#include "engine/landscape/camera.h"
#include "engine/app/command_line.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/app/startup.h"
#include "engine/app/startup_command.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/status.h"
#include "engine/raster/frame_buffers.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {

// A program folder and a separate folder the user starts in, under a fresh temporary folder.
class StartupTest : public EngineTest {
 protected:
  void SetUp() override {
    reset_default_dirs();
    user_abort = 0;  // a stop left by an earlier test must not end this one's operations
    clear_path();
    set_landscape_size(34, 34);
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    old_cwd_ = old;
    char pattern[] = "/tmp/dalvenor_startup_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    prog_ = root_ / "prog";
    work_ = root_ / "work";
    fs::create_directories(prog_);
    fs::create_directories(work_);
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    // The user's configuration folder of these runs: <root>/config/dalvenor.
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    config_ = root_ / "config" / "dalvenor";
    set_env("XDG_CONFIG_HOME", (root_ / "config").c_str());
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_env_) set_env(name.c_str(), value ? value->c_str() : nullptr);
    EXPECT_EQ(::chdir(old_cwd_.c_str()), 0);
    std::error_code ec;
    fs::remove_all(root_, ec);
    reset_settings_defaults();
    reset_default_dirs();
    reset_camera_state();
    clear_path();
    set_landscape_size(258, 258);
  }

  // A script whose only line is an unknown word, so that running it shows "Script error: <marker>".
  static void write_script(const fs::path& path, const std::string& marker) {
    std::ofstream(path) << "Dalve Script File\n\n" << marker << "\n";
  }
  // The program as started from the work folder, followed by the arguments.
  void start(const std::string& arguments) {
    const std::string line = (root_ / "prog" / "dalvenor").string() + " " + arguments;
    set_command_line(line.c_str());
    startup();
  }
  // What each message was about: a script's marker or a landscape file's name. The closing notes that name a
  // failed script's file and line, or a start-up landscape not loaded, are left out.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    const std::regex fault_line("^(Script|Start-up script) \"[^\"]*\", line [0-9]+: |^Start-up landscape not loaded:");
    const std::regex marker("Script error: (\\w+)"), landscape("Error (?:opening|reading) file: \"([^\"]+)\""),
        movie("(movie)");
    for (const auto& m : host_->messages) {
      std::smatch s;
      if (std::regex_search(m.text, s, fault_line)) continue;
      if (std::regex_search(m.text, s, marker) || std::regex_search(m.text, s, movie)) {
        out.push_back(s[1]);
      } else if (std::regex_search(m.text, s, landscape)) {
        const fs::path file = s[1].str();
        out.push_back(file.is_absolute() ? file.lexically_relative(root_).string() : file.string());
      } else {
        out.push_back(m.text);
      }
    }
    return out;
  }
  std::string cwd() const {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? buf : "";
  }

  // Sets an environment variable; null unsets it.
  static void set_env(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

  ScopedHeadlessHost host_;
  std::string old_cwd_;
  fs::path root_, prog_, work_, config_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

using Names = std::vector<std::string>;

TEST_F(StartupTest, StartupFilesAndArgumentsRunInOrder) {
  write_script(prog_ / "startup.scr", "FromStartupScript");
  std::ofstream(prog_ / "STARTUP.D4S") << "x";
  write_script(work_ / "a.scr", "FromArgument");
  write_script(prog_ / "a.scr", "FromProgramFolder");  // a relative argument never means this one
  fs::create_directories(prog_ / "DEM");

  start("b.dem a.scr");
  EXPECT_EQ(shown(), (Names{"FromStartupScript", "work/b.dem", "FromArgument", "prog/STARTUP.D4S"}));
  EXPECT_EQ(fs::path(cwd()), fs::canonical(work_));  // the folder the user started in stays the working folder
  EXPECT_EQ(std::string(program_dir), fs::canonical(prog_).string() + "/");
  EXPECT_EQ(std::string(launch_dir), fs::canonical(work_).string() + "/");
  EXPECT_EQ(std::string(dem_dir_work), std::string(program_dir) + "DEM\\");
}

// The sub-folders of the file kinds are taken from the working folder when it has them, else from the program's
// folder; the start-up script never from the working folder.
TEST_F(StartupTest, SubFoldersComeFromTheWorkingFolderThenTheProgramFolder) {
  write_script(work_ / "STARTUP.SCR", "FromWorkingFolder");
  write_script(prog_ / "STARTUP.SCR", "FromProgramFolder");
  fs::create_directories(work_ / "TGA");
  fs::create_directories(prog_ / "TGA");
  fs::create_directories(prog_ / "DEM");
  fs::create_directories(prog_ / "TEXTURE" / "GROUND");
  fs::create_directories(work_ / "TEXTURE" / "SKY");
  fs::create_directories(prog_ / "TEXTURE" / "SKY");
  start("");
  EXPECT_EQ(shown(), (Names{"FromProgramFolder"}));
  const std::string work = fs::canonical(work_).string() + "/", prog = fs::canonical(prog_).string() + "/";
  EXPECT_EQ(std::string(targa_dir), work + "TGA\\");
  EXPECT_EQ(std::string(dem_dir_work), prog + "DEM\\");
  EXPECT_EQ(std::string(ground_texture_dir), prog + "TEXTURE/GROUND");
  EXPECT_EQ(std::string(sky_texture_dir), work + "TEXTURE/SKY");
}

// The image-quality presets, which the Quality menu runs without a file dialog, come only from the program's folder:
// an "IQ" folder in the start folder is never used, also when the program's folder has none.
TEST_F(StartupTest, QualityPresetsComeOnlyFromTheProgramFolder) {
  fs::create_directories(work_ / "IQ");
  write_script(work_ / "IQ" / "iq_low.scr", "FromTheStartFolder");
  const std::string prog = fs::canonical(prog_).string() + "/";
  start("");
  EXPECT_EQ(std::string(iq_dir), prog + "IQ\\");
  run_iq_script_low();
  EXPECT_EQ(shown(), (Names{"prog/IQ\\iq_low.scr"}));  // missing: reported, the start folder's not run
  host_->messages.clear();
  fs::create_directories(prog_ / "iq");
  write_script(prog_ / "iq" / "iq_low.scr", "FromTheProgramFolder");
  start("");
  EXPECT_EQ(std::string(iq_dir), prog + "iq\\");
  run_iq_script_low();
  EXPECT_EQ(shown(), (Names{"FromTheProgramFolder"}));
}

// "STARTUP.SCR" and "STARTUP.D4S" come from the user's configuration folder, else from the program's folder, never
// from the folder the program was started in. The configuration folder is $XDG_CONFIG_HOME/dalvenor, else
// $HOME/.config/dalvenor; a variable that is empty or relative counts as unset (a relative one would mean the start
// folder), and without a whole HOME either there is none.
TEST_F(StartupTest, StartupFilesComeFromTheConfigurationFolderThenTheProgramFolderNeverTheStartFolder) {
  struct Case {
    const char* what;
    const char* xdg;     // XDG_CONFIG_HOME: null unset; a name starting with "/" is under the test's root folder
    const char* home;    // HOME, likewise
    const char* config;  // the configuration folder expected, under the root folder; null for none
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", "/xdg", "/home", "xdg/dalvenor"},
      {"HOME when XDG_CONFIG_HOME is unset", nullptr, "/home", "home/.config/dalvenor"},
      {"HOME when XDG_CONFIG_HOME is empty", "", "/home", "home/.config/dalvenor"},
      {"HOME when XDG_CONFIG_HOME is relative", "xdg", "/home", "home/.config/dalvenor"},
      {"none without HOME", nullptr, nullptr, nullptr},
      {"none with an empty HOME", "", "", nullptr},
      {"none with a relative HOME", "xdg", "home", nullptr},
  };
  const auto setting = [this](const char* value) -> std::optional<std::string> {
    if (!value) return std::nullopt;
    return value[0] == '/' ? (root_ / (value + 1)).string() : std::string(value);
  };
  // What a relative setting would name: folders under the start folder, which must never be used.
  for (const fs::path& trap : {work_, work_ / "xdg" / "dalvenor", work_ / "home" / ".config" / "dalvenor"}) {
    fs::create_directories(trap);
    write_script(trap / "STARTUP.SCR", "FromTheStartFolder");
    std::ofstream(trap / "STARTUP.D4S") << "x";
  }
  write_script(prog_ / "STARTUP.SCR", "FromTheProgramFolder");
  std::ofstream(prog_ / "STARTUP.D4S") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto xdg = setting(c.xdg), home = setting(c.home);
    set_env("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    set_env("HOME", home ? home->c_str() : nullptr);
    // The other candidate folders have files too, which must not be taken instead.
    for (const char* other : {"xdg/dalvenor", "home/.config/dalvenor"}) {
      fs::create_directories(root_ / other);
      write_script(root_ / other / "startup.scr", "FromTheOtherConfigurationFolder");
      std::ofstream(root_ / other / "Startup.D4s") << "x";
    }
    if (c.config) {
      write_script(root_ / c.config / "startup.scr", "FromTheConfigurationFolder");
      host_->messages.clear();
      start("");
      EXPECT_EQ(shown(), (Names{"FromTheConfigurationFolder", std::string(c.config) + "/STARTUP.D4S"}));
      fs::remove(root_ / c.config / "startup.scr");
      fs::remove(root_ / c.config / "Startup.D4s");
    }
    host_->messages.clear();
    start("");
    EXPECT_EQ(shown(), (Names{"FromTheProgramFolder", "prog/STARTUP.D4S"}));
  }
}

// Folders and start-up files whose names differ in letter case from the names looked for are found; the sub-folders
// of the file kinds keep the spelling they have on the disk, the working folder still comes first.
TEST_F(StartupTest, FoldersOfAnyLetterCaseAreFoundAndKeepTheirSpelling) {
  write_script(prog_ / "Startup.Scr", "FromProgramFolder");
  fs::create_directories(prog_ / "dem");
  fs::create_directories(work_ / "Tga");
  fs::create_directories(prog_ / "TGA");
  fs::create_directories(work_ / "texture" / "Sky");
  fs::create_directories(prog_ / "TEXTURE" / "SKY");
  start("");
  EXPECT_EQ(shown(), (Names{"FromProgramFolder"}));
  const std::string work = fs::canonical(work_).string() + "/", prog = fs::canonical(prog_).string() + "/";
  EXPECT_EQ(std::string(dem_dir_work), prog + "dem\\");
  EXPECT_EQ(std::string(targa_dir), work + "Tga\\");
  EXPECT_EQ(std::string(sky_texture_dir), work + "texture/Sky");
}

// The start-up reads each folder once for its lookups; files made once it is done are found, by any letter case,
// in the working folder and in the program's folder alike.
TEST_F(StartupTest, FilesMadeAfterStartUpAreFoundByAnyLetterCase) {
  start("");
  std::ofstream(work_ / "Later.Scr") << "x";
  std::ofstream(prog_ / "Beside.Dem") << "x";
  EXPECT_EQ(file_exists("later.scr"), 1);
  char spelled[4096];
  ASSERT_EQ(find_existing_path((std::string(launch_dir) + "LATER.SCR").c_str(), spelled, sizeof spelled), 1);
  EXPECT_EQ(std::string(spelled), std::string(launch_dir) + "Later.Scr");
  EXPECT_EQ(file_exists((std::string(program_dir) + "beside.dem").c_str()), 1);
}

// A script run once the program is up (Quality > User) saves into the working folder, and the quality presets
// beside the program are still found.
TEST_F(StartupTest, ScriptsRunLaterSaveIntoTheWorkingFolder) {
  fs::create_directories(prog_ / "iq");
  std::ofstream(prog_ / "iq" / "iq_low.scr") << "Dalve Script File\n\nImageSize 32 24\nSaveTarga low.tga\n";
  std::ofstream(work_ / "user.scr") << "Dalve Script File\n\nImageSize 32 24\nSaveTarga user.tga\n";
  start("");
  host_->file_choices.push_back((work_ / "user.scr").string());
  EXPECT_EQ(run_iq_script_user(), 1);
  EXPECT_EQ(run_iq_script_low(), 1);
  EXPECT_TRUE(host_->messages.empty()) << host_->messages[0].text;
  EXPECT_TRUE(fs::exists(work_ / "user.tga"));
  EXPECT_TRUE(fs::exists(work_ / "low.tga"));
  EXPECT_FALSE(fs::exists(prog_ / "user.tga"));
  EXPECT_FALSE(fs::exists(prog_ / "iq" / "low.tga"));
  free_vidmem24();
  free_vidmem8();
}

TEST_F(StartupTest, SlashStartsAPathAndOnlyDashStartsAnOption) {
  write_script(root_ / "abs.scr", "FromAbsolutePath");
  start((root_ / "abs.scr").string() + " /tj -tb");
  // "/tj" is a path (of no kind the command line runs, so it is refused by name), never an option.
  EXPECT_EQ(shown(), (Names{"FromAbsolutePath", "Not a script or landscape file, not used:\n\"/tj\""}));
  EXPECT_EQ(animation_state.animation_output, kOutputBmpSeries);
}

TEST_F(StartupTest, ArgumentsAfterTheSixteenthAreRefusedByName) {
  write_script(work_ / "kept.scr", "Kept");
  write_script(work_ / "dropped.scr", "Dropped");
  std::string arguments;
  for (int i = 1; i <= 14; ++i) arguments += "-x" + std::to_string(i) + " ";
  start(arguments + "kept.scr dropped.scr");  // arguments 15 and 16 after the program
  EXPECT_EQ(shown(), (Names{"Too many or too long arguments (at most 16, each at most 4096 characters); not used:\n"
                            "dropped.scr",
                            "Kept"}));
  EXPECT_EQ(startup_argc, 16);
}

// More arguments past the sixteenth than the message can hold: it names as many as it holds, each whole, and says how
// many more it leaves out.
TEST_F(StartupTest, ArgumentsNotUsedPastWhatTheMessageHoldsAreCounted) {
  std::vector<std::string> args = {(root_ / "prog" / "dalvenor").string()};
  for (int i = 1; i <= 15; ++i) args.push_back("-x" + std::to_string(i));
  std::string named;
  for (int i = 0; i < 20; ++i) {
    args.push_back(std::string(kCommandLinePathMax, static_cast<char>('a' + i)));
    if (i < 16) named += (i ? " " : "") + args.back();
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
  startup();
  EXPECT_EQ(command_line_refused_count, 20);
  EXPECT_EQ(command_line_refused_named, 16);
  ASSERT_FALSE(host_->messages.empty());
  EXPECT_EQ(host_->messages[0].text,
            "Too many or too long arguments (at most 16, each at most 4096 characters); not used:\n" + named +
                "\n... and 4 more, not named here.");
}

// A refused argument too long for what the message has left is counted, and so is every one after it, however short:
// the message names the first ones refused, in order, and the count of the others follows them.
TEST_F(StartupTest, ArgumentsNotUsedAreNamedFirstOnesFirst) {
  std::vector<std::string> args = {(root_ / "prog" / "dalvenor").string()};
  for (int i = 1; i <= 15; ++i) args.push_back("-x" + std::to_string(i));
  std::string named;
  for (int i = 0; i < 16; ++i) {
    args.push_back(std::string(kCommandLinePathMax, static_cast<char>('a' + i)));
    named += (i ? " " : "") + args.back();
  }
  args.push_back(std::string(kCommandLinePathMax, 'z'));  // does not fit beside the sixteen
  args.push_back("short.scr");                            // would fit, but comes after one left out
  args.push_back("last.scr");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
  startup();
  EXPECT_EQ(command_line_refused_count, 19);
  EXPECT_EQ(command_line_refused_named, 16);
  ASSERT_FALSE(host_->messages.empty());
  EXPECT_EQ(host_->messages[0].text,
            "Too many or too long arguments (at most 16, each at most 4096 characters); not used:\n" + named +
                "\n... and 3 more, not named here.");
}

// An argument longer than any path refuses everything of the command line, wherever it stands: the message names
// it, and no start-up file, script or landscape is read, no option applied. The default folders are still set.
TEST_F(StartupTest, AnArgumentTooLongRefusesTheWholeCommandLine) {
  fs::create_directories(config_);
  write_script(config_ / "STARTUP.SCR", "FromStartupScript");
  std::ofstream(config_ / "STARTUP.D4S") << "x";
  write_script(work_ / "a.scr", "FromArgument");
  std::string option = "-o";
  for (int i = 0; i < 2050; ++i) option += "d/";
  option += "m";
  const std::string too_long = "Argument too long: it has 4103 bytes, and at most 4096 are taken. Nothing of the "
                               "command line was used:\n\"-od/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/"
                               ".../d/d/d/d/d/d/d/d/d/d/d/m\"";
  std::vector<std::string> past_sixteenth;
  for (int i = 0; i < 15; ++i) past_sixteenth.push_back("-tb");
  past_sixteenth.insert(past_sixteenth.end(), {"a.scr", "a.scr", option});
  const std::vector<std::vector<std::string>> cases = {
      {"-tt", option, "a.scr"}, {"a.scr", "-tj", "a.scr", option}, past_sixteenth};
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.size());
    for (const bool as_line : {true, false}) {
      host_->messages.clear();
      reset_default_dirs();
      animation_state.animation_output = kOutputPcxSeries;
      startup_failures = 0;
      std::string line;
      for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + a;
      if (as_line) {
        start(line);
      } else {
        const std::string program = (prog_ / "dalvenor").string();
        std::vector<const char*> argv = {program.c_str()};
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
        startup();
      }
      EXPECT_EQ(shown(), (Names{too_long})) << as_line;
      EXPECT_EQ(animation_state.animation_output, kOutputPcxSeries) << as_line;
      EXPECT_EQ(startup_failures, 1) << as_line;
      EXPECT_EQ(std::string(program_dir), fs::canonical(prog_).string() + "/") << as_line;
    }
  }
}

TEST_F(StartupTest, AviOutputNeedsANamedMovieAndOnlyActsOnLaterScripts) {
  write_script(work_ / "a.scr", "Script");
  // "-ta" without "-o": the movie cannot be named; the script is refused before it runs.
  start("-ta a.scr");
  ASSERT_EQ(host_->messages.size(), 1u);
  EXPECT_EQ(host_->messages[0].text, "No movie name for AVI output: give one with -o before the script.");

  // A script that would render into the unnamed movie renders nothing; no message takes the start folder for a
  // file that could not be written.
  host_->messages.clear();
  std::ofstream(work_ / "r.scr") << "Dalve Script File\n\nImageSize 32 24\nRender\nRender\n";
  ASSERT_EQ(::chdir(work_.c_str()), 0);
  start("-ta r.scr");
  ASSERT_EQ(host_->messages.size(), 1u);
  EXPECT_EQ(host_->messages[0].text, "No movie name for AVI output: give one with -o before the script.");
  free_vidmem24();
  free_vidmem8();

  // With a name the movie is opened first (its codec is asked for), the script runs after; a movie that
  // received no frame leaves no file.
  host_->messages.clear();
  ASSERT_EQ(::chdir(work_.c_str()), 0);
  start("-ofly -ta a.scr");
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[2], "Script");
  EXPECT_EQ(host_->messages[1].text, "Quality (0 to 10000):");
  EXPECT_NE(host_->messages[0].text.find("Video codec for \"" + fs::canonical(work_).string() + "/fly.AVI"),
            std::string::npos)
      << host_->messages[0].text;  // the relative base name means the start folder; the extension is added
  EXPECT_FALSE(fs::exists(work_ / "fly.AVI"));

  // "-ta" after the script has no effect on it.
  host_->messages.clear();
  animation_state.animation_output = kOutputTargaSeries;
  ASSERT_EQ(::chdir(work_.c_str()), 0);
  start("a.scr -ofly -ta");
  EXPECT_EQ(shown(), (Names{"Script"}));
  EXPECT_EQ(animation_state.animation_output, kOutputAvi);
}

TEST_F(StartupTest, FramesOfCommandLineScriptsLandInTheStartFolder) {
  std::ofstream(work_ / "r.scr") << "Dalve Script File\n\nImageSize 32 24\nRender\n";
  start("r.scr -oshot r.scr");
  EXPECT_TRUE(host_->messages.empty());
  EXPECT_TRUE(fs::exists(work_ / "00000.PCX"));  // no base name given
  EXPECT_TRUE(fs::exists(work_ / "shot00000.PCX"));
  EXPECT_FALSE(fs::exists(prog_ / "00000.PCX"));
  free_vidmem24();
  free_vidmem8();
}

TEST_F(StartupTest, NamesInsideCommandLineScriptsMeanTheStartFolder) {
  std::ofstream(work_ / "s.scr") << "Dalve Script File\n\nImageSize 32 24\nSaveTarga saved.tga\n";
  start("s.scr");
  EXPECT_TRUE(fs::exists(work_ / "saved.tga"));
  EXPECT_FALSE(fs::exists(prog_ / "saved.tga"));
  EXPECT_EQ(fs::path(cwd()), fs::canonical(work_));
  free_vidmem24();
  free_vidmem8();
}

TEST_F(StartupTest, ScriptsThatDoNotRunToTheirEndAreReportedAndCounted) {
  std::ofstream(work_ / "good.scr") << "Dalve Script File\n\nImageSize 32 24\n";
  std::ofstream(work_ / "format.scr") << "Dalve Script File\n\n1, 2, 3\n";
  std::ofstream(work_ / "header.scr") << "Dalve script file\n\nRender\n";
  struct Case {
    const char* arguments;
    int32_t failures;
    const char* last_message;
    const char* fault_line;  // the closing note's file, line number and line
  } cases[] = {
      {"good.scr", 0, nullptr, nullptr},
      {"format.scr", 1, "Format error in script!", "format.scr\", line 3: 1, 2, 3"},
      {"header.scr", 1, "Format error in script!", "header.scr\", line 1: Dalve script file"},
      {"missing.scr", 1, nullptr, nullptr},
      {"good.scr format.scr good.scr", 1, "Format error in script!", "format.scr\", line 3: 1, 2, 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    host_->messages.clear();
    startup_failures = 0;
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    start(c.arguments);
    EXPECT_EQ(startup_failures, c.failures);
    if (c.last_message) {
      ASSERT_GE(host_->messages.size(), 2u);
      EXPECT_EQ(host_->messages[host_->messages.size() - 2].text, c.last_message);
      const std::string note = host_->messages.back().text;
      EXPECT_EQ(note.rfind("Script \"", 0), 0u) << note;
      EXPECT_NE(note.find(c.fault_line), std::string::npos) << note;
    }
  }
  startup_failures = 0;
  free_vidmem24();
  free_vidmem8();
}

// A script that never opened says so once; it ran no frame, so no frame count (least of all that of the
// script before it) is reported for it.
TEST_F(StartupTest, AScriptThatDoesNotOpenIsReportedOnlyAsNotOpened) {
  std::ofstream(work_ / "r.scr") << "Dalve Script File\n\nImageSize 32 24\nRender\n";
  startup_failures = 0;
  start("r.scr missing.scr");
  EXPECT_EQ(shown(), (Names{"work/missing.scr"}));
  EXPECT_EQ(startup_failures, 1);
  startup_failures = 0;
  free_vidmem24();
  free_vidmem8();
}

// An error in a start-up file, in the desktop program as in an unattended run, counts as a failure of the run and
// is followed by a message that names the file with its folder.
TEST_F(StartupTest, ErrorsInStartUpFilesAreCountedAndNamedWithTheirFolder) {
  fs::create_directories(config_);
  write_script(config_ / "STARTUP.SCR", "Bogus");
  std::ofstream(config_ / "STARTUP.D4S") << "x";
  startup_failures = 0;
  start("");
  EXPECT_EQ(startup_failures, 2);
  std::vector<std::string> texts;
  for (const auto& m : host_->messages) texts.push_back(m.text);
  const std::string folder = (root_ / "config" / "dalvenor").string();
  EXPECT_EQ(texts, (Names{"Script error: Bogus", "Start-up script \"" + folder + "/STARTUP.SCR\", line 3: Bogus",
                          "Error reading file: \"" + folder + "/STARTUP.D4S\"\nIt is too short to be a landscape "
                          "file: it holds 1 byte, and a landscape file holds at least 2048.",
                          "Start-up landscape not loaded:\n\"" + folder + "/STARTUP.D4S\""}));
  // Sound start-up files: nothing to count, nothing said.
  write_script(config_ / "STARTUP.SCR", "Rem fine");
  fs::remove(config_ / "STARTUP.D4S");
  host_->messages.clear();
  startup_failures = 0;
  start("");
  EXPECT_EQ(startup_failures, 0);
  EXPECT_TRUE(host_->messages.empty());
}

TEST_F(StartupTest, FailedLandscapeArgumentLeavesTheLandscapeAndItsViewAlone) {
  set_landscape_size(66, 66);
  landscape_view.vertical_scale = 2.5f;
  camera_state.camera_x = 123.0f;
  path_node_count = 3;
  cover_row(5)[5].color_class = 56;
  derived_data.colors_done_step = 1;
  start("missing.dem");
  EXPECT_EQ(shown(), (Names{"work/missing.dem"}));
  EXPECT_EQ(landscape_view.vertical_scale, 2.5f);
  EXPECT_EQ(camera_state.camera_x, 123.0f);
  EXPECT_EQ(path_node_count, 3);
  EXPECT_EQ(cover_row(5)[5].color_class, 56);
  EXPECT_EQ(derived_data.colors_done_step, 1);
  EXPECT_EQ(grid_width, 66);
}

TEST_F(StartupTest, ProgramWithoutFolderStaysInTheCurrentFolderAndCommandRunsOnce) {
  write_script(work_ / "startup.scr", "FromTheStartFolder");
  fs::create_directories(config_);
  write_script(config_ / "startup.scr", "FromTheConfigurationFolder");
  startup_done = 0;
  set_command_line("dalvenor");
  startup_command(nullptr);
  startup_command(nullptr);  // a second first paint does nothing
  EXPECT_EQ(fs::path(cwd()), fs::canonical(work_));
  EXPECT_EQ(shown(), (Names{"FromTheConfigurationFolder"}));
  EXPECT_EQ(startup_done, 1);
  startup_done = 0;
}

}  // namespace
