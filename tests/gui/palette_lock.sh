# The 8-bit palette locked on the Image panel before the first render: the render still makes the palette, and
# Image > Save > Save PCX writes the picture in it, the same file an unlocked unattended render saves of the scene;
# the lock then keeps that palette for the next render, though its size was changed.
source "$(dirname "$0")/gui_lib.sh"
printf 'Dalve Script File\nx\nAutoSaveOff\nRender\nSavePCX unattended.pcx\n' >save_pcx.scr
"$program" -b "$source_dir/tests/gui/small_scene.scr" save_pcx.scr 2>unattended.err ||
  fail "the unattended render failed: $(tail -3 unattended.err)"
[ "$(convert unattended.pcx -format %k info:)" -gt 8 ] || fail "the unattended PCX picture has hardly any colours"

start_program "$source_dir/tests/gui/small_scene.scr"
wait_started
click_tool 14
image=$(wait_window '^Image$') || fail "no Image panel"
wait_field "the Image panel's palette lock does not read Off at start" "$image" 222 264 6 Off on-ground
click_taken "$image" 246 272 "" "a click on the palette lock changed nothing"  # "Lock palette"
wait_field "the palette lock does not read On after a click" "$image" 222 264 6 On on-ground
screenshot palette_locked

main=$(wait_window '^Dalvenor$') || fail "no main window"
click_render_tool
wait_render_ended
open_image_save x '^Save PCX file$'
choose_in_file_dialog '^Save PCX file$' "$work/locked.pcx" save
pcx_read() { identify locked.pcx >/dev/null 2>&1; }
wait_file locked.pcx pcx_read
# The palette block (the file's last 768 bytes) and the picture are those of the unlocked render.
cmp -s <(tail -c 768 locked.pcx) <(tail -c 768 unattended.pcx) ||
  fail "the locked render's PCX palette is not the one an unlocked render makes ($(tail -c 768 locked.pcx | tr -d '\0' | wc -c) bytes of it not 0)"
differ=$(compare -metric AE locked.pcx unattended.pcx null: 2>&1 | cut -d' ' -f1)
[ "$differ" = 0 ] || fail "the locked render's PCX picture differs from the unattended one in $differ pixels"

# With the lock on, a render after the palette size changed (which makes the palette stale) keeps the palette made.
type_into_field "$image" 240 240 64
wait_field "the palette size does not read 64" "$image" 222 236 6 64
topo=$(wait_window '^Topo$') || fail "no map window"
wait_idle "before the second render"
click_on "$topo" 150 340  # the map panel's Render button
wait_render_window "for the second render"
wait_render_ended
open_image_save x '^Save PCX file$'
choose_in_file_dialog '^Save PCX file$' "$work/again.pcx" save
again_read() { identify again.pcx >/dev/null 2>&1; }
wait_file again.pcx again_read
cmp -s <(tail -c 768 again.pcx) <(tail -c 768 locked.pcx) || fail "the locked palette changed at the second render"
quit_through_menu
echo PASS
