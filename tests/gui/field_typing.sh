# Numbers typed into the Camera panel's fields reach the engine: Focal length 50 and the decimal Camera X 12.5,
# each typed with the keyboard and accepted with Return. The fields show exactly what the engine shows for those
# values when a script sets them, the preview follows the new lens, and a landscape saved through the file dialog
# holds the new lens and camera.
source "$(dirname "$0")/gui_lib.sh"

# The fields as the engine shows Focal length 50 and Camera X 12.5, set by a script.
printf 'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\nCameraX 12.5\nFocalLength 50\n' > reference.scr
start_program reference.scr
cam=$(wait_window '^Camera$' 60) || fail "start-up did not finish"
sleep 2
import -window "$cam" reference.png
convert reference.png -crop 52x20+220+328 +repage focal_reference.png
convert reference.png -crop 62x20+56+66 +repage x_reference.png
quit_through_menu

start_program
cam=$(wait_window '^Camera$' 60) || fail "start-up did not finish"
preview=$(wait_window '^Preview$')
sleep 2
import -window "$cam" camera0.png
convert camera0.png -crop 52x20+220+328 +repage focal0.png
[ "$(pixels_differ focal0.png focal_reference.png)" -gt 0 ] || fail "the focal length is 50 before anything was typed"
import -window "$preview" preview0.png

type_into_field "$cam" 262 338 50
wait_window_change "$preview" preview0.png preview1.png 20 || fail "the preview did not follow Focal length 50"
type_into_field "$cam" 100 76 12.5
# A busy machine redraws the field later: it is looked at until it shows 12.5, for up to 20 seconds.
for i in $(seq 1 40); do
  import -window "$cam" camera1.png
  convert camera1.png -crop 62x20+56+66 +repage x1.png
  [ "$(pixels_differ x1.png x_reference.png)" = 0 ] && break
  sleep 0.5
done
screenshot typed
convert camera1.png -crop 52x20+220+328 +repage focal1.png
[ "$(pixels_differ focal1.png focal_reference.png)" = 0 ] || fail "the Focal length field does not show 50"
[ "$(pixels_differ x1.png x_reference.png)" = 0 ] || fail "the Camera X field does not show 12.5"

# The engine's camera: a landscape saved now holds camera X 12.5 and the lens scale of focal length 50 (50 / 16).
main=$(wait_window '^Dalvenor$')
click_in "$main" 18 10
menu=$(open_menu_window) || fail "the File menu did not open"
click_in "$menu" 40 58  # Save Landscape
choose_in_file_dialog '^Save Session Landscape$' "$work/typed.d4s" save
answer_questions 5
for i in $(seq 1 100); do [ -s typed.d4s ] && break; sleep 0.2; done
[ -s typed.d4s ] || fail "no landscape saved"
sleep 1
[ "$(float_at typed.d4s 236)" = 12.5 ] || fail "the saved camera X is $(float_at typed.d4s 236), not 12.5"
[ "$(float_at typed.d4s 276)" = 3.125 ] || fail "the saved lens scale is $(float_at typed.d4s 276), not 3.125"
quit_through_menu
echo PASS
