// The base of every test fixture: each test starts from the engine's start values, and leaves the working folder
// as it found it (a test that does not fails, and the folder is put back for the tests after it).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/app/engine_state.h"

class EngineTest : public ::testing::Test {
 protected:
  // In the constructor, so a fixture's own SetUp already sees the start values.
  EngineTest() {
    reset_engine_state();
    working_folder_ = current_folder();
  }
  ~EngineTest() override {
    const std::string now = current_folder();
    if (now == working_folder_) return;
    ADD_FAILURE() << "the test left the working folder at " << now << " instead of " << working_folder_;
    if (::chdir(working_folder_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << working_folder_;
  }

 private:
  static std::string current_folder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
  }
  std::string working_folder_;
};
