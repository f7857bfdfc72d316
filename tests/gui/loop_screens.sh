# What the screen shows while the engine follows the pointer or works: a held button looks pressed, the Image
# size list is on the screen while it is open and a quick tap on a row chooses it, a new landscape is on the map at
# once, and erosion dots the map while it runs and is undone by "No".
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"
map_area=256x256+30+25

# ---- A held button: the map's "+" looks pressed while the button is down, and released outside it nothing
# happens. ----
plus=20x22+8+120
wait_settled "$topo" held_before.png "the map was never drawn"
convert held_before.png -crop "$plus" +repage plus_before.png
convert held_before.png -crop "$map_area" +repage map_before.png
xdotool mousemove --window "$topo" 17 129 mousedown 1
wait_window_change "$topo" plus_before.png held.png "" 20 "$plus" || fail "the held button does not look pressed"
screenshot button_held
xdotool mousemove --window "$topo" 60 60
sleep 0.3
xdotool mouseup 1
wait_shows "$topo" plus_before.png plus_after.png "$plus" "the button did not come back"
wait_settled "$topo" held_after.png "the map was never drawn again after the release"
convert held_after.png -crop "$map_area" +repage map_after.png
[ "$(pixels_differ map_before.png map_after.png)" = 0 ] || fail "a press released outside the button changed the map"

# ---- The Image size list. ----
click_tool 14
image=$(wait_window '^Image$') || fail "no Image panel"
wait_settled "$image" image_before.png "the Image panel was never drawn"
convert image_before.png -crop 240x110+30+375 +repage list_area_before.png
convert image_before.png -crop 240x30+30+440 +repage row_area_before.png
tap_on "$image" 150 360  # "Image size"
# The list covers the panel below the gadget while it is open: its frame and seven rows of sizes.
wait_window_change "$image" list_area_before.png list_open.png "" 2000 240x110+30+375 ||
  fail "the open Image size list is not on the screen"
screenshot image_size_list
tap "$image" 150 418  # the third row, "640 x 480"
wait_shows "$image" row_area_before.png list_closed.png 240x30+30+440 "the list did not close"

# ---- A new landscape while the map is zoomed: "Randomize seed" shows it at once, whole. ----
click_tool 12
creation=$(wait_window '^Creation$') || fail "no Creation panel"
wait_settled "$creation" creation.png "the Creation panel was never drawn"
tap_on "$topo" 17 129  # "+"
wait_settled "$topo" flat_zoomed.png "the map was never drawn zoomed in"
tap_on "$creation" 150 128  # "Randomize seed"
wait_window_change "$topo" flat_zoomed.png fractal.png || fail "the map does not show the new landscape"
wait_settled "$topo" fractal.png "the new landscape's map was never drawn to the end"
screenshot new_landscape
# The whole landscape fills the map: its four corner areas are landscape, not the teal beyond its edges.
for p in "32 27" "283 27" "32 278" "283 278"; do
  read -r x y <<<"$p"
  [ "$(pixel_rgb fractal.png "$x" "$y")" != "0,128,128" ] || fail "the map does not show the whole landscape at ($x, $y)"
done

# ---- Erosion: dots on the map while it runs; "No" puts the landscape back. ----
convert fractal.png -crop "$map_area" +repage fractal_map.png
# 0 when the map differs from the new landscape's in more than $1 pixels (the dots), their number in $dots.
dots_over() {
  shot "$topo" eroding.png "$map_area" || return 1
  dots=$(pixels_differ fractal_map.png eroding.png)
  seen="$dots pixels changed"
  [ "$dots" -gt "$1" ] 2>/dev/null
}
tap_on "$creation" 150 380  # "Erode"
poll "$wait_limit" dots_over 200 || fail "erosion shows no dots on the map while it runs ($seen)"
dots1=$dots
screenshot eroding
poll "$wait_limit" dots_over "$dots1" || fail "the dots do not grow while erosion runs ($dots1, then $dots)"
keys_to "$creation" Escape
box=$(wait_question) || fail "no question after Esc stopped the erosion"
answer_box "$box" Tab Return  # "  No  "
wait_shows "$topo" fractal_map.png after_no.png "$map_area" "\"No\" did not put the landscape back"

# ---- The size chosen in the list is the image's: a render is 640 pixels wide. ----
click_render_tool
render_640() {
  render_shown || return 1
  geometry "$rw"
  seen="a render window $WIDTH pixels wide"
  [ "$WIDTH" = 640 ]
}
poll "$wait_limit" render_640 || fail "the render window is not 640 pixels wide after choosing 640 x 480 ($seen)"
quit_through_menu
echo PASS
