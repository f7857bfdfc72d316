# Laying out a flight as a person does on the Path panel: "Create a new path" and nodes clicked on the map, with a
# click and typing on the Speed field meanwhile (the placement holds the input until the right button ends it);
# the Speed typed afterwards; "Edit node" and a click on a node open the node editor on that node, whose OK moves
# it. Esc in the open Vehicle type list and Esc in the Speed field ask nothing running to stop: "Preview path"
# plays the flight after each.
source "$(dirname "$0")/gui_lib.sh"
read_field() { python3 "$source_dir/tests/gui/read_field.py" "$@"; }

# 0 when the Speed field of the Path panel reads $1.
speed_reads() {
  field_reads "$path" 222 68 6 "$1"
}

# "Preview path" plays the flight in the Preview window; fails when the window does not change ($1 says after what).
# The flight is let play to its end.
expect_preview_plays() {
  wait_settled "$preview" preview_before.png "the preview was never drawn to the end before Preview path"
  click_on "$path" 150 272
  wait_window_change "$preview" preview_before.png preview_playing.png ||
    fail "Preview path did not play after $1: stopped at once"
  screenshot "preview_after_$2"
  wait_settled "$preview" preview_played.png "the flight of Preview path did not end"
}

# The colours of the 5 by 5 map pixels around the point halfway between map pixels ($1, $2) and ($3, $4), a line
# of "#RRGGBB" each.
halfway_colours() {
  local x=$((($1 + $3) / 2 - 2)) y=$((($2 + $4) / 2 - 2))
  shot "$topo" map_halfway.png "5x5+$x+$y" || return 1
  convert map_halfway.png txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'
}

# 0 when the map shows the path's segment (black) halfway between map pixels ($1, $2) and ($3, $4).
segment_shown() {
  seen="no segment of the path halfway between $1,$2 and $3,$4"
  halfway_colours "$@" | grep -q '^#000000$'
}

# 0 when the map shows the rubber band (neither the path's black nor the green of the flat land) halfway between
# map pixels ($1, $2) and ($3, $4).
band_shown() {
  seen="no rubber band halfway between $1,$2 and $3,$4"
  halfway_colours "$@" | grep -qv -e '^#000000$' -e '^#004000$'
}

# Places a new node at ($3, $4) of the map while the path is laid out, as a person does: the pointer comes there,
# the rubber band from the node before it at ($1, $2) follows, and a click places the node; then waits until the map
# shows the path's segment to it.
place_node() {
  xdotool mousemove --window "$topo" "$3" "$4"
  wait_for "the rubber band did not follow the pointer to $3,$4" band_shown "$@"
  xdotool click 1
  wait_for "the node at $3,$4 was not placed on the map" segment_shown "$@"
}

start_with_path_panel
preview=$(wait_window '^Preview$') || fail "no preview window"
wait_settled "$preview" preview_start.png "the preview was never drawn"
speed_reads 3000 || fail "the Speed field shows \"$seen\" at start, not 3000"

# ---- A new path of four nodes; a click on the Speed field and typing while the nodes are placed. ----
wait_settled "$topo" map_start.png "the map was never drawn"
# "Create a new path" is pressed, as a person sees it, before the map is clicked.
click_taken "$path" 150 20 "" "Create a new path was not pressed"
wait_idle "after Create a new path was pressed"
click_in "$topo" 60 200
# Each further node, as a person sees it placed before moving on: the map draws the path's segment to it in black.
place_node 60 200 100 120
# A click on the Speed field and typing while the path is laid out: the placement holds the input.
click_in "$path" 250 76
xdotool type --delay 80 "99"
place_node 100 120 160 100
place_node 160 100 220 150
xdotool mousemove --window "$topo" 240 240
screenshot placing
import -window "$path" path_before_end.png
click_in "$topo" 240 240 3  # the right button ends the path
# The path is laid once the panel shows its frames and its profile (a busy machine takes a while).
wait_window_change "$path" path_before_end.png path_ended.png || fail "the Path panel did not show the laid path"
wait_settled "$path" path_ended.png "the Path panel was never drawn to the end with the laid path"
screenshot path_laid
speed_reads 3000 || fail "the Speed field changed to \"$seen\" while the path was laid out"

# ---- The Speed typed into its field once the path is laid. ----
frames_area=160x20+20+434
convert path_ended.png -crop "$frames_area" +repage frames_before.png
type_into_field "$path" 250 76 1500
# The flight is worked out again: the panel shows its new number of frames.
wait_window_change "$path" frames_before.png frames_now.png "" 0 "$frames_area" ||
  fail "the Path panel does not show the flight's new number of frames after Speed 1500"
wait_settled "$path" path_speed.png "the Path panel was never drawn to the end after Speed 1500"
speed_reads 1500 || fail "the Speed field shows \"$seen\" after 1500 was typed"

# ---- "Edit node" and a click on the third node: the node editor opens on it. ----
# 0 when the node editor's fields read as the rows after it say ("label:row:text").
editor_reads() {
  local f label row want shown
  shot "$editor" editor.png || return 1
  for f in "$@"; do
    IFS=: read -r label row want <<<"$f"
    shown=$(read_field editor.png 192 "$row" 6)
    [ "$shown" = "$want" ] || { seen="$label $shown"; return 1; }
  done
}
click_until_taken "$path" 90 132 || fail "Edit node was not pressed"
click_on "$topo" 160 100
editor=$(wait_window '^Manual Node Editor$') || fail "Edit node and a click on a node opened no node editor"
# The node at map pixel (160, 100): 130 and 180 samples of 30 m from the map's bottom left.
poll "$wait_limit" editor_reads "Node X:64:3900" "Node Y:94:5400" "Speed:168:1500" ||
  fail "the node editor does not show the third node: it shows $seen"
screenshot node_editor
# Node X 4500 and OK: the node moves 20 map pixels to the east.
type_into_field "$editor" 215 71 4500
click_on "$editor" 38 23  # "  OK  "
wait_gone '^Manual Node Editor$' || fail "OK did not close the node editor"
click_until_taken "$path" 90 132 || fail "Edit node was not pressed again"  # on the node where it is now
click_on "$topo" 180 100
editor=$(wait_window '^Manual Node Editor$') || fail "the edited node is not where its new X puts it"
poll "$wait_limit" editor_reads "Node X:64:4500" || fail "the edited node shows $seen, not Node X 4500"
click_on "$editor" 323 23  # "Cancel"
wait_gone '^Manual Node Editor$' || fail "Cancel did not close the node editor"

# ---- Esc in the open Vehicle type list, the list closed by a press beside it; then Preview path. ----
wait_settled "$path" path_before_list.png "the Path panel was never drawn to the end before the Vehicle type list"
click_on "$path" 90 48
wait_window_change "$path" path_before_list.png vehicle_list.png "" 20 || fail "the Vehicle type list did not open"
wait_idle "while the Vehicle type list opened"
screenshot vehicle_list
keys_to "$path" Escape
sleep 0.5
click_on "$path" 250 230
wait_idle "after the Vehicle type list was closed"
expect_preview_plays "Esc in the Vehicle type list" list

# ---- Esc in the Speed field (the edit is given up); then Preview path. ----
click_taken "$path" 250 76 "" "a click on the Speed field opened no editing"
keys_to "$path" Escape
wait_idle "after Esc in the Speed field"
poll "$wait_limit" speed_reads 1500 || fail "Esc in the Speed field left \"$seen\""
expect_preview_plays "Esc in the Speed field" field

quit_through_menu
echo PASS
