// Bounded section and row reading shared by the landscape readers.
#include "engine/files/landscape_file_reader.h"

#include <cstring>

#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/landscape_row_codecs.h"
#include "engine/core/text.h"
#include "engine/core/cloud_pattern_size.h"
#include "engine/ui/status.h"

// Reads landscape files in sections and rows, bounded by the size that open measures, so open must
// succeed first. A packed row passes two stages: read_packed_row takes a length-framed row and
// undoes its packets, then a decode lambda turns the bytes into 16-bit samples. Rows are read from
// the current file position, so they must be taken in file order. Bad data leaves a text in fault
// for the message, and the destructor closes the file.
LandscapeFileReader::~LandscapeFileReader() {
  if (file) std::fclose(file);
}

int32_t LandscapeFileReader::open(const char* file_path) {
  path = file_path ? file_path : "";
  file = open_file_to_read(path);
  if (!file) return 0;
  // A failure from here on leaves the file open for the destructor to close. The seek back to 0
  // lets reads with offset -1 start at the first byte.
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return 0;
  size = static_cast<uint64_t>(end);
  return 1;
}

int32_t LandscapeFileReader::read_at(int64_t offset, void* out, size_t n) {
  if (offset >= 0) {
    if (static_cast<uint64_t>(offset) > size || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  }
  return std::fread(out, 1, n, file) == n ? 1 : 0;
}

int32_t LandscapeFileReader::seek(uint64_t offset) {
  return offset <= size && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 ? 1 : 0;
}

int32_t LandscapeFileReader::section_fits(uint64_t offset, uint64_t n) const {
  // Subtracting instead of adding keeps a huge n from wrapping round: with size 100 and offset 90,
  // n of 10 fits and 11 does not.
  return offset <= size && n <= size - offset ? 1 : 0;
}

int32_t LandscapeFileReader::read_packed_row(uint8_t* out, int32_t max_out) {
  uint8_t length_bytes[2];
  if (!read_at(-1, length_bytes, 2)) return -1;
  // High byte first: 0x01 0x2C gives 300. The length is checked before the read below because that
  // read fills a fixed buffer of kPackedRowMax bytes.
  const int32_t length = (length_bytes[0] << 8) | length_bytes[1];
  if (length > kPackedRowMax) {
    fault = "A packed row is longer than any row can be.";
    return -1;
  }
  uint8_t packed[kPackedRowMax];
  if (!read_at(-1, packed, static_cast<size_t>(length))) return -1;
  const int32_t n = rle_unpack(packed, length, out, max_out);
  if (n < 0) fault = "A packed row holds more data than a row can, or ends inside a packet.";
  return n;
}

int32_t msg_header_unread(const LandscapeFileReader& r, size_t need) {
  // The file is long enough, so its size is not the reason and only the path is shown.
  if (r.size >= need) return msg_error_reading(r.path);
  const std::string why =
      format_text("It is too short to be a landscape file: it holds %llu %s, and a landscape file holds at least %zu.",
                  static_cast<unsigned long long>(r.size), r.size == 1 ? "byte" : "bytes", need);
  return msg_error_reading_because(r.path, why.c_str());
}

int32_t msg_damaged_file(const char* path, const char* reason) {
  return reason ? msg_error_reading_because(path, reason) : msg_error_reading(path);
}

namespace {
// Reads one row of 16-bit values into samples (at least need samples); packed rows go through the given
// second stage. Returns 1 or 0.
template <typename Decode>
int32_t read_row16(LandscapeFileReader& r, bool packed, int32_t need, std::vector<uint8_t>& bytes,
                   std::vector<int16_t>& samples, Decode decode) {
  if (!packed) {
    // Raw rows carry no length: exactly need samples of two bytes are taken, and a row cut off by
    // the end of the file fails here without a fault text.
    if (!r.read_at(-1, bytes.data(), static_cast<size_t>(need) * 2)) return 0;
    return decode(bytes.data(), need * 2, samples.data(), need, false);
  }
  const int32_t n = r.read_packed_row(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (n < 0) return 0;
  return decode(bytes.data(), n, samples.data(), need, true);
}

constexpr const char* kShortRow = "A row holds fewer samples than the header says.";
}  // namespace

int32_t read_elevation_rows(LandscapeFileReader& r, bool packed, int32_t need_columns, int32_t read_rows,
                            int32_t keep_columns, int32_t keep_rows, std::vector<int16_t>* out,
                            const char* progress_label) {
  std::vector<uint8_t> bytes(kPackedRowMax * 2);
  std::vector<int16_t> samples(kRowMaxSamples);
  out->assign(static_cast<size_t>(keep_columns) * static_cast<size_t>(keep_rows), 0);
  auto decode = [&r](const uint8_t* in, int32_t n, int16_t* s, int32_t need, bool is_packed) -> int32_t {
    if (!is_packed) {
      for (int32_t i = 0; i < need; ++i) s[i] = static_cast<int16_t>(in[2 * i] | in[2 * i + 1] << 8);
      return 1;
    }
    // The limit is the whole samples buffer, not need, since a row may hold more samples than are
    // needed; only fewer is an error.
    const int32_t count = delta_unpack16(in, n, s, kRowMaxSamples);
    if (count < 0) {
      r.fault = "A row's elevation codes run past the row.";
      return 0;
    }
    if (count < need) {
      r.fault = kShortRow;
      return 0;
    }
    return 1;
  };
  for (int32_t row = 0; row < read_rows; ++row) {
    if (progress_label) show_progress(progress_label, row, read_rows);
    if (!read_row16(r, packed, need_columns, bytes, samples, decode)) return 0;
    // Rows past keep_rows are still read and decoded, which checks them and moves the file
    // position on. keep_columns must not exceed need_columns, because only that many samples are
    // sure to belong to this row.
    if (row < keep_rows && keep_columns > 0)
      std::memcpy(out->data() + static_cast<size_t>(row) * keep_columns, samples.data(),
                  static_cast<size_t>(keep_columns) * 2);
  }
  return 1;
}

int32_t read_pair_rows(LandscapeFileReader& r, bool packed, int32_t need_columns, int32_t read_rows,
                       int32_t keep_columns, int32_t keep_rows, std::vector<uint16_t>* out) {
  std::vector<uint8_t> bytes(kPackedRowMax * 2);
  std::vector<int16_t> samples(kRowMaxSamples);
  out->assign(static_cast<size_t>(keep_columns) * static_cast<size_t>(keep_rows), 0);
  auto decode = [&r](const uint8_t* in, int32_t n, int16_t* s, int32_t need, bool) -> int32_t {
    if (n < need * 2) {
      r.fault = kShortRow;
      return 0;
    }
    // Raw and unpacked rows share this byte order, so the packed flag is ignored: bytes 0x12 0x34
    // become 0x1234.
    for (int32_t i = 0; i < need; ++i) s[i] = static_cast<int16_t>(in[2 * i] << 8 | in[2 * i + 1]);
    return 1;
  };
  for (int32_t row = 0; row < read_rows; ++row) {
    if (!read_row16(r, packed, need_columns, bytes, samples, decode)) return 0;
    if (row < keep_rows && keep_columns > 0)
      std::memcpy(out->data() + static_cast<size_t>(row) * keep_columns, samples.data(),
                  static_cast<size_t>(keep_columns) * 2);
  }
  return 1;
}

int32_t read_cloud_rows(LandscapeFileReader& r, bool packed, uint8_t* pattern) {
  if (!packed) return r.read_at(-1, pattern, kCloudPatternBytes);
  for (int32_t row = 0; row < kCloudPatternSide; ++row) {
    // Each row unpacks straight into its place in pattern, with the row's side as the limit, so it
    // cannot spill into the next one.
    const int32_t n = r.read_packed_row(pattern + row * kCloudPatternSide, kCloudPatternSide);
    if (n < 0) return 0;
    if (n != kCloudPatternSide) {
      r.fault = "A cloud pattern row is shorter than 256 bytes.";
      return 0;
    }
  }
  return 1;
}
