// The program's main thread takes its stack's room as it starts: however deep a run's commands go (a stereo pair's
// Targa reader, 3-D trees, a movie's frames), the stack mapping never grows afterwards, so that under a limit on the
// address space its growth can never find the room spent and end the program by SIGSEGV. The room is what the stack
// limit leaves beside the arguments and the environment, and it holds no memory; where that is too little, the program
// says so and nothing runs.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/engine_init.h"
#include "tests/app/program_run_fixture.h"

namespace {

class ProgramMainStack : public ProgramRun {};

// The script's lines between two readings of the program's own stack size, which a shell the program starts takes
// from the program's status in /proc.
std::string between_stack_readings(const std::string& lines) {
  return "Spawn cmd /c grep VmStk /proc/$PPID/status > first.txt\n" + lines +
         "Spawn cmd /c grep VmStk /proc/$PPID/status > last.txt\n";
}

// The words before the program's path that start it with its stack limited to 1 MB, soft and hard, as `ulimit -s 1024`
// in a shell limits it.
constexpr char kSmallStackLimit[] = "sh -c 'ulimit -s 1024 && exec \"$0\" \"$@\"'";

// The number of kilobytes after name in text ("VmStk:   1032 kB"), from the first place name is found after from;
// -1 when it is not there.
long kilobytes_after(const std::string& text, const std::string& name, size_t from = 0) {
  const size_t at = text.find(name, from);
  if (at == std::string::npos) return -1;
  long value = -1;
  std::istringstream(text.substr(at + name.size())) >> value;
  return value;
}

}  // namespace

// The arguments and the environment lie at the top of the main thread's stack and count against its limit: the room
// the program takes below them is what they leave of the limit, and it starts and runs whatever they hold.
TEST_F(ProgramMainStack, StartsUnderASmallStackLimitWhateverTheArgumentsAndEnvironmentHold) {
  auto options = [](int count) {
    std::string words;
    for (int i = 0; i < count; ++i) words += " -o" + std::string(3998, 'a');
    return words;
  };
  struct Case {
    const char* name;
    size_t environment_bytes;
    std::string arguments;
    int status;
  };
  const Case cases[] = {
      {"an environment of 70,000 bytes", 70000, "", 0},
      {"an environment of 200,000 bytes", 200000, "", 0},
      {"14 arguments of 4,000 bytes, as many as the program takes, and an environment of 20,000", 20000, options(14),
       0},
      // Refused with its message, as without the limit.
      {"20 arguments of 4,000 bytes", 0, options(20), 1},
  };
  script("s.scr", "Spawn cmd /c grep VmStk /proc/$PPID/status > stack.txt\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "stack.txt");
    // Too large for the command line of the shell that starts the program: handed over through the environment, in
    // variables of at most 50,000 bytes (the system takes no string longer than 32 pages).
    std::vector<std::string> names;
    for (size_t left = c.environment_bytes; left > 0; left -= std::min<size_t>(left, 50000)) {
      names.push_back("DALVENOR_TEST_LARGE_" + std::to_string(names.size()));
      ::setenv(names.back().c_str(), std::string(std::min<size_t>(left, 50000), 'e').c_str(), 1);
    }
    const int status = run_program(DALVENOR_PROGRAM, kSmallStackLimit, "-b s.scr" + c.arguments);
    for (const std::string& name : names) ::unsetenv(name.c_str());
    EXPECT_EQ(status, c.status) << err_.substr(0, 400);
    if (status != c.status) continue;
    if (c.status != 0) {
      EXPECT_NE(err_.find("Too many or too long arguments"), std::string::npos) << err_.substr(0, 400);
    }
    // The stack took the room the limit leaves: all of the megabyte but for a few pages, never more.
    const long stack_kb = kilobytes_after(read_text(dir_ / "stack.txt"), "VmStk:");
    EXPECT_LE(stack_kb, 1024);
    EXPECT_GE(stack_kb, 1024 - static_cast<long>((4 * ::sysconf(_SC_PAGESIZE) + 8192) / 1024));
  }
}

// Under a hard stack limit that leaves less room than the deepest calls take beside the arguments and the environment,
// the program says so, with the limit and the one it needs, and ends with status 1 before anything runs: never by a
// signal partway through its work (a render's, a picture writer's). The program raises a lower soft limit to the hard
// one by itself, so the limit it names is the hard one, as a shell sets it (ulimit -Hs), whatever the soft one is.
// Under a hard limit of what it says it needs, it runs, the soft limit as low as before.
TEST_F(ProgramMainStack, SaysAStackLimitIsTooSmallAndRunsNothing) {
  struct Case {
    const char* name;
    int soft_kb;
    int hard_kb;
    int variables;
    size_t variable_bytes;
    int arguments;
    int status_under_need;  // as without a limit: more arguments than the program takes are refused with status 1
  };
  const Case cases[] = {
      {"an environment of 40,000 bytes under 128 kB", 128, 128, 1, 40000, 0, 0},
      {"an environment of 40,000 bytes under a soft 128 kB and a hard 300 kB", 128, 300, 1, 40000, 0, 0},
      {"20 arguments of 4,000 bytes under 128 kB", 128, 128, 0, 0, 20, 1},
      {"700 variables of 90 bytes under a soft 128 kB and a hard 176 kB", 128, 176, 700, 90, 0, 0},
  };
  script("s.scr", "Spawn cmd /c echo ran > ran.txt\nImageSize 160 120\nRender\nSaveTarga s.tga\n");
  // The soft limit goes first: the hard one may not go below it.
  auto under_limits = [](long soft_kb, long hard_kb) {
    return "sh -c 'ulimit -Ss " + std::to_string(soft_kb) + " && ulimit -Hs " + std::to_string(hard_kb) +
           " && exec \"$0\" \"$@\"'";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "ran.txt");
    std::filesystem::remove(dir_ / "s.tga");
    for (int i = 0; i < c.variables; ++i)
      ::setenv(("DALVENOR_TEST_PAD_" + std::to_string(i)).c_str(), std::string(c.variable_bytes, 'x').c_str(), 1);
    std::string words;
    for (int i = 0; i < c.arguments; ++i) words += " -o" + std::string(3998, 'a');
    const int status = run_program(DALVENOR_PROGRAM, under_limits(c.soft_kb, c.hard_kb), "-b s.scr" + words);
    const std::string said =
        "The hard stack limit (ulimit -Hs) of " + std::to_string(c.hard_kb) +
        " kB is too small to start the program: with these arguments and environment it needs at least ";
    const std::string err = err_;
    const bool ran = std::filesystem::exists(dir_ / "ran.txt") || std::filesystem::exists(dir_ / "s.tga");
    const long needed_kb = kilobytes_after(err, said);
    const int status_needed =
        needed_kb > 0 ? run_program(DALVENOR_PROGRAM, under_limits(c.soft_kb, needed_kb), "-b s.scr" + words) : -1;
    for (int i = 0; i < c.variables; ++i) ::unsetenv(("DALVENOR_TEST_PAD_" + std::to_string(i)).c_str());
    EXPECT_EQ(status, 1) << err.substr(0, 400);
    ASSERT_EQ(err.rfind(said, 0), 0u) << err.substr(0, 400);
    // One line, and nothing else: nothing ran.
    EXPECT_TRUE(err.ends_with(" kB. [OK]\n")) << err.substr(0, 400);
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err.substr(0, 400);
    EXPECT_FALSE(ran);
    EXPECT_GT(needed_kb, c.hard_kb);
    // Under the hard limit it needs, the script ran to its end.
    EXPECT_EQ(status_needed, c.status_under_need) << err_.substr(0, 400);
    EXPECT_EQ(err_.find("stack limit"), std::string::npos) << err_.substr(0, 400);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ran.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "s.tga"));
  }
}

// The room is taken without its pages: the stack holds little more memory than the start's own frames.
TEST_F(ProgramMainStack, TheRoomTakenHoldsNoMemory) {
  script("s.scr", "Spawn cmd /c cat /proc/$PPID/smaps > smaps.txt\n");
  ASSERT_EQ(run("-b s.scr"), 0) << err_;
  const std::string smaps = read_text(dir_ / "smaps.txt");
  const size_t stack = smaps.find("[stack]");
  ASSERT_NE(stack, std::string::npos) << smaps;
  const long size_kb = kilobytes_after(smaps, "\nSize:", stack);
  const long held_kb = kilobytes_after(smaps, "\nRss:", stack);
  EXPECT_GE(size_kb, static_cast<long>(kDeepStackBytes >> 10));
  EXPECT_LT(held_kb, size_kb / 2) << "of a stack of " << size_kb << " kB";
}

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
