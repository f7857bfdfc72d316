#!/usr/bin/env bash
# Builds the tests under ThreadSanitizer and runs those of the frame and its set-up (the walk on worker threads,
# the passes before and after it, whole renders), which must run without a single report.
# "--build-only" builds them and stops (CI builds them while other tests run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
# The suites that run the frame and every stage before and after it on several threads.
suites=(TerrainRenderTest StartupTest FractalTest TreeScatterTest TapeBlockPool BandTapeTest FrameBuffersTest
  AntialiasTest GridPassWorkersTest WallShadowTest PaletteTest RenderFrameTest RenderStartTest ShadowFieldTest
  TerrainQuadTest TerrainWalkTest WalkLinesOnWorkers WalkLinesPictureTest WorkerFramesTest WorkerThreads TreeDrawTest
  ColorClassTest PathFlightRender SessionRender CommandLineRender ImageRenderCommands PathGolden TreeScriptTest
  WorkerFailures)
# The test program of this tree is built from the sources of these suites alone (tests/CMakeLists.txt), and with
# line tables for debug information: a report still names the file and line of each frame, in a quicker build.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread "-DDALVENOR_TEST_SUITES=$(IFS=';'; echo "${suites[*]}")" >/dev/null
cmake --build "$build" -j "$(nproc)" --target dalvenor_tests dalvenor_large_storage_tests
[ "${1:-}" = --build-only ] && exit 0
filter=$(printf '%s.*:' "${suites[@]}")
TSAN_OPTIONS="halt_on_error=1 report_signal_unsafe=0" "$build/tests/dalvenor_tests" --gtest_filter="${filter%:}" \
  --gtest_brief=1
# The worker threads in a program whose own thread-local storage is large, as a sanitizer's runtime makes it.
TSAN_OPTIONS="halt_on_error=1 report_signal_unsafe=0" "$build/tests/dalvenor_large_storage_tests" --gtest_brief=1
