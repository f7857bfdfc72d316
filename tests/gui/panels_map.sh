# Every control panel opens from the Select window; gadgets of the Camera panel react to clicks, and a camera
# placed with a map click changes the preview.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
# 0 when the whole canvas of panel $1 is the panel's face: its corners, where no gadget lies, show the face grey.
face_filled() {
  local pw ph
  shot "$1" panel.png || return 1
  read -r pw ph < <(identify -format '%w %h' panel.png 2>/dev/null)
  seen=$(convert panel.png -format "%[pixel:p{3,3}] %[pixel:p{$((pw - 4)),3}] %[pixel:p{3,$((ph - 4))}] %[pixel:p{$((pw - 4)),$((ph - 4))}]" info: 2>/dev/null | sed "s/gray(\([0-9]*\))/srgb(\1,\1,\1)/g")
  [ "$seen" = "srgb(176,176,176) srgb(176,176,176) srgb(176,176,176) srgb(176,176,176)" ]
}
# Every control panel opens from its tool.
names=(Camera Light Sky Terrain Water Tree Texture Manipulation Creation Placement Image "VR Control" Path Animation)
for type in $(seq 5 17); do
  name="${names[$((type - 4))]}"
  click_tool "$type"
  w=$(wait_window "^$name\$") || fail "the $name panel did not open"
  poll "$wait_limit" face_filled "$w" || fail "the $name panel's canvas is not filled with the face colour (corners: $seen)"
done
wait_idle "after the panels opened"
screenshot panels_open
# Clicking the tool of the active panel hides it; clicking again brings it back.
click_tool 17
wait_gone '^Animation$' || fail "the Animation tool did not hide its panel"
click_tool 17
wait_window '^Animation$' >/dev/null || fail "the Animation tool did not show its panel again"
# The Camera panel to the front; "Wide angle" changes the lens and so the preview.
click_tool 4
cam=$(wait_window '^Camera$') || fail "no Camera panel"
preview=$(wait_window '^Preview$')
wait_settled "$cam" camera.png "the Camera panel was never drawn"
wait_settled "$preview" preview0.png "the preview was never drawn"
click_on "$cam" 84 363
wait_window_change "$preview" preview0.png preview1.png || fail "Wide angle did not change the preview"
wait_settled "$preview" preview1.png "the preview was never drawn to the end with the wide angle"
# "Place camera", then a click on the map: the camera moves and the preview follows.
click_taken "$cam" 85 49 "" "\"Place camera\" took no click"
topo=$(wait_window '^Topo$')
click_on "$topo" 80 220
wait_window_change "$preview" preview1.png preview2.png ||
  fail "placing the camera on the map did not change the preview"
screenshot camera_placed
quit_through_menu
echo PASS
