// The Path and Animation panels: path editing modes, vehicle choice, speed, frame and altitude read-outs,
// the frame slider, and the animation output buttons.
#include <initializer_list>
#include <cstdio>

#include "engine/core/command_ids.h"
#include "engine/flight/path_model.h"
#include "engine/core/settings.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/panel_rows.h"
#include "engine/panels/tool_panels.h"

// Builds the Path and Animation panels and refreshes their gadgets from the engine state. Each
// create function fills a static table, links it and hands it to tool_panel_setup with its init
// callback. That callback passes the matching sync function to tool_panel_draw. The sync functions
// return 1 at once while a panel has no gadgets. The path read-outs are shared text buffers that
// path_panel_sync rewrites, and the vehicle menu must be built before the drop-down refers to it.
PanelRecord path_panel{};
PanelRecord animation_panel{};
char path_frame_readout[32];
char path_altitude_readout[32];

namespace {
using namespace panel_rows;
// Both tables are exactly full, with 20 and 10 rows. The create functions do not check the index,
// so a new row needs a larger array first.
GadgetRecord path_gadgets[20];
GadgetRecord animation_gadgets[10];
char path_speed_text[16], rate_text[16];
// Seven vehicles and one empty entry. The menu lives in static storage because the drop-down keeps
// a pointer to it.
MenuItem vehicle_items[8];
// These buttons act as one group: path_panel_sync lights the one whose id equals the current click
// mode and turns the others off.
constexpr int32_t kPathModeButtons[8] = {kCmdCreatePath,    kCmdAddNode,         kCmdRemoveNode, kCmdEditNode,
                                         kCmdSetNodeTarget, kCmdUnsetNodeTarget, kCmdAddRoll,    kCmdRemoveRoll};

void build_vehicle_items() {
  struct Row {
    uint32_t id;
    const char* text;
    const char* tip;
  };
  const Row rows[7] = {{kCmdVehicleGlider, "Glider", "Use glider flight dynamics."},
                       {kCmdVehicleJet, "Jet", "Use jet flight dynamics."},
                       {kCmdVehicleCruiseMissile, "Cruise Missile", "Use cruise missle flight dynamics."},
                       {kCmdVehicleHelicopter, "Helicopter", "Use helicoptor flight dynamics."},
                       {kCmdVehicleDuneBuggy, "Dune Buggy", "Use dune buggy driving dynamics."},
                       {kCmdVehicleMotorcycle, "Motorcycle", "Use motor cycle riding dynamics."},
                       {kCmdVehicleCustom, "Custom", "Customize the vehicle dynamics."}};
  for (int32_t k = 0; k < 7; ++k) vehicle_items[k] = MenuItem{1, 0, rows[k].id, rows[k].text, 0, rows[k].tip, 8, 538};
  // The drop-down receives a bare pointer with no count, so this blank entry closes the list. A
  // new vehicle has to go before it.
  vehicle_items[7] = MenuItem{};
}

// The label has no fixed text and points at the buffer instead, which must be 32 bytes long.
// Rewriting the buffer changes what the next drawing shows.
GadgetRecord readout(int32_t y, char* buffer) {
  GadgetRecord g = gadget_table::make(kGadgetLabel, 0, 30, y, 0, nullptr, nullptr, 0, 0, 0, buffer, 32);
  return g;
}
}  // namespace

void path_panel_create() {
  build_vehicle_items();
  // Thirty spaces and a terminator, so the read-outs start blank at full width.
  std::snprintf(path_frame_readout, sizeof path_frame_readout, "%-30s", "");
  std::snprintf(path_altitude_readout, sizeof path_altitude_readout, "%-30s", "");
  GadgetRecord* g = path_gadgets;
  int32_t i = 0;
  g[i++] = button(0, 30, 12, kCmdCreatePath, "      Create a new path       ",
                  "Erase any existing nodes and start a new path.");
  // The drop-down itself has id 0; the commands come from the ids of its items. The items are
  // attached to the local record first, because the table stores a copy of it.
  GadgetRecord vehicles = gadget_table::make(kGadgetDropDown, 0, 30, 40, 0, " Vehicle type ", "Select a vehicle type.");
  vehicles.extra.items = vehicle_items;
  g[i++] = vehicles;
  g[i++] = button(0, 158, 40, kCmdClosedLoop, " Closed loop  ",
                  "Create a closed loop path (the last node is attached to the first).");
  g[i++] = label(30, 68, "Speed..................");
  g[i++] =
      int_field(222, 68, kCmdPathSpeed, 6, path_speed_text, "The average distance between frames -- in centimeters.");
  g[i++] = button(1, 30, 96, kCmdAddNode, "   Add node   ", "Add another node to the path.");
  g[i++] = button(1, 158, 96, kCmdRemoveNode, " Remove node  ", "Remove an individual node.");
  g[i++] = button(1, 30, 124, kCmdEditNode, "  Edit node   ", "Numerically specify a nodes properties.");
  g[i++] = button(1, 30, 152, kCmdSetNodeTarget, "  Set target  ", "Set a \"target\" (associated with a node).");
  g[i++] = button(1, 158, 152, kCmdUnsetNodeTarget, " Unset target ", "Remove a \"target\" (associated with a node).");
  g[i++] = button(1, 30, 180, kCmdAddRoll, "   Add roll   ", "Add a barrel roll (associated with a node).");
  g[i++] = button(1, 158, 180, kCmdRemoveRoll, " Remove roll  ", "Remove a barrel roll (associated with a node).");
  g[i++] = button(0, 158, 236, kCmdExportPath, " Export path  ", "Export the current path as a script (.SCR) file.");
  g[i++] = button(0, 30, 264, kCmdPreviewPath, "         Preview path         ",
                  "See a wire frame animation of the current path.");
  g[i++] = readout(296, path_altitude_readout);
  g[i++] = button(0, 14, 341, kCmdProfileZoomIn, "+", "Zoom in on the altitude display.");
  g[i++] = button(0, 14, 364, kCmdProfileZoomReset, "=", "Reset the altitude display zoom.");
  g[i++] = button(0, 14, 387, kCmdProfileZoomOut, "-", "Zoom out on the altitide display.");
  g[i++] = readout(436, path_frame_readout);
  // The range of 1 only holds until path_panel_sync puts in the number of frames.
  g[i++] = gadget_table::make(kGadgetHSlider, 0, 30, 460, kCmdPathPosition, nullptr, "Position along path.", 0, 216, 1);
  tool_panel_setup(path_panel, "Path", kPanelPath, path_panel_init, gadget_table::link(g, i));
}

void animation_panel_create() {
  GadgetRecord* g = animation_gadgets;
  int32_t i = 0;
  g[i++] = label(30, 40, "Animation speed........");
  g[i++] = int_field(222, 40, kCmdAnimationSpeed, 6, rate_text, "Playback frame rate for AVI and FLC creation.");
  struct Row {
    int32_t y, id;
    const char* text;
    const char* tip;
  };
  const Row rows[8] = {
      {96, kCmdCreateAvi, "          Create AVI          ",
       "Create an animation in Windows AVI format (direct color)."},
      {124, kCmdCreateFlc, "          Create FLC          ",
       "Create an animation in Autodesk FLC format (palettized color)."},
      {180, kCmdCreatePcxSeries, "      Create PCX series       ",
       "Create an animation as a series of 8bit PCX images."},
      {208, kCmdCreateBmpSeries, "      Create BMP series       ",
       "Create an animation as a series of 24bit BMP images."},
      {236, kCmdCreateJpegSeries, "      Create JPG series       ",
       "Create an animation as a series of 24bit JPG images."},
      {264, kCmdCreateTgaSeries, "      Create TGA series       ",
       "Create an animation as a series of 24bit TGA images."},
      {404, kCmdViewAvi, "          View AVI            ", "View an AVI animation."},
      {432, kCmdViewFlc, "          View FLC            ", "View a FLC animation."},
  };
  // All eight buttons share group 1 and the same x, so a new output format needs only a row here,
  // an id in the list in animation_panel_sync and room in the table.
  for (const Row& r : rows) g[i++] = button(1, 30, r.y, r.id, r.text, r.tip);
  tool_panel_setup(animation_panel, "Animation", kPanelAnimation, animation_panel_init, gadget_table::link(g, i));
}

int32_t path_panel_sync() {
  GadgetRecord* list = path_panel.gadgets;
  if (!list) return 1;
  // A reference, so the next line changes the setting itself: a mode of 0 is stored as
  // kCmdPathIdle. That id is not in kPathModeButtons, and an idle panel therefore shows no mode
  // button lit.
  int32_t& mode = render_settings.topo_click_mode;
  if (mode == 0) mode = kCmdPathIdle;
  for (const int32_t id : kPathModeButtons) set_state(list, id, mode == id);
  set_state(list, kCmdClosedLoop, get_closed_loop() != 0);
  // These buttons start an action and stand for no lasting state, so every sync puts them back to
  // off.
  for (const int32_t id : {kCmdPreviewPath, kCmdProfileZoomIn, kCmdProfileZoomReset, kCmdProfileZoomOut})
    set_state(list, id, false);
  const int32_t frames = get_frame_count();
  if (GadgetRecord* s = gadget_table::find(list, kCmdPathPosition)) {
    s->value = get_current_frame();
    // Kept at 1 or more even when the path has no frames: 0 frames give a range of 1, 240 frames
    // give 240.
    s->range = frames > 0 ? frames : 1;
  }
  set_value(list, kCmdPathSpeed, get_path_speed());
  char text[64];
  std::snprintf(text, sizeof text, "Frame %d of %d", get_current_frame(), frames);
  // The text is padded to 30 characters and cut at 31, which with the terminator just fits the
  // 32-byte buffer. "Frame 12 of 240" has 15 characters and gets 15 spaces, which cover a longer
  // text drawn there before.
  std::snprintf(path_frame_readout, sizeof path_frame_readout, "%-30.31s", text);
  const int32_t z = current_frame_altitude();
  // Z is the altitude of the current frame and H its height above the ground: an altitude of 1500
  // over ground at 1200 shows H = 300. H is negative when the frame lies below the ground.
  std::snprintf(text, sizeof text, " Z = %-8d   H = %d", z, z - current_frame_ground());
  std::snprintf(path_altitude_readout, sizeof path_altitude_readout, "%-30.31s", text);
  // The hook may be null, in which case the profile is left alone. It runs last, after the gadgets
  // and read-outs have their new values.
  if (altitude_profile_hook) altitude_profile_hook(get_current_frame());
  return 1;
}

int32_t animation_panel_sync() {
  GadgetRecord* list = animation_panel.gadgets;
  if (!list) return 1;
  // Only the frame rate is a setting here; the eight buttons are simply put back to off.
  set_value(list, kCmdAnimationSpeed, animation_state.frame_rate);
  for (const int32_t id : {kCmdCreateAvi, kCmdCreateFlc, kCmdCreatePcxSeries, kCmdCreateBmpSeries, kCmdCreateJpegSeries,
                           kCmdCreateTgaSeries, kCmdViewAvi, kCmdViewFlc})
    set_state(list, id, false);
  return 1;
}

int32_t path_panel_init(PanelRecord*) {
  // No background fill: the altitude profile area keeps what the path editor drew.
  return tool_panel_draw(path_panel, false, path_panel_sync);
}
// Unlike the Path panel this one passes true, as it has no separately drawn area to keep.
int32_t animation_panel_init(PanelRecord*) { return tool_panel_draw(animation_panel, true, animation_panel_sync); }
