// The dalvenor program run unattended with too little memory: whatever runs out (the landscape grids, the frame
// buffers, the render's own tables, a 3-D forest's polygons, the buffers of the picture and movie readers and
// writers, the movie libraries themselves, the engine's own start), the run ends with status 0 and its files, or with
// status 1 and a message that memory ran out (10 when not even the smallest landscape fits); never by a signal, never
// with 0 after such a message, and a failure is never taken for the user's stop; no run lasts for ever, and the
// first signal ends one that runs short of memory. A file that could not be written leaves the file of its name as it
// was, and no stand-in behind. A scene that works under one limit works under every larger one tried, with the same
// files, under the machine's own number of render workers and under eight (and sixteen for some), and across the
// bands where a scene once failed under a number of its own.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/grid.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "tests/app/program_run_fixture.h"
#include "tests/support/address_limit.h"

namespace {

namespace fs = std::filesystem;

// The sweep wants the optimised program, whose runs take seconds where an unoptimised one takes minutes.
#if !defined(NDEBUG)
constexpr const char* kWhyNot = "the sweep runs the optimised (Release) program";
#else
constexpr const char* kWhyNot = address_limit::kUntestable;
#endif

// A file a scene makes, and the size of its picture when the run succeeds.
struct Output {
  const char* file;
  int width, height;
};

// Address-space limits in kilobytes, as `ulimit -v` takes them. The last one of each scene leaves it room to finish.
// A render takes tens to hundreds of megabytes; the scenes without one step finely across the few megabytes where
// their readers' and writers' buffers are taken. The renders' limits take in the bands where runs once failed or
// ended abnormally: with room enough for some workers but not for what each reserved beside its work (a heap of its
// own, a stack of the system's size, its thread-local objects' registration), and where the start itself runs out.
const std::vector<long> kRenderLimits = {18879, 20000, 40000, 100000, 150000, 200000, 300000, 400000, 2000000};

// Limits stepped finely across a band where a scene once failed under a number of render workers although it worked
// under a smaller limit: after a render on several bands, what the render kept (a tape's blocks holding their slabs)
// left the steps after it (the preview, the picture's writer and reader) less room than a render that fell back early.
struct Band {
  const char* workers;  // DALVENOR_RENDER_WORKERS
  std::vector<long> limits;
};

struct Scene {
  const char* name;
  const char* options;  // on the command line before the script
  const char* lines;    // after the two header lines; "../in.tga" is a 4096 by 3072 picture
  std::vector<Output> outputs;
  bool replaces;        // the outputs replace files of their names (an FLC or a frame sequence would be continued)
  bool renders;         // run under the machine's own number of render workers and under eight (else the former)
  std::vector<long> limits;  // none: the start's band, found from where the system can load the program at all
  bool sixteen_workers = false;  // a rendering scene also run under sixteen render workers
  std::vector<Band> bands = {};  // run besides, each under its own number of workers
};

// Four camera lines of a flight.
#define FLIGHT_LINES                                                                                      \
  "3000, 600, 900, 0, 0, -10\n3000, 700, 900, 0, 9, -10\n3000, 800, 900, 0, 18, -10\n3000, 900, 900, 0, " \
  "27, -10\n"

const Scene kScenes[] = {
    // A small picture with very little memory: below a certain room the system cannot load the program at all;
    // just above, the program's start runs out before anything of it could say so, then the engine's start (its
    // grids, frame buffers and windows) runs out before any line of the script, then the picture's size falls back,
    // then the render runs out.
    {"start_up", "", "ImageSize 160 120\nAutoSaveOff\nRender\nSaveTarga o.tga\n", {{"o.tga", 160, 120}}, true, false,
     {}},
    // A small render: its workers once took more room than it (and failed from 32 to 80 MB, at 200 and at 400 MB
    // while it worked at 28, 100 and 300 MB), and a worker that registered its thread-local objects with memory gone
    // ended the program.
    {"render_320", "", "ImageSize 320 240\nAutoSaveOff\nRender\nSaveTarga a.tga\n", {{"a.tga", 320, 240}}, true, true,
     {12000, 21920, 24000, 26000, 28000, 30160, 32000, 40000, 50000, 64000, 80000, 100000, 150000, 200000, 250000, 300000,
      350000, 400000, 500000, 2000000}},
    // An FLC of four frames of a fractal landscape (it once failed or ended abnormally at 337,740 kB).
    {"flc_flight", "-tf -oflight", "ImageSize 640 480\nGenerateFractal 3\n" FLIGHT_LINES, {{"flight.FLC", 640, 480}},
     false, true, {12000, 29526, 37888, 40000, 100000, 200000, 300000, 337740, 350000, 400000, 2000000}},
    // The same flight as a Targa series (it once rendered for ever at 37,888 kB).
    {"targa_series", "-tt -oflight", "ImageSize 640 480\nGenerateFractal 3\n" FLIGHT_LINES,
     {{"flight00000.TGA", 640, 480}, {"flight00001.TGA", 640, 480}, {"flight00002.TGA", 640, 480},
      {"flight00003.TGA", 640, 480}},
     false, true, {20000, 29526, 37888, 100000, 2000000}},
    // A large picture of a landscape file with a low sun, a hazy sky and textured clouds (it once rendered for ever
    // at 89,088 kB, and where it failed, needed far more room under several render workers than under one).
    {"sky", "",
     "LoadLandscape ../moonrise.d4s\nHaze 40\nSetColorSky 25 30 80\nSetColorSkyHaze 250 140 80\nSunAzimuth 109\n"
     "SunDeclination 2\nCloudOn\nCloudNumber 2024\nCloudAltitude 4000\nCloudDensity 60\nCloudHardness 30\n"
     "CloudTextureOn\nImageSize 2048 1536\nAutoSaveOff\nRender\nSaveTarga sky.tga\n",
     {{"sky.tga", 2048, 1536}}, true, true, {60000, 85000, 89088, 95000, 120000, 2000000}, true},
    // A stereo pair of 3-D oaks, rendered and composed into one picture: it once ended by SIGSEGV as the Targa
    // reader's frame grew the main stack at 72,091 kB, and under sixteen render workers failed at 85,725 kB where it
    // worked at 82,971 kB, and composing the pair failed at random from 72,190 to 73,380 kB where it worked at 72,020.
    {"stereo", "",
     "IslandModeOn\nGenerateFractal 4321\nTreeOakAll\nTree3D\nImageSize 1600 1200\nCameraXYZ -800 -800 2200\n"
     "TargetXYZ 3840 3840 100\nLensLeft\nAutoSaveOff\nRender\nSaveTarga stereo_left.tga\nLensRight\nRender\n"
     "SaveTarga stereo_right.tga\nLensCenter\nLoadStereoPair stereo_left.tga stereo_right.tga\n"
     "SaveTarga stereo_red_blue.tga\n",
     {{"stereo_left.tga", 1600, 1200}, {"stereo_right.tga", 1600, 1200}, {"stereo_red_blue.tga", 1600, 1200}}, true,
     true, {50000, 72091, 82971, 85725, 87137, 100000, 2000000}, true,
     {{"16", {72300, 72500, 72700, 72900, 73100, 73300}}}},
    // A series of three frames of 3-D oaks on an island: the frames after the first once failed from 25,300 to
    // 25,900 kB under eight render workers (25,200 to 25,500 kB under three), where they worked at 25,200 kB.
    {"oak_series", "-tt -of",
     "IslandModeOn\nFractalRoughness 60\nGenerateFractal 1234\nSeaLevel 10\nTreeLine 150\nSnowLine 700\n"
     "TreeOakAll\nTree3D\nTreeDensity 100\nImageSize 800 600\n"
     "-1422.3, 1924.7, 1400.0, -0.00, -70.00, -12.00,\n-1277.2, 1663.3, 1378.3, -0.68, -66.96, -11.87,\n"
     "-1119.2, 1411.9, 1356.5, -1.35, -63.91, -11.74,\n",
     {{"f00000.TGA", 800, 600}, {"f00001.TGA", 800, 600}, {"f00002.TGA", 800, 600}}, false, true, {20000, 2000000},
     false, {{"8", {25200, 25400, 25600, 25800}}, {"3", {25100, 25300, 25500}}}},
    // A frame sequence of five large frames (it once worked at 40 MB and failed at 350 MB).
    {"sequence_flight", "-tv -oflight", "ImageSize 1280 960\n" FLIGHT_LINES "3000, 1000, 900, 0, 36, -10\n",
     {{"flight.DAN", 1280, 960}}, false, true, {20000, 30000, 40000, 100000, 200000, 350000, 400000, 2000000}},
    // The largest landscape rendered small: the grids take 134 MB.
    {"ohmygod", "", "LandscapeSizeOhMyGod\nImageSize 160 120\nAutoSaveOff\nRender\nSaveTarga o.tga\n",
     {{"o.tga", 160, 120}}, true, true, {100000, 150000, 155000, 160000, 200000, 300000, 400000, 2000000}},
    // The largest landscape made fractal (it once ran for ever at 16,026 kB).
    {"ohmygod_fractal", "", "LandscapeSizeOhMyGod\nFractalize\n", {}, true, false,
     {16026, 20000, 100000, 150000, 2000000}},
    // A large picture of a fractal landscape: its frame buffers take 63 MB, its render about 270 MB of address space.
    // Just above what the render takes, the Targa's coded rows may not fit.
    {"big_image", "", "ImageSize 4096 3072\nAutoSaveOff\nGenerateFractal 7\nRender\nSaveTarga big.tga\n",
     {{"big.tga", 4096, 3072}}, true, true, {100000, 200000, 260000, 270000, 300000, 335000, 400000, 2000000}},
    // A forest of every kind of 3-D tree at high detail (under eight render workers its preview or its picture's
    // writer once failed from 25,555 to 25,895 kB, where it worked at 25,470 kB).
    {"forest_3d", "",
     "IslandModeOff\nFractalRoughness 40\nFeatureSize4\nGenerateFractal 4242\nTreeLine 900\nSnowLine 1200\n"
     "SunAzimuth -50\nSunDeclination 40\nHaze 150\nTreeNone\nTree1PalmOn\nTree2OakOn\nTree3CactusOn\nTree4PineOn\n"
     "TreeDensity 140\nTreeDetailHigh\nImageSize 800 600\nCameraXYZ 3000 1200 900\nTargetXYZ 3600 3000 300\n"
     "AutoSaveOff\nRender\nSaveTarga forest.tga\n",
     {{"forest.tga", 800, 600}}, true, true, kRenderLimits, false, {{"8", {25470, 25640, 25810}}}},
    // A large Targa loaded (the picture it replaces is kept aside: 48 MB) and saved as JPEG, BMP and Targa.
    {"picture_files", "",
     "ImageSize 4096 3072\nLoadTarga ../in.tga\nSaveJPG big.jpg\nSaveBMP big.bmp\nSaveTarga big.tga\n",
     {{"big.jpg", 4096, 3072}, {"big.bmp", 4096, 3072}, {"big.tga", 4096, 3072}}, true, false,
     {100000, 250000, 265000, 280000, 290000, 300000, 310000, 320000, 330000, 2000000}},
    // A movie of two frames: the movie libraries take some 200 MB of address space as they load, the encoder and the
    // frame rows some megabytes more.
    {"avi_movie", "-ta -omovie", "ImageSize 2048 1536\nLoadTarga ../in.tga\nRewriteImage\nRewriteImage\n",
     {{"movie.AVI", 2048, 1536}}, true, false,
     {100000, 150000, 200000, 250000, 275000, 300000, 325000, 350000, 2000000}},
    // A landscape of 4098 by 4098 samples loaded: it is read whole (100 MB) before its grids (134 MB) replace the
    // present ones.
    {"landscape_file", "", "LoadLandscape ../big.d4s\n", {}, true, false,
     {100000, 150000, 175000, 200000, 225000, 250000, 275000, 300000, 2000000}},
    // An FLC of two frames: each frame is coded in a buffer of twice the picture's pixels (25 MB).
    {"flc_animation", "-tf -oanim", "ImageSize 4096 3072\nRewriteImage\nRewriteImage\n",
     {{"anim.FLC", 4096, 3072}}, false, false,
     {100000, 250000, 255000, 260000, 265000, 270000, 275000, 280000, 2000000}},
};

// The start's band, above the least room in which the system loads the program at all (the loader's own refusal,
// status 127, is no run of the program): finely at first, where the program's start once ended abnormally, then
// doubling; and finely again across the megabytes where the engine's start runs out (its message that memory ran out
// was once lost there, for want of the memory to show it).
std::vector<long> start_up_limits(long loadable_kb) {
  std::vector<long> limits;
  for (long step : {0, 20, 40, 60, 100, 200, 400, 800, 1600, 3200, 6400}) limits.push_back(loadable_kb + step);
  for (long step = 8000; step <= 14000; step += 250) limits.push_back(loadable_kb + step);
  limits.push_back(loadable_kb + 25600);
  limits.push_back(2000000);
  return limits;
}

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
// FLC, frame sequence); 0 and 0 when it is not a whole file of its kind: its length is not the one its header gives (the end marker,
// for a JPEG picture).
void picture_size(const std::string& b, const std::string& name, int* width, int* height) {
  *width = *height = 0;
  const std::string kind = fs::path(name).extension().string();
  bool whole = false;
  if ((kind == ".tga" || kind == ".TGA") && b.size() >= 18) {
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
  } else if (kind == ".DAN" && b.size() >= 256 && b.compare(0, 8, std::string("DANIMWN", 8)) == 0) {
    // A header of 256 bytes, then the palette and whole frames at a stride the header gives.
    *width = static_cast<int>(le32(b, 24));
    *height = static_cast<int>(le32(b, 28));
    const uint32_t first = le32(b, 12), stride = le32(b, 16);
    whole = stride != 0 && b.size() > first && (b.size() - first) % stride == 0;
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
  std::string workers;  // DALVENOR_RENDER_WORKERS, or empty for the machine's own number
  fs::path dir;
  pid_t pid = -1;
  int status = 0;
  std::chrono::steady_clock::time_point started{};
  bool overran = false;            // still running at its time limit: sent SIGTERM then
  bool ended_at_signal = false;    // the SIGTERM sent at its time limit ended it
};

// A run's time limit: a run takes seconds, on a busy machine a minute or two; the faults this catches ran for ever.
constexpr auto kRunLimit = std::chrono::seconds(240);
// How long a run may take to end once the first signal came.
constexpr auto kEndAfterSignal = std::chrono::seconds(60);

// Waits for the process to end until deadline; true, with its status, when it ended.
bool wait_until(pid_t pid, int* status, std::chrono::steady_clock::time_point deadline) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      const int r = poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
      if (r > 0) break;
      if (r == 0 || (r < 0 && errno != EINTR)) {
        close(fd);
        return false;
      }
    }
    close(fd);
  }
  return waitpid(pid, status, 0) == pid;
}

// The numbers of render workers a rendering scene runs under: the machine's own, and eight (once, where they agree).
std::vector<std::string> worker_counts(const Scene& scene) {
  if (!scene.renders) return {""};
  const unsigned own = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
  std::vector<std::string> counts = {""};
  if (own != 8) counts.push_back("8");
  if (scene.sixteen_workers && own != 16) counts.push_back("16");
  return counts;
}

// The limits a scene runs under with a number of render workers ("" for the machine's own): its own limits under the
// numbers of worker_counts, and its bands' limits under theirs, in order and each once.
std::vector<long> limits_under(const Scene& scene, const std::vector<long>& own_limits, const std::string& workers) {
  std::vector<long> limits;
  const std::vector<std::string> counts = worker_counts(scene);
  if (std::find(counts.begin(), counts.end(), workers) != counts.end()) limits = own_limits;
  const unsigned own = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
  for (const Band& band : scene.bands) {
    if (band.workers != workers && !(workers.empty() && std::to_string(own) == band.workers)) continue;
    limits.insert(limits.end(), band.limits.begin(), band.limits.end());
  }
  std::sort(limits.begin(), limits.end());
  limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
  return limits;
}

// Every number of render workers a scene runs under: those of worker_counts, then its bands' own (where the machine's
// own number is not that one).
std::vector<std::string> all_worker_counts(const Scene& scene) {
  std::vector<std::string> counts = worker_counts(scene);
  const unsigned own = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
  for (const Band& band : scene.bands) {
    if (std::to_string(own) == band.workers) continue;
    if (std::find(counts.begin(), counts.end(), band.workers) == counts.end()) counts.push_back(band.workers);
  }
  return counts;
}

std::string describe(const SweepRun& run) {
  return std::string(run.scene->name) + " under " + std::to_string(run.limit_kb) + " kB with " +
         (run.workers.empty() ? "the machine's own number of" : run.workers) + " render workers";
}

class ProgramOutOfMemory : public ProgramRun {
 protected:
  // Starts the program unattended on the scene's script in its own folder, its address space limited in the child;
  // the files the run replaces are there with their old content.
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
    run.started = std::chrono::steady_clock::now();
    run.pid = fork();
    ASSERT_GE(run.pid, 0);
    if (run.pid != 0) return;
    if (chdir(run.dir.c_str()) != 0) _exit(90);
    setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
    if (run.workers.empty()) {
      unsetenv("DALVENOR_RENDER_WORKERS");
    } else {
      setenv("DALVENOR_RENDER_WORKERS", run.workers.c_str(), 1);
    }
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
  // Runs them all, a few at a time: each takes a processor and up to its limit of memory.
  void run_all(std::vector<SweepRun>& runs) {
    constexpr size_t kAtOnce = 3;
    for (size_t first = 0; first < runs.size(); first += kAtOnce) {
      const size_t end = std::min(first + kAtOnce, runs.size());
      for (size_t i = first; i < end; ++i) start(runs[i]);
      for (size_t i = first; i < end; ++i) finish(runs[i]);
    }
  }
  // Waits for the run to end; one still running at its time limit is sent SIGTERM, as a user's Ctrl-C, which must end
  // it, and is killed when even that does not.
  void finish(SweepRun& run) {
    if (wait_until(run.pid, &run.status, run.started + kRunLimit)) return;
    run.overran = true;
    kill(run.pid, SIGTERM);
    run.ended_at_signal = wait_until(run.pid, &run.status, std::chrono::steady_clock::now() + kEndAfterSignal);
    if (run.ended_at_signal) return;
    kill(run.pid, SIGKILL);
    ASSERT_EQ(waitpid(run.pid, &run.status, 0), run.pid);
  }
  // The least room (in steps of 20 kB) under which the system loads the program: below it the loader itself
  // refuses, with status 127, before anything of the program runs.
  long loadable_kb(const Scene& start_up) {
    long refused = 1000, loads = 100000;
    for (int probe = 0; loads - refused > 20; ++probe) {
      SweepRun run{&start_up, (refused + loads) / 2, "", dir_ / ("loader_" + std::to_string(probe))};
      start(run);
      finish(run);
      const bool refused_by_loader = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 127;
      (refused_by_loader ? refused : loads) = run.limit_kb;
    }
    return loads;
  }
};

TEST_F(ProgramOutOfMemory, EveryRunEndsWithItsPictureOrSaysMemoryRanOut) {
  if (kWhyNot) GTEST_SKIP() << kWhyNot;
  write_large_targa(dir_ / "in.tga");
  fs::copy_file(fs::path(DALVENOR_EXAMPLES) / "moonrise.d4s", dir_ / "moonrise.d4s");
  ASSERT_EQ(set_landscape_size(4098, 4098), 1);
  const int32_t saved = save_dl4_file((dir_ / "big.d4s").c_str(), 1, 1, 0, 1, 1, 1, 0, 0);
  set_landscape_size(258, 258);
  ASSERT_EQ(saved, 1);
  std::vector<SweepRun> runs;
  for (const Scene& scene : kScenes) {
    const std::vector<long> limits = scene.limits.empty() ? start_up_limits(loadable_kb(scene)) : scene.limits;
    for (const std::string& workers : all_worker_counts(scene)) {
      for (long limit : limits_under(scene, limits, workers)) {
        const std::string folder = std::string(scene.name) + "_" + std::to_string(limit) + "_" + workers;
        runs.push_back({&scene, limit, workers, dir_ / folder});
      }
    }
  }
  run_all(runs);

  for (const Scene& scene : kScenes) {
    int failed = 0, succeeded = 0;
    for (const SweepRun& run : runs) {
      if (run.scene != &scene) continue;
      SCOPED_TRACE(describe(run));
      const std::string err = read_text(run.dir / "err.txt");
      if (run.overran) {
        ADD_FAILURE() << "still running after " << kRunLimit.count() << " s; "
                      << (run.ended_at_signal ? "SIGTERM then ended it" : "even SIGTERM did not end it") << "\n"
                      << err;
        ++failed;
        continue;
      }
      if (!WIFEXITED(run.status)) {
        ADD_FAILURE() << "ended by signal " << WTERMSIG(run.status) << "\n" << err;
        ++failed;
        continue;
      }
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

  // Under each number of workers, a scene that worked under a limit works under every larger one, and makes the same
  // pictures (byte for byte; a movie and an FLC hold the time they were made) as under the largest.
  for (const Scene& scene : kScenes) {
    for (const std::string& workers : all_worker_counts(scene)) {
      std::vector<const SweepRun*> mine;
      for (const SweepRun& run : runs)
        if (run.scene == &scene && run.workers == workers) mine.push_back(&run);
      std::sort(mine.begin(), mine.end(), [](const SweepRun* a, const SweepRun* b) { return a->limit_kb < b->limit_kb; });
      std::string outcomes;
      for (const SweepRun* run : mine) {
        outcomes += "\n  " + std::to_string(run->limit_kb) + " kB: ";
        outcomes += WIFEXITED(run->status) ? "status " + std::to_string(WEXITSTATUS(run->status))
                                           : "signal " + std::to_string(WTERMSIG(run->status));
      }
      const SweepRun* largest = mine.back();
      EXPECT_TRUE(WIFEXITED(largest->status) && WEXITSTATUS(largest->status) == 0)
          << describe(*largest) << ":\n" << read_text(largest->dir / "err.txt");
      bool worked = false;
      for (const SweepRun* run : mine) {
        const bool ok = WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0;
        if (worked) {
          EXPECT_TRUE(ok) << describe(*run) << " failed where a smaller limit worked:" << outcomes;
        }
        worked = worked || ok;
        if (!ok || run == largest) continue;
        for (const Output& o : scene.outputs) {
          const std::string kind = fs::path(o.file).extension().string();
          if (kind == ".AVI" || kind == ".FLC") continue;
          EXPECT_TRUE(read_text(run->dir / o.file) == read_text(largest->dir / o.file))
              << describe(*run) << ": " << o.file << " differs from the one made under the largest limit";
        }
      }
    }
  }
}

}  // namespace

// The first SIGTERM ends a render that runs short of memory as it ends any other: at once, by that signal, without a
// report of an abnormal end. (A walk short of memory once retried the same line for ever, polling for no stop.)
TEST_F(ProgramOutOfMemory, TheFirstSignalEndsARenderShortOfMemory) {
  if (kWhyNot) GTEST_SKIP() << kWhyNot;
  const Scene* forest = nullptr;
  for (const Scene& scene : kScenes)
    if (std::string(scene.name) == "forest_3d") forest = &scene;
  ASSERT_NE(forest, nullptr);
  // Room for the forest to render, but not for its worker threads to run ahead: its walk runs short again and again.
  SweepRun run{forest, 28000, "", dir_ / "signalled"};
  start(run);
  // Once the frame is under way (its progress is printed), the signal comes.
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  bool rendering = false;
  while (!rendering && std::chrono::steady_clock::now() < deadline) {
    if (waitpid(run.pid, &run.status, WNOHANG) == run.pid) FAIL() << "ended before its frame was under way:\n"
                                                                   << read_text(run.dir / "err.txt");
    rendering = read_text(run.dir / "err.txt").find("Render:") != std::string::npos;
    if (!rendering) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(rendering) << read_text(run.dir / "err.txt");
  kill(run.pid, SIGTERM);
  const bool ended = wait_until(run.pid, &run.status, std::chrono::steady_clock::now() + kEndAfterSignal);
  if (!ended) {
    kill(run.pid, SIGKILL);
    waitpid(run.pid, &run.status, 0);
  }
  const std::string err = read_text(run.dir / "err.txt");
  ASSERT_TRUE(ended) << "the first SIGTERM did not end the render within " << kEndAfterSignal.count() << " s:\n" << err;
  // The render was stopped and the program ended by the signal; or it had just ended on its own.
  EXPECT_TRUE((WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM) || WIFEXITED(run.status)) << err;
  EXPECT_EQ(err.find("ends abnormally"), std::string::npos) << err;
}
