#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays every checked-in seed and crash reproducer of each target
# (fuzz/corpus/<target>/), then fuzzes each target on FUZZ_JOBS processes (2; 1 on a machine of fewer than four
# cores), each from a fresh copy of the checked-in corpus. Targets run side by side, as many at a time as the cores
# hold FUZZ_JOBS processes each.
#
# The short run (CI's) is the same for the same commit and machine size: each target has a fixed seed made from its
# name (process k takes seed + k), and each process stops after a fixed number of inputs (its row in fuzz/runs,
# tried in about 30 seconds on one core), so that a verdict never depends on luck and a find can be replayed with
# the printed command. A small machine runs the first process of each target alone: the same inputs as the first of
# a larger machine's two. FUZZ_SECONDS (90 by default) only caps a process on a slow machine.
#
# A campaign fuzzes by time instead, with seeds of libFuzzer's own choosing, and keeps what it learns in
# <build>/corpus/<target>-<k>/ from one campaign to the next:
#   FUZZ_CAMPAIGN=1 FUZZ_SECONDS=1200 FUZZ_JOBS=1 scripts/fuzz.sh fuzz_landscape   # twenty minutes
# Any crash, leak, timeout or sanitizer report fails the script; a new reproducer is left in
# <build>/artifacts/<target>/, to be checked in beside the seeds once the fault is mended.
#   scripts/fuzz.sh                                # every target, the fixed short run
#   FUZZ_SEED=7 scripts/fuzz.sh fuzz_bmp           # one target, another seed
#   FUZZ_BUILD_JOBS=3 FUZZ_JOBS=2 FUZZ_PARALLEL=1 ...  # build processes, processes per target, targets at a time
#   scripts/fuzz.sh --build-only                   # build the targets and stop (CI builds them while tests run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cores=$(nproc)
campaign=${FUZZ_CAMPAIGN:-0}
seconds=${FUZZ_SECONDS:-90}
jobs=${FUZZ_JOBS:-$((cores >= 4 ? 2 : 1))}
parallel=${FUZZ_PARALLEL:-$((cores / jobs > 0 ? cores / jobs : 1))}
build=$root/${FUZZ_BUILD:-build-fuzz}
clang=${FUZZ_CLANG:-clang++-14}

# Debug information is line tables alone: a report still names the file and line of each frame, in a quicker build.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDALVENOR_FUZZ=ON -DDALVENOR_TESTS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_COMPILER="$clang" >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$cores}" --target all_fuzz_targets
[ "${1:-}" = --build-only ] && exit 0

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The targets as fuzz/CMakeLists.txt lists them.
  mapfile -t targets < <(sed -n '/^set(FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | grep -o 'fuzz_[a-z_]*')
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fixed seed of a target: a number made from its name, or FUZZ_SEED.
seed_of() { echo "${FUZZ_SEED:-$(($(printf '%s' "$1" | cksum | cut -d' ' -f1) % 1000000000 + 1))}"; }
# The inputs a process of the short run tries: the target's row in fuzz/runs.
runs_of() { awk -v t="$1" '$1 == t {print $2}' fuzz/runs; }
# libFuzzer options of the target's own: the rest of its row in fuzz/runs (a shorter time limit per input, a lower
# memory limit), given after the common ones so that they win.
options_of() { awk -v t="$1" '$1 == t {for (i = 3; i <= NF; ++i) print $i}' fuzz/runs; }

# One target: replay, then fuzz; its verdict goes to <build>/logs/<target>/verdict, its status is the exit status.
fuzz_one() {
  local t=$1
  local corpus=$root/fuzz/corpus/$t artifacts=$build/artifacts/$t logs=$build/logs/$t
  rm -rf "$artifacts" "$logs"
  mkdir -p "$artifacts" "$logs"
  local own=()
  mapfile -t own < <(options_of "$t")
  # Replay: every seed and every reproducer must run clean.
  if ! "$build/fuzz/$t" -timeout=25 -rss_limit_mb=2560 "${own[@]}" "$corpus"/* >"$logs/replay.log" 2>&1; then
    echo "FAIL replay $t (see $logs/replay.log)" >"$logs/verdict"
    return 1
  fi
  local seed runs how
  seed=$(seed_of "$t")
  runs=$(runs_of "$t")
  if [ "$campaign" = 1 ]; then
    how="for ${seconds}s on $jobs processes"
  else
    how="with seeds $seed to $((seed + jobs - 1)), $runs inputs each (at most ${seconds}s)"
  fi
  local k pids=()
  for ((k = 0; k < jobs; ++k)); do
    # libFuzzer writes (and reduces) inputs in its corpus folder, and the checked-in seeds must stay as they are.
    local work=$build/corpus/$t-$k input=$build/inputs/$t-$k
    local options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 "${own[@]}" -artifact_prefix="$artifacts/"
                   -print_final_stats=1)
    local environment=()
    # Each process works in a fresh folder of its own: what a script saves stays apart from the other process's.
    rm -rf "$input"
    mkdir -p "$input"
    if [ "$campaign" = 1 ]; then
      mkdir -p "$work"
    else
      rm -rf "$work"
      mkdir -p "$work"
      # The same inputs in every run: a fixed seed and count, no learning from compared values (heap addresses
      # are among them), one render worker, and the input file under the same name each time.
      options+=(-seed=$((seed + k)) -runs="$runs" -reload=0 -use_cmp=0)
      environment=(DALVENOR_RENDER_WORKERS=1)
    fi
    cp -n "$corpus"/* "$work"/
    (cd "$input" && exec env "${environment[@]}" DALVENOR_FUZZ_INPUT_FOLDER="$input" "$build/fuzz/$t" \
       "${options[@]}" "$work" >"$logs/fuzz-$k.log" 2>&1) &
    pids+=($!)
  done
  for k in "${pids[@]}"; do wait "$k" || true; done
  local total rate slow
  total=$(cat "$logs"/fuzz-*.log 2>/dev/null | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}')
  rate=$(cat "$logs"/fuzz-*.log 2>/dev/null | awk '/stat::average_exec_per_sec/ {s += $2} END {print s + 0}')
  # Slow units (over ten seconds, often only a busy machine) are kept for a look but fail nothing.
  slow=$(find "$artifacts" -name 'slow-unit-*' | wc -l)
  {
    [ "$slow" -gt 0 ] && echo "note $t: $slow slow inputs in $artifacts"
    if [ -n "$(find "$artifacts" -type f ! -name 'slow-unit-*')" ] ||
       grep -q "ERROR: libFuzzer\|ERROR: [A-Za-z]*Sanitizer\|runtime error:" "$logs"/fuzz-*.log 2>/dev/null; then
      echo "FAIL fuzz $t $how: $total inputs (see $logs and $artifacts)"
      [ "$campaign" = 1 ] || echo "     again: DALVENOR_RENDER_WORKERS=1 DALVENOR_FUZZ_INPUT_FOLDER=<folder> $build/fuzz/$t ${own[*]}" \
        "-seed=<$seed, or $seed + k for the k-th log> -runs=$runs -reload=0 -use_cmp=0 <fresh copy of fuzz/corpus/$t>"
      exit 1
    fi
    echo "ok   $t $how: $total inputs, $rate a second"
  } >"$logs/verdict"
}

if [ "$campaign" = 1 ]; then
  echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $parallel at a time on $jobs processes each"
else
  echo "fuzzing ${#targets[@]} targets with fixed seeds and input counts, $parallel at a time on $jobs processes each"
fi
status=0
running=()
finish_one() {
  local t=${running[0]}
  running=("${running[@]:1}")
  wait "${pids[$t]}" || status=1
  cat "$build/logs/$t/verdict"
}
declare -A pids
for t in "${targets[@]}"; do
  if [ "$campaign" != 1 ] && [ -z "$(runs_of "$t")" ]; then
    echo "FAIL $t has no row in fuzz/runs"
    status=1
    continue
  fi
  [ ${#running[@]} -ge "$parallel" ] && finish_one
  fuzz_one "$t" &
  pids[$t]=$!
  running+=("$t")
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done
exit $status
