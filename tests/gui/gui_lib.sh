# Shared steps of the desktop tests: start the program on the test display, wait for windows by name, click
# and type with xdotool, take screenshots, and end the program. Sourced by each test script, which runs under
# xvfb-run with the program's path, the source folder and a work folder as its arguments.
set -u
program="$1"
source_dir="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# The program's configuration folder is a scratch folder beside the work folder (whose listing the file dialogs show),
# so that no start-up file of the developer's runs.
export XDG_CONFIG_HOME="${work%/}.config"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
app_pid=""
shots="${DALVENOR_TEST_ARTIFACTS:-$work}"
mkdir -p "$shots"

fail() {
  echo "FAIL: $*" >&2
  screenshot "failure" || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  exit 1
}

# The test display must take connections before the program starts: on a loaded machine the server can be
# slow to, and a program that cannot open the display runs without a desktop instead.
display_ready() {
  local i
  for i in $(seq 150); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
display_ready || { echo "FAIL: the test display $DISPLAY takes no connections" >&2; exit 1; }

# Starts the program with the given arguments, once the display takes connections; its standard error goes to
# program.err.
start_program() {
  display_ready || fail "the test display $DISPLAY takes no connections"
  "$program" "$@" >program.out 2>program.err &
  app_pid=$!
}

# The ids of the visible windows whose name matches the pattern, the case included (xdotool ignores it).
find_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null | grep -qE "$1" && echo "$w"
  done
}

# The id of the first visible window whose name matches the pattern, waiting up to $2 seconds (default 60).
wait_window() {
  local pattern="$1" limit="${2:-60}" id=""
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    id=$(find_windows "$pattern" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits until no visible window matches the pattern; 1 on time-out.
wait_gone() {
  local pattern="$1"
  local end=$((SECONDS + ${2:-60}))
  while [ $SECONDS -lt $end ]; do
    [ -z "$(find_windows "$pattern")" ] && return 0
    sleep 0.2
  done
  return 1
}

# 0 when the window is mapped and viewable.
window_visible() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Waits until the window $1 is no longer shown, up to $2 seconds (default 10); 1 when it still is.
wait_hidden() {
  local end=$((SECONDS + ${2:-10}))
  while window_visible "$1"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# The render window while it is shown: the window of the program that is none of the fixed ones and no panel. Its
# title follows the status texts, so once found it is known by its id.
render_id=""
render_window() {
  if [ -n "$render_id" ]; then
    window_visible "$render_id" && { echo "$render_id"; return 0; }
    return 1
  fi
  local w n
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    n=$(xdotool getwindowname "$w" 2>/dev/null)
    case "$n" in
      Dalvenor|Select|Topo|Preview|Camera|Light|Sky|Terrain|Water|Tree|Texture|Manipulation|Creation|Placement|Image|"VR Control"|Path|Animation|dalvenor|"") ;;
      *) render_id="$w"; echo "$w"; return 0 ;;
    esac
  done
  return 1
}

# Clicks button 1 (or $4) at a point of a window.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# A quick tap at a point of a window, as on a touchpad: the left button pressed and released with no pause.
tap() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1 mouseup 1
}

# The colour of pixel (x, y) of a picture as "R,G,B" (0 to 255 each).
pixel_rgb() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info: 2>/dev/null
}

# The number of pixels that differ between two pictures of the same size inside the rectangle of width $3 and
# height $4 at ($5, $6).
pixels_differ_in() {
  convert "$1" -crop "$3x$4+$5+$6" +repage crop_a.png && convert "$2" -crop "$3x$4+$5+$6" +repage crop_b.png &&
    compare -metric AE crop_a.png crop_b.png null: 2>&1 | cut -d' ' -f1
}

# Geometry of a window into WIDTH, HEIGHT, X and Y.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
}

# Gives a window the keyboard, as the window manager does for a window that opens or that the user clicks. The
# focus is waited for, but not for ever: a window that cannot take it fails the test's next check instead.
focus_window() {
  timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Gives a window the keyboard and types keys into it.
keys_to() {
  local w="$1"
  shift
  focus_window "$w"
  xdotool key --delay 60 "$@"
}

# Asks a window to close as the window manager does for its close box or Alt+F4: the WM_DELETE_WINDOW message.
# The test display has no window manager to send it.
ask_close() {
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import xwire; xwire.XConnection().ask_close(int(sys.argv[2]))' \
    "$source_dir/tests/gui" "$1"
}

screenshot() {
  import -window root "$shots/$1.png" 2>/dev/null
}

# Waits for the program to end; its exit status, or 124 after the time-out (the program is then killed).
wait_exit() {
  local end=$((SECONDS + ${1:-60}))
  while [ $SECONDS -lt $end ]; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      return $?
    fi
    sleep 0.2
  done
  kill -9 "$app_pid" 2>/dev/null
  return 124
}

# The open drop-down menu: a window of the program without a title of its own, taller than a menu bar.
open_menu_window() {
  local w end=$((SECONDS + 10))
  while [ $SECONDS -lt $end ]; do
    for w in $(xdotool search --onlyvisible --name '^dalvenor$' 2>/dev/null); do
      [ "$(xdotool getwindowname "$w")" = dalvenor ] || continue  # the search ignores case
      geometry "$w"
      if [ "$HEIGHT" -gt 60 ]; then echo "$w"; return 0; fi
    done
    sleep 0.2
  done
  return 1
}

# Opens the main window's File menu and clicks its item at height $1 in the menu (12 Open Landscape, 58 Save
# Landscape).
click_file_menu_item() {
  local main menu
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window"
  click_in "$main" 18 10
  menu=$(open_menu_window) || fail "the File menu did not open"
  click_in "$menu" 40 "$1"
}

# Quits through the File menu's Exit item (its last item) and checks exit status 0, that no window is left and that
# the program printed no debug message of the toolkit.
quit_through_menu() {
  local main menu
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window to quit"
  click_in "$main" 18 10
  menu=$(open_menu_window) || fail "the File menu did not open"
  geometry "$menu"
  click_in "$menu" 40 $((HEIGHT - 12))
  wait_exit 60
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Exit (stderr: $(tail -5 program.err))"
  if [ -n "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera)$')" ]; then
    fail "windows left after Exit"
  fi
  # The toolkit's debug messages are not the program's output.
  if grep -q ': Debug: ' program.err; then
    fail "the program printed the toolkit's debug messages: $(grep -m 2 ': Debug: ' program.err)"
  fi
}

# Image > Save > the kind chosen by the key $1 (j JPG, b BMP ...) in the main window $main, until the dialog titled
# $2 (a pattern) comes: menu commands are refused while the engine renders. 1 when it never comes.
open_image_save() {
  local key="$1" title="$2" i
  for i in $(seq 1 60); do
    keys_to "$main" alt+i  # the Image menu
    sleep 0.7
    xdotool key --delay 300 Down Right  # its Save submenu
    sleep 0.5
    xdotool key "$key"  # the kind; the menu closes with it
    wait_window "$title" 3 >/dev/null && return 0
  done
  return 1
}

# Starts the program and opens the Path panel through its tool once the start-up is done: its window in $path, the
# map's in $topo.
start_with_path_panel() {
  start_program
  wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
  sleep 1
  click_tool 16
  path=$(wait_window '^Path$' 20) || fail "the Path panel did not open"
  topo=$(wait_window '^Topo$') || fail "no map window"
}

# Clicks the "Render" tool, the last one of the Select window.
click_render_tool() {
  local sel
  sel=$(wait_window '^Select$' 30) || fail "no Select window"
  geometry "$sel"
  click_in "$sel" $((WIDTH / 2)) $((HEIGHT - 20))
}

# Waits for the render window to show the reference picture (at any position in the window): exactly, or with
# "near" as $3 with a root mean square difference below 2%. Fails after $2 seconds.
wait_picture() {
  local reference="$1" end=$((SECONDS + ${2:-120})) mode="${3:-exact}" rw diff
  while [ $SECONDS -lt $end ]; do
    if rw=$(render_window); then
      import -window "$rw" shown.png 2>/dev/null
      if [ "$mode" = exact ]; then
        diff=$(compare -metric AE -subimage-search shown.png "$reference" null: 2>&1 | cut -d' ' -f1)
        [ "$diff" = "0" ] && return 0
      else
        diff=$(compare -metric RMSE -subimage-search shown.png "$reference" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
        [ -n "$diff" ] && awk -v d="$diff" 'BEGIN { exit !(d < 0.02) }' && return 0
      fi
    fi
    sleep 0.5
  done
  fail "the render window does not show the picture of the unattended render (last difference: ${diff:-none})"
}

# The centre of a tool of the Select window: the tools' ids (2 Topo, 3 Preview, 4 to 17 the panels, 19 Display,
# 20 Render), the tools standing 35 pixels apart with separators before Camera, Display and Render.
tool_y() {
  case "$1" in
    2) echo 22 ;;
    3) echo 54 ;;
    19) echo 622 ;;
    20) echo 684 ;;
    *) echo $((104 + ($1 - 4) * 349 / 10)) ;;
  esac
}

click_tool() {
  local sel
  sel=$(wait_window '^Select$' 30) || fail "no Select window"
  geometry "$sel"
  click_in "$sel" $((WIDTH / 2)) "$(tool_y "$1")"
}

# Number of pixels that differ between two pictures of the same size.
pixels_differ() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Takes window $1 into $3 until it differs from $2 in more than $5 pixels (default 500), for up to $4 seconds
# (default 10); fails when it never does. A slow machine redraws later, not differently.
wait_window_change() {
  local w="$1" before="$2" after="$3" end=$((SECONDS + ${4:-10})) least="${5:-500}"
  while :; do
    import -window "$w" "$after" 2>/dev/null
    [ "$(pixels_differ "$before" "$after")" -gt "$least" ] 2>/dev/null && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.3
  done
}

# The question box: a window of the program with an empty title (the question is in the box), waiting up to $1
# seconds.
wait_question() {
  local end=$((SECONDS + ${1:-60})) w
  while [ $SECONDS -lt $end ]; do
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
      geometry "$w"
      if [ "$WIDTH" -gt 60 ] && [ "$HEIGHT" -gt 60 ] && [ "$WIDTH" -lt 1000 ]; then echo "$w"; return 0; fi
    done
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Answers the value box as a person does: the box opens with the keyboard on its number, selected, so the number
# typed replaces it, and Return takes it.
answer_value() {
  focus_window "$1"
  xdotool type --delay 60 "$2"
  xdotool key Return
}

# Answers each question box that comes within $1 seconds of the last one with its first button.
answer_questions() {
  local box
  while box=$(wait_question "${1:-3}"); do
    keys_to "$box" Return
    sleep 0.5
  done
}

# Brings the Camera panel to the front and fails unless its fields show the camera pose given as camera X, Y, Z,
# bank, heading and pitch, as the panel writes them; $7 says when (for the message).
expect_camera_panel() {
  local cam shown i
  local names=("camera X" "camera Y" "camera Z" bank heading pitch)
  local at=("58 68 7" "58 92 7" "58 116 7" "222 236 6" "222 260 6" "222 284 6")
  local want=("$1" "$2" "$3" "$4" "$5" "$6")
  click_tool 4
  cam=$(wait_window '^Camera$' 10) || fail "no Camera panel"
  sleep 2
  import -window "$cam" camera.png
  screenshot camera_panel
  for i in 0 1 2 3 4 5; do
    # shellcheck disable=SC2086
    shown=$(python3 "$source_dir/tests/gui/read_field.py" camera.png ${at[$i]})
    [ "$shown" = "${want[$i]}" ] || fail "$7 the Camera panel's ${names[$i]} shows \"$shown\", not ${want[$i]}"
  done
}

# Waits until window $1 stays the same for a second (the program has drawn what it was drawing), up to 30 seconds;
# its look is left in $2.
wait_window_still() {
  local w="$1" look="$2" end=$((SECONDS + 30))
  import -window "$w" "$look" 2>/dev/null
  while [ $SECONDS -lt $end ]; do
    sleep 1
    import -window "$w" still_check.png 2>/dev/null
    [ "$(pixels_differ "$look" still_check.png)" = 0 ] 2>/dev/null && return 0
    cp still_check.png "$look"
  done
}

# Clicks at x, y of window $1 until the window shows that the click was taken (it changes in more than $4 pixels,
# default 20), as a person clicks again when the program, still finishing its last work, ignored the click: the
# engine drops clicks on its windows while a command runs. Each click waits for the window to be still first (a
# person sees the panel still being drawn) and gets 8 seconds to show; 1 after 4 clicks.
click_until_taken() {
  local w="$1" x="$2" y="$3" least="${4:-20}" try
  for try in 1 2 3 4; do
    wait_window_still "$w" click_before.png
    click_in "$w" "$x" "$y"
    wait_window_change "$w" click_before.png click_taken.png 8 "$least" && return 0
  done
  return 1
}

# Types into an engine field as a person does: a click on the field (x, y in the window), and once the field shows
# its cursor, Space to clear it, the text, and Return to accept it.
type_into_field() {
  local w="$1" x="$2" y="$3" text="$4"
  click_until_taken "$w" "$x" "$y" || fail "clicks on the field at $x,$y opened no editing"
  keys_to "$w" space
  xdotool type --delay 80 "$text"
  xdotool key Return
  sleep 0.5
}

# Chooses a file in the toolkit's file dialog titled $1 (a pattern) as a person does: in an open dialog
# ($3 = open, the default) Ctrl+L and the path typed into the location field, in a save dialog ($3 = save) the
# path typed over the offered name; then Return (again, when a completion list took the first one). A dialog that
# has not taken the keys yet (a slow machine still building it) is given them again; a save dialog whose name
# field did not have the keyboard (the typing went to its search) gets a click into that field first, at the top.
choose_in_file_dialog() {
  local pattern="$1" path="$2" mode="${3:-open}" dlg try i
  dlg=$(wait_window "$pattern" 60) || fail "no file dialog matching $pattern"
  for try in 1 2 3; do
    sleep "$try"
    if [ "$mode" = save ] && [ "$try" -gt 1 ]; then
      geometry "$dlg"
      click_in "$dlg" $((WIDTH / 2)) 26
      sleep 0.5
    fi
    if [ "$mode" = open ]; then keys_to "$dlg" ctrl+l; else keys_to "$dlg" ctrl+a; fi
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 30 "$path"
    sleep 0.5
    for i in 1 2 3; do
      xdotool key Return
      wait_gone "$pattern" 3 && return 0
    done
  done
  fail "the file dialog $pattern did not take $path"
}

# The 32-bit float at byte offset $2 of file $1, as printed by od.
float_at() {
  od -A n -t f4 -j "$2" -N 4 "$1" | tr -d ' '
}
