// Running script files: header check, counting, resuming, frame numbering, output kinds, results and long lines.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/script/script_runner.h"
#include "engine/host/running_work.h"
#include "engine/files/image_buffer.h"
#include "engine/files/targa.h"
#include "engine/ui/engine_control.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/image_palette.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_hooks.h"
#include "engine/app/engine_state.h"
#include "engine/ui/screen.h"
#include "script_test_fixture.h"
#include "tests/support/failing_new.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n";

class ScriptRunner : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A folder of its own for every run: test programs of several builds may run at the same time.
    std::string pattern = (fs::temp_directory_path() / "dalvenor_script_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    animation_state.animation_output = 0;  // a kind that writes nothing
    ASSERT_EQ(set_image_size(32, 24), 1);  // small frames keep the renders quick
  }
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    fs::remove_all(dir_);
    ScriptTest::TearDown();
  }

  std::string write(const std::string& text, const char* name = "test.scr") {
    const std::string path = (dir_ / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }

  int32_t run(const std::string& body, const char* base = "frame", int32_t first = 0) {
    return run_script(write(kHeader + body).c_str(), base, first);
  }

  // Every produced frame shows its timing on the status line, "Frame %d of %d took ..." with the next number.
  size_t frames_made() { return host->status_lines.size(); }

  fs::path dir_;
};

TEST_F(ScriptRunner, HeaderMustMatchExactly) {
  struct Case {
    const char* first_line;
    int32_t result;
  } cases[] = {
      {"Dalve Script File\n", 1},  {"Dalve Script File\r\n", 1}, {"dalve script file\n", -3},
      {"Dalve Script File \n", -3}, {"Dalve Script File", -3},    {"", -3},
  };
  for (const Case& c : cases) {
    host->messages.clear();
    const std::string path = write(std::string(c.first_line) + (c.result == 1 ? "x\nHaze 3\n" : ""));
    EXPECT_EQ(run_script(path.c_str(), "f", 0), c.result) << c.first_line;
    if (c.result == -3) {
      ASSERT_EQ(host->messages.size(), 1u);
      EXPECT_EQ(host->messages[0].text, "\"" + path + "\" is not a script file");
      EXPECT_EQ(host->messages[0].button1, "  OK  ");
    }
  }
}

TEST_F(ScriptRunner, MissingFileIsReportedWithResultZero) {
  const std::string path = (dir_ / "none.scr").string();
  EXPECT_EQ(run_script(path.c_str(), "f", 0), 0);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_NE(host->messages[0].text.find("Error opening file:"), std::string::npos);
  EXPECT_NE(host->messages[0].text.find(path), std::string::npos);
}

TEST_F(ScriptRunner, CommandsOnlyRunToTheEndWithoutTiming) {
  // The second line is skipped whatever it holds.
  const std::string path = write("Dalve Script File\nStop\nHaze 17\n\n\t \nRem x\nTreeLine 900\n");
  EXPECT_EQ(run_script(path.c_str(), "f", 0), 1);
  EXPECT_EQ(animation_state.script_frame_count, 0);
  EXPECT_EQ(render_settings.haze_density, 17);
  EXPECT_EQ(terrain_settings.tree_line, 900);
  EXPECT_TRUE(host->status_lines.empty());
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptRunner, KeyframesSetThePoseAndMalformedOnesEndWithFormatError) {
  EXPECT_EQ(run("100, 200.5, 300, 1, 400, -5, (12.3)\n"), 1);
  EXPECT_FLOAT_EQ(camera_state.camera_x, 100.0f);
  EXPECT_FLOAT_EQ(camera_state.camera_y, 200.5f);
  EXPECT_FLOAT_EQ(camera_state.camera_z, 300.0f);
  EXPECT_FLOAT_EQ(camera_state.camera_bank, 1.0f);
  EXPECT_FLOAT_EQ(camera_state.camera_heading, 400.0f);  // stored without folding or re-aiming
  EXPECT_FLOAT_EQ(camera_state.camera_pitch, -5.0f);
  // The first frame is produced, the second line does not hold six numbers.
  EXPECT_EQ(run("1, 2, 3, 4, 5, 6\n+ - 5\nHaze 99\n"), -3);
  EXPECT_EQ(animation_state.script_error_frame, 0);
  EXPECT_EQ(frames_made(), 2u);  // one frame in each run
  EXPECT_NE(render_settings.haze_density, 99);
}

TEST_F(ScriptRunner, FrameNumberingAndTiming) {
  host->tick_step = 100;  // the clock moves, so the status line is not held back between texts
  EXPECT_EQ(run("1, 2, 3, 0, 0, 0\nRender\nRewriteImage\n"), 1);
  EXPECT_EQ(animation_state.script_frame_count, 3);
  EXPECT_EQ(animation_state.script_error_frame, 2);
  ASSERT_EQ(host->status_lines.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string prefix = "Frame " + std::to_string(i + 1) + " of 3 took ";
    EXPECT_EQ(host->status_lines[i].rfind(prefix, 0), 0u) << host->status_lines[i];
  }
  int saving = 0;
  for (const std::string& t : host->status_texts) saving += t.find("Saving frame") != std::string::npos;
  EXPECT_GE(saving, 1);
}

TEST(ScriptTiming, ReadOut) {
  struct Case {
    int32_t frame, count, done;
    double took, total;
    const char* text;
  } cases[] = {
      {1, 3, 1, 4.0, 4.0, "Frame 1 of 3 took 00:00:04, 00:00:08 to go"},
      {2, 3, 2, 4.9, 8.0, "Frame 2 of 3 took 00:00:04, 00:00:04 to go"},
      {3, 3, 3, 4.0, 12.0, "Frame 3 of 3 took 00:00:04, 00:00:00 to go"},
      {1, 100, 1, 3725.0, 3725.0, "Frame 1 of 100 took 01:02:05, 102:26:15 to go"},
      {5, 0, 0, 1.0, 1.0, "Frame 5 of 0 took 00:00:01, 00:00:00 to go"},    // no count: nothing to go
      {7, 5, 2, 1.0, 2.0, "Frame 7 of 5 took 00:00:01, 00:00:00 to go"},    // past the count: never negative
  };
  for (const Case& c : cases) {
    char text[160];
    format_frame_timing(c.frame, c.count, c.done, c.took, c.total, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(ScriptRunner, ResumingSkipsLinesWithoutExecutingThem) {
  EXPECT_EQ(run("Haze 11\nRender\nHaze 22\nRender\nHaze 33\nRender\nRender\n", "f", 2), 1);
  EXPECT_EQ(animation_state.script_frame_count, 4);
  EXPECT_EQ(render_settings.haze_density, 33);  // "Haze 11" and "Haze 22" were skipped, not run
  ASSERT_EQ(frames_made(), 2u);
  EXPECT_EQ(host->status_lines[0].rfind("Frame 3 of 4 took", 0), 0u);  // numbered from the first frame
  EXPECT_EQ(animation_state.script_error_frame, 3);
  // A first frame beyond the last frame line: nothing runs.
  render_settings.haze_density = 0;
  EXPECT_EQ(run("Render\nHaze 44\n", "f", 5), 1);
  EXPECT_EQ(render_settings.haze_density, 0);
}

TEST_F(ScriptRunner, WithoutBaseNameNothingIsSavedAndNumbersStay) {
  EXPECT_EQ(run("Render\nRender\nAutoSaveOn\nRender\n", nullptr, 1), 1);
  EXPECT_EQ(animation_state.anim_save_frames, 0);
  EXPECT_EQ(animation_state.script_error_frame, 1);
  ASSERT_EQ(frames_made(), 2u);  // rendered, timing shown, number kept
  EXPECT_EQ(host->status_lines[1].rfind("Frame 1 of 3 took", 0), 0u);
  for (const std::string& t : host->status_texts) EXPECT_EQ(t.find("Saving frame"), std::string::npos);
}

TEST_F(ScriptRunner, FrameNumber99999EndsTheRun) {
  std::string body;
  for (int i = 0; i < 100001; ++i) body += "Render\n";
  EXPECT_EQ(run(body, "f", 99998), 1);
  // Frame 99998 shows its timing; frame 99999 is written and the run ends at once.
  ASSERT_EQ(frames_made(), 1u);
  EXPECT_EQ(host->status_lines[0].rfind("Frame 99999 of 100001 took", 0), 0u);
  EXPECT_EQ(animation_state.script_error_frame, 99999);
}

TEST_F(ScriptRunner, StopsAndScriptErrors) {
  EXPECT_EQ(run("Render\nStop\nHaze 5\n"), -1);
  EXPECT_NE(render_settings.haze_density, 5);
  host->yes_no_answers = {0};
  EXPECT_EQ(run("Bogus line\nHaze 5\n"), -1);  // Cancel at the script error
  EXPECT_NE(render_settings.haze_density, 5);
  host->yes_no_answers = {0};
  EXPECT_EQ(run("Pause\nHaze 5\n"), -1);
  // A stop requested while the frame's derived data is brought up to date ends the run.
  host->tick_step = 20;
  mark_derived_stale();
  user_abort = 1;
  EXPECT_EQ(run("Render\nHaze 5\n"), -1);
  user_abort = 0;
  EXPECT_NE(render_settings.haze_density, 5);
}

// Unattended: every requester is answered with its first button, so errors and pauses never wait.
TEST_F(ScriptRunner, UnattendedRunGoesOnPastErrorsAndPauses) {
  EXPECT_EQ(run("Bogus line\nPause\nHaze nan\nHaze 5\nRender\n"), 1);
  EXPECT_EQ(render_settings.haze_density, 5);
  ASSERT_EQ(host->messages.size(), 3u);
  EXPECT_EQ(host->messages[0].text, "Script error: Bogus line");
  EXPECT_EQ(host->messages[1].text, "Continue or Stop script?");
  EXPECT_EQ(host->messages[2].text, "Script error: Haze nan");
  EXPECT_EQ(frames_made(), 1u);
}

// A keyframe number that is not finite is refused like any other bad number; the frame is not made.
// A camera line that cannot be flown makes no frame and ends the run as a frame that failed: the next frame would
// take its number.
TEST_F(ScriptRunner, NonFiniteKeyframeIsRefusedAndEndsTheRun) {
  EXPECT_EQ(run("1, 2, inf, 4, 5, 6\nHaze 44\n1, 2, 3, 4, 5, 6\n"), 0);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Script error: 1, 2, inf, 4, 5, 6");
  EXPECT_EQ(host->messages[0].button1, "  OK  ");
  EXPECT_EQ(host->messages[0].button2, "");
  EXPECT_EQ(frames_made(), 0u);
  EXPECT_NE(render_settings.haze_density, 44);
  EXPECT_EQ(script_run_fault.line_number, 3);
}

// A line longer than the line buffer is reported (or, for a comment, skipped) as a whole: its tail never
// runs as a line of its own and it is not counted as a frame.
TEST_F(ScriptRunner, LongLinesAreHandledWhole) {
  std::string long_haze = "Haze 5" + std::string(260, ' ') + "Stop";
  std::string long_render = "Render" + std::string(260, ' ') + "Render";
  std::string long_comment = "Rem " + std::string(300, 'x') + " Stop";
  std::string exact = "Haze 7" + std::string(255 - 6, ' ');  // 255 characters fit
  EXPECT_EQ(run(long_haze + "\n" + long_render + "\n" + long_comment + "\n" + exact + "\n"), 1);
  EXPECT_EQ(animation_state.script_frame_count, 0);
  EXPECT_EQ(render_settings.haze_density, 7);
  ASSERT_EQ(host->messages.size(), 2u);
  EXPECT_EQ(host->messages[0].text.rfind("Script error: Haze 5", 0), 0u);
  EXPECT_EQ(frames_made(), 0u);
  // Both long lines are faults of the run; the first is noted with its line.
  EXPECT_EQ(script_run_fault.faults, 2);
  EXPECT_EQ(script_run_fault.line_number, 3);
  EXPECT_EQ(std::string(script_run_fault.line).rfind("Haze 5", 0), 0u);
  host->yes_no_answers = {0};
  EXPECT_EQ(run(long_haze + "\nHaze 9\n"), -1);
  EXPECT_NE(render_settings.haze_density, 9);
}

// A long line's limit is 255 bytes, and the message shows its beginning in whole characters: a character the limit
// cut in two is left out, not shown as a stray byte.
TEST_F(ScriptRunner, ALongLineIsShownInWholeCharacters) {
  std::string accents;
  for (int32_t k = 0; k < 200; ++k) accents += "\xc3\xa9";  // "e" with an acute accent: two bytes
  // 8 bytes, then 123 whole characters (246 bytes) and the first byte of the 124th fill the 255 bytes.
  EXPECT_EQ(run("Haze 5  " + accents + "\n"), 1);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text,
            "Script error: Haze 5  " + accents.substr(0, 246) + "... (line longer than 255 bytes)");
  host->messages.clear();
  // Three-byte characters cut after their first and after their second byte; a line of 255 bytes fits.
  std::string euros;
  for (int32_t k = 0; k < 100; ++k) euros += "\xe2\x82\xac";
  for (const size_t lead : {2u, 3u}) {
    SCOPED_TRACE(lead);
    host->messages.clear();
    EXPECT_EQ(run(std::string(lead, ';') + "x Haze " + euros + "\n"), 1);  // a comment: skipped without a word
    EXPECT_EQ(run("Rend" + std::string(lead, 'r') + " " + euros + "\n"), 1);
    ASSERT_EQ(host->messages.size(), 1u);
    const size_t kept = (255 - 5 - lead) / 3 * 3;
    EXPECT_EQ(host->messages[0].text, "Script error: Rend" + std::string(lead, 'r') + " " + euros.substr(0, kept) +
                                          "... (line longer than 255 bytes)");
  }
  host->messages.clear();
  EXPECT_EQ(run("Haze 6" + std::string(249, ' ') + "\n"), 1);
  EXPECT_EQ(host->messages.size(), 0u);
  EXPECT_EQ(render_settings.haze_density, 6);
}

// A damaged script's lines and a script's name are quoted with their control bytes escaped: in the script errors,
// in the message about a file that is not a script and in the record of the running work that an abnormal end
// prints.
TEST_F(ScriptRunner, ControlBytesOfLinesAndNamesAreQuotedEscaped) {
  const std::string long_line = "X\x1b[2J" + std::string(300, 'x');
  EXPECT_EQ(run("Haze\x1b]0;owned\x07 5\nBogus\x9b" "31m\x7f\xe9\n" + long_line + "\n"), 1);
  ASSERT_EQ(host->messages.size(), 3u);
  EXPECT_EQ(host->messages[0].text, "Script error: Haze\\x1b]0;owned\\x07 5");
  EXPECT_EQ(host->messages[1].text, "Script error: Bogus\\x9b31m\\x7f\\xe9");
  EXPECT_EQ(host->messages[2].text.rfind("Script error: X\\x1b[2Jxxx", 0), 0u) << host->messages[2].text;

  host->messages.clear();
  const std::string odd = write("Not a script\n", "odd\x1b[31m\n.scr");
  EXPECT_EQ(run_script(odd.c_str(), "frame", 0), -3);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "\"" + (dir_ / "odd\\x1b[31m\\n.scr").string() + "\" is not a script file");

  std::string running;
  host->on_poll = [&] { running = running_work.script; };
  const std::string path = write(kHeader + std::string("Render \x1b]0;x\x07\t\x9b\n"), "t\x1bx.scr");
  EXPECT_EQ(run_script(path.c_str(), "frame", 0), 1);
  host->on_poll = nullptr;
  EXPECT_EQ(running, "script \"" + (dir_ / "t\\x1bx.scr").string() + "\" line 3: Render \\x1b]0;x\\x07 \\x9b");
}

// A zero byte inside a line does not hide its line end: the next line still runs as its own line.
TEST_F(ScriptRunner, ZeroByteInsideALine) {
  EXPECT_EQ(run(std::string("Haze 3\0junk\nTreeLine 8\r\n", 24)), 1);
  EXPECT_EQ(render_settings.haze_density, 3);
  EXPECT_EQ(terrain_settings.tree_line, 8);
}

TEST_F(ScriptRunner, OutputKindsAndFrameNames) {
  struct Case {
    int32_t kind;
    const char* name;
  } cases[] = {{4, "out/f00007.PCX"}, {5, "out/f00007.TGA"}, {6, "out/f00007.JPG"}, {7, "out/f00007.BMP"},
               {3, ""},               {8, ""},               {9, ""},               {0, ""}};
  for (const Case& c : cases) {
    char name[256] = "unchanged";
    const int32_t ok = format_frame_file_name(c.kind, "out/f", 7, name, sizeof name);
    EXPECT_EQ(ok, c.name[0] ? 1 : 0) << c.kind;
    if (ok) {
      EXPECT_STREQ(name, c.name);
    }
  }
  // A long base name with the frame number and extension never overflows the name buffer.
  const std::string base(250, 'b');
  char name[256];
  EXPECT_EQ(format_frame_file_name(5, base.c_str(), 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  animation_state.animation_output = 5;
  EXPECT_EQ(run("Render\n", base.c_str()), 0);
  EXPECT_LT(std::string(frame_file_name).size(), sizeof frame_file_name);
  // A movie kind with no movie opened by the caller: the first frame is not written.
  animation_state.animation_output = 9;
  host->messages.clear();
  EXPECT_EQ(run("Render\nRender\n"), 0);
  EXPECT_EQ(animation_state.script_error_frame, 0);
}

TEST_F(ScriptRunner, TargaSeriesIsNumberedFromTheFirstFrame) {
  ASSERT_EQ(set_image_size(32, 24), 1);
  animation_state.animation_output = 5;
  const std::string base = (dir_ / "out" / "f").string();
  EXPECT_EQ(run("Rem one\nRender\nRender\nRewriteImage\n", base.c_str(), 1), 1);
  EXPECT_FALSE(fs::exists(base + "00000.TGA"));
  EXPECT_TRUE(fs::exists(base + "00001.TGA"));
  EXPECT_TRUE(fs::exists(base + "00002.TGA"));
  EXPECT_EQ(std::string(frame_file_name), base + "00002.TGA");
  EXPECT_EQ(fs::file_size(base + "00001.TGA") >= 18u, true);
  EXPECT_TRUE(host->messages.empty());
  // A frame that cannot be written ends the run with 0 at that frame.
  const std::string blocked = (dir_ / "plain_file").string();
  write("x", "plain_file");
  EXPECT_EQ(run("Render\nRender\n", (blocked + "/f").c_str(), 0), 0);
  EXPECT_EQ(animation_state.script_error_frame, 0);
  ASSERT_FALSE(host->messages.empty());
  EXPECT_NE(host->messages.back().text.find("Error writing file:"), std::string::npos);
  free_vidmem24();
  free_vidmem8();
}

TEST_F(ScriptRunner, EverySeriesKindWritesItsFile) {
  ASSERT_EQ(set_image_size(32, 24), 1);
  const std::pair<int32_t, const char*> kinds[] = {{4, "PCX"}, {5, "TGA"}, {6, "JPG"}, {7, "BMP"}};
  for (const auto& [kind, ext] : kinds) {
    animation_state.animation_output = kind;
    std::string name = "k";
    name += std::to_string(kind);
    name += '_';
    const std::string base = (dir_ / name).string();
    std::string body;
    for (int i = 0; i < 13; ++i) body += "Render\n";
    EXPECT_EQ(run(body, base.c_str(), 12), 1) << ext;  // only frame 12 is rendered
    EXPECT_TRUE(fs::exists(base + "00012." + ext)) << ext;
  }
  EXPECT_TRUE(host->messages.empty());
  free_vidmem24();
  free_vidmem8();
}

// An unattended run end to end: settings and a camera from the script, a rendered frame saved as a Targa
// file of the size the script asked for, with a picture in it.
TEST_F(ScriptRunner, RendersAndSavesAPicture) {
  animation_state.animation_output = 5;
  const std::string base = (dir_ / "shot").string();
  EXPECT_EQ(run("ImageSize 48 32\nCameraXYZ 3800 200 900\nTargetXYZ 3800 5000 0\nSkyOn\nHorizonOn\nRender\n",
                base.c_str()),
            1);
  ImageBuffer* image = targa_load_image((base + "00000.TGA").c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 48);
  EXPECT_EQ(image->height, 32);
  int32_t lit = 0;
  for (int32_t i = 0; i < image->width * image->height; ++i) lit += (image->pixels[i] & 0x00FFFFFF) != 0;
  EXPECT_GT(lit, 48 * 32 / 2);
  image_free(image);
  EXPECT_TRUE(host->messages.empty());
}

// Every rendered frame is shown in the Preview panel: after a frame rendered under a red sky the preview's band
// holds the red of the UI palette's colour cube.
TEST_F(ScriptRunner, EachFrameIsShownInThePreview) {
  const Canvas* preview = preview_canvas();
  const auto red_pixels = [preview] {
    return std::count(preview->pixels.begin(), preview->pixels.end(), static_cast<uint8_t>(128 + 3));
  };
  ASSERT_EQ(red_pixels(), 0);
  EXPECT_EQ(run("ImageSize 48 36\nSetColorSky 255 0 0\nSetColorSkyHaze 255 0 0\nSetColorHaze 255 0 0\n"
                "3800, 200, 900, 0, 0, 0,\n"),
            1);
  EXPECT_GT(red_pixels(), 5000);
}

// "LockPalette" before the first frame: the first frame still makes the 8-bit palette, which the lock then keeps;
// the PCX frames and the FLC animation carry it, and the 8-bit picture shows more than one colour.
TEST_F(ScriptRunner, LockPaletteBeforeTheFirstFrameStillMakesThePalette) {
  struct Case {
    int32_t kind;
    const char* base;
    const char* file;
    size_t palette_from_end;  // where the palette lies: counted from the end (PCX), else from the start (FLC)
    size_t palette_at;
  } cases[] = {{4, "lk", "lk00000.PCX", 768, 0}, {8, "lk.FLC", "lk.FLC", 0, 128 + 16 + 10}};
  for (const Case& c : cases) {
    std::memset(image_palette, 0, sizeof image_palette);  // as at the start of a session
    render_settings.palette_locked = 0;
    animation_state.animation_output = c.kind;
    const std::string base = (dir_ / c.base).string();
    ASSERT_EQ(run("ImageSize 48 32\nCameraXYZ 3800 200 900\nTargetXYZ 3800 5000 0\nSkyOn\nHorizonOn\nLockPalette\n"
                  "Render\n",
                  base.c_str()),
              1)
        << c.file;
    EXPECT_EQ(render_settings.palette_locked, 1);
    std::set<uint8_t> indexes;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) indexes.insert(vidmem8_row(y)[x]);
    EXPECT_GT(indexes.size(), 3u) << c.file;
    std::ifstream in(dir_ / c.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 768u + c.palette_at) << c.file;
    const size_t at = c.palette_from_end ? bytes.size() - c.palette_from_end : c.palette_at;
    const auto palette = bytes.substr(at, 768);
    EXPECT_GT(std::count_if(palette.begin(), palette.end(), [](char b) { return b != 0; }), 30) << c.file;
  }
  EXPECT_TRUE(host->messages.empty());
  render_settings.palette_locked = 0;
}

// A run that ends at a frame line names that frame ("Error running script! (frame %d of %d)" with
// script_error_frame + 1 and script_frame_count): a camera line with a number out of range, first, in the middle or
// last, and a camera line too long to read, which counts as a frame and ends the run as a frame that failed. The
// frames before it are saved each under its own number and none after it; a resumed run counts a long camera line
// among the frames it skips.
TEST_F(ScriptRunner, ARunEndsAtTheFrameOfItsFailingLineAndNamesIt) {
  const std::vector<std::string> flight = {"100, 200, 900, 0, 0, -5", "100, 200, 910, 0, 0, -5",
                                           "100, 200, 920, 0, 0, -5", "100, 200, 930, 0, 0, -5",
                                           "100, 200, 940, 0, 0, -5"};
  const std::string out_of_range = "100, 200, 9e99, 0, 0, -5";
  const std::string too_long = "100, 200, 930, 0, 0, -5" + std::string(5000, ' ') + "end";
  const std::string too_long_shown =
      "Script error: " + too_long.substr(0, 255) + "... (line longer than 255 bytes)";
  struct Case {
    const char* what;
    size_t at;  // the flight's line replaced
    std::string line;
    int32_t first_frame;
    int32_t result;
    int32_t error_frame;
    std::vector<std::string> saved;
    std::string message;
    bool saving = true;  // the run saves its frames (without a base name it saves none)
  };
  // The frame 1 case follows runs that ended later, so that the number it names is its own, not one left over.
  const Case cases[] = {
      {"a number out of range in the middle", 2, out_of_range, 0, 0, 2, {"f00000.TGA", "f00001.TGA"},
       "Script error: " + out_of_range},
      {"a number out of range on the last frame", 4, out_of_range, 0, 0, 4,
       {"f00000.TGA", "f00001.TGA", "f00002.TGA", "f00003.TGA"}, "Script error: " + out_of_range},
      {"a number out of range on the first frame", 0, out_of_range, 0, 0, 0, {}, "Script error: " + out_of_range},
      {"a camera line too long to read in the middle", 3, too_long, 0, 0, 3,
       {"f00000.TGA", "f00001.TGA", "f00002.TGA"}, too_long_shown},
      {"a camera line too long to read before the first frame of a resumed run", 1, too_long, 2, 1, 4,
       {"f00002.TGA", "f00003.TGA", "f00004.TGA"}, ""},
      // Frames that are not saved keep the numbers of the files, not their places among the frames.
      {"a number out of range in a run that saves nothing", 3, out_of_range, 0, 0, 3, {},
       "Script error: " + out_of_range, false},
  };
  animation_state.animation_output = kOutputTargaSeries;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / ("case" + std::to_string(&c - cases));
    fs::create_directories(folder);
    host->messages.clear();
    std::string body = "Haze 3\n";
    for (size_t k = 0; k < flight.size(); ++k) body += (k == c.at ? c.line : flight[k]) + "\n";
    EXPECT_EQ(run(body, c.saving ? (folder / "f").c_str() : nullptr, c.first_frame), c.result);
    EXPECT_EQ(animation_state.script_frame_count, 5);
    EXPECT_EQ(animation_state.script_error_frame, c.error_frame);
    std::vector<std::string> saved;
    for (const auto& e : fs::directory_iterator(folder)) saved.push_back(e.path().filename().string());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, c.saved);
    if (c.message.empty()) {
      EXPECT_TRUE(host->messages.empty()) << host->messages.front().text;
      continue;
    }
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, c.message);
    EXPECT_EQ(host->messages[0].button1, "  OK  ");
    EXPECT_EQ(host->messages[0].button2, "");
    EXPECT_EQ(script_run_fault.line_number, static_cast<int32_t>(c.at) + 4);  // header, column line, "Haze 3"
  }
}

TEST_F(ScriptRunner, SaveTargaNeedsTheFrameBuffer) {
  free_vidmem24();
  free_vidmem8();
  const std::string path = (dir_ / "shot.tga").string();
  EXPECT_EQ(line("SaveTarga " + path), 1);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(set_image_size(16, 16), 1);
  EXPECT_EQ(line("SaveTarga24 " + path), 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(line("LoadTarga " + path), 1);
  free_vidmem24();
  free_vidmem8();
}

}  // namespace

// Memory a line cannot have: the line's own message, counted with the memory messages, the state before the line
// kept, the line noted as the run's fault, and never the user's stop. A command answered "Continue" lets the run go
// on; a frame without its buffers fails the run (result 0).
TEST_F(ScriptRunner, MemoryThatRunsOutFailsTheLineAndIsNeverAStop) {
  struct Case {
    const char* what;
    const char* body;
    size_t fail_at_size;  // the headless host refuses blocks of at least this size
    bool drop_buffers;    // the frame buffers are gone before the run (an earlier failure)
    int32_t result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"an image size whose buffers cannot be had", "ImageSize 1000 1000\nRender\n", 1000 * 1000, false, 1,
       {"allocate_vidmem24() failed.", "Out of memory: ImageSize 1000 1000"}},
      {"a landscape size whose grids cannot be had", "LandscapeSizeOhMyGod\nRender\n", 4098 * 4098, false, 1,
       {"Out of memory: LandscapeSizeOhMyGod"}},
      {"a frame whose buffers cannot be had", "Render\nHaze 5\n", 32 * 24, true, 0, {"allocate_vidmem24() failed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(set_landscape_size(258, 258), 1);
    ASSERT_EQ(set_image_size(32, 24), 1);
    if (c.drop_buffers) {
      free_vidmem24();
      free_vidmem8();
    }
    host->messages.clear();
    host->status_lines.clear();
    host->fail_at_size = c.fail_at_size;
    const int32_t shown = memory_errors_shown;
    EXPECT_EQ(run(c.body), c.result);
    host->fail_at_size = 0;
    std::vector<std::string> texts;
    for (const auto& m : host->messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(memory_errors_shown, shown + static_cast<int32_t>(c.messages.size()));
    EXPECT_EQ(script_run_fault.line_number, 3);
    // The size before the line stays in force, with its buffers and grids.
    EXPECT_EQ(image_width, 32);
    EXPECT_EQ(image_height, 24);
    EXPECT_EQ(grid_width, 258);
    EXPECT_NE(elevation_rows, nullptr);
    // A line answered "Continue" goes on to the frame; a frame that failed makes none.
    EXPECT_EQ(frames_made(), c.result == 1 ? 1u : 0u);
  }
}

// A frame line whose frame is not made ends the run as a frame that failed, so that no frame is saved under another
// frame's number; memory that runs out only for showing a made frame in the preview costs the showing alone, and the
// frame is saved all the same (said at the windows, silent without them). Each frame saved is byte for byte the one
// its own line makes in a run where nothing fails.
TEST_F(ScriptRunner, AFrameLineThatFailsNeverGivesItsNumberToTheNextFrame) {
  const std::string flight =
      "GenerateFractal 7\n100, 200, 900, 0, 30, -10\n300, 400, 900, 0, 60, -10\n500, 600, 900, 0, 90, -10\n";
  auto frame_file = [&](const std::string& base, int frame) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d.TGA", frame);
    return dir_ / (base + number);
  };
  auto content = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Every run starts from the same state: a frame moves the sun, the waves and the dither noise on.
  auto fresh_start = [&] {
    reset_engine_state();
    ASSERT_EQ(set_image_size(32, 24), 1);
    animation_state.animation_output = kOutputTargaSeries;
    host->tick_step = 100;  // the clock moves, so no status text is held back
  };
  fresh_start();
  ASSERT_EQ(run(flight, (dir_ / "whole").c_str()), 1);
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(fs::exists(frame_file("whole", frame))) << frame;
  ASSERT_NE(content(frame_file("whole", 0)), content(frame_file("whole", 1)));

  enum class Fails { kShowing, kNextCameraLine, kNumberOutOfRange };
  struct Case {
    const char* what;
    Fails fails;
    bool unattended;
    int32_t result;
    int frames_saved;
    std::string message;
  };
  const Case cases[] = {
      {"showing the second frame, without windows", Fails::kShowing, true, 1, 3, ""},
      {"showing the second frame, at the windows", Fails::kShowing, false, 1, 3,
       "Out of memory while showing the frame in the Preview."},
      // The first allocation after the first frame's timing is the second camera line's own, as it starts.
      {"the second camera line's memory, without windows", Fails::kNextCameraLine, true, 0, 1,
       "Out of memory: 300, 400, 900, 0, 60, -10"},
      {"the second camera line's memory, at the windows", Fails::kNextCameraLine, false, 0, 1,
       "Out of memory: 300, 400, 900, 0, 60, -10"},
      {"a camera line with a number out of range", Fails::kNumberOutOfRange, true, 0, 1,
       "Script error: 300, 400, 9e99, 0, 60, -10"},
  };
  static int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_start();
    host->messages.clear();
    host->unattended = c.unattended;
    shown = 0;
    if (c.fails == Fails::kShowing) {
      panel_hooks.show_image_in_preview = [] {
        if (++shown == 2) throw std::bad_alloc();
      };
    }
    if (c.fails == Fails::kNextCameraLine) {
      host->on_status_line = [](const std::string& text) {
        if (text.rfind("Frame 1 of 3", 0) == 0) failing_new::fail_after(0);
      };
    }
    std::string body = flight;
    if (c.fails == Fails::kNumberOutOfRange) body.replace(body.find("300, 400, 900"), 13, "300, 400, 9e99");
    const std::string name = "case" + std::to_string(&c - cases);
    const int32_t result = run(body, (dir_ / name).c_str());
    failing_new::fail_after(-1);
    host->on_status_line = nullptr;
    host->unattended = false;
    EXPECT_EQ(result, c.result);
    // A run that ends names the frame its failing line would have made.
    if (c.result == 0) {
      EXPECT_EQ(animation_state.script_error_frame, c.frames_saved);
    }
    for (int frame = 0; frame < 3; ++frame) {
      const fs::path file = frame_file(name, frame);
      if (frame >= c.frames_saved) {
        EXPECT_FALSE(fs::exists(file)) << file;
        continue;
      }
      EXPECT_TRUE(content(file) == content(frame_file("whole", frame))) << file << " is not its own line's frame";
    }
    if (c.message.empty()) {
      EXPECT_TRUE(host->messages.empty()) << host->messages.front().text;
    } else {
      ASSERT_EQ(host->messages.size(), 1u);
      EXPECT_EQ(host->messages[0].text, c.message);
      EXPECT_EQ(host->messages[0].button1, "  OK  ");
      EXPECT_EQ(host->messages[0].button2, "");
    }
  }
  reset_engine_state();
}
