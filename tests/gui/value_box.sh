# The value box as a person uses it: it opens with the keyboard on its number, selected, so that a number typed at
# once replaces it and Return takes it; the JPEG quality typed that way is the one the written file has. Text that
# is not a whole number is refused in the box, which stays open, says so, and has its text selected for typing again.
# Esc or a close request cancels the box: the JPEG quality box (OK only) cancels its save, which writes nothing, leaves
# a file of that name as it was and says nothing; Esc on the height box of Set landscape size (Shift held) leaves the
# landscape as it is, the width typed into the box before it too.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"

# Set landscape size with Shift held asks the width, then the height; Esc on the height box leaves the landscape. It
# comes first, while no render window covers the tools.
topo=$(wait_window '^Topo$') || fail "no map window"
click_tool 12
creation=$(wait_window '^Creation$') || fail "the Creation panel did not open"
point_at "$creation" 150 72  # "Set landscape size"
wait_settled "$topo" map_before.png "the map was never drawn to the end"
xdotool keydown shift click 1 keyup shift
box=$(wait_window '^Enter Value$') || fail "no value box after a Shift-click on Set landscape size"
wait_for "the first value box of Set landscape size does not ask the width" box_says "$box" "Enter desired landscape width:"
answer_value "$box" 300
wait_hidden "$box" || fail "the width box of Set landscape size did not take 300"
box=$(wait_window '^Enter Value$') || fail "no height box after the width of Set landscape size"
wait_for "the second value box of Set landscape size does not ask the height" box_says "$box" "Enter desired landscape height:"
wait_idle "while the height box of Set landscape size opened"
keys_to "$box" Escape
wait_gone '^Enter Value$' || fail "the height box of Set landscape size did not close on Escape"
wait_settled "$topo" map_after.png "the map was never drawn to the end after Escape"
! question_shown || fail "a message was shown after Escape on the height box of Set landscape size"
n=$(pixels_differ map_before.png map_after.png)
[ "$n" = 0 ] || fail "the map changed after Escape on the height box of Set landscape size ($n pixels)"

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

# Image > Save > Save JPG to the name $1 (answering Replace when the file is there), and the quality box closed with
# $2: Escape (the key) or close (a close request, as the window manager's close box sends).
cancel_quality() {
  local name="$1" how="$2" b
  open_image_save j '^Save JPEG file$'
  choose_in_file_dialog '^Save JPEG file$' "$work/$name" save
  if [ -e "$name" ]; then
    b=$(wait_question) || fail "no question before $name would be replaced"
    answer_box "$b" Return  # Replace
  fi
  b=$(wait_window '^Enter Value$') || fail "no value box for the JPEG quality of $name"
  wait_idle "while the value box for $name opened"
  if [ "$how" = close ]; then ask_close "$b"; else keys_to "$b" "$how"; fi
  wait_gone '^Enter Value$' || fail "the JPEG quality box for $name did not close on $how"
  wait_idle "after $how on the JPEG quality box for $name"
  ! question_shown || fail "a message was shown after $how on the JPEG quality box for $name"
}
# Esc over typed.jpg, its replacing confirmed: the file keeps its bytes, its time and its inode (the same picture
# written again at the same quality would have the same bytes). A close request with a new name: no file.
cp typed.jpg kept.jpg
stamp=$(stat -c '%y %i' typed.jpg)
cancel_quality typed.jpg Escape
cmp -s typed.jpg kept.jpg && [ "$(stat -c '%y %i' typed.jpg)" = "$stamp" ] ||
  fail "typed.jpg was written over after Escape on its quality box"
cancel_quality closed.jpg close
[ -e closed.jpg ] && fail "closed.jpg was written after a close request of its quality box"
left=$(ls | grep -v -e '\.png$' -e '^program\.\(out\|err\)$' | tr '\n' ' ')
[ "$left" = "kept.jpg typed.jpg " ] || fail "the folder holds $left after the cancelled saves"
screenshot quality_cancelled

quit_through_menu
echo PASS
