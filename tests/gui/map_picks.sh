# The picks on the map as a person uses them: the bounding box's rubber band is on the screen while it follows the
# pointer and its prompt goes with the pick, leaving the status line empty whether the second corner is tapped or
# held, quick taps (press and release with no pause), a click held a while and
# taps made while the program is too busy to look are each taken once, where they were made, by the picks, and
# Save Elevations Only on a zoomed map shows the whole landscape for its pick and writes the block where the user
# clicked on the map as shown.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"
red="255,0,0"
yellow="255,255,0"

# 0 when the map's status line reads $1.
status_reads() {
  field_reads "$topo" 30 1 32 "$1" on-ground
}
# 0 when each point "x y" after the first argument of the map is of the colour $1 (R,G,B); the first that is not in
# $seen.
map_points_are() {
  local colour="$1" p x y c
  shift
  shot "$topo" map_points.png || return 1
  for p in "$@"; do
    read -r x y <<<"$p"
    c=$(pixel_rgb map_points.png "$x" "$y")
    [ "$c" = "$colour" ] || { seen="($x, $y) is $c"; return 1; }
  done
}
band_points=("120 80" "180 80" "80 120" "80 170" "200 120" "200 170" "90 200" "140 200")
# 0 when the map's status line is empty with the program at rest: the pick's prompt went with it, and the release of
# its last click, however late it came, wrote nothing there (the map shows where the pointer is only once it moves).
status_line_empty() {
  local dark
  settled "$topo" status_check.png || return 1
  dark=$(convert status_check.png -crop 256x18+30+0 +repage -threshold 30% -negate -format '%[fx:round(mean*w*h)]' info:)
  seen="the status line shows text ($dark dark pixels)"
  [ "$dark" = 0 ]
}

# ---- The bounding box: "BB", then two corners, all as quick taps. ----
wait_settled "$topo" map_before.png "the map was never drawn"
tap_on "$topo" 313 336  # "BB"
poll "$wait_limit" status_reads "Mark bounding box:" || fail "\"BB\" does not ask for the box (the status line reads \"$seen\")"
tap "$topo" 80 80    # the first corner
sleep 0.5
xdotool mousemove --window "$topo" 140 140
sleep 0.3
xdotool mousemove --window "$topo" 200 200
# The band from (80, 80) to the pointer at (200, 200): its edges invert the map (the greens become red); the map
# inside it is as it was.
poll "$wait_limit" map_points_are "$red" "${band_points[@]}" ||
  fail "no rubber band while the box follows the pointer: $seen"
cp map_points.png band.png
screenshot bb_band
[ "$(pixels_differ_in map_before.png band.png 110 110 85 85)" = 0 ] || fail "the map inside the band changed"
tap "$topo" 200 200  # the second corner
# The band is gone and the marked box is drawn in black on its corners' samples (one map pixel each).
poll "$wait_limit" map_points_are "0,0,0" "${band_points[@]}" || fail "no bounding box after the second tap: $seen"
# The prompt "Mark bounding box:" is gone from the map's status line with the pick, the pointer still at rest.
wait_for "the status line is not empty once the box of two taps was marked" status_line_empty
screenshot bb_marked

# ---- A click held as a person holds it, and two taps made while the program is too busy to look. ----
box2_points=("100 100" "180 100" "60 130" "60 150" "220 130" "220 150" "100 180" "180 180")
# 0 when no point "x y" after the first argument of the map is of the colour $1 (R,G,B).
map_points_are_not() {
  local colour="$1" p x y
  shift
  shot "$topo" map_points.png || return 1
  for p in "$@"; do
    read -r x y <<<"$p"
    [ "$(pixel_rgb map_points.png "$x" "$y")" != "$colour" ] || { seen="($x, $y) is $colour"; return 1; }
  done
}
# "BB" gives the marked box up, and "BB" again asks for a new one.
ask_for_a_new_box() {
  tap_on "$topo" 313 336
  poll "$wait_limit" map_points_are_not "0,0,0" "$@" || fail "\"BB\" did not give the box up: $seen"
  wait_settled "$topo" unboxed.png "the map was never drawn to the end after the box was given up"
  tap_on "$topo" 313 336
  poll "$wait_limit" status_reads "Mark bounding box:" ||
    fail "\"BB\" again does not ask for the box (the status line reads \"$seen\")"
}
# The second corner held a second, as a slow hand holds it: the pick ends with its release, as after a tap, and the
# status line is left empty the same way.
ask_for_a_new_box "${band_points[@]}"
tap "$topo" 80 80
xdotool mousemove --window "$topo" 140 140
xdotool mousemove --window "$topo" 200 200
poll "$wait_limit" map_points_are "$red" "${band_points[@]}" || fail "no rubber band before the held second corner: $seen"
xdotool mousedown 1 sleep 1 mouseup 1
poll "$wait_limit" map_points_are "0,0,0" "${band_points[@]}" ||
  fail "no bounding box after a second corner held a second: $seen"
wait_for "the status line is not empty once the box of a held second corner was marked" status_line_empty
screenshot bb_marked_held_corner
# The first corner clicked with the button held a fifth of a second, as a person clicks: the program sees the button
# held before the window's event of the press comes, and takes that press once. The band then follows the pointer.
ask_for_a_new_box "${band_points[@]}"
xdotool mousemove --window "$topo" 60 100 mousedown 1 sleep 0.2 mouseup 1
xdotool mousemove --window "$topo" 140 140
xdotool mousemove --window "$topo" 220 180
poll "$wait_limit" map_points_are "$red" "${box2_points[@]}" ||
  fail "no rubber band from a corner clicked as a person clicks: $seen"
tap "$topo" 220 180
poll "$wait_limit" map_points_are "0,0,0" "${box2_points[@]}" || fail "no box after a click held a while: $seen"
# The program held stopped, as a machine too busy to run it for a while, while the person taps both corners; it goes
# on once both taps are made: the box goes from the first tap to the second, as when the program looks between them.
ask_for_a_new_box "${box2_points[@]}"
kill -STOP "$app_pid"
tap "$topo" 60 100
tap "$topo" 220 180
kill -CONT "$app_pid"
poll "$wait_limit" map_points_are "0,0,0" "${box2_points[@]}" ||
  fail "two taps made while the program was busy marked no box from the first to the second: $seen"
wait_settled "$topo" box2.png "the map was never drawn to the end after the box of two quick taps was marked"
screenshot bb_marked_busy
# The program stopped while the person taps the first corner, moves on and presses the second; it goes on before the
# second is released: the first corner is where the tap was, and the second where its button went down, not both
# where the pointer is when the program looks.
ask_for_a_new_box "${box2_points[@]}"
kill -STOP "$app_pid"
tap "$topo" 60 100
xdotool mousemove --window "$topo" 220 180 mousedown 1
kill -CONT "$app_pid"
sleep 1  # the second corner's button held a second, as a slow hand holds it
xdotool mouseup 1
poll "$wait_limit" map_points_are "0,0,0" "${box2_points[@]}" ||
  fail "a tap and a press held, made while the program was stopped, marked no box from the first to the second: $seen"
wait_for "the status line is not empty once the box of a tap and a held press was marked" status_line_empty
screenshot bb_marked_held

# ---- Save Elevations Only on a zoomed map. ----
# The camera placed at map pixel (62, 248) while the map shows the whole landscape: sample (32, 32).
cam=$(wait_window '^Camera$') || fail "no Camera panel"
click_taken "$cam" 85 49 "" "\"Place camera\" took no click"
tap_on "$topo" 62 248
poll "$wait_limit" map_points_are "$yellow" "59 245" "65 245" "59 251" "65 251" ||
  fail "the camera was not placed at map pixel (62, 248): $seen"
# Zoomed in twice: the camera is off the part of the landscape the map shows.
wait_settled "$topo" placed.png "the map was never drawn to the end after the camera was placed"
tap_on "$topo" 17 129
wait_window_change "$topo" placed.png zoomed_once.png || fail "the map did not zoom in"
wait_settled "$topo" zoomed_once.png "the map was never drawn to the end zoomed in"
tap_on "$topo" 17 129
wait_window_change "$topo" zoomed_once.png zoomed.png || fail "the map did not zoom in a second time"
wait_settled "$topo" zoomed.png "the map was never drawn to the end zoomed in twice"
[ "$(pixel_rgb zoomed.png 59 245)" != "$yellow" ] || fail "the map did not zoom in"
# File > Save Elevations Only, the file's name typed into the file dialog, and "No" to "Save entire landscape?".
main=$(wait_window '^Dalvenor$') || fail "no main window"
click_in "$main" 18 10
menu=$(open_menu_window) || fail "the File menu did not open"
geometry "$menu"
click_in "$menu" 60 $((112 - Y))
choose_in_file_dialog '^Save Dalvenor Landscape$' "$work/zoomed.dem" save
box=$(wait_question) || fail "no question whether to save the entire landscape"
answer_box "$box" Tab Return
# The pick shows the whole landscape: the camera's square marker is back around map pixel (62, 248).
poll "$wait_limit" map_points_are "$yellow" "59 245" "65 245" "59 251" "65 251" ||
  fail "the map does not show the whole landscape for the pick (no camera marker: $seen)"
cp map_points.png pick.png
screenshot save_elevations_pick
# A quick tap on the camera as shown: the block starts at its sample, (32, 32), 960 m from the origin each way.
tap "$topo" 62 248
wait_file zoomed.dem
be32() { od -A n -t u1 -j "$1" -N 4 zoomed.dem | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
[ "$(be32 136)" = 130 ] && [ "$(be32 140)" = 130 ] || fail "the block is not of half the landscape: $(be32 136) by $(be32 140)"
[ "$(be32 164)" = 960 ] && [ "$(be32 168)" = 960 ] ||
  fail "the block does not start where the map showed the click: origin $(be32 164), $(be32 168) instead of 960, 960"
quit_through_menu
echo PASS
