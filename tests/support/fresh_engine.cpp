// Every test of the suite, with or without a fixture, starts from the engine state a new session starts with, so
// that the suite passes in one process in any order (the shuffled run of the test script).
#include <gtest/gtest.h>

#include "engine/app/engine_state.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/panel_ops.h"

namespace {

class FreshEngine : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // Frame buffers a test left are given back first, as a test run in a process of its own has none: a test that
    // counts its host's blocks would otherwise see them freed through its host.
    free_vidmem24();
    free_vidmem8();
    reset_engine_state();
    // The map panel is made by the front end, not by the engine's start: a test that made the panels leaves it,
    // and the next test would redraw the map (which takes back the landscape's "changed" mark) where an
    // unattended session has no map.
    topo_panel = nullptr;
  }
};

// Registered before the tests run; the list of listeners owns it.
[[maybe_unused]] const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  return true;
}();

}  // namespace
