// The Camera panel: synchronisation from the settings and the effect of its gadgets through the command handler.
#include <gtest/gtest.h>

#include <bit>

#include "engine/core/command_ids.h"
#include "engine/panels/camera_panel.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

// Drives the Camera panel without a window: the fixture creates the global panel and lends it a
// canvas of its own. One direction is tested by changing the camera, lens and light settings and
// then synchronising the gadgets. The other sets a gadget's state or value first, as the toolkit
// would, and then sends its id to engine_command, which reads the gadget. Some checks then read
// the gadget back, because the handler may correct what was entered.
class CameraPanel : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    canvas_.resize(300, 500);
    camera_panel_create();
    camera_panel.canvas = &canvas_;
  }
  // The panel and its table entry are global, while canvas_ dies with the fixture, so both
  // pointers are cleared to leave none dangling for the next test.
  void TearDown() override {
    control_panels[kPanelCamera] = nullptr;
    camera_panel.canvas = nullptr;
    MapFixture::TearDown();
  }
  static GadgetRecord& g(int32_t id) { return *gadget_table::find(camera_panel.gadgets, id); }
  static void type_float(int32_t id, float v) { gadget_set_value_float(g(id), v); }
  Canvas canvas_;
};

TEST_F(CameraPanel, SynchronisesFromTheSettings) {
  set_camera(100, 200, 300);
  // The target is 400 away in y and 300 lower, so the distance shown is the square root of 160000
  // + 90000, which is 500.
  set_target(100, 200 + 400, 0);
  camera_state.lock_y = 1;
  // The whole-number gadget drops the fraction towards zero: -12.7 shows as -12, not -13.
  camera_state.camera_bank = -12.7f;
  lens_state.lens_scale = 1.0f;
  lens_state.focal_length = 16;
  render_settings.topo_click_mode = 2;
  light_state.auto_exposure = 0;
  camera_panel_init(&camera_panel);
  EXPECT_EQ(g(kCmdPlaceCamera).state, kGadgetOn);
  EXPECT_EQ(g(kCmdPlaceTarget).state, kGadgetOff);
  EXPECT_FLOAT_EQ(gadget_value_float(g(kCmdCameraY)), 200);
  EXPECT_FLOAT_EQ(gadget_value_float(g(kCmdTargetZ)), 0);
  EXPECT_EQ(g(kCmdLockY).state, kGadgetOn);
  EXPECT_EQ(g(kCmdTargetDistance).value, 500);
  EXPECT_EQ(g(kCmdBank).value, -12);
  EXPECT_EQ(g(kCmdWideAngle).state, kGadgetOn);
  EXPECT_EQ(g(kCmdZoomLens).state, kGadgetOff);
  EXPECT_EQ(g(kCmdAutoExposure).state, kGadgetOff);
  // Scale 1.0 goes with focal length 16, so 1.5 corresponds to 24 and both lens buttons must go
  // off.
  lens_state.lens_scale = 1.5f;  // neither standard lens
  camera_panel_sync();
  EXPECT_EQ(g(kCmdWideAngle).state, kGadgetOff);
  EXPECT_EQ(g(kCmdZoomLens).state, kGadgetOff);
  EXPECT_TRUE(write_canvas_png(canvas_, artifacts_folder() + "/camera_panel.png"));
}

TEST_F(CameraPanel, GadgetsChangeTheCameraAndLens) {
  set_camera(1000, 1000, 500);
  set_target(2000, 1000, 0);
  // A locked axis keeps its value when the field is edited, and the field shows the kept value.
  g(kCmdLockX).state = kGadgetOn;
  engine_command(kCmdLockX, 0, 0, &camera_panel);
  EXPECT_EQ(camera_state.lock_x, 1);
  type_float(kCmdCameraX, kCmdStereoLeft);
  engine_command(kCmdCameraX, 0, 0, &camera_panel);
  EXPECT_FLOAT_EQ(camera_state.camera_x, 1000);
  EXPECT_FLOAT_EQ(gadget_value_float(g(kCmdCameraX)), 1000);
  g(kCmdLockX).state = kGadgetOff;
  engine_command(kCmdLockX, 0, 0, &camera_panel);
  type_float(kCmdCameraY, 1500);
  engine_command(kCmdCameraY, 0, 0, &camera_panel);
  EXPECT_FLOAT_EQ(camera_state.camera_y, 1500);
  // Focal length 0 or less is stored as 1.
  struct Case {
    int32_t typed, stored;
  };
  // The scale follows the stored length and not the typed one: -5 is stored as 1 and gives 1 / 16
  // = 0.0625, while 50 gives 3.125.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{50, 50}}) {
    g(kCmdFocalLength).value = c.typed;
    engine_command(kCmdFocalLength, 0, 0, &camera_panel);
    EXPECT_EQ(lens_state.focal_length, c.stored);
    EXPECT_FLOAT_EQ(lens_state.lens_scale, c.stored / 16.0f);
  }
  engine_command(kCmdWideAngle, 0, 0, &camera_panel);
  EXPECT_EQ(lens_state.focal_length, 16);
  EXPECT_EQ(g(kCmdWideAngle).state, kGadgetOn);
  g(kCmdHeading).value = 90;
  engine_command(kCmdHeading, 0, 0, &camera_panel);
  EXPECT_NEAR(camera_state.camera_heading, 90, 0.01);
  g(kCmdAutoExposure).state = kGadgetOff;
  engine_command(kCmdAutoExposure, 0, 0, &camera_panel);
  EXPECT_EQ(light_state.auto_exposure, 0);
}

TEST_F(CameraPanel, VrViewAndEyeButtons) {
  ui_test::TestPanel vr(300, 500);
  GadgetRecord b = gadget_table::make(kGadgetButton, 256, 10, 10, kCmdFacePort, "Port", nullptr);
  vr.panel.gadgets = &b;
  struct Case {
    int32_t id, state, facing;
  };
  // The order matters, as view_facing carries over between cases. Port is switched on and off
  // again to show that releasing a side button returns to 5; Astern then replaces Starboard with
  // no release between them.
  const Case cases[] = {{kCmdFacePort, 1, 7},
                        {kCmdFacePort, 0, 5},
                        {kCmdFaceStarboard, 1, 8},
                        {kCmdFaceAstern, 1, 6},
                        {kCmdFaceForward, 0, 5}};
  for (const Case& c : cases) {
    b.id = c.id;
    b.state = c.state;
    engine_command(static_cast<uint32_t>(c.id), 0, 0, &vr.panel);
    EXPECT_EQ(lens_state.view_facing, c.facing) << c.id;
  }
}

}  // namespace
