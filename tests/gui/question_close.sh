# Closing a question's window never carries out a choice the user did not make. "Choose fill type:" of Enlarge
# section has no answer that leaves the landscape alone, so a close request (the window manager's close box or
# Alt+F4) is refused: the question stays, the landscape is unchanged, and only an answer enlarges it.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/examples/valley.d4s"
wait_started
topo=$(wait_window '^Topo$') || fail "no Topo window"

# Creation panel, "Enlarge section", and the quarter placed with a click on the map.
click_tool 12
creation=$(wait_window '^Creation$') || fail "the Creation panel did not open"
wait_settled "$creation" creation.png "the Creation panel was never drawn"
click_on "$creation" 150 296
poll "$wait_limit" field_reads "$topo" 30 1 32 "Mark Region:" on-ground ||
  fail "\"Enlarge section\" does not ask for the region (the status line reads \"$seen\")"
tap "$topo" 100 150
box=$(wait_question) || fail "no fill type question after the quarter was placed"
wait_settled "$topo" map_asked.png "the map was never drawn to the end while the question is asked"
screenshot fill_type_question

ask_close "$box"
sleep 2  # the time a wrong close would take to show
wait_idle "after the close request"
screenshot fill_type_closed
window_visible "$box" || fail "the fill type question closed on a close request"
shows_picture "$topo" map_asked.png map_closed.png || fail "the landscape changed after the close request ($seen)"

# The question's own answer does enlarge: the map shows the quarter spread over the whole.
answer_box "$box" Return  # "Interpolate"
wait_window_change "$topo" map_asked.png map_enlarged.png || fail "the map does not show the enlarged landscape"
quit_through_menu
echo PASS
