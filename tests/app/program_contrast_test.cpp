// A contrast a script sets beyond 0 to 255 renders as the nearer end of that range, never as a white picture: the
// program renders one frame per run, and the frames are compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

class ProgramContrast : public ProgramRun {
 protected:
  // The Targa file the program saves after one render at the contrast (its rows follow an 18-byte header).
  std::string render_at(const std::string& contrast) {
    const std::string name = "c" + contrast + ".tga";
    script("contrast.scr", "ImageSize 160 120\nAutoSaveOff\nSetColorContrast " + contrast + "\nRender\nSaveTarga " +
                               name + "\n");
    EXPECT_EQ(run("-b contrast.scr"), 0) << err_;
    return read_text(dir_ / name);
  }
};

TEST_F(ProgramContrast, BeyondTheRangeRendersAsItsNearerEnd) {
  const std::string full = render_at("255"), none = render_at("0"), usual = render_at("192");
  ASSERT_EQ(full.size(), 18u + 160 * 120 * 3);
  // The three differ, and the sun-lit frame has dark pixels (shaded slopes), not only white ones.
  EXPECT_NE(full, none);
  EXPECT_NE(full, usual);
  const auto darkest = std::min_element(full.begin() + 18, full.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
  EXPECT_LT(static_cast<unsigned char>(*darkest), 64);
  for (const char* beyond : {"256", "260", "1000", "2147483520"}) {
    SCOPED_TRACE(beyond);
    EXPECT_TRUE(render_at(beyond) == full);
  }
  for (const char* below : {"-1", "-5", "-2147483648"}) {
    SCOPED_TRACE(below);
    EXPECT_TRUE(render_at(below) == none);
  }
}

}  // namespace
