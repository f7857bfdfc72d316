// A test fixture that starts the dalvenor program unattended in its scratch folder and leaves it running, so that a
// test can act on it while it runs (send it signals, open or close its pipes) and wait for the states it reaches: a
// file, a message, its end. The program starts as a terminal starts it, with SIGINT's and SIGTERM's default actions.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_run_fixture.h"
#include "tests/support/default_signal_actions.h"

class StartedProgram : public ProgramRun {
 protected:
  using Clock = std::chrono::steady_clock;
  // Long enough for any state a test waits for, on a busy machine and under the sanitizers.
  static constexpr auto kPatience = std::chrono::seconds(120);

  void SetUp() override {
    ProgramRun::SetUp();
    here_ = std::filesystem::canonical(dir_).string() + "/";
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    ProgramRun::TearDown();
  }

  // Starts the program unattended in the run's folder with the arguments, its standard error going to err.txt.
  void start(const std::vector<std::string>& arguments) {
    // What an earlier run said is gone before this one starts, so that no state of it is taken for this run's.
    std::ofstream(dir_ / "err.txt", std::ios::trunc);
    std::fflush(nullptr);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(90);
      setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
      setenv("SHELL", "/bin/sh", 1);
      std::FILE* err = std::fopen((dir_ / "err.txt").c_str(), "w");
      std::FILE* out = std::fopen((dir_ / "out.txt").c_str(), "w");
      if (!err || !out) _exit(91);
      dup2(fileno(err), STDERR_FILENO);
      dup2(fileno(out), STDOUT_FILENO);
      // The program as a terminal starts it, with the two signals' default actions (kept past exec).
      const DefaultSignalActions foreground;
      std::vector<char*> argv{const_cast<char*>(DALVENOR_PROGRAM), const_cast<char*>("-b")};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(DALVENOR_PROGRAM, argv.data());
      _exit(92);
    }
  }

  // Waits until ready() holds while the program runs; false when the program ended first or it took too long.
  bool wait_for(const std::function<bool()>& ready) {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      if (ready()) return true;
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        err_ = read_text(dir_ / "err.txt");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Waits until the program's standard error holds the text.
  bool wait_for_message(const std::string& text) {
    return wait_for([&] { return read_text(dir_ / "err.txt").find(text) != std::string::npos; });
  }

  // Waits until the signal sent to the program has been taken by it (it is no longer pending).
  bool wait_until_taken(int number) {
    const uint64_t bit = uint64_t{1} << (number - 1);
    return wait_for([&] {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      uint64_t pending = 0;
      for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
          pending |= std::stoull(line.substr(7), nullptr, 16);
      }
      return (pending & bit) == 0;
    });
  }

  // Waits for the program's end; true when it ended within the patience (its status in status_, its standard
  // error in err_).
  bool wait_for_end() {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        err_ = read_text(dir_ / "err.txt");
        expect_no_sanitizer_report("a started run");
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  bool ended_by(int number) const { return WIFSIGNALED(status_) && WTERMSIG(status_) == number; }
  bool exited_with(int code) const { return WIFEXITED(status_) && WEXITSTATUS(status_) == code; }

  // Hidden files of the folder (the stand-ins a picture save writes before it puts them in place).
  std::vector<std::string> hidden_files() const {
    std::vector<std::string> hidden;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name[0] == '.') hidden.push_back(name);
    }
    return hidden;
  }

  pid_t pid_ = 0;
  int status_ = 0;
  std::string here_;  // the run's folder, whole, with a closing "/"
};
