// The Camera control panel's gadget table, synchronisation and drawing.
#include "engine/core/command_ids.h"
#include "engine/panels/camera_panel.h"

#include <cmath>
#include <cstring>

#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/panels/panel_events.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/screen.h"

// Builds the Camera panel's gadget list and copies camera, lens, exposure and click-mode state
// into it. camera_panel_create has to run first: until it sets the gadgets pointer,
// camera_panel_sync and camera_panel_init return 1 without doing anything. Values flow one way
// here, from settings to gadgets; the panel's events go to engine_panel_event. camera_panel_init
// synchronises before it draws, so the picture shows the current state.
PanelRecord camera_panel{};

namespace {
using gadget_table::make;
// Must equal the number of records camera_panel_create writes into the array; the two exposure
// gadgets live outside it.
constexpr int32_t kCount = 26;
GadgetRecord gadgets[kCount];
char float_text[6][32];
char int_text[6][16];
const char kOn[] = "  On  ", kOff[] = "  Off ";

GadgetRecord* find(int32_t id) { return gadget_table::find(camera_panel.gadgets, id); }

GadgetRecord float_field(int32_t x, int32_t y, int32_t id, int32_t width, int32_t slot, const char* tip) {
  // The literal's 31 characters and its terminator fill the slot exactly; a shorter literal would
  // make memcpy read past its end. Each field needs a slot of its own, or two fields would share
  // one text.
  std::memcpy(float_text[slot], "0123456789012345678901234567890", 32);
  return make(kGadgetFloat, 0, x, y, id, nullptr, tip, 0, width, 0, float_text[slot], 32);
}
GadgetRecord int_field(int32_t x, int32_t y, int32_t id, int32_t slot, const char* tip) {
  std::memcpy(int_text[slot], "---------------", 16);
  return make(kGadgetInteger, 0, x, y, id, nullptr, tip, 0, 6, 0, int_text[slot], 16);
}
GadgetRecord label(int32_t x, int32_t y, const char* text) { return make(kGadgetLabel, 0, x, y, 0, text, nullptr); }

void set_float(int32_t id, float v) {
  if (GadgetRecord* g = find(id)) gadget_set_value_float(*g, v);
}
void set_int(int32_t id, int32_t v) {
  // Only the number is stored; the text buffer is not rewritten here.
  if (GadgetRecord* g = find(id)) g->value = v;
}
void set_state(int32_t id, bool on) {
  if (GadgetRecord* g = find(id)) g->state = on ? kGadgetOn : kGadgetOff;
}
int32_t trunc_i32(double v) {
  // NaN is the one value unequal to itself and becomes 0. The two limits below come before the
  // cast because converting an out-of-range double to an integer is undefined. Within range the
  // fraction is dropped: 3.9 gives 3 and -3.9 gives -3.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit a 32-bit int literal.
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}
}  // namespace

void camera_panel_create() {
  int32_t i = 0;
  gadgets[i++] = label(30, 8, "       Camera controls        ");
  gadgets[i++] = make(kGadgetButton, 1, 30, 42, kCmdPlaceCamera, " Place camera ",
                      "Position the camera by clicking on the topo map.");
  gadgets[i++] = make(kGadgetButton, 1, 158, 42, kCmdPlaceTarget, " Place target ",
                      "Position the target by clicking on the topo map.");
  gadgets[i++] = float_field(58, 68, kCmdCameraX, 7, 0, "Camera X position.");
  gadgets[i++] = make(kGadgetButton, 0, 146, 68, kCmdLockX, "X", "Locks the Camera and Target X coordinate.");
  gadgets[i++] = float_field(186, 68, kCmdTargetX, 7, 1, "Target X position.");
  gadgets[i++] = float_field(58, 92, kCmdCameraY, 7, 2, "Camera Y position.");
  gadgets[i++] = make(kGadgetButton, 0, 146, 92, kCmdLockY, "Y", "Locks the Camera and Target Y coordinate.");
  gadgets[i++] = float_field(186, 92, kCmdTargetY, 7, 3, "Target Y position.");
  gadgets[i++] = float_field(58, 116, kCmdCameraZ, 7, 4, "Camera Z position.");
  gadgets[i++] = make(kGadgetButton, 0, 146, 116, kCmdLockZ, "Z", "Locks the Camera and Target Z coordinate.");
  gadgets[i++] = float_field(186, 116, kCmdTargetZ, 7, 5, "Target Z position.");
  gadgets[i++] = label(30, 164, "Height above ground....");
  // The height field shares the float buffers' form; it has its own buffer below.
  static char height_text[32];
  std::memcpy(height_text, "0123456789012345678901234567890", 32);
  // The buffer is static because the gadget refers to it after this function returns; the six
  // float_text slots are taken by the coordinates.
  gadgets[i++] = make(kGadgetFloat, 0, 222, 164, kCmdHeightAboveGround, nullptr,
                      "Places camera this many meters above the surface.", 0, 6, 0, height_text, 32);
  gadgets[i++] = label(30, 188, "Camera-target distance.");
  gadgets[i++] = int_field(222, 188, kCmdTargetDistance, 0, "Total distance between Camera and Target.");
  gadgets[i++] = label(30, 236, "Bank...................");
  gadgets[i++] = int_field(222, 236, kCmdBank, 1, "Camera banking angle.");
  gadgets[i++] = label(30, 260, "Heading................");
  gadgets[i++] = int_field(222, 260, kCmdHeading, 2, "Camera heading angle.");
  gadgets[i++] = label(30, 284, "Pitch..................");
  gadgets[i++] = int_field(222, 284, kCmdPitch, 3, "Camera pitch angle.");
  gadgets[i++] = label(30, 330, "Focal length...........");
  gadgets[i++] = int_field(222, 330, kCmdFocalLength, 4, "Focal length of the lens.");
  gadgets[i++] =
      make(kGadgetButton, 32, 30, 356, kCmdWideAngle, "  Wide angle  ", "Selects the standard wide angle lens.");
  gadgets[i++] = make(kGadgetButton, 32, 158, 356, kCmdZoomLens, "  Zoom lens   ", "Selects the standard zoom lens.");
  // Static for the same reason: the panel's list goes on pointing at these two records.
  static GadgetRecord tail[2];
  tail[0] = label(30, 404, "Auto exposure..........");
  tail[1] =
      make(kGadgetButton, 0, 222, 404, kCmdAutoExposure, kOn, "Automatically compensate for lighting properties.");
  // The button carries two captions, kOn from make and this one, both six characters long so that
  // they cover the same width.
  tail[1].extra.off_text = kOff;
  // Indices 24 and 25 are the wide angle and zoom lens buttons, the last two written. A gadget
  // inserted before them shifts both indices and kCount.
  gadgets[24].state = kGadgetOff;
  gadgets[25].state = kGadgetOn;  // the zoom lens at start
  gadget_table::link(gadgets, kCount);
  // Joined after link has run on the array, so that the last record's next pointer ends up at the
  // tail.
  gadgets[kCount - 1].next = &tail[0];
  tail[0].next = &tail[1];
  tail[1].next = nullptr;
  std::strcpy(camera_panel.name, "Camera");
  camera_panel.id = kPanelCamera;
  camera_panel.x0 = 0, camera_panel.y0 = 0, camera_panel.x1 = 300, camera_panel.y1 = 500;
  camera_panel.width = 300, camera_panel.height = 500;
  camera_panel.draw = camera_panel_init;
  camera_panel.event = engine_panel_event;
  camera_panel.gadgets = &gadgets[0];
  control_panels[kPanelCamera] = &camera_panel;
}

int32_t camera_panel_sync() {
  if (!camera_panel.gadgets) return 1;
  const CameraState& c = camera_state;
  // Mode 2 lights the camera button and mode 1 the target button; with any other mode both are
  // off.
  set_state(kCmdPlaceCamera, render_settings.topo_click_mode == 2);
  set_state(kCmdPlaceTarget, render_settings.topo_click_mode == 1);
  set_float(kCmdCameraX, c.camera_x), set_float(kCmdCameraY, c.camera_y), set_float(kCmdCameraZ, c.camera_z);
  set_float(kCmdTargetX, c.target_x), set_float(kCmdTargetY, c.target_y), set_float(kCmdTargetZ, c.target_z);
  set_state(kCmdLockX, c.lock_x != 0), set_state(kCmdLockY, c.lock_y != 0), set_state(kCmdLockZ, c.lock_z != 0);
  set_float(kCmdHeightAboveGround, static_cast<float>(c.camera_height));
  // Widened to double before subtracting, so the squares cannot overflow as floats could. Offsets
  // of 300, 400 and 1200 give a distance of 1300.
  const double dx = static_cast<double>(c.target_x) - c.camera_x, dy = static_cast<double>(c.target_y) - c.camera_y;
  const double dz = static_cast<double>(c.target_z) - c.camera_z;
  set_int(kCmdTargetDistance, trunc_i32(std::sqrt(dx * dx + dy * dy + dz * dz)));
  set_int(kCmdBank, trunc_i32(c.camera_bank));
  set_int(kCmdHeading, trunc_i32(c.camera_heading));
  set_int(kCmdPitch, trunc_i32(c.camera_pitch));
  set_int(kCmdFocalLength, lens_state.focal_length);
  // An exact comparison: a scale other than 1 or 2 leaves both lens buttons off.
  set_state(kCmdZoomLens, lens_state.lens_scale == 2.0f);
  set_state(kCmdWideAngle, lens_state.lens_scale == 1.0f);
  set_state(kCmdAutoExposure, light_state.auto_exposure != 0);
  return 1;
}

// The argument is ignored because other records use this callback too; the drawing goes to
// camera_panel whichever record called.
int32_t camera_panel_init(PanelRecord*) {
  if (!camera_panel.gadgets) return 1;
  // The early return above comes before the push, so push and pop stay paired and the caller's
  // window is current again afterwards.
  window_stack_push();
  use_panel_window(&camera_panel);
  camera_panel_sync();
  draw_gadgets(&camera_panel, camera_panel.gadgets);
  window_stack_pop();
  return 1;
}
