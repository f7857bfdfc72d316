// The frame an unattended run of camera lines ends at: the message names it, the frames before it are saved each
// under its own number, none after it, and the run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// "dalvenor -b -tt -of s.scr" on a flight of five camera lines, one of them replaced by a line whose frame cannot be
// made: a number out of range on the first, a middle and the last frame, and a camera line too long to read (5,000
// blanks before a trailing word), which is a frame of the script as any camera line is.
TEST_F(ProgramRun, ARunEndsAtTheFrameOfItsFailingCameraLineAndNamesIt) {
  const std::vector<std::string> flight = {"3840, -1000, 400, 0, 0, -5", "3840, -1000, 410, 0, 0, -5",
                                           "3840, -1000, 420, 0, 0, -5", "3840, -1000, 430, 0, 0, -5",
                                           "3840, -1000, 440, 0, 0, -5"};
  const std::string out_of_range = "3840, -1000, 9e99, 0, 0, -5";
  const std::string too_long = "3840, -1000, 430, 0, 0, -5" + std::string(5000, ' ') + "end";
  struct Case {
    const char* what;
    size_t at;  // the flight's line replaced: the frame the run ends at, counted from 0
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"a number out of range on the first frame", 0, out_of_range, "Script error: " + out_of_range + " [OK]"},
      {"a number out of range in the middle", 2, out_of_range, "Script error: " + out_of_range + " [OK]"},
      {"a number out of range on the last frame", 4, out_of_range, "Script error: " + out_of_range + " [OK]"},
      {"a camera line too long to read in the middle", 3, too_long,
       "Script error: " + too_long.substr(0, 255) + "... (line longer than 255 bytes) [OK]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / ("case" + std::to_string(&c - cases));
    fs::create_directories(folder);
    std::string body = "ImageSize 64 48\n";
    for (size_t k = 0; k < flight.size(); ++k) body += (k == c.at ? c.line : flight[k]) + "\n";
    script("s.scr", body);
    EXPECT_EQ(run("-b -tt -o" + folder.filename().string() + "/f s.scr"), 1);
    EXPECT_NE(err_.find(c.message + "\nError running script! (frame " + std::to_string(c.at + 1) + " of 5) [OK]\n"),
              std::string::npos)
        << err_;
    std::vector<std::string> saved, expected;
    for (const auto& e : fs::directory_iterator(folder)) saved.push_back(e.path().filename().string());
    std::sort(saved.begin(), saved.end());
    for (size_t k = 0; k < c.at; ++k) expected.push_back("f0000" + std::to_string(k) + ".TGA");
    EXPECT_EQ(saved, expected);
  }
}

}  // namespace
