# A landscape saved with a background picture beside it, from the folder the program was started in, keeps its
# picture when it is opened through File > Open Landscape from another start folder, and after its folder was moved
# with the picture: the render shows the picture behind the land.
source "$(dirname "$0")/gui_lib.sh"
mkdir -p made other
# The background: a 320 by 240 Targa picture of one colour that no landscape has.
python3 -c '
import struct, sys
w, h = 320, 240
sys.stdout.buffer.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0) + bytes([192, 32, 224]) * (w * h))
' >made/sky.tga
cat "$source_dir/tests/gui/small_scene.scr" >made/scene.scr
printf 'SkyOff\nHorizonOff\nBackgroundFile sky.tga\n' >>made/scene.scr

# The number of pixels of a picture near the background's colour (red 224, green 32, blue 192).
background_pixels() {
  convert "$1" -fuzz 12% -fill white -opaque 'rgb(224,32,192)' -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# Set up in the folder of the picture, saved there through File > Save Landscape.
cd made
start_program scene.scr
wait_started
click_file_menu_item 58  # Save Landscape
choose_in_file_dialog '^Save Session Landscape$' "$work/made/land.d4s" save
answer_questions_until "no landscape saved" file_complete land.d4s
quit_through_menu
stored=$(python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
at = struct.unpack_from("<I", d, 844)[0]
print(d[at:at + 128].split(b"\0")[0].decode())' land.d4s)
[ "$stored" = sky.tga ] || fail "the landscape stores the background as \"$stored\", not relative to its folder"
# The picture the unattended program renders of the landscape in its own folder.
"$program" -b land.d4s "$source_dir/tests/gui/render_save.scr" 2>unattended.err ||
  fail "the unattended render failed: $(tail -3 unattended.err)"
convert unattended.tga -auto-orient "$work/reference.png" || fail "no unattended picture"
[ "$(background_pixels "$work/reference.png")" -gt 5000 ] || fail "the unattended render does not show the background"
cd "$work/other"

# Opened through the dialog from another start folder, rendered with the Select window's Render tool.
open_and_render() {
  local land="$1" shot="$2"
  start_program
  wait_started
  click_file_menu_item 12  # Open Landscape
  choose_in_file_dialog '^Load Dalvenor Landscape$' "$land" open
  wait_idle "after $land was opened"
  question_shown && fail "a message came up when opening $land"
  click_render_tool
  wait_picture "$work/reference.png" "" near
  import -window "$rw" "$shot.png"
  screenshot "$shot"
  [ "$(background_pixels "$shot.png")" -gt 5000 ] || fail "the render of $land does not show the background"
  wait_render_ended
  question_shown && fail "a message came up when rendering $land"
  quit_through_menu
}
open_and_render "$work/made/land.d4s" from_other_folder
mv "$work/made" "$work/moved"
open_and_render "$work/moved/land.d4s" after_the_move
echo PASS
