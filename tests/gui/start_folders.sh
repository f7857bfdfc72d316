# The file dialogs open in the folders the program finds at its start whatever the letter case of their names: with
# a folder "jpg" (not "JPG") in the folder the program starts in, Image > Load > Load JPG opens in it, so that a
# picture there is chosen by its bare name, and the render window shows that picture.
source "$(dirname "$0")/gui_lib.sh"
mkdir -p jpg
convert -size 200x150 xc:'rgb(220,40,30)' -quality 95 jpg/far.jpg

start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
wait_idle "before Image > Load"
keys_to "$main" alt+i  # the Image menu; its first item, the Load submenu, is the one chosen
menu_level 1 >/dev/null || fail "the Image menu did not open"
xdotool key --delay 300 Right
menu_level 2 >/dev/null || fail "the Image menu's Load submenu did not open"
xdotool key j
choose_in_file_dialog '^Load JPEG file$' far.jpg open

# The picture shows in the render window: its middle is the picture's red.
shows_red() {
  render_shown || return 1
  shot "$rw" shown.png || return 1
  geometry "$rw"
  seen="the middle of the render window is $(pixel_rgb shown.png $((WIDTH / 2)) $((HEIGHT / 2)))"
  local r g b
  IFS=, read -r r g b <<<"$(pixel_rgb shown.png $((WIDTH / 2)) $((HEIGHT / 2)))"
  [ "${r:-0}" -gt 180 ] && [ "${g:-255}" -lt 90 ] && [ "${b:-255}" -lt 90 ]
}
wait_for "the picture in the folder jpg was not loaded by its bare name" shows_red
grep -q "Error" program.err && fail "the program reported an error: $(grep -m1 Error program.err)"
screenshot picture_loaded
quit_through_menu
