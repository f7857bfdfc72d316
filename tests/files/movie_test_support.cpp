// Test support for the animation files: moving frames and reading movies back with ffprobe and ffmpeg.
#include "tests/files/movie_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/files/byte_order.h"
#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "engine/raster/frame_buffers.h"

namespace movietest {

// Buffers without rows are skipped, so a test may allocate just one depth. Both pictures depend
// only on position and k, so a frame can be made again for comparison.
void fill_moving_frame(int32_t k) {
  for (int32_t y = 0; y < image_height; ++y)
    for (int32_t x = 0; x < image_width; ++x) {
      // Clamping keeps a level inside its own byte: at x = 0, y = 0, k = 30 blue would be 40 - 60
      // = -20, and its sign bits would spoil red and green after the OR.
      auto level = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      const uint32_t r = level(x * 2 + k * 3);
      const uint32_t g = level(y * 3 + 20);
      const uint32_t b = level(x + y + 40 - k * 2);
      if (vidmem24.rows) vidmem24_row(y)[x] = r << 16 | g << 8 | b;
      if (vidmem8.rows) vidmem8_row(y)[x] = static_cast<uint8_t>((x / 4 + y / 3 + k * 7) & 0xFF);
    }
}

// Needs an allocated vidmem24, as the rows are read unchecked. The top byte is masked off so that
// only colour takes part in comparisons.
imgtest::Picture frame_picture() {
  imgtest::Picture p;
  p.width = image_width;
  p.height = image_height;
  for (int32_t y = 0; y < image_height; ++y)
    for (int32_t x = 0; x < image_width; ++x) p.pixels.push_back(vidmem24_row(y)[x] & 0xFFFFFF);
  return p;
}

imgtest::Picture indexed_picture() {
  imgtest::Picture p;
  p.width = image_width;
  p.height = image_height;
  PaletteEntry palette[256];
  // All 256 entries are fetched, so any 8-bit index has a colour; the palette must still be the
  // one the frame was meant for.
  get_palette(palette, 0, 256);
  for (int32_t y = 0; y < image_height; ++y)
    for (int32_t x = 0; x < image_width; ++x) {
      const PaletteEntry& e = palette[vidmem8_row(y)[x]];
      p.pixels.push_back(static_cast<uint32_t>(e.red) << 16 | static_cast<uint32_t>(e.green) << 8 | e.blue);
    }
  return p;
}

bool have_ffmpeg() {
  return imgtest::run("ffprobe -version") == 0 && imgtest::run("ffmpeg -version") == 0;
}

// With -count_frames ffprobe reads the stream through, so nb_read_frames is what was found rather
// than what a header claims. Error text is discarded; a file it cannot read gives no entries.
std::map<std::string, std::string> probe(const std::string& path) {
  std::map<std::string, std::string> out;
  const std::string text = imgtest::run_output(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=codec_name,width,height,nb_read_frames,r_frame_rate,avg_frame_rate:format=format_name "
      "-of default=noprint_wrappers=1 '" + path + "' 2>/dev/null");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Splitting at the first equals sign leaves later ones in the value.
    const size_t eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

std::vector<imgtest::Picture> decode(const std::string& path, const std::string& scratch_folder) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(scratch_folder) / "decoded";
  // Pictures left by an earlier, longer movie would otherwise be counted as frames of this one.
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<imgtest::Picture> frames;
  if (imgtest::run("ffmpeg -v error -i '" + path + "' -f image2 -pix_fmt rgb24 '" + (folder / "f%05d.ppm").string() +
                   "'") != 0) {
    return frames;
  }
  // ffmpeg numbers its pictures from 1, and the first name that cannot be read ends the list. A
  // failed ffmpeg run gives an empty list.
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.ppm", i);
    imgtest::Picture p;
    if (!imgtest::read_ppm((folder / name).string(), &p)) break;
    frames.push_back(p);
  }
  return frames;
}

namespace {
// The name's extension in capitals, a working file's ".partial" (or ".<n>.partial") passed over.
std::string animation_extension(const std::string& path) {
  // For "m.avi.2.partial" the first cut leaves "m.avi.2", the all-digit tail goes next, and ".AVI"
  // results. In "m.avi.partial" the tail "avi" is no number, so it stays.
  std::string name = path;
  if (name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0) {
    name.resize(name.size() - 8);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < name.size() &&
        name.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
      name.resize(dot);
    }
  }
  // Just the last four characters are taken, so ".mpeg" becomes "MPEG" without its dot; that is
  // enough to tell it from ".DAN" and ".FLC".
  std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
  // toupper is undefined for negative values, hence the cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}
}  // namespace

// An unreadable file counts as 0, the same as one without frames.
size_t frame_count(const std::string& path) {
  const std::string extension = animation_extension(path);
  if (extension == ".DAN") {
    DanFileInfo info;
    return dan_read_info(path.c_str(), &info) == 1 ? static_cast<size_t>(info.frame_count) : 0;
  }
  if (extension == ".FLC") {
    uint8_t header[kFlcHeaderSize];
    return flc_read_header(path.c_str(), header) == 1 ? get16(header + 6) : 0;
  }
  // The set-up installs ffmpeg: without ffprobe a movie's frames cannot be counted, and the test fails.
  if (!have_ffmpeg()) {
    ADD_FAILURE() << "ffprobe is missing: the frames of " << path << " cannot be counted";
    return 0;
  }
  // The leading "0" makes a missing or non-numeric count read as 0 where stoul would throw; "12"
  // becomes "012", still 12 in base ten.
  return static_cast<size_t>(std::stoul("0" + probe(path)["nb_read_frames"]));
}

}  // namespace movietest
