// The dalvenor program run unattended with too little memory: whatever runs out (the landscape grids, the frame
// buffers, the render's own tables, a 3-D forest's polygons, the buffers of the picture and movie readers and
// writers, the movie libraries themselves, the engine's own start), the run ends with status 0 and its files, or with
// status 1 and a message that memory ran out (10 when not even the smallest landscape fits); never by a signal, never with 0 after such a message, and a failure is never taken for the
// user's stop. A file that could not be written leaves the file of its name as it was, and no stand-in behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/landfiles/dl4_landscape_file.h"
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

// A file a scene makes, and the size of its picture when the run succeeds.
struct Output {
  const char* file;
  int width, height;
};

// Address-space limits in kilobytes, as `ulimit -v` takes them. The last one of each scene leaves it room to finish.
// A render takes hundreds of megabytes; the scenes without one step finely across the few megabytes where their
// readers' and writers' buffers are taken.
const std::vector<long> kRenderLimits = {100000, 150000, 200000, 300000, 400000, 600000, 800000, 2000000};

struct Scene {
  const char* name;
  const char* options;  // on the command line before the script
  const char* lines;    // after the two header lines; "../in.tga" is a 4096 by 3072 picture
  std::vector<Output> outputs;
  bool replaces;        // the outputs replace files of their names (an FLC would be continued instead)
  std::vector<long> limits;
};

const Scene kScenes[] = {
    // A small picture with very little memory: the engine's start (its grids, frame buffers and windows) runs out
    // before any line of the script, then the picture's size falls back, then the render runs out.
    {"start_up", "", "ImageSize 160 120\nAutoSaveOff\nRender\nSaveTarga o.tga\n", {{"o.tga", 160, 120}}, true,
     {12000, 16000, 19000, 20000, 21000, 22000, 24000, 2000000}},
    // The largest landscape rendered small: the grids take 134 MB.
    {"ohmygod", "", "LandscapeSizeOhMyGod\nImageSize 160 120\nAutoSaveOff\nRender\nSaveTarga o.tga\n",
     {{"o.tga", 160, 120}}, true, kRenderLimits},
    // A large picture of a fractal landscape: its frame buffers take 63 MB, its render about 335 MB resident.
    // Just above what the render takes, the Targa's coded rows may not fit.
    {"big_image", "", "ImageSize 4096 3072\nAutoSaveOff\nGenerateFractal 7\nRender\nSaveTarga big.tga\n",
     {{"big.tga", 4096, 3072}}, true, {100000, 200000, 300000, 320000, 335000, 350000, 400000, 2000000}},
    // A forest of every kind of 3-D tree at high detail.
    {"forest_3d", "",
     "IslandModeOff\nFractalRoughness 40\nFeatureSize4\nGenerateFractal 4242\nTreeLine 900\nSnowLine 1200\n"
     "SunAzimuth -50\nSunDeclination 40\nHaze 150\nTreeNone\nTree1PalmOn\nTree2OakOn\nTree3CactusOn\nTree4PineOn\n"
     "TreeDensity 140\nTreeDetailHigh\nImageSize 800 600\nCameraXYZ 3000 1200 900\nTargetXYZ 3600 3000 300\n"
     "AutoSaveOff\nRender\nSaveTarga forest.tga\n",
     {{"forest.tga", 800, 600}}, true, kRenderLimits},
    // A large Targa loaded (the picture it replaces is kept aside: 48 MB) and saved as JPEG, BMP and Targa.
    {"picture_files", "",
     "ImageSize 4096 3072\nLoadTarga ../in.tga\nSaveJPG big.jpg\nSaveBMP big.bmp\nSaveTarga big.tga\n",
     {{"big.jpg", 4096, 3072}, {"big.bmp", 4096, 3072}, {"big.tga", 4096, 3072}}, true,
     {100000, 250000, 265000, 280000, 290000, 300000, 310000, 320000, 330000, 2000000}},
    // A movie of two frames: the movie libraries take some 200 MB of address space as they load, the encoder and the
    // frame rows some megabytes more.
    {"avi_movie", "-ta -omovie", "ImageSize 2048 1536\nLoadTarga ../in.tga\nRewriteImage\nRewriteImage\n",
     {{"movie.AVI", 2048, 1536}}, true, {100000, 150000, 200000, 250000, 275000, 300000, 325000, 350000, 2000000}},
    // A landscape of 4098 by 4098 samples loaded: it is read whole (100 MB) before its grids (134 MB) replace the
    // present ones.
    {"landscape_file", "", "LoadLandscape ../big.d4s\n", {}, true,
     {100000, 150000, 175000, 200000, 225000, 250000, 275000, 300000, 2000000}},
    // An FLC of two frames: each frame is coded in a buffer of twice the picture's pixels (25 MB).
    {"flc_animation", "-tf -oanim", "ImageSize 4096 3072\nRewriteImage\nRewriteImage\n",
     {{"anim.FLC", 4096, 3072}}, false,
     {100000, 250000, 255000, 260000, 265000, 270000, 275000, 280000, 2000000}},
};

// The messages that say memory ran out.
const char* const kMemoryMessages[] = {"Out of memory", "allocate_vidmem24() failed.", "allocate_vidmem8() failed.",
                                       "Insufficient memory", "There is not enough memory",
                                       "Not enough memory for 24 bit buffer!"};

// What a file held before a run that replaces it.
std::string old_content(const Output& o) { return std::string("the old ") + o.file + "\n"; }

uint32_t le16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t le32(const std::string& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
uint32_t be16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8 | static_cast<uint8_t>(b[at + 1]);
}

// The width and height of the picture a whole file holds, read from its header by its kind (Targa, BMP, JPEG, AVI,
// FLC); 0 and 0 when it is not a whole file of its kind: its length is not the one its header gives (the end marker,
// for a JPEG picture).
void picture_size(const std::string& b, const std::string& name, int* width, int* height) {
  *width = *height = 0;
  const std::string kind = fs::path(name).extension().string();
  bool whole = false;
  if (kind == ".tga" && b.size() >= 18) {
    *width = static_cast<int>(le16(b, 12));
    *height = static_cast<int>(le16(b, 14));
    whole = b[2] != 2 || b.size() == 18 + static_cast<size_t>(*width) * *height * 3;
  } else if (kind == ".bmp" && b.size() >= 54 && b.compare(0, 2, "BM") == 0) {
    *width = static_cast<int>(le32(b, 18));
    *height = static_cast<int>(le32(b, 22));
    whole = b.size() == 54 + (static_cast<size_t>(*width) * 3 + 3) / 4 * 4 * *height;
  } else if (kind == ".FLC" && b.size() >= 128 && le16(b, 4) == 0xAF12) {
    *width = static_cast<int>(le16(b, 8));
    *height = static_cast<int>(le16(b, 10));
    whole = le32(b, 0) == b.size();
  } else if (kind == ".AVI" && b.size() >= 72 && b.compare(0, 4, "RIFF") == 0 && b.compare(24, 4, "avih") == 0) {
    *width = static_cast<int>(le32(b, 64));
    *height = static_cast<int>(le32(b, 68));
    whole = le32(b, 4) + 8 == b.size();
  } else if (kind == ".jpg" && b.size() >= 4 && be16(b, 0) == 0xFFD8) {
    whole = be16(b, b.size() - 2) == 0xFFD9;
    // The frame header (a start-of-frame marker 0xFFC0 to 0xFFC3) gives the height, then the width.
    for (size_t at = 2; at + 9 <= b.size() && static_cast<uint8_t>(b[at]) == 0xFF;) {
      const uint32_t marker = static_cast<uint8_t>(b[at + 1]);
      if (marker >= 0xC0 && marker <= 0xC3) {
        *height = static_cast<int>(be16(b, at + 5));
        *width = static_cast<int>(be16(b, at + 7));
        break;
      }
      at += 2 + be16(b, at + 2);
    }
  }
  if (!whole) *width = *height = 0;
}

// The kept files a run left in its folder: none of the hidden stand-ins that files are written through.
std::vector<std::string> stand_ins_left(const fs::path& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') left.push_back(name);
  }
  return left;
}

// A 4096 by 3072 Targa picture, run-length coded: four colours in stripes of 128 pixels.
void write_large_targa(const fs::path& path) {
  std::string b(18, '\0');
  b[2] = 10;
  b[12] = 0, b[13] = 16, b[14] = 0, b[15] = 12, b[16] = 24;  // 4096 by 3072, 24 bits, bottom row first
  std::string row;
  for (int stripe = 0; stripe < 32; ++stripe) {
    row += static_cast<char>(0xFF);  // 128 pixels of one colour
    row += static_cast<char>(40 + stripe), row += static_cast<char>(90), row += static_cast<char>(160 - stripe);
  }
  for (int y = 0; y < 3072; ++y) b += row;
  std::ofstream(path, std::ios::binary) << b;
}

struct SweepRun {
  const Scene* scene;
  long limit_kb;
  fs::path dir;
  pid_t pid = -1;
  int status = 0;
};

class ProgramOutOfMemory : public ProgramRun {
 protected:
  // Starts the program unattended on the scene's script in its own folder, its address space limited in the child;
  // the files the run replaces are there with their old content. Four render workers, whatever the machine: every
  // worker thread takes address space of its own.
  void start(SweepRun& run) {
    fs::create_directories(run.dir);
    std::ofstream(run.dir / "scene.scr", std::ios::binary) << kHeader << run.scene->lines;
    if (run.scene->replaces) {
      for (const Output& o : run.scene->outputs) std::ofstream(run.dir / o.file, std::ios::binary) << old_content(o);
    }
    std::vector<std::string> words = {DALVENOR_PROGRAM, "-b"};
    std::istringstream options(run.scene->options);
    for (std::string word; options >> word;) words.push_back(word);
    words.push_back("scene.scr");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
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
    execv(DALVENOR_PROGRAM, argv.data());
    _exit(92);
  }
};

TEST_F(ProgramOutOfMemory, EveryRunEndsWithItsPictureOrSaysMemoryRanOut) {
  if (kWhyNot) GTEST_SKIP() << kWhyNot;
  write_large_targa(dir_ / "in.tga");
  ASSERT_EQ(set_landscape_size(4098, 4098), 1);
  const int32_t saved = save_dl4_file((dir_ / "big.d4s").c_str(), 1, 1, 0, 1, 1, 1, 0, 0);
  set_landscape_size(258, 258);
  ASSERT_EQ(saved, 1);
  std::vector<SweepRun> runs;
  for (const Scene& scene : kScenes) {
    for (long limit : scene.limits) {
      runs.push_back({&scene, limit, dir_ / (std::string(scene.name) + "_" + std::to_string(limit))});
    }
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
      EXPECT_TRUE(stand_ins_left(run.dir).empty()) << "a stand-in was left behind:\n" << err;
      if (code == 0) {
        ++succeeded;
        EXPECT_FALSE(said_so) << "status 0 after a message that memory ran out:\n" << err;
      } else {
        ++failed;
        // 10: memory did not hold even the smallest landscape or picture the program goes on with, and it said so
        // with its one fatal button before it ended.
        EXPECT_TRUE(code == 1 || (code == 10 && err.find("[Oh no!]") != std::string::npos)) << code << "\n" << err;
        EXPECT_TRUE(said_so) << "a failed run must say that memory ran out:\n" << err;
      }
      // Each file is the whole new picture; after a failed run, the old file as it was, or a whole picture that was
      // made (of the size before the run, when the new size could not be had).
      for (const Output& o : scene.outputs) {
        const std::string content = read_text(run.dir / o.file);
        if (code != 0 && content == (scene.replaces ? old_content(o) : std::string())) continue;
        int width = 0, height = 0;
        picture_size(content, o.file, &width, &height);
        if (code != 0) {
          EXPECT_GT(width, 0) << o.file << " is neither the old file nor a whole picture:\n" << err;
          continue;
        }
        EXPECT_EQ(width, o.width) << o.file << "\n" << err;
        EXPECT_EQ(height, o.height) << o.file << "\n" << err;
      }
    }
    // The sweep reaches both ends: the smallest limit is too small for every scene, the largest leaves room.
    EXPECT_GT(failed, 0) << scene.name;
    EXPECT_GT(succeeded, 0) << scene.name;
  }
  for (const SweepRun& run : runs) {
    if (run.limit_kb == run.scene->limits.back()) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.scene->name << ":\n" << read_text(run.dir / "err.txt");
    }
  }
}

}  // namespace
