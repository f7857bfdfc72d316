# The Light panel's Contrast field takes what its slider offers, 0 to 255: 300 typed into it reads 255 and -20 reads
# 0, and a render after 300 shows exactly the picture the unattended program renders of the same scene at contrast
# 255 (above 255 the picture once came out white).
source "$(dirname "$0")/gui_lib.sh"
printf 'Dalve Script File\n\nSetColorContrast 255\n' >contrast_255.scr
"$program" -b "$source_dir/tests/gui/small_scene.scr" contrast_255.scr "$source_dir/tests/gui/render_save.scr" \
  2>unattended.err || fail "the unattended render failed: $(tail -3 unattended.err)"
convert unattended.tga -auto-orient reference.png || fail "no unattended picture"
start_program "$source_dir/tests/gui/small_scene.scr"
wait_started
click_tool 5
light=$(wait_window '^Light$') || fail "the Light panel did not open"
wait_settled "$light" light_before.png "the Light panel was never drawn"
while read -r typed shown; do
  type_into_field "$light" 222 320 "$typed"
  wait_field "the Contrast field does not read $shown after $typed was typed" "$light" 222 320 6 "$shown"
  screenshot "contrast_$typed"
done <<'EOF'
300 255
-20 0
300 255
EOF
click_render_tool
wait_picture reference.png
screenshot render_done
wait_render_ended
quit_through_menu
echo PASS
