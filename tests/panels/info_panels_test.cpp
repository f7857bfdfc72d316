// The About, landscape information, image statistics and Display pop-ups: their texts after a render and after
// loading a landscape, their fields and buttons, and one copy of each at a time.
#include "engine/core/command_ids.h"
#include "engine/panels/info_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/landscape_names.h"
#include "engine/files/targa.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/panels/gadget_table.h"
#include "engine/ui/panel_ops.h"
#include "tests/files/image_test_support.h"
#include "tests/render/terrain_render_fixture.h"
#include "tests/ui/canvas_png.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Opens the information pop-ups on a headless parent panel and checks their texts, their gadgets
// and what they change in the global settings. A show function puts the new record in its slot of
// info_panels_state and disables the parent; closing through the event callback clears the slot
// but leaves the record allocated. The tests therefore keep the record pointer and pass it to
// destroy(), which plays the front end's part. Keys and clicks are queued on the host and consumed
// when the event callback runs, so queueing has to come before the call.
class InfoPanels : public TerrainRenderTest {
 protected:
  void SetUp() override {
    TerrainRenderTest::SetUp();
    ui_test::fresh_screen();
  }
  // The loop ends because panel_free unlinks the record from its parent, which moves the next
  // sibling up to child. It runs before the base teardown, so a test that stopped at a failed
  // assertion leaves no pop-up behind.
  void TearDown() override {
    while (parent.panel.child) panel_free(parent.panel.child);  // what the front end frees with the windows
    TerrainRenderTest::TearDown();
  }
  ui_test::TestPanel parent{300, 500};
  // Takes any of the text functions that fill a caller's buffer. The result is read up to its
  // terminator, so f has to terminate the string within the 128 bytes it is told about.
  static std::string text(void (*f)(char*, int32_t)) {
    char out[128];
    f(out, sizeof out);
    return out;
  }
  // which selects the line: 0 the rendered image size, 1 the polygon count, 2 the render time in
  // seconds, 3 the size and depth of the loaded image.
  static std::string stats(int32_t which) {
    char out[128];
    image_stats_text(which, out, sizeof out);
    return out;
  }
  // What the front end does when a pop-up's window is destroyed: the opener enabled, the record freed.
  static void destroy(PanelRecord* p) {
    // The parent is read from the record, so this has to come before the record is freed.
    panel_enable(p->parent);
    panel_free(p);
  }
  static Canvas& canvas_of(PanelRecord* p) { return *static_cast<Canvas*>(p->canvas); }
  // Returns a reference without checking the lookup, so the id must exist in the panel's gadget
  // list.
  static GadgetRecord& g(PanelRecord* p, int32_t id) { return *gadget_table::find(p->gadgets, id); }
  // A key press handled by the pop-up's event callback.
  void key(PanelRecord* p, void (*event)(PanelRecord*), int32_t code) {
    host->keys.push_back(code);
    event(p);
  }
};

TEST_F(InfoPanels, StatisticsBeforeAndAfterARender) {
  // With nothing rendered or loaded the lines still show zeros rather than blanks.
  EXPECT_EQ(stats(1), "0");
  EXPECT_EQ(stats(2), "0.0");
  EXPECT_EQ(stats(3), "0 x 0 x 0");
  image(64, 48);
  startup_scene();
  // Without a moving clock the start and end times would be equal and the time line could not be
  // told from its initial "0.0".
  host->tick_step = 7;  // every clock read moves the clock on
  // Zeroed so that the count above 0 expected below has to come from this render.
  polygon_count = 0;
  ASSERT_EQ(render_frame(0, 1), 1);
  EXPECT_EQ(stats(0), "64 x 48");
  EXPECT_EQ(stats(1), std::to_string(polygon_count));
  EXPECT_GT(polygon_count, 0);
  char expect[32];
  // The times are in milliseconds; the line shows seconds with one decimal.
  std::snprintf(expect, sizeof expect, "%0.1lf", (render_end_ms - render_start_ms) / 1000.0);
  EXPECT_EQ(stats(2), expect);
  // A fixed pair of times pins the rounding: 13345 - 1000 = 12345 ms, which is 12.345 s and prints
  // as "12.3".
  render_start_ms = 1000;
  render_end_ms = 13345;
  EXPECT_EQ(stats(2), "12.3");
  // The globals are set directly, since the text depends on them and not on a real file being
  // read.
  loaded_image_width = 640, loaded_image_height = 480, loaded_image_bits = 24;
  EXPECT_EQ(stats(3), "640 x 480 x 24");

  ASSERT_EQ(show_image_stats_panel(&parent.panel), 1);
  PanelRecord* p = info_panels_state.image_stats.panel;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->name), "About Image");
  EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(372, 422));
  EXPECT_TRUE(write_canvas_png(canvas_of(p), artifacts_folder() + "/image_stats_panel.png"));
  // Only one copy: a second opening leaves the first alone.
  ASSERT_EQ(show_image_stats_panel(&parent.panel), 1);
  EXPECT_EQ(info_panels_state.image_stats.panel, p);
  // A second copy would have been linked in front of the first and shown up as a sibling.
  EXPECT_EQ(p->sibling, nullptr);
  EXPECT_EQ(parent.panel.disabled, 1);  // the opener waits
  key(p, image_stats_panel_event, kKeyEnter);
  // The slot is empty as soon as the callback returns, while p stays valid until destroy() frees
  // it.
  EXPECT_EQ(info_panels_state.image_stats.panel, nullptr);
  destroy(p);
  EXPECT_EQ(parent.panel.disabled, 0);
}

// Here the record is freed without the event callback ever running, so the pop-up's own closing
// code gets no chance to clear its slot. The next opening must still notice that the old record is
// gone; trusting the stale pointer would make it refuse to open or touch freed memory.
TEST_F(InfoPanels, AWindowClosedByItsCloseBoxLeavesNoDanglingRecord) {
  struct Case {
    const char* what;
    int32_t (*show)(PanelRecord*);
    // Points at the slot itself, not at its record, so the loop sees the new pointer after each
    // opening.
    PopupSlot* slot;
  };
  const Case cases[] = {{"about", show_about_panel, &info_panels_state.about},
                        {"landscape", show_landscape_info_panel, &info_panels_state.landscape_info},
                        {"statistics", show_image_stats_panel, &info_panels_state.image_stats},
                        {"display", show_display_panel, &info_panels_state.display}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.show(&parent.panel), 1);
    PanelRecord* first = c.slot->panel;
    ASSERT_NE(first, nullptr) << c.what;
    destroy(first);  // the user closed the window: the front end frees the record
    // Another pop-up may now take the freed record's place on the stack; the next opening makes a new one.
    ASSERT_EQ(c.show(&parent.panel), 1);
    // The new pointer is not compared with first: the allocator may hand out the same address
    // again, so a difference would prove nothing.
    ASSERT_NE(c.slot->panel, nullptr) << c.what;
    EXPECT_EQ(parent.panel.child, c.slot->panel) << c.what;
    EXPECT_EQ(c.slot->panel->sibling, nullptr) << c.what;
    EXPECT_EQ(parent.panel.disabled, 1) << c.what;
    destroy(c.slot->panel);
    // The disable count is back at 0 after two openings and two closings, so each opening disabled
    // the parent exactly once.
    EXPECT_EQ(parent.panel.disabled, 0) << c.what;
  }
}

TEST_F(InfoPanels, LandscapeTextsAfterLoadingAFile) {
  imgtest::TempDir dir;
  // The saved size, name and description differ from the values set after the save, so the checks
  // below can pass through loading alone.
  ASSERT_EQ(set_landscape_size(66, 34), 1);
  std::snprintf(landscape_name, sizeof landscape_name, "%s", "Test hills");
  std::snprintf(landscape_description, sizeof landscape_description, "%s", "Made by the info panel test");
  // The folder and file name alone take 48 characters, so the full path is longer than the 44 that
  // the panel shows, wherever the temporary folder lies.
  const std::string path = dir.file("a_rather_long_folder_name_for_the_test/hills.d4s");
  // The folder has to exist before the file is saved into it.
  std::filesystem::create_directories(dir.file("a_rather_long_folder_name_for_the_test"));
  ASSERT_EQ(save_dl4_file(path.c_str(), 0, 1, 0, 1, 1, 1, 1, 1), 1);
  ASSERT_EQ(set_landscape_size(258, 258), 1);
  std::snprintf(landscape_name, sizeof landscape_name, "%s", "Other");
  // Queued as the answer to the file dialog that load_landscape_dialog opens.
  host->file_choices.push_back(path);
  ASSERT_GE(load_landscape_dialog(), 1);
  EXPECT_EQ(std::string(landscape_name), "Test hills");
  // The panel keeps the first 44 characters of the path and drops the end.
  EXPECT_EQ(text(landscape_info_file_text), std::string(landscape_path).substr(0, 44));
  EXPECT_EQ(text(landscape_info_file_text).size(), std::min<size_t>(44, std::strlen(landscape_path)));
  EXPECT_GT(std::strlen(landscape_path), 44u);
  char expect[64];
  // The size is the number of grid steps times the spacing, worked out separately for each axis
  // and printed without decimals.
  std::snprintf(expect, sizeof expect, "%0.0lf x %0.0lf meters", static_cast<double>(land_width) * grid_spacing_x,
                static_cast<double>(land_height) * grid_spacing_y);
  EXPECT_EQ(text(landscape_info_size_text), expect);

  // Set before opening, because the origin fields are filled from the view when the panel is
  // shown.
  landscape_view.origin_x = 500000;
  landscape_view.origin_y = 4100000;
  ASSERT_EQ(show_landscape_info_panel(&parent.panel), 1);
  PanelRecord* p = info_panels_state.landscape_info.panel;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g(p, kInfoUtmXField).value, 500000);
  EXPECT_EQ(g(p, kInfoUtmYField).value, 4100000);
  // This compares pointers, not characters: the field edits the global buffer itself, which is why
  // a changed name survives Esc while the origin, held as a copy in the gadget, does not.
  EXPECT_EQ(g(p, kInfoNameField).text, landscape_name);
  EXPECT_EQ(g(p, kInfoCommentField).text, landscape_description);
  EXPECT_TRUE(write_canvas_png(canvas_of(p), artifacts_folder() + "/landscape_info_panel.png"));
  // Editing the origin and closing with Esc keeps the old origin; the name is edited in place and stays.
  g(p, kInfoUtmXField).value = 1;
  std::snprintf(landscape_name, sizeof landscape_name, "%s", "Renamed");
  key(p, landscape_info_panel_event, kKeyEsc);
  EXPECT_EQ(info_panels_state.landscape_info.panel, nullptr);
  EXPECT_EQ(landscape_view.origin_x, 500000);
  EXPECT_EQ(std::string(landscape_name), "Renamed");
  // "  OK  " takes the fields.
  destroy(p);
  ASSERT_EQ(show_landscape_info_panel(&parent.panel), 1);
  p = info_panels_state.landscape_info.panel;
  // The values are put straight into the gadgets, without typing; the view takes them when the OK
  // click is handled.
  g(p, kInfoUtmXField).value = 123;
  g(p, kInfoUtmYField).value = 456;
  ui_test::click_gadget(*host, *p, g(p, kCmdOk));
  landscape_info_panel_event(p);
  EXPECT_EQ(info_panels_state.landscape_info.panel, nullptr);
  EXPECT_EQ(landscape_view.origin_x, 123);
  EXPECT_EQ(landscape_view.origin_y, 456);
}

TEST_F(InfoPanels, AboutOpensOnceAndClosesOnItsKeys) {
  // A key of 0 means that the case closes the panel with the pointer, using buttons instead.
  struct Case {
    int32_t key;
    int32_t buttons;
  };
  const Case cases[] = {{kKeyEsc, 0}, {kKeyEnter, 0}, {0, kHostButtonRight}};
  for (const Case& c : cases) {
    ASSERT_EQ(show_about_panel(&parent.panel), 1);
    PanelRecord* p = info_panels_state.about.panel;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->name), "About");
    EXPECT_EQ(show_about_panel(&parent.panel), 1);
    EXPECT_EQ(parent.panel.child, p);
    EXPECT_EQ(p->sibling, nullptr);
    if (c.key == kKeyEsc) {
      EXPECT_TRUE(write_canvas_png(canvas_of(p), artifacts_folder() + "/about_panel.png"));
    }
    if (c.key) {
      host->keys.push_back(c.key);
    } else {
      // A press needs a matching release: the script gives one sample with the button down and one
      // with it up at the same spot.
      host->pointer_script.push_back({5, 5, c.buttons});
      host->pointer_script.push_back({5, 5, 0});
    }
    about_panel_event(p);
    EXPECT_EQ(info_panels_state.about.panel, nullptr) << c.key;
    destroy(p);
  }
}

TEST_F(InfoPanels, DisplayPanelModesAndInterval) {
  struct Case {
    int32_t view_mode;
    int32_t drawn, periodic;
  };
  // Modes 1 and 2 each light one button; modes 0 and 3 light neither.
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}};
  for (const Case& c : cases) {
    render_settings.view_mode = c.view_mode;
    render_settings.redraw_interval = 9;
    ASSERT_EQ(show_display_panel(&parent.panel), 1);
    PanelRecord* p = info_panels_state.display.panel;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g(p, kDisplayDrawn).state, c.drawn) << c.view_mode;
    EXPECT_EQ(g(p, kDisplayPeriodic).state, c.periodic) << c.view_mode;
    EXPECT_EQ(g(p, kDisplayInterval).value, 9);
    if (c.view_mode == 2) {
      EXPECT_TRUE(write_canvas_png(canvas_of(p), artifacts_folder() + "/display_panel.png"));
    }
    // A typed interval of 0 becomes 1 and selects periodic redrawing.
    g(p, kDisplayInterval).value = 0;
    // The handler is called with the gadget's id directly, as if the edit of the field had just
    // been accepted.
    display_panel_handle(p, kDisplayInterval);
    EXPECT_EQ(render_settings.redraw_interval, 1);
    EXPECT_EQ(g(p, kDisplayInterval).value, 1);
    EXPECT_EQ(render_settings.view_mode, 2);
    EXPECT_EQ(g(p, kDisplayPeriodic).state, kGadgetOn);
    EXPECT_EQ(g(p, kDisplayDrawn).state, kGadgetOff);
    // The two mode buttons exclude each other: choosing this one sets mode 1 and must switch
    // periodic off, undoing the mode 2 that the typed interval selected.
    ui_test::click_gadget(*host, *p, g(p, kDisplayDrawn));
    display_panel_event(p);
    EXPECT_EQ(render_settings.view_mode, 1);
    EXPECT_EQ(g(p, kDisplayPeriodic).state, kGadgetOff);
    // Closing without frame buffers says so.
    const size_t before = host->messages.size();
    // The slot is cleared even though a message is shown, so the missing buffers do not keep the
    // panel open.
    display_panel_handle(p, kCmdOk);
    EXPECT_EQ(info_panels_state.display.panel, nullptr);
    ASSERT_EQ(host->messages.size(), before + 1);
    EXPECT_EQ(host->messages.back().text, "vidmem8=0  vidmem24=0");
    EXPECT_EQ(host->messages.back().button1, "  OK  ");
    destroy(p);
  }
  // With both frame buffers the panel closes quietly.
  image(32, 24);
  ASSERT_EQ(show_display_panel(&parent.panel), 1);
  const size_t before = host->messages.size();
  PanelRecord* p = info_panels_state.display.panel;
  // A key reaches the handler as kKeyEventBase plus the key code, which keeps it apart from gadget
  // ids.
  display_panel_handle(p, kKeyEventBase + kKeyEsc);
  EXPECT_EQ(host->messages.size(), before);
  destroy(p);
}

}  // namespace
