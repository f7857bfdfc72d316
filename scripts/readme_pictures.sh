#!/usr/bin/env bash
# Remakes the README's pictures in docs/pictures: every shipped example rendered unattended and made small, one
# render at a larger size, and a screenshot of the desktop program on a virtual display of its own.
# Usage: scripts/readme_pictures.sh [PROGRAM] [DISPLAY_NUMBER]
# (defaults: build/frontend/dalvenor and display 26; needs Xvfb, xdotool and ImageMagick).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/frontend/dalvenor}")"
display=":${2:-26}"
pictures="$root/docs/pictures"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A picture made small: turned upright, scaled to fit WIDTHxHEIGHT, 256 colours.
small() {
  convert "$1" -auto-orient -resize "$2" -strip -colors 256 -quality 95 "PNG8:$3"
}

# Runs the program unattended in the work folder's out/, as scripts/run.sh does (the examples beside it).
unattended() {
  (cd "$work/out" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" -b "$@" 2>>"$work/unattended.log") ||
    { echo "the unattended run of $* failed:" >&2; tail -5 "$work/unattended.log" >&2; exit 1; }
}

mkdir -p "$pictures" "$work/out"
cp -r "$root/examples" "$work/examples"

# The examples that render one picture, each with the file it saves and the landscape it renders, when the command
# line loads one first.
while read -r script saved landscape; do
  unattended ${landscape:+"../examples/$landscape"} "../examples/$script.scr"
  small "$work/out/$saved" 320x240 "$pictures/$script.png"
done <<'EOF'
cloud_sea cloud_sea.tga
eroded_coast eroded_coast.tga
forest_3d forest_3d.tga
forest_close forest_close.tga
forest_flat forest_flat.tga
island_sunset island_sunset.tga
low_sun low_sun.tga
mountain_haze mountain_haze.tga
startup_clouds startup_clouds.tga
stereo_pair stereo_red_blue.tga
valley_session valley_session.tga valley.d4s
EOF
# The flights: a frame from the middle of each.
unattended -tt -oflight ../examples/flight.scr
small "$work/out/flight00018.TGA" 320x240 "$pictures/flight.png"
unattended -tt -oisland ../examples/island_flight_setup.scr ../examples/island_flight.scr
small "$work/out/island00030.TGA" 320x240 "$pictures/island_flight.png"
# The dusk session: rendered by the sky example of the script reference, taken from the reference as it stands and
# run beside the session it loads.
awk '/^```$/ { if (inside && found) { printf "%s", block; exit } inside = !inside; block = ""; next }
     inside { block = block $0 "\n"; if ($0 == "LoadLandscape moonrise.d4s") found = 1 }' \
  "$root/docs/script_language.md" >"$work/out/moonrise.scr"
[ -s "$work/out/moonrise.scr" ] || { echo "the script reference has no example that loads moonrise.d4s" >&2; exit 1; }
cp "$root/examples/moonrise.d4s" "$work/out/"
unattended moonrise.scr
small "$work/out/moonrise.tga" 320x240 "$pictures/moonrise.png"
# The larger render.
small "$work/out/forest_close.tga" 640x480 "$pictures/render.png"

# The desktop program started with an example, rendered once more through its Render tool, its render window
# moved down so that the other windows show, and the whole screen taken.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
(
  set +e  # the desktop steps check their own results and fail with a message
  export DISPLAY="$display"
  export DALVENOR_TEST_ARTIFACTS="$work/shots"
  set -- "$program" "$root" "$work/desktop"
  # shellcheck source=../tests/gui/gui_lib.sh
  source "$root/tests/gui/gui_lib.sh"
  start_program "$root/examples/eroded_coast.scr"
  for _ in $(seq 300); do [ -s eroded_coast.tga ] && break; sleep 0.2; done
  sleep 1
  convert eroded_coast.tga -auto-orient reference.png || fail "the start-up script saved no picture"
  click_render_tool
  wait_picture reference.png 60 near
  xdotool windowmove "$(render_window)" 480 399
  sleep 2
  screenshot desktop
  quit_through_menu
) || exit 1
small "$work/shots/desktop.png" 800x800 "$pictures/desktop.png"
du -ch "$pictures"/*.png | tail -1
