# Numbers typed into the Camera panel's fields reach the engine: Focal length 50 and the decimal Camera X 12.5,
# each typed with the keyboard and accepted with Return. The fields show exactly what the engine shows for those
# values when a script sets them, the preview follows the new lens, and a landscape saved through the file dialog
# holds the new lens and camera.
source "$(dirname "$0")/gui_lib.sh"
focal_field=52x20+220+328
x_field=62x20+56+66

# The fields as the engine shows Focal length 50 and Camera X 12.5, set by a script.
printf 'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\nCameraX 12.5\nFocalLength 50\n' > reference.scr
start_program reference.scr
wait_started
cam=$(wait_window '^Camera$') || fail "no Camera panel"
wait_settled "$cam" reference.png "the Camera panel was never drawn"
convert reference.png -crop "$focal_field" +repage focal_reference.png
convert reference.png -crop "$x_field" +repage x_reference.png
quit_through_menu

start_program
wait_started
cam=$(wait_window '^Camera$') || fail "no Camera panel"
preview=$(wait_window '^Preview$')
wait_settled "$cam" camera0.png "the Camera panel was never drawn"
convert camera0.png -crop "$focal_field" +repage focal0.png
[ "$(pixels_differ focal0.png focal_reference.png)" -gt 0 ] || fail "the focal length is 50 before anything was typed"
wait_settled "$preview" preview0.png "the preview was never drawn"

type_into_field "$cam" 262 338 50
wait_window_change "$preview" preview0.png preview1.png || fail "the preview did not follow Focal length 50"
type_into_field "$cam" 100 76 12.5
# A busy machine redraws the field later: it is looked at until it shows 12.5.
wait_shows "$cam" x_reference.png x1.png "$x_field" "the Camera X field does not show 12.5"
screenshot typed
wait_shows "$cam" focal_reference.png focal1.png "$focal_field" "the Focal length field does not show 50"

# The engine's camera: a landscape saved now holds camera X 12.5 and the lens scale of focal length 50 (50 / 16).
click_file_menu_item 58  # Save Landscape
choose_in_file_dialog '^Save Session Landscape$' "$work/typed.d4s" save
answer_questions_until "no landscape saved" file_complete typed.d4s
[ "$(float_at typed.d4s 236)" = 12.5 ] || fail "the saved camera X is $(float_at typed.d4s 236), not 12.5"
[ "$(float_at typed.d4s 276)" = 3.125 ] || fail "the saved lens scale is $(float_at typed.d4s 276), not 3.125"
quit_through_menu
echo PASS
