# The map preview of a camera path script: on an empty path the Path panel's "Preview path" asks for a script in
# the file dialog and "2D or 3D preview?"; "2D" puts one black dot on the map at every camera position of the
# script and nowhere else, the map is clean again once "End of script." is answered, and the camera is left at the
# script's last position (bank 0), which the Camera panel shows.
source "$(dirname "$0")/gui_lib.sh"
script="$source_dir/tests/gui/dots_flight.scr"

# Black pixels of the map image (256 by 256 at 30,25 of the Topo window).
black_on_map() {
  convert "$1" -crop 256x256+30+25 +repage -fill white +opaque black -negate -format '%[fx:round(mean*w*h)]' info:
}

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
click_tool 16
path=$(wait_window '^Path$' 20) || fail "the Path panel did not open"
sleep 2
topo=$(wait_window '^Topo$')
import -window "$topo" map_before.png
before=$(black_on_map map_before.png)

click_in "$path" 150 272
choose_in_file_dialog '^Script Name:$' "$script" open
box=$(wait_question 30) || fail "no question \"2D or 3D preview?\""
keys_to "$box" Return
box=$(wait_question 60) || fail "the preview did not end with \"End of script.\""
sleep 1
import -window "$topo" map_dots.png
screenshot dots

# The dot of the camera at x, y metres lies at x / 30 + 30, 280 - y / 30 (one pixel per sample of 30 m).
frames=0
while read -r x y; do
  mx=$((x / 30 + 30))
  my=$((280 - y / 30))
  colour=$(convert map_dots.png -format "%[pixel:p{$mx,$my}]" info:)
  [ "$colour" = "srgb(0,0,0)" ] || fail "no dot at $mx,$my for the camera at $x,$y m (the map shows $colour)"
  frames=$((frames + 1))
done < <(grep -E '^ *[0-9]' "$script" | tr -d ',' | awk '{print $1, $2}')
[ "$frames" -eq 12 ] || fail "the script's keyframes were not read ($frames)"
dots=$(black_on_map map_dots.png)
[ "$dots" -eq $((before + frames)) ] ||
  fail "$((dots - before)) black pixels came onto the map for $frames camera positions"

keys_to "$box" Return
wait_gone '^$' 10 || true
sleep 2
import -window "$topo" map_after.png
[ "$(black_on_map map_after.png)" -eq "$before" ] || fail "the dots stay on the map after the preview"

# The Camera panel shows the last camera position of the script.
expect_camera_panel 6300 5160 410 0 55 -12 "after the preview"
quit_through_menu
echo PASS
