# The value box as a person uses it: it opens with the keyboard on its number, selected, so that a number typed at
# once replaces it and Return takes it; the JPEG quality typed that way is the one the written file has. Text that
# is not a whole number is refused in the box, which stays open, says so, and has its text selected for typing again.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
main=$(wait_window '^Dalvenor$') || fail "no main window"
click_render_tool
for i in $(seq 1 100); do render_window >/dev/null && break; sleep 0.3; done
render_window >/dev/null || fail "no render window"

open_image_save j '^Save JPEG file$'  # Save JPG
choose_in_file_dialog '^Save JPEG file$' "$work/typed.jpg" save
box=$(wait_window '^Enter Value$' 30) || fail "no value box for the JPEG quality"
geometry "$box"
height_asked=$HEIGHT
screenshot value_box

answer_value "$box" 4x
sleep 1.5
window_visible "$box" || fail "the value box took \"4x\", which is not a number"
[ -e typed.jpg ] && fail "a JPEG was written after \"4x\""
geometry "$box"
[ "$HEIGHT" -gt "$height_asked" ] || fail "the value box does not say why it refused \"4x\""
screenshot value_refused

answer_value "$box" 40
wait_gone '^Enter Value$' 10 || fail "the value box did not take 40 typed over the refused text"
for i in $(seq 1 50); do [ -s typed.jpg ] && break; sleep 0.2; done
[ -s typed.jpg ] || fail "no JPEG written"
quality=$(identify -format '%Q' typed.jpg)
[ "$quality" = 40 ] || fail "the JPEG was written with quality $quality, not the 40 typed"
quit_through_menu
echo PASS
