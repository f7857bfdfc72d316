# A pop-up panel takes the input while it is open and gives it back when it closes: after "About" is closed with its
# OK button, placing the camera on the map works again, and the click's release reaching the closed window touches
# nothing freed. Quitting while a pop-up is open ends the program with status 0.
source "$(dirname "$0")/gui_lib.sh"

# Opens Help > About Dalvenor (the third item from the end of the Help menu); its window into $about.
open_about() {
  local main menu
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  wait_idle "before the Help menu was opened"
  click_in "$main" 285 10
  menu=$(open_menu_window) || fail "the Help menu did not open"
  geometry "$menu"
  click_in "$menu" 60 $((HEIGHT - 62))
  about=$(wait_window '^About$') || fail "the About panel did not open"
  wait_settled "$about" about.png "the About panel was never drawn"
}

start_program
wait_started
open_about
screenshot popup_open
click_on "$about" 34 17  # OK
wait_gone '^About$' || fail "OK did not close the About panel"
# The panels take clicks again: "Place camera", then a click on the map moves the camera and the preview.
cam=$(wait_window '^Camera$') || fail "no Camera panel"
preview=$(wait_window '^Preview$')
wait_settled "$preview" preview0.png "the preview was never drawn again after the pop-up closed"
click_taken "$cam" 85 49 "" "\"Place camera\" took no click after the pop-up closed"
topo=$(wait_window '^Topo$')
click_on "$topo" 80 220
wait_window_change "$preview" preview0.png preview1.png || fail "the map takes no click after the pop-up closed"
# Quit with the pop-up open.
open_about
keys_to "$about" alt+x
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "exit status $status when quitting with a pop-up open (stderr: $(tail -5 program.err))"
echo PASS
