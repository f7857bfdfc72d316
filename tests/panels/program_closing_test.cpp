// Closing the program while the engine waits for the user: every loop that follows the pointer or the keys ends
// as the user's own stop soon after the request, long operations stop at their next poll, and nothing more is asked.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/panels/region_picks.h"
#include "engine/script/script_runner.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"
#include "tests/panels/path_edit_fixture.h"

namespace {

using maptest::left_click;

class ProgramClosing : public PathEditTest {
 protected:
  void TearDown() override {
    host_->on_poll = nullptr;
    program_closing = 0;
    PathEditTest::TearDown();
  }
  // Runs the loop that start begins; the program is asked to close at the loop's poll number close_at, once the
  // scripted pointer is used up. The polls the loop made after the request are counted.
  long run_until_closed(const std::function<void()>& start, long close_at = 30) {
    long polls = 0, after = -1;
    host_->idle_poll_limit = 100000;  // a loop that never ends would be ended by the closed windows only then
    host_->on_poll = [&] {
      if (after >= 0) {
        ++after;
      } else if (host_->pointer_script.empty() && ++polls == close_at) {
        program_closing = 1;  // as the front end does on Exit, Alt+X or the main window's close box
        after = 0;
      }
    };
    start();
    host_->on_poll = nullptr;
    EXPECT_GE(after, 0) << "the loop ended before the program was closed";
    return after;
  }
  // The panel's gadget centre on the canvas.
  static void centre(const ui_test::TestPanel& t, const GadgetRecord& g, int32_t* x, int32_t* y) {
    ui_test::gadget_centre(t.panel, g, x, y);
  }
};

// A loop that sees the request ends within a few polls; one that does not runs until the windows close.
constexpr long kFewPolls = 20;

TEST_F(ProgramClosing, LayingAPathEndsWithTheNodesPlaced) {
  path_gadget(kCmdCreatePath)->state = kGadgetOn;
  engine_command(kCmdCreatePath, 0, 0, &path_.panel);
  left_click(*host_, 120, 150);  // the second node; then the pointer rests on the map
  const long after = run_until_closed([&] { map_click(60, 150); });
  EXPECT_LE(after, kFewPolls);
  EXPECT_EQ(path_node_count, 2);
  EXPECT_EQ(messages(), "");  // "You must place at least 4 spline nodes." is not asked on the way out
  EXPECT_EQ(engine_busy, 0);
}

TEST_F(ProgramClosing, DraggingANodeLeavesItWhereItWas) {
  nodes_at({{60, 150}, {110, 150}, {160, 150}, {210, 150}});
  generate_path_frames(0);
  const float x = path_nodes[1].x, y = path_nodes[1].y;
  host_->pointer_script.push_back({140, 120, 0});  // the pointer moves off with the node
  const long after = run_until_closed([&] { map_click(110, 150); });
  EXPECT_LE(after, kFewPolls);
  EXPECT_EQ(path_nodes[1].x, x);
  EXPECT_EQ(path_nodes[1].y, y);
}

TEST_F(ProgramClosing, PickingARegionCornerGivesUp) {
  int32_t column = 0, row = 0;
  int32_t result = 0;
  const long after = run_until_closed([&] { result = pick_region_corner(&column, &row); });
  EXPECT_LE(after, kFewPolls);
  EXPECT_EQ(result, kEventRightButton);
}

TEST_F(ProgramClosing, GadgetLoopsEndWithNothingChosen) {
  ui_test::TestPanel t{300, 200};
  char list_label[] = "List", first[] = "First", second[] = "Second", field_text[16] = "42";
  MenuItem items[3] = {{1, 0, 201, first, 0, nullptr, 8, 538}, {1, 0, 202, second, 0, nullptr, 8, 538}, {}};
  using gadget_table::make;
  GadgetRecord gadgets[3] = {make(kGadgetDropDown, 0, 10, 10, 300, list_label, nullptr),
                             make(kGadgetInteger, 0, 150, 10, 301, nullptr, nullptr, 42, 6, 0, field_text, 16),
                             make(kGadgetHSlider, 0, 10, 150, 302, nullptr, nullptr, 0, 100, 1)};
  gadgets[0].extra.items = items;
  panel_set_gadgets(&t.panel, gadget_table::link(gadgets, 3));
  struct Case {
    const char* what;
    int32_t gadget;
    int32_t buttons_after_press;  // the left button still held (a drag), or released (a list or a field open)
  } cases[] = {{"a list open", 0, 0}, {"a field being edited", 1, 0}, {"a slider dragged", 2, kHostButtonLeft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t x = 0, y = 0;
    centre(t, gadgets[c.gadget], &x, &y);
    if (c.gadget == 2) x = t.panel.x0 + gadgets[2].x + 5;  // on the slider's thumb
    host_->pointer_script = {{x, y, kHostButtonLeft}, {x, y, c.buttons_after_press}};
    int32_t result = -1;
    const long after = run_until_closed([&] {
      int32_t ex = 0, ey = 0;
      result = panel_event(&t.panel, &ex, &ey);
      // A drag goes on at the next event until the button is up.
      for (int i = 0; i < 100 && hslider_drag; ++i) result = panel_event(&t.panel, &ex, &ey);
    });
    program_closing = 0;
    EXPECT_LE(after, kFewPolls);
    EXPECT_EQ(hslider_drag, nullptr);
    if (c.gadget == 0) {
      EXPECT_EQ(result, kEventDropDownNone);
    } else if (c.gadget == 1) {
      EXPECT_EQ(result, 0);  // the edit is given up: the field keeps its value
      EXPECT_EQ(gadgets[1].value, 42);
    }
    panel_input_reset();
  }
}

TEST_F(ProgramClosing, LongOperationsStopAtEveryPollAndNothingIsAsked) {
  program_closing = 1;
  // The request is not consumed by the poll that reports it: every later operation stops too.
  EXPECT_EQ(poll_user_abort(), -1);
  host_->advance(100);
  EXPECT_EQ(poll_user_abort(), -1);
  EXPECT_EQ(requester("Save the path first?", "  Yes ", "  No  "), 0);
  EXPECT_EQ(requester("Rendering stopped.", "  OK  ", nullptr), 1);
  int32_t value = 7;
  EXPECT_EQ(value_requester("Number of frames?", "OK", "Cancel", &value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(host_->messages.empty());
}

TEST_F(ProgramClosing, AScriptStopsBeforeItsNextLine) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "dalvenor_closing_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const fs::path script = fs::path(folder) / "save.scr", picture = fs::path(folder) / "saved.tga";
  std::ofstream(script) << "Dalve Script File\n\nImageSize 32 24\nSaveTarga " << picture.string() << "\n";
  program_closing = 1;
  EXPECT_EQ(run_script(script.string().c_str(), nullptr, 0), kScriptRunStopped);
  EXPECT_FALSE(fs::exists(picture));
  fs::remove_all(folder);
}

}  // namespace
