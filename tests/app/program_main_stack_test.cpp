// The program's main thread takes its stack's room as it starts: however deep a run's commands go (a stereo pair's
// Targa reader, 3-D trees, a movie's frames), the stack mapping never grows afterwards, so that under a limit on the
// address space its growth can never find the room spent and end the program by SIGSEGV.
#include <string>

#include "tests/app/program_run_fixture.h"

namespace {

class ProgramMainStack : public ProgramRun {};

// The script's lines between two readings of the program's own stack size, which a shell the program starts takes
// from the program's status in /proc.
std::string between_stack_readings(const std::string& lines) {
  return "Spawn cmd /c grep VmStk /proc/$PPID/status > first.txt\n" + lines +
         "Spawn cmd /c grep VmStk /proc/$PPID/status > last.txt\n";
}

}  // namespace

TEST_F(ProgramMainStack, TheMainStackNeverGrowsAfterTheStart) {
  struct Case {
    const char* name;
    const char* lines;
  };
  const Case cases[] = {
      {"a stereo pair of 3-D oaks composed from its two Targa pictures",
       "IslandModeOn\nGenerateFractal 4321\nTreeOakAll\nTree3D\nImageSize 400 300\nCameraXYZ -800 -800 2200\n"
       "TargetXYZ 3840 3840 100\nLensLeft\nAutoSaveOff\nRender\nSaveTarga l.tga\nLensRight\nRender\nSaveTarga r.tga\n"
       "LensCenter\nLoadStereoPair l.tga r.tga\nSaveTarga rb.tga\nSaveJPG rb.jpg\nLoadJPG rb.jpg\nSaveBMP rb.bmp\n"
       "LoadBMP rb.bmp\n"},
      {"a flight of two frames with clouds, saved as an FLC",
       "GenerateFractal 3\nCloudOn\nCloudTextureOn\nImageSize 320 240\n"
       "3000, 600, 900, 0, 0, -10\n3000, 700, 900, 0, 9, -10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script("s.scr", between_stack_readings(c.lines));
    ASSERT_EQ(run("-b -tf -oflight s.scr"), 0) << err_;
    const std::string first = read_text(dir_ / "first.txt");
    ASSERT_NE(first.find("VmStk:"), std::string::npos) << first;
    EXPECT_EQ(read_text(dir_ / "last.txt"), first);
  }
}
