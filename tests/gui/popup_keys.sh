# Keys reach the panels while the engine waits for the user: F10 redraws a control panel; Esc and Enter close the
# About, About Landscape, About Image and Display (Image panel, Display options) pop-ups; in the Colours panel a red
# value typed into its field shows on the current colour's swatch, Enter accepts it (the panel opened again shows
# it) and Esc cancels a further change.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
main=$(wait_window '^Dalvenor$')

# Opens the Help menu's item $1 pixels above the menu's bottom edge and waits for the pop-up titled $2.
open_help_item() {
  local menu
  click_in "$main" 285 10
  menu=$(open_menu_window) || fail "the Help menu did not open"
  geometry "$menu"
  click_in "$menu" 60 $((HEIGHT - $1))
  wait_window "$2" 20 || fail "the $2 pop-up did not open"
}

# F10 in a control panel redraws it and puts the landscape's name back on the map's status strip, here over the
# camera position that a nudge with the Left key showed there.
topo=$(wait_window '^Topo$')
cam=$(wait_window '^Camera$')
click_in "$cam" 85 49  # Place camera: the arrow keys now nudge the camera
sleep 0.5
xdotool mousemove --window "$cam" 150 480
keys_to "$cam" Left
sleep 1
import -window "$topo" topo0.png
convert topo0.png -crop 256x16+30+1 +repage strip0.png
keys_to "$cam" F10
strip_back=no
for i in $(seq 1 20); do
  import -window "$topo" topo1.png
  convert topo1.png -crop 256x16+30+1 +repage strip1.png
  [ "$(pixels_differ strip0.png strip1.png)" -gt 20 ] && { strip_back=yes; break; }
  sleep 0.3
done
[ $strip_back = yes ] || fail "F10 in the Camera panel did not reach it"
click_in "$cam" 85 49
sleep 0.5

# Each pop-up closes with each key, pressed with the pointer resting elsewhere.
for key in Escape Return; do
  for item in "62 ^About\$" "38 ^About Landscape\$" "14 ^About Image\$" "display ^Display\$"; do
    read -r where title <<< "$item"
    if [ "$where" = display ]; then
      click_tool 14
      image=$(wait_window '^Image$' 20) || fail "the Image panel did not open"
      sleep 0.5
      click_in "$image" 150 468  # Display options
      popup=$(wait_window "$title" 20) || fail "the Display pop-up did not open"
    else
      popup=$(open_help_item "$where" "$title")
    fi
    sleep 0.5
    xdotool mousemove 1200 1000
    keys_to "$popup" "$key"
    wait_gone "$title" 10 || fail "$key did not close the $title pop-up"
    sleep 0.5
  done
done

# The Colours panel from the Light panel's Colors button, on its Sky page with the Sky colour chosen.
open_colours() {
  local light popup
  light=$(wait_window '^Light$' 10) || fail "no Light panel"
  click_in "$light" 60 476
  popup=$(wait_window '^Colors$' 20) || fail "the Colours panel did not open"
  sleep 1
  click_in "$popup" 446 204  # the Sky colour's button
  sleep 0.5
  echo "$popup"
}
# The red of the current colour's swatch.
swatch_red() {
  import -window "$1" colours.png 2>/dev/null
  convert colours.png -format '%[fx:round(255*p{170,470}.r)]' info:
}
click_tool 5
colours=$(open_colours)
type_into_field "$colours" 64 108 255
[ "$(swatch_red "$colours")" = 255 ] || fail "red 255 typed into the Colours panel does not show"
screenshot colours_typed
keys_to "$colours" Return
wait_gone '^Colors$' 10 || fail "Enter did not close the Colours panel"
colours=$(open_colours)
[ "$(swatch_red "$colours")" = 255 ] || fail "Enter did not keep red 255 (the swatch shows red $(swatch_red "$colours"))"
type_into_field "$colours" 64 108 0
[ "$(swatch_red "$colours")" = 0 ] || fail "red 0 typed into the Colours panel does not show"
keys_to "$colours" Escape
wait_gone '^Colors$' 10 || fail "Esc did not close the Colours panel"
colours=$(open_colours)
[ "$(swatch_red "$colours")" = 255 ] || fail "Esc did not cancel red 0 (the swatch shows red $(swatch_red "$colours"))"
keys_to "$colours" Escape
wait_gone '^Colors$' 10 || fail "Esc did not close the Colours panel"
quit_through_menu
echo PASS
