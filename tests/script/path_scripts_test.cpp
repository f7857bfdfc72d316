// Camera path scripts: new, add keyframe, straight flight, preview with and without recording, walkabout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/frontend_services.h"
#include "engine/script/motion_export.h"
#include "engine/ui/status.h"
#include "engine/ui/pointer.h"
#include "tests/flight/path_fixture.h"

namespace fs = std::filesystem;

namespace {

// Reads raw bytes, so the exact line ends of a script are compared. A missing file reads as empty.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts line ends, so a last line without one is not included.
size_t count_lines(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// The two lines at the head of a camera path script. The tests put them before their own keyframes
// and also compare new files with them.
const char kHeaders[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n";

// Kept outside the test because the hook that fills it is a lambda without captures. SetUp empties
// it, so no dots carry over between tests.
std::vector<std::pair<int32_t, int32_t>> dots;

// Gives each test a folder for its scripts. The tests queue file choices, yes/no answers and
// numbers in the headless host beforehand, and the dialogs then use them up in order.
class PathScripts : public PathTest {
 protected:
  void SetUp() override {
    PathTest::SetUp();
    dir = make_temp_dir("dalvenor_pathscr_");
    dots.clear();
  }
  void TearDown() override {
    fs::remove_all(dir);
    PathTest::TearDown();
  }
  // Writes a script and returns its path, ready to be queued as a file choice. The stream closes
  // at the end of its statement, so the text is on disk when the path is returned.
  std::string file(const char* name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path dir;
};

TEST_F(PathScripts, NewScriptHoldsTheHeaderLinesAndGetsItsExtension) {
  // The folder "made" does not exist and the name has no extension, so the call has to supply
  // both.
  const fs::path p = dir / "made" / "flight";
  host->file_choices.push_back(p.string());
  EXPECT_EQ(path_script_new(), 1);
  EXPECT_EQ(std::string(script_path), p.string() + ".SCR");
  EXPECT_EQ(std::string(script_name), "flight.SCR");
  EXPECT_EQ(contents(p.string() + ".SCR"), kHeaders);
  // The queue of choices is empty, which acts as a cancelled dialog. That returns 1, while a
  // refused replacement below returns 0.
  EXPECT_EQ(path_script_new(), 1);  // cancelled
  host->file_choices.push_back(p.string() + ".SCR");
  host->yes_no_answers.push_back(0);
  EXPECT_EQ(path_script_new(), 0);  // replace refused
}

TEST_F(PathScripts, KeyframesAreAppendedOnlyToScripts) {
  const std::string not_script = file("notes.scr", "hello\n");
  // Adding a keyframe works on the script named in this global, so the test sets it directly and
  // needs no dialog.
  std::snprintf(script_path, sizeof script_path, "%s", not_script.c_str());
  EXPECT_EQ(path_script_add_keyframe(), 0);
  // The header is checked before anything is appended, so a file of another kind keeps its
  // contents.
  EXPECT_EQ(contents(not_script), "hello\n");
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "\"" + not_script + "\" is not a script file");

  // The last line has no line end. The append must supply one first, or the keyframe would run on
  // from the remark.
  const std::string script = file("a.scr", std::string(kHeaders) + "Rem no line end");
  std::snprintf(script_path, sizeof script_path, "%s", script.c_str());
  // The numbers are cut towards zero and not rounded: 1234.9 gives 1234, -56.7 gives -56 and the
  // bank of -3.9 gives -3.
  camera_state.camera_x = 1234.9f;
  camera_state.camera_y = -56.7f;
  camera_state.camera_z = 800.0f;
  camera_state.camera_bank = -3.9f;
  camera_state.camera_heading = 271.0f;
  camera_state.camera_pitch = 12.0f;
  EXPECT_EQ(path_script_add_keyframe(), 1);
  EXPECT_EQ(contents(script), std::string(kHeaders) + "Rem no line end\n 1234,   -56,   800,   -3,  271,   12,\n");

  std::snprintf(script_path, sizeof script_path, "%s", (dir / "missing.scr").c_str());
  EXPECT_EQ(path_script_add_keyframe(), 0);
  EXPECT_EQ(host->messages.back().text,
            "Error opening file: \"" + (dir / "missing.scr").string() + "\"\nThere is no such file.");
}

TEST_F(PathScripts, OpenChecksTheHeader) {
  host->file_choices.push_back(file("x.scr", "Not a script\n"));
  // Opening returns 1 for a good and for a bad header alike; the difference shows in the messages.
  EXPECT_EQ(path_script_open(), 1);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_NE(host->messages[0].text.find("is not a script file"), std::string::npos);
  host->file_choices.push_back(file("y.scr", kHeaders));
  EXPECT_EQ(path_script_open(), 1);
  // Still the one message from the first file, so the valid script was accepted without another.
  EXPECT_EQ(host->messages.size(), 1u);
}

TEST_F(PathScripts, StraightFlightToTheTarget) {
  camera_state.camera_x = 0;
  camera_state.camera_y = 0;
  camera_state.camera_z = 100;
  // The target lies 400, 200 and 400 metres away along the three axes. Over four frames the step
  // is 100, 50 and 100.
  camera_state.target_x = 400;
  camera_state.target_y = 200;
  camera_state.target_z = 500;
  camera_state.camera_heading = 30;
  const fs::path p = dir / "fly.scr";
  host->file_choices.push_back(p.string());
  // The first number accepts the dialog and the second is the value typed; a first number of 0
  // cancels it.
  host->value_answers.push_back({1, 4});
  EXPECT_EQ(path_script_fly_to_target(), 1);
  // The first line is the camera's own position and the last is three quarters of the way, as the
  // steps run from 0 to 3 of 4. The target itself is not written, and the angles stay as they
  // were.
  EXPECT_EQ(contents(p), std::string(kHeaders) +
                             "0.000000, 0.000000, 100.000000, 0.000000, 30.000000, 0.000000,\n"
                             "100.000000, 50.000000, 200.000000, 0.000000, 30.000000, 0.000000,\n"
                             "200.000000, 100.000000, 300.000000, 0.000000, 30.000000, 0.000000,\n"
                             "300.000000, 150.000000, 400.000000, 0.000000, 30.000000, 0.000000,\n");
  // The accepted number becomes the value offered next time.
  EXPECT_EQ(fly_frames_default, 4);
  EXPECT_EQ(host->messages.back().text, "Number of frames?");
}

TEST_F(PathScripts, TwoHundredThousandFramesGive99999) {
  const fs::path p = dir / "long.scr";
  host->file_choices.push_back(p.string());
  host->value_answers.push_back({1, 200000});
  EXPECT_EQ(path_script_fly_to_target(), 1);
  // The count is limited to 99,999 keyframes, and the two header lines come on top of that.
  EXPECT_EQ(count_lines(contents(p)), 2u + 99999u);
  EXPECT_EQ(fly_frames_default, 99999);
  host->file_choices.push_back(p.string());
  // The file exists from here on, so each further run needs an answer to the question about
  // replacing it.
  host->yes_no_answers.push_back(1);
  host->value_answers.push_back({1, -5});
  EXPECT_EQ(path_script_fly_to_target(), 1);
  // A negative count is raised to 0, which leaves a script of headers alone, and 0 is also what is
  // remembered.
  EXPECT_EQ(contents(p), kHeaders);
  EXPECT_EQ(fly_frames_default, 0);
  host->file_choices.push_back(p.string());
  host->yes_no_answers.push_back(1);
  host->value_answers.push_back({0, 10});
  // The number dialog is cancelled here. The next call finds no file choice at all, and both ways
  // out give -1.
  EXPECT_EQ(path_script_fly_to_target(), -1);
  EXPECT_EQ(path_script_fly_to_target(), -1);  // dialog cancelled
}

TEST_F(PathScripts, PreviewWithoutKeyframesEndsAtOnceAndRunsNoCommands) {
  // These lines are script commands and not keyframes. A preview passes over them, which is why
  // the camera stays at 55 below instead of going to 1.
  host->file_choices.push_back(file("cmd.scr", std::string(kHeaders) + "CameraXYZ 1 2 3\nRender\n"));
  host->yes_no_answers.push_back(1);  // 2D
  camera_state.camera_x = 55;
  EXPECT_EQ(preview_path_script(15, 0), 1);
  EXPECT_EQ(camera_state.camera_x, 55.0f);
  // The question and the closing message are all that is shown; a command that ran or failed could
  // have added more.
  ASSERT_EQ(host->messages.size(), 2u);
  EXPECT_EQ(host->messages[0].text, "2D or 3D preview?");
  EXPECT_EQ(host->messages[0].button1, "2D");
  EXPECT_EQ(host->messages[0].button2, "3D");
  EXPECT_EQ(host->messages[1].text, "End of script.");
  EXPECT_EQ(preview_path_script(15, 0), 0);  // cancelled
}

TEST_F(PathScripts, MapDotsInsideTheWindowOnly) {
  // Takes the place of the map drawing, so the test collects the dots instead of needing a
  // picture.
  path_preview_hooks.map_pixel = [](int32_t x, int32_t y, int32_t index) {
    EXPECT_EQ(index, 0);
    dots.push_back({x, y});
  };
  // 7680 metres a side: x 3840 is map x 158, y 3840 is map y 152; far points fall outside.
  host->file_choices.push_back(file("m.scr", std::string(kHeaders) +
                                                 "3840, 3840, 500, 5, 90, 0,\n"
                                                 "-20000, 3840, 500, 0, 0, 0,\n"
                                                 "3840, -30000, 500, 0, 0, 0,\n"
                                                 "0, 0, 100, 7, 8, 9,\n"));
  // An answer of 1 picks the first button, 2D; 0 picks 3D.
  host->yes_no_answers.push_back(1);
  EXPECT_EQ(preview_path_script(15, 0), 1);
  // Both points beyond the landscape are left out, and the list must have two entries before they
  // are read.
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[0], std::make_pair(158, 152));
  // The two dots give the scale: 3840 metres cover 158 - 30 = 128 pixels, so 30 metres to a pixel.
  // Map y runs the other way, from 280 at the south edge to 152 at 3840 metres.
  EXPECT_EQ(dots[1], std::make_pair(30, 280));
  // The camera is left at the position and heading of the last keyframe; its bank of 7 alone is
  // put back to 0.
  EXPECT_EQ(camera_state.camera_x, 0.0f);
  EXPECT_EQ(camera_state.camera_heading, 8.0f);
  EXPECT_EQ(camera_state.camera_bank, 0.0f);  // reset after the preview
}

TEST_F(PathScripts, WireFramePreviewKeepsItsFrameRate) {
  // A static variable can be used by a lambda without captures. It is set to zero again
  // separately, because its initialiser runs once even if the test is repeated.
  static int draws = 0;
  draws = 0;
  path_preview_hooks.preview_draw = [](int32_t perspective) {
    EXPECT_EQ(perspective, 0);
    ++draws;
  };
  host->file_choices.push_back(file("w.scr", std::string(kHeaders) + "1, 2, 3, 0, 0, 0,\n4, 5, 6, 0, 0, 0,\n"
                                                                     "7, 8, 9, 0, 0, 0,\n"));
  host->yes_no_answers.push_back(0);  // 3D
  // Time is read from the host's clock, so the check covers the waiting that the preview asks for.
  // A rate of 10 means 1000 / 10 = 100 ms for each period.
  const uint32_t start = host->now;
  EXPECT_EQ(preview_path_script(10, 0), 1);
  EXPECT_EQ(draws, 3);
  EXPECT_GE(host->now - start, 400u);  // four periods of 100 ms, the last before the end of the file
}

TEST_F(PathScripts, DataFormatErrorEndsThePreview) {
  // The first keyframe has three numbers instead of six. The good line after it must not be
  // reached.
  host->file_choices.push_back(file("bad.scr", std::string(kHeaders) + "1, 2, 3\n4, 5, 6, 0, 0, 0,\n"));
  host->yes_no_answers.push_back(1);
  EXPECT_EQ(preview_path_script(15, 0), 1);
  EXPECT_EQ(host->messages.back().text, "Data format error!");
  // Neither the 1 of the faulty line nor the 4 of the next one got into the camera.
  EXPECT_EQ(camera_state.camera_x, 0.0f);
}

TEST_F(PathScripts, ImportRecordsEveryKeyframeAsAFrame) {
  // Old nodes are put in place to show that the import removes them: the recorded frames replace
  // the path.
  set_nodes({node(1, 1, 1), node(2, 2, 2), node(3, 3, 3), node(4, 4, 4)});
  host->file_choices.push_back(
      file("rec.scr", std::string(kHeaders) + "Rem two\n100, 200, 300, 1, 2, 3,\n110, 210, 310, 4, 5, 6,\n"));
  host->yes_no_answers.push_back(0);  // 3D
  EXPECT_EQ(import_script_path(), 1);
  EXPECT_EQ(path_node_count, 0);
  // The remark between the header and the keyframes adds no frame, so two lines give two frames.
  ASSERT_EQ(path_frame_count, 2);
  EXPECT_EQ(path_frames[1].x, 110.0f);
  EXPECT_EQ(path_frames[1].pitch, 6.0f);
  // A full array stops the recording with a message.
  std::string many(kHeaders);
  // Twelve keyframes are offered where five places will be free, so the array fills up in the
  // middle of the script.
  for (int i = 0; i < 12; ++i) many += "1, 2, 3, 0, 0, 0,\n";
  host->file_choices.push_back(file("many.scr", many));
  host->yes_no_answers.push_back(1);
  clear_path();
  // Set after clear_path(), which would otherwise undo it.
  path_frame_count = path_frame_capacity - 5;
  // The second argument of 1 turns recording on; the tests that merely look at a script pass 0.
  EXPECT_EQ(preview_path_script(200, 1), 1);
  EXPECT_EQ(path_frame_count, path_frame_capacity);
  // Recording ends with this message, and the frames already stored are kept, as the count above
  // shows.
  EXPECT_EQ(host->messages.back().text, "Too many frames: the flight ends at frame 9999.");
}

TEST_F(PathScripts, WalkaboutStaysOnTheLandscapeAndFollowsTheGround) {
  fill_elevations(40);
  // The start is outside the landscape on both axes. The walk has to bring it back to the edges, x
  // to 0 and y to 7680.
  camera_state.camera_x = -500.0f;
  camera_state.camera_y = 99999.0f;
  camera_state.camera_heading = 90.0f;  // looking along -x
  camera_state.camera_pitch = 30.0f;
  // A key is a 16-bit number with the scan code in the high byte and the character in the low one.
  // Keys without a character, such as the arrows, have a low byte of 0.
  for (int i = 0; i < 5; ++i) host->keys.push_back(0x4800);  // Up: 30 metres forward each
  host->keys.push_back(0x0D2B);                              // "+" with its key's scan code
  host->keys.push_back(0x002B);                              // "+" typed as the desktop gives it
  host->keys.push_back(0x4B00);                              // Left
  host->keys.push_back(0x011B);                              // Esc
  EXPECT_EQ(walkabout(nullptr), 1);
  // The five steps lead further along -x, so the camera stays held at the edge.
  EXPECT_EQ(camera_state.camera_x, 0.0f);
  EXPECT_EQ(camera_state.camera_y, 7680.0f);
  // The camera rides at its own height above the ground, here 40 metres everywhere, whatever its
  // altitude was before.
  EXPECT_EQ(camera_state.camera_z, 40.0f + camera_state.camera_height);
  // The pitch of 30 is gone: the walk begins level, and each of the two "+" keys adds one degree.
  // Both forms of the key must therefore count.
  EXPECT_EQ(camera_state.camera_pitch, 2.0f);
  // Left adds one degree, as headings grow anticlockwise.
  EXPECT_EQ(camera_state.camera_heading, 91.0f);
  EXPECT_EQ(host->status_texts.front().find("Press ESC to terminate.") != std::string::npos, true);
  EXPECT_EQ(host->cursor, 1);
}

// The walk's own text is what the status strip and the status line show while it runs: a pointer read-out drawn
// just before the click (which takes the strip's throttle) does not hide it, nor does the help of the button.
TEST_F(PathScripts, WalkaboutShowsItsOwnStatusWhileItRuns) {
  fill_elevations(40);
  // The button's help and the pointer read-out are put up before the walk starts, because they are
  // what its own text has to replace.
  SetStatusLine("Position camera by 3D preview.");
  show_status("   X=3600    Y=2160    Z=1");
  host->on_poll = [&] {
    // Esc comes once the clock has reached 200, so the walk goes through idle polls first and has
    // time to show its text. The test for an empty queue keeps further keys from piling up.
    if (host->now >= 200 && host->keys.empty()) host->keys.push_back(0x011B);  // Esc after a while
  };
  EXPECT_EQ(walkabout(nullptr), 1);
  // The hook belongs to this test, so it is taken out as soon as the walk is over.
  host->on_poll = nullptr;
  bool strip = false;
  // Looks through all the texts, since the read-out may stand before the walk's own one.
  for (const std::string& t : host->status_texts) strip = strip || t.find("Press ESC to terminate.") != std::string::npos;
  EXPECT_TRUE(strip);
  // The check below reads the last but one entry, so the list must be long enough first.
  ASSERT_GE(host->status_lines.size(), 3u);
  EXPECT_EQ(host->status_lines[host->status_lines.size() - 2], "Press ESC to terminate.");
  EXPECT_EQ(host->status_lines.back(), "");  // the walk's text goes with it
}

TEST_F(PathScripts, WalkaboutMovesForwardAlongTheHeading) {
  camera_state.camera_x = 3000.0f;
  camera_state.camera_y = 3000.0f;
  camera_state.camera_heading = 0.0f;
  host->keys.push_back(0x4800);
  // At heading 0 forward is +y and this side step is +x, so each key moves one coordinate by 30.
  host->keys.push_back(0x5100);  // Page Down: 30 metres to the side
  host->keys.push_back(0x011B);
  walkabout(nullptr);
  // The step goes through sines and cosines, so the result is compared with a small tolerance.
  EXPECT_NEAR(camera_state.camera_x, 3030.0f, 1e-3);
  EXPECT_NEAR(camera_state.camera_y, 3030.0f, 1e-3);
}

}  // namespace

namespace {

// A host whose pointer moves 50 pixels right and 20 down at the first key poll, then answers Esc.
class MovingPointerHost : public HeadlessHost {
 public:
  int32_t polls = 0;
  // The movement comes with an answer of 0, which means no key. The walk must handle the pointer
  // on that poll, before the second one delivers Esc.
  int32_t next_key() override {
    ++polls;
    if (polls == 1) {
      pointer_x += 50;
      pointer_y += 20;
      return 0;
    }
    return 0x011B;
  }
};

// A host whose user closes the program during the walk: the front end asks every poll to stop, and no Esc or
// right button ever comes.
class ClosingHost : public HeadlessHost {
 public:
  int32_t polls = 0;
  int32_t next_key() override {
    // The flag is raised on the third poll and stays up, as it does when the window is closed.
    if (++polls == 3) user_abort = 1;
    return polls > 10000 ? 0x011B : 0;  // the walk would otherwise go on for ever; this ends it for the test
  }
};

TEST_F(PathScripts, WalkaboutEndsWhenTheProgramIsClosed) {
  ClosingHost closing;
  // The host is a local object, so the fixture's own one must be set again before this test
  // returns.
  set_host(&closing);
  camera_state.camera_x = 3000.0f;
  camera_state.camera_y = 3000.0f;
  EXPECT_EQ(walkabout(nullptr), 1);
  // The flag goes up on poll 3, so at most one more poll is allowed before the walk stops.
  EXPECT_LE(closing.polls, 4);
  // The flag is global and would stop whatever runs next if it stayed set.
  user_abort = 0;
  set_host(&*host);
}

TEST_F(PathScripts, WalkaboutPointerTurnsOrMovesAndTheRightButtonLeaves) {
  MovingPointerHost moving;
  set_host(&moving);
  camera_state.camera_x = 3000.0f;
  camera_state.camera_y = 3000.0f;
  camera_state.camera_heading = 10.0f;
  EXPECT_EQ(walkabout(nullptr), 1);
  // A tenth of a degree for each pixel: 10 - 50 * 0.1 = 5.
  EXPECT_EQ(camera_state.camera_heading, 5.0f);           // 50 pixels right turns 5 degrees clockwise
  // 20 down walks 20 metres back along the new heading.
  EXPECT_NEAR(camera_state.camera_y, 3000.0f - 20.0f * std::cos(5.0 * M_PI / 180.0), 1e-2);

  // With the left button held the motion sidesteps and pitches.
  MovingPointerHost holding;
  // The button is down from the first poll, so the same pointer movement is taken in the other
  // way.
  holding.buttons = kHostButtonLeft;
  set_host(&holding);
  camera_state.camera_heading = 0.0f;
  camera_state.camera_x = 3000.0f;
  camera_state.camera_pitch = 0.0f;
  EXPECT_EQ(walkabout(nullptr), 1);
  // With the button held the 50 pixels to the right no longer turn the camera; they become the
  // side step checked below.
  EXPECT_EQ(camera_state.camera_heading, 0.0f);
  // The 20 pixels down give 20 * 0.1 = 2 degrees of pitch.
  EXPECT_EQ(camera_state.camera_pitch, 2.0f);
  // The pitch changes before the step is taken, so 50 metres shrink to 50 * cos(2 degrees), about
  // 49.97.
  EXPECT_NEAR(camera_state.camera_x, 3000.0f + 50.0f * std::cos(2.0 * M_PI / 180.0), 1e-2);  // at the new pitch

  // A plain host with no keys queued, so the button is all that can end this walk.
  HeadlessHost right;
  right.buttons = kHostButtonRight;
  set_host(&right);
  camera_state.camera_heading = 10.0f;
  EXPECT_EQ(walkabout(nullptr), 1);  // ends on the first poll, no key needed
  EXPECT_EQ(camera_state.camera_heading, 10.0f);
  // Done while the three local hosts still exist, so the engine is not left pointing at one that
  // is gone.
  set_host(&*host);
}

}  // namespace
