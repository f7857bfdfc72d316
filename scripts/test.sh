#!/usr/bin/env bash
# Sets up, builds the tests under AddressSanitizer and UndefinedBehaviorSanitizer, and runs them: each test on its
# own through CTest, then the unit suite in one process in a shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Debug information is line tables alone: a sanitizer report or a debugger's backtrace still names the file and
# line of each frame, in a quicker build. The code is optimised lightly (-O1), as the sanitizers' makers advise for
# their checks: the tests that render or fail every allocation in turn take a third to three fifths less time than
# unoptimised, for much the same build time.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DDALVENOR_SANITIZE=ON \
  >/dev/null
cmake --build build-sanitize -j "$(nproc)"
# Leaks fail the unit tests, the program's own in the runs they make of it included; the desktop tests run the
# program without leak detection (tests/CMakeLists.txt appends detect_leaks=0 for them), as the toolkit's
# libraries keep blocks to the end. LeakSanitizer cannot work under a debugger or ptrace; where it cannot, it says
# so and fails the run instead of passing it unchecked.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Most tests spend their time waiting for a program they started (the desktop tests for a program on a display of
# their own), so twice as many run at a time as there are cores.
ctest --test-dir build-sanitize --output-on-failure -j "$((2 * $(nproc)))" --output-junit ctest-junit.xml
# CTest runs each unit test in a process of its own; the whole unit suite also passes in one process, in a shuffled
# order. The seed is printed, so that a failing order can be run again with --gtest_shuffle --gtest_random_seed=<seed>;
# DALVENOR_SHUFFLE_SEED chooses another one.
# The run is scaled to the machine: on fewer than eight cores it takes one share of the suite (one of four on two
# cores, one of two on four), the share chosen by the commit, so that a commit always gets the same verdict and
# commits in turn cover the whole suite. The share is printed with the seed; DALVENOR_SHUFFLE_SHARES=1 runs all.
seed=${DALVENOR_SHUFFLE_SEED:-21}
cores=$(nproc)
shares=${DALVENOR_SHUFFLE_SHARES:-$((cores >= 8 ? 1 : (8 + cores - 1) / cores))}
commit=$(git rev-parse HEAD 2>/dev/null || echo 0)
share=$((16#${commit:0:7} % shares))
if [ "$shares" -gt 1 ]; then
  echo "Unit tests in one process, shuffled with seed $seed: one share of $shares" \
    "(GTEST_TOTAL_SHARDS=$shares GTEST_SHARD_INDEX=$share)"
else
  echo "Unit tests in one process, shuffled with seed $seed"
fi
# From the folder CTest runs them in: the tests find their sources through paths relative to it.
(cd build-sanitize/tests && GTEST_TOTAL_SHARDS=$shares GTEST_SHARD_INDEX=$share \
  DALVENOR_TEST_ARTIFACTS="$PWD/../artifacts" ./dalvenor_tests --gtest_shuffle --gtest_random_seed="$seed" \
  --gtest_brief=1)
