# Closing a question's window never carries out a choice the user did not make. "Choose fill type:" of Enlarge
# section has no answer that leaves the landscape alone, so a close request (the window manager's close box or
# Alt+F4) is refused: the question stays, the landscape is unchanged, and only an answer enlarges it.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/examples/valley.d4s"
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
topo=$(wait_window '^Topo$') || fail "no Topo window"

# Creation panel, "Enlarge section", and the quarter placed with a click on the map.
click_tool 12
creation=$(wait_window '^Creation$' 20) || fail "the Creation panel did not open"
sleep 1
click_in "$creation" 150 296
sleep 1
tap "$topo" 100 150
box=$(wait_question 30) || fail "no fill type question after the quarter was placed"
sleep 1
import -window "$topo" map_asked.png
screenshot fill_type_question

ask_close "$box"
sleep 2
screenshot fill_type_closed
import -window "$topo" map_closed.png
[ "$(pixels_differ map_asked.png map_closed.png)" = 0 ] || fail "the landscape changed after the close request"
window_visible "$box" || fail "the fill type question closed on a close request"

# The question's own answer does enlarge: the map shows the quarter spread over the whole.
keys_to "$box" Return  # "Interpolate"
for i in $(seq 1 100); do window_visible "$box" || break; sleep 0.2; done
window_visible "$box" && fail "the fill type question did not take its answer"
wait_window_change "$topo" map_asked.png map_enlarged.png 20 || fail "the map does not show the enlarged landscape"
quit_through_menu
echo PASS
