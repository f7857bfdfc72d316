// The value box's number, panel activation, pop-up placement and titles, windows kept on a small screen, the
// panels' cascade and the render window's first place.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/command_ids.h"
#include "frontend/logic/desktop_rules.h"

// The value box takes a whole number and nothing else: text that is not one is refused rather than read as
// the number its first digits make, or as 0.
TEST(DesktopRules, ValueTextIsAWholeNumberOrRefused) {
  const struct {
    const char* text;
    bool taken;
    int32_t value;
  } cases[] = {{"-5", true, -5},
               {"  +42", true, 42},
               {"40 ", true, 40},
               {"007", true, 7},
               {"2147483647", true, INT32_MAX},
               {"-2147483648", true, INT32_MIN},
               {"12abc", false, 0},
               {"", false, 0},
               {"   ", false, 0},
               {"abc", false, 0},
               {"\t-7 8", false, 0},
               {"-", false, 0},
               {"4.5", false, 0},
               {"2147483648", false, 0},
               {"-2147483649", false, 0},
               {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    int32_t value = 1234;
    EXPECT_EQ(parse_value_text(c.text, &value), c.taken) << '"' << c.text << '"';
    EXPECT_EQ(value, c.taken ? c.value : 1234) << '"' << c.text << '"';
  }
  int32_t value = 1234;
  EXPECT_FALSE(parse_value_text(nullptr, &value));
  EXPECT_EQ(value, 1234);
}

TEST(DesktopRules, PanelActivationCommands) {
  const uint32_t expected[18] = {0,
                                 0,
                                 0,
                                 0,
                                 kCmdPanelCamera,
                                 kCmdPanelLight,
                                 kCmdPanelSky,
                                 kCmdPanelTerrain,
                                 kCmdPanelWater,
                                 kCmdPanelTree,
                                 kCmdPanelTexture,
                                 kCmdPanelManipulation,
                                 kCmdPanelCreation,
                                 kCmdPanelPlacement,
                                 kCmdPanelImage,
                                 kCmdPanelVrControl,
                                 kCmdPanelPath,
                                 kCmdPanelAnimation};
  for (int32_t type = 0; type < 18; ++type) EXPECT_EQ(panel_activation_command(type), expected[type]) << type;
  EXPECT_EQ(panel_activation_command(-1), 0u);
  EXPECT_EQ(panel_activation_command(18), 0u);
}

TEST(DesktopRules, PopupCentredOverTheArea) {
  const WindowRect r = centred_popup({100, 50, 825, 660}, 301, 201);
  EXPECT_EQ(r.x, 100 + 412 - 150);
  EXPECT_EQ(r.y, 50 + 330 - 100);
  EXPECT_EQ(r.width, 301);
  EXPECT_EQ(r.height, 201);
}

TEST(DesktopRules, WindowsKeptOnTheScreen) {
  const WindowRect screen{0, 0, 800, 600};
  const struct {
    WindowRect in, out;
  } cases[] = {
      {{10, 10, 300, 200}, {10, 10, 300, 200}},     // already on the screen
      {{640, 25, 234, 707}, {566, 0, 234, 600}},    // too tall and beyond the right edge
      {{-50, -20, 100, 100}, {0, 0, 100, 100}},     // above and left of the screen
      {{0, 0, 825, 715}, {0, 0, 800, 600}},         // larger than the screen
      {{700, 550, 300, 200}, {500, 400, 300, 200}}, // beyond the bottom right corner
  };
  for (const auto& c : cases) {
    const WindowRect r = keep_on_screen(c.in, screen);
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.width, c.out.width);
    EXPECT_EQ(r.height, c.out.height);
  }
  const WindowRect offset = keep_on_screen({0, 0, 100, 100}, {1280, 0, 1024, 768});  // a second monitor
  EXPECT_EQ(offset.x, 1280);
}

TEST(DesktopRules, PanelsOpenInACascadeOfFreePlaces) {
  const WindowRect screen{0, 0, 1280, 1024};
  const WindowPoint first{340, 25};
  // No panel shown: the first place. Each shown panel takes its place; a panel moved away frees its place.
  EXPECT_EQ(cascade_place(first, 24, 300, 500, nullptr, 0, screen).y, 25);
  const WindowPoint two[] = {{340, 25}, {340, 49}};
  WindowPoint p = cascade_place(first, 24, 300, 500, two, 2, screen);
  EXPECT_EQ(p.x, 340);
  EXPECT_EQ(p.y, 73);
  const WindowPoint gap[] = {{340, 25}, {900, 49}, {341, 74}};  // within half a step still counts as taken
  p = cascade_place(first, 24, 300, 500, gap, 3, screen);
  EXPECT_EQ(p.y, 49);
  // Where the next place would leave the screen's bottom, a new column begins a step to the right.
  const WindowRect small{0, 0, 800, 600};
  const WindowPoint column[] = {{340, 25}, {340, 49}, {340, 73}, {340, 97}};
  p = cascade_place(first, 24, 300, 500, column, 4, small);
  EXPECT_EQ(p.x, 364);
  EXPECT_EQ(p.y, 25);
  // Every place taken: the first place again.
  WindowPoint all[14];
  for (int32_t i = 0; i < 14; ++i) all[i] = {340, 25 + 24 * i};
  p = cascade_place(first, 24, 300, 500, all, 14, screen);
  EXPECT_EQ(p.x, 340);
  EXPECT_EQ(p.y, 25);
}

TEST(DesktopRules, RenderWindowLeavesTheMenuBarAndTheToolsFree) {
  const WindowRect client{0, 25, 825, 665};  // the main frame's client area, under its menu bar
  // The tool bar spans 640..874 when shown; hidden, the main frame's right edge is the programs' right edge.
  const struct {
    WindowRect screen;
    int32_t tool_left, right_edge, width, height;
    WindowPoint place;
  } cases[] = {
      {{0, 0, 1920, 1080}, 640, 874, 800, 625, {874, 25}},      // room beside the tool bar
      {{0, 0, 1280, 1024}, 640, 874, 640, 505, {0, 75}},        // no room: left of the tools, below the menu bar
      {{0, 0, 1280, 1024}, 640, 874, 800, 625, {0, 75}},        // wider than the room left of the tools
      {{0, 0, 1280, 1024}, 640, 874, 500, 400, {50, 75}},       // clear of the tools where it is
      {{0, 0, 1280, 1024}, INT32_MAX, 825, 640, 505, {50, 75}}, // no tool bar shown
      {{0, 0, 800, 600}, 640, 874, 800, 625, {0, 0}},           // larger than the screen: kept on it
  };
  for (const auto& c : cases) {
    const WindowPoint p = render_window_place(client, c.tool_left, c.right_edge, c.width, c.height, c.screen);
    EXPECT_EQ(p.x, c.place.x) << c.screen.width;
    EXPECT_EQ(p.y, c.place.y) << c.screen.width;
  }
}

TEST(DesktopRules, PopupTitlesAreThePanelsOwn) {
  const struct {
    const char* name;
    int32_t id;
    const char* title;
  } cases[] = {
      {"getvect", 11, "Select light source"}, {"getvect", 9, "Set moon position"}, {"getvect", 10, "Set sun position"},
      {"getvect", 12, "Select wave source"},  {"getvect", 13, "Select stacking direction"},
      {"treeset", 9, "Tree Control Panel"},   {"setsize", 0, "Landscape Size Panel"},
      {"custom", kCmdVehicleCustom, "Vehicle characteristics"}, {"editnode", kCmdEditNode, "Manual Node Editor"},
      {"Colors", 0, "Colors"},                {"About", 0, "About"},
  };
  for (const auto& c : cases) EXPECT_STREQ(popup_window_title(c.name, c.id), c.title) << c.name;
  EXPECT_STREQ(popup_window_title(nullptr, 0), "");
}
