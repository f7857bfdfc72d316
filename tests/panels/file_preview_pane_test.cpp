// The file dialog's preview pane: a Targa, a PCX, a JPEG and both landscape formats shown fitted in the pane,
// unreadable files leaving it cleared, small files claiming huge pictures refused at next to no cost, and the UI
// palette untouched by showing a picture.
#include "engine/panels/file_preview_pane.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/files/file_requester.h"
#include "engine/files/jpeg_codec.h"
#include "engine/files/pcx_format.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/old_landscape_file.h"
#include "tests/files/image_test_support.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

constexpr int32_t kW = 80, kH = 40;  // the pictures: left half red, right half blue, a green top row band
uint32_t picture(int32_t x, int32_t y) {
  if (y < 4) return 0x00FF00;
  return x < kW / 2 ? 0xFF0000 : 0x0000FF;
}

class PreviewPane : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    file_preview_enabled = 1;
  }
  void TearDown() override {
    file_preview_drop();
    MapFixture::TearDown();
  }
  imgtest::TempDir dir;
  const PreviewArea area{10, 20, 150, 105};

  void write_targa(const std::string& name) {
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = kW & 0xFF, b[13] = kW >> 8, b[14] = kH & 0xFF, b[15] = kH >> 8;
    b[16] = 24;
    for (int32_t y = kH - 1; y >= 0; --y)  // bottom row first
      for (int32_t x = 0; x < kW; ++x) {
        const uint32_t p = picture(x, y);
        b.push_back(p & 0xFF), b.push_back((p >> 8) & 0xFF), b.push_back((p >> 16) & 0xFF);
      }
    imgtest::write_bytes(dir.file(name), b);
  }
  void write_pcx(const std::string& name) {
    uint8_t rgb[768] = {};
    rgb[3 * 1 + 0] = 255;  // 1 red
    rgb[3 * 2 + 2] = 255;  // 2 blue
    rgb[3 * 3 + 1] = 255;  // 3 green
    auto source = [](void*, int32_t y, uint8_t* out, int32_t width) {
      for (int32_t x = 0; x < width; ++x) out[x] = y < 4 ? 3 : (x < kW / 2 ? 1 : 2);
    };
    ASSERT_EQ(pcx_write_image(dir.file(name).c_str(), kW, kH, source, nullptr, rgb), 1);
  }
  void write_jpeg(const std::string& name) {
    RowTable rows = alloc_rows(kW, kH, 4);
    ASSERT_NE(rows, nullptr);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) static_cast<uint32_t*>(rows[y])[x] = picture(x, y);
    ASSERT_EQ(write_jpeg_rows(dir.file(name).c_str(), 95, kW, kH, rows), 1);
    free_rows(rows);
  }
  // The colour at a pane point of a 24-bit canvas.
  static uint32_t at(const Canvas& c, int32_t x, int32_t y) { return c.rgb[static_cast<size_t>(y) * c.width + x]; }
  static bool near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 40) return false;
    return true;
  }
};

TEST_F(PreviewPane, PicturesOfEveryFormatAreFittedAndCentred) {
  write_targa("p.tga");
  write_pcx("P.PCX");  // extensions in either case
  write_jpeg("p.jpg");
  // 80 by 40 in 150 by 105: relatively wider, so 150 by 75 from row (105 - 75) / 2 = 15.
  for (const char* name : {"p.tga", "P.PCX", "p.jpg"}) {
    Canvas c;
    c.depth = 24;
    c.resize(170, 140);
    ASSERT_EQ(preview_pane_select(&c, area, dir.path().c_str(), name), 1) << name;
    ASSERT_NE(file_preview_image, nullptr);
    EXPECT_EQ(file_preview_image->width, 150);
    EXPECT_EQ(file_preview_image->height, 105);
    EXPECT_EQ(at(c, area.x + 5, area.y + 5), 0u) << name;                 // black above the picture
    EXPECT_EQ(at(c, area.x + 5, area.y + 14), 0u) << name;
    EXPECT_TRUE(near(at(c, area.x + 20, area.y + 16), 0x00FF00)) << name;  // the green band at the top
    EXPECT_TRUE(near(at(c, area.x + 20, area.y + 60), 0xFF0000)) << name;  // left half red
    EXPECT_TRUE(near(at(c, area.x + 130, area.y + 60), 0x0000FF)) << name;  // right half blue
    EXPECT_EQ(at(c, area.x + 5, area.y + 95), 0u) << name;                  // black below, from row 90
    EXPECT_EQ(at(c, 2, 2), 0u);  // nothing outside the pane
    EXPECT_EQ(std::string(file_preview_spec), name);
    std::string png = std::string("/preview_") + (name[0] == 'P' ? "pcx" : name + 2) + ".png";
    EXPECT_TRUE(write_canvas_png(c, artifacts_folder() + png));
  }
}

TEST_F(PreviewPane, LandscapesOfBothFormatsShowTheirThumbnails) {
  ASSERT_EQ(set_landscape_size(42, 26), 1);
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(c * 50);
  scan_elevation_range();
  ASSERT_EQ(save_dl4_file(dir.file("l.d4s").c_str(), 0, 1, 0, 1, 1, 1, 1, 1), 1);
  ASSERT_EQ(write_old_dem(dir.file("l.dem").c_str(), 0, 0, grid_width, grid_height), 1);
  for (const char* name : {"l.d4s", "l.dem"}) {
    Canvas c;
    c.resize(170, 140);  // an 8-bit canvas: colours from the UI colour cube
    uint8_t palette_before[256][4];
    std::memcpy(palette_before, ui_palette, sizeof palette_before);
    uint8_t table_before[256][4];
    std::memcpy(table_before, ui_palette_table, sizeof table_before);
    ASSERT_EQ(preview_pane_select(&c, area, dir.path().c_str(), name), 1) << name;
    EXPECT_EQ(std::memcmp(palette_before, ui_palette, sizeof palette_before), 0) << name;
    EXPECT_EQ(std::memcmp(table_before, ui_palette_table, sizeof table_before), 0) << name;
    // Low ground on the left is green, high ground on the right grey; every pane pixel is black or the cube.
    const auto index = [&](int32_t x, int32_t y) { return c.pixels[static_cast<size_t>(y) * c.width + x]; };
    const uint8_t left = index(area.x + 3, area.y + 52), right = index(area.x + 146, area.y + 52);
    EXPECT_GE(left, 128);
    EXPECT_LE(left, 191);
    EXPECT_GT(ui_palette_table[left][1], ui_palette_table[left][0]) << name;  // green over red
    EXPECT_EQ(ui_palette_table[right][0], ui_palette_table[right][1]) << name;  // grey
    for (int32_t y = area.y; y < area.y + area.height; ++y)
      for (int32_t x = area.x; x < area.x + area.width; ++x) {
        const uint8_t v = index(x, y);
        ASSERT_TRUE(v == 0 || (v >= 128 && v <= 191)) << name << " " << x << "," << y << " " << int(v);
      }
    EXPECT_TRUE(write_canvas_png(c, artifacts_folder() + "/preview_" + (name + 2) + ".png"));
  }
}

TEST_F(PreviewPane, NothingShownForOtherKindsUnreadableFilesOrPreviewsOff) {
  write_targa("p.tga");
  imgtest::write_bytes(dir.file("bad.tga"), {1, 2, 3});
  imgtest::write_bytes(dir.file("bad.pcx"), std::vector<uint8_t>(200, 7));
  imgtest::write_bytes(dir.file("s.scr"), {'x'});
  struct Case {
    const char* name;
    int32_t enabled;
  };
  const Case cases[] = {{"s.scr", 1}, {"bad.tga", 1}, {"bad.pcx", 1}, {"missing.jpg", 1}, {"", 1}, {"p.tga", 0}};
  for (const Case& c : cases) {
    file_preview_enabled = c.enabled;
    Canvas canvas;
    canvas.depth = 24;
    canvas.resize(170, 140);
    EXPECT_EQ(preview_pane_select(&canvas, area, dir.path().c_str(), c.name), 0) << c.name;
    EXPECT_EQ(file_preview_image, nullptr) << c.name;
    if (c.enabled) {
      EXPECT_EQ(at(canvas, area.x + 75, area.y + 50), 0xC0C0C0u) << c.name;  // cleared to grey
    }
  }
  EXPECT_NE(preview_pane_kind("A.PCX"), 0);
  EXPECT_NE(preview_pane_kind("a.d4s"), 0);
  EXPECT_EQ(preview_pane_kind("a.scr"), 0);
}

TEST_F(PreviewPane, AnUnscaledImageIsFittedWhenPainted) {
  // 400 by 100 in 150 by 105: 150 by 37 from row 34.
  ImageBuffer* image = image_alloc(400, 100);
  ASSERT_NE(image, nullptr);
  for (int32_t i = 0; i < 400 * 100; ++i) image->pixels[i] = 0xFFFFFFFF;
  Canvas c;
  c.depth = 24;
  c.resize(170, 140);
  paint_preview(&c, area, image);
  image_free(image);
  EXPECT_EQ(at(c, area.x + 10, area.y + 33), 0u);
  EXPECT_EQ(at(c, area.x + 10, area.y + 34), 0xFFFFFFu);
  EXPECT_EQ(at(c, area.x + 10, area.y + 70), 0xFFFFFFu);
  EXPECT_EQ(at(c, area.x + 10, area.y + 71), 0u);
}

}  // namespace

TEST_F(PreviewPane, PipesDevicesAndFoldersAreNeverOpened) {
  write_targa("p.tga");
  ASSERT_EQ(::mkfifo(dir.file("pipe.tga").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  ASSERT_EQ(::mkdir(dir.file("folder.tga").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.tga").c_str()), 0);  // endless bytes
  ASSERT_EQ(::symlink(dir.file("p.tga").c_str(), dir.file("link.tga").c_str()), 0);
  const std::vector<uint8_t> whole = imgtest::read_bytes(dir.file("p.tga"));
  imgtest::write_bytes(dir.file("half.tga"), std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
  struct Case {
    const char* name;
    int32_t shown;  // 1 shown, 0 cleared, -1 either (a cut picture may show what it holds)
  };
  const Case cases[] = {{"pipe.tga", 0}, {"folder.tga", 0}, {"zero.tga", 0},
                        {"link.tga", 1}, {"half.tga", -1},  {"p.tga", 1}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.depth = 24;
    canvas.resize(170, 140);
    const int32_t shown = preview_pane_select(&canvas, area, dir.path().c_str(), c.name);
    if (c.shown >= 0) {
      EXPECT_EQ(shown, c.shown) << c.name;
    }
    EXPECT_EQ(file_preview_image != nullptr, shown == 1) << c.name;
    if (shown == 0) {
      EXPECT_EQ(at(canvas, area.x + 75, area.y + 50), 0xC0C0C0u) << c.name;
    }
  }
}

namespace {
// The process's resident memory and its peak since the peak was last reset, in kilobytes.
long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}
// Starts a new peak at the memory in use now; false when the system keeps no resettable peak.
bool reset_peak_memory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear) && status_kb("VmHWM:") >= 0;
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16);
}
// The 128-byte header of an 8-bit PCX picture of width by height, and nothing after it.
std::vector<uint8_t> pcx_claiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
  put16(b, 8, width - 1), put16(b, 10, height - 1), put16(b, 12, width), put16(b, 14, height & 0xFFFF);
  put16(b, 66, width);
  return b;
}
// The 54-byte header of a BMP picture of width by height.
std::vector<uint8_t> bmp_claiming(uint32_t width, uint32_t height, uint16_t bits, uint32_t compression,
                                  uint32_t data_offset) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 10, data_offset), put32(b, 14, 40), put32(b, 18, width), put32(b, 22, height);
  put16(b, 26, 1), put16(b, 28, bits), put32(b, 30, compression);
  return b;
}
// The 18-byte header of a Targa picture.
std::vector<uint8_t> targa_claiming(uint8_t type, uint16_t width, uint16_t height) {
  std::vector<uint8_t> b(18, 0);
  b[2] = type, b[16] = 24;
  put16(b, 12, width), put16(b, 14, height);
  return b;
}
// The JPEG's frame header made to claim width by height.
void jpeg_claim(std::vector<uint8_t>& b, uint16_t width, uint16_t height) {
  for (size_t i = 2; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = static_cast<uint8_t>(height >> 8), b[i + 6] = static_cast<uint8_t>(height);
      b[i + 7] = static_cast<uint8_t>(width >> 8), b[i + 8] = static_cast<uint8_t>(width);
      return;
    }
  ADD_FAILURE() << "no frame header";
}
// A landscape file made to claim a grid of columns by rows whose size fields stand at 136 and 140 in either byte
// order, cut short after keep bytes.
void landscape_claim(std::vector<uint8_t>& b, int32_t was, int32_t columns, int32_t rows, size_t keep) {
  const bool little = b[136] == static_cast<uint8_t>(was);
  for (const auto& [at, v] : {std::pair<size_t, int32_t>{136, columns}, {140, rows}})
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (little ? 8 * k : 24 - 8 * k));
  b.resize(keep);
}
}  // namespace

TEST_F(PreviewPane, SmallFilesClaimingHugePicturesCostNextToNothing) {
  // Each file holds far less than the picture its header claims. Reading such a file must take no more than a
  // preview takes: the huge PCX pictures froze the dialog for seconds while a picture of their size was made and
  // filled with the missing bytes' runs.
  ASSERT_EQ(set_landscape_size(42, 26), 1);
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(c * 50);
  ASSERT_EQ(save_dl4_file(dir.file("small.d4s").c_str(), 0, 1, 0, 1, 1, 1, 1, 1), 1);
  ASSERT_EQ(write_old_dem(dir.file("small.dem").c_str(), 0, 0, grid_width, grid_height), 1);
  std::vector<uint8_t> d4s = imgtest::read_bytes(dir.file("small.d4s"));
  const uint32_t elevations = static_cast<uint32_t>(d4s[184] | d4s[185] << 8 | d4s[186] << 16 | d4s[187] << 24);
  landscape_claim(d4s, 42, 8194, 8194, elevations + 64);
  std::vector<uint8_t> dem = imgtest::read_bytes(dir.file("small.dem"));
  landscape_claim(dem, 42, 8194, 8194, 2048 + 64);
  write_jpeg("small.jpg");
  std::vector<uint8_t> jpg = imgtest::read_bytes(dir.file("small.jpg"));
  jpeg_claim(jpg, 8192, 8192);

  std::vector<uint8_t> huge_bmp = bmp_claiming(8192, 8192, 24, 0, 54);
  huge_bmp.resize(128, 0x55);
  // Run-length pixels may code a whole picture in a few bytes: here "end of picture" at once, all black.
  std::vector<uint8_t> runs_bmp = bmp_claiming(8192, 8192, 8, 1, 58);
  runs_bmp.insert(runs_bmp.end(), {0xFF, 0xFF, 0xFF, 0, 0, 1});
  std::vector<uint8_t> rle_tga = targa_claiming(10, 8192, 8192);
  rle_tga.resize(128, 0);
  // As long as the shortest run-length coding of its size, but far short of its uncompressed rows.
  std::vector<uint8_t> plain_tga = targa_claiming(2, 8192, 8192);
  plain_tga.resize(plain_tga.size() + 8192 / 128 * 4 * 8192, 0x40);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t shown;
  };
  std::vector<Case> cases = {
      {"wide.pcx", pcx_claiming(8192, 65536), 0}, {"narrower.pcx", pcx_claiming(4096, 65536), 0},
      {"huge.bmp", huge_bmp, 0},                  {"runs.bmp", runs_bmp, 1},
      {"rle.tga", rle_tga, 0},                    {"plain.tga", plain_tga, 0},
      {"huge.jpg", jpg, 0},                       {"huge.d4s", d4s, 0},
      {"huge.dem", dem, 0},
  };
  if (imgtest::have_convert()) {
    // A progressive JPEG, whose decoder holds the coefficients of the whole picture.
    ASSERT_EQ(imgtest::run("convert -size 16x16 gradient:red-blue -interlace JPEG '" + dir.file("p.jpg") + "'"), 0);
    std::vector<uint8_t> progressive = imgtest::read_bytes(dir.file("p.jpg"));
    jpeg_claim(progressive, 8192, 8192);
    cases.push_back({"progressive.jpg", progressive, 0});
  }
  const size_t preview_bytes = static_cast<size_t>(area.width) * area.height * 4;
  host_->fail_at_size = size_t{64} << 20;  // nothing near a picture of the claimed size is ever granted
  for (const Case& c : cases) {
    imgtest::write_bytes(dir.file(c.name), c.bytes);
    Canvas canvas;
    canvas.depth = 24;
    canvas.resize(170, 140);
    host_->largest_request = 0;
    const bool measured = reset_peak_memory();
    const long before = status_kb("VmRSS:");
    EXPECT_EQ(preview_pane_select(&canvas, area, dir.path().c_str(), c.name), c.shown) << c.name;
    const long peak = status_kb("VmHWM:");
    if (c.shown) {
      EXPECT_LE(host_->largest_request, preview_bytes) << c.name;  // the preview, no more
      EXPECT_EQ(at(canvas, area.x + 75, area.y + 52), 0u) << c.name;  // black, as the runs code it
    } else {
      EXPECT_LT(host_->largest_request, preview_bytes) << c.name;  // refused before the preview is made
      EXPECT_EQ(at(canvas, area.x + 75, area.y + 50), 0xC0C0C0u) << c.name;  // cleared to grey
    }
    if (measured) {
      EXPECT_LT(peak - before, 16 * 1024) << c.name << ": the peak memory grew by " << peak - before << " kB";
    }
    file_preview_drop();
  }
}
