# What the screen shows while the engine follows the pointer or works: a held button looks pressed, the Image
# size list is on the screen while it is open and a quick tap on a row chooses it, a new landscape is on the map at
# once, and erosion dots the map while it runs and is undone by "No".
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
topo=$(wait_window '^Topo$') || fail "no map window"

# ---- A held button: the map's "+" looks pressed while the button is down, and released outside it nothing
# happens. ----
import -window "$topo" held_before.png
xdotool mousemove --window "$topo" 17 129 mousedown 1
sleep 1
import -window "$topo" held.png
screenshot button_held
xdotool mousemove --window "$topo" 60 60
sleep 0.3
xdotool mouseup 1
sleep 1
import -window "$topo" held_after.png
[ "$(pixels_differ_in held_before.png held.png 20 22 8 120)" -gt 20 ] || fail "the held button does not look pressed"
[ "$(pixels_differ_in held_before.png held_after.png 20 22 8 120)" = 0 ] || fail "the button did not come back"
[ "$(pixels_differ_in held_before.png held_after.png 256 256 30 25)" = 0 ] ||
  fail "a press released outside the button changed the map"

# ---- The Image size list. ----
click_tool 14
image=$(wait_window '^Image$' 20) || fail "no Image panel"
sleep 1
import -window "$image" image_before.png
tap "$image" 150 360  # "Image size"
sleep 1
import -window "$image" list_open.png
screenshot image_size_list
# The list covers the panel below the gadget while it is open: its frame and seven rows of sizes.
[ "$(pixels_differ_in image_before.png list_open.png 240 110 30 375)" -gt 2000 ] ||
  fail "the open Image size list is not on the screen"
tap "$image" 150 418  # the third row, "640 x 480"
sleep 1
import -window "$image" list_closed.png
[ "$(pixels_differ_in image_before.png list_closed.png 240 30 30 440)" = 0 ] || fail "the list did not close"

# ---- A new landscape while the map is zoomed: "Randomize seed" shows it at once, whole. ----
click_tool 12
creation=$(wait_window '^Creation$' 20) || fail "no Creation panel"
sleep 1
tap "$topo" 17 129  # "+"
sleep 1
import -window "$topo" flat_zoomed.png
tap "$creation" 150 128  # "Randomize seed"
wait_window_change "$topo" flat_zoomed.png fractal.png 60 || fail "the map does not show the new landscape"
sleep 3
import -window "$topo" fractal.png
screenshot new_landscape
# The whole landscape fills the map: its four corner areas are landscape, not the teal beyond its edges.
for p in "32 27" "283 27" "32 278" "283 278"; do
  read -r x y <<<"$p"
  [ "$(pixel_rgb fractal.png "$x" "$y")" != "0,128,128" ] || fail "the map does not show the whole landscape at ($x, $y)"
done

# ---- Erosion: dots on the map while it runs; "No" puts the landscape back. ----
tap "$creation" 150 380  # "Erode"
sleep 3
import -window "$topo" eroding1.png
screenshot eroding
sleep 2
import -window "$topo" eroding2.png
dots1=$(pixels_differ_in fractal.png eroding1.png 256 256 30 25)
dots2=$(pixels_differ_in fractal.png eroding2.png 256 256 30 25)
[ "$dots1" -gt 200 ] || fail "erosion shows no dots on the map while it runs ($dots1 pixels changed)"
[ "$dots2" -gt "$dots1" ] || fail "the dots do not grow while erosion runs ($dots1, then $dots2)"
keys_to "$creation" Escape
box=$(wait_question 30) || fail "no question after Esc stopped the erosion"
keys_to "$box" Tab Return  # "  No  "
sleep 2
import -window "$topo" after_no.png
[ "$(pixels_differ_in fractal.png after_no.png 256 256 30 25)" = 0 ] || fail "\"No\" did not put the landscape back"

# ---- The size chosen in the list is the image's: a render is 640 pixels wide. ----
click_render_tool
for i in $(seq 1 300); do
  rw=$(render_window) && { geometry "$rw"; [ "$WIDTH" = 640 ] && break; }
  sleep 0.5
done
[ "${WIDTH:-0}" = 640 ] || fail "the render window is not 640 pixels wide after choosing 640 x 480 (${WIDTH:-none})"
quit_through_menu
echo PASS
