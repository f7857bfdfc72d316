// The File, Quality and Help menus: each id reaches its dialog or operation, failed and cancelled loads change
// nothing, and the imports bring the derived data up to date as the menus promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/command_ids.h"
#include "engine/script/quality_scripts.h"
#include "engine/core/landscape_names.h"
#include "engine/core/settings.h"
#include "engine/files/default_dirs.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/info_panels.h"
#include "engine/panels/scene_panels.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/status.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/image_test_support.h"
#include "tests/commands/command_panel.h"
#include "tests/panels/map_fixture.h"

namespace {

class FileMenuCommands : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    reset_default_dirs();
  }
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    image_width = 800;
    image_height = 600;
    reset_default_dirs();
    MapFixture::TearDown();
  }
  bool asked(const std::string& text) {
    for (const auto& m : host_->messages)
      if (m.text == text) return true;
    return false;
  }
  bool asked_prefix(const std::string& text) {
    for (const auto& m : host_->messages)
      if (m.text.rfind(text, 0) == 0) return true;
    return false;
  }
  void send(uint32_t id) { engine_command(id, 0, 0, topo_panel); }
  static int16_t& at(int32_t row, int32_t column) { return elevation_row(row)[column]; }
  imgtest::TempDir dir;
};

TEST_F(FileMenuCommands, SaveThenOpenLandscapeBringsTheElevationsBack) {
  slope();
  at(40, 40) = 777;
  host_->file_choices.assign({dir.file("land")});
  send(kCmdSaveLandscape);
  ASSERT_TRUE(imgtest::exists(dir.file("land.D4S")));
  // The status and the render window's title are left with the saved name, not the writer's "Saving: 99%".
  ASSERT_FALSE(host_->status_texts.empty());
  EXPECT_NE(host_->status_texts.back().find("land.D4S"), std::string::npos) << host_->status_texts.back();
  ASSERT_FALSE(host_->titles.empty());
  EXPECT_EQ(host_->titles.back(), "Dalvenor Image");
  at(40, 40) = 0;
  camera_state.camera_x = 1234.0f;
  host_->file_choices.assign({dir.file("land.D4S")});
  send(kCmdOpenLandscape);
  EXPECT_EQ(at(40, 40), 777);
  EXPECT_NE(camera_state.camera_x, 1234.0f);  // the file's stored view
  EXPECT_EQ(derived_data.landscape_changed, 0);  // the map was rebuilt by the refresh
  // Elevations only, in the older format.
  host_->file_choices.assign({dir.file("old.dem")});
  send(kCmdSaveElevationsOnly);
  EXPECT_TRUE(asked("Save entire landscape?"));
  EXPECT_TRUE(imgtest::exists(dir.file("old.dem")));
}

// A landscape file that cannot be read is reported and leaves landscape, camera and colours as they were.
TEST_F(FileMenuCommands, FailedOrCancelledOpenChangesNothing) {
  slope();
  at(40, 40) = 555;
  camera_state.camera_x = 1234.0f;
  cover_row(10)[10].color_class = 77;
  imgtest::write_bytes(dir.file("bad.d4s"), std::vector<uint8_t>(400, 0x41));
  host_->file_choices.assign({dir.file("bad.d4s")});
  send(kCmdOpenLandscape);
  EXPECT_FALSE(host_->messages.empty());
  send(kCmdOpenLandscape);  // cancelled
  region_mode = 1;  // automatic size: the region asks for its size, then its tile (cancelled)
  host_->yes_no_answers.push_back(1);
  send(kCmdOpenRegion);
  EXPECT_TRUE(asked("Select a region size:"));
  EXPECT_EQ(grid_width, 258);
  EXPECT_EQ(at(40, 40), 555);
  EXPECT_EQ(camera_state.camera_x, 1234.0f);
  EXPECT_EQ(cover_row(10)[10].color_class, 77);
}

// A file that cannot be loaded leaves the landscape in memory, and with it the name on the map's status line and
// the path of the landscape information: a landscape file cut short, and a file of random bytes.
TEST_F(FileMenuCommands, FailedOpenKeepsTheNameOfTheLandscapeInMemory) {
  const std::string valley = dir.file("valley.d4s");
  std::filesystem::copy_file(DALVENOR_EXAMPLES "/valley.d4s", valley);
  std::vector<uint8_t> bytes = imgtest::read_bytes(valley);
  ASSERT_GT(bytes.size(), 200000u);
  bytes.resize(200000);
  imgtest::write_bytes(dir.file("cut.d4s"), bytes);
  uint32_t seed = 12345;
  for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  imgtest::write_bytes(dir.file("noise.d4s"), bytes);

  host_->file_choices.assign({valley});
  send(kCmdOpenLandscape);
  ASSERT_STREQ(landscape_file_name, "valley.d4s");
  const std::string valley_path = landscape_path;
  const int16_t valley_sample = at(100, 100);
  for (const char* bad : {"cut.d4s", "noise.d4s"}) {
    host_->messages.clear();
    host_->status_texts.clear();
    host_->file_choices.assign({dir.file(bad)});
    send(kCmdOpenLandscape);
    EXPECT_FALSE(host_->messages.empty()) << bad;  // the loader said why
    EXPECT_EQ(at(100, 100), valley_sample) << bad;
    EXPECT_STREQ(landscape_file_name, "valley.d4s") << bad;
    EXPECT_EQ(std::string(landscape_path), valley_path) << bad;
    ASSERT_FALSE(host_->status_texts.empty()) << bad;
    EXPECT_NE(host_->status_texts.back().find("valley.d4s"), std::string::npos) << host_->status_texts.back();
  }
}

TEST_F(FileMenuCommands, ColorSchemeSaveAndLoad) {
  host_->file_choices.assign({dir.file("colours")});
  send(kCmdSaveColorScheme);
  ASSERT_EQ(dir.entries().size(), 1u);
  const uint8_t red = color_table[40].red;
  color_table[40].red = static_cast<uint8_t>(red + 1);
  derived_data.palette_stale = 0;
  host_->file_choices.assign({dir.file(dir.entries()[0])});
  send(kCmdLoadColorScheme);
  EXPECT_EQ(color_table[40].red, red);
  EXPECT_EQ(derived_data.palette_stale, land_width);
}

TEST_F(FileMenuCommands, BinaryElevationsImportAndItsErrors) {
  std::vector<uint8_t> raw;
  for (int32_t i = 0; i < 10 * 5; ++i) {
    raw.push_back(123);
    raw.push_back(0);
  }
  imgtest::write_bytes(dir.file("heights.bin"), raw);
  derived_data.colors_done_step = 0;
  host_->file_choices.assign({dir.file("heights.bin")});
  host_->value_answers.assign({{1, 10}, {1, 5}, {1, 0}});
  send(kCmdImportBinaryElevations);
  EXPECT_EQ(at(0, 0), 123);
  EXPECT_EQ(at(4, 9), 123);
  EXPECT_EQ(derived_data.colors_done_step, land_width);
  // Too short for the rows asked for: the reading error with the file's name; nothing changes.
  at(0, 0) = 9;
  host_->file_choices.assign({dir.file("heights.bin")});
  host_->value_answers.assign({{1, 10}, {1, 50}, {1, 0}});
  send(kCmdImportBinaryElevations);
  EXPECT_TRUE(asked_prefix("Error reading file:"));
  EXPECT_EQ(at(0, 0), 9);
}

// Import, Elevations, Scenery Animator Landscape: the file's heights replace the landscape (resized when any
// size is allowed) and the view starts afresh as after a load; a cancelled choice or a foreign file changes
// nothing.
TEST_F(FileMenuCommands, SceneryImportReplacesTheLandscape) {
  // Four columns by three rows, each row its first sample in two bytes and then byte-sized steps.
  const std::vector<uint8_t> file = {
      'S', 'A', 'N', 'M', 0, 0, 0, 0,
      'D', 'E', 'M', 'H', 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'V', 0,
      'D', 'E', 'M', ' ', 0, 0, 0, 15,
      0x01, 0xF4, 10, 10, 10,  0x02, 0x00, 5, 5, 5,  0x03, 0x00, 1, 1, 1};
  imgtest::write_bytes(dir.file("vale.dem"), file);
  imgtest::write_bytes(dir.file("other.dem"), std::vector<uint8_t>(200, 'x'));
  const int16_t before = at(20, 20) = 321;
  camera_state.camera_x = 1234.0f;
  region_mode = 1;
  struct Case {
    const char* chosen;  // null: cancelled
    bool imported;
  };
  const Case cases[] = {{nullptr, false}, {"other.dem", false}, {"vale.dem", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen ? c.chosen : "cancelled");
    host_->file_choices.clear();
    if (c.chosen) host_->file_choices.push_back(dir.file(c.chosen));
    send(kCmdImportScenery);
    EXPECT_TRUE(host_->file_choices.empty());
    if (!c.imported) {
      EXPECT_EQ(grid_width, 258);
      EXPECT_EQ(at(20, 20), before);
      EXPECT_EQ(camera_state.camera_x, 1234.0f);
      continue;
    }
    EXPECT_EQ(grid_width, 10);
    EXPECT_EQ(grid_height, 10);
    EXPECT_EQ(at(0, 0), 500);
    EXPECT_EQ(at(0, 3), 530);
    EXPECT_EQ(at(2, 3), 771);
    EXPECT_STREQ(landscape_name, "Scenery Animator Landscape");
    EXPECT_EQ(landscape_view.max_elevation, 771);
    EXPECT_NE(camera_state.camera_x, 1234.0f);  // the view starts afresh on the new landscape
  }
  region_mode = 0;
}

TEST_F(FileMenuCommands, ElevationsAndGroundColoursAsPcx) {
  slope();
  at(30, 30) = 160;
  host_->file_choices.assign({dir.file("elev")});
  send(kCmdExportElevationsPcx);
  ASSERT_TRUE(imgtest::exists(dir.file("elev.PCX")));
  at(30, 30) = 0;
  host_->file_choices.assign({dir.file("elev.PCX")});
  send(kCmdImportElevationsPcx);
  EXPECT_EQ(at(30, 30), 160);
  // Import failures: each names the file whole, with the reason below.
  host_->messages.clear();
  host_->file_choices.assign({dir.file("missing.pcx")});
  send(kCmdImportElevationsPcx);
  EXPECT_TRUE(asked("Error reading file: \"" + dir.file("missing.pcx") + "\"\nError reading PCX file."));
  imgtest::write_bytes(dir.file("odd.pcx"), std::vector<uint8_t>(300, 0x0A));
  host_->file_choices.assign({dir.file("odd.pcx")});
  send(kCmdImportElevationsPcx);
  const std::string odd = "Error reading file: \"" + dir.file("odd.pcx") + "\"\n";
  EXPECT_TRUE(asked(odd + "Wrong PCX file format.") || asked(odd + "Error reading PCX file."));

  // Ground colours: out, then in as terrain types (Gouraud left alone) and as colours (Gouraud on).
  host_->file_choices.assign({dir.file("ground")});
  send(kCmdExportGroundColorsPcx);
  ASSERT_TRUE(imgtest::exists(dir.file("ground.PCX")));
  render_settings.gouraud_enabled = 0;
  derived_data.colors_done_step = 500;
  host_->file_choices.assign({dir.file("ground.PCX")});
  host_->yes_no_answers.push_back(1);
  send(kCmdImportGroundColorsPcx);
  EXPECT_EQ(derived_data.colors_done_step, 0);
  EXPECT_EQ(derived_data.cliffs_done_step, 0);
  EXPECT_EQ(render_settings.gouraud_enabled, 0);
  host_->file_choices.assign({dir.file("ground.PCX")});
  host_->yes_no_answers.push_back(0);
  send(kCmdImportGroundColorsPcx);
  EXPECT_EQ(render_settings.gouraud_enabled, 1);
}

TEST_F(FileMenuCommands, ViewImportsNeedTheEightBitImage) {
  for (uint32_t id : {1271u, 1272u}) {
    host_->messages.clear();
    derived_data.colors_done_step = 500;
    send(id);
    ASSERT_EQ(host_->messages.size(), 1u) << id;
    EXPECT_EQ(host_->messages[0].text, "This function requires 8-bit mode.");
    EXPECT_EQ(derived_data.colors_done_step, 500);
  }
  imgtest::FrameScope frame(32, 24);
  imgtest::fill_frames(5);
  send(kCmdViewAsElevations);
  EXPECT_TRUE(asked("Convert View to ALT:"));
  send(kCmdViewAsGroundColors);
  EXPECT_EQ(derived_data.colors_done_step, 0);
}

TEST_F(FileMenuCommands, ExportsWriteTheirFiles) {
  slope();
  struct Case {
    uint32_t id;
    const char* name;
  };
  const Case cases[] = {{kCmdExportAsciiZ, "z"}, {kCmdExportAsciiGrid, "grid"}, {kCmdExportDxf, "mesh"}};
  for (const Case& c : cases) {
    const size_t before = dir.entries().size();
    host_->file_choices.assign({dir.file(c.name)});
    send(c.id);
    EXPECT_EQ(dir.entries().size(), before + 1) << c.id;
  }
  // The texture map needs the 32-bit buffer.
  host_->messages.clear();
  host_->file_choices.assign({dir.file("texture")});
  send(kCmdExportGroundColorsTga);
  EXPECT_TRUE(asked("This function requires 24-bit mode."));
  EXPECT_EQ(host_->file_choices.size(), 1u);
  imgtest::FrameScope frame(32, 24);
  send(kCmdExportGroundColorsTga);
  EXPECT_TRUE(host_->file_choices.empty());
  EXPECT_EQ(dir.entries().size(), 4u);
}

// On a full disk (the file size limit stands in for one) every export says so with "Error writing file:" and its
// path, and the file that was there is kept.
TEST_F(FileMenuCommands, ExportsThatCannotBeWrittenSaySo) {
  slope();
  imgtest::FrameScope frame(32, 24);
  imgtest::fill_frames(3);
  const struct {
    uint32_t id;
    const char* name;
  } cases[] = {{kCmdExportDxf, "mesh.DXF"},           {kCmdExportElevationsPcx, "heights.PCX"},
               {kCmdExportGroundColorsPcx, "ground.PCX"}, {kCmdExportAsciiZ, "z.TXT"},
               {kCmdExportGroundColorsTga, "texture.TGA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    imgtest::write_bytes(path, {'o', 'l', 'd'});
    host_->messages.clear();
    host_->file_choices.assign({path});
    {
      imgtest::FileSizeLimit limit(100);
      send(c.id);
    }
    EXPECT_TRUE(asked("Error writing file: \"" + path + "\"\nIt would be larger than the system lets a file grow."));
    EXPECT_EQ(imgtest::read_bytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
  }
  EXPECT_EQ(dir.entries().size(), 5u);  // no temporary file is left either
}

TEST_F(FileMenuCommands, QualityPresetsRunTheirScripts) {
  const std::string folder = dir.path() + "/";
  set_default_dir_iq(folder.c_str());
  const char* names[] = {"iq_low.scr", "iq_med.scr", "iq_hi.scr", "iq_ultra.scr", "mine.scr"};
  for (int32_t i = 0; i < 5; ++i)
    std::ofstream(dir.file(names[i])) << "Dalve Script File\n\nHaze " << 10 + i << "\n";
  host_->file_choices.assign({dir.file("mine.scr")});
  for (int32_t i = 0; i < 5; ++i) {
    send(static_cast<uint32_t>(kCmdQualityLow + i));
    EXPECT_EQ(render_settings.haze_density, 10 + i) << kCmdQualityLow + i;
  }
}

// A user quality script that is stopped on the way says so when it ends: Cancel at a script error, and Stop at a
// pause, end it with "User aborted script!" and run none of its later lines, a camera line without its six numbers
// with "Format error in script!"; one that runs to its end, ends with Exit, or whose dialog is cancelled says
// nothing more.
TEST_F(FileMenuCommands, AStoppedUserQualityScriptSaysSo) {
  const std::string folder = dir.path() + "/";
  set_default_dir_iq(folder.c_str());
  const struct {
    const char* what;
    const char* lines;
    std::vector<int> answers;  // the script's questions: 1 first button, 0 second
    bool chosen;               // false: the dialog is cancelled
    std::vector<std::string> said;
    float haze;  // what the script left
  } cases[] = {
      {"Cancel at a script error", "Haze 3\nBogus 1\nHaze 7\n", {0}, true,
       {"Script error: Bogus 1", "User aborted script!"}, 3},
      {"Continue at a script error", "Haze 3\nBogus 1\nHaze 7\n", {1}, true, {"Script error: Bogus 1"}, 7},
      {"Stop at a pause", "Haze 4\nPause\nHaze 8\n", {0}, true,
       {"Continue or Stop script?", "User aborted script!"}, 4},
      {"Stop", "Haze 5\nStop\nHaze 9\n", {}, true, {"User aborted script!"}, 5},
      {"a camera line without its six numbers", "Haze 4\n3000, 600\nHaze 8\n", {}, true,
       {"Format error in script!"}, 4},
      {"a whole script", "Haze 6\n", {}, true, {}, 6},
      {"a cancelled dialog", "Haze 2\n", {}, false, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    render_settings.haze_density = 1;
    std::ofstream(dir.file("mine.scr")) << "Dalve Script File\n\n" << c.lines;
    host_->messages.clear();
    host_->file_choices.clear();
    if (c.chosen) host_->file_choices.push_back(dir.file("mine.scr"));
    host_->yes_no_answers.assign(c.answers.begin(), c.answers.end());
    send(kCmdQualityUser);
    std::vector<std::string> said;
    for (const auto& m : host_->messages) said.push_back(m.text);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(render_settings.haze_density, c.haze);
  }
}

// A landscape opened with its stored settings: the open panels show them (the Light panel the file's sun).
TEST_F(FileMenuCommands, PanelsShowTheSettingsOfAnOpenedLandscape) {
  scene_panels_create();
  Canvas light_canvas;
  light_canvas.resize(300, 500);
  control_panel(kPanelLight)->canvas = &light_canvas;
  light_state.sun_azimuth = 33.0f;
  host_->file_choices.assign({dir.file("sunny")});
  send(kCmdSaveLandscape);
  light_state.sun_azimuth = -90.0f;
  redraw_panel(control_panel(kPanelLight));
  host_->file_choices.assign({dir.file("sunny.D4S")});
  send(kCmdOpenLandscape);
  EXPECT_EQ(light_state.sun_azimuth, 33.0f);
  EXPECT_EQ(gadget_float(control_panel(kPanelLight), kCmdSunAzimuth), 33.0f);
  for (int32_t t = kPanelCamera; t <= kPanelTexture; ++t) {
    control_panels[t]->canvas = nullptr;
    control_panels[t] = nullptr;
  }
}

// A quality preset may change any setting: the open panels show the settings it left (the Sky panel its haze).
TEST_F(FileMenuCommands, PanelsShowWhatAQualityPresetSet) {
  const std::string folder = dir.path() + "/";
  set_default_dir_iq(folder.c_str());
  std::ofstream(dir.file("iq_low.scr")) << "Dalve Script File\n\nHaze 13\n";
  scene_panels_create();
  Canvas sky_canvas;
  sky_canvas.resize(300, 500);
  control_panel(kPanelSky)->canvas = &sky_canvas;
  redraw_panel(control_panel(kPanelSky));
  send(kCmdQualityLow);
  EXPECT_EQ(gadget_value(control_panel(kPanelSky), kCmdHazeDensity), 13);
  for (int32_t t = kPanelCamera; t <= kPanelTexture; ++t) {
    control_panels[t]->canvas = nullptr;
    control_panels[t] = nullptr;
  }
}

TEST_F(FileMenuCommands, HelpPagesAndPriority) {
  // The program runs in its own folder, where its help page lies.
  std::ofstream(dir.file("README.md")) << "help";
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (uint32_t id = kCmdHintIntroduction; id <= kCmdHelpContents; ++id) {
    host_->opened_files.clear();
    send(id);
    ASSERT_EQ(host_->opened_files.size(), 1u) << id;
    EXPECT_EQ(host_->opened_files[0], "README.md");
  }
  std::filesystem::current_path(cwd);
  host_->yes_no_answers.push_back(1);
  send(kCmdPriority);
  EXPECT_TRUE(asked("Select priority level"));
  EXPECT_EQ(host_->engine_priority_low, 1);
}

// The presets shipped beside the program: each runs without a complaint, and Low and Ultra differ as their names say.
TEST_F(FileMenuCommands, ShippedQualityPresetsRun) {
  const std::string folder = (std::filesystem::path(DALVENOR_PROGRAM).parent_path() / "iq").string() + "/";
  set_default_dir_iq(folder.c_str());
  send(kCmdQualityLow);
  EXPECT_TRUE(host_->messages.empty());
  EXPECT_EQ(render_settings.gouraud_enabled, 0);
  EXPECT_EQ(render_settings.dither_amount, 0);
  for (uint32_t id : {1279u, 1280u, 1281u}) {
    send(id);
    EXPECT_TRUE(host_->messages.empty()) << id;
    EXPECT_EQ(render_settings.gouraud_enabled, 1) << id;
    EXPECT_GT(render_settings.dither_amount, 0) << id;
  }
}

// The Help menu's information panels and the Image panel's display options open their pop-ups, once each.
TEST_F(FileMenuCommands, InformationPanelsOpenOnceEach) {
  struct Case {
    uint32_t id;
    PopupSlot* slot;
  };
  const Case cases[] = {{kCmdAboutDalvenor, &info_panels_state.about},
                        {kCmdAboutLandscape, &info_panels_state.landscape_info},
                        {kCmdAboutImage, &info_panels_state.image_stats},
                        {kCmdDisplayOptions, &info_panels_state.display}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.slot->panel, nullptr) << c.id;
    send(c.id);
    PanelRecord* opened = c.slot->panel;
    EXPECT_NE(opened, nullptr) << c.id;
    send(c.id);
    EXPECT_EQ(c.slot->panel, opened) << c.id;
  }
  for (const Case& c : cases) {
    if (c.slot->panel) panel_free(c.slot->panel);
  }
  reset_info_panels_state();
}

}  // namespace
