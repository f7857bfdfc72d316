// A test fixture that starts the dalvenor program unattended in its scratch folder and leaves it running, so that a
// test can act on it while it runs (send it signals, open or close its pipes), wait for the states it reaches (a
// file, a message, its end) and hold it where it is (stop it) to act on a moment that would otherwise be over before
// a look could see it. The program starts as a terminal starts it, with SIGINT's and SIGTERM's default actions.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
    if (watch_ >= 0) ::close(watch_);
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

  // True when the program has ended (its status in status_, its standard error in err_); false while it runs.
  bool ended() {
    if (pid_ <= 0) return true;
    if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
    pid_ = 0;
    err_ = read_text(dir_ / "err.txt");
    return true;
  }

  // Waits until ready() holds while the program runs; false when the program ended first or it took too long.
  bool wait_for(const std::function<bool()>& ready) {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      if (ready()) return true;
      if (ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Watches the run's folder for the files made in it from now on (call it before start): a file that is there for a
  // moment only, between two looks, is still known to have been made.
  void watch_folder() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch_, 0);
    ASSERT_GE(inotify_add_watch(watch_, dir_.c_str(), IN_CREATE), 0);
  }

  // Waits while the program runs until a hidden file (one whose name begins with ".", as the stand-in of a picture
  // save) has been made in the watched folder; its name, or empty when the program ended first or it took too long.
  std::string wait_for_hidden_file_made() {
    const auto until = Clock::now() + kPatience;
    alignas(inotify_event) char events[4096];
    while (Clock::now() < until) {
      pollfd watched{watch_, POLLIN, 0};
      if (::poll(&watched, 1, 5) > 0) {
        const ssize_t n = ::read(watch_, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(events + at);
          if (e->len > 0 && e->name[0] == '.') return e->name;
          at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
        continue;
      }
      if (ended()) return "";
    }
    return "";
  }

  // Holds the program where it is (SIGSTOP) and waits until it has stopped; false when it ended first.
  bool hold() {
    if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0) return false;
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WUNTRACED);
      if (r == pid_ && WIFSTOPPED(status)) return true;
      if (r == pid_) {
        status_ = status;
        pid_ = 0;
        err_ = read_text(dir_ / "err.txt");
        return false;
      }
      if (r < 0 && errno != EINTR) return false;
    }
  }
  // Lets the held program go on; the signals sent to it while it was held come first.
  void let_go() {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }
  // Holds the program (hold) while the file of the run's folder is still there: true when it is held with the file
  // there; else the program goes on (it is let go, or it has ended).
  bool hold_while_there(const std::string& name) {
    if (!hold()) return false;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(dir_ / name, error))) return true;
    let_go();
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
      if (ended()) {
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
  int watch_ = -1;    // the inotify descriptor of watch_folder, else -1
  std::string here_;  // the run's folder, whole, with a closing "/"
};
