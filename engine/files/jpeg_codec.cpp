// JPEG writing and reading; the library's fatal errors return to each operation's recovery point.
//
// Each operation keeps everything it holds (codec, file, buffers) in one heap record taken before
// its recovery point is set, so the recovery path finds every resource and releases it; the
// functions holding the recovery point own no object with a destructor.
#include "engine/files/jpeg_codec.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/core/text.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/files/preview_thumbnail.h"
#include "engine/files/safe_write.h"
#include "engine/host/host.h"

int32_t jpeg_quality = kJpegQualityDefault;
int32_t jpeg_last_width = 0, jpeg_last_height = 0, jpeg_last_bits = 0;

int32_t get_jpeg_quality() { return jpeg_quality; }

int32_t clamp_jpeg_quality(int32_t quality) {
  return quality < kJpegQualityMin ? kJpegQualityMin : quality > kJpegQualityMax ? kJpegQualityMax : quality;
}

void pack_rgb_row(const uint32_t* pixels, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    out[3 * i] = static_cast<uint8_t>(p >> 16);
    out[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    out[3 * i + 2] = static_cast<uint8_t>(p);
  }
}

void unpack_rgb_row(const uint8_t* in, uint32_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    pixels[i] = static_cast<uint32_t>(in[3 * i]) << 16 | static_cast<uint32_t>(in[3 * i + 1]) << 8 | in[3 * i + 2];
}

void unpack_grey_row(const uint8_t* in, uint32_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) pixels[i] = static_cast<uint32_t>(in[i]) * 0x010101u;
}

void unpack_cmyk_row(const uint8_t* in, uint32_t* pixels, int32_t count, int32_t inverted) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t c = in[4 * i], m = in[4 * i + 1], y = in[4 * i + 2], k = in[4 * i + 3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Inverted values are the amounts of light left: red = (1 - cyan) (1 - black).
    pixels[i] = (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
  }
}

namespace {
// The library's error manager with the recovery point of the running operation.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf recovery;
  int32_t warnings;  // times the file ended before its data did (the library pads with grey)
};

[[noreturn]] void jpeg_error_longjmp(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}
void jpeg_quiet_output(j_common_ptr) {}
// The recovery point's value when the data ended before the picture did.
constexpr int kEndedEarly = 2;

void jpeg_count_warning(j_common_ptr cinfo, int level) {
  // The file ended before its data did: the library would go on padding with grey for every row left,
  // so decoding stops here. Other warnings (stray bytes between markers and the like) are common in
  // files from cameras and do not stop a load.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
    auto err = reinterpret_cast<ErrorManager*>(cinfo->err);
    ++err->warnings;
    std::longjmp(err->recovery, kEndedEarly);
  }
}

void setup_errors(ErrorManager* err) {
  jpeg_std_error(&err->pub);
  err->pub.error_exit = jpeg_error_longjmp;
  err->pub.output_message = jpeg_quiet_output;
  err->pub.emit_message = jpeg_count_warning;
  err->warnings = 0;
}

struct WriteJob {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  SafeWrite out;
  uint8_t* row;
  int32_t created;
};

void release_write_job(WriteJob* job) {
  if (job->created) jpeg_destroy_compress(&job->cinfo);
  safe_write_abort(&job->out);
  host().free_block(job->row);
  host().free_block(job);
}

struct BlockWindow;

struct ReadJob {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  FILE* file;
  int32_t created;
  ImageBuffer* image;  // read_jpeg_image's result while it is being filled
  RowTable table;      // row pointers into the image
  // A preview of the blocks' means: the coefficient arrays the library asked for, each a window of a few rows, with
  // the bytes they take, and the library's own method that the windows' realization calls first.
  BlockWindow* windows;
  size_t window_bytes;
  void (*library_realize)(j_common_ptr);
  int32_t dc_only;  // every scan read brings DC coefficients alone: the others stay 0 in the windows
  int32_t keep_dc;  // the DC coefficients of the rows that leave their windows are kept
  jpeg_progress_mgr progress;  // a preview's watch on the number of scans read
  int32_t library_failed;      // the library gave up on the file (its message says why)
  int32_t no_memory;           // memory for the picture or the library's buffers could not be had
};

void release_read_job(ReadJob* job) {
  if (job->created) jpeg_destroy_decompress(&job->cinfo);
  if (job->file) std::fclose(job->file);
  host().free_block(job->table);
  image_free(job->image);
  host().free_block(job);
}

// Greyscale pictures are decoded as grey, CMYK and YCCK ones as CMYK (converted to RGB row by row), any other as
// RGB; 1 for CMYK.
int32_t choose_output_space(jpeg_decompress_struct* c) {
  if (c->jpeg_color_space == JCS_GRAYSCALE) {
    c->out_color_space = JCS_GRAYSCALE;
    return 0;
  }
  if (c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK) {
    c->out_color_space = JCS_CMYK;
    return 1;
  }
  c->out_color_space = JCS_RGB;
  return 0;
}

// The body of run_read, below its recovery point: a fatal error of the library leaves this frame.
int32_t read_body(ReadJob* job, const char* path, int32_t make_image, int32_t max_width, int32_t max_height,
                  RowTable rows) {
  jpeg_create_decompress(&job->cinfo);
  job->created = 1;
  job->file = open_file_to_read(path);
  if (!job->file) return 0;
  jpeg_stdio_src(&job->cinfo, job->file);
  jpeg_read_header(&job->cinfo, TRUE);
  jpeg_decompress_struct& c = job->cinfo;
  if (static_cast<int64_t>(c.image_width) * static_cast<int64_t>(c.image_height) > kJpegMaxPixels) return 0;
  // The library's own buffers (whole-picture coefficients of progressive files) are kept to what a
  // picture of the largest size needs; beyond that it fails instead of taking more.
  c.mem->max_memory_to_use = kJpegMaxLibraryBytes;
  const int32_t cmyk = choose_output_space(&c);
  jpeg_start_decompress(&c);
  const int32_t components = c.output_components;
  if ((cmyk && components != 4) || (!cmyk && components != 1 && components != 3)) return 0;
  const int32_t width = static_cast<int32_t>(c.output_width);
  const int32_t height = static_cast<int32_t>(c.output_height);
  jpeg_last_width = width;
  jpeg_last_height = height;
  jpeg_last_bits = 24;
  if (make_image) {
    job->image = image_alloc(width, height);
    if (job->image)
      job->table = static_cast<RowTable>(host().alloc_zeroed((static_cast<size_t>(height) + 1) * sizeof(void*)));
    if (!job->image || !job->table) {
      job->no_memory = 1;
      return 0;
    }
    for (int32_t y = 0; y < height; ++y) job->table[y] = job->image->pixels + static_cast<size_t>(y) * width;
    rows = job->table;
    max_width = width;
    max_height = height;
  }
  JSAMPARRAY line = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                           static_cast<JDIMENSION>(width * components), 1);
  const int32_t columns = width < max_width ? width : max_width;
  while (c.output_scanline < c.output_height) {
    const int32_t y = static_cast<int32_t>(c.output_scanline);
    if (jpeg_read_scanlines(&c, line, 1) != 1) break;
    if (y >= max_height || columns <= 0) continue;
    auto out = static_cast<uint32_t*>(rows[y]);
    if (cmyk) unpack_cmyk_row(line[0], out, columns, c.saw_Adobe_marker ? 1 : 0);
    else if (components == 3) unpack_rgb_row(line[0], out, columns);
    else unpack_grey_row(line[0], out, columns);
  }
  jpeg_finish_decompress(&c);
  return 1;
}

// Reads the job's picture; make_image: allocate job->image of the picture's size and read into it,
// otherwise read into rows clipped to max_width by max_height. 1 done, 0 failed; when the data end
// early (warnings counted) 1 if an image of the picture's size was made, with the rows decoded so far.
int32_t run_read(ReadJob* job, const char* path, int32_t make_image, int32_t max_width, int32_t max_height,
                 RowTable rows) {
  const int jumped = setjmp(job->err.recovery);
  if (jumped == kEndedEarly) return job->image ? 1 : 0;
  if (jumped) {
    job->library_failed = 1;
    if (job->err.pub.msg_code == JERR_OUT_OF_MEMORY) job->no_memory = 1;
    return 0;
  }
  return read_body(job, path, make_image, max_width, max_height, rows);
}

// run_read, with memory that the program's own steps could not have (opening the file) taken for a failure for want
// of memory.
int32_t run_read_noting_memory(ReadJob* job, const char* path, int32_t make_image, int32_t max_width,
                               int32_t max_height, RowTable rows) {
  try {
    return run_read(job, path, make_image, max_width, max_height, rows);
  } catch (const std::bad_alloc&) {
    job->no_memory = 1;
    return 0;
  }
}

ReadJob* new_read_job() {
  auto job = static_cast<ReadJob*>(host().alloc_zeroed(sizeof(ReadJob)));
  if (!job) return nullptr;
  setup_errors(&job->err);
  job->cinfo.err = &job->err.pub;
  return job;
}

// The file ended before its picture did.
bool damaged(const ReadJob* job) { return job->err.warnings > 0; }

// Why the file that was opened was not read, noted for its message (a file that did not open has its note).
void note_not_read(ReadJob* job, const char* path) {
  if (job->no_memory) {
    note_file_out_of_memory(path);
    return;
  }
  if (!job->file) return;
  if (damaged(job)) {
    note_file_failure(path, "It is cut short: its picture ends before its last row.");
  } else if (job->library_failed) {
    char text[JMSG_LENGTH_MAX] = {};
    (*job->err.pub.format_message)(reinterpret_cast<j_common_ptr>(&job->cinfo), text);
    note_file_failure(path, format_text("It is not a JPEG picture the program can read: %s.", text));
  } else {
    note_file_failure(path, "It is not a JPEG picture the program can read: its size or its colours are not taken.");
  }
}

// What a preview read fills, kept by the caller of the recovery point (it holds objects with destructors).
struct PreviewJob {
  PreviewBuilder preview;
  std::vector<uint32_t> shown;      // the shown pixels of one row
  std::vector<size_t> row_columns;  // the column of the decoded row that each shown column takes
  int32_t area_width = 0, area_height = 0;
  int32_t rows_begun = 0;  // the library has started handing over rows
};

// A picture of several scans (a progressive one above all) is decoded by the library into the coefficients of the
// whole picture, all of which it keeps until the last scan is in: two bytes for each of the 64 coefficients of every
// 8 by 8 block of every component, 400 MB for a picture of 8192 by 8192 in full colour. A preview of a picture whose
// whole coefficients take more than kJpegPreviewWholeBytes is decoded at an eighth of the picture's size instead,
// a pixel for each 8 by 8 block, which takes the block's DC coefficient (its mean) alone. So only the scans that
// bring DC coefficients are read: the first scans of a progressive picture, up to its first scan of finer detail,
// or every scan of a sequential picture of several scans (each a whole component). The library's coefficient arrays
// are then windows of a few block rows, each row in a slot of its own.
//
// A progressive picture whose first scan brings the DC coefficients of every component (the library's simple
// progression, and every grey one) is shown from that scan alone, each block row as soon as the scan has brought it:
// the library takes the rows in their order, so a row never comes back once it has left its window. Any other is read
// scan after scan before it is shown, and of every row not held only its DC coefficients are kept: a row taken again
// comes back with them. An access that a window cannot answer (more rows at once than it holds, a row gone for good)
// is the library's error, never a read of memory that is not there.
constexpr int kBlockScale = 8;

struct BlockWindow {
  JDIMENSION blocks_per_row, rows, window;
  JBLOCKARRAY slots;      // window rows of blocks: block row r is held in slot r % window
  JDIMENSION* slot_rows;  // the block row each slot holds; rows when none
  JDIMENSION rows_taken;  // one past the last block row taken so far
  JCOEF* dc;              // the DC coefficients of the rows not held, blocks_per_row a row; null: rows go for good
  JBLOCKARRAY view;       // the rows handed out by the last access, in their order
  int32_t dc_only;        // the blocks' other coefficients are never written: they stay 0
  BlockWindow* next;
};

ReadJob* job_of(j_common_ptr cinfo) { return static_cast<ReadJob*>(cinfo->client_data); }

jvirt_barray_ptr request_block_window(j_common_ptr cinfo, int pool_id, boolean, JDIMENSION blocks_per_row,
                                      JDIMENSION rows, JDIMENSION max_access) {
  if (pool_id != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool_id);
  auto w = static_cast<BlockWindow*>((*cinfo->mem->alloc_small)(cinfo, pool_id, sizeof(BlockWindow)));
  std::memset(w, 0, sizeof *w);
  w->blocks_per_row = blocks_per_row;
  w->rows = rows;
  w->window = std::max<JDIMENSION>(1, std::min(max_access, rows));
  ReadJob* job = job_of(cinfo);
  w->next = job->windows;
  job->windows = w;
  return reinterpret_cast<jvirt_barray_ptr>(w);
}

void realize_block_windows(j_common_ptr cinfo) {
  ReadJob* job = job_of(cinfo);
  job->library_realize(cinfo);
  for (BlockWindow* w = job->windows; w; w = w->next) {
    if (w->slots) continue;
    const size_t dc_bytes = job->keep_dc ? static_cast<size_t>(w->rows) * w->blocks_per_row * sizeof(JCOEF) : 0;
    job->window_bytes += static_cast<size_t>(w->window) * w->blocks_per_row * sizeof(JBLOCK) + dc_bytes;
    if (job->window_bytes > static_cast<size_t>(kJpegPreviewLibraryBytes)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    w->slots = (*cinfo->mem->alloc_barray)(cinfo, JPOOL_IMAGE, w->blocks_per_row, w->window);
    for (JDIMENSION i = 0; i < w->window; ++i) std::memset(w->slots[i], 0, w->blocks_per_row * sizeof(JBLOCK));
    w->slot_rows = static_cast<JDIMENSION*>((*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, w->window * sizeof(JDIMENSION)));
    for (JDIMENSION i = 0; i < w->window; ++i) w->slot_rows[i] = w->rows;
    if (job->keep_dc) {
      w->dc = static_cast<JCOEF*>((*cinfo->mem->alloc_large)(cinfo, JPOOL_IMAGE, std::max<size_t>(dc_bytes, 1)));
      std::memset(w->dc, 0, dc_bytes);
    }
    w->view = static_cast<JBLOCKARRAY>((*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, w->window * sizeof(JBLOCKROW)));
    w->dc_only = job->dc_only;
  }
}

JBLOCKARRAY access_block_window(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row, JDIMENSION rows,
                                boolean) {
  auto w = reinterpret_cast<BlockWindow*>(array);
  const JDIMENSION end = start_row + rows;
  if (!w->slots || rows > w->window || end > w->rows || end < start_row) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  for (JDIMENSION i = 0; i < rows; ++i) {
    const JDIMENSION r = start_row + i, slot = r % w->window;
    JBLOCKROW blocks = w->slots[slot];
    if (w->slot_rows[slot] != r) {
      if (!w->dc && r < w->rows_taken) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);  // gone for good
      // The row held here leaves its DC coefficients behind (when they are kept); the row taken comes with its own,
      // or zeros.
      if (w->dc && w->slot_rows[slot] < w->rows) {
        JCOEF* kept = w->dc + static_cast<size_t>(w->slot_rows[slot]) * w->blocks_per_row;
        for (JDIMENSION b = 0; b < w->blocks_per_row; ++b) kept[b] = blocks[b][0];
      }
      if (!w->dc_only) std::memset(blocks, 0, w->blocks_per_row * sizeof(JBLOCK));
      if (w->dc) {
        const JCOEF* kept = w->dc + static_cast<size_t>(r) * w->blocks_per_row;
        for (JDIMENSION b = 0; b < w->blocks_per_row; ++b) blocks[b][0] = kept[b];
      } else if (w->dc_only) {
        for (JDIMENSION b = 0; b < w->blocks_per_row; ++b) blocks[b][0] = 0;
      }
      w->slot_rows[slot] = r;
      w->rows_taken = std::max(w->rows_taken, r + 1);
    }
    w->view[i] = blocks;
  }
  return w->view;
}

// The library's coefficient arrays become block windows.
void use_block_windows(ReadJob* job) {
  jpeg_memory_mgr* mem = job->cinfo.mem;
  job->cinfo.client_data = job;
  job->library_realize = mem->realize_virt_arrays;
  mem->request_virt_barray = request_block_window;
  mem->realize_virt_arrays = realize_block_windows;
  mem->access_virt_barray = access_block_window;
}

// A preview reads no more scans than this: each scan passes over every block of its components, and a file can hold
// thousands of scans of a few bytes each. The library's own progressions take ten or so.
constexpr int kPreviewMostScans = 64;

// The progress watch of a preview that reads the whole picture before it shows it: a picture of more scans is given
// up.
void refuse_many_scans(j_common_ptr cinfo) {
  const int scans = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
  if (scans > kPreviewMostScans) ERREXIT1(cinfo, JERR_BAD_SCAN_SCRIPT, scans);
}

// Reads the scans that bring DC coefficients (see above), at most kPreviewMostScans of them, and starts the output of
// the last one read.
void read_dc_scans(jpeg_decompress_struct& c) {
  for (;;) {
    const int r = jpeg_consume_input(&c);
    if (r == JPEG_SUSPENDED || r == JPEG_REACHED_EOI) break;
    // The scan just reached is of finer detail, or one too many: it is not read.
    if (r == JPEG_REACHED_SOS && ((c.progressive_mode && c.Se > 0) || c.input_scan_number > kPreviewMostScans)) break;
  }
  jpeg_start_output(&c, jpeg_input_complete(&c) ? c.input_scan_number : c.input_scan_number - 1);
}

// The bytes of the coefficients of the whole picture, as the library keeps them for a picture of several scans.
int64_t whole_coefficient_bytes(const jpeg_decompress_struct& c) {
  int64_t bytes = 0;
  for (int i = 0; i < c.num_components; ++i) {
    const jpeg_component_info& k = c.comp_info[i];
    const int64_t h = std::max(k.h_samp_factor, 1), v = std::max(k.v_samp_factor, 1);
    bytes += (int64_t{k.width_in_blocks} + h - 1) / h * h * ((int64_t{k.height_in_blocks} + v - 1) / v * v) *
             int64_t{sizeof(JBLOCK)};
  }
  return bytes;
}

// The fewest bits in which any file can code the picture: each 8 by 8 block of each component takes at least one.
int64_t least_coded_bits(const jpeg_decompress_struct& c) {
  int64_t blocks = 0;
  for (int i = 0; i < c.num_components; ++i)
    blocks += int64_t{c.comp_info[i].width_in_blocks} * int64_t{c.comp_info[i].height_in_blocks};
  return blocks;
}

// The body of run_preview, below its recovery point: a fatal error of the library leaves this frame.
int32_t preview_body(ReadJob* job, const char* path, PreviewJob* p) {
  jpeg_create_decompress(&job->cinfo);
  job->created = 1;
  job->file = open_file_to_read(path);
  if (!job->file) return 0;
  if (std::fseek(job->file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(job->file);
  if (size < 0 || std::fseek(job->file, 0, SEEK_SET) != 0) return 0;
  jpeg_stdio_src(&job->cinfo, job->file);
  jpeg_read_header(&job->cinfo, TRUE);
  jpeg_decompress_struct& c = job->cinfo;
  const int64_t width = c.image_width, height = c.image_height;
  if (width * height > kJpegMaxPixels) return 0;
  // A header claiming far more blocks than the file could code is refused before the library allocates or
  // decodes anything.
  if (least_coded_bits(c) > int64_t{size} * 8) return 0;
  // A picture whose whole coefficients would take too much is shown from its blocks' means.
  const bool block_means = jpeg_has_multiple_scans(&c) && whole_coefficient_bytes(c) > kJpegPreviewWholeBytes;
  if (block_means) {
    c.buffered_image = TRUE;
    c.do_block_smoothing = FALSE;  // each block its mean, nothing made up from its neighbours
    c.scale_num = 1;
    c.scale_denom = kBlockScale;
    // A progressive picture's first scans are read only while they bring DC coefficients alone; a sequential
    // picture's scans bring every coefficient of their components.
    job->dc_only = c.progressive_mode && c.Se == 0;
    job->keep_dc = !(job->dc_only && c.comps_in_scan == c.num_components);
    use_block_windows(job);
  }
  c.mem->max_memory_to_use = kJpegPreviewLibraryBytes;
  if (!block_means) {
    // A picture of several scans is read whole before it is shown.
    job->progress.progress_monitor = refuse_many_scans;
    c.progress = &job->progress;
  }
  const int32_t cmyk = choose_output_space(&c);
  if (!p->preview.start(width, height, p->area_width, p->area_height)) return 0;
  jpeg_start_decompress(&c);
  if (block_means) {
    if (job->keep_dc) read_dc_scans(c);
    else jpeg_start_output(&c, 1);  // the first scan, read as it is shown
  }
  const int32_t components = c.output_components;
  if ((cmyk && components != 4) || (!cmyk && components != 1 && components != 3)) return 0;
  jpeg_last_width = static_cast<int32_t>(width);
  jpeg_last_height = static_cast<int32_t>(height);
  jpeg_last_bits = 24;
  // A picture row or column y is decoded as row or column y / scale, the block that holds it.
  const int64_t scale = block_means ? kBlockScale : 1;
  const std::vector<int64_t>& columns = p->preview.columns();
  p->shown.assign(columns.size(), 0);
  p->row_columns.resize(columns.size());
  for (size_t i = 0; i < columns.size(); ++i)
    p->row_columns[i] = static_cast<size_t>(std::min<int64_t>(columns[i] / scale, int64_t{c.output_width} - 1));
  JSAMPARRAY line = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                           c.output_width * static_cast<JDIMENSION>(components), 1);
  p->rows_begun = 1;
  const std::vector<int64_t>& rows = p->preview.rows();
  size_t next = 0;  // the next shown picture row
  // The rows after the last one shown are never decoded: the decompressor is dropped without finishing.
  while (next < rows.size() && c.output_scanline < c.output_height) {
    const int64_t decoded = c.output_scanline;
    if (jpeg_read_scanlines(&c, line, 1) != 1) break;
    if (rows[next] / scale != decoded) continue;
    for (size_t i = 0; i < columns.size(); ++i) {
      const size_t x = p->row_columns[i];
      if (cmyk) unpack_cmyk_row(line[0] + 4 * x, &p->shown[i], 1, c.saw_Adobe_marker ? 1 : 0);
      else if (components == 3) unpack_rgb_row(line[0] + 3 * x, &p->shown[i], 1);
      else unpack_grey_row(line[0] + x, &p->shown[i], 1);
    }
    for (; next < rows.size() && rows[next] / scale == decoded; ++next) p->preview.put_row(rows[next], p->shown.data());
  }
  return 1;
}

// Reads the job's preview into p: 1 done, 0 failed; when the data end early (the library's warning) 1 once rows
// have begun, with what was decoded so far.
int32_t run_preview(ReadJob* job, const char* path, PreviewJob* p) {
  const int jumped = setjmp(job->err.recovery);
  if (jumped == kEndedEarly) return p->rows_begun;
  if (jumped) return 0;
  return preview_body(job, path, p);
}
}  // namespace

namespace {
// Writes the picture through the job, which the caller releases; 1 written, 0 failed. A fatal error of the library
// returns to the recovery point here: this frame holds no object with a destructor.
int32_t run_write(WriteJob* job, const char* path, int32_t quality, int32_t width, int32_t height, RowTable rows) {
  if (setjmp(job->err.recovery)) {
    const int error_number = errno;  // of the write that failed, when one did
    // The library could not have its memory: the file fails for want of it, as it does for the program's own. A
    // write of the library's that the system did not take fails for the system's reason (a full disk, a quota).
    if (job->err.pub.msg_code == JERR_OUT_OF_MEMORY) {
      note_file_out_of_memory(path);
    } else if (job->err.pub.msg_code == JERR_FILE_WRITE) {
      note_file_error(path, error_number != 0 ? error_number : EIO, FileUse::kWrite);
    }
    return 0;
  }
  jpeg_create_compress(&job->cinfo);
  job->created = 1;
  if (!safe_write_open(&job->out, path)) return 0;
  errno = 0;
  jpeg_compress_struct& c = job->cinfo;
  jpeg_stdio_dest(&c, job->out.file);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  JSAMPROW line[1] = {job->row};
  while (c.next_scanline < c.image_height) {
    pack_rgb_row(static_cast<const uint32_t*>(rows[c.next_scanline]), job->row, width);
    jpeg_write_scanlines(&c, line, 1);
  }
  jpeg_finish_compress(&c);
  return safe_write_commit(&job->out);
}
}  // namespace

int32_t write_jpeg_rows(const char* path, int32_t quality, int32_t width, int32_t height, RowTable rows) {
  if (!path || !rows || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
    return 0;
  auto job = static_cast<WriteJob*>(host().alloc_zeroed(sizeof(WriteJob)));
  if (job) job->row = static_cast<uint8_t*>(host().alloc_zeroed(static_cast<size_t>(width) * 3));
  if (!job || !job->row) {
    host().free_block(job);
    note_file_out_of_memory(path);
    return 0;
  }
  setup_errors(&job->err);
  job->cinfo.err = &job->err.pub;
  // Memory that the program's own steps could not have (opening the file) leaves through here, the job released.
  const int32_t ok = noting_memory(path, 0, [&] { return run_write(job, path, quality, width, height, rows); });
  release_write_job(job);
  return ok;
}

int32_t read_jpeg_rows(const char* path, int32_t max_width, int32_t max_height, RowTable rows) {
  if (!path || (!rows && max_width > 0 && max_height > 0)) return 0;
  ReadJob* job = new_read_job();
  if (!job) {
    note_file_out_of_memory(path);
    return 0;
  }
  int32_t ok = run_read_noting_memory(job, path, 0, max_width, max_height, rows);
  if (ok && damaged(job)) ok = 0;
  if (!ok) note_not_read(job, path);
  release_read_job(job);
  return ok;
}

ImageBuffer* read_jpeg_image(const char* path) {
  if (!path) return nullptr;
  ReadJob* job = new_read_job();
  if (!job) {
    note_file_out_of_memory(path);
    return nullptr;
  }
  ImageBuffer* image = nullptr;
  if (run_read_noting_memory(job, path, 1, 0, 0, nullptr)) {
    image = job->image;
    job->image = nullptr;
  } else {
    note_not_read(job, path);
  }
  release_read_job(job);
  return image;
}

ImageBuffer* jpeg_preview_image(const char* path, int32_t area_width, int32_t area_height) {
  if (!path) return nullptr;
  ReadJob* job = new_read_job();
  if (!job) return nullptr;
  // The job is released however the preview ends, memory that ran out on the way included.
  struct Release {
    ReadJob* job;
    ~Release() { release_read_job(job); }
  } release{job};
  PreviewJob p;
  p.area_width = area_width;
  p.area_height = area_height;
  const int32_t ok = noting_memory(path, 0, [&] { return run_preview(job, path, &p); });
  return ok ? p.preview.take() : nullptr;
}
