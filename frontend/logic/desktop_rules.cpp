// The desktop windows' toolkit-free rules.
#include "engine/core/command_ids.h"
#include "frontend/logic/desktop_rules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/panels/direction_picker.h"

// Blanks, one optional sign, at least one digit and blanks again must use up the whole text. The
// number is built in 64 bits so that the range can be tested before narrowing, and a null value
// pointer only checks the text.
bool parse_value_text(const char* text, int32_t* value) {
  if (!text) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  const char* p = text;
  while (blank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Stops one past INT32_MAX, because 2147483648 is still good after a minus sign. Testing at
    // each digit also keeps a long run of digits from overflowing v.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  while (blank(*p)) ++p;
  if (*p) return false;
  if (negative) v = -v;
  // Refuses "2147483648" without a minus; "-2147483648" has been negated by now and passes.
  if (v > INT32_MAX) return false;
  if (value) *value = static_cast<int32_t>(v);
  return true;
}

uint32_t panel_activation_command(int32_t panel_type) {
  static const uint32_t kCommands[14] = {kCmdPanelCamera,   kCmdPanelLight,     kCmdPanelSky,     kCmdPanelTerrain,
                                         kCmdPanelWater,    kCmdPanelTree,      kCmdPanelTexture, kCmdPanelManipulation,
                                         kCmdPanelCreation, kCmdPanelPlacement, kCmdPanelImage,   kCmdPanelVrControl,
                                         kCmdPanelPath,     kCmdPanelAnimation};
  if (panel_type < 4 || panel_type > 17) return 0;
  // The table is in panel type order, so type 4 takes entry 0 and type 17 entry 13.
  return kCommands[panel_type - 4];
}

WindowRect centred_popup(const WindowRect& area, int32_t width, int32_t height) {
  return {area.x + area.width / 2 - width / 2, area.y + area.height / 2 - height / 2, width, height};
}

WindowRect keep_on_screen(const WindowRect& window, const WindowRect& screen) {
  WindowRect r = window;
  if (r.width > screen.width) r.width = screen.width;
  if (r.height > screen.height) r.height = screen.height;
  if (r.x + r.width > screen.x + screen.width) r.x = screen.x + screen.width - r.width;
  if (r.y + r.height > screen.y + screen.height) r.y = screen.y + screen.height - r.height;
  // The left and top edges are tested last, after the size has been cut to fit. On a screen from 0
  // to 1024, a window 300 wide at x 900 moves to 724.
  if (r.x < screen.x) r.x = screen.x;
  if (r.y < screen.y) r.y = screen.y;
  return r;
}

WindowPoint cascade_place(const WindowPoint& first, int32_t step, int32_t width, int32_t height,
                          const WindowPoint* taken, int32_t taken_count, const WindowRect& screen) {
  constexpr int32_t kPlaces = 14;  // one place for each control panel
  // A smaller step would make step / 2 zero, and a step of zero would test the same place each
  // time.
  if (step < 2) step = 2;
  const int32_t bottom = screen.y + screen.height;
  WindowPoint place = first;
  for (int32_t k = 0; k < kPlaces; ++k) {
    bool free = true;
    for (int32_t i = 0; i < taken_count && free; ++i)
      free = std::abs(taken[i].x - place.x) > step / 2 || std::abs(taken[i].y - place.y) > step / 2;
    if (free) return place;
    place.y += step;
    // The second place of a column is kept even if it passes the bottom. With first.y 100, step
    // 30, height 600 and bottom 720, places 100 and 130 are tried, then 160 starts the next
    // column.
    if (place.y + height > bottom && place.y > first.y + step) place = {place.x + step, first.y};
    if (place.x + width > screen.x + screen.width) break;
  }
  return first;
}

WindowPoint render_window_place(const WindowRect& main_client, int32_t tool_left, int32_t right_edge, int32_t width,
                                int32_t height, const WindowRect& screen) {
  constexpr int32_t kInset = 50;
  WindowRect r{main_client.x + kInset, main_client.y + kInset, width, height};
  // With tool_left 800, a window 640 wide that would start at 250 moves to 160.
  if (r.x + width > tool_left && r.x < right_edge) r.x = std::max(screen.x, tool_left - width);
  // Room on the right overrides the inset place and the move left.
  if (right_edge + width <= screen.x + screen.width) r = {right_edge, main_client.y, width, height};
  r = keep_on_screen(r, screen);
  return {r.x, r.y};
}

const char* popup_window_title(const char* name, int32_t id) {
  if (!name) return "";
  static const struct {
    const char* name;
    const char* title;
  } kTitles[] = {
      {"treeset", "Tree Control Panel"},
      {"setsize", "Landscape Size Panel"},
      {"custom", "Vehicle characteristics"},
      {"editnode", "Manual Node Editor"},
  };
  // The direction picker comes before the table because its title depends on id, which the other
  // names ignore.
  if (std::strcmp(name, "getvect") == 0) {
    switch (id) {
      case kGetvectMoon: return "Set moon position";
      case kGetvectSun: return "Set sun position";
      case kGetvectLight: return "Select light source";
      case kGetvectWave: return "Select wave source";
      case kGetvectStrata: return "Select stacking direction";
      default: return "Select direction";
    }
  }
  for (const auto& t : kTitles)
    if (std::strcmp(name, t.name) == 0) return t.title;
  // An unlisted name is returned as the caller's own pointer, so it lasts only as long as the
  // caller's text.
  return name;
}
