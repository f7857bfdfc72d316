// The dalvenor program run unattended with too little memory: whatever runs out (the landscape grids, the frame
// buffers, the render's own tables, a 3-D forest's polygons), the run ends with status 0 and its picture, or with
// status 1 and a message that memory ran out; never by a signal, never with 0 after such a message, and a failure
// is never taken for the user's stop.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

// The sanitizers reserve terabytes of address space for their shadow memory: under them no limit on the address
// space leaves the program room to start, so the sweep runs only in builds without them. It also wants the
// optimised program, whose runs take seconds where an unoptimised one takes minutes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OUT_OF_MEMORY_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define OUT_OF_MEMORY_TEST_SANITIZED 1
#endif
#endif
#if defined(OUT_OF_MEMORY_TEST_SANITIZED)
constexpr const char* kWhyNot = "the sanitizers reserve address space, so no address-space limit can be tested";
#elif !defined(NDEBUG)
constexpr const char* kWhyNot = "the sweep runs the optimised (Release) program";
#else
constexpr const char* kWhyNot = nullptr;
#endif

struct Scene {
  const char* name;
  const char* lines;    // after the two header lines
  const char* picture;  // what the script saves
  int width, height;    // the picture's size when the run succeeds
};

const Scene kScenes[] = {
    // The largest landscape rendered small: the grids take 134 MB.
    {"ohmygod", "LandscapeSizeOhMyGod\nImageSize 160 120\nAutoSaveOff\nRender\nSaveTarga o.tga\n", "o.tga", 160, 120},
    // A large picture of a fractal landscape: its frame buffers take 63 MB, its render about 335 MB resident.
    {"big_image", "ImageSize 4096 3072\nAutoSaveOff\nGenerateFractal 7\nRender\nSaveTarga big.tga\n", "big.tga", 4096,
     3072},
    // A forest of every kind of 3-D tree at high detail.
    {"forest_3d",
     "IslandModeOff\nFractalRoughness 40\nFeatureSize4\nGenerateFractal 4242\nTreeLine 900\nSnowLine 1200\n"
     "SunAzimuth -50\nSunDeclination 40\nHaze 150\nTreeNone\nTree1PalmOn\nTree2OakOn\nTree3CactusOn\nTree4PineOn\n"
     "TreeDensity 140\nTreeDetailHigh\nImageSize 800 600\nCameraXYZ 3000 1200 900\nTargetXYZ 3600 3000 300\n"
     "AutoSaveOff\nRender\nSaveTarga forest.tga\n",
     "forest.tga", 800, 600},
};

// Address-space limits in kilobytes, as `ulimit -v` takes them. The last one leaves every scene room to finish.
const long kLimits[] = {100000, 150000, 200000, 300000, 400000, 600000, 800000, 2000000};

// The messages that say memory ran out.
const char* const kMemoryMessages[] = {"Out of memory", "allocate_vidmem24() failed.", "allocate_vidmem8() failed.",
                                       "Insufficient memory"};

struct SweepRun {
  const Scene* scene;
  long limit_kb;
  fs::path dir;
  pid_t pid = -1;
  int status = 0;
};

class ProgramOutOfMemory : public ProgramRun {
 protected:
  // Starts the program unattended on the scene's script in its own folder, its address space limited in the child.
  // Four render workers, whatever the machine: every worker thread takes address space of its own.
  void start(SweepRun& run) {
    fs::create_directories(run.dir);
    std::ofstream(run.dir / "scene.scr", std::ios::binary) << kHeader << run.scene->lines;
    std::fflush(nullptr);
    run.pid = fork();
    ASSERT_GE(run.pid, 0);
    if (run.pid != 0) return;
    if (chdir(run.dir.c_str()) != 0) _exit(90);
    setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
    setenv("DALVENOR_RENDER_WORKERS", "4", 1);
    std::FILE* err = std::fopen("err.txt", "w");
    std::FILE* out = std::fopen("out.txt", "w");
    if (!err || !out) _exit(91);
    dup2(fileno(err), STDERR_FILENO);
    dup2(fileno(out), STDOUT_FILENO);
    const rlimit limit{static_cast<rlim_t>(run.limit_kb) * 1024, static_cast<rlim_t>(run.limit_kb) * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(93);
    char* argv[] = {const_cast<char*>(DALVENOR_PROGRAM), const_cast<char*>("-b"), const_cast<char*>("scene.scr"),
                    nullptr};
    execv(DALVENOR_PROGRAM, argv);
    _exit(92);
  }

  // The width and height a Targa file's header gives; 0 and 0 when it cannot be read.
  static void targa_size(const fs::path& path, int* width, int* height) {
    *width = *height = 0;
    std::ifstream in(path, std::ios::binary);
    unsigned char header[18] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return;
    *width = header[12] | header[13] << 8;
    *height = header[14] | header[15] << 8;
  }
};

TEST_F(ProgramOutOfMemory, EveryRunEndsWithItsPictureOrSaysMemoryRanOut) {
  if (kWhyNot) GTEST_SKIP() << kWhyNot;
  std::vector<SweepRun> runs;
  for (const Scene& scene : kScenes) {
    for (long limit : kLimits) runs.push_back({&scene, limit, dir_ / (std::string(scene.name) + "_" +
                                                                      std::to_string(limit))});
  }
  // A few runs at a time: each takes a processor and up to its limit of memory.
  constexpr size_t kAtOnce = 3;
  for (size_t first = 0; first < runs.size(); first += kAtOnce) {
    const size_t end = std::min(first + kAtOnce, runs.size());
    for (size_t i = first; i < end; ++i) start(runs[i]);
    for (size_t i = first; i < end; ++i) ASSERT_EQ(waitpid(runs[i].pid, &runs[i].status, 0), runs[i].pid);
  }

  for (const Scene& scene : kScenes) {
    int failed = 0, succeeded = 0;
    for (const SweepRun& run : runs) {
      if (run.scene != &scene) continue;
      SCOPED_TRACE(std::string(scene.name) + " under " + std::to_string(run.limit_kb) + " kB");
      const std::string err = read_text(run.dir / "err.txt");
      ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n" << err;
      const int code = WEXITSTATUS(run.status);
      EXPECT_EQ(err.find("User aborted script!"), std::string::npos) << err;
      EXPECT_EQ(err.find("ends abnormally"), std::string::npos) << err;
      bool said_so = false;
      for (const char* message : kMemoryMessages) said_so = said_so || err.find(message) != std::string::npos;
      if (code == 0) {
        ++succeeded;
        EXPECT_FALSE(said_so) << "status 0 after a message that memory ran out:\n" << err;
        int width = 0, height = 0;
        targa_size(run.dir / scene.picture, &width, &height);
        EXPECT_EQ(width, scene.width);
        EXPECT_EQ(height, scene.height);
      } else {
        ++failed;
        EXPECT_EQ(code, 1) << err;
        EXPECT_TRUE(said_so) << "a failed run must say that memory ran out:\n" << err;
      }
    }
    // The sweep reaches both ends: the smallest limit is too small for every scene, the largest leaves room.
    EXPECT_GT(failed, 0) << scene.name;
    EXPECT_GT(succeeded, 0) << scene.name;
  }
  for (const SweepRun& run : runs) {
    if (run.limit_kb == kLimits[std::size(kLimits) - 1]) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.scene->name << ":\n" << read_text(run.dir / "err.txt");
    }
  }
}

}  // namespace
