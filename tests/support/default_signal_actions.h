// Test support: SIGINT, SIGTERM and SIGHUP with their default actions for the length of a scope, as a shell gives
// them to a program run in the foreground. A test run started as a background command inherits SIGINT ignored (one
// under nohup SIGHUP), and the program rightly keeps a signal ignored from its start ignored; the tests of what a
// signal does must not depend on that.
#pragma once

#include <signal.h>

class DefaultSignalActions {
 public:
  DefaultSignalActions() {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &before_[0]);
    sigaction(SIGTERM, &action, &before_[1]);
    sigaction(SIGHUP, &action, &before_[2]);
  }
  ~DefaultSignalActions() {
    sigaction(SIGINT, &before_[0], nullptr);
    sigaction(SIGTERM, &before_[1], nullptr);
    sigaction(SIGHUP, &before_[2], nullptr);
  }
  DefaultSignalActions(const DefaultSignalActions&) = delete;
  DefaultSignalActions& operator=(const DefaultSignalActions&) = delete;

 private:
  struct sigaction before_[3]{};
};
