# Laying out a flight as a person does on the Path panel: "Create a new path" and nodes clicked on the map, with a
# click and typing on the Speed field meanwhile (the placement holds the input until the right button ends it);
# the Speed typed afterwards; "Edit node" and a click on a node open the node editor on that node, whose OK moves
# it. Esc in the open Vehicle type list and Esc in the Speed field ask nothing running to stop: "Preview path"
# plays the flight after each.
source "$(dirname "$0")/gui_lib.sh"
read_field() { python3 "$source_dir/tests/gui/read_field.py" "$@"; }

# The Speed field of the Path panel as shown.
speed_shown() {
  import -window "$path" path_panel.png
  read_field path_panel.png 222 68 6
}

# "Preview path" plays the flight in the Preview window; fails when the window does not change ($1 says after what).
expect_preview_plays() {
  sleep 1
  import -window "$preview" preview_before.png
  click_in "$path" 150 272
  wait_window_change "$preview" preview_before.png preview_playing.png 15 ||
    fail "Preview path did not play after $1: stopped at once"
  screenshot "preview_after_$2"
  sleep 8  # the flight plays to its end
}

start_with_path_panel
preview=$(wait_window '^Preview$') || fail "no preview window"
sleep 2
[ "$(speed_shown)" = 3000 ] || fail "the Speed field shows \"$(speed_shown)\" at start, not 3000"

# ---- A new path of four nodes; a click on the Speed field and typing while the nodes are placed. ----
click_in "$path" 150 20  # "Create a new path"
sleep 1
click_in "$topo" 60 200
sleep 0.5
click_in "$topo" 100 120
sleep 0.5
click_in "$path" 250 76  # the Speed field, while the path is laid out
sleep 0.5
xdotool type --delay 80 "99"
sleep 0.5
click_in "$topo" 160 100
sleep 0.5
click_in "$topo" 220 150
sleep 0.5
xdotool mousemove --window "$topo" 240 240
sleep 0.5
screenshot placing
import -window "$path" path_before_end.png
click_in "$topo" 240 240 3  # the right button ends the path
# The path is laid once the panel shows its frames and its profile (a busy machine takes a while).
wait_window_change "$path" path_before_end.png path_ended.png 60 || fail "the Path panel did not show the laid path"
sleep 1
screenshot path_laid
[ "$(speed_shown)" = 3000 ] || fail "the Speed field changed to \"$(speed_shown)\" while the path was laid out"

# ---- The Speed typed into its field once the path is laid. ----
import -window "$path" path_before_speed.png
type_into_field "$path" 250 76 1500
# The flight is worked out again: the panel shows its new number of frames.
frames_changed() {
  import -window "$path" path_now.png
  [ "$(compare -metric AE -extract 160x20+20+434 path_before_speed.png path_now.png null: 2>&1 | cut -d' ' -f1)" -gt 0 ] 2>/dev/null
}
for i in $(seq 60); do frames_changed && break; sleep 0.5; done
sleep 1
[ "$(speed_shown)" = 1500 ] || fail "the Speed field shows \"$(speed_shown)\" after 1500 was typed"

# ---- "Edit node" and a click on the third node: the node editor opens on it. ----
click_until_taken "$path" 90 132 || fail "Edit node was not pressed"
sleep 1
click_in "$topo" 160 100
editor=$(wait_window '^Manual Node Editor$' 20) || fail "Edit node and a click on a node opened no node editor"
sleep 1
import -window "$editor" editor.png
screenshot node_editor
# The node at map pixel (160, 100): 130 and 180 samples of 30 m from the map's bottom left.
for f in "Node X:64:3900" "Node Y:94:5400" "Speed:168:1500"; do
  IFS=: read -r label row want <<<"$f"
  shown=$(read_field editor.png 192 "$row" 6)
  [ "$shown" = "$want" ] || fail "the node editor shows $label $shown, not $want"
done
# Node X 4500 and OK: the node moves 20 map pixels to the east.
type_into_field "$editor" 215 71 4500
click_in "$editor" 38 23  # "  OK  "
wait_gone '^Manual Node Editor$' 10 || fail "OK did not close the node editor"
sleep 1.5
click_until_taken "$path" 90 132 || fail "Edit node was not pressed again"  # on the node where it is now
sleep 1
click_in "$topo" 180 100
editor=$(wait_window '^Manual Node Editor$' 20) || fail "the edited node is not where its new X puts it"
sleep 1
import -window "$editor" editor.png
shown=$(read_field editor.png 192 64 6)
[ "$shown" = 4500 ] || fail "the edited node shows Node X $shown, not 4500"
click_in "$editor" 323 23  # "Cancel"
wait_gone '^Manual Node Editor$' 10 || fail "Cancel did not close the node editor"
sleep 1

# ---- Esc in the open Vehicle type list, the list closed by a press beside it; then Preview path. ----
click_in "$path" 90 48
sleep 1
screenshot vehicle_list
keys_to "$path" Escape
sleep 0.5
click_in "$path" 250 230
sleep 1
expect_preview_plays "Esc in the Vehicle type list" list

# ---- Esc in the Speed field (the edit is given up); then Preview path. ----
click_in "$path" 250 76
sleep 0.5
keys_to "$path" Escape
sleep 1
[ "$(speed_shown)" = 1500 ] || fail "Esc in the Speed field left \"$(speed_shown)\""
expect_preview_plays "Esc in the Speed field" field

quit_through_menu
echo PASS
