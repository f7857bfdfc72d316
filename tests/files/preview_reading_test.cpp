// File previews read only what they show: for every format the preview is the whole picture fitted as the file
// requester fits it, pixel for pixel, and the smallest codings a header's size allows are still shown while one byte
// less is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/bmp_format.h"
#include "engine/files/file_requester.h"
#include "engine/files/jpeg_codec.h"
#include "engine/files/landscape_preview.h"
#include "engine/files/pcx_format.h"
#include "engine/files/pcx_preview.h"
#include "engine/files/preview_thumbnail.h"
#include "engine/files/targa.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/old_landscape_file.h"
#include "tests/files/landscape_file_fixture.h"
#include "tests/support/process_memory.h"
#include "tests/support/progressive_jpeg.h"

using namespace landtest;

namespace {

struct Size {
  int32_t width, height;
};
// Pictures wide and tall, smaller and larger than the areas, and of the areas' own sizes.
const Size kPictures[] = {{80, 40}, {13, 200}, {400, 100}, {150, 105}, {7, 5}, {1000, 3}, {3, 1000}, {301, 211}};
const Size kAreas[] = {{150, 105}, {40, 40}, {1, 1}, {300, 7}};

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

std::vector<uint32_t> pixels_of(const ImageBuffer* image) {
  return image ? std::vector<uint32_t>(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height)
               : std::vector<uint32_t>();
}

// The whole picture fitted as the file requester fits it: the preview as it was made before previews were read
// row by row.
std::vector<uint32_t> fitted_whole(ImageBuffer* whole, const Size& area) {
  if (!whole) return {};
  ImageBuffer* fitted = fit_preview_image(whole, area.width, area.height);
  std::vector<uint32_t> pixels = pixels_of(fitted);
  image_free(fitted);
  return pixels;
}

// The preview's pixels, released.
std::vector<uint32_t> taken(ImageBuffer* preview) {
  std::vector<uint32_t> pixels = pixels_of(preview);
  image_free(preview);
  return pixels;
}

uint32_t colour_at(int32_t x, int32_t y) { return imgtest::pattern_rgb(x, y, 5); }
uint8_t index_at(int32_t x, int32_t y) { return imgtest::pattern_index(x, y, 3); }

// A BMP of the pattern: 24-bit (bottom-up, or top-down), 8-bit plain or 8-bit run-length coded, with a palette of
// 256 colours.
std::vector<uint8_t> bmp_bytes(const Size& s, int32_t bits, bool top_down, bool run_length) {
  const uint32_t palette_bytes = bits == 8 ? 1024 : 0;
  std::vector<uint8_t> b(54 + palette_bytes, 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 10, 54 + palette_bytes), put32(b, 14, 40), put32(b, 18, static_cast<uint32_t>(s.width));
  put32(b, 22, static_cast<uint32_t>(top_down ? -s.height : s.height));
  put16(b, 26, 1), put16(b, 28, static_cast<uint32_t>(bits)), put32(b, 30, run_length ? 1 : 0);
  for (uint32_t i = 0; i < palette_bytes / 4; ++i) put32(b, 54 + 4 * i, (i * 2654435761u) >> 8);
  const int32_t row_bytes = (s.width * bits + 31) / 32 * 4;
  for (int32_t k = 0; k < s.height; ++k) {
    const int32_t y = top_down ? k : s.height - 1 - k;
    if (run_length) {
      // Runs of equal indexes (at most 255), a jump over a few pixels now and then, an end-of-line code.
      for (int32_t x = 0; x < s.width;) {
        if (y % 5 == 2 && x == 2 && s.width > 6) {
          b.insert(b.end(), {0, 2, 3, 0});  // three pixels right, left black
          x += 3;
          continue;
        }
        int32_t n = 1;
        while (x + n < s.width && n < 255 && index_at(x + n, y) == index_at(x, y)) ++n;
        b.push_back(static_cast<uint8_t>(n)), b.push_back(index_at(x, y));
        x += n;
      }
      b.insert(b.end(), {0, 0});
      continue;
    }
    std::vector<uint8_t> row(static_cast<size_t>(row_bytes), 0);
    for (int32_t x = 0; x < s.width; ++x) {
      if (bits == 8) {
        row[x] = index_at(x, y);
      } else {
        const uint32_t p = colour_at(x, y);
        row[3 * x] = static_cast<uint8_t>(p), row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  if (run_length) b.insert(b.end(), {0, 1});
  return b;
}

// A Targa of the pattern: 24-bit uncompressed, or 32-bit run-length coded; bottom-up or top-down.
std::vector<uint8_t> targa_bytes(const Size& s, bool run_length, bool top_down) {
  const int32_t bpp = run_length ? 4 : 3;
  std::vector<uint8_t> b(18, 0);
  b[2] = run_length ? 10 : 2, b[16] = static_cast<uint8_t>(8 * bpp), b[17] = top_down ? kTargaTopDown : 0;
  put16(b, 12, static_cast<uint32_t>(s.width)), put16(b, 14, static_cast<uint32_t>(s.height));
  std::vector<uint32_t> row(static_cast<size_t>(s.width));
  std::vector<uint8_t> coded(targa_rle_row_bound(s.width, bpp));
  for (int32_t k = 0; k < s.height; ++k) {
    const int32_t y = top_down ? k : s.height - 1 - k;
    for (int32_t x = 0; x < s.width; ++x) row[x] = colour_at(x / 3, y) | (x % 7 == 0 ? 0x80000000u : 0xFF000000u);
    if (run_length) {
      const int32_t n = targa_write_rle_row(row.data(), s.width, bpp, coded.data());
      b.insert(b.end(), coded.begin(), coded.begin() + n);
    } else {
      for (const uint32_t p : row) b.insert(b.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                                      static_cast<uint8_t>(p >> 16)});
    }
  }
  return b;
}

// The PCX palette of the tests: every entry a different colour.
void test_palette(uint8_t rgb_out[768]) {
  for (int i = 0; i < 768; ++i) rgb_out[i] = static_cast<uint8_t>(i * 7 + i / 3);
}

// A PCX of the index pattern, its rows coded padded to an even number of bytes as some programs store them.
std::vector<uint8_t> pcx_bytes(const Size& s, bool with_palette) {
  const int32_t row_bytes = s.width + (s.width & 1);
  std::vector<uint8_t> b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
  put16(b, 8, static_cast<uint32_t>(s.width - 1)), put16(b, 10, static_cast<uint32_t>(s.height - 1));
  put16(b, 66, static_cast<uint32_t>(row_bytes));
  std::vector<uint8_t> row(static_cast<size_t>(row_bytes), 0xC7), coded(2 * static_cast<size_t>(row_bytes));
  for (int32_t y = 0; y < s.height; ++y) {
    for (int32_t x = 0; x < s.width; ++x) row[x] = index_at(x, y);
    const int32_t n = encode_pcx_row(row.data(), coded.data(), row_bytes);
    b.insert(b.end(), coded.begin(), coded.begin() + n);
  }
  if (with_palette) {
    uint8_t palette[768];
    test_palette(palette);
    b.push_back(12);
    b.insert(b.end(), palette, palette + 768);
  }
  return b;
}

// The PCX pattern as the preview reads it: opaque colours of its palette, or grey without one.
ImageBuffer* pcx_whole(const Size& s, bool with_palette) {
  uint8_t palette[768];
  if (with_palette) test_palette(palette);
  else grey_palette(palette);
  ImageBuffer* image = image_alloc(s.width, s.height);
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) {
      const uint8_t* e = palette + 3 * index_at(x, y);
      image->pixels[static_cast<size_t>(y) * s.width + x] =
          0xFF000000u | static_cast<uint32_t>(e[0]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[2];
    }
  return image;
}

// Writes the picture as a JPEG of quality 90.
void write_jpeg(const std::string& path, const Size& s, uint32_t (*pixel)(int32_t, int32_t)) {
  RowTable rows = alloc_rows(s.width, s.height, 4);
  ASSERT_NE(rows, nullptr);
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) static_cast<uint32_t*>(rows[y])[x] = pixel(x, y);
  ASSERT_EQ(write_jpeg_rows(path.c_str(), 90, s.width, s.height, rows), 1);
  free_rows(rows);
}

// A picture whose colours change slowly everywhere, never black.
uint32_t smooth(int32_t x, int32_t y) {
  const auto level = [](double v) { return static_cast<uint32_t>(128 + v); };
  return level(100 * std::sin(x * 0.02)) << 16 | level(100 * std::cos(y * 0.03)) << 8 |
         level(60 * std::sin((x + y) * 0.01));
}

using PreviewReading = LandscapeFileTest;

}  // namespace

TEST_F(PreviewReading, EveryPictureFormatShowsTheWholePictureFittedPixelForPixel) {
  struct Kind {
    const char* name;
    int32_t type;  // 0: PCX
    std::vector<uint8_t> (*bytes)(const Size&);
  };
  const Kind kinds[] = {
      {"plain.tga", kFileTypeTarga, [](const Size& s) { return targa_bytes(s, false, false); }},
      {"runs_top_down.tga", kFileTypeTarga, [](const Size& s) { return targa_bytes(s, true, true); }},
      {"runs.tga", kFileTypeTarga, [](const Size& s) { return targa_bytes(s, true, false); }},
      {"24.bmp", kFileTypeBmp, [](const Size& s) { return bmp_bytes(s, 24, false, false); }},
      {"24_top_down.bmp", kFileTypeBmp, [](const Size& s) { return bmp_bytes(s, 24, true, false); }},
      {"8.bmp", kFileTypeBmp, [](const Size& s) { return bmp_bytes(s, 8, false, false); }},
      {"runs.bmp", kFileTypeBmp, [](const Size& s) { return bmp_bytes(s, 8, false, true); }},
      {"palette.pcx", 0, [](const Size& s) { return pcx_bytes(s, true); }},
      {"grey.pcx", 0, [](const Size& s) { return pcx_bytes(s, false); }},
  };
  const long live_before = host_->live_blocks;
  for (const Kind& k : kinds)
    for (const Size& s : kPictures) {
      const std::string path = file(k.name);
      imgtest::write_bytes(path, k.bytes(s));
      ImageBuffer* whole = k.type == kFileTypeTarga ? targa_load_image(path.c_str())
                           : k.type == kFileTypeBmp ? bmp_load_image(path.c_str())
                                                    : pcx_whole(s, std::strcmp(k.name, "palette.pcx") == 0);
      ASSERT_NE(whole, nullptr) << k.name;
      for (const Size& a : kAreas) {
        ImageBuffer* copy = image_alloc(whole->width, whole->height);
        std::memcpy(copy->pixels, whole->pixels, whole->size);
        const std::vector<uint32_t> expected = fitted_whole(copy, a);
        const std::vector<uint32_t> preview =
            taken(k.type ? load_preview_fitted(path.c_str(), k.type, a.width, a.height)
                         : pcx_preview_image(path.c_str(), a.width, a.height));
        ASSERT_EQ(preview.size(), static_cast<size_t>(a.width) * a.height)
            << k.name << " " << s.width << "x" << s.height << " in " << a.width << "x" << a.height;
        EXPECT_TRUE(preview == expected)
            << k.name << " " << s.width << "x" << s.height << " in " << a.width << "x" << a.height;
      }
      image_free(whole);
    }
  EXPECT_EQ(host_->live_blocks, live_before);
}

TEST_F(PreviewReading, JpegPreviewsAreTheWholePictureFittedPixelForPixel) {
  // Pictures smaller and larger than the area, of its shape, and far taller or wider: every point of the preview is
  // the nearest pixel of the whole decoded picture, black around it. So it is for progressive pictures small enough
  // to be held whole.
  const Size cases[][2] = {{{80, 40}, {150, 105}},  {{150, 105}, {150, 105}}, {{7, 5}, {40, 40}},
                           {{640, 480}, {150, 105}}, {{301, 211}, {150, 105}}, {{200, 1600}, {150, 105}},
                           {{1200, 90}, {150, 105}}, {{1000, 1000}, {150, 105}}};
  const long live_before = host_->live_blocks;
  for (const bool progressive : {false, true})
    for (const auto& c : cases) {
      const Size& picture = c[0];
      const Size& area = c[1];
      const std::string path = file("p.jpg");
      if (progressive) {
        jpegtest::PictureSpec spec;
        spec.width = picture.width, spec.height = picture.height, spec.pixel = smooth;
        ASSERT_TRUE(jpegtest::write_jpeg(path, spec));
      } else {
        write_jpeg(path, picture, smooth);
      }
      const std::vector<uint32_t> expected = fitted_whole(read_jpeg_image(path.c_str()), area);
      const std::vector<uint32_t> preview = taken(jpeg_preview_image(path.c_str(), area.width, area.height));
      const std::string what =
          std::to_string(picture.width) + "x" + std::to_string(picture.height) + (progressive ? " progressive" : "");
      ASSERT_EQ(preview.size(), expected.size()) << what;
      EXPECT_TRUE(preview == expected) << what;
    }
  EXPECT_EQ(host_->live_blocks, live_before);
}

namespace {
using memtest::status_kb;

// How far the process's peak resident memory rose over what it held before while the preview was made, in
// kilobytes (the system's "clear_refs" 5 brings the peak down to what is held); -1 when the system cannot tell.
long preview_peak_rise_kb(const std::string& path, const Size& area, std::vector<uint32_t>* preview) {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  const bool reset = f && std::fputs("5", f) >= 0;
  if (f && std::fclose(f) != 0) return -1;
  const long held = status_kb("VmRSS");
  *preview = taken(jpeg_preview_image(path.c_str(), area.width, area.height));
  const long peak = status_kb("VmHWM");
  return reset && held >= 0 && peak >= 0 ? peak - held : -1;
}

uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
}  // namespace

TEST_F(PreviewReading, JpegPicturesOfManyScansTooLargeToHoldWholeAreShownFromTheirBlocksMeansInLittleMemory) {
  // The library would hold the coefficients of every block of these pictures (56 MB for the first) until their last
  // scan is in. Their previews are made from the means of their 8 by 8 blocks, which the first scans bring, a few
  // block rows at a time: each point is the mean of the block that holds the nearest pixel, and the process's memory
  // rises by little.
  const Size area{150, 105};
  struct Case {
    const char* what;
    Size picture;
    jpegtest::Scans scans;
    bool grey = false;
    int32_t luma_sampling = 1;
    double mean_within = 4, most_within = 24;  // of a point's channels from the nearest pixel's
  };
  const Case cases[] = {
      {"simple progression, 4:4:4", {3072, 3072}, jpegtest::Scans::kSimpleProgression},
      // Colours of 16 by 16 pixels.
      {"simple progression, 4:2:0, wide", {3000, 1100}, jpegtest::Scans::kSimpleProgression, false, 2, 8, 32},
      {"simple progression, grey, tall", {1100, 4000}, jpegtest::Scans::kSimpleProgression, true},
      {"the means of each component in a scan of its own", {1600, 1000}, jpegtest::Scans::kDcOneByOne},
      {"sequential, a scan a component", {1600, 1000}, jpegtest::Scans::kSequentialByComponent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file("big.jpg");
    jpegtest::PictureSpec spec;
    spec.width = c.picture.width, spec.height = c.picture.height, spec.pixel = smooth, spec.grey = c.grey;
    spec.luma_h = spec.luma_v = c.luma_sampling;
    spec.scans = c.scans;
    ASSERT_TRUE(jpegtest::write_jpeg(path, spec));

    std::vector<uint32_t> preview;
    const long rise_kb = preview_peak_rise_kb(path, area, &preview);
    ASSERT_EQ(preview.size(), static_cast<size_t>(area.width) * area.height);
    if (rise_kb >= 0) {
      EXPECT_LT(rise_kb, 16 * 1024) << "the peak resident memory rose by " << rise_kb << " kB";
    }

    // The whole picture decoded and fitted: the same points are black (around the picture), and every other point
    // is close to the nearest pixel.
    const std::vector<uint32_t> whole = fitted_whole(read_jpeg_image(path.c_str()), area);
    ASSERT_EQ(whole.size(), preview.size());
    double total = 0;
    double most = 0;
    size_t counted = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      ASSERT_EQ(whole[i] == 0, preview[i] == 0) << "at " << i;
      if (whole[i] == 0) continue;
      for (const int shift : {16, 8, 0}) {
        const double d = std::abs(static_cast<double>(channel(preview[i], shift)) - channel(whole[i], shift));
        total += d, most = std::max(most, d), ++counted;
      }
    }
    ASSERT_GT(counted, 0u);
    EXPECT_LT(total / counted, c.mean_within);
    EXPECT_LT(most, c.most_within);
  }
}

TEST_F(PreviewReading, AJpegWhoseBlockRowsWouldTakeMoreThanThePreviewMayHoldShowsNothing) {
  // 65000 pixels wide with its luminance sampled four rows to one: the windows of block rows its preview would need
  // take over 24 MB. The picture itself is sound: it reads to its end. Half as wide, it is shown.
  jpegtest::PictureSpec spec;
  spec.width = 65000, spec.height = 320, spec.luma_v = 4;
  spec.pixel = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x / 256 * 0x010203 + y); };
  ASSERT_TRUE(jpegtest::write_jpeg(file("wide.jpg"), spec));
  EXPECT_EQ(jpeg_preview_image(file("wide.jpg").c_str(), 150, 105), nullptr);
  RowTable corner = alloc_rows(1, 1, 4);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(read_jpeg_rows(file("wide.jpg").c_str(), 1, 1, corner), 1);
  free_rows(corner);
  spec.width = 32500;
  ASSERT_TRUE(jpegtest::write_jpeg(file("half.jpg"), spec));
  ImageBuffer* shown = jpeg_preview_image(file("half.jpg").c_str(), 150, 105);
  EXPECT_NE(shown, nullptr);
  image_free(shown);
}

TEST_F(PreviewReading, LandscapeThumbnailsOfBothFormatsAreTheWholeThumbnailFitted) {
  const Size grids[] = {{34, 26}, {300, 20}, {17, 257}, {151, 106}};
  for (const Size& g : grids) {
    ASSERT_EQ(set_landscape_size(g.width, g.height), 1);
    fill_grids(static_cast<uint32_t>(g.width));
    ASSERT_EQ(save_dl4_file(file("l.d4s").c_str(), 0, 1, 0, 1, 1, 1, 1, 1), 1);
    ASSERT_EQ(write_old_dem(file("l.dem").c_str(), 0, 0, grid_width, grid_height), 1);
    for (const Size& a : kAreas) {
      const std::string what =
          std::to_string(g.width) + "x" + std::to_string(g.height) + " in " + std::to_string(a.width) + "x" +
          std::to_string(a.height);
      EXPECT_TRUE(taken(load_preview_fitted(file("l.d4s").c_str(), kFileTypeD4s, a.width, a.height)) ==
                  fitted_whole(preview_dl4_dem(file("l.d4s").c_str()), a))
          << what;
      EXPECT_TRUE(taken(load_preview_fitted(file("l.dem").c_str(), kFileTypeDem, a.width, a.height)) ==
                  fitted_whole(preview_old_dem(file("l.dem").c_str()), a))
          << what;
    }
  }
}

TEST(PreviewFitting, RowsAndColumnsShownAreTheFittedPicturesNearestPixels) {
  // The fitting written out as loops over the area: a picture relatively taller than the area fills its height,
  // any other its width, centred; points outside the area are not drawn.
  auto reference = [](int64_t iw, int64_t ih, int64_t cw, int64_t ch) {
    std::vector<int64_t> shown(static_cast<size_t>(cw * ch), -1);  // picture pixel index per area point
    auto set = [&](int64_t x, int64_t y, int64_t v) {
      if (x >= 0 && x < cw && y >= 0 && y < ch) shown[static_cast<size_t>(y * cw + x)] = v;
    };
    if (iw * 1024 / ih < cw * 1024 / ch) {
      const int64_t sw = iw * ch / ih, x0 = (cw - sw) / 2;
      for (int64_t y = 0; y < ch && sw > 0; ++y)
        for (int64_t x = 0; x < sw; ++x) set(x0 + x, y, (y * ih / ch) * iw + x * iw / sw);
    } else {
      const int64_t sh = ih * cw / iw, y0 = (ch - sh) / 2;
      for (int64_t y = 0; y < sh; ++y)
        for (int64_t x = 0; x < cw; ++x) set(x, y0 + y, (y * ih / sh) * iw + x * iw / cw);
    }
    return shown;
  };
  uint32_t seed = 12345;
  auto next = [&seed](int32_t most) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(most)) + 1;
  };
  for (int round = 0; round < 400; ++round) {
    // Areas of odd shapes too: a narrow area of many rows lets the fitted height overshoot it.
    const int32_t iw = next(round % 3 ? 300 : 3000);
    const int32_t ih = next(round % 4 ? 300 : iw > 300 ? 40 : 3000);
    const int32_t cw = next(round % 5 ? 160 : 2), ch = next(round % 7 ? 160 : 3000);
    ImageBuffer* image = image_alloc(iw, ih);
    for (int32_t i = 0; i < iw * ih; ++i) image->pixels[i] = static_cast<uint32_t>(i) + 1;  // its own index + 1
    const std::vector<int64_t> expected = reference(iw, ih, cw, ch);
    ImageBuffer* fitted = fit_preview_image(image, cw, ch);
    ASSERT_EQ(fitted->width, cw);
    ASSERT_EQ(fitted->height, ch);
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(static_cast<int64_t>(fitted->pixels[i]) - 1, expected[i])
          << iw << "x" << ih << " in " << cw << "x" << ch << " at " << i;
    image_free(fitted);
  }
}

TEST_F(PreviewReading, TheSmallestCodingOfAClaimedSizeIsShownAndOneByteLessIsNot) {
  // The fewest bytes of a stored PCX row: runs of 63 in 2 bytes, a last single pixel in 1.
  const std::pair<int32_t, int64_t> least[] = {{1, 1}, {2, 2}, {63, 2}, {64, 3}, {65, 4}, {126, 4}, {8192, 262}};
  for (const auto& [pixels, bytes] : least) EXPECT_EQ(pcx_least_row_bytes(pixels), bytes) << pixels;

  struct Case {
    const char* name;
    int32_t type;  // 0: PCX
    std::vector<uint8_t> bytes;
  };
  // 126 by 3 PCX: two runs of 63 a row.
  std::vector<uint8_t> pcx = pcx_bytes({126, 3}, false);
  pcx.resize(128);
  for (int row = 0; row < 3; ++row) pcx.insert(pcx.end(), {0xFF, 0x21, 0xFF, 0x22});
  // 24-bit uncompressed Targa: every row.
  const std::vector<uint8_t> tga = targa_bytes({10, 4}, false, false);
  // 24-bit BMP whose last row lacks its padding.
  std::vector<uint8_t> bmp = bmp_bytes({5, 4}, 24, false, false);
  bmp.resize(bmp.size() - 1);
  const Case cases[] = {{"least.pcx", 0, pcx}, {"least.tga", kFileTypeTarga, tga}, {"least.bmp", kFileTypeBmp, bmp}};
  for (const Case& c : cases)
    for (const size_t cut : {size_t{0}, size_t{1}}) {
      std::vector<uint8_t> bytes = c.bytes;
      bytes.resize(bytes.size() - cut);
      imgtest::write_bytes(file(c.name), bytes);
      ImageBuffer* preview =
          c.type ? load_preview_fitted(file(c.name).c_str(), c.type, 150, 105) : pcx_preview_image(file(c.name).c_str(), 150, 105);
      EXPECT_EQ(preview != nullptr, cut == 0) << c.name << " cut by " << cut;
      image_free(preview);
    }
  imgtest::write_bytes(file("least.pcx"), pcx);
  ImageBuffer* runs = pcx_preview_image(file("least.pcx").c_str(), 126, 3);  // 33 then 34 grey, row after row
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->pixels[0], 0xFF212121u);
  EXPECT_EQ(runs->pixels[2 * 126 + 125], 0xFF222222u);
  image_free(runs);
}

TEST_F(PreviewReading, AJpegOfThousandsOfScansIsNotPreviewed) {
  // A progressive grey picture small enough to be held whole, its first scan followed by scans of a few bytes each
  // (refinements of the first, with no data): the library would take each over every block. Ten are shown; past 64
  // the preview is given up.
  jpegtest::PictureSpec spec;
  spec.width = 1000, spec.height = 1000, spec.pixel = smooth, spec.grey = true;
  ASSERT_TRUE(jpegtest::write_jpeg(file("scans.jpg"), spec));
  const std::vector<uint8_t> whole = imgtest::read_bytes(file("scans.jpg"));
  size_t second_scan = 0;
  for (size_t i = 0, seen = 0; i + 1 < whole.size() && !second_scan; ++i)
    if (whole[i] == 0xFF && whole[i + 1] == 0xDA && ++seen == 2) second_scan = i;
  ASSERT_GT(second_scan, 0u);
  for (const int extra : {10, 1000}) {
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(second_scan));
    for (int k = 0; k < extra; ++k) bytes.insert(bytes.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0, 0x10});
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    imgtest::write_bytes(file("scans.jpg"), bytes);
    ImageBuffer* preview = jpeg_preview_image(file("scans.jpg").c_str(), 150, 105);
    EXPECT_EQ(preview != nullptr, extra == 10) << extra << " scans after the first";
    image_free(preview);
  }
}
