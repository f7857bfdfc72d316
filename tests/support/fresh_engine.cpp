// Every test of the suite, with or without a fixture, starts from the engine state a new session starts with, so
// that the suite passes in one process in any order (the shuffled run of the test script).
#include <gtest/gtest.h>

#include "engine/app/engine_state.h"

namespace {

class FreshEngine : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset_engine_state(); }
};

// Registered before the tests run; the list of listeners owns it.
[[maybe_unused]] const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  return true;
}();

}  // namespace
