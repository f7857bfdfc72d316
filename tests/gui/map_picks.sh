# The picks on the map as a person uses them: the bounding box's rubber band is on the screen while it follows the
# pointer and its prompt goes with the pick, quick taps (press and release with no pause) are taken by the picks, and
# Save Elevations Only on a zoomed map shows the whole landscape for its pick and writes the block where the user
# clicked on the map as shown.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
topo=$(wait_window '^Topo$') || fail "no map window"
red="255,0,0"
yellow="255,255,0"

# ---- The bounding box: "BB", then two corners, all as quick taps. ----
import -window "$topo" map_before.png
tap "$topo" 313 336  # "BB"
sleep 1
tap "$topo" 80 80    # the first corner
sleep 0.5
xdotool mousemove --window "$topo" 140 140
sleep 0.3
xdotool mousemove --window "$topo" 200 200
sleep 1
import -window "$topo" band.png
screenshot bb_band
# The band from (80, 80) to the pointer at (200, 200): its edges invert the map (the greens become red); the map
# inside it is as it was.
for p in "120 80" "180 80" "80 120" "80 170" "200 120" "200 170" "90 200" "140 200"; do
  read -r x y <<<"$p"
  [ "$(pixel_rgb band.png "$x" "$y")" = "$red" ] ||
    fail "no rubber band at ($x, $y) while the box follows the pointer: $(pixel_rgb band.png "$x" "$y")"
done
[ "$(pixels_differ_in map_before.png band.png 110 110 85 85)" = 0 ] || fail "the map inside the band changed"
tap "$topo" 200 200  # the second corner
sleep 1
import -window "$topo" box.png
screenshot bb_marked
# The band is gone and the marked box is drawn in black on its corners' samples (one map pixel each).
for p in "120 80" "180 80" "80 120" "80 170" "200 120" "200 170" "90 200" "140 200"; do
  read -r x y <<<"$p"
  [ "$(pixel_rgb box.png "$x" "$y")" = "0,0,0" ] || fail "no bounding box at ($x, $y) after the second tap"
done
# The prompt "Mark bounding box:" is gone from the map's status line with the pick, the pointer still at rest.
prompt=$(convert box.png -crop 256x18+30+0 +repage -threshold 30% -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$prompt" = 0 ] || fail "the status line still shows text ($prompt dark pixels) after the box was marked"

# ---- Save Elevations Only on a zoomed map. ----
# The camera placed at map pixel (62, 248) while the map shows the whole landscape: sample (32, 32).
cam=$(wait_window '^Camera$') || fail "no Camera panel"
click_in "$cam" 85 49  # "Place camera"
sleep 0.5
tap "$topo" 62 248
sleep 1
# Zoomed in twice: the camera is off the part of the landscape the map shows.
tap "$topo" 17 129
sleep 0.7
tap "$topo" 17 129
sleep 1
import -window "$topo" zoomed.png
[ "$(pixel_rgb zoomed.png 59 245)" != "$yellow" ] || fail "the map did not zoom in"
# File > Save Elevations Only, the file's name typed into the file dialog, and "No" to "Save entire landscape?".
main=$(wait_window '^Dalvenor$') || fail "no main window"
click_in "$main" 18 10
menu=$(open_menu_window) || fail "the File menu did not open"
geometry "$menu"
click_in "$menu" 60 $((112 - Y))
choose_in_file_dialog '^Save Dalvenor Landscape$' "$work/zoomed.dem" save
box=$(wait_question 30) || fail "no question whether to save the entire landscape"
keys_to "$box" Tab Return
sleep 1.5
# The pick shows the whole landscape: the camera's square marker is back around map pixel (62, 248).
import -window "$topo" pick.png
screenshot save_elevations_pick
for p in "59 245" "65 245" "59 251" "65 251"; do
  read -r x y <<<"$p"
  [ "$(pixel_rgb pick.png "$x" "$y")" = "$yellow" ] ||
    fail "the map does not show the whole landscape for the pick (no camera marker at $x, $y)"
done
# A quick tap on the camera as shown: the block starts at its sample, (32, 32), 960 m from the origin each way.
tap "$topo" 62 248
for i in $(seq 1 50); do [ -s zoomed.dem ] && break; sleep 0.2; done
[ -s zoomed.dem ] || fail "Save Elevations Only wrote no file"
sleep 1
be32() { od -A n -t u1 -j "$1" -N 4 zoomed.dem | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
[ "$(be32 136)" = 130 ] && [ "$(be32 140)" = 130 ] || fail "the block is not of half the landscape: $(be32 136) by $(be32 140)"
[ "$(be32 164)" = 960 ] && [ "$(be32 168)" = 960 ] ||
  fail "the block does not start where the map showed the click: origin $(be32 164), $(be32 168) instead of 960, 960"
quit_through_menu
echo PASS
