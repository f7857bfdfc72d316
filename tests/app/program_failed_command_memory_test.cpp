// The dalvenor program run unattended with an address space too small for what one line of its script asks (the
// largest landscape, a large picture size, a large landscape file): the line says that memory ran out, the run fails,
// and the picture rendered after the line is the one a run without the line renders, byte for byte: the sea, the
// colours, the view and the picture in memory are all as they were.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/grid.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "tests/app/program_run_fixture.h"
#include "tests/support/address_limit.h"

namespace {

// An address-space limit cannot be tested under the sanitizers (address_limit.h); and the limit below is chosen for
// the optimised program, which the unoptimised one exceeds on its own.
#if !defined(NDEBUG)
constexpr const char* kWhyNot = "an address-space limit is tested on the optimised program";
#else
constexpr const char* kWhyNot = address_limit::kUntestable;
#endif

// 100 MB of address space: a 320 by 240 picture of a small landscape is rendered in it, but the 134 MB of grids of
// the largest landscape, the 250 MB of frame buffers of an anti-aliased 4096 by 3072 picture and a landscape file
// of 4098 by 4098 samples are not to be had beside what the program holds.
constexpr long kLimitKb = 102400;

constexpr char kScene[] =
    "ImageSize 320 240\nPixelDither 0\nAutoSaveOff\nGenerateFractal 5\nSeaLevel 10\nCameraXYZ 1000 1000 2000\n"
    "TargetXYZ 4000 4000 0\nTreeLine 30\nRender\nSaveTarga before.tga\n";

class ProgramFailedCommandMemory : public ProgramRun {
 protected:
  // Runs the script under the limit with two render workers (every worker takes address space of its own, so the
  // limit holds alike on every machine); the exit status.
  int run_limited(const std::string& script_name) {
    const std::string command = "ulimit -v " + std::to_string(kLimitKb) + " && exec '" DALVENOR_PROGRAM "' -b " +
                                script_name;
    return run_program("/bin/sh", "DALVENOR_RENDER_WORKERS=2", "-c " + quoted(command));
  }
};

TEST_F(ProgramFailedCommandMemory, ALineThatRunsOutOfMemoryLeavesThePictureAsItWas) {
  if (kWhyNot) GTEST_SKIP() << kWhyNot;
  ASSERT_EQ(set_landscape_size(4098, 4098), 1);
  const int32_t saved = save_dl4_file((dir_ / "big.d4s").c_str(), 1, 1, 0, 1, 0, 0, 0, 0);
  set_landscape_size(258, 258);
  ASSERT_EQ(saved, 1);

  // Without the line: the picture of the second render.
  script("plain.scr", std::string(kScene) + "Render\nSaveTarga after.tga\n");
  ASSERT_EQ(run_limited("plain.scr"), 0) << err_;
  const std::string first = read_text(dir_ / "before.tga");
  const std::string second = read_text(dir_ / "after.tga");
  ASSERT_GT(second.size(), 320u * 240u);

  const char* const lines[] = {"LandscapeSizeOhMyGod", "ImageSize 4096 3072", "LoadLandscape big.d4s"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::filesystem::remove(dir_ / "before.tga");
    std::filesystem::remove(dir_ / "after.tga");
    script("line.scr", std::string(kScene) + line + "\nRender\nSaveTarga after.tga\n");
    EXPECT_EQ(run_limited("line.scr"), 1) << err_;
    const bool said = err_.find("Out of memory: ") != std::string::npos ||
                      err_.find("There is not enough memory") != std::string::npos;
    EXPECT_TRUE(said) << err_;
    EXPECT_EQ(err_.find("ends abnormally"), std::string::npos) << err_;
    EXPECT_TRUE(read_text(dir_ / "before.tga") == first) << "the picture before the line differs";
    EXPECT_TRUE(read_text(dir_ / "after.tga") == second) << "the picture after the line differs:\n" << err_;
  }
}

}  // namespace
