# Files chosen in the toolkit's file dialogs reach the engine whole: a landscape opened by typing its path into the
# open dialog's location field shows on the map exactly as when it is named on the command line, a rendered
# picture saved through the save dialog is written under the name typed there and holds the picture shown, and
# saving over it asks one question before the file is replaced.
source "$(dirname "$0")/gui_lib.sh"
mkdir -p lands
land="$work/lands/my valley.d4s"
cp "$source_dir/examples/valley.d4s" "$land"

# The map area of the Topo window (256 by 256 pixels at 30, 25).
map_area=256x256+30+25

# The map of the landscape when the program loads it from the command line.
start_program "$land"
wait_started
topo=$(wait_window '^Topo$') || fail "no Topo window"
wait_settled "$topo" topo.png "the map was never drawn"
convert topo.png -crop "$map_area" +repage map_reference.png
quit_through_menu

start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no Topo window"
wait_settled "$topo" topo.png "the map was never drawn"
convert topo.png -crop "$map_area" +repage map0.png
[ "$(pixels_differ map0.png map_reference.png)" -gt 1000 ] || fail "the first map already shows the landscape"
click_file_menu_item 12  # Open Landscape
choose_in_file_dialog '^Load Dalvenor Landscape$' "$land" open
wait_shows "$topo" map_reference.png map1.png "$map_area" "the map does not show the landscape chosen in the dialog"
screenshot landscape_opened

# Image > Save > Save BMP and its dialog.
main=$(wait_window '^Dalvenor$') || fail "no main window"
open_save_bmp() {
  open_image_save b '^Save BMP file$'
}

# Render, then save the picture as a BMP file named in the dialog.
click_render_tool
wait_render_ended
open_save_bmp
choose_in_file_dialog '^Save BMP file$' "$work/my picture.bmp" save
bmp_read() {
  read -r format width height < <(identify -format '%m %w %h\n' "my picture.bmp" 2>/dev/null | head -1)
  case "${format:-}" in BMP*) ;; *) false ;; esac
}
wait_file "my picture.bmp" bmp_read
# The file holds the picture the render window shows (the window shows it under its menu bar), once the window is
# drawn again where the dialog lay over it.
convert "my picture.bmp" saved.png
render_shows_saved() {
  render_shown || return 1
  shot "$rw" shown.png || return 1
  convert shown.png -gravity south -crop "${width}x${height}+0+0" +repage shown_picture.png
  seen="$(pixels_differ shown_picture.png saved.png) pixels differ"
  [ "$(pixels_differ shown_picture.png saved.png)" = 0 ]
}
wait_for "the saved picture is not the one shown" render_shows_saved

# Saving over it asks once, the program's own question, and its first answer replaces the file. The dialog opens in
# the folder of the last save: the name is enough.
before=$(stat -c %y "my picture.bmp")
open_save_bmp
dlg=$(wait_window '^Save BMP file$') || fail "no save dialog"
wait_idle "before the name was typed into the save dialog"
keys_to "$dlg" ctrl+a
xdotool type --delay 30 "my picture.bmp"
wait_idle "while the name was typed into the save dialog"
xdotool key Return
wait_gone '^Save BMP file$' || fail "the file dialog asks a question of its own before the program's"
box=$(wait_question) || fail "no question before the file is replaced"
answer_box "$box" Return
replaced() {
  seen="the file's time $(stat -c %y "my picture.bmp")"
  [ "$(stat -c %y "my picture.bmp")" != "$before" ] && file_complete "my picture.bmp" bmp_read
}
wait_for "the file was not replaced" replaced
# Nothing more is asked: once the program has done all that the answer asked, no second question is shown.
wait_idle "after the file was replaced"
question_shown && fail "a second question after the file was replaced"
quit_through_menu
echo PASS
