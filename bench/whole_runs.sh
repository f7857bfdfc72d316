#!/usr/bin/env bash
# Whole-process timings of the program as users run it: the unattended fractal run (huge landscape, 800x600,
# render and save), a script holding only Exit, the 3-D forest example and the flight example made into a movie at
# 800x600. Each run is timed as a whole process, with its CPU time (user and system), page faults (minor and major)
# and peak memory from /usr/bin/time: the median wall time, CPU time and page faults of the rounds and the largest
# peak, and for the flight its frames per second. Given two programs, they run in turn (A B A B ...), so that a
# drift of the machine's speed hits both alike, with the ratio of the wall time medians.
# Usage: bench/whole_runs.sh PROGRAM [OTHER_PROGRAM] [ROUNDS]
# The worker counts measured are DALVENOR_RENDER_WORKERS=1, =2 and unset (every core); set WORKERS="1 2 all" to
# choose, and RUNS="fractal exit forest flight" to choose the runs.
set -euo pipefail
a="$(realpath "${1:?usage: bench/whole_runs.sh PROGRAM [OTHER_PROGRAM] [ROUNDS]}")"
b=""
rounds=5
if [ $# -ge 2 ]; then
  if [ -x "$2" ] && [ ! -d "$2" ]; then b="$(realpath "$2")"; rounds="${3:-5}"; else rounds="$2"; fi
fi
workers="${WORKERS:-1 2 all}"
runs="${RUNS:-fractal exit forest flight}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
header=$'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)'
printf '%s\nLandscapeSizeHuge\nIslandModeOff\nGenerateFractal 12345\nImageSize 800 600\nRender\nSaveTarga fractal.tga\n' \
  "$header" >"$work/fractal.scr"
printf '%s\nExit\n' "$header" >"$work/exit.scr"
cp "$root/examples/forest_3d.scr" "$work/forest.scr"
sed 's/^ImageSize .*/ImageSize 800 600/' "$root/examples/flight.scr" >"$work/flight.scr"
flight_frames=$(grep -cE '^ *-?[0-9]+\.[0-9]+,' "$work/flight.scr")

# Runs one program once on one run; prints "wall_seconds peak_kilobytes cpu_seconds page_faults".
run_once() {
  local program="$1" run="$2" count="$3" dir="$work/out"
  rm -rf "$dir"; mkdir -p "$dir"
  local args=(-b "$work/$run.scr")
  [ "$run" = flight ] && args=(-b -ta -oflight "$work/flight.scr")
  (
    cd "$dir"
    if [ "$count" = all ]; then unset DALVENOR_RENDER_WORKERS; else export DALVENOR_RENDER_WORKERS="$count"; fi
    local start="$EPOCHREALTIME"
    /usr/bin/time -f '%M %U %S %R %F' -o "$work/time.txt" "$program" "${args[@]}" >/dev/null 2>&1
    local end="$EPOCHREALTIME"
    # The wall time to the microsecond (the time command's own is in hundredths), then the peak, the CPU time and
    # the page faults.
    echo "$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.6f", e - s}') $(awk '{printf "%d %.2f %d", $1, $2 + $3, $4 + $5}' "$work/time.txt")"
  )
}

median() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

printf '%-8s %-7s %-10s %10s %10s %10s %9s %9s' run workers program wall_ms cpu_ms peak_MB faults fps
[ -n "$b" ] && printf ' %9s' "A/B"
printf '\n'
for run in $runs; do
  for count in $workers; do
    : >"$work/a.txt"; : >"$work/b.txt"
    run_once "$a" "$run" "$count" >/dev/null  # warm-up
    [ -n "$b" ] && run_once "$b" "$run" "$count" >/dev/null
    for ((i = 0; i < rounds; i++)); do
      run_once "$a" "$run" "$count" >>"$work/a.txt"
      [ -n "$b" ] && run_once "$b" "$run" "$count" >>"$work/b.txt"
    done
    for side in a b; do
      [ "$side" = b ] && [ -z "$b" ] && continue
      wall=$(awk '{print $1}' "$work/$side.txt" | median)
      peak=$(awk '{print $2}' "$work/$side.txt" | sort -g | tail -1)
      cpu=$(awk '{print $3}' "$work/$side.txt" | median)
      faults=$(awk '{print $4}' "$work/$side.txt" | median)
      fps="-"
      [ "$run" = flight ] && fps=$(awk -v n="$flight_frames" -v w="$wall" 'BEGIN {printf "%.1f", n / w}')
      label="A"; [ "$side" = b ] && label="B"
      printf '%-8s %-7s %-10s %10.0f %10.0f %10.1f %9.0f %9s' "$run" "$count" "$label" \
        "$(awk -v w="$wall" 'BEGIN {print w * 1000}')" "$(awk -v c="$cpu" 'BEGIN {print c * 1000}')" \
        "$(awk -v p="$peak" 'BEGIN {print p / 1024}')" "$faults" "$fps"
      if [ "$side" = b ]; then
        wa=$(awk '{print $1}' "$work/a.txt" | median)
        printf ' %9.3f' "$(awk -v x="$wa" -v y="$wall" 'BEGIN {print (y > 0 ? x / y : 0)}')"
      fi
      printf '\n'
    done
  done
done
# The measuring itself (the subshell, /usr/bin/time and the program's start by the system) takes a few
# milliseconds, which the short exit run carries in full: the same wrapper around a program that does nothing
# shows how much.
if [[ " $runs " == *" exit "* ]]; then
  : >"$work/true.txt"
  for ((i = 0; i < rounds; i++)); do run_once /bin/true exit 1 >>"$work/true.txt"; done
  printf 'The wrapper alone (/bin/true measured the same way) takes %.1f ms: the exit run less this is the program'"'"'s own time.\n' \
    "$(awk '{print $1 * 1000}' "$work/true.txt" | median)"
fi
