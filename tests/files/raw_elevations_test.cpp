// Raw 16-bit elevation import: rows clipped to the grid, files checked before anything changes, the dialog
// and the script keyword.
#include "engine/files/raw_elevations.h"

#include <gtest/gtest.h>

#include "engine/files/file_failures.h"
#include "engine/script/script_interpreter.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {

// width by height little-endian samples after skip bytes of 0xEE; sample (x, y) is x * 7 - y * 3 + 100.
std::vector<uint8_t> raw_file(int32_t width, int32_t height, int32_t skip) {
  // The 0xEE header differs from the samples around it: a loader that skipped too few bytes would
  // read 0xEEEE, which is -4370, as its first elevation.
  std::vector<uint8_t> b(static_cast<size_t>(skip), 0xEE);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int16_t v = static_cast<int16_t>(x * 7 - y * 3 + 100);
      // Low byte first, whatever the machine's own byte order. Negative samples go out in two's
      // complement: (0, 257) is -671, or 0xFD61, written as 0x61 then 0xFD.
      b.push_back(static_cast<uint8_t>(v & 0xFF));
      b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
  return b;
}
// Must stay the same formula as in raw_file, since the tests compare loaded cells with it. For the
// sizes used here the values fit 16 bits: a 300 by 300 file runs from -797 to 2193.
int16_t raw_sample(int32_t x, int32_t y) { return static_cast<int16_t>(x * 7 - y * 3 + 100); }

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class RawImportTest : public LandscapeFileTest {};

}  // namespace

TEST_F(RawImportTest, WideRowsKeepTheFirstSamplesOfTheFirstRows) {
  ASSERT_EQ(set_landscape_size(258, 258), 1);
  const std::string path = file("wide.bin");
  imgtest::write_bytes(path, raw_file(300, 300, 6));
  ASSERT_EQ(load_binary_raw(path.c_str(), 300, 300, 6), 1);
  // Row 1 shows whether the loader steps by the file's row of 600 bytes or by the grid's 516. Cell
  // (0, 1) must be 97; stepping by the grid's width would put sample 258 of row 0 there, which is
  // 1906.
  for (int32_t y : {0, 1, 128, 257})
    for (int32_t x : {0, 5, 257}) EXPECT_EQ(elevation_row(y)[x], raw_sample(x, y)) << x << "," << y;
  EXPECT_TRUE(host_->messages.empty());
}

TEST_F(RawImportTest, NarrowAndShortFilesLeaveTheRestOfTheGridAtZero) {
  fill_grids(3);  // 34 by 26 grid
  const std::string path = file("small.bin");
  imgtest::write_bytes(path, raw_file(10, 4, 0));
  ASSERT_EQ(load_binary_raw(path.c_str(), 10, 4, 0), 1);
  // The file's last sample, 63 - 9 + 100 = 154. The cells checked next are the first one to its
  // right, the first one below the data and the grid's far corner.
  EXPECT_EQ(elevation_row(3)[9], raw_sample(9, 3));
  EXPECT_EQ(elevation_row(3)[10], 0);
  EXPECT_EQ(elevation_row(4)[0], 0);
  EXPECT_EQ(elevation_row(25)[33], 0);
}

TEST_F(RawImportTest, FilesThatCannotSupplyTheirRowsChangeNothing) {
  fill_grids(5);
  const Fingerprint before = fingerprint();
  const std::string path = file("data.bin");
  imgtest::write_bytes(path, raw_file(20, 10, 4));  // 4 + 400 bytes
  // The file holds 404 bytes. A skip of 5 needs 405 and 11 rows need 444, so both fail on size
  // alone. The huge width needs 2147483647 * 10 * 2 bytes, which in 32-bit arithmetic would wrap
  // to -20 and seem to fit.
  struct Case {
    const char* what;
    std::string path;
    int32_t width, height, skip;
    const char* why = nullptr;  // the reason noted for the path, where the numbers are the cause
  } cases[] = {
      {"missing file", file("none.bin"), 20, 10, 4},
      {"one byte short of the last row", path, 20, 10, 5},
      {"more rows than the file holds", path, 20, 11, 4},
      {"skip beyond the end", path, 20, 1, 100000},
      {"zero width", path, 0, 10, 4,
       "The width and height must each be at least 1: the width given is 0, the height 10."},
      {"negative height", path, 20, -1, 4,
       "The width and height must each be at least 1: the width given is 20, the height -1."},
      {"negative skip", path, 20, 10, -4, "The header bytes to skip must be 0 or more: -4 were given."},
      {"huge width", path, 0x7FFFFFFF, 10, 4},
      {"folder instead of a file", dir_.path(), 20, 10, 0},
  };
  // The fingerprint was taken once, before the first case, so a change made by one case also shows
  // in those after it.
  for (const Case& c : cases) {
    EXPECT_EQ(load_binary_raw(c.path.c_str(), c.width, c.height, c.skip), 0) << c.what;
    EXPECT_TRUE(fingerprint() == before) << c.what;
    const std::string why = take_file_failure(c.path.c_str());
    // Cases without a text accept whatever reason was noted; they check only the result 0 and the
    // unchanged landscape.
    if (c.why) {
      EXPECT_EQ(why, c.why) << c.what;
    }
  }
  EXPECT_TRUE(host_->messages.empty());  // the callers report
}

TEST_F(RawImportTest, DialogOffersTheGridSizeAndRemembersTheAnswers) {
  const std::string path = file("d.bin");
  imgtest::write_bytes(path, raw_file(12, 8, 2));
  host_->file_choices = {path};
  // The second number of each pair is the answer, in the order of the prompts checked below:
  // width, height, skip.
  host_->value_answers = {{1, 12}, {1, 8}, {1, 2}};
  EXPECT_EQ(load_binary_dialog(), 1);
  ASSERT_GE(host_->messages.size(), 3u);
  EXPECT_EQ(host_->messages[0].text, "Data width:");
  EXPECT_EQ(host_->messages[1].text, "Data height:");
  EXPECT_EQ(host_->messages[2].text, "Header bytes to skip:");
  // The last sample of the 12 by 8 file, 156. If the 2 header bytes were not skipped, its left
  // neighbour's 149 would land here.
  EXPECT_EQ(elevation_row(7)[11], raw_sample(11, 7));
  EXPECT_EQ(std::make_tuple(binary_width, binary_height, binary_skip), std::make_tuple(12, 8, 2));
  EXPECT_EQ(load_binary_dialog(), -1);  // no file chosen
}

TEST_F(RawImportTest, DialogStartsFromTheGridSize) {
  host_->file_choices = {};
  EXPECT_EQ(load_binary_dialog(), -1);
  // The offered size is set even though the call ends without a file.
  EXPECT_EQ(std::make_pair(binary_width, binary_height), std::make_pair(grid_width, grid_height));
}

TEST_F(RawImportTest, ScriptKeywordLoadsAndResetsTheView) {
  const std::string path = file("s.bin");
  imgtest::write_bytes(path, raw_file(34, 26, 0));
  // Both settings start away from the values expected after the load, so that the reset can be
  // seen.
  terrain_settings.sea_level = 40;
  landscape_view.vertical_scale = 2.0f;
  std::string line = "LoadBinaryDEM " + path + " 34 26";
  EXPECT_EQ(execute_script_line(line.data()), 1);
  // The last sample is 256, bytes 0x00 0x01; with the bytes swapped it would read as 1.
  EXPECT_EQ(elevation_row(25)[33], raw_sample(33, 25));
  EXPECT_EQ(terrain_settings.sea_level, 0);
  EXPECT_EQ(landscape_view.vertical_scale, 1.0f);
  EXPECT_TRUE(host_->messages.empty());
}

TEST_F(RawImportTest, ScriptKeywordReportsAFileTooShortAndKeepsTheLandscape) {
  fill_grids(8);
  const Fingerprint before = fingerprint();
  const std::string path = file("short.bin");
  // Three rows are 204 bytes, while the 34 by 26 asked for below needs 1768.
  imgtest::write_bytes(path, raw_file(34, 3, 0));
  std::string line = "LoadBinaryDEM " + path + " 34 26";
  EXPECT_EQ(execute_script_line(line.data()), 1);  // the script goes on
  EXPECT_TRUE(fingerprint() == before);
  ASSERT_EQ(host_->messages.size(), 1u);
  EXPECT_NE(host_->messages[0].text.find("Error reading file:"), std::string::npos);
}

// The keyword's width and height as the line writes them: a word that is no number, or a number past what the
// program counts, is named as written and never read as 0; the file is not looked at and the landscape stays.
TEST_F(RawImportTest, ScriptKeywordNamesANumberItCannotTakeAsWritten) {
  fill_grids(8);
  const Fingerprint before = fingerprint();
  const std::string path = file("n.bin");
  imgtest::write_bytes(path, raw_file(34, 26, 0));
  const std::string large = "is too large: the most it can be is 2147483647.";
  // The first two cases are one past the 32-bit limit, and the longest numbers do not fit 64 bits
  // either. A negative number of any length gets the "at least 1" message, not the "too large"
  // one. The escape byte after x must appear in the message as the four characters \x1b.
  const struct Case {
    const char* numbers;
    std::string why;
  } cases[] = {
      {"2147483648 100", "The width given, 2147483648, " + large},
      {"100 2147483648", "The height given, 2147483648, " + large},
      {"12345678901234567890123 100", "The width given, 12345678901234567890123, " + large},
      {"-99999999999999999999 100",
       "The width and height must each be at least 1: the width given is -99999999999999999999, the height 100."},
      {"100 -2147483649",
       "The width and height must each be at least 1: the width given is 100, the height -2147483649."},
      {"abc 100", "The width given, \"abc\", is not a number."},
      {"34 x\x1b", "The height given, \"x\\x1b\", is not a number."},
      {"0 100", "The width and height must each be at least 1: the width given is 0, the height 100."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    // Cleared for each case, so that the count of one below is this case's own message.
    host_->messages.clear();
    std::string line = "LoadBinaryDEM " + path + " " + c.numbers;
    EXPECT_EQ(execute_script_line(line.data()), 1);  // the script goes on
    EXPECT_TRUE(fingerprint() == before);
    ASSERT_EQ(host_->messages.size(), 1u);
    EXPECT_EQ(host_->messages[0].text, "Error reading file: \"" + path + "\"\n" + c.why);
  }
}
