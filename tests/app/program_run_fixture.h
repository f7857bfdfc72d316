// A test fixture that runs the dalvenor program as users run it, in a scratch folder of its own, with scripts
// written there and the program's standard error kept. The program's configuration folder is a scratch folder too,
// so that no start-up file of the developer's runs.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/text_file.h"

#include "tests/support/engine_test.h"

class ProgramRun : public EngineTest {
 protected:
  static constexpr char kHeader[] =
      "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dalvenor_program_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    pattern = (std::filesystem::temp_directory_path() / "dalvenor_config_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    config_home_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(config_home_);
  }

  void script(const std::string& name, const std::string& body) {
    std::ofstream(dir_ / name, std::ios::binary) << kHeader << body;
  }
  // Runs the program in the folder; returns its exit status, with its standard error in err_ and its standard
  // output in out_.
  int run(const std::string& arguments) { return run_program(DALVENOR_PROGRAM, "", arguments); }
  // The same for the program at program, with the environment settings env ("NAME=value ..." or empty; they come
  // after the scratch configuration folder's, so they may set another).
  int run_program(const std::string& program, const std::string& env, const std::string& arguments) {
    return run_program_in(dir_, program, env, arguments);
  }
  // The same started in the folder start (made when missing) instead of the fixture's folder.
  int run_program_in(const std::filesystem::path& start, const std::string& program, const std::string& env,
                     const std::string& arguments) {
    std::filesystem::create_directories(start);
    const std::string command = "cd '" + start.string() + "' && XDG_CONFIG_HOME='" + config_home_.string() + "' " +
                                env + " '" + program + "' " + arguments + " >'" + (dir_ / "out.txt").string() +
                                "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    err_ = read_text(dir_ / "err.txt");
    out_ = read_text(dir_ / "out.txt");
    expect_no_sanitizer_report(arguments);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A sanitizer's report in a run (a leak found as the program ends, above all) fails the test, whatever the run's
  // status: some runs are meant to fail, and their status alone would not tell.
  void expect_no_sanitizer_report(const std::string& arguments) const {
    for (const char* report : {"ERROR: LeakSanitizer", "ERROR: AddressSanitizer", "runtime error:"})
      EXPECT_EQ(err_.find(report), std::string::npos) << "the program's run with " << arguments << ":\n" << err_;
  }

  static std::string read_text(const std::filesystem::path& path) { return read_text_file(path); }
  // The text as one argument of the shell's command line, whatever it holds.
  static std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  std::filesystem::path dir_;
  std::filesystem::path config_home_;  // XDG_CONFIG_HOME of the runs: the program's own folder is its "dalvenor"
  std::string err_;
  std::string out_;
};
