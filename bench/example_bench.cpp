// End-to-end benchmarks: the dalvenor program renders the island example and the 3-D forest example at 800 by 600,
// each timed as a whole process.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the example script unattended in a scratch folder, once an iteration.
void run_example(benchmark::State& state, const char* script) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / "dalvenor_example_bench";
  fs::create_directories(work);
  const std::string command = "cd '" + work.string() + "' && '" DALVENOR_PROGRAM "' -b '" DALVENOR_EXAMPLES "/" +
                              std::string(script) + "' 2>/dev/null";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the example script did not run to its end");
      break;
    }
  }
  fs::remove_all(work);
}

}  // namespace

static void BM_ExampleScriptProcess(benchmark::State& state) { run_example(state, "island_sunset.scr"); }
BENCHMARK(BM_ExampleScriptProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

// A forest of every kind of 3-D tree at high detail: most of its time goes to the trees' polygons, set up on every
// worker thread at once, whose memory comes from the heap of each thread.
static void BM_ForestExampleProcess(benchmark::State& state) { run_example(state, "forest_3d.scr"); }
BENCHMARK(BM_ForestExampleProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
