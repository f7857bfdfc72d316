// Pictures and landscapes read and written by script lines while memory runs out at each of their allocations in
// turn: every failure says that memory ran out, under the file's name, and leaves what was there (the file a writer
// would replace, the picture or landscape a reader would replace), with no stand-in and no memory left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/files/bmp_image.h"
#include "engine/files/file_failures.h"
#include "engine/files/flc_writer.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/scenery_import.h"
#include "engine/files/targa.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/script_interpreter.h"
#include "tests/files/image_test_support.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"

using imgtest::FrameScope;
using imgtest::frame_pixels;
using imgtest::TempDir;

namespace {

std::vector<int16_t> elevations() {
  std::vector<int16_t> out;
  for (int32_t r = 0; r < grid_height; ++r) out.insert(out.end(), elevation_row(r), elevation_row(r) + grid_width);
  return out;
}

// The hidden stand-ins that files are written through, left in the folder.
std::vector<std::string> stand_ins(const TempDir& dir) {
  std::vector<std::string> left;
  for (const std::string& name : dir.entries()) {
    if (name[0] == '.') left.push_back(name);
  }
  return left;
}

void fill_elevations(int32_t seed) {
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(seed + (r * 7 + c) % 91);
}

// A Scenery Animator file of columns by rows samples ("SANM", "DEMH" and "DEM " chunks, rows coded as differences).
std::vector<uint8_t> scenery_file(int32_t columns, int32_t rows) {
  auto be32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  };
  std::vector<uint8_t> dem;
  for (int32_t y = 0; y < rows; ++y) {
    dem.push_back(0);
    dem.push_back(static_cast<uint8_t>(y));
    for (int32_t x = 1; x < columns; ++x) dem.push_back(static_cast<uint8_t>(x % 3 == 0 ? 5 : -2));
  }
  std::vector<uint8_t> header(34, 0);
  header[7] = static_cast<uint8_t>(rows);
  header[11] = static_cast<uint8_t>(columns);
  std::vector<uint8_t> b = {'S', 'A', 'N', 'M'};
  be32(b, 0);
  b.insert(b.end(), {'D', 'E', 'M', 'H'});
  be32(b, static_cast<uint32_t>(header.size()));
  b.insert(b.end(), header.begin(), header.end());
  b.insert(b.end(), {'D', 'E', 'M', ' '});
  be32(b, static_cast<uint32_t>(dem.size()));
  b.insert(b.end(), dem.begin(), dem.end());
  return b;
}

// What a case changes: a file it replaces, a file it makes, the 32-bit picture it loads into, or the landscape it
// loads into.
enum class Changes { kFile, kNewFile, kPicture, kLandscape };

// A script line, or a call of a reader or writer on the file's path where no line reaches it.
struct Case {
  const char* line;                   // "%s" stands for the folder; null: call
  int32_t (*call)(const char* path);  // 1 done
  const char* file;                   // the file the case writes or reads
  Changes changes;
};

int32_t save_landscape(const char* path) { return save_dl4_file(path, 1, 1, 0, 1, 1, 1, 0, 0); }
int32_t save_old_landscape(const char* path) { return write_old_dem(path, 0, 0, grid_width, grid_height); }
int32_t append_flc_frame(const char* path) { return flc_append_frame(path, 15); }

class FileMemoryFailures : public EngineTest {};

// The allocations a case makes through the host are failed one after the other (the first, then the second with the
// first granted, and so on) until the case gets all it asks for.
TEST_F(FileMemoryFailures, EachAllocationThatFailsSaysSoAndKeepsWhatWasThere) {
  ScopedHeadlessHost host;
  TempDir dir;
  FrameScope frame(96, 64);
  ASSERT_EQ(allocate_frame_buffers(), 1);  // as the image size has them: a landscape of this size keeps them
  // The pictures to load, and a landscape of another size to load in place of the present one.
  imgtest::fill_frames(7);
  ASSERT_EQ(targa_save_frame(dir.file("in.tga").c_str()), 1);
  ASSERT_EQ(bmp_save_render_image(dir.file("in.bmp").c_str()), 1);
  ASSERT_EQ(save_jpeg_screen(dir.file("in.jpg").c_str()), 1);
  ASSERT_EQ(set_landscape_size(514, 514), 1);
  fill_elevations(300);
  ASSERT_EQ(save_dl4_file(dir.file("land.d4s").c_str(), 1, 1, 0, 1, 1, 1, 0, 0), 1);
  {
    std::vector<uint8_t> raw(2 * 100 * 80);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 13);
    imgtest::write_bytes(dir.file("in.raw"), raw);
  }
  imgtest::write_bytes(dir.file("in.dem"), scenery_file(120, 90));
  ASSERT_EQ(set_landscape_size(258, 258), 1);
  region_mode = 1;  // any landscape size: the loaded landscape's grids are made anew

  const Case cases[] = {
      {"SaveTarga %s/out.tga", nullptr, "out.tga", Changes::kFile},
      {"SaveBMP %s/out.bmp", nullptr, "out.bmp", Changes::kFile},
      {"SaveJPG %s/out.jpg", nullptr, "out.jpg", Changes::kFile},
      {"SavePCX %s/out.pcx", nullptr, "out.pcx", Changes::kFile},
      {nullptr, append_flc_frame, "out.FLC", Changes::kNewFile},
      {nullptr, save_landscape, "out.d4s", Changes::kFile},
      {nullptr, save_old_landscape, "out.dem", Changes::kFile},
      {"LoadTarga %s/in.tga", nullptr, "in.tga", Changes::kPicture},
      {"LoadBMP %s/in.bmp", nullptr, "in.bmp", Changes::kPicture},
      {"LoadJPG %s/in.jpg", nullptr, "in.jpg", Changes::kPicture},
      {"LoadBinaryDEM %s/in.raw 100 80", nullptr, "in.raw", Changes::kLandscape},
      {"LoadLandscape %s/land.d4s", nullptr, "land.d4s", Changes::kLandscape},
      {nullptr, load_scenery_animator, "in.dem", Changes::kLandscape},
  };
  const std::vector<uint8_t> old_file = {'o', 'l', 'd', '\n'};
  for (const Case& c : cases) {
    const std::string path = dir.file(c.file);
    char line[512] = "";
    if (c.line) std::snprintf(line, sizeof line, c.line, dir.path().c_str());
    SCOPED_TRACE(c.line ? line : path);
    int32_t failures = 0;
    bool done = false;
    for (long granted = 0; granted < 64 && !done; ++granted) {
      SCOPED_TRACE("allocations granted: " + std::to_string(granted));
      if (c.changes == Changes::kFile) imgtest::write_bytes(path, old_file);
      if (c.changes == Changes::kNewFile) std::remove(path.c_str());
      imgtest::fill_frames(3);
      if (grid_width != 258) {
        ASSERT_EQ(set_landscape_size(258, 258), 1);
      }
      fill_elevations(-40);
      const std::vector<uint32_t> picture = frame_pixels();
      const std::vector<int16_t> landscape = elevations();
      const long live = host->live_blocks;
      host->messages.clear();
      host->fail_after = granted;
      int32_t result = 1;
      if (c.line) {
        char text[512];
        std::snprintf(text, sizeof text, "%s", line);
        execute_script_line(text);
      } else {
        result = c.call(path.c_str());
      }
      host->fail_after = -1;
      // A writer called without a line shows nothing itself: its failure is the note its caller's message gives.
      const std::string noted = take_file_failure(path.c_str());
      if (host->messages.empty() && result == 1) {
        done = true;
        const bool changed = c.changes == Changes::kFile      ? imgtest::read_bytes(path) != old_file
                             : c.changes == Changes::kNewFile ? std::filesystem::exists(path)
                             : c.changes == Changes::kPicture ? frame_pixels() != picture
                                                              : elevations() != landscape;
        EXPECT_TRUE(changed) << "the case did nothing";
        continue;
      }
      ++failures;
      if (host->messages.empty()) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(noted, "There is not enough memory.");
      } else {
        ASSERT_EQ(host->messages.size(), 1u) << host->messages.back().text;
        const std::string& said = host->messages[0].text;
        const bool writes = c.changes == Changes::kFile || c.changes == Changes::kNewFile;
        const std::string label = writes ? "Error writing file: \"" : "Error reading file: \"";
        EXPECT_EQ(said.rfind(label + path + "\"\n", 0), 0u) << said;
        EXPECT_NE(said.find("There is not enough memory"), std::string::npos) << said;
      }
      EXPECT_TRUE(c.changes != Changes::kFile || imgtest::read_bytes(path) == old_file) << "the old file changed";
      EXPECT_TRUE(c.changes != Changes::kNewFile || !std::filesystem::exists(path)) << "a part of the file was left";
      EXPECT_EQ(frame_pixels(), picture);
      EXPECT_EQ(grid_width, 258);
      EXPECT_EQ(elevations(), landscape);
      EXPECT_EQ(stand_ins(dir), std::vector<std::string>{});
      EXPECT_EQ(host->live_blocks, live);
    }
    EXPECT_TRUE(done) << "the case never got all the memory it asks for";
    EXPECT_GT(failures, 0) << "the case takes no memory through the host";
  }
  set_landscape_size(258, 258);
}

}  // namespace
