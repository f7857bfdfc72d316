// The program renders a 3-D forest on several workers whatever share of each worker's stack the C library takes (a
// tunable of the library, read as the program starts, sizes part of it): the run ends well, its workers start, and
// the picture is the one made with the library's own share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

// Writes the number of threads of the process $1 into the file $2.
constexpr char kCountThreads[] = "ls /proc/$1/task | wc -l > \"$2\"\n";

// A 3-D forest at the highest detail, whose trees take a worker deep into its stack, with the program's threads
// counted before anything runs and after the render.
constexpr char kForest[] =
    "Spawn CMD /c sh count.sh $PPID before.txt\n"
    "DisableScreen\nLandscapeSizeSmall\nIslandModeOff\nGenerateFractal 7\nTreeLine 100000\n"
    "Tree1Density 64\nTree2Density 64\nTree3Density 64\nTree4Density 64\n"
    "Tree1OakOn\nTree2PineOn\nTree3PalmOn\nTree4CactusOn\nTreeSize 120\nTree3D\nTreeDetailUltra\nTreeTextureOn\n"
    "AltitudeTextureUltra\nGShadeOn\nImageSize 80 60\nAutoSaveOff\nCameraHeight 15\nRender\n"
    "Spawn CMD /c sh count.sh $PPID after.txt\nSaveTarga t.tga\n";

class ProgramWorkerStacks : public ProgramRun {
 protected:
  // The number a count left in the file name, 0 when there is none.
  int threads(const char* name) { return std::atoi(read_text(dir_ / name).c_str()); }
};

TEST_F(ProgramWorkerStacks, AForestRendersOnWorkersWhateverTheLibraryTakesOfTheirStacks) {
  std::ofstream(dir_ / "count.sh") << kCountThreads;
  script("forest.scr", kForest);
  // The library's own reserve first: its picture is the one the others must make.
  const char* const settings[] = {"", "GLIBC_TUNABLES=glibc.rtld.optional_static_tls=262000",
                                  "GLIBC_TUNABLES=glibc.rtld.optional_static_tls=400000"};
  std::string reference;
  for (const char* setting : settings) {
    SCOPED_TRACE(*setting != 0 ? setting : "the library's own reserve");
    for (const char* made : {"t.tga", "before.txt", "after.txt"}) std::filesystem::remove(dir_ / made);
    EXPECT_EQ(run_program(DALVENOR_PROGRAM, std::string("SHELL=/bin/sh DALVENOR_RENDER_WORKERS=6 ") + setting,
                          "-b forest.scr"),
              0)
        << err_;
    EXPECT_GT(threads("after.txt"), threads("before.txt"));
    const std::string picture = read_text(dir_ / "t.tga");
    EXPECT_FALSE(picture.empty());
    if (reference.empty()) reference = picture;
    EXPECT_TRUE(picture == reference);
  }
}

}  // namespace
