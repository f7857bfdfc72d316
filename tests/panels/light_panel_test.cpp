// The Light panel: synchronisation of the compass, knob, fields, toggles and sliders from the light settings.
#include <gtest/gtest.h>

#include "engine/core/command_ids.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/panels/light_panel.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

class LightPanel : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    canvas_.resize(300, 500);
    light_panel_create();
    light_panel.canvas = &canvas_;
  }
  void TearDown() override {
    control_panels[kPanelLight] = nullptr;
    light_panel.canvas = nullptr;
    MapFixture::TearDown();
  }
  static GadgetRecord& g(int32_t id) { return *gadget_table::find(light_panel.gadgets, id); }
  Canvas canvas_;
};

TEST_F(LightPanel, CompassFollowsTheSunAndFieldsShowTheSettings) {
  struct Case {
    float azimuth, declination;
    int32_t lit;  // the compass letter on, 0 for none
  };
  const Case cases[] = {{0, 45, kCmdSunNorth}, {-90, 45, kCmdSunEast}, {180, 45, kCmdSunSouth},
                        {90, 45, kCmdSunWest}, {90, 44.9f, 0}, {10, 45, 0}};
  for (const Case& c : cases) {
    light_state.sun_azimuth = c.azimuth;
    light_state.sun_declination = c.declination;
    light_panel_sync();
    for (const int32_t id : {kCmdSunNorth, kCmdSunSouth, kCmdSunEast, kCmdSunWest})
      EXPECT_EQ(g(id).state, id == c.lit ? kGadgetOn : kGadgetOff) << c.azimuth << " " << id;
    EXPECT_EQ(g(kCmdSunKnob).value, static_cast<int32_t>(c.azimuth));
  }
  render_settings.shadows_enabled = 0;
  render_settings.light_roughness = 55;
  light_state.contrast = 200;
  light_state.brightness = 17;
  light_panel_init(&light_panel);
  EXPECT_EQ(g(kCmdShadows).state, kGadgetOff);
  EXPECT_EQ(g(kCmdLightIrregularity).value, 55);
  EXPECT_EQ(g(kCmdContrastSlider).value, 200);
  EXPECT_EQ(g(kCmdBrightness).value, 17);
  EXPECT_FLOAT_EQ(gadget_value_float(g(kCmdSunDeclination)), 45);
  EXPECT_TRUE(write_canvas_png(canvas_, artifacts_folder() + "/light_panel.png"));
  // A contrast beyond the slider's 0 to 255 (a script's or a file's) stands in the field as it is; the slider, which
  // cannot show it, stands at the nearer end, as the frame is lit.
  for (const int32_t contrast : {300, -7}) {
    light_state.contrast = contrast;
    light_panel_sync();
    EXPECT_EQ(g(kCmdContrast).value, contrast);
    EXPECT_EQ(g(kCmdContrastSlider).value, contrast > 0 ? 255 : 0);
  }
}

}  // namespace
