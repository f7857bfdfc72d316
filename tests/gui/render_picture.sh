# A render started with the Select window's Render tool, and again with the map panel's Render button, shows in
# the render window exactly the picture that the unattended program renders of the same scene; with the picture shown
# the program rests.
source "$(dirname "$0")/gui_lib.sh"
"$program" -b "$source_dir/tests/gui/small_scene.scr" "$source_dir/tests/gui/render_save.scr" 2>unattended.err ||
  fail "the unattended render failed: $(tail -3 unattended.err)"
convert unattended.tga -auto-orient reference.png || fail "no unattended picture"
start_program "$source_dir/tests/gui/small_scene.scr"
wait_started
click_render_tool
wait_picture reference.png
screenshot render_done
# With the picture shown, the program rests: it uses next to no processor time while nobody does anything.
wait_render_ended
before=$(program_ticks)
sleep 3  # the span the processor time is measured over
used=$(($(program_ticks) - before))
[ "$used" -le 30 ] || fail "the program used $used clock ticks in 3 seconds with its render window open and no input"
# Enter hides the render window; the map panel's Render button brings it back with the picture (a second render
# continues the random sequences of the first, so its picture differs in fine detail).
wait_render_ended
keys_to "$rw" Return
wait_hidden "$rw" || fail "Enter did not hide the render window"
topo=$(wait_window '^Topo$')
click_on "$topo" 150 340
wait_picture reference.png "" near
quit_through_menu
echo PASS
