// Writing JPEG pictures through the library, with its scan layouts or the tests' own.
#include "tests/support/progressive_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace jpegtest {
namespace {

// Writes a PictureSpec as a JPEG through libjpeg, asking the spec's pixel function for one row at
// a time. write_jpeg holds the file, the compressor and the buffers, while write_body sets the
// parameters and feeds the rows. A library error jumps through fail back into write_jpeg, so
// success and failure share the same clean-up.
struct Errors {
  // Has to stay the first member: the library knows only this part, and fail casts its address to
  // the whole Errors.
  jpeg_error_mgr pub;
  jmp_buf back;
};

[[noreturn]] void fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->back, 1); }

// One scan of the components listed (by index), spectrum ss to se, successive approximation ah, al.
jpeg_scan_info scan(std::initializer_list<int> components, int ss, int se, int ah, int al) {
  jpeg_scan_info s{};
  s.comps_in_scan = static_cast<int>(components.size());
  int i = 0;
  for (int c : components) s.component_index[i++] = c;
  s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
  return s;
}

// The body below the recovery point: everything it holds is in the caller's frame.
bool write_body(jpeg_compress_struct& c, FILE* file, const PictureSpec& spec, std::vector<jpeg_scan_info>& scans,
                std::vector<uint8_t>& row) {
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = static_cast<JDIMENSION>(spec.width);
  c.image_height = static_cast<JDIMENSION>(spec.height);
  c.input_components = spec.grey ? 1 : 3;
  c.in_color_space = spec.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, spec.quality, TRUE);
  // Set after jpeg_set_defaults, which fills in sampling factors of its own.
  c.comp_info[0].h_samp_factor = spec.luma_h;
  c.comp_info[0].v_samp_factor = spec.luma_v;
  for (int i = 1; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  switch (spec.scans) {
    case Scans::kBaseline:
      break;
    case Scans::kSimpleProgression:
      jpeg_simple_progression(&c);
      break;
    case Scans::kDcOneByOne:
      // Three components give six scans: coefficient 0 of each, then 1 to 63 of each. Progressive
      // JPEG allows no scan that mixes DC with AC, nor an AC scan of several components.
      for (int i = 0; i < c.num_components; ++i) scans.push_back(scan({i}, 0, 0, 0, 0));
      for (int i = 0; i < c.num_components; ++i) scans.push_back(scan({i}, 1, 63, 0, 0));
      break;
    case Scans::kSequentialByComponent:
      for (int i = 0; i < c.num_components; ++i) scans.push_back(scan({i}, 0, 63, 0, 0));
      break;
  }
  // An empty list keeps the layout the library chose. Otherwise it reads the scans through this
  // pointer, so the vector must outlive the compression.
  if (!scans.empty()) {
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  row.resize(static_cast<size_t>(spec.width) * static_cast<size_t>(c.input_components));
  JSAMPROW rows[1] = {row.data()};
  while (c.next_scanline < c.image_height) {
    const int32_t y = static_cast<int32_t>(c.next_scanline);
    for (int32_t x = 0; x < spec.width; ++x) {
      const uint32_t p = spec.pixel(x, y);
      if (spec.grey) {
        row[static_cast<size_t>(x)] = static_cast<uint8_t>(p);
      } else {
        row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(p >> 16);
        row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(p);
      }
    }
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

}  // namespace

bool write_jpeg(const std::string& path, const PictureSpec& spec) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct c{};
  Errors errors;
  c.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = fail;
  std::vector<jpeg_scan_info> scans;
  std::vector<uint8_t> row;
  bool ok = false;
  // A jump skips the destructors of the frames it leaves, hence the vectors live here. It also
  // skips the assignment, so ok stays false.
  if (setjmp(errors.back) == 0) ok = write_body(c, file, spec, scans, row);
  jpeg_destroy_compress(&c);
  // Closing comes first so that it happens even when ok is false; buffered bytes may fail to reach
  // the disk only here.
  return std::fclose(file) == 0 && ok;
}

}  // namespace jpegtest
