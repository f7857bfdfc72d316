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
wait_started
click_tool 16
path=$(wait_window '^Path$') || fail "the Path panel did not open"
wait_settled "$path" path_panel.png "the Path panel was never drawn"
topo=$(wait_window '^Topo$')
wait_settled "$topo" map_before.png "the map was never drawn"
before=$(black_on_map map_before.png)

click_on "$path" 150 272
choose_in_file_dialog '^Script Name:$' "$script" open
box=$(wait_question) || fail "no question \"2D or 3D preview?\""
answer_box "$box" Return
box=$(wait_question) || fail "the preview did not end with \"End of script.\""

# The dot of the camera at x, y metres lies at x / 30 + 30, 280 - y / 30 (one pixel per sample of 30 m).
positions=$(grep -E '^ *[0-9]' "$script" | tr -d ',' | awk '{print $1, $2}')
[ "$(wc -l <<<"$positions")" -eq 12 ] || fail "the script's keyframes were not read ($(wc -l <<<"$positions"))"
# 0 when the map shows a dot at every camera position and no other black pixel came onto it.
dots_shown() {
  local x y mx my colour dots
  shot "$topo" map_dots.png || return 1
  while read -r x y; do
    mx=$((x / 30 + 30))
    my=$((280 - y / 30))
    colour=$(convert map_dots.png -format "%[pixel:p{$mx,$my}]" info:)
    [ "$colour" = "srgb(0,0,0)" ] || { seen="no dot at $mx,$my for the camera at $x,$y m (the map shows $colour)"; return 1; }
  done <<<"$positions"
  dots=$(black_on_map map_dots.png)
  seen="$((dots - before)) black pixels came onto the map for 12 camera positions"
  [ "$dots" -eq $((before + 12)) ]
}
poll "$wait_limit" dots_shown || fail "the map does not show the preview's dots: $seen"
screenshot dots

answer_box "$box" Return
# 0 when the map has as many black pixels as before the preview.
map_clean() {
  shot "$topo" map_after.png || return 1
  seen="$(black_on_map map_after.png) black pixels, $before before"
  [ "$(black_on_map map_after.png)" -eq "$before" ]
}
wait_settled "$topo" map_after.png "the map was never drawn again after the preview"
poll "$wait_limit" map_clean || fail "the dots stay on the map after the preview ($seen)"

# The Camera panel shows the last camera position of the script.
expect_camera_panel 6300 5160 410 0 55 -12 "after the preview"
quit_through_menu
echo PASS
