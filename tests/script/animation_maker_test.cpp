// The animation maker: names, continue or delete, the first gap of a series, FLC and frame-sequence checks,
// cancelled dialogs; and the runner writing frame-sequence, FLC and movie output with its fault record.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/script/animation_maker.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "engine/files/byte_order.h"
#include "engine/files/dan_writer.h"
#include "engine/files/default_dirs.h"
#include "engine/files/flc_writer.h"
#include "engine/files/movie_writer.h"
#include "engine/host/writing_end.h"
#include "engine/raster/frame_buffers.h"
#include "engine/raster/render_window.h"
#include "engine/ui/screen.h"
#include "script_test_fixture.h"
#include "tests/files/file_size_limit.h"
#include "tests/files/movie_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n";

class AnimationMaker : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "dalvenor_anim_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(set_image_size(32, 24), 1);
    reset_default_dirs();
    reset_movie_codec_options();
    reset_animation_maker_names();
  }
  void TearDown() override {
    avi_close();
    free_vidmem24();
    free_vidmem8();
    fs::remove_all(dir_);
    reset_default_dirs();
    reset_animation_maker_names();
    ScriptTest::TearDown();
  }
  std::string file(const std::string& name) { return (dir_ / name).string(); }
  std::string script(const std::string& body) {
    const std::string path = file("run.scr");
    std::ofstream(path, std::ios::binary) << kHeader << body;
    return path;
  }
  void touch(const std::string& name, const std::string& text = "x") { std::ofstream(file(name)) << text; }
  // Chooses the script and then the output name in the dialogs.
  int32_t make(int32_t kind, const std::string& body, const std::string& output) {
    animation_state.animation_output = kind;
    host->file_choices.push_back(script(body));
    host->file_choices.push_back(file(output));
    return make_animation(0);
  }
  fs::path dir_;
};

TEST(AnimationNames, ExtensionAndThreeLetterBase) {
  struct Case {
    const char* in;
    const char* stripped;
    const char* base3;
  } cases[] = {
      {"PICTUR.PCX", "PICTUR", "PIC"}, {"ab", "ab", "ab"},        {"a.b.c", "a.b", "a.b"},
      {"dir.x/name", "dir.x/name", "dir"}, {"", "", ""},          {".hidden", "", ""},
  };
  for (const Case& c : cases) {
    char a[256], b[256];
    std::snprintf(a, sizeof a, "%s", c.in);
    std::snprintf(b, sizeof b, "%s", c.in);
    strip_extension(a);
    base_name_max3(b);
    EXPECT_STREQ(a, c.stripped) << c.in;
    EXPECT_STREQ(b, c.base3) << c.in;
  }
}

TEST_F(AnimationMaker, SeriesContinueAtTheFirstGapAndDeleteUpToIt) {
  for (int i = 0; i <= 9; ++i) touch("PIC0000" + std::to_string(i) + ".TGA", "old");
  touch("PIC00011.TGA", "old");
  EXPECT_EQ(count_series_files(file("PIC").c_str(), "TGA"), 10);

  // "Continue": the run resumes the script at its frame 10, the last; file 11 stays as it was.
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "1000, 1000, 900, 0, 0, -10\n";
  host->yes_no_answers.push_back(1);
  EXPECT_EQ(make(kOutputTargaSeries, eleven, "PICTURE.TGA"), 1);
  EXPECT_EQ(host->status_lines.size(), 1u);
  EXPECT_EQ(host->messages.front().text, "Continue existing animation or delete it?");
  EXPECT_GT(fs::file_size(file("PIC00010.TGA")), 18u);
  EXPECT_EQ(fs::file_size(file("PIC00011.TGA")), 3u);
  EXPECT_EQ(fs::file_size(file("PIC00000.TGA")), 3u);

  // "Delete": files from 0 go until the first gap (12 now), then the run starts at 0.
  host->yes_no_answers.push_back(0);
  EXPECT_EQ(make(kOutputTargaSeries, "1000, 1000, 900, 0, 0, -10\n", "PICTURE.TGA"), 1);
  EXPECT_GT(fs::file_size(file("PIC00000.TGA")), 18u);
  EXPECT_FALSE(fs::exists(file("PIC00001.TGA")));
  EXPECT_FALSE(fs::exists(file("PIC00011.TGA")));
}

TEST_F(AnimationMaker, CancelledDialogsReturnMinusSix) {
  animation_state.animation_output = kOutputFlc;
  EXPECT_EQ(make_animation(0), kMakeAnimationDialogCancelled);
  host->file_choices.push_back(script("Render\n"));
  EXPECT_EQ(make_animation(0), kMakeAnimationDialogCancelled);
  EXPECT_TRUE(host->status_lines.empty());  // nothing was rendered
}

TEST_F(AnimationMaker, FlcOfAnotherSizeIsReplacedWithItsRateOrKept) {
  {
    ASSERT_EQ(set_image_size(64, 48), 1);
    allocate_frame_buffers();
    ASSERT_EQ(flc_append_frame(file("A.FLC").c_str(), 25), 1);
    ASSERT_EQ(set_image_size(32, 24), 1);
  }
  const auto before = fs::file_size(file("A.FLC"));
  // "Continue", then "Cancel" at the size question: nothing changes.
  host->yes_no_answers = {1, 0};
  animation_state.frame_rate = 15;
  EXPECT_EQ(make(kOutputFlc, "Render\n", "a.xyz"), -1);
  EXPECT_EQ(host->messages[1].text, "Error: FLC size = 64x48, image size = 32x24");
  EXPECT_EQ(host->messages[1].button1, "Replace FLC");
  EXPECT_EQ(fs::file_size(file("A.FLC")), before);

  // "Continue", then "Replace FLC": the old file's rate is kept for the new one.
  host->messages.clear();
  host->yes_no_answers = {1, 1};
  EXPECT_EQ(make(kOutputFlc, "Render\nRender\n", "a.xyz"), 1);
  EXPECT_EQ(animation_state.frame_rate, 25);
  uint8_t header[128];
  ASSERT_EQ(flc_read_header(file("A.FLC").c_str(), header), 1);
  EXPECT_EQ(get16(header + 6), 2u);
  EXPECT_EQ(get16(header + 8), 32u);
  EXPECT_EQ(get32(header + 16), 40u);

  // Same size, "Continue": the script resumes at its third frame.
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputFlc, "Render\nRender\nRender\n", "a.flc"), 1);
  ASSERT_EQ(flc_read_header(file("A.FLC").c_str(), header), 1);
  EXPECT_EQ(get16(header + 6), 3u);
}

TEST_F(AnimationMaker, FrameSequenceFilesAreCheckedBeforeTheyContinue) {
  touch("b.DAN", std::string(300, 'x'));
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputFrameSequence, "Render\n", "b"), -1);
  EXPECT_EQ(host->messages.back().text, "Not a valid DANIM file!");

  uint8_t header[256];
  dan_fill_header(header, 40, 24);
  std::ofstream(file("b.DAN"), std::ios::binary).write(reinterpret_cast<char*>(header), 256);
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputFrameSequence, "Render\n", "b"), -1);
  EXPECT_EQ(host->messages.back().text, "Wrong image size for DANIM!");

  // "Delete", then two frames; "Continue" adds one more.
  host->yes_no_answers = {0};
  EXPECT_EQ(make(kOutputFrameSequence, "Render\nRender\n", "b"), 1);
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputFrameSequence, "Render\nRender\nRender\n", "b"), 1);
  DanFileInfo info;
  ASSERT_EQ(dan_read_info(file("b.DAN").c_str(), &info), 1);
  EXPECT_EQ(info.frame_count, 3);
  EXPECT_EQ(fs::file_size(file("b.DAN")), 1024u + 3u * 32u * 24u);
}

// A render window left open by an earlier render is closed before the run, so that it does not show its picture
// all through the run; afterwards the engine's current window has its title back.
TEST_F(AnimationMaker, TheRunClosesAnOpenRenderWindowAndPutsTheTitleBack) {
  render_window_fit(1);
  render_window_release();
  ASSERT_EQ(render_canvas()->visible, 1);
  select_topo_canvas();
  set_current_window_title("Frame 1 of 1");
  host->window_events.clear();
  EXPECT_EQ(make(kOutputTargaSeries, "100, 200, 300, 0, 0, 0,\n", "pic.tga"), 1);
  EXPECT_EQ(render_canvas()->visible, 0);
  const auto at = [this](const char* event) {
    return std::find(host->window_events.begin(), host->window_events.end(), event) - host->window_events.begin();
  };
  EXPECT_LT(at("hide"), at("busy on"));
  ASSERT_NE(current_hwnd, nullptr);
  EXPECT_EQ(current_hwnd->title, "Dalvenor");
  // A closed render window is left alone.
  host->window_events.clear();
  EXPECT_EQ(make(kOutputTargaSeries, "100, 200, 300, 0, 0, 0,\n", "pic.tga"), 1);
  EXPECT_EQ(at("hide"), static_cast<std::ptrdiff_t>(host->window_events.size()));
}

TEST_F(AnimationMaker, MoviesOpenBeforeTheRunAndCloseAfterIt) {
  // A cancelled codec question is the user stopping: -1, nothing rendered, no movie.
  host->value_answers.push_back({0, 0});
  EXPECT_EQ(make(kOutputAvi, "Render\n", "m.avi"), -1);
  EXPECT_TRUE(host->status_lines.empty());
  EXPECT_FALSE(fs::exists(file("m.AVI")));

  EXPECT_EQ(make(kOutputAvi, "Render\nRender\n", "m.avi"), 1);
  EXPECT_EQ(avi_is_open(), 0);
  ASSERT_TRUE(fs::exists(file("m.AVI")));
  // "Continue" with another image size: the dimension message, nothing changes.
  const auto before = fs::file_size(file("m.AVI"));
  ASSERT_EQ(set_image_size(40, 24), 1);
  host->messages.clear();
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputAvi, "Render\n", "m.avi"), kMakeAnimationReported);
  EXPECT_EQ(host->messages.back().text, "Incorrect dimensions: 32 x 24");
  EXPECT_EQ(fs::file_size(file("m.AVI")), before);
  // Same size again, "Continue": numbering goes on from the movie's frame count.
  ASSERT_EQ(set_image_size(32, 24), 1);
  host->yes_no_answers = {1};
  EXPECT_EQ(make(kOutputAvi, "Render\nRender\nRender\n", "m.avi"), 1);
  EXPECT_EQ(animation_state.script_error_frame, 2);
}

TEST_F(AnimationMaker, RunnerWritesFrameSequenceAndFlcAndNotesTheFirstFault) {
  animation_state.animation_output = kOutputFlc;
  EXPECT_EQ(run_script(script("Render\nRender\n").c_str(), file("x.flc").c_str(), 0), 1);
  uint8_t header[128];
  ASSERT_EQ(flc_read_header(file("x.flc").c_str(), header), 1);
  EXPECT_EQ(get16(header + 6), 2u);
  EXPECT_EQ(std::string(frame_file_name), file("x.flc"));
  EXPECT_EQ(script_run_fault.faults, 0);

  animation_state.animation_output = kOutputFrameSequence;
  EXPECT_EQ(run_script(script("Render\nBogus words\nHaze 5\nRender\n").c_str(), file("x.dan").c_str(), 0), 1);
  EXPECT_EQ(fs::file_size(file("x.dan")), 1024u + 2u * 32u * 24u);
  EXPECT_EQ(script_run_fault.faults, 1);
  EXPECT_EQ(script_run_fault.line_number, 4);
  EXPECT_STREQ(script_run_fault.line, "Bogus words");

  // A frame that is not written is the fault, at its line.
  touch("plain");
  EXPECT_EQ(run_script(script("Haze 5\nRender\n").c_str(), file("plain/x.dan").c_str(), 0), 0);
  EXPECT_EQ(script_run_fault.line_number, 4);
  EXPECT_STREQ(script_run_fault.line, "Render");

  // "Exit" is noted as the script's own end, not as a fault.
  EXPECT_EQ(run_script(script("Exit\nRender\n").c_str(), nullptr, 0), -1);
  EXPECT_EQ(script_exit_requested, 1);
  EXPECT_EQ(script_run_fault.faults, 0);
  EXPECT_EQ(run_script(script("Stop\n").c_str(), nullptr, 0), -1);
  EXPECT_EQ(script_exit_requested, 0);
  EXPECT_EQ(script_run_fault.line_number, 3);
  EXPECT_STREQ(script_run_fault.line, "Stop");
}

TEST_F(AnimationMaker, RenderedFramesDecodeBackFromFlcAndMovie) {
  ASSERT_TRUE(movietest::have_ffmpeg()) << "ffprobe and ffmpeg belong to the set-up";
  const std::string flight = "1000, 1000, 900, 0, 0, -10\n1100, 1000, 900, 0, 5, -10\n1200, 1000, 900, 0, 10, -10\n";
  animation_state.animation_output = kOutputFlc;
  ASSERT_EQ(run_script(script(flight).c_str(), file("r.flc").c_str(), 0), 1);
  const imgtest::Picture last_indexed = movietest::indexed_picture();
  std::vector<imgtest::Picture> decoded = movietest::decode(file("r.flc"), dir_.string());
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(decoded.back().pixels, last_indexed.pixels);

  movie_ask_codec = 0;
  animation_state.animation_output = kOutputAvi;
  ASSERT_EQ(avi_open(file("r.avi").c_str(), image_width, image_height, kMovieCreate, 15), 1);
  ASSERT_EQ(run_script(script(flight).c_str(), file("r.avi").c_str(), 0), 1);
  avi_close();
  movie_ask_codec = 1;
  decoded = movietest::decode(file("r.avi"), dir_.string());
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_GE(imgtest::psnr(decoded.back(), movietest::frame_picture()), 30.0);
}

// A camera path script of n frames that each look a little further round, so that every frame holds new pictures.
std::string turning_flight(int32_t n) {
  std::string body;
  for (int32_t k = 0; k < n; ++k) body += "1000, 1000, 600, 0, " + std::to_string(k * 9) + ", -20\n";
  return body;
}

// A run whose file fills up (the file size limit stands in for a full disk) leaves the animation of that name as it
// was, for every single-file kind, made anew ("Delete") or continued; the frames made so far stay in the working
// file that the message names.
TEST_F(AnimationMaker, AWriteFailureLeavesTheAnimationOfThatNameAsItWas) {
  ASSERT_EQ(set_image_size(96, 72), 1);  // frames large enough to fill the MPEG system stream's packs
  const struct {
    int32_t kind;
    const char* name;
  } kinds[] = {{kOutputFrameSequence, "a.DAN"}, {kOutputFlc, "a.FLC"}, {kOutputAvi, "a.AVI"}, {kOutputMpeg, "a.MPG"}};
  for (const auto& k : kinds) {
    for (const bool continuing : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (continuing ? " continued" : " new"));
      const std::string target = file(k.name), working = target + ".partial";
      fs::remove(target);
      EXPECT_EQ(make(k.kind, turning_flight(1), k.name), 1);
      const uint64_t first = fs::file_size(target);
      host->yes_no_answers = {0};
      EXPECT_EQ(make(k.kind, turning_flight(3), k.name), 1);
      const std::vector<uint8_t> old = imgtest::read_bytes(target);
      EXPECT_FALSE(fs::exists(working));
      // The whole run, for its size; then the old animation is put back.
      host->yes_no_answers = {continuing ? 1 : 0};
      ASSERT_EQ(make(k.kind, turning_flight(24), k.name), 1);
      const uint64_t whole = fs::file_size(target), from = continuing ? old.size() : first;
      ASSERT_GT(whole, from);
      imgtest::write_bytes(target, old);

      host->messages.clear();
      host->yes_no_answers = {continuing ? 1 : 0};
      int32_t r;
      {
        imgtest::FileSizeLimit limit(from + (whole - from) / 2);
        r = make(k.kind, turning_flight(24), k.name);
      }
      // The MPEG system stream holds its packets until its buffers are full, so its failure can come to light only
      // when the movie is finished, after the script ran to its end.
      if (k.kind == kOutputMpeg) {
        EXPECT_TRUE(r == 0 || r == kMakeAnimationReported) << r;
      } else {
        EXPECT_EQ(r, 0);
      }
      EXPECT_EQ(imgtest::read_bytes(target), old);
      ASSERT_TRUE(fs::exists(working));
      const auto shown = std::find_if(host->messages.begin(), host->messages.end(), [&](const auto& m) {
        return m.text == "Error writing file: \"" + target +
                             "\"\nIt would be larger than the system lets a file grow. The frames made so far are in \"" +
                             working + "\".";
      });
      EXPECT_NE(shown, host->messages.end()) << host->messages.back().text;
      const size_t kept = movietest::frame_count(working);
      EXPECT_GE(kept, continuing ? 4u : 1u);
      EXPECT_LT(kept, 24u);
      if (continuing && k.kind == kOutputFrameSequence) {
        const std::vector<uint8_t> grown = imgtest::read_bytes(working);
        EXPECT_TRUE(std::equal(old.begin(), old.end(), grown.begin()));
      }
      fs::remove(working);
    }
  }
}


// A name chosen in the dialog that fits, but not with the extension the animation adds to it (a working folder of a
// short path lets the dialog give such a name), is refused before anything is made or asked: the message names the
// file with its extension whole and says why; nothing is rendered and no file of a shorter name is made.
TEST_F(AnimationMaker, ANameTooLongForItsExtensionIsRefusedBeforeAnythingIsAsked) {
  struct WorkingFolder {
    fs::path before = fs::current_path();
    ~WorkingFolder() { fs::current_path(before); }
  } restored;
  fs::current_path(dir_);
  const std::string here = fs::canonical(dir_).string() + "/";
  const long limit = ::pathconf(here.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 10);
  const std::string name(static_cast<size_t>(limit) - 3, 'n');  // the dialog gives it relative to the working folder
  const struct {
    int32_t kind;
    const char* extension;
  } kinds[] = {{kOutputAvi, ".AVI"}, {kOutputFlc, ".FLC"}, {kOutputFrameSequence, ".DAN"}, {kOutputMpeg, ".MPG"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.extension);
    host->messages.clear();
    animation_state.animation_output = k.kind;
    host->file_choices = {script("Render\n"), name};
    EXPECT_EQ(make_animation(0), kMakeAnimationReported);
    ASSERT_EQ(host->messages.size(), 1u);  // no codec, no question whether to continue
    EXPECT_EQ(host->messages[0].text, "Error writing file: \"" + here + name + k.extension +
                                          "\"\nThe name is too long: its folder takes names of at most " +
                                          std::to_string(limit) + " bytes; nothing was made.");
    EXPECT_TRUE(host->progress_texts.empty());
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "run.scr");
  }
}

// A named pipe that no program reads, chosen as an animation in the desktop program (which never waits for a pipe's
// reader), is refused before anything is asked or rendered: one message, which names it and says that it is a named
// pipe; no codec question, no frame, nothing made beside it, and it stays a pipe.
TEST_F(AnimationMaker, APipeNoProgramReadsIsRefusedBeforeAnythingIsAsked) {
  struct NoWaitForReaders {
    NoWaitForReaders() { writing_end_wait_for_readers(false); }
    ~NoWaitForReaders() { writing_end_wait_for_readers(true); }
  } desktop;
  const struct {
    int32_t kind;
    const char* name;
  } kinds[] = {{kOutputAvi, "pipe.AVI"}, {kOutputMpeg, "pipe.MPG"}, {kOutputFlc, "pipe.FLC"},
               {kOutputFrameSequence, "pipe.DAN"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string pipe = file(k.name);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    host->messages.clear();
    host->progress_texts.clear();
    animation_state.animation_output = k.kind;
    render_settings.haze_density = 1;
    host->file_choices = {script("Haze 42\nRender\nRender\n"), pipe};
    EXPECT_EQ(make_animation(0), kMakeAnimationReported);
    ASSERT_EQ(host->messages.size(), 1u) << host->messages.back().text;
    EXPECT_EQ(host->messages[0].text, "Error writing file: \"" + pipe + "\"\nIt is a named pipe, not a file.");
    EXPECT_TRUE(host->progress_texts.empty());
    EXPECT_EQ(render_settings.haze_density, 1);  // the script did not run
    EXPECT_TRUE(fs::is_fifo(pipe));
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pipe.AVI", "pipe.DAN", "pipe.FLC", "pipe.MPG", "run.scr"}));
}

}  // namespace
