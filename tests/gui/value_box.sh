# The value box as a person uses it: it opens with the keyboard on its number, selected, so that a number typed at
# once replaces it and Return takes it; the JPEG quality typed that way is the one the written file has. Text that
# is not a whole number is refused in the box, which stays open, says so, and has its text selected for typing again.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
click_render_tool
wait_render_ended

open_image_save j '^Save JPEG file$'  # Save JPG
choose_in_file_dialog '^Save JPEG file$' "$work/typed.jpg" save
box=$(wait_window '^Enter Value$') || fail "no value box for the JPEG quality"
wait_idle "while the value box opened"
geometry "$box"
height_asked=$HEIGHT
screenshot value_box

answer_value "$box" 4x
# 0 when the value box has grown to say why it refused the text.
box_grown() {
  window_visible "$box" || { seen="the value box closed"; return 1; }
  geometry "$box"
  seen="the value box $HEIGHT pixels high, $height_asked when asked"
  [ "$HEIGHT" -gt "$height_asked" ]
}
poll "$wait_limit" box_grown || fail "the value box does not say why it refused \"4x\" ($seen)"
wait_idle "after \"4x\" was refused"
window_visible "$box" || fail "the value box took \"4x\", which is not a number"
[ -e typed.jpg ] && fail "a JPEG was written after \"4x\""
screenshot value_refused

answer_value "$box" 40
wait_gone '^Enter Value$' || fail "the value box did not take 40 typed over the refused text"
wait_file typed.jpg identify typed.jpg
quality=$(identify -format '%Q' typed.jpg)
[ "$quality" = 40 ] || fail "the JPEG was written with quality $quality, not the 40 typed"
quit_through_menu
echo PASS
