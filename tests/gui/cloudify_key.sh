# F5 at the main frame runs Cloudify: the map and the preview show the reshaped landscape while "Accept
# Cloudify?" is asked; "No" puts the landscape back as it was, "Yes" keeps it.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
main=$(wait_window '^Dalvenor$') || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no Topo window"
preview=$(wait_window '^Preview$') || fail "no Preview window"
import -window "$topo" topo_before.png
import -window "$preview" preview_before.png

# Presses F5 in the main frame and waits for the question with the reshaped landscape on the map.
cloudify() {
  keys_to "$main" F5
  box=$(wait_question 30) || fail "no question after F5"
  wait_window_change "$topo" topo_before.png "topo_$1.png" 20 || fail "the map does not show the cloudified landscape"
  wait_window_change "$preview" preview_before.png "preview_$1.png" 20 || fail "the preview does not show it"
}

cloudify asked
screenshot cloudify_question
keys_to "$box" Tab Return  # "No"
wait_map_back() {
  local end=$((SECONDS + 20))
  while [ $SECONDS -lt $end ]; do
    import -window "$topo" topo_now.png 2>/dev/null
    [ "$(pixels_differ topo_before.png topo_now.png)" = 0 ] && return 0
    sleep 0.3
  done
  return 1
}
wait_map_back || fail "after No the map does not show the landscape as it was ($(pixels_differ topo_before.png topo_now.png) pixels differ)"

cloudify again
keys_to "$box" Return  # "Yes"
sleep 2
import -window "$topo" topo_kept.png
[ "$(pixels_differ topo_before.png topo_kept.png)" -gt 500 ] || fail "after Yes the map shows the old landscape"
screenshot cloudify_kept
quit_through_menu
echo PASS
