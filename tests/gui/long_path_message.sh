# A message box that names a long path (a script given on the command line that is missing, under sixteen folders of
# accented names) shows the path whole over several lines: the box lies on the screen, its button within reach.
# screen: 1280x1024x24
source "$(dirname "$0")/gui_lib.sh"
folder=""
for i in $(seq 16); do folder="$folder$(printf 'é%.0s' $(seq 120))/"; done
start_program "$work/${folder}missing.scr"
box=$(wait_question) || fail "no message box that lies within the screen's width"
wait_settled "$box" long_path_box.png "the message box was never drawn"
cp long_path_box.png "$shots/long_path_box.png"
on_screen "$box" 1280 1024 || fail "the message box does not lie on the screen: $seen"
geometry "$box"
[ "$HEIGHT" -gt 300 ] || fail "the message box of $WIDTH x $HEIGHT cannot hold the path on its lines"
answer_box "$box" Return
wait_started
quit_through_menu
echo PASS
