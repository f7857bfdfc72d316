// The cloud panel: filling from the cloud settings, each gadget's effect, the coverage preview and closing.
#include "engine/core/command_ids.h"
#include "engine/panels/cloud_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/files/default_dirs.h"
#include "engine/panels/gadget_table.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/popup_slots.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"
#include "tests/ui/canvas_png.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Runs the cloud panel through a headless host: the fixture opens it over a blank parent, and the
// helpers queue clicks or keys that cloud_panel_event then handles. Effects are read from
// cloud_settings, the gadgets, cloud_pattern and the canvas pixels. Closing clears the global
// cloud_panel but leaves the record to be freed, so the fixture keeps its own pointer in panel_. A
// test that closes or frees the panel must open another and store it there, because TearDown frees
// panel_.
class CloudPanel : public EngineTest {
 protected:
  void SetUp() override {
    ui_test::fresh_screen();
    // The corners are inclusive, so a width of 400 starting at 0 ends at 399.
    parent_.x1 = 399, parent_.y1 = 399, parent_.width = 400, parent_.height = 400;
    ASSERT_EQ(show_cloud_panel(&parent_), 1);
    panel_ = cloud_panel;
    ASSERT_NE(panel_, nullptr);
    draw_cloud_panel(panel_);
  }
  void TearDown() override {
    panel_free(panel_);
    panel_input_reset();
  }
  GadgetRecord* g(int32_t id) { return gadget_table::find(cloud_panel_gadgets(), id); }
  void click(int32_t id) {
    ui_test::click_gadget(*h, *panel_, *g(id));
    cloud_panel_event(panel_);
  }
  // Types the value into the field and accepts it with Enter.
  void edit(int32_t id, int32_t value) {
    GadgetRecord* f = g(id);
    // Text and value are set together, as if the digits had been typed; the click then opens the
    // field and Enter accepts it. The text size bounds the write to the field's own buffer.
    std::snprintf(f->text, static_cast<size_t>(f->text_size), "%d", value);
    f->value = value;
    ui_test::click_gadget(*h, *panel_, *f);
    h->keys = {kKeyEnter};
    cloud_panel_event(panel_);
  }
  const Canvas& canvas() const { return *static_cast<Canvas*>(panel_->canvas); }
  // Preview pixel (column c, row r of the 128 by 128 image).
  int32_t preview(int32_t c, int32_t r) const {
    // The preview's top left pixel lies 224 right of and 104 below the panel's origin, and the
    // canvas is stored row by row.
    return canvas().pixels[static_cast<size_t>(panel_->y0 + 104 + r) * canvas().width + panel_->x0 + 224 + c];
  }
  ScopedHeadlessHost h;
  PanelRecord parent_{};
  PanelRecord* panel_ = nullptr;
};

TEST_F(CloudPanel, OpensFilledFromTheSettings) {
  EXPECT_STREQ(panel_->name, "Cloud Texture");
  EXPECT_EQ(panel_->width, 400);
  EXPECT_EQ(panel_->height, 400);
  EXPECT_EQ(g(kCloudFractal)->state, kGadgetOn);
  EXPECT_EQ(g(kCloudSizeM)->state, kGadgetOn);
  for (int32_t id : {kCloudSizeS, kCloudSizeL, kCloudSizeX}) EXPECT_EQ(g(id)->state, kGadgetOff);
  EXPECT_EQ(g(kCloudDensity)->value, 40);
  EXPECT_EQ(g(kCloudHardness)->value, 50);
  EXPECT_EQ(g(kCloudAltitude)->value, 4000);
  EXPECT_EQ(g(kCloudLining)->value, 20);
  EXPECT_STREQ(g(kCloudAltitude)->text, "4000");
  EXPECT_EQ(g(kCloudSizeS)->x, 74);
  EXPECT_EQ(g(kCmdSaveCloudPattern)->y, 348);
  init_clouds();  // the start-up pattern, to look at the preview
  draw_cloud_preview(panel_);
  EXPECT_TRUE(write_canvas_png(canvas(), artifacts_folder() + "/cloud_panel.png"));
}

TEST_F(CloudPanel, OtherScaleLeavesEverySizeButtonOff) {
  // The panel takes its gadget states from the settings when it is shown, so the old one is freed
  // and the settings are changed before reopening. Scale 5 matches none of the button scales 16,
  // 8, 4 and 2.
  panel_free(panel_);
  cloud_settings.cloud_scale = 5;
  cloud_settings.cloud_subdiv_depth = 0;
  show_cloud_panel(&parent_);
  panel_ = cloud_panel;
  for (int32_t id : {kCloudSizeS, kCloudSizeM, kCloudSizeL, kCloudSizeX}) EXPECT_EQ(g(id)->state, kGadgetOff);
  EXPECT_EQ(g(kCloudFractal)->state, kGadgetOff);
}

TEST_F(CloudPanel, GadgetEffects) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<void()> check;
  };
  // The cases run in this order on one panel and build on each other: the first fractal click
  // turns off what the settings had on, and the second restores depth 6. M is already lit when
  // clicked, so the scale is first set to 3 to show that the click writes 8 again instead of
  // switching the button off.
  const Case cases[] = {
      {"density 150 is held at 100", [&] { edit(kCloudDensity, 150); },
       [&] { EXPECT_EQ(cloud_settings.cloud_density, 100); EXPECT_EQ(g(kCloudDensity)->value, 100); }},
      {"hardness", [&] { edit(kCloudHardness, 30); }, [] { EXPECT_EQ(cloud_settings.cloud_hardness, 30); }},
      {"altitude", [&] { edit(kCloudAltitude, 5000); }, [] { EXPECT_EQ(cloud_settings.cloud_altitude, 5000); }},
      {"lining", [&] { edit(kCloudLining, 7); }, [] { EXPECT_EQ(cloud_settings.cloud_lining, 7); }},
      {"fractal off", [&] { click(kCloudFractal); }, [] { EXPECT_EQ(cloud_settings.cloud_subdiv_depth, 0); }},
      {"fractal on", [&] { click(kCloudFractal); }, [] { EXPECT_EQ(cloud_settings.cloud_subdiv_depth, 6); }},
      {"M again stays on", [&] { cloud_settings.cloud_scale = 3; click(kCloudSizeM); },
       [&] { EXPECT_EQ(cloud_settings.cloud_scale, 8); EXPECT_EQ(g(kCloudSizeM)->state, kGadgetOn); }},
      {"S", [&] { click(kCloudSizeS); },
       [&] {
         // The size buttons exclude each other, so lighting S must also release M, which the case
         // before left on.
         EXPECT_EQ(cloud_settings.cloud_scale, 16);
         EXPECT_EQ(g(kCloudSizeS)->state, kGadgetOn);
         EXPECT_EQ(g(kCloudSizeM)->state, kGadgetOff);
       }},
      {"X", [&] { click(kCloudSizeX); }, [] { EXPECT_EQ(cloud_settings.cloud_scale, 2); }},
      {"L", [&] { click(kCloudSizeL); }, [] { EXPECT_EQ(cloud_settings.cloud_scale, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    c.check();
  }
}

TEST_F(CloudPanel, PreviewFollowsTheCoverageThreshold) {
  EXPECT_EQ(cloud_preview_threshold(100), 0);
  EXPECT_EQ(cloud_preview_threshold(0), 255);
  // The threshold falls as the density rises: 255 * (100 - 40) / 100 = 153.
  EXPECT_EQ(cloud_preview_threshold(40), 153);
  // A pattern row is 256 bytes long, so each byte holds its own column number. The preview takes
  // every second column and row and runs upwards through the pattern, so preview pixel (1, 0)
  // reads row 255, column 2, and pixel (0, 1) reads row 253, column 0.
  for (int32_t i = 0; i < 65536; ++i) cloud_pattern[i] = static_cast<uint8_t>(i % 256);
  cloud_pattern[255 * 256 + 0] = 255;  // pattern row 255 is the preview's top line
  edit(kCloudDensity, 0);
  EXPECT_EQ(preview(0, 0), 15);
  EXPECT_EQ(preview(1, 0), 1);   // value 2 below 255
  EXPECT_EQ(preview(0, 1), 1);   // pattern row 253 column 0: value 0
  // 150 is held at 100, which makes the threshold 0, so even the pattern bytes of 0 count as cloud
  // and are drawn in 15.
  edit(kCloudDensity, 150);
  for (int32_t r = 0; r < 128; r += 17)
    for (int32_t c = 0; c < 128; c += 13) EXPECT_EQ(preview(c, r), 15) << c << "," << r;
}

TEST_F(CloudPanel, GenerateMakesANewPatternAndReleasesTheButton) {
  uint8_t before[65536];
  // The pattern is changed in place, so a copy is needed to compare with.
  std::memcpy(before, cloud_pattern, sizeof before);
  h->now = 12345;
  click(kCloudGenerate);
  EXPECT_NE(std::memcmp(before, cloud_pattern, sizeof before), 0);
  EXPECT_EQ(g(kCloudGenerate)->state, kGadgetOff);
}

TEST_F(CloudPanel, CancelledLoadKeepsThePatternAndRedrawsThePreview) {
  cloud_pattern[255 * 256] = 255;
  uint8_t before[65536];
  std::memcpy(before, cloud_pattern, sizeof before);
  Canvas& c = *static_cast<Canvas*>(panel_->canvas);
  const size_t at = static_cast<size_t>(panel_->y0 + 104) * c.width + panel_->x0 + 224;
  // The planted 77 can only disappear through a redraw. The pattern byte behind this pixel is 255,
  // which reaches even the highest threshold, so the redraw must give 15.
  c.pixels[at] = 77;
  click(kCmdLoadCloudPattern);
  EXPECT_EQ(std::memcmp(before, cloud_pattern, sizeof before), 0);
  EXPECT_EQ(c.pixels[at], 15);
  EXPECT_EQ(g(kCmdLoadCloudPattern)->state, kGadgetOff);
}

TEST_F(CloudPanel, OkAndEnterClose) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    // Events of the opening or of the pass before are dropped, so the close found below belongs to
    // this pass.
    h->window_events.clear();
    if (ok) {
      click(kCmdOk);
    } else {
      h->keys = {kKeyEnter};
      cloud_panel_event(panel_);
    }
    EXPECT_EQ(cloud_panel, nullptr);
    EXPECT_EQ(g(kCmdOk)->state, kGadgetOff);
    EXPECT_NE(std::find(h->window_events.begin(), h->window_events.end(), "close panel"), h->window_events.end());
    // The closed record was still needed for the check of the OK button, so it is freed only now.
    // The new panel serves the Enter pass, and after that TearDown.
    panel_free(panel_);
    show_cloud_panel(&parent_);
    panel_ = cloud_panel;
    ASSERT_NE(panel_, nullptr);
    draw_cloud_panel(panel_);
  }
}

}  // namespace
