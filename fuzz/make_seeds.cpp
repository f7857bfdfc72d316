// Writes the fuzz targets' seeds made by the program itself: small landscape files of both formats (one a busy
// scene), a colour scheme, raw and Scenery Animator elevations, a cloud pattern and a surface-feature file; and the
// previews' progressive JPEG pictures too large to hold whole, made with the tests' JPEG writer.
// Usage: fuzz_make_seeds <corpus folder>; the other picture seeds come from ImageMagick (scripts/fuzz.sh).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/landscape/color_landscape.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/tree_classes.h"
#include "engine/render/lighting.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/files/background_image.h"
#include "engine/scene/texture_slots.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/progressive_jpeg.h"

namespace {
void write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
void write_text(const std::string& path, const char* text) {
  write(path, std::vector<uint8_t>(text, text + std::strlen(text)));
}
std::vector<uint8_t> read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}
// A gentle gradient, which codes in few bytes.
uint32_t gentle(int32_t x, int32_t y) {
  return static_cast<uint32_t>(40 + x / 8) << 16 | static_cast<uint32_t>(200 - y / 8) << 8 |
         static_cast<uint32_t>(90 + (x + y) / 24);
}
// A progressive JPEG of 1184 by 1184 in full colour, whose coefficients (8.4 MB) are more than a preview holds
// whole, as a seed of the previews' target: a JPEG (kind 3) in the pane's own area.
void progressive_seed(const std::string& path, jpegtest::Scans scans) {
  jpegtest::PictureSpec spec;
  spec.width = 1184, spec.height = 1184, spec.pixel = gentle, spec.scans = scans, spec.quality = 75;
  const std::string picture = path + ".jpg";
  if (!jpegtest::write_jpeg(picture, spec)) return;
  std::vector<uint8_t> bytes = {3, 0};
  const std::vector<uint8_t> jpeg = read(picture);
  bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
  std::remove(picture.c_str());
  write(path, bytes);
}
void fill(int32_t seed) {
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>((r * 37 + c * 11 + seed) % 900 - 100);
}
// A Scenery Animator file of columns by rows samples ("SANM", "DEMH", "DEM " chunks, rows coded as differences).
std::vector<uint8_t> scenery(int32_t columns, int32_t rows) {
  std::vector<uint8_t> dem;
  for (int32_t y = 0; y < rows; ++y) {
    int16_t last = static_cast<int16_t>(y * 50);
    dem.push_back(static_cast<uint8_t>(last >> 8));
    dem.push_back(static_cast<uint8_t>(last));
    for (int32_t x = 1; x < columns; ++x) dem.push_back(static_cast<uint8_t>(x % 3 == 0 ? 5 : -2));
  }
  auto be32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  };
  std::vector<uint8_t> b = {'S', 'A', 'N', 'M'};
  be32(b, 0);
  b.insert(b.end(), {'D', 'E', 'M', 'H'});
  std::vector<uint8_t> header(34, 0);
  header[7] = static_cast<uint8_t>(rows);
  header[11] = static_cast<uint8_t>(columns);
  for (const char* p = "seed"; *p; ++p) header.push_back(static_cast<uint8_t>(*p));
  header.push_back(0);
  be32(b, static_cast<uint32_t>(header.size()));
  b.insert(b.end(), header.begin(), header.end());
  b.insert(b.end(), {'D', 'E', 'M', ' '});
  be32(b, static_cast<uint32_t>(dem.size()));
  b.insert(b.end(), dem.begin(), dem.end());
  return b;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  fuzz_init_once();
  set_landscape_size(18, 18);
  fill(3);
  save_dl4_file((out + "/fuzz_landscape/session_18.d4s").c_str(), 1, 1, 0, 1, 1, 1, 0, 1);
  save_dl4_file((out + "/fuzz_landscape/elevations_18.dl4").c_str(), 0, 0, 0, 1, 0, 0, 0, 0);
  save_dl4_file((out + "/fuzz_scheme/scheme.d4s").c_str(), 0, 1, 0, 0, 0, 0, 0, 0);
  // Picture and texture names, which the files store relative to their own folder and the reader looks up beside
  // them: a texture named in a sub-folder (written by name only), the background and the foreground.
  struct NamedSeed {
    const char* folder;
    const char* file;
    bool session;
  };
  const NamedSeed named_seeds[] = {{"fuzz_landscape", "names_18.d4s", true}, {"fuzz_scheme", "names.scm", false}};
  for (const NamedSeed& seed : named_seeds) {
    const std::string folder = out + "/" + seed.folder + "/";
    TextureSlot& slot = texture_slots[40];
    slot.loaded = 40;
    std::snprintf(slot.name, sizeof slot.name, "%spics/rock.tga", folder.c_str());
    std::snprintf(background_name, kPictureNameSize, "%ssky.tga", folder.c_str());
    std::snprintf(foreground_name, kPictureNameSize, "%spics/front.tga", folder.c_str());
    const int32_t session = seed.session ? 1 : 0;
    save_dl4_file((folder + seed.file).c_str(), session, 1, 0, session, 0, 0, 0, session);
    slot.loaded = 0;
    slot.name[0] = background_name[0] = foreground_name[0] = 0;
  }
  write_old_dem((out + "/fuzz_old_landscape/block_18.dem").c_str(), 0, 0, 18, 18);
  {
    // The same with all three settings blocks and the tail present (big-endian fields): a focal length of 32,
    // an image of 64 by 48, the other settings 0.
    const std::string path = out + "/fuzz_old_landscape/settings_18.dem";
    write_old_dem(path.c_str(), 0, 0, 18, 18);
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    auto be32 = [&bytes](size_t at, uint32_t v) {
      for (int32_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    if (bytes.size() > 2048) {
      be32(132, 1 | 2 | 4 | 8 | 16);
      be32(228, 32);
      for (size_t at : {464u, 544u}) be32(at, 64), be32(at + 4, 48);
      write(path, bytes);
    }
  }
  write_old_dem((out + "/fuzz_scheme/old_scheme.dem").c_str(), 0, 0, 4, 4);
  // A busy scene, so that the frame rendered after a load reaches trees in 3-D, clouds, stars, the moon, water
  // with waves and the terrain seen from above it.
  scan_elevation_range();
  default_levels();
  terrain_settings.tree_line = 700;
  terrain_settings.snow_line = 760;
  for (int32_t tree_class = 56; tree_class <= 59; ++tree_class) tree_mask_add(tree_class, 1 | 2 | 4 | 8);
  tree_settings.trees_3d = 1;
  sun_moon_state.stars_enabled = sun_moon_state.moon_enabled = 1;
  clouds_enabled = 1;
  cloud_settings.cloud_altitude = 300;
  generate_cloud_pattern(32);
  set_camera(8 * 30.0f, -400.0f, 1000.0f);
  set_target(8 * 30.0f, 1500.0f, 0.0f);
  color_landscape();
  shade_landscape();
  save_dl4_file((out + "/fuzz_landscape/scene_18.d4s").c_str(), 1, 1, 0, 1, 1, 1, 1, 1);
  set_landscape_size(10, 7);
  fill(9);
  write_old_dem((out + "/fuzz_old_landscape/block_10x7.dem").c_str(), 0, 0, 10, 7);

  // Raw elevations: 4 size bytes (width 1 + 17 * 3 % 600 = 52 ... chosen by the target), then samples.
  std::vector<uint8_t> raw = {1, 1, 0, 0};
  for (int i = 0; i < 2 * 18 * 14; ++i) raw.push_back(static_cast<uint8_t>(i * 7));
  write(out + "/fuzz_raw_elevations/small.raw", raw);
  write(out + "/fuzz_foreign_elevations/scenery_12x9.ter", scenery(12, 9));
  std::vector<uint8_t> cloud(65536);
  for (size_t i = 0; i < cloud.size(); ++i) cloud[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  write(out + "/fuzz_cloud_pattern/pattern.cld", cloud);
  write(out + "/fuzz_cloud_pattern/short.cld", std::vector<uint8_t>(cloud.begin(), cloud.begin() + 300));
  // Surface features: columns 1 and 2, class 88 (road), thick; then lines of numbers.
  write_text(out + "/fuzz_surface_features/road.txt", "\x01\x02\x58\x01" "10 20\n30.5 40\n 60,80\n90 100 7\n");
  // The library's simple progression, and the blocks' means in a scan for each component.
  progressive_seed(out + "/fuzz_previews/progressive_1184x1184_jpg_pane", jpegtest::Scans::kSimpleProgression);
  progressive_seed(out + "/fuzz_previews/progressive_dc_by_component_1184x1184_jpg_pane", jpegtest::Scans::kDcOneByOne);
  return 0;
}
