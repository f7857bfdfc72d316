// Path and animation commands: the Path panel's tools and buttons, the camera path script ids and the
// Animation panel's outputs and viewers; and the map clicks of the path tools.
#include <cstdio>

#include "engine/core/command_ids.h"
#include "engine/script/animation_maker.h"
#include "engine/script/motion_export.h"
#include "engine/flight/path_camera.h"
#include "engine/flight/path_model.h"
#include "engine/script/path_scripts.h"
#include "engine/flight/path_spline.h"
#include "engine/script/quality_scripts.h"
#include "engine/script/script_runner.h"
#include "engine/core/settings.h"
#include "engine/host/host.h"
#include "engine/panels/camera_panel.h"
#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/node_editor.h"
#include "engine/panels/path_draw.h"
#include "engine/commands/path_editor.h"
#include "engine/panels/path_profile.h"
#include "engine/panels/path_tools.h"
#include "engine/panels/preview_panel.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/vehicle_dialog.h"
#include "engine/ui/engine_control.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/screen.h"
#include "engine/ui/status.h"

namespace {
// The path tools share this mode with the other map tools. A tool button stores its id here,
// path_map_click runs that tool at the next map click, releases the button and falls back to
// kCmdPathIdle, in which a click drags a node. Edits that change the path regenerate its frames
// before the map, preview and altitude profile are drawn again. None of the clicks arrive until
// reset_path_editor_state has installed the hooks.
int32_t& click_mode() { return render_settings.topo_click_mode; }

// The sending panel redrawn; the Path panel with its profile.
void sender(PanelRecord* panel) {
  redraw_panel(panel);
  // The null test keeps a null sender from matching when no Path panel is registered.
  if (panel && panel == registered_path_panel()) draw_altitude_profile(current_frame);
}

void release_tool(int32_t id) { release_on_panel(kPanelPath, id); }

void name() { status_show_landscape_name(); }

// Map and preview after the camera may have moved (a played script, a path frame made current); the Camera
// panel's read-outs follow, so that it agrees with the map.
void map_preview_camera() {
  topo_and_preview_redraw();
  camera_panel_init(nullptr);
}

// The pointer's hide count back to nothing hidden, after long work that may have left it hidden.
void pointer_restart() {
  pointer_reset_count();
  pointer_show();
}

// The path tool buttons: on arms the tool, off returns to dragging nodes.
void tool_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Off is kCmdPathIdle and not 0, because path_map_click takes 0 as a click on the altitude
  // profile.
  click_mode() = gadget_state(panel, id) == kGadgetOn ? id : kCmdPathIdle;
}

void create_path_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (gadget_state(panel, id) == kGadgetOn) {
    // The question comes up only when there are frames to lose. Any answer but 1 keeps the path
    // and the click mode and releases the button.
    if (get_frame_count() != 0 && requester("Erase existing path?", "  Yes ", "  No  ", Closing::kSecondAnswer) != 1) {
      gadget_deselect(panel, id);
      sender(panel);
      return;
    }
    click_mode() = id;
    // The old path goes as soon as the tool is armed, before the first click on the map; switching
    // the button off again does not bring it back.
    clear_path();
    topo_and_preview_redraw();
  } else {
    click_mode() = kCmdPathIdle;
  }
  sender(panel);
}

void preview_path_command(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Without frames there is no path to fly, so the path script is previewed instead, or, with C
  // held down, a path is imported from a script.
  if (get_frame_count() == 0) {
    if (host().key_down('C')) {
      import_script_path();
      sender(panel);
    } else {
      preview_path_script(animation_state.frame_rate, 0);
    }
  } else {
    preview_path(0, animation_state.frame_rate, 0);
  }
  // The preview moves the camera, so the map and the Camera panel are brought up to date before
  // the button is released. Any armed path tool is dropped as well.
  map_preview_camera();
  sender(panel);
  gadget_deselect(panel, id);
  click_mode() = kCmdPathIdle;
}

void position_slider(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  set_current_frame(gadget_value(panel, id));
  map_preview_camera();
  sender(panel);
  // sender draws the profile only for the Path panel; this call draws it whichever panel holds the
  // slider.
  draw_altitude_profile(get_current_frame());
}

void speed_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The frames are computed from the nodes, so new node speeds have no effect on the flight until
  // the frames are generated again.
  rescale_node_speeds(gadget_value(panel, id));
  generate_path_frames(1);
  sender(panel);
}

void closed_loop_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  set_closed_loop(gadget_state(panel, id) == kGadgetOn ? 1 : 0);
  generate_path_frames(1);
  // Works on the registered Path panel and not on the sender, and draws the profile with it.
  path_panel_refresh();
}

void vehicle_preset(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The custom vehicle gets its values from the dialog, the other ids name a ready preset. The
  // steps after it are the same for both, even when the dialog changed nothing.
  if (id == kCmdVehicleCustom) vehicle_dialog(panel);
  else apply_vehicle_preset(id);
  generate_path_frames(1);
  // Taken from the slider after generation, since the new flight may have a different number of
  // frames.
  set_current_frame(path_slider_frame());
  map_preview_camera();
  sender(panel);
}

void profile_zoom(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (id == kCmdProfileZoomIn) profile_zoom_in();
  else if (id == kCmdProfileZoomReset) profile_zoom_reset();
  else profile_zoom_out();
  sender(panel);
  gadget_deselect(panel, id);
}

void export_path(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // Export works from generated frames, so with a count of 0 there is only the message.
  if (get_frame_count() == 0) requester("No path defined.", "  OK  ", nullptr);
  else export_motion_dialog();
  gadget_deselect(panel, id);
}

void path_script(int32_t id, int32_t, int32_t, PanelRecord*) {
  name();
  switch (id) {
    case kCmdPathScriptNew: path_script_new(); break;
    case kCmdPathScriptOpen: path_script_open(); break;
    case kCmdPathScriptAddKeyframe: path_script_add_keyframe(); break;
    case kCmdPathScriptFlyToTarget: path_script_fly_to_target(); break;
    // Preview is the one remaining id the table sends here. It plays the script, which may move
    // the camera, so the map and Camera panel follow.
    default:
      preview_path_script(animation_state.frame_rate, 0);
      map_preview_camera();
      break;
  }
}

// The output code of each Create button and whether it needs the 24-bit frame buffer.
struct AnimationButton {
  int32_t id, output;
  bool needs24;
};
// A false in the last column does not mean that any depth will do: create_animation then asks for
// the 8-bit frame buffer, which FLC and PCX use.
constexpr AnimationButton kAnimationButtons[] = {
    {kCmdCreateAvi, kOutputAvi, true},
    {kCmdCreateFlc, kOutputFlc, false},
    {kCmdCreatePcxSeries, kOutputPcxSeries, false},
    {kCmdCreateBmpSeries, kOutputBmpSeries, true},
    {kCmdCreateJpegSeries, kOutputJpegSeries, true},
    {kCmdCreateTgaSeries, kOutputTargaSeries, true},
};

// Turns the result of make_animation into a message. Codes without a case, such as -2, show
// nothing.
void report_animation(int32_t r) {
  const char* text = nullptr;
  switch (r) {
    case -1: text = "User aborted script!"; break;
    case 0:
      // The error frame is counted from 0 and shown from 1: a stored 4 of 100 reads "frame 5 of
      // 100".
      std::snprintf(text_buffer, sizeof text_buffer, "Error running script! (frame %d of %d)",
                    animation_state.script_error_frame + 1, animation_state.script_frame_count);
      text = text_buffer;
      break;
    case -3: text = "Format error in script!"; break;
    case 1: text = "Script completed successfully."; break;
    default: break;
  }
  if (text) requester(text, "  OK  ", nullptr);
}

void create_animation(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const AnimationButton* button = nullptr;
  for (const AnimationButton& b : kAnimationButtons)
    if (b.id == id) button = &b;
  // An id without a row in the table does nothing.
  if (!button) return;
  // The frame buffer is checked before the output code is stored, so a refusal leaves the previous
  // animation_output in place.
  if (!(button->needs24 ? need_24bit() : need_8bit())) {
    name();
    return;
  }
  animation_state.animation_output = button->output;
  name();
  gadget_deselect(panel, id);
  // The result is held back until the pointer and the panels are restored, so that the message
  // opens over an up-to-date screen.
  const int32_t r = make_animation(get_frame_count());
  pointer_restart();
  main_panels_redraw();
  // The script set the camera to its last frame and may have changed any setting: every panel catches up.
  redraw_control_panels();
  report_animation(r);
  sender(panel);
  name();
}

void animation_speed(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t v = gadget_value(panel, id);
  // Limited to 1 to 200: 0 becomes 1 and 250 becomes 200. The lower limit keeps a rate of zero out
  // of the previews that use it.
  animation_state.frame_rate = v < 1 ? 1 : (v > 200 ? 200 : v);
  sender(panel);
}

void view_animation(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  name();
  if (id == kCmdViewFlc) view_flc_animation();
  else view_avi_animation();
  // A viewer gets the same recovery as a finished animation: pointer back, main panels redrawn,
  // then the sender.
  pointer_restart();
  main_panels_redraw();
  sender(panel);
}

// Runs as the "after" hook of the flight generation; the "before" hook has already redrawn the map
// with its nodes, so the frames come on top.
void draw_after_generation() {
  draw_frames_on_map();
  draw_altitude_profile(current_frame);
}
}  // namespace

void path_regenerate_and_show() {
  // Generation comes first, because the slider's frame has to be looked up among the new frames
  // and the map and preview are drawn from the camera of that frame.
  generate_path_frames(1);
  set_current_frame(path_slider_frame());
  map_preview_camera();
}

// Finds the Path panel itself instead of using a sender, so it also serves clicks that came from
// the map or another panel.
void path_panel_refresh() {
  PanelRecord* panel = registered_path_panel();
  redraw_panel(panel);
  draw_altitude_profile(current_frame);
}

// The panel passed in is the one that was clicked, usually the map, while the tool buttons sit on
// the Path panel; that is why release_tool works by id. A mode returns 1 even when its tool
// changed nothing.
int32_t path_map_click(int32_t mode, int32_t x, int32_t y, PanelRecord* panel) {
  switch (mode) {
    case 0:
      // Frames are regenerated only when the drag reports a change. The click mode is not touched,
      // so a tool armed for the map stays armed.
      if (drag_node_altitude(x, y)) {
        path_regenerate_and_show();
        path_panel_refresh();
      }
      return 1;
    case kCmdCreatePath:
      // Disabled for as long as the interactive drawing runs, and enabled again before the frames
      // are generated.
      panel_disable(panel);
      create_path_interactive(x, y);
      panel_enable(panel);
      generate_path_frames(1);
      set_current_frame(path_slider_frame());
      click_mode() = kCmdPathIdle;
      release_tool(kCmdCreatePath);
      path_panel_refresh();
      return 1;
    case kCmdPathIdle: {
      panel_disable(panel);
      const int32_t r = drag_node_command(x, y);
      panel_enable(panel);
      // A result of 0 means no change, which saves regenerating the flight after a mere click.
      if (r) path_regenerate_and_show();
      click_mode() = kCmdPathIdle;
      sender(panel);
      return 1;
    }
    case kCmdAddNode:
    case kCmdRemoveNode:
    case kCmdAddRoll:
    case kCmdRemoveRoll:
      if (mode == kCmdAddNode) insert_node_command(x, y);
      else if (mode == kCmdRemoveNode) delete_node_command(x, y);
      else if (mode == kCmdAddRoll) add_roll_command(x, y);
      else remove_roll_command(x, y);
      // These four commands hand no result back here, so the frames are regenerated after each of
      // them.
      path_regenerate_and_show();
      // The mode is the command id of the button that armed it, so it also names the button to
      // release.
      release_tool(mode);
      click_mode() = kCmdPathIdle;
      sender(panel);
      return 1;
    case kCmdEditNode:
      edit_node_at(x, y);
      release_tool(kCmdEditNode);
      click_mode() = kCmdPathIdle;
      sender(panel);
      return 1;
    case kCmdSetNodeTarget:
    case kCmdUnsetNodeTarget: {
      // Only setting a target needs the panel disabled; removing one runs without it.
      if (mode == kCmdSetNodeTarget) panel_disable(panel);
      const int32_t r = mode == kCmdSetNodeTarget ? set_node_target_command(x, y) : unset_node_target_command(x, y);
      if (mode == kCmdSetNodeTarget) panel_enable(panel);
      if (r) path_regenerate_and_show();
      release_tool(mode);
      click_mode() = kCmdPathIdle;
      sender(panel);
      return 1;
    }
    default:
      // Not a path mode: nothing is changed, and the click mode stays as it was.
      return 0;
  }
}

// Must run before path clicks can have any effect: left_click passes them on only through
// path_click_hook. The tools, profile and dialogs get their start values before the hooks that
// reach them are installed.
void reset_path_editor_state() {
  reset_path_tools_state();
  reset_path_profile_state();
  reset_vehicle_dialog_state();
  reset_node_editor_state();
  path_click_hook = path_map_click;
  altitude_profile_hook = draw_altitude_profile;
  topo_path_overlay = draw_path;
  path_draw_hooks.before = redraw_map_with_nodes;
  path_draw_hooks.after = draw_after_generation;
  // The push and pop bracket the switch to the preview window, so the caller's current window is
  // back afterwards.
  path_preview_hooks.preview_draw = [](int32_t flag) {
    window_stack_push();
    use_preview_window();
    preview_draw(flag);
    window_stack_pop();
  };
  // The dots of a script's camera positions go on the map, whichever window the command came from.
  path_preview_hooks.map_pixel = [](int32_t x, int32_t y, int32_t index) { put_pixel_on(topo_canvas(), x, y, index); };
  path_preview_hooks.realize_palette = [](PanelRecord*) { realize_ui_palette(); };
}

// Create Path has a handler of its own because it clears the old path when armed; the other tools
// only set the mode. An id added for an animation format also needs a row in kAnimationButtons.
// The null handler ends the table.
const CommandRow path_animation_commands[] = {
    {kCmdCreatePath, create_path_toggle},       {kCmdEditNode, tool_toggle},
    {kCmdAddNode, tool_toggle},                 {kCmdRemoveNode, tool_toggle},
    {kCmdSetNodeTarget, tool_toggle},           {kCmdUnsetNodeTarget, tool_toggle},
    {kCmdAddRoll, tool_toggle},                 {kCmdRemoveRoll, tool_toggle},
    {kCmdPreviewPath, preview_path_command},    {kCmdPathPosition, position_slider},
    {kCmdPathSpeed, speed_field},               {kCmdClosedLoop, closed_loop_toggle},
    {kCmdVehicleGlider, vehicle_preset},        {kCmdVehicleJet, vehicle_preset},
    {kCmdVehicleCruiseMissile, vehicle_preset}, {kCmdVehicleHelicopter, vehicle_preset},
    {kCmdVehicleDuneBuggy, vehicle_preset},     {kCmdVehicleMotorcycle, vehicle_preset},
    {kCmdVehicleCustom, vehicle_preset},        {kCmdProfileZoomIn, profile_zoom},
    {kCmdProfileZoomReset, profile_zoom},       {kCmdProfileZoomOut, profile_zoom},
    {kCmdExportPath, export_path},              {kCmdPathScriptNew, path_script},
    {kCmdPathScriptOpen, path_script},          {kCmdPathScriptAddKeyframe, path_script},
    {kCmdPathScriptFlyToTarget, path_script},   {kCmdPathScriptPreview, path_script},
    {kCmdCreateAvi, create_animation},          {kCmdCreateFlc, create_animation},
    {kCmdCreatePcxSeries, create_animation},    {kCmdCreateBmpSeries, create_animation},
    {kCmdCreateJpegSeries, create_animation},   {kCmdCreateTgaSeries, create_animation},
    {kCmdAnimationSpeed, animation_speed},      {kCmdViewFlc, view_animation},
    {kCmdViewAvi, view_animation},              {0, nullptr},
};
