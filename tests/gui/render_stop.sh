# Esc and the render window's right button stop a long render: the render window goes away and the program keeps
# running; quitting while a render runs stops it and ends the program with exit status 0.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/long_scene.scr"
wait_started
click_render_tool
wait_render_window "for the render stopped by Esc"
screenshot render_running
main=$(wait_window '^Dalvenor$')
keys_to "$main" Escape
wait_hidden "$rw" || fail "Esc did not stop the render"
kill -0 "$app_pid" || fail "the program ended after Esc"
wait_window '^Topo$' >/dev/null || fail "the map window is gone after Esc"
# The right button on the render window stops a render the same way.
click_render_tool
wait_render_window "for the render stopped by the right button"
click_in "$rw" 100 100 3
wait_hidden "$rw" || fail "the right button did not stop the render"
kill -0 "$app_pid" || fail "the program ended after the right button"
# A second render, and Exit while it runs.
click_render_tool
wait_render_window "for the second render"
quit_through_menu
echo PASS
