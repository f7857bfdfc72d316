# Files chosen in the toolkit's file dialogs reach the engine whole: a landscape opened by typing its path into the
# open dialog's location field shows on the map exactly as when it is named on the command line, a rendered
# picture saved through the save dialog is written under the name typed there and holds the picture shown, and
# saving over it asks one question before the file is replaced.
source "$(dirname "$0")/gui_lib.sh"
mkdir -p lands
land="$work/lands/my valley.d4s"
cp "$source_dir/examples/valley.d4s" "$land"

# The map area of the Topo window (256 by 256 pixels at 30, 25) into $1.
take_map() {
  local topo
  topo=$(wait_window '^Topo$') || fail "no Topo window"
  import -window "$topo" topo.png 2>/dev/null
  convert topo.png -crop 256x256+30+25 +repage "$1"
}

# The map of the landscape when the program loads it from the command line.
start_program "$land"
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 2
take_map map_reference.png
quit_through_menu

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 2
take_map map0.png
[ "$(pixels_differ map0.png map_reference.png)" -gt 1000 ] || fail "the first map already shows the landscape"
main=$(wait_window '^Dalvenor$')
click_in "$main" 18 10
menu=$(open_menu_window) || fail "the File menu did not open"
click_in "$menu" 40 12  # Open Landscape
choose_in_file_dialog '^Load Dalvenor Landscape$' "$land" open
shown=no
for i in $(seq 1 50); do
  take_map map1.png
  [ "$(pixels_differ map1.png map_reference.png)" = 0 ] && { shown=yes; break; }
  sleep 0.4
done
screenshot landscape_opened
[ $shown = yes ] || fail "the map does not show the landscape chosen in the dialog"

# Image > Save > Save BMP and its dialog.
open_save_bmp() {
  open_image_save b '^Save BMP file$' || fail "Image > Save > Save BMP did not open its dialog"
}

# Render, then save the picture as a BMP file named in the dialog.
click_render_tool
for i in $(seq 1 100); do render_window >/dev/null && break; sleep 0.3; done
render_window >/dev/null || fail "no render window"
open_save_bmp
choose_in_file_dialog '^Save BMP file$' "$work/my picture.bmp" save
for i in $(seq 1 50); do [ -s "my picture.bmp" ] && break; sleep 0.2; done
sleep 1
[ -s "my picture.bmp" ] || fail "no file under the typed name (files: $(ls | tr '\n' ' '))"
read -r format width height < <(identify -format '%m %w %h\n' "my picture.bmp" 2>/dev/null | head -1)
case "$format" in BMP*) ;; *) false ;; esac || fail "the saved file is not read as a BMP picture (${format:-unreadable})"
# The file holds the picture the render window shows (the window shows it under its menu bar).
rw=$(render_window) || fail "render window lost"
import -window "$rw" shown.png
convert shown.png -gravity south -crop "${width}x${height}+0+0" +repage shown_picture.png
convert "my picture.bmp" saved.png
[ "$(pixels_differ shown_picture.png saved.png)" = 0 ] || fail "the saved picture is not the one shown"

# Saving over it asks once, the program's own question, and its first answer replaces the file. The dialog opens in
# the folder of the last save: the name is enough.
before=$(stat -c %y "my picture.bmp")
open_save_bmp
dlg=$(wait_window '^Save BMP file$' 10) || fail "no save dialog"
sleep 1
keys_to "$dlg" ctrl+a
xdotool type --delay 30 "my picture.bmp"
sleep 1
xdotool key Return
wait_gone '^Save BMP file$' 10 || fail "the file dialog asks a question of its own before the program's"
box=$(wait_question 20) || fail "no question before the file is replaced"
keys_to "$box" Return
for i in $(seq 1 50); do [ "$(stat -c %y "my picture.bmp")" != "$before" ] && break; sleep 0.2; done
[ "$(stat -c %y "my picture.bmp")" != "$before" ] || fail "the file was not replaced"
sleep 1
[ -z "$(wait_question 2)" ] || fail "a second question after the file was replaced"
quit_through_menu
echo PASS
