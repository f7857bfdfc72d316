// Test support: running a piece of a test in a child process, for what ends a process (signals, fatal errors), and
// reading how the child ended and what it wrote on its standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/text_file.h"

struct ChildEnd {
  int status = 0;
  std::string err;  // its standard error
};

// Runs body in a child process; its exit status (0 when body returns) and its standard error. The error is kept in
// a file named after label and this process.
inline ChildEnd run_child_process(const std::string& label, const std::function<void()>& body) {
  const std::string err_path =
      (std::filesystem::temp_directory_path() / (label + "_" + std::to_string(getpid()) + ".err")).string();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* err = std::fopen(err_path.c_str(), "w");
    if (!err) _exit(90);
    dup2(fileno(err), STDERR_FILENO);
    body();
    _exit(0);
  }
  ChildEnd end;
  waitpid(pid, &end.status, 0);
  end.err = read_text_file(err_path);
  std::filesystem::remove(err_path);
  return end;
}

inline bool ended_by(const ChildEnd& end, int signal_number) {
  return WIFSIGNALED(end.status) && WTERMSIG(end.status) == signal_number;
}
