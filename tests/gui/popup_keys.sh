# Keys reach the panels while the engine waits for the user: F10 redraws a control panel; Esc and Enter close the
# About, About Landscape, About Image and Display (Image panel, Display options) pop-ups; in the Colours panel a red
# value typed into its field shows on the current colour's swatch, Enter accepts it (the panel opened again shows
# it) and Esc cancels a further change.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
main=$(wait_window '^Dalvenor$')

# Opens the Help menu's item $1 pixels above the menu's bottom edge and waits for the pop-up titled $2; its window
# into $popup.
open_help_item() {
  local menu
  wait_idle "before the Help menu was opened"
  click_in "$main" 285 10
  menu=$(open_menu_window) || fail "the Help menu did not open"
  geometry "$menu"
  click_in "$menu" 60 $((HEIGHT - $1))
  popup=$(wait_window "$2") || fail "the $2 pop-up did not open"
}

# F10 in a control panel redraws it and puts the landscape's name back on the map's status strip, here over the
# camera position that a nudge with the Left key showed there.
strip=256x16+30+1
topo=$(wait_window '^Topo$')
cam=$(wait_window '^Camera$')
click_taken "$cam" 85 49 "" "\"Place camera\" took no click"  # the arrow keys now nudge the camera
xdotool mousemove --window "$cam" 150 480
keys_to "$cam" Left
wait_settled "$topo" topo0.png "the map was never drawn to the end after the nudge"
convert topo0.png -crop "$strip" +repage strip0.png
keys_to "$cam" F10
wait_window_change "$topo" strip0.png strip1.png "" 20 "$strip" || fail "F10 in the Camera panel did not reach it"
click_taken "$cam" 85 49 "" "\"Place camera\" took no second click"

# Each pop-up closes with each key, pressed with the pointer resting elsewhere.
for key in Escape Return; do
  for item in "62 ^About\$" "38 ^About Landscape\$" "14 ^About Image\$" "display ^Display\$"; do
    read -r where title <<< "$item"
    if [ "$where" = display ]; then
      click_tool 14
      image=$(wait_window '^Image$') || fail "the Image panel did not open"
      wait_settled "$image" image_panel.png "the Image panel was never drawn"
      click_on "$image" 150 468  # Display options
      popup=$(wait_window "$title") || fail "the Display pop-up did not open"
    else
      open_help_item "$where" "$title"
    fi
    wait_settled "$popup" popup.png "the $title pop-up was never drawn"
    xdotool mousemove 1200 1000
    keys_to "$popup" "$key"
    wait_gone "$title" || fail "$key did not close the $title pop-up"
  done
done

# The Colours panel from the Light panel's Colors button, on its Sky page with the Sky colour chosen; its window into
# $colours.
open_colours() {
  local light
  light=$(wait_window '^Light$') || fail "no Light panel"
  wait_settled "$light" light_panel.png "the Light panel was never drawn"
  click_on "$light" 60 476
  colours=$(wait_window '^Colors$') || fail "the Colours panel did not open"
  wait_settled "$colours" colours_open.png "the Colours panel was never drawn"
  click_on "$colours" 446 204  # the Sky colour's button
  wait_idle "after the Sky colour was chosen"
}
# 0 when the red of the current colour's swatch is $1.
swatch_red_is() {
  shot "$colours" colours.png || return 1
  seen="red $(convert colours.png -format '%[fx:round(255*p{170,470}.r)]' info:)"
  [ "$seen" = "red $1" ]
}
click_tool 5
open_colours
type_into_field "$colours" 64 108 255
poll "$wait_limit" swatch_red_is 255 || fail "red 255 typed into the Colours panel does not show (the swatch shows $seen)"
screenshot colours_typed
keys_to "$colours" Return
wait_gone '^Colors$' || fail "Enter did not close the Colours panel"
open_colours
poll "$wait_limit" swatch_red_is 255 || fail "Enter did not keep red 255 (the swatch shows $seen)"
type_into_field "$colours" 64 108 0
poll "$wait_limit" swatch_red_is 0 || fail "red 0 typed into the Colours panel does not show (the swatch shows $seen)"
keys_to "$colours" Escape
wait_gone '^Colors$' || fail "Esc did not close the Colours panel"
open_colours
poll "$wait_limit" swatch_red_is 255 || fail "Esc did not cancel red 0 (the swatch shows $seen)"
keys_to "$colours" Escape
wait_gone '^Colors$' || fail "Esc did not close the Colours panel"
quit_through_menu
echo PASS
