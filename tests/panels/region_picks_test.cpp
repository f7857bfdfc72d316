// Map picks with scripted pointer input: the quarter corner, the bounding box, cancels, clamping, the rubber band
// on the map while the pick waits, and presses shorter than the pick's pause.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/command_ids.h"
#include "engine/landscape/resample.h"
#include "engine/commands/enlarge_command.h"
#include "engine/panels/region_picks.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/screen.h"
#include "tests/landscape/edit_fixture.h"
#include "tests/ui/ui_test_support.h"

namespace {

// A headless host whose pointer follows a script: every position read takes the next state.
class PointerScriptHost : public HeadlessHost {
 public:
  struct State {
    int32_t x, y, buttons;
  };
  std::deque<State> script;
  int32_t reads = 0;
  int32_t zoom_at_first_read = -1;
  // Reads after the script is used up; at the limit the user closes the windows, which ends any pick.
  int32_t reads_after_script = 0;
  void pointer_position(int32_t* x, int32_t* y) override {
    if (reads++ == 0) zoom_at_first_read = topo_zoom;
    if (!script.empty()) {
      pointer_x = script.front().x;
      pointer_y = script.front().y;
      buttons = script.front().buttons;
      script.pop_front();
    } else if (++reads_after_script == 1000) {
      close_all_canvases();
    }
    *x = pointer_x;
    *y = pointer_y;
  }
};

class RegionPicksTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    set_host(&pointer_);
    ui_test::fresh_screen();
    topo_panels_init();  // the map panel on the host's map canvas
    map_rubber_band = MapRubberBand{};
    render_settings.bbox_enabled = 0;
  }
  void TearDown() override {
    topo_panel = nullptr;
    click_latch = 0;
    set_host(&*host_);
    EditFixture::TearDown();
  }
  void move(int32_t x, int32_t y, int32_t buttons = 0) { pointer_.script.push_back({x, y, buttons}); }
  // A click as a person makes it: the button goes down and comes up again.
  void click(int32_t x, int32_t y, int32_t button = kHostButtonLeft) {
    move(x, y, 0);
    move(x, y, button);
    move(x, y, 0);
  }
  static uint8_t shown(int32_t x, int32_t y) {
    const Canvas* c = topo_canvas();
    return c->pixels[static_cast<size_t>(y) * c->width + x];
  }
  PointerScriptHost pointer_;
};

TEST_F(RegionPicksTest, CornerPickShowsTheWholeLandscapeFirstAndReturnsTheClickedSample) {
  topo_set_view(30, 200, 2);
  move(100, 200);
  move(120, 180);
  click(94, 216);  // map pixel (64, 64) from the bottom left: a quarter of the 64-cell landscape
  int32_t column = -1, row = -1;
  EXPECT_EQ(pick_region_corner(&column, &row), 1);
  EXPECT_EQ(pointer_.zoom_at_first_read, land_max_side / 16);
  EXPECT_EQ(column, 16);
  EXPECT_EQ(row, 16);
  EXPECT_GE(map_rubber_band.draws, 2);  // the band followed the pointer
  EXPECT_EQ(map_rubber_band.visible, 0);
  EXPECT_EQ(map_rubber_band.removals, 1);
  EXPECT_FALSE(pointer_.status_texts.empty());  // the position on the status line
}

TEST_F(RegionPicksTest, CornerPickBandIsHalfTheMapUpAndRight) {
  move(100, 200);
  move(100, 200, kHostButtonRight);
  int32_t column = 0, row = 0;
  map_rubber_band.visible = 0;
  EXPECT_EQ(pick_region_corner(&column, &row), 3);  // cancelled; the corner is written all the same
  EXPECT_EQ(column, 70 / 4);
  EXPECT_EQ(row, 80 / 4);
  EXPECT_EQ(map_rubber_band.removals, 1);
}

TEST_F(RegionPicksTest, AHeldButtonCountsOnlyWhenPressedAnew) {
  pointer_.buttons = kHostButtonLeft;  // still down from the click that started the command
  move(50, 250, kHostButtonLeft);
  click(60, 240);
  int32_t column = 0, row = 0;
  EXPECT_EQ(pick_region_corner(&column, &row), 1);
  EXPECT_EQ(column, 30 / 4);
  EXPECT_EQ(row, 40 / 4);
}

TEST_F(RegionPicksTest, BoundingBoxDraggedEitherWayGivesTheSameCorners) {
  topo_reset_view();
  click(200, 100);
  move(150, 150);
  click(80, 230);
  int32_t a[4] = {};
  EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), 1);
  click(80, 230);
  click(200, 100);
  int32_t b[4] = {};
  EXPECT_EQ(mark_bounding_box(&b[0], &b[1], &b[2], &b[3]), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]) << i;
  EXPECT_EQ(a[0], 50 / 4);
  EXPECT_EQ(a[1], 50 / 4);
  EXPECT_EQ(a[2], 170 / 4);
  EXPECT_EQ(a[3], 180 / 4);
  EXPECT_EQ(map_rubber_band.visible, 0);
  EXPECT_EQ(pointer_.status_texts.front().find("Mark bounding box:") != std::string::npos, true);
}

TEST_F(RegionPicksTest, BoundingBoxBeyondTheMapIsClampedToTheLandscape) {
  topo_reset_view();
  click(40, 270);
  click(600, -300);
  int32_t a[4] = {};
  EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), 1);
  EXPECT_EQ(a[0], 10 / 4);
  EXPECT_EQ(a[1], 10 / 4);
  EXPECT_EQ(a[2], land_width);
  EXPECT_EQ(a[3], land_height);
}

TEST_F(RegionPicksTest, CancelsAndAFirstClickOffTheMapKeepThePreviousBox) {
  render_settings.bbox_x0 = 1, render_settings.bbox_y0 = 2, render_settings.bbox_x1 = 3, render_settings.bbox_y1 = 4, render_settings.bbox_enabled = 1;
  click(100, 100, kHostButtonRight);
  EXPECT_EQ(mark_landscape_region(), -1);
  click(10, 100);  // left of the map
  EXPECT_EQ(mark_landscape_region(), -1);
  click(100, 100);
  click(120, 120, kHostButtonRight);  // the second point cancelled
  EXPECT_EQ(mark_landscape_region(), -1);
  EXPECT_EQ(map_rubber_band.visible, 0);
  EXPECT_EQ(render_settings.bbox_enabled, 1);
  EXPECT_EQ(render_settings.bbox_x0, 1);
  EXPECT_EQ(render_settings.bbox_y1, 4);
  topo_reset_view();
  click(30, 280);
  click(286, 24);
  EXPECT_EQ(mark_landscape_region(), 1);
  EXPECT_EQ(render_settings.bbox_x0, 0);
  EXPECT_EQ(render_settings.bbox_y0, 0);
  EXPECT_EQ(render_settings.bbox_x1, land_width);
  EXPECT_EQ(render_settings.bbox_y1, land_height);
}

TEST_F(RegionPicksTest, TheBoundingBoxPromptGoesWithThePick) {
  topo_reset_view();
  pointer_.on_show = [&] { pointer_.advance(100); };  // time passes as the user works: each text is drawn
  struct Case {
    const char* what;
    std::function<void()> input;
    int32_t result;
  };
  const Case cases[] = {
      {"marked", [&] { click(80, 80), click(200, 200); }, 1},
      {"cancelled", [&] { click(100, 100, kHostButtonRight); }, -1},
      {"first click off the map", [&] { click(10, 100); }, -1},
      {"second point cancelled", [&] { click(100, 100), click(120, 120, kHostButtonRight); }, -1},
  };
  for (const Case& c : cases) {
    pointer_.status_texts.clear();
    pointer_.advance(1000);
    for (int i = 0; i < 6; ++i) move(150, 150);  // the user takes a moment before acting
    c.input();
    int32_t a[4] = {};
    EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), c.result) << c.what;
    ASSERT_FALSE(pointer_.status_texts.empty()) << c.what;
    EXPECT_NE(pointer_.status_texts.front().find("Mark bounding box:"), std::string::npos) << c.what;
    // No prompt is left on the status line once the pick is over.
    EXPECT_EQ(pointer_.status_texts.back().find_first_not_of(' '), std::string::npos) << c.what;
    pointer_.script.clear();
  }
}

// The click that ends a pick is taken whole, however long its button is held: the pick ends with its release, which
// is never left for the map to take after the pick as the pointer's arrival (with the read-out of its position).
TEST_F(RegionPicksTest, APickEndsWithTheReleaseOfItsLastClick) {
  struct Case {
    const char* what;
    int32_t button;
    int32_t result;
  };
  const Case cases[] = {{"the box marked", kHostButtonLeft, 1}, {"the box given up", kHostButtonRight, -1}};
  pointer_.on_show = [&] { pointer_.advance(100); };  // time passes as the user works: each text is drawn
  for (const Case& c : cases) {
    topo_reset_view();
    pointer_.script.clear();
    click(80, 80);
    move(200, 200);
    for (int i = 0; i < 8; ++i) move(200, 200, c.button);  // the second corner held a while
    move(200, 200);                                        // and let go
    move(230, 230);                                        // the pointer moves on after the pick
    int32_t a[4] = {};
    EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), c.result) << c.what;
    EXPECT_EQ(pointer_.script.size(), 1u) << c.what << ": the pick did not end with the release";
    EXPECT_EQ(click_latch, 0) << c.what;
    EXPECT_EQ(pointer_.status_texts.back().find_first_not_of(' '), std::string::npos) << c.what;
  }
  // The corner pick too.
  pointer_.script.clear();
  move(100, 200);
  for (int i = 0; i < 8; ++i) move(100, 200, kHostButtonLeft);
  move(100, 200);
  move(230, 230);
  int32_t column = 0, row = 0;
  EXPECT_EQ(pick_region_corner(&column, &row), 1);
  EXPECT_EQ(pointer_.script.size(), 1u) << "the corner pick did not end with the release";
}

TEST_F(RegionPicksTest, TheBandIsOnTheMapWhileTheBoxWaitsAndGoesWithIt) {
  topo_reset_view();
  const uint8_t top = shown(140, 120), left = shown(100, 160), inside = shown(140, 160);
  click(100, 200);
  for (int i = 0; i < 5; ++i) move(180, 120);
  click(180, 120);
  int32_t shows_with_band = 0;
  pointer_.on_show = [&] {
    // The top and left edges of the band from (100, 200) to (180, 120) are inverted; the map inside is not.
    if (shown(140, 120) == (top ^ 0xFF) && shown(100, 160) == (left ^ 0xFF) && shown(140, 160) == inside)
      ++shows_with_band;
  };
  int32_t a[4] = {};
  EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), 1);
  EXPECT_GE(shows_with_band, 3);
  EXPECT_EQ(shown(140, 120), top);  // the map is as it was
  EXPECT_EQ(shown(100, 160), left);
  EXPECT_EQ(pointer_.dispatch_calls, pointer_.canvas_shows);  // every pause took the pending messages
}

TEST_F(RegionPicksTest, APressShorterThanThePauseIsTaken) {
  topo_set_view(30, 200, 2);
  move(94, 216);  // the pointer rests here; the live button state never shows the press
  pointer_.quick_clicks_at_dispatch = {3};
  int32_t column = -1, row = -1;
  EXPECT_EQ(pick_region_corner(&column, &row), 1);
  EXPECT_EQ(column, 16);
  EXPECT_EQ(row, 16);
  // Both clicks of the bounding box as quick taps: the pointer rests at (100, 200), then at (140, 160).
  topo_reset_view();
  for (int i = 0; i < 10; ++i) move(100, 200);
  move(140, 160);
  pointer_.dispatch_calls = 0;
  pointer_.quick_clicks_at_dispatch = {3, 12};
  int32_t a[4] = {};
  EXPECT_EQ(mark_bounding_box(&a[0], &a[1], &a[2], &a[3]), 1);
  EXPECT_EQ(a[0], 70 / 4);
  EXPECT_EQ(a[1], 80 / 4);
  EXPECT_EQ(a[2], 110 / 4);
  EXPECT_EQ(a[3], 120 / 4);
}

TEST_F(RegionPicksTest, EscLeavesEveryPick) {
  pointer_.keys = {kKeyEsc};
  user_abort = 1;  // the key also asks a running operation to stop; the pick answers it
  int32_t column = 0, row = 0;
  EXPECT_EQ(pick_region_corner(&column, &row), 3);
  EXPECT_EQ(user_abort, 0);  // no later operation is stopped by it
  pointer_.keys = {kKeyEsc};
  EXPECT_EQ(mark_landscape_region(), -1);
  click(100, 100);  // the second point is waited for
  pointer_.keys = {0, 0, kKeyEsc};
  EXPECT_EQ(mark_landscape_region(), -1);
  EXPECT_EQ(map_rubber_band.visible, 0);
}

// "Mark Region:" stays on the status line until the pointer moves, however long the map takes to be redrawn before
// the pick's first look at the pointer (a slow machine: each clock read here is 100 ms on); then the position shows.
TEST_F(RegionPicksTest, TheRegionPromptStaysUntilThePointerMoves) {
  hills();
  pointer_.tick_step = 100;
  for (int32_t k = 0; k < 5; ++k) move(500, 100);  // off the map, still
  move(120, 180);
  click(30 + 200, 280 - 8);
  pointer_.yes_no_answers = {0};
  pointer_.status_texts.clear();
  EXPECT_EQ(enlarge_section_command(kCmdEnlargeSection), 1);
  // The pointer stands still where the pick first finds it, then is at two other places: only those two are shown,
  // after the prompt.
  ASSERT_FALSE(pointer_.status_texts.empty());
  EXPECT_NE(pointer_.status_texts.front().find("Mark Region:"), std::string::npos) << pointer_.status_texts.front();
  int32_t positions = 0;
  for (const std::string& t : pointer_.status_texts) positions += t.find("X=") != std::string::npos;
  EXPECT_EQ(positions, 2);
}

TEST_F(RegionPicksTest, EnlargeSectionFromAPickedCornerInTheEastHalf) {
  hills();
  const auto old = elevations();
  click(30 + 200, 280 - 8);  // column 50 (east half), row 2
  pointer_.yes_no_answers = {0};  // Duplicate
  EXPECT_EQ(enlarge_section_command(kCmdEnlargeSection), 1);
  EXPECT_EQ(pointer_.messages.back().text, "Choose fill type:");
  // Both answers enlarge: the question's window cannot be closed, only answered.
  EXPECT_FALSE(pointer_.messages.back().closable);
  EXPECT_EQ(grid_spacing_x, 15.0f);
  EXPECT_EQ(E(0, 0), old[static_cast<size_t>(2) * 66 + 31]);  // clamped to column 31
  EXPECT_EQ(E(1, 1), old[static_cast<size_t>(2) * 66 + 31]);
}

}  // namespace
