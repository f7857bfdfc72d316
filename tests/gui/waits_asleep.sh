# While the program waits for input with nothing changing, it sleeps: the program and the display server together
# use next to no processor time in each of the states in which the program's own loops wait for the user (a number
# field being edited, the Walkabout, the left button held still on a toggle, the map waiting for a corner of a
# bounding box, a new path waiting for its next node, a drop-down list open). Each state is held still and measured
# over two seconds, a few times until one measure comes out quiet: a program at rest uses no time, however busy the
# machine, while one that keeps looking at the pointer and the keys uses some in every measure.
source "$(dirname "$0")/gui_lib.sh"
# The processor time allowed in a two-second measure, in clock ticks of the program and the display server together
# (100 ticks are one processor for one second): a loop that looks again and again without sleeping uses a hundred
# and more.
quiet_ticks=8
measures=5

# The ticks of the program and the display server over two seconds, into $used.
measure() {
  local before after
  before=$(($(process_ticks "$app_pid") + $(process_ticks "$server_pid")))
  sleep 2
  after=$(($(process_ticks "$app_pid") + $(process_ticks "$server_pid")))
  used=$((after - before))
}
# Fails unless one of a few measures of the state $1 comes out quiet; the figures go to the test's output.
expect_asleep() {
  local i all=""
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the state \"$1\""
  for i in $(seq "$measures"); do
    measure
    all="$all $used"
    if [ "$used" -le "$quiet_ticks" ]; then
      screenshot "asleep_$2"
      echo "$1: $used ticks in 2 s (measures:$all)"
      return 0
    fi
  done
  screenshot "busy_$2"
  fail "the program is at work while it waits, $1: ticks in 2 s:$all (at most $quiet_ticks allowed)"
}

[ -n "$server_pid" ] || fail "the display server was not found"
start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"
preview=$(wait_window '^Preview$') || fail "no Preview window"

# ---- A number field being edited: the Image panel's Pixel dithering. ----
click_tool 14
image=$(wait_window '^Image$') || fail "no Image panel"
click_until_taken "$image" 250 216 || fail "a click on the Pixel dithering field opened no editing"
expect_asleep "a number field being edited" field
keys_to "$image" Escape
wait_idle "after Esc ended the editing"

# ---- A drop-down list open: the Image panel's Image size. ----
click_until_taken "$image" 150 360 200 || fail "a click on the Image size list did not open it"
expect_asleep "a drop-down list open" list
click_in "$image" 150 40  # a click off the list closes it
wait_idle "after the list was closed"

# ---- The left button held still on a toggle: the Light panel's Exaggeration. ----
open_light_panel
point_at "$light" 246 272
xdotool mousedown 1
wait_window_change "$light" light_before.png light_pressed.png 20 "" 48x16+222+264 ||
  fail "the press on Exaggeration did not show"
expect_asleep "the left button held still on a toggle" held
xdotool mousemove --window "$light" 100 40 mouseup 1  # let go off the toggle: it stays as it was
wait_idle "after the button was let go"

# ---- The map waiting for a corner of a bounding box ("BB"). ----
wait_settled "$topo" map_before.png "the map was never drawn"
tap_on "$topo" 313 336
poll "$wait_limit" field_reads "$topo" 30 1 32 "Mark bounding box:" on-ground ||
  fail "\"BB\" does not ask for the box (the status line reads \"$seen\")"
xdotool mousemove --window "$topo" 120 120
expect_asleep "the map waiting for a corner of a bounding box" box
xdotool click 3  # the right button gives the pick up
wait_idle "after the bounding box was given up"

# ---- The Walkabout, the pointer still. ----
click_until_taken "$preview" 160 208 || fail "a click on Walkabout did not start it"
expect_asleep "the Walkabout with the pointer still" walkabout
keys_to "$preview" Escape
wait_idle "after Esc ended the Walkabout"

# ---- A new path waiting for its next node. ----
click_tool 16
path=$(wait_window '^Path$') || fail "the Path panel did not open"
click_taken "$path" 150 20 "" "Create a new path was not pressed"
wait_idle "after Create a new path was pressed"
click_in "$topo" 60 200
xdotool mousemove --window "$topo" 100 120
expect_asleep "a new path waiting for its next node" path
for node in "100 120" "160 100" "220 150"; do
  read -r x y <<<"$node"
  click_in "$topo" "$x" "$y"
done
click_in "$topo" 220 150 3  # the right button ends the path
wait_idle "after the path was ended"
quit_through_menu
echo PASS
