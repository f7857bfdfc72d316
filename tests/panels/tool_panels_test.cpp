// The seven tool panels: what each synchronisation writes from the settings, the gadget tables' ids and
// groups, and the pictures of the drawn panels.
#include "engine/core/command_ids.h"
#include "engine/panels/tool_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/flight/path_model.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/panels/panel_events.h"
#include "engine/raster/frame_buffers.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

// Drives seven tool panels through their synchronisation and compares the gadgets with the
// settings. Most tests hand a table of rows to check(), which resets the engine, applies one
// setting change, draws the panel and looks up the listed states and values. Float fields and
// special cases are tested by calling a panel's init function directly. The panel records are
// globals, while the canvases they draw into belong to the fixture, so setup attaches the canvases
// after creation and teardown detaches them.
class ToolPanels : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    tool_panels_create();
    // The order fixes which canvas belongs to which panel: the tests write canvases_[0] as the
    // manipulation picture and canvases_[6] as the animation picture.
    PanelRecord* panels[7] = {&manipulation_panel, &creation_panel, &placement_panel, &image_panel,
                              &vr_control_panel, &path_panel, &animation_panel};
    for (int32_t i = 0; i < 7; ++i) {
      canvases_[i].resize(300, 500);
      panels[i]->canvas = &canvases_[i];
    }
  }
  void TearDown() override {
    for (int32_t t = kPanelManipulation; t <= kPanelAnimation; ++t) {
      // The canvases are members of the fixture, so a pointer left in a global record would dangle
      // once the test object is gone.
      if (control_panels[t]) control_panels[t]->canvas = nullptr;
      control_panels[t] = nullptr;
    }
    MapFixture::TearDown();
  }
  // Looks up a gadget by id. An id that is not in the table fails the test but still returns a
  // shared empty record, so the caller can go on and report its remaining checks.
  static GadgetRecord& g(PanelRecord& p, int32_t id) {
    GadgetRecord* r = gadget_table::find(p.gadgets, id);
    EXPECT_NE(r, nullptr) << p.name << " " << id;
    static GadgetRecord none{};
    return r ? *r : none;
  }
  // Reads a field as a float. The rows of check() compare the integer value only, so fields such
  // as the vertical scale go through here.
  static float fv(PanelRecord& p, int32_t id) { return gadget_value_float(g(p, id)); }
  Canvas canvases_[7];

  // One row of a synchronisation table: a setting change, then the gadget states (id, state) and values.
  struct Row {
    std::string what;
    std::function<void()> set;
    std::vector<std::pair<int32_t, int32_t>> states;
    std::vector<std::pair<int32_t, int32_t>> values;
  };
  // Applies the rows one after another to the same panel, calling its draw function as the window
  // code would. A failed draw ends the remaining rows, whereas a wrong state or value is reported
  // and the loop goes on.
  void check(PanelRecord& p, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      // Each row starts from the defaults, so its expectations do not depend on the rows before
      // it. The reset must come before set(), or it would undo the change under test.
      reset_engine_state();
      ui_test::fresh_screen();
      r.set();
      ASSERT_EQ(p.draw(&p), 1);
      for (const auto& [id, state] : r.states) EXPECT_EQ(g(p, id).state, state) << p.name << ": " << r.what << " id " << id;
      for (const auto& [id, value] : r.values) EXPECT_EQ(g(p, id).value, value) << p.name << ": " << r.what << " id " << id;
    }
  }
};

TEST_F(ToolPanels, RecordsAreRegisteredWithTheirTypesAndBoxes) {
  struct Case {
    PanelRecord* panel;
    const char* name;
    int32_t type;
  };
  // The last column is both the id stored in the record and the key for control_panel(), and it
  // runs from 11 to 17.
  const Case cases[] = {{&manipulation_panel, "Manipulation", 11}, {&creation_panel, "Creation", 12},
                        {&placement_panel, "Placement", 13},       {&image_panel, "Image", 14},
                        {&vr_control_panel, "VR Control", 15},     {&path_panel, "Path", 16},
                        {&animation_panel, "Animation", 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.panel->name), c.name);
    EXPECT_EQ(c.panel->id, c.type);
    EXPECT_EQ(control_panel(c.type), c.panel);
    EXPECT_EQ(c.panel->x1, 300);
    EXPECT_EQ(c.panel->y1, 500);
    // The seven panels share one event handler.
    EXPECT_EQ(c.panel->event, &engine_panel_event);
  }
}

TEST_F(ToolPanels, ManipulationAndCreationShowTheLandscapeSettings) {
  // The size buttons stand for 1, 2, 4 and 8, so a feature size of 3, which matches none of them,
  // leaves them all off. The last row switches the Smooth button on by hand before the draw; the
  // synchronisation must release it, since action buttons hold no setting.
  const std::vector<Row> manipulation = {
      {"feature 1",
       [] { terrain_settings.feature_size = 1; },
       {{kCmdFeatureSize1, 1}, {kCmdFeatureSize2, 0}, {kCmdFeatureSize4, 0}, {kCmdFeatureSize8, 0}},
       {}},
      {"feature 4", [] { terrain_settings.feature_size = 4; }, {{kCmdFeatureSize1, 0}, {kCmdFeatureSize4, 1}}, {}},
      {"feature 3 lights none",
       [] { terrain_settings.feature_size = 3; },
       {{kCmdFeatureSize1, 0}, {kCmdFeatureSize2, 0}, {kCmdFeatureSize4, 0}, {kCmdFeatureSize8, 0}},
       {}},
      {"roughness", [] { terrain_settings.fractal_roughness = 77; }, {}, {{kCmdFractalRoughness, 77}}},
      {"action buttons released",
       [] { gadget_table::find(manipulation_panel.gadgets, kCmdSmooth)->state = 1; },
       {{kCmdSmooth, 0},
        {kCmdErode, 0},
        {kCmdRoughen, 0},
        {kCmdStretch, 0},
        {kCmdEnlargeSection, 0},
        {kCmdEnlargeAll, 0},
        {kCmdShrink, 0}},
       {}},
  };
  // check() resets the engine before each row, so the float settings below are set after it and
  // read through a direct init call.
  check(manipulation_panel, manipulation);
  landscape_view.vertical_scale = 2.5f;
  grid_spacing_x = 12.5f;
  // Deliberately different from the x spacing, so that a field reading the wrong axis would show
  // 99 instead of 12.5.
  grid_spacing_y = 99.0f;
  manipulation_panel_init(&manipulation_panel);
  EXPECT_FLOAT_EQ(fv(manipulation_panel, kCmdVerticalScale), 2.5f);
  EXPECT_FLOAT_EQ(fv(manipulation_panel, kCmdSampleSpacing), 12.5f);  // the x spacing only
  EXPECT_TRUE(write_canvas_png(canvases_[0], artifacts_folder() + "/manipulation_panel.png"));
  reset_grid_spacing();

  // Feature size and roughness are the same settings as on the manipulation panel, shown here by
  // gadgets with the same ids in another table.
  const std::vector<Row> creation = {
      {"seed", [] { terrain_settings.fractal_seed = 1234567; }, {}, {{kCmdSeedValue, 1234567}}},
      {"feature 8", [] { terrain_settings.feature_size = 8; }, {{kCmdFeatureSize8, 1}, {kCmdFeatureSize1, 0}}, {}},
      {"roughness", [] { terrain_settings.fractal_roughness = 5; }, {}, {{kCmdFractalRoughness, 5}}},
  };
  check(creation_panel, creation);
  EXPECT_EQ(g(creation_panel, kCmdSeedValue).width, 11);
  EXPECT_EQ(g(creation_panel, kCmdSeedValue).x, 182);
  EXPECT_TRUE(write_canvas_png(canvases_[1], artifacts_folder() + "/creation_panel.png"));
}

TEST_F(ToolPanels, PlacementLightsTheArmedMode) {
  // The object buttons whose command ids also serve as click modes: arming one stores its id in
  // topo_click_mode, and that button alone should light.
  const int32_t objects[11] = {kCmdPlacePalm,   kCmdPlaceOak,    kCmdPlaceCactus, kCmdPlacePine,
                               kCmdPlaceHouse1, kCmdPlaceHouse2, kCmdPlaceHouse3, kCmdPlaceHouse4,
                               kCmdPlaceBeach,  kCmdPlaceWater,  kCmdPlaceRoad};
  struct Case {
    int32_t mode, lit, camera, target;
  };
  // Modes 2 and 1 are plain numbers that light the camera and the target button. The object modes
  // are equal to the id of the button they light, so mode and lit agree. Mode 0 and the path
  // editor's idle mode light nothing on this panel.
  const Case cases[] = {{0, 0, 0, 0},
                        {2, 0, 1, 0},
                        {1, 0, 0, 1},
                        {kCmdPlaceWater, kCmdPlaceWater, 0, 0},
                        {kCmdPlaceBeach, kCmdPlaceBeach, 0, 0},
                        {kCmdPlaceRoad, kCmdPlaceRoad, 0, 0},
                        {kCmdPlacePine, kCmdPlacePine, 0, 0},
                        {kCmdPathIdle, 0, 0, 0}};
  for (const Case& c : cases) {
    render_settings.topo_click_mode = c.mode;
    g(placement_panel, kCmdTreeColors).state = kGadgetOn;  // colour and texture buttons are left alone
    placement_panel_init(&placement_panel);
    // Goes through all eleven buttons for each mode, so a button left on by the previous case
    // would be caught as well.
    for (const int32_t id : objects) EXPECT_EQ(g(placement_panel, id).state, id == c.lit ? 1 : 0) << c.mode << " " << id;
    EXPECT_EQ(g(placement_panel, kCmdPlaceCamera).state, c.camera) << c.mode;
    EXPECT_EQ(g(placement_panel, kCmdPlaceTarget).state, c.target) << c.mode;
    EXPECT_EQ(g(placement_panel, kCmdTreeColors).state, kGadgetOn);
  }
  // The walk starts at the second gadget; the group of the first one is not checked.
  for (GadgetRecord* r = placement_panel.gadgets->next; r; r = r->next) EXPECT_EQ(r->group, 1u) << r->id;
  // Arms a mode again, because the last case left no object button lit for the picture.
  render_settings.topo_click_mode = kCmdPlacePine;
  placement_panel_init(&placement_panel);
  EXPECT_TRUE(write_canvas_png(canvases_[2], artifacts_folder() + "/placement_panel.png"));
}

TEST_F(ToolPanels, ImagePanelShowsRenderOptionsSizesAndDepth) {
  // The first row changes nothing and so records the defaults after a reset. Antialiasing is a
  // mode number shown by an on or off button: 0 is off, while 2 must light it just as the default
  // does. The palettized button follows the display depth, on at 8 bits and off at 24.
  const std::vector<Row> rows = {
      {"defaults",
       [] {},
       {{kCmdAutoExposure, 1},
        {kCmdPhongHilites, 1},
        {kCmdFlareEffects, 1},
        {kCmdAntialiasing, 1},
        {kCmdBackground, 0},
        {kCmdForeground, 0},
        {kCmdLockPalette, 0},
        {kCmdDisplayOptions, 0}},
       {}},
      {"options off",
       [] {
         light_state.auto_exposure = 0;
         render_settings.phong_enabled = 0;
         render_settings.flare_enabled = 0;
         render_settings.antialias_mode = 0;
       },
       {{kCmdAutoExposure, 0}, {kCmdPhongHilites, 0}, {kCmdFlareEffects, 0}, {kCmdAntialiasing, 0}},
       {}},
      {"gaussian antialiasing", [] { render_settings.antialias_mode = 2; }, {{kCmdAntialiasing, 1}}, {}},
      {"background and foreground",
       [] { render_settings.background_enabled = render_settings.foreground_enabled = 1; },
       {{kCmdBackground, 1}, {kCmdForeground, 1}},
       {}},
      {"dither and palette",
       [] {
         render_settings.dither_amount = 33;
         render_settings.palette_colors = 200;
         render_settings.palette_locked = 1;
       },
       {{kCmdLockPalette, 1}},
       {{kCmdPixelDithering, 33}, {kCmdPaletteColors, 200}}},
      {"8-bit display", [] { display_depth = 8; }, {{kCmdPalettizedDisplay, 1}}, {}},
      {"24-bit display", [] { display_depth = 24; }, {{kCmdPalettizedDisplay, 0}}, {}},
      {"image size",
       [] { image_width = 321, image_height = 123; },
       {},
       {{kCmdImageWidth, 321}, {kCmdImageHeight, 123}}},
  };
  check(image_panel, rows);
  // Saved here and put back at the end, as the picture is drawn at a depth of 24.
  const int32_t depth = display_depth;
  display_depth = 24;
  image_width = 800, image_height = 600;
  // The size drop-down: seven items, the first two marked in the static data.
  GadgetRecord* sizes = nullptr;
  // The drop-down is found by its kind, not by an id.
  for (GadgetRecord* r = image_panel.gadgets; r; r = r->next)
    if (r->kind == kGadgetDropDown) sizes = r;
  ASSERT_NE(sizes, nullptr);
  const uint32_t ids[7] = {kCmdImageSize320x200,  kCmdImageSize320x240,   kCmdImageSize640x480,  kCmdImageSize800x600,
                           kCmdImageSize1024x768, kCmdImageSize1600x1200, kCmdImageSize2048x1536};
  int32_t n = 0;
  // The item list ends at an entry whose kind is zero, and n counts the items before it.
  for (MenuItem* m = sizes->extra.items; m->kind; ++m, ++n) {
    EXPECT_EQ(m->id, ids[n]);
    EXPECT_EQ(m->marked, n < 2 ? 1u : 0u);
    EXPECT_EQ(m->group, 1u);
  }
  EXPECT_EQ(n, 7);
  image_panel_init(&image_panel);
  EXPECT_TRUE(write_canvas_png(canvases_[3], artifacts_folder() + "/image_panel.png"));
  display_depth = depth;
}

TEST_F(ToolPanels, VrControlShowsViewDirectionAndStereoCamera) {
  // The facing values are 6 for astern, 7 for port and 8 for starboard; the eye values are 2 for
  // left and 3 for right. The starboard row changes both at once to show that the two groups of
  // buttons light independently. Without a change, forward and centre are lit.
  const std::vector<Row> rows = {
      {"forward centre",
       [] {},
       {{kCmdFaceForward, 1},
        {kCmdFacePort, 0},
        {kCmdFaceStarboard, 0},
        {kCmdFaceAstern, 0},
        {kCmdStereoCenter, 1},
        {kCmdStereoLeft, 0},
        {kCmdStereoRight, 0}},
       {}},
      {"back", [] { lens_state.view_facing = 6; }, {{kCmdFaceAstern, 1}, {kCmdFaceForward, 0}}, {}},
      {"port", [] { lens_state.view_facing = 7; }, {{kCmdFacePort, 1}}, {}},
      {"starboard left eye",
       [] {
         lens_state.view_facing = 8;
         lens_state.stereo_camera = 2;
       },
       {{kCmdFaceStarboard, 1}, {kCmdStereoLeft, 1}, {kCmdStereoCenter, 0}},
       {}},
      {"right eye", [] { lens_state.stereo_camera = 3; }, {{kCmdStereoRight, 1}, {kCmdStereoCenter, 0}}, {}},
      {"image shift", [] { lens_state.stereo_image_shift = 48; }, {}, {{kCmdImageSeparation, 48}}},
  };
  check(vr_control_panel, rows);
  // A fractional value, so it is compared as a float outside the rows.
  lens_state.stereo_separation = 6.5f;
  vr_control_panel_init(&vr_control_panel);
  EXPECT_FLOAT_EQ(fv(vr_control_panel, kCmdCameraSeparation), 6.5f);
  EXPECT_TRUE(write_canvas_png(canvases_[4], artifacts_folder() + "/vr_control_panel.png"));
}

TEST_F(ToolPanels, PathPanelArmsTheEditorAndShowsTheReadouts) {
  // No mode armed: the editor's mode without a lit button; no frames: zero read-outs and a range of 1.
  render_settings.topo_click_mode = 0;
  path_panel_init(&path_panel);
  // Here the synchronisation also writes a setting: with mode 0 it arms the path editor's idle
  // mode.
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  for (const int32_t id : {kCmdCreatePath, kCmdAddNode, kCmdRemoveNode, kCmdEditNode, kCmdSetNodeTarget,
                           kCmdUnsetNodeTarget, kCmdAddRoll, kCmdRemoveRoll})
    EXPECT_EQ(g(path_panel, id).state, 0) << id;
  EXPECT_EQ(g(path_panel, kCmdPathPosition).range, 1);
  EXPECT_EQ(g(path_panel, kCmdPathPosition).value, 0);
  // The read-outs are padded with spaces to a fixed 30 characters: "Frame 0 of 0" takes 12 and is
  // followed by 18 spaces.
  EXPECT_EQ(std::string(path_frame_readout), "Frame 0 of 0                  ");
  EXPECT_EQ(std::string(path_altitude_readout), " Z = 0          H = 0         ");
  EXPECT_EQ(std::string(path_frame_readout).size(), 30u);
  // An armed Placement mode stays armed and lights no Path button.
  render_settings.topo_click_mode = kCmdPlacePine;
  path_panel_init(&path_panel);
  // Only mode 0 is replaced, so opening the Path panel does not disarm a tree about to be placed.
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPlacePine);
  // A path button lights when its own command id is the current click mode. The closed loop is set
  // through its function, and the preview and zoom buttons are expected to be released in that
  // row.
  const std::vector<Row> rows = {
      {"add node",
       [] { render_settings.topo_click_mode = kCmdAddNode; },
       {{kCmdAddNode, 1}, {kCmdCreatePath, 0}, {kCmdRemoveRoll, 0}},
       {}},
      {"remove roll",
       [] { render_settings.topo_click_mode = kCmdRemoveRoll; },
       {{kCmdRemoveRoll, 1}, {kCmdAddNode, 0}},
       {}},
      {"new path", [] { render_settings.topo_click_mode = kCmdCreatePath; }, {{kCmdCreatePath, 1}}, {}},
      {"closed loop",
       [] { set_closed_loop(1); },
       {{kCmdClosedLoop, 1},
        {kCmdPreviewPath, 0},
        {kCmdProfileZoomIn, 0},
        {kCmdProfileZoomReset, 0},
        {kCmdProfileZoomOut, 0}},
       {}},
      {"speed", [] { vehicle.path_speed = 4321; }, {}, {{kCmdPathSpeed, 4321}}},
  };
  check(path_panel, rows);
  // The altitude profile is drawn for the current frame. The panel does not fill its background: the window's
  // own background shows there, which the picture stands in for with the face colour.
  std::fill(canvases_[5].pixels.begin(), canvases_[5].pixels.end(), static_cast<uint8_t>(ui_color_face));
  // Static, so that the lambda can write to it without a capture, and -1 at first, so that a 0
  // afterwards shows that the hook was really called.
  static int32_t profile_frame = -1;
  altitude_profile_hook = [](int32_t frame) { profile_frame = frame; };
  path_panel_init(&path_panel);
  // The hook is global, so it is cleared before anything else can draw a profile through it.
  altitude_profile_hook = nullptr;
  EXPECT_EQ(profile_frame, 0);
  EXPECT_TRUE(write_canvas_png(canvases_[5], artifacts_folder() + "/path_panel.png"));
}

TEST_F(ToolPanels, AnimationPanelShowsTheFrameRate) {
  // The four buttons that create or view an animation hold no setting and must be off, while the
  // speed field shows the frame rate unchanged.
  const std::vector<Row> rows = {
      {"rate",
       [] { animation_state.frame_rate = 24; },
       {{kCmdCreateAvi, 0}, {kCmdCreateFlc, 0}, {kCmdCreateTgaSeries, 0}, {kCmdViewFlc, 0}},
       {{kCmdAnimationSpeed, 24}}},
  };
  check(animation_panel, rows);
  EXPECT_TRUE(write_canvas_png(canvases_[6], artifacts_folder() + "/animation_panel.png"));
}

}  // namespace
