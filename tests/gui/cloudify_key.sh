# F5 at the main frame runs Cloudify: the map and the preview show the reshaped landscape while "Accept
# Cloudify?" is asked; "No" puts the landscape back as it was, "Yes" keeps it.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no Topo window"
preview=$(wait_window '^Preview$') || fail "no Preview window"
wait_settled "$topo" topo_before.png "the map was never drawn"
wait_settled "$preview" preview_before.png "the preview was never drawn"

# Presses F5 in the main frame and waits for the question with the reshaped landscape on the map.
cloudify() {
  keys_to "$main" F5
  box=$(wait_question) || fail "no question after F5"
  wait_window_change "$topo" topo_before.png "topo_$1.png" || fail "the map does not show the cloudified landscape"
  wait_window_change "$preview" preview_before.png "preview_$1.png" || fail "the preview does not show it"
}

cloudify asked
screenshot cloudify_question
answer_box "$box" Tab Return  # "No"
wait_shows "$topo" topo_before.png topo_now.png "" "after No the map does not show the landscape as it was"

cloudify again
answer_box "$box" Return  # "Yes"
wait_settled "$topo" topo_kept.png "the map was never drawn after Yes"
[ "$(pixels_differ topo_before.png topo_kept.png)" -gt 500 ] || fail "after Yes the map shows the old landscape"
screenshot cloudify_kept
quit_through_menu
echo PASS
