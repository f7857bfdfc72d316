// Every command id of the Path and Animation panels reaching its operation through the command handler,
// with the messages and limits of each.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/path_scripts.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/panels/camera_panel.h"
#include "engine/commands/command_dispatch_internal.h"
#include "engine/core/command_ids.h"
#include "engine/panels/vehicle_dialog.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/screen.h"
#include "tests/panels/path_edit_fixture.h"

namespace fs = std::filesystem;

namespace {

// Test scripts start with these two lines and then add rows of six numbers in the column order
// named here. A row "2100, 2250, 340, 0, 20, -7," therefore means X 2100, Y 2250, Z 340, bank 0,
// heading 20 and pitch -7.
constexpr char kScriptHead[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";

// Runs Path and Animation commands through engine_command with the Path panel as sender. Dialog
// answers are queued on host_ before a command is sent, and the messages it raised are read back
// afterwards. Scripts and output go to a scratch directory made for the running test.
class PathCommands : public PathEditTest {
 protected:
  void SetUp() override {
    PathEditTest::SetUp();
    // The test name is part of the directory name, so tests of this suite don't see one another's
    // files.
    dir_ = fs::temp_directory_path() / ("dalvenor_pathcmd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown can leave a directory of the same name. Old files in it
    // would upset checks such as the one that no movie exists after a cancel.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The vehicle dialog is a global that the custom vehicle command leaves open, so it is freed
    // here before the base fixture takes its own state down.
    if (vehicle_dialog_panel) panel_free(vehicle_dialog_panel);
    fs::remove_all(dir_);
    PathEditTest::TearDown();
  }
  // Placing nodes is followed by generating frames, because the callers read path_frames and
  // path_frame_count directly. The slider tests index frame 4, so the path must yield at least
  // five frames.
  void four_nodes() {
    nodes_at({{60, 150}, {110, 170}, {160, 150}, {210, 170}});
    generate_path_frames(0);
  }
  std::string file(const std::string& name) { return (dir_ / name).string(); }
  // Reads the bytes unchanged in binary mode. A file that can't be opened gives an empty string,
  // so a caller's check for the script header fails instead of the read itself.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gadget values and states must be set before this call, since the command reads them from the
  // panel passed as sender.
  void send(int32_t id) { engine_command(static_cast<uint32_t>(id), 0, 0, &path_.panel); }
  fs::path dir_;
};

// Only looks up the table row for the ids and runs nothing, so it needs no dialogs, frames or
// buffers. What the commands do is tested below.
TEST_F(PathCommands, NoIdOfTheFamilyIsWaitingAnyMore) {
  const int32_t ids[] = {kCmdPathScriptNew,
                         kCmdPathScriptOpen,
                         kCmdPathScriptAddKeyframe,
                         kCmdPathScriptFlyToTarget,
                         kCmdCreateTgaSeries,
                         kCmdCreateBmpSeries,
                         kCmdCreateJpegSeries,
                         kCmdCreatePcxSeries,
                         kCmdCreateFlc,
                         kCmdCreateAvi,
                         kCmdViewFlc,
                         kCmdViewAvi,
                         kCmdAnimationSpeed,
                         kCmdPathScriptPreview,
                         kCmdCreatePath,
                         kCmdEditNode,
                         kCmdAddNode,
                         kCmdRemoveNode,
                         kCmdSetNodeTarget,
                         kCmdUnsetNodeTarget,
                         kCmdPreviewPath,
                         kCmdPathPosition,
                         kCmdClosedLoop,
                         kCmdPathSpeed,
                         kCmdProfileZoomIn,
                         kCmdProfileZoomReset,
                         kCmdProfileZoomOut,
                         kCmdVehicleGlider,
                         kCmdVehicleJet,
                         kCmdVehicleCruiseMissile,
                         kCmdVehicleHelicopter,
                         kCmdVehicleDuneBuggy,
                         kCmdVehicleMotorcycle,
                         kCmdVehicleCustom,
                         kCmdExportPath,
                         kCmdAddRoll,
                         kCmdRemoveRoll};
  for (const int32_t id : ids) {
    EXPECT_NE(find_command_row(static_cast<uint32_t>(id)), nullptr) << id;
  }
}

// The click mode takes the value of the command id itself, so no separate tool number has to be
// kept in step with the ids. Releasing the button gives kCmdPathIdle, whichever tool was armed.
TEST_F(PathCommands, ToolButtonsArmTheirToolAndReturnToDragging) {
  for (const int32_t id : {kCmdEditNode, kCmdAddNode, kCmdRemoveNode, kCmdSetNodeTarget, kCmdUnsetNodeTarget,
                           kCmdAddRoll, kCmdRemoveRoll}) {
    // The state is set first, as a click leaves it, because the same id is sent for arming and
    // releasing and only the gadget state tells the two apart.
    path_gadget(id)->state = kGadgetOn;
    send(id);
    EXPECT_EQ(render_settings.topo_click_mode, id);
    path_gadget(id)->state = kGadgetOff;
    send(id);
    EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  }
}

TEST_F(PathCommands, SliderSpeedLoopAndPresets) {
  four_nodes();
  // The slider value is used directly as a zero-based frame index: 4 selects path_frames[4], and
  // the camera moves there with it.
  path_gadget(kCmdPathPosition)->value = 4;
  send(kCmdPathPosition);
  EXPECT_EQ(current_frame, 4);
  EXPECT_EQ(camera_state.camera_x, path_frames[4].x);
  path_gadget(kCmdPathSpeed)->value = 6000;
  send(kCmdPathSpeed);
  EXPECT_EQ(vehicle.path_speed, 6000);
  // The speed has to reach the nodes as well as the vehicle settings. It is an integer in the
  // gadget and a float in the node, hence the float comparison.
  EXPECT_FLOAT_EQ(path_nodes[0].speed, 6000.0f);
  path_gadget(kCmdClosedLoop)->state = kGadgetOn;
  send(kCmdClosedLoop);
  EXPECT_EQ(closed_loop, 1);
  // Both copies of the loop flag have to follow the button; setting one alone would leave the two
  // disagreeing.
  EXPECT_EQ(closed_loop_work, 1);
  // The expected values come from the preset table itself, so a row added there is tested without
  // a change here. The four nodes are still in place, so these presets act on a real path.
  for (const VehiclePreset& p : vehicle_presets) {
    send(p.id);
    EXPECT_EQ(vehicle.vehicle_class, p.vehicle_class) << p.item;
    EXPECT_EQ(vehicle.smoothing_passes, p.smoothing_passes) << p.item;
  }
  // A preset with an empty path still regenerates, to no frames.
  clear_path();
  send(kCmdVehicleGlider);
  EXPECT_EQ(path_frame_count, 0);
  // This leaves the dialog open on purpose; TearDown frees it.
  send(kCmdVehicleCustom);
  EXPECT_NE(vehicle_dialog_panel, nullptr);
}

TEST_F(PathCommands, PreviewPlaysTheFramesAndReleasesTheButton) {
  four_nodes();
  path_gadget(kCmdPreviewPath)->state = kGadgetOn;
  // An armed tool is set up here so that the last check can show that preview drops it and goes
  // back to idle.
  render_settings.topo_click_mode = kCmdAddNode;
  // This is the highest rate the speed field accepts: the clamp test below turns 500 into 200.
  animation_state.frame_rate = 200;
  send(kCmdPreviewPath);
  // Playback ends on the last frame, which is the count less one because frames are numbered from
  // zero.
  EXPECT_EQ(current_frame, path_frame_count - 1);
  EXPECT_EQ(path_gadget(kCmdPreviewPath)->state, kGadgetOff);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
}

// With no path frames, the preview button asks for a script. With host_->control at 0 the script
// is played and no frames are made; with it at 1 the keyframes become path frames.
TEST_F(PathCommands, PreviewWithoutFramesPlaysOrImportsAScript) {
  const std::string script = file("keys.scr");
  std::ofstream(script, std::ios::binary) << kScriptHead << "100, 200, 300, 0, 10, 0,\n150, 250, 320, 0, 20, 0,\n";
  host_->file_choices.push_back(script);
  send(kCmdPreviewPath);
  EXPECT_EQ(path_frame_count, 0);
  // The camera stays where the last keyframe put it: the rows have X 100 and then 150, so 150
  // remains.
  EXPECT_EQ(camera_state.camera_x, 150.0f);
  host_->control = 1;
  // The first preview used up the queued file name, so the second dialog needs its own answer.
  host_->file_choices.push_back(script);
  send(kCmdPreviewPath);
  // Two script rows give two frames, so an import adds no frames in between, and frame 1 carries
  // the second row's Y of 250.
  EXPECT_EQ(path_frame_count, 2);
  EXPECT_EQ(path_frames[1].y, 250.0f);
}

// The map preview of a script puts a black dot on the map at every camera position and nowhere else, in the map
// window whichever window is current (the Path panel's, when its button sent the command).
TEST_F(PathCommands, TheMapPreviewDotsEachCameraPositionOnTheMap) {
  const std::string script = file("dots.scr");
  // The Rem line between the first two keyframes must be skipped: four lines follow the header,
  // but only three dots are expected.
  std::ofstream(script, std::ios::binary) << kScriptHead
                                          << "900, 1200, 300, 0, 0, -5,\nRem not a keyframe\n1500, 1500, 320, 0, 10, -6,\n"
                                             "2100, 2250, 340, 0, 20, -7,\n";
  topo_redraw();
  // Counts pixels of colour 0 in a square of 256 by 256: x from 30 to 285 and y from 25 to 280.
  const auto black_on_map = [] {
    int32_t n = 0;
    for (int32_t y = 25; y < 281; ++y)
      for (int32_t x = 30; x < 286; ++x) n += map_at(x, y) == 0;
    return n;
  };
  // The map may hold black pixels already, so the test compares the count before and after instead
  // of expecting exactly three.
  const int32_t before = black_on_map();
  // Makes the Path panel the current window, the state in which a dot could land on the wrong
  // canvas. Its pixels are kept for comparison at the end.
  select_panel_window(&path_.panel);
  const auto panel_before = path_.canvas.pixels;
  host_->file_choices.push_back(script);
  EXPECT_EQ(preview_path_script(200, 0), 1);  // "2D": the first button
  EXPECT_EQ(messages(), "2D or 3D preview?|End of script.");
  for (const auto& [x, y] : {std::pair{900.0f, 1200.0f}, {1500.0f, 1500.0f}, {2100.0f, 2250.0f}}) {
    int32_t mx, my;
    preview_map_pixel(x, y, &mx, &my);
    EXPECT_EQ(map_at(mx, my), 0) << x << "," << y;
  }
  // Exactly three more means that the dots fell on three different pixels that weren't black
  // before, and that nothing else was drawn in black.
  EXPECT_EQ(black_on_map(), before + 3);
  EXPECT_EQ(path_.canvas.pixels, panel_before);
}

// After the camera was moved by a played script, an animation or the path's slider, the Camera panel shows where
// it is.
TEST_F(PathCommands, TheCameraPanelFollowsAPlayedScriptAnAnimationAndThePathSlider) {
  // Needs a real Camera panel with a canvas, because the checks read the gadgets the user would
  // see and not camera_state.
  camera_panel_create();
  Canvas camera_canvas;
  camera_canvas.resize(300, 500);
  camera_panel.canvas = &camera_canvas;
  const auto shown = [](int32_t id) { return gadget_float(&camera_panel, id); };
  const std::string script = file("flight.scr");
  std::ofstream(script, std::ios::binary) << kScriptHead << "900, 1200, 300, 0, 0, -5,\n2100, 2250, 340, 0, 20, -7,\n";
  host_->file_choices.push_back(script);
  // No path has been made yet, so the preview button plays the queued script instead of path
  // frames.
  send(kCmdPreviewPath);
  EXPECT_EQ(shown(kCmdCameraX), 2100.0f);
  EXPECT_EQ(shown(kCmdCameraY), 2250.0f);
  EXPECT_EQ(shown(kCmdCameraZ), 340.0f);
  EXPECT_EQ(gadget_value(&camera_panel, kCmdHeading), 20);
  // The TGA series refuses to run without a 24-bit frame buffer, so an image size is set first.
  // The small size keeps rendering short.
  ASSERT_EQ(set_image_size(32, 24), 1);
  // Opening the stream without append mode replaces the earlier keyframes, so the animation has
  // just this one row and its values are the ones the panel must show.
  std::ofstream(script, std::ios::binary) << kScriptHead << "1200, 1500, 400, 0, 30, -2,\n";
  // The series asks for two files in this order: the script to run, then the output name.
  host_->file_choices.push_back(script);
  host_->file_choices.push_back(file("out"));
  send(kCmdCreateTgaSeries);
  EXPECT_EQ(shown(kCmdCameraX), 1200.0f);
  EXPECT_EQ(shown(kCmdCameraY), 1500.0f);
  EXPECT_EQ(gadget_value(&camera_panel, kCmdHeading), 30);
  // A path frame made current with the slider.
  four_nodes();
  path_gadget(kCmdPathPosition)->value = 4;
  send(kCmdPathPosition);
  EXPECT_EQ(shown(kCmdCameraX), path_frames[4].x);
  EXPECT_EQ(shown(kCmdCameraY), path_frames[4].y);
  // The canvas is a local of this test, so the panel must let go of it before it is destroyed.
  camera_panel.canvas = nullptr;
  control_panels[kPanelCamera] = nullptr;
  free_vidmem24();
  free_vidmem8();
}

TEST_F(PathCommands, ExportNeedsFrames) {
  path_gadget(kCmdExportPath)->state = kGadgetOn;
  send(kCmdExportPath);
  EXPECT_EQ(messages(), "No path defined.");
  // The button is released even though nothing was exported; otherwise it would stay pressed after
  // the refusal.
  EXPECT_EQ(path_gadget(kCmdExportPath)->state, kGadgetOff);
  four_nodes();
  host_->file_choices.push_back(file("flight.scr"));
  send(kCmdExportPath);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(contents(file("flight.scr")).rfind("Dalve Script File", 0), 0u);
}

// The steps depend on one another: New creates the file, Open selects it, and the keyframe command
// then adds to it without asking for a name again.
TEST_F(PathCommands, CameraPathScriptIds) {
  const std::string script = file("cam.scr");
  host_->file_choices.push_back(script);
  send(kCmdPathScriptNew);
  EXPECT_EQ(contents(script).rfind("Dalve Script File", 0), 0u);
  host_->file_choices.push_back(script);
  send(kCmdPathScriptOpen);
  camera_state.camera_x = 321.0f;
  send(kCmdPathScriptAddKeyframe);
  // The camera's X of 321 is written without decimals and with leading spaces, which is why the
  // search text includes both the spaces and the comma.
  EXPECT_NE(contents(script).find("  321,"), std::string::npos);
  host_->file_choices.push_back(script);
  // The first number accepts the question and the second is the value entered, which is kept as
  // the new default. A first number of 0 means cancel, as in the movie test below.
  host_->value_answers.push_back({1, 3});
  send(kCmdPathScriptFlyToTarget);
  EXPECT_EQ(fly_frames_default, 3);
  host_->file_choices.push_back(script);
  // Starts the camera at 0 so that a preview which plays nothing is noticed.
  camera_state.camera_x = 0.0f;
  send(kCmdPathScriptPreview);
  EXPECT_NE(camera_state.camera_x, 0.0f);
}

TEST_F(PathCommands, AnimationSpeedIsClamped) {
  struct Case {
    int32_t in, out;
  } cases[] = {{0, 1}, {500, 200}, {24, 24}, {-3, 1}};
  // The speed is read from the sending panel, so a minimal panel with a single integer field
  // stands in for the Animation panel, and engine_command is called directly because send() passes
  // the Path panel.
  PanelRecord animation{};
  GadgetRecord field{};
  field.kind = kGadgetInteger;
  field.id = kCmdAnimationSpeed;
  animation.gadgets = &field;
  for (const Case& c : cases) {
    field.value = c.in;
    engine_command(kCmdAnimationSpeed, 0, 0, &animation);
    EXPECT_EQ(animation_state.frame_rate, c.out) << c.in;
  }
}

TEST_F(PathCommands, AnimationsNeedTheirFrameBuffer) {
  // With both buffers gone, neither the 8-bit nor the 24-bit formats can start, so the refusals
  // can be tested in one loop.
  free_vidmem24();
  free_vidmem8();
  struct Case {
    int32_t id;
    const char* message;
  } cases[] = {{kCmdCreateAvi, "This function requires 24-bit mode."},
               {kCmdCreateFlc, "This function requires 8-bit mode."},
               {kCmdCreatePcxSeries, "This function requires 8-bit mode."},
               {kCmdCreateBmpSeries, "This function requires 24-bit mode."},
               {kCmdCreateJpegSeries, "This function requires 24-bit mode."},
               {kCmdCreateTgaSeries, "This function requires 24-bit mode."}};
  for (const Case& c : cases) {
    host_->messages.clear();
    // The output kind must still be 3 after a refusal: the buffer check has to come before the
    // command stores its own kind. An accepted TGA series stores 5, as the next test shows.
    animation_state.animation_output = 3;
    send(c.id);
    EXPECT_EQ(messages(), c.message) << c.id;
    EXPECT_EQ(animation_state.animation_output, 3) << c.id;
  }
}

TEST_F(PathCommands, AnimationResultsAreReported) {
  ASSERT_EQ(set_image_size(32, 24), 1);
  struct Case {
    bool header;
    const char* body;
    const char* message;
  } cases[] = {{true, "100, 200, 300, 0, 0, 0,\n", "Script completed successfully."},
               {false, "no script here\n", "Format error in script!"}};
  int n = 0;
  for (const Case& c : cases) {
    // The script name uses n before it is increased two statements later, so script and output
    // share a number: anim0 with out0, anim1 with out1.
    const std::string script = file("anim" + std::to_string(n) + ".scr");
    std::ofstream(script, std::ios::binary) << (c.header ? kScriptHead : "") << c.body;
    host_->file_choices.push_back(script);
    host_->file_choices.push_back(file("out" + std::to_string(n++)));
    host_->messages.clear();
    send(kCmdCreateTgaSeries);
    // The output kind is set in both cases, even for the malformed script, since the format error
    // is only found once the script is read.
    EXPECT_EQ(animation_state.animation_output, 5);
    ASSERT_FALSE(host_->messages.empty());
    // Only the last message counts here, because others may be shown before the result.
    EXPECT_EQ(host_->messages.back().text, c.message);
    EXPECT_EQ(host_->messages.back().button1, "  OK  ");
  }
  // A cancelled script dialog reports nothing.
  host_->messages.clear();
  // No file name is queued, so the script dialog acts as cancelled and the command ends before it
  // has anything to report.
  send(kCmdCreateTgaSeries);
  EXPECT_EQ(messages(), "");
  // Cancel in the movie's codec question: the stop is reported, not a success, and no movie is left.
  const std::string script = file("movie.scr");
  std::ofstream(script, std::ios::binary) << kScriptHead << "100, 200, 300, 0, 0, 0,\n";
  host_->file_choices.push_back(script);
  host_->file_choices.push_back(file("movie.avi"));
  // The leading 0 answers the codec question with Cancel.
  host_->value_answers.push_back({0, 0});
  host_->messages.clear();
  send(kCmdCreateAvi);
  ASSERT_FALSE(host_->messages.empty());
  EXPECT_EQ(host_->messages.back().text, "User aborted script!");
  // Guards the next line: with fewer than two messages, the unsigned size() - 2 would wrap round
  // to a huge index.
  ASSERT_GE(host_->messages.size(), 2u);
  EXPECT_TRUE(host_->messages[host_->messages.size() - 2].closable);  // closing the codec question is Cancel
  // The command turns the chosen extension into capitals, as the junk.avi case below shows. Both
  // spellings are checked because they are different files on a case-sensitive file system.
  EXPECT_FALSE(fs::exists(file("movie.AVI")));
  EXPECT_FALSE(fs::exists(file("movie.avi")));
  // A movie that cannot be continued is reported once, by its reason: no script ran, so no frame is named.
  std::ofstream(file("junk.AVI")) << "not a movie";
  host_->file_choices.push_back(script);
  host_->file_choices.push_back(file("junk.avi"));
  host_->yes_no_answers.push_back(1);  // "Continue"
  host_->messages.clear();
  send(kCmdCreateAvi);
  ASSERT_FALSE(host_->messages.empty());
  EXPECT_EQ(host_->messages.back().text, "Unable to open " + file("junk.AVI") + " for appending.");
  free_vidmem24();
  free_vidmem8();
}

TEST_F(PathCommands, ViewersOpenTheChosenFile) {
  for (const int32_t id : {kCmdViewFlc, kCmdViewAvi}) {
    const std::string movie = file(id == kCmdViewFlc ? "a.FLC" : "a.AVI");
    std::ofstream(movie) << "x";
    host_->file_choices.push_back(movie);
    send(id);
    ASSERT_FALSE(host_->opened_files.empty()) << id;
    // opened_files keeps its entries from one pass to the next, but the two names differ, so the
    // AVI pass can't succeed on the entry left by the FLC pass.
    EXPECT_EQ(host_->opened_files.back(), movie);
  }
}

}  // namespace
