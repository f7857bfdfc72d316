// The Camera panel's pose and lens fields, the VR Control panel's view and eye buttons, and the Topo and Preview
// panels' small buttons: the camera and view command family.
#include <cmath>

#include "engine/script/path_scripts.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/topo_view.h"
#include "engine/commands/command_rows.h"
#include "engine/core/command_ids.h"
#include "engine/panels/preview_panel.h"
#include "engine/panels/region_picks.h"
#include "engine/panels/topo_map.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/status.h"

namespace {
// Carries out the camera, lens, view, map and preview commands: a handler reads its gadget,
// changes shared camera, lens, light or render state directly or through a setter, then calls the
// redraws listed in it. The table at the end ties command ids to handlers. Several ids share one
// handler, which branches on the id it is given. Handlers that wait for the user or run for long
// disable the panel first and enable it again afterwards.
CameraState& cam() { return camera_state; }

// The sender is redrawn last, after the setter has run, so its fields show the values now in force
// rather than the text typed.
void map_preview_sender(PanelRecord* panel) {
  topo_and_preview_redraw();
  redraw_panel(panel);
}

// A gadget state other than 1 counts as off. The final else takes every id that is not X or Y, so
// a new id given to this handler would change the Z lock.
void lock_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const int32_t on = gadget_state(panel, id) == 1 ? 1 : 0;
  if (id == kCmdLockX) cam().lock_x = on;
  else if (id == kCmdLockY) cam().lock_y = on;
  else cam().lock_z = on;
}

// One field changes one coordinate, but the setters take all three, so the other two are passed on
// from the current state. With the camera at (10, 20, 30), entering 25 in the Y field calls
// set_camera(10, 25, 30).
void camera_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const float v = gadget_float(panel, id);
  CameraState& c = cam();
  switch (id) {
    case kCmdCameraX: set_camera(v, c.camera_y, c.camera_z); break;
    case kCmdCameraY: set_camera(c.camera_x, v, c.camera_z); break;
    case kCmdCameraZ: set_camera(c.camera_x, c.camera_y, v); break;
    case kCmdTargetX: set_target(v, c.target_y, c.target_z); break;
    case kCmdTargetY: set_target(c.target_x, v, c.target_z); break;
    case kCmdTargetZ: set_target(c.target_x, c.target_y, v); break;
    // An unknown id leaves before the redraws, as nothing has changed.
    default: return;
  }
  map_preview_sender(panel);
}

// A float field truncated to an integer, kept within the i32 range.
int32_t float_to_i32(float v) {
  // Only NaN differs from itself. It becomes 0 here because converting NaN to an integer is
  // undefined in C++.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31; the next one up, 2147483648, no longer fits an
  // int32_t. Within the limits the cast drops the fraction, so 12.9 gives 12 and -12.9 gives -12.
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483520.0f) return -2147483520;
  return static_cast<int32_t>(v);
}

void height_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  // The height is stored first because camera_to_ground takes no argument. Only the preview and
  // the panel are redrawn afterwards, not the map.
  cam().camera_height = float_to_i32(gadget_float(panel, id));
  camera_to_ground();
  preview_refresh();
  redraw_panel(panel);
}

void distance_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  camera_at_distance(gadget_value(panel, id));
  map_preview_sender(panel);
}

void angle_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const float v = static_cast<float>(gadget_value(panel, id));
  // Bank is stored directly and returns early, skipping the map redraw. Heading and pitch go
  // through their setters and redraw the map too.
  if (id == kCmdBank) {
    cam().camera_bank = v;
    preview_refresh();
    redraw_panel(panel);
    return;
  }
  if (id == kCmdHeading) set_heading(v);
  else set_pitch(v);
  map_preview_sender(panel);
}

// Must run after every change of focal_length, or the two scales no longer match it. A length of
// 16 gives scale 1 and inverse 1; 32 gives 2 and 0.5. The length must not be 0, since the inverse
// divides by the scale.
void lens_update() {
  lens_state.lens_scale = static_cast<float>(lens_state.focal_length) / 16.0f;
  lens_state.lens_scale_inv = 1.0f / lens_state.lens_scale;
}

void lens_radio(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  gadget_select(panel, id);
  lens_state.focal_length = id == kCmdWideAngle ? 16 : 32;
  lens_update();
  map_preview_sender(panel);
}

void focal_field(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  const int32_t f = gadget_value(panel, id);
  // Zero and negative entries become 1, which keeps the scale at 1/16 or more and the inverse at
  // 16 or less.
  lens_state.focal_length = f < 1 ? 1 : f;
  lens_update();
  map_preview_sender(panel);
}

void auto_exposure_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  light_state.auto_exposure = gadget_state(panel, id) == 1 ? 1 : 0;
  // Only marks the palette stale; this handler redraws neither the map nor the panel.
  derived_data.palette_stale = land_width;
}

// 5 is the forward view and also the fallback when another direction is switched off: pressing
// port gives 7, releasing it gives 5 again. Forward ignores the button state, so one view is
// always chosen.
void view_direction(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const bool on = gadget_state(panel, id) == 1;
  switch (id) {
    case kCmdFaceForward: lens_state.view_facing = 5; break;
    case kCmdFacePort: lens_state.view_facing = on ? 7 : 5; break;
    case kCmdFaceStarboard: lens_state.view_facing = on ? 8 : 5; break;
    case kCmdFaceAstern: lens_state.view_facing = on ? 6 : 5; break;
    default: break;
  }
  redraw_panel(panel);
}

// 1 is the centre eye, 2 the left and 3 the right. Switching left or right off returns to the
// centre. The eye is stored before the frame buffers are allocated.
void stereo_eye(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  const bool on = gadget_state(panel, id) == 1;
  if (id == kCmdStereoLeft) lens_state.stereo_camera = on ? 2 : 1;
  else if (id == kCmdStereoRight) lens_state.stereo_camera = on ? 3 : 1;
  else lens_state.stereo_camera = 1;
  allocate_frame_buffers();
  redraw_panel(panel);
}

void stereo_fields(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (id == kCmdCameraSeparation) lens_state.stereo_separation = gadget_float(panel, id);
  else lens_state.stereo_image_shift = gadget_value(panel, id);
  redraw_panel(panel);
}

void topo_button(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  switch (id) {
    case kCmdTopoZoomIn: topo_zoom_in(); break;
    case kCmdTopoZoomOut: topo_zoom_out(); break;
    case kCmdTopoZoomReset: topo_reset_view(); break;
    case kCmdTopoCenterCamera: topo_center_on_camera(); break;
    case kCmdTopoCenterTarget: topo_center_on_target(); break;
    default: break;
  }
  // The button is released once its action is done, so it does not stay pressed.
  gadget_deselect(panel, id);
}

void topo_slider(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (id == kCmdTopoScrollV) topo_scroll_y(gadget_value(panel, id));
  else topo_scroll_x(gadget_value(panel, id));
}

void bbox_toggle(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (gadget_state(panel, id) == 1) {
    // The panel stays disabled while the user marks the region, and both outcomes of the pick
    // reach panel_enable below.
    panel_disable(panel);
    if (mark_landscape_region() == 1) {
      render_settings.bbox_enabled = 1;
    } else {
      // A result other than 1 means no region was marked, so the button is released to agree with
      // the box being off.
      gadget_deselect(panel, id);
      render_settings.bbox_enabled = 0;
    }
    panel_enable(panel);
  } else {
    render_settings.bbox_enabled = 0;
  }
  // Runs for both states, so a box that was switched off also disappears from the map and preview.
  topo_and_preview_redraw();
}

void preview_zoom(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  if (id == kCmdPreviewZoomIn) preview_zoom_in();
  else preview_zoom_out();
  map_preview_sender(panel);
  gadget_deselect(panel, id);
}

void walkabout_button(int32_t id, int32_t, int32_t, PanelRecord* panel) {
  status_show_landscape_name();
  // The panel stays disabled through the walkabout and the redraw that follows it; the button is
  // released last.
  panel_disable(panel);
  walkabout(panel);
  map_preview_sender(panel);
  panel_enable(panel);
  gadget_deselect(panel, id);
}
}  // namespace

// The search stops at the first null body, so new rows belong above the last one. Before giving a
// new id to a shared handler, check which branch its final else or default would take.
const CommandRow camera_view_commands[] = {
    {kCmdLockX, lock_toggle},                 {kCmdLockY, lock_toggle},
    {kCmdLockZ, lock_toggle},                 {kCmdCameraX, camera_field},
    {kCmdCameraY, camera_field},              {kCmdCameraZ, camera_field},
    {kCmdTargetX, camera_field},              {kCmdTargetY, camera_field},
    {kCmdTargetZ, camera_field},              {kCmdHeightAboveGround, height_field},
    {kCmdTargetDistance, distance_field},     {kCmdBank, angle_field},
    {kCmdHeading, angle_field},               {kCmdPitch, angle_field},
    {kCmdWideAngle, lens_radio},              {kCmdZoomLens, lens_radio},
    {kCmdFocalLength, focal_field},           {kCmdAutoExposure, auto_exposure_toggle},
    {kCmdFaceForward, view_direction},        {kCmdFacePort, view_direction},
    {kCmdFaceStarboard, view_direction},      {kCmdFaceAstern, view_direction},
    {kCmdStereoLeft, stereo_eye},             {kCmdStereoCenter, stereo_eye},
    {kCmdStereoRight, stereo_eye},            {kCmdCameraSeparation, stereo_fields},
    {kCmdImageSeparation, stereo_fields},     {kCmdTopoZoomIn, topo_button},
    {kCmdTopoZoomOut, topo_button},           {kCmdTopoZoomReset, topo_button},
    {kCmdTopoCenterCamera, topo_button},      {kCmdTopoCenterTarget, topo_button},
    {kCmdTopoScrollV, topo_slider},           {kCmdTopoScrollH, topo_slider},
    {kCmdBoundingBox, bbox_toggle},           {kCmdPreviewZoomIn, preview_zoom},
    {kCmdPreviewZoomOut, preview_zoom},       {kCmdWalkabout, walkabout_button},
    {0, nullptr},
};
