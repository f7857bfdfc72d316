# The keys of the main frame work while the "Select" window has the keyboard, as they do in the main window: after
# a click on "Camera" there (its panel hides, the Select window keeps the keyboard), '+' raises the camera (placed
# by the keys after "Place camera") and the map's status line shows it, F2 asks for the priority, and Alt+X ends the
# program.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
sel=$(wait_window '^Select$') || fail "no Select window"
topo=$(wait_window '^Topo$') || fail "no map window"
cam=$(wait_window '^Camera$') || fail "no Camera panel"
click_until_taken "$cam" 85 49 || fail "\"Place camera\" took no click"
focus_window "$sel"  # the window manager gives the keyboard to the window the user clicks into
click_tool 4
wait_gone '^Camera$' || fail "a click on Camera did not hide the Camera panel"
screenshot select_active
wait_settled "$topo" topo_before.png "the map was never drawn"
xdotool key --delay 100 plus plus plus
wait_window_change "$topo" topo_before.png topo_after.png "" 50 || fail "'+' in the Select window did not raise the camera"
wait_idle "after '+'"
xdotool key F2
box=$(wait_question) || fail "F2 in the Select window did not ask for the priority"
screenshot select_f2
answer_box "$box" Return
keys_to "$sel" alt+x
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "Alt+X in the Select window did not end the program (status $status)"
[ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview)$')" ] || fail "windows left after Alt+X"
echo PASS
