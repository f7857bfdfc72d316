// Every reader of the engine given a named pipe, a device or a folder: it returns at once without reading it, the
// messages name it whole and say what it is, and nothing loaded before changes. Reading a pipe would wait for a
// writer for ever, so each read here is given a bounded time: one that does not return in it fails the test, and the
// pipe is then opened for writing until the read ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/landscape_names.h"
#include "engine/core/settings.h"
#include "engine/files/bmp_format.h"
#include "engine/files/bmp_image.h"
#include "engine/files/dan_writer.h"
#include "engine/files/elevation_pcx.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/flc_writer.h"
#include "engine/files/image_buffer.h"
#include "engine/files/jpeg_codec.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/landscape_preview.h"
#include "engine/files/pcx_image.h"
#include "engine/files/pcx_preview.h"
#include "engine/files/raw_elevations.h"
#include "engine/files/scenery_import.h"
#include "engine/files/stereo_image.h"
#include "engine/files/surface_features.h"
#include "engine/files/targa.h"
#include "engine/files/working_file.h"
#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/region_load.h"
#include "engine/panels/file_preview_pane.h"
#include "engine/raster/frame_buffers.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/scene/cloud_pattern_file.h"
#include "engine/scene/texture_slots.h"
#include "engine/script/path_scripts.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/script/script_runner.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"

namespace {

using namespace std::chrono_literals;
using imgtest::FrameScope;
using imgtest::TempDir;

// What a reader had in memory before: the landscape, its colours, the pictures and the cloud pattern.
struct Loaded {
  std::vector<int16_t> elevations;
  std::vector<uint8_t> colors;
  std::vector<uint32_t> frame24;
  std::vector<uint8_t> frame8, clouds;
  std::string name;
  bool operator==(const Loaded&) const = default;
};

Loaded loaded() {
  Loaded l;
  for (int32_t r = 0; r < grid_height; ++r) l.elevations.insert(l.elevations.end(), elevation_row(r), elevation_row(r) + grid_width);
  l.colors.assign(reinterpret_cast<const uint8_t*>(color_table),
                  reinterpret_cast<const uint8_t*>(color_table) + sizeof color_table);
  for (int32_t y = 0; y < image_height; ++y) {
    l.frame24.insert(l.frame24.end(), vidmem24_row(y), vidmem24_row(y) + image_width);
    l.frame8.insert(l.frame8.end(), vidmem8_row(y), vidmem8_row(y) + image_width);
  }
  l.clouds.assign(cloud_pattern, cloud_pattern + sizeof cloud_pattern);
  l.name = landscape_name;
  return l;
}

class ReaderPipes : public EngineTest {
 protected:
  void SetUp() override {
    for (const char* name : {"pipe.d4s", "pipe.dem", "pipe.scm", "pipe.scr", "pipe.tga", "pipe.bmp", "pipe.jpg",
                             "pipe.pcx", "pipe.cld", "pipe.bin", "pipe.txt", "pipe.DAN", "pipe.FLC"}) {
      ASSERT_EQ(::mkfifo(dir_.file(name).c_str(), 0600), 0) << name;
    }
    set_landscape_size(66, 66);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(r * 7 + c);
    color_table[5].red = 77;
    imgtest::fill_frames(4);
    cloud_pattern[300] = 9;
    std::strcpy(landscape_name, "Before");
    before_ = loaded();
  }
  // Opens every pipe of the folder for writing and closes it again, so that a read that waits for a writer ends.
  void release_readers() const {
    for (const std::string& name : dir_.entries()) {
      const int fd = ::open(dir_.file(name).c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) continue;
      (void)!::write(fd, "\n", 1);
      ::close(fd);
    }
  }
  // Runs the read, and fails when it does not return in a bounded time (it waited for a writer). A read that the
  // pipes written to cannot end either ends the test's process, failing.
  void expect_returns_at_once(const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(15s) == std::future_status::ready) return done.get();
    ADD_FAILURE() << "the read waited for a writer";
    for (int i = 0; i < 300 && done.wait_for(100ms) != std::future_status::ready; ++i) release_readers();
    if (done.wait_for(0s) == std::future_status::ready) return done.get();
    std::fprintf(stderr, "FAILED: a read still waits after its pipe was written to and closed\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  // The last message names the file whole and says what it is.
  void expect_named(const std::string& name, const char* what) {
    ASSERT_FALSE(host_->messages.empty());
    const std::string& text = host_->messages.back().text;
    EXPECT_NE(text.find("\"" + dir_.file(name) + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\nIt is a ") + what + ", not a file."), std::string::npos) << text;
  }

  ScopedHeadlessHost host_;
  TempDir dir_;
  FrameScope frames_{48, 36};
  Loaded before_;
};

// Each reader, given a named pipe, returns a failure at once; those that report their failures name the pipe.
TEST_F(ReaderPipes, EveryReaderRefusesANamedPipeAtOnce) {
  const auto p = [this](const char* name) { return dir_.file(name); };
  char slot_name[kWholePathSize];
  const struct {
    const char* what;
    std::function<int32_t()> read;  // 1 when the read succeeded
    const char* reported;           // the pipe the message names, or null when the reader shows none
  } readers[] = {
      {"landscape", [&] { return load_landscape(p("pipe.d4s").c_str()); }, "pipe.d4s"},
      {"older landscape", [&] { return load_landscape(p("pipe.dem").c_str()); }, "pipe.dem"},
      {"colour scheme", [&] { return load_scheme_file(p("pipe.scm").c_str()); }, "pipe.scm"},
      {"script", [&] { return run_script(p("pipe.scr").c_str(), nullptr, 0) == 1 ? 1 : 0; }, "pipe.scr"},
      {"Targa", [&] { return targa_load_into_frame(p("pipe.tga").c_str(), kTargaOpaque); }, nullptr},
      {"texture map",
       [&] {
         std::strcpy(slot_name, p("pipe.tga").c_str());
         return texture_slot_load(3, slot_name);
       },
       "pipe.tga"},
      {"BMP", [&] { return bmp_load_render_image(p("pipe.bmp").c_str()); }, nullptr},
      {"JPEG", [&] { return load_jpeg_to_screen(p("pipe.jpg").c_str()); }, nullptr},
      {"PCX", [&] { return load_pcx_to_screen(p("pipe.pcx").c_str()); }, nullptr},
      {"PCX palette", [&] { return load_pcx_palette(p("pipe.pcx").c_str()); }, nullptr},
      {"stereo pair", [&] { return stereo_compose_anaglyph(p("pipe.tga").c_str(), p("pipe.tga").c_str()); },
       "pipe.tga"},
      {"cloud pattern", [&] { return load_cloud_pattern_file(p("pipe.cld").c_str()); }, nullptr},
      {"raw elevations", [&] { return load_binary_raw(p("pipe.bin").c_str(), 10, 10, 0); }, nullptr},
      {"PCX elevations", [&] { return load_elevations_pcx(p("pipe.pcx").c_str(), 0, 0, 16); }, nullptr},
      {"PCX ground colours", [&] { return load_ground_colors_pcx(p("pipe.pcx").c_str(), 0); }, nullptr},
      {"foreign landscape", [&] { return load_scenery_animator(p("pipe.dem").c_str()); }, "pipe.dem"},
      {"region header", [&] { return read_region_header(p("pipe.dem").c_str()); }, nullptr},
      {"region tile", [&] { return load_region_tile(p("pipe.dem").c_str()); }, nullptr},
      {"surface features", [&] { return import_vector_file(p("pipe.txt").c_str(), 0, 1, 1, 1) == 1 ? 1 : 0; },
       "pipe.txt"},
      {"camera path keyframe",
       [&] {
         std::strcpy(script_path, p("pipe.scr").c_str());
         return path_script_add_keyframe();
       },
       "pipe.scr"},
      {"camera path preview",
       [&] {
         host_->file_choices.push_back(p("pipe.scr"));
         return preview_path_script(30, 0);
       },
       "pipe.scr"},
      {"frame-sequence header",
       [&] {
         DanFileInfo info;
         return dan_read_info(p("pipe.DAN").c_str(), &info);
       },
       nullptr},
      {"FLC header",
       [&] {
         uint8_t header[kFlcHeaderSize];
         return flc_read_header(p("pipe.FLC").c_str(), header);
       },
       nullptr},
      {"working copy",
       [&] {
         FILE* to = std::tmpfile();
         const int32_t r = working_file_copy(p("pipe.DAN").c_str(), to);
         std::fclose(to);
         return r == kWorkingCopyDone ? 1 : 0;
       },
       nullptr},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.what);
    host_->messages.clear();
    int32_t result = 1;
    expect_returns_at_once([&] { result = r.read(); });
    EXPECT_NE(result, 1);
    if (r.reported) expect_named(r.reported, "named pipe");
    EXPECT_TRUE(loaded() == before_);
  }
}

// The previews of the file dialog read through the same check: no preview of a pipe, and at once.
TEST_F(ReaderPipes, PreviewsShowNothingOfAPipe) {
  constexpr int32_t kPaneWidth = 150, kPaneHeight = 105;  // the pane's preview area
  for (const char* name : {"pipe.tga", "pipe.bmp", "pipe.jpg", "pipe.pcx", "pipe.d4s", "pipe.dem"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.file(name);
    expect_returns_at_once([&] {
      EXPECT_EQ(preview_pane_load(path.c_str(), kPaneWidth, kPaneHeight), nullptr);
      EXPECT_EQ(pcx_preview_image(path.c_str(), kPaneWidth, kPaneHeight), nullptr);
      EXPECT_EQ(bmp_preview_image(path.c_str(), kPaneWidth, kPaneHeight), nullptr);
      EXPECT_EQ(targa_preview_image(path.c_str(), kPaneWidth, kPaneHeight), nullptr);
      EXPECT_EQ(jpeg_preview_image(path.c_str(), kPaneWidth, kPaneHeight), nullptr);
      EXPECT_EQ(bmp_load_image(path.c_str()), nullptr);
      EXPECT_EQ(read_jpeg_image(path.c_str()), nullptr);
      EXPECT_EQ(preview_dl4_dem(path.c_str()), nullptr);
      EXPECT_EQ(preview_old_dem(path.c_str()), nullptr);
    });
  }
}

// The one check: what stands at a path, and the open that takes regular files only.
TEST_F(ReaderPipes, TheCheckTellsWhatStandsThere) {
  imgtest::write_bytes(dir_.file("plain.bin"), {1, 2, 3});
  const struct {
    std::string path;
    NotAFile what;
    const char* reason;
  } cases[] = {
      {dir_.file("plain.bin"), NotAFile::kNone, nullptr},
      {dir_.file("missing.bin"), NotAFile::kNone, nullptr},
      {dir_.file("pipe.bin"), NotAFile::kNamedPipe, "It is a named pipe, not a file."},
      {dir_.path(), NotAFile::kFolder, "It is a folder, not a file."},
      {"/dev/null", NotAFile::kDevice, "It is a device, not a file."},
      // A file of the system's own that tells no size is neither read nor written.
      {"/proc/version", NotAFile::kMadeBySystem, "It is a file the system makes as it is read, not a file on a disk."},
      // Found whatever the letter case and the separator, as every name is.
      {dir_.path() + "\\PIPE.BIN", NotAFile::kNamedPipe, "It is a named pipe, not a file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(not_a_file(c.path.c_str()), c.what);
    const char* reason = not_a_file_reason(c.path.c_str());
    EXPECT_EQ(reason ? std::string(reason) : "", c.reason ? std::string(c.reason) : "");
    NotAFile refused = NotAFile::kOther;
    FILE* f = nullptr;
    expect_returns_at_once([&] { f = open_file_to_read(c.path.c_str(), &refused); });
    EXPECT_EQ(refused, c.what);
    EXPECT_EQ(f != nullptr, c.path == dir_.file("plain.bin"));
    if (f) {
      // Handed over blocking, from its start.
      EXPECT_EQ(std::fgetc(f), 1);
      EXPECT_EQ(::fcntl(::fileno(f), F_GETFL) & O_NONBLOCK, 0);
      std::fclose(f);
    }
    EXPECT_EQ(only_written_to(c.path.c_str()), c.what == NotAFile::kNamedPipe || c.what == NotAFile::kDevice);
  }
  // Open for adding to: the same refusals.
  NotAFile refused = NotAFile::kNone;
  expect_returns_at_once([&] { EXPECT_EQ(open_file_to_update(dir_.file("pipe.scr").c_str(), &refused), nullptr); });
  EXPECT_EQ(refused, NotAFile::kNamedPipe);
  FILE* f = open_file_to_update(dir_.file("plain.bin").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fputc(9, f), 9);
  std::fclose(f);
  EXPECT_EQ(imgtest::read_bytes(dir_.file("plain.bin")), (std::vector<uint8_t>{9, 2, 3}));
}

// The file messages say why a name that is no file was not read; a missing file is said to be missing.
TEST_F(ReaderPipes, FileMessagesSayWhatTheNameIs) {
  msg_error_opening(dir_.file("pipe.d4s").c_str());
  expect_named("pipe.d4s", "named pipe");
  msg_error_reading(dir_.path().c_str());
  EXPECT_NE(host_->messages.back().text.find("\nIt is a folder, not a file."), std::string::npos);
  msg_error_reading(dir_.file("missing.d4s").c_str());
  EXPECT_EQ(host_->messages.back().text,
            "Error reading file: \"" + dir_.file("missing.d4s") + "\"\nThere is no such file.");
}

// A pipe or a device as a frame-sequence file or FLC is never read to be continued: frames go to it as a new file.
TEST_F(ReaderPipes, APipeIsNoAnimationToContinue) {
  int32_t width = 0, height = 0;
  expect_returns_at_once([&] {
    EXPECT_EQ(dan_file_fit(dir_.file("pipe.DAN").c_str(), 48, 36), kDanFileMissing);
    EXPECT_EQ(flc_file_fit(dir_.file("pipe.FLC").c_str(), 48, 36, &width, &height), kFlcFileMissing);
    EXPECT_EQ(dan_file_fit("/dev/null", 48, 36), kDanFileMissing);
    EXPECT_EQ(flc_file_fit("/dev/null", 48, 36, &width, &height), kFlcFileMissing);
  });
}

}  // namespace
