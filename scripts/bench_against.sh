#!/usr/bin/env bash
# Builds the benchmarks of this checkout and of an earlier revision in one run, then runs the given benchmarks of
# both in turn (earlier, this, earlier, this ...) so that drift of the machine's speed hits both alike.
# Usage: scripts/bench_against.sh REVISION [BENCHMARK_FILTER] [ROUNDS]
# The number of render workers follows DALVENOR_RENDER_WORKERS as usual (unset: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rev="${1:?usage: scripts/bench_against.sh REVISION [BENCHMARK_FILTER] [ROUNDS]}"
filter="${2:-BM_RenderStartup/1/2|BM_RenderFractal1026/}"
rounds="${3:-3}"
cd "$root"
bash scripts/setup.sh
earlier="$root/build-against/$(git rev-parse --short "$rev")"
if [ ! -d "$earlier/src" ]; then
  mkdir -p "$earlier"
  git worktree add --detach "$earlier/src" "$rev" >/dev/null
fi
for tree in "$root:$root/build" "$earlier/src:$earlier/build"; do
  src="${tree%%:*}"
  out="${tree#*:}"
  cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DDALVENOR_BENCH=ON -DDALVENOR_TESTS=OFF >/dev/null
  cmake --build "$out" -j "$(nproc)" --target dalvenor_bench >"$out/bench_build.log" 2>&1 || { tail -40 "$out/bench_build.log"; exit 1; }
done
for ((i = 1; i <= rounds; i++)); do
  for tree in "earlier:$earlier/build" "this:$root/build"; do
    echo "== ${tree%%:*} ($i of $rounds)"
    "${tree#*:}/bench/dalvenor_bench" --benchmark_filter="$filter" --benchmark_report_aggregates_only=true \
      2>/dev/null | grep -E '_median'
  done
done
