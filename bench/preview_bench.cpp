// The file dialog's JPEG preview: its processor time and the growth of the process's peak resident memory while it
// is made, for a small picture and for pictures of 8192 by 8192 pixels saved baseline and progressive (the library's
// simple progression, every component at full resolution). The pictures are written by the benchmark itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/jpeg_codec.h"
#include "tests/support/headless_host.h"
#include "tests/support/process_memory.h"
#include "tests/support/progressive_jpeg.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kPaneWidth = 150, kPaneHeight = 105;

// A picture of slow colour changes with finer detail on them, as a photograph has.
uint32_t photo(int32_t x, int32_t y) {
  const auto level = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); };
  const double detail = 12.0 * std::sin(x * 0.37) * std::cos(y * 0.29);
  return level(128 + 90 * std::sin(x * 0.0011) + detail) << 16 | level(128 + 90 * std::cos(y * 0.0013) + detail) << 8 |
         level(128 + 60 * std::sin((x + y) * 0.0007) - detail);
}

// The folder of the benchmark's pictures, removed when the process ends.
const fs::path& folder() {
  static const fs::path made = [] {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_preview_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] { fs::remove_all(folder()); });
    return fs::path(pattern);
  }();
  return made;
}

// The picture of the given kind, written on first use.
std::string picture(int32_t width, int32_t height, jpegtest::Scans scans) {
  const std::string path = (folder() / (std::to_string(width) + "x" + std::to_string(height) + "_" +
                                        std::to_string(static_cast<int>(scans)) + ".jpg")).string();
  if (!fs::exists(path)) {
    jpegtest::PictureSpec spec;
    spec.width = width, spec.height = height, spec.pixel = photo, spec.scans = scans;
    if (!jpegtest::write_jpeg(path, spec)) std::abort();
  }
  return path;
}

using memtest::status_kb;

// Brings the process's peak resident memory down to what it holds now (the system's "clear_refs" 5).
bool reset_peak() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// One preview of the file a loop: the processor time a preview takes, and "peak_MB", the most the process's peak
// resident memory rose over what it held before a preview (the peak is brought down to the memory held before
// each one, outside the timing).
void preview_of(benchmark::State& state, const std::string& path) {
  ScopedHeadlessHost host;
  double rise_mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool peak_known = reset_peak();
    const long held = status_kb("VmRSS");
    state.ResumeTiming();
    ImageBuffer* preview = jpeg_preview_image(path.c_str(), kPaneWidth, kPaneHeight);
    state.PauseTiming();
    if (!preview) state.SkipWithError("no preview");
    image_free(preview);
    if (peak_known) rise_mb = std::fmax(rise_mb, (status_kb("VmHWM") - held) / 1024.0);
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = rise_mb;
}

void BM_JpegPreviewSmall64x48(benchmark::State& state) {
  preview_of(state, picture(64, 48, jpegtest::Scans::kBaseline));
}
BENCHMARK(BM_JpegPreviewSmall64x48)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_JpegPreviewBaseline8192(benchmark::State& state) {
  preview_of(state, picture(8192, 8192, jpegtest::Scans::kBaseline));
}
BENCHMARK(BM_JpegPreviewBaseline8192)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_JpegPreviewProgressive8192(benchmark::State& state) {
  preview_of(state, picture(8192, 8192, jpegtest::Scans::kSimpleProgression));
}
BENCHMARK(BM_JpegPreviewProgressive8192)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
