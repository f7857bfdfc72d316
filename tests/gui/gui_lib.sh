# Shared steps of the desktop tests: start the program on the test display, wait for windows by name, click
# and type with xdotool, take screenshots, wait for the state a check looks at, and end the program. Sourced by
# each test script, which runs under xvfb-run with the program's path, the source folder and a work folder as its
# arguments.
#
# A check never runs on a fixed sleep: the machine may be busy with other work, so every wait is for the state the
# check looks at (a window shown or gone, the picture under it drawn again, a file complete, a question shown), for
# up to $wait_limit seconds (in wait_for, of the program's time: without the time a busy machine kept it waiting),
# and a wait that runs out fails with what it saw last. Sleeps are only pacing: a pause between a person's actions, or
# the time a fault is given to show.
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
# The toolkit's desktop settings of the test display: no animations and no blinking text cursor. With them, an open
# file dialog or drop-down list wakes the program sixty times a second to draw the next step, and on a busy machine
# those wakes queue for a processor, so the program is never seen at rest while a dialog is open.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-enable-animations=false\ngtk-cursor-blink=false\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
# Its data folder is one of the test's own as well: the toolkit keeps the user's list of recent files there, so one
# run's files never reach another's file dialogs, nor the developer's.
export XDG_DATA_HOME="${work%/}.data"
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"
app_pid=""
# Screenshots go to the test's artifacts folder, cleared of earlier pictures so that only this run's are there.
shots="${DALVENOR_TEST_ARTIFACTS:-$work}"
mkdir -p "$shots"
rm -f "$shots"/*.png
# How long a wait for a state may take before the test fails, in seconds: long enough for a machine whose every
# core is busy with other work.
wait_limit="${DALVENOR_GUI_WAIT:-120}"
# What the last look of a wait saw, for its failure message: the checks given to poll and wait_for set it.
seen=""

fail() {
  echo "FAIL: $*" >&2
  screenshot "failure" || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  exit 1
}

# Runs the check (a command and its arguments) every 0.3 seconds until it succeeds, for up to $1 seconds; 1 when it
# never did. The check runs in this shell, so it may set variables ($seen among them).
poll() {
  local end=$((SECONDS + $1))
  shift
  seen=""
  while :; do
    "$@" && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.3
  done
}

# The threads of the program and of the display server, as their folders under /proc.
work_threads() {
  [ -n "$app_pid" ] && echo /proc/"$app_pid"/task/*
  [ -n "$server_pid" ] && echo /proc/"$server_pid"/task/*
}

# How long, in nanoseconds, each thread of the program and of the display server has waited for a processor so far
# (the kernel's run delay), noted into processor_waits for processor_wait_since.
declare -A processor_waits
note_processor_waits() {
  local t ran waited
  processor_waits=()
  for t in $(work_threads); do
    { read -r ran waited _ <"$t/schedstat"; } 2>/dev/null && processor_waits[$t]=$waited
  done
}

# The longest time, in whole seconds, that one thread of the program or of the display server has waited for a
# processor since note_processor_waits: the time a busy machine kept them from their work.
processor_wait_since() {
  local t ran waited most=0
  for t in $(work_threads); do
    { read -r ran waited _ <"$t/schedstat"; } 2>/dev/null || continue
    waited=$((waited - ${processor_waits[$t]:-0}))
    [ "$waited" -gt "$most" ] && most=$waited
  done
  echo $((most / 1000000000))
}

# Waits for the check (a command and its arguments) to succeed, for up to $wait_limit seconds of the program's and
# the display server's time: the time a busy machine kept them waiting for a processor is added, so that a wait for
# their work lasts as long as the machine makes that work take, while a program that never comes to rest (one that
# draws a window again and again) fails once it has had as much time as on a quiet machine. Else fails with the message $1 and what the
# check saw last.
wait_for() {
  local what="$1" start=$SECONDS
  shift
  note_processor_waits
  seen=""
  while :; do
    "$@" && return 0
    [ $((SECONDS - start)) -lt $((wait_limit + $(processor_wait_since))) ] || fail "$what (last seen: ${seen:-nothing})"
    sleep 0.3
  done
}

# The test display must take connections before the program starts: on a loaded machine the server can be
# slow to, and a program that cannot open the display runs without a desktop instead.
display_ready() {
  local i
  for i in $(seq 300); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
display_ready || { echo "FAIL: the test display $DISPLAY takes no connections" >&2; exit 1; }

# The display server of the test display: xvfb-run starts it beside this script; else it is found by its display.
server_pid=$(pgrep -P "$PPID" -x Xvfb 2>/dev/null | head -1)
if [ -z "$server_pid" ]; then
  for p in $(pgrep -x Xvfb 2>/dev/null); do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q -- " ${DISPLAY%.*} " && { server_pid=$p; break; }
  done
fi

# The processors the program runs on (a list for taskset) when a test sets it: a render on one processor lasts long
# enough for a person to act while it runs. Empty: every processor the test may use.
program_cores=""
# The first processor the test may use.
first_core() {
  python3 -c 'import os; print(min(os.sched_getaffinity(0)))'
}

# Starts the program with the given arguments, once the display takes connections; its standard error goes to
# program.err.
start_program() {
  display_ready || fail "the test display $DISPLAY takes no connections"
  render_id=""
  if [ -n "$program_cores" ]; then
    taskset -c "$program_cores" "$program" "$@" >program.out 2>program.err &
  else
    "$program" "$@" >program.out 2>program.err &
  fi
  app_pid=$!
}

# 0 when every thread of the program and of the display server sleeps in each of six looks over a second; with
# "workers" as $1 only the program's threads other than its main one are looked at.
threads_asleep() {
  local i t line state tasks=()
  for t in /proc/"$app_pid"/task/*; do
    [ "${1:-}" = workers ] && [ "$t" = "/proc/$app_pid/task/$app_pid" ] && continue
    tasks+=("$t")
  done
  [ "${1:-}" != workers ] && [ -n "$server_pid" ] && tasks+=(/proc/"$server_pid"/task/*)
  for i in 1 2 3 4 5 6; do
    for t in "${tasks[@]}"; do
      { read -r line <"$t/stat"; } 2>/dev/null || continue
      state=${line##*) }
      case "${state%% *}" in
        R | D | T | t)  # running or waiting for a processor, in the kernel, or held stopped
          seen="the program or the display server still at work (thread $(cat "$t/comm" 2>/dev/null) in state ${state%% *})"
          return 1
          ;;
      esac
    done
    sleep 0.2
  done
}

# 0 when the render window $1 shows a render that has ended: it is shown under the picture's title and its menu bar
# reads "Close!" (the long note on stopping the render is gone from it, where the window is wide enough to show the
# note).
render_over() {
  local title blank
  title=$(xdotool getwindowname "$1" 2>/dev/null)
  [ "$title" = "Dalvenor Image" ] || { seen="the render window titled \"$title\""; return 1; }
  geometry "$1"
  if [ "$WIDTH" -ge 290 ]; then
    shot "$1" render_bar.png 150x12+130+5 || return 1
    blank=$(convert render_bar.png -format '%[fx:minima]' info: 2>/dev/null)
    awk -v m="${blank:-0}" 'BEGIN { exit !(m > 0.6) }' ||
      { seen="the note on stopping the render in the render window's menu bar"; return 1; }
  fi
}

# 0 when the program and the display server have nothing left to do: every thread of both sleeps in each of six
# looks over a second. The program then waits for input, and what it drew has reached the display. A busy machine
# makes them slower to get there, never idle before their work is done. (A window that paints itself again and again,
# as the render window once did, keeps the program from ever being idle here.)
program_idle() {
  kill -0 "$app_pid" 2>/dev/null || { seen="the program has ended"; return 1; }
  threads_asleep
}

# Processor time in clock ticks (100 a second of one processor) that the process $1 has used so far.
process_ticks() {
  local line
  read -r line <"/proc/$1/stat" || return 1
  line=${line##*) }
  # shellcheck disable=SC2086
  set -- $line
  echo $((${12} + ${13}))
}

# Processor time in clock ticks that the program has used so far.
program_ticks() {
  process_ticks "$app_pid"
}

# Waits until the program has done what it was doing (program_idle); $1 says after what, for the message.
wait_idle() {
  wait_for "the program was still at work ${1:-}" program_idle
}

# The ids of the visible windows whose name matches the pattern, the case included (xdotool ignores it).
find_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null | grep -qE "$1" && echo "$w"
  done
}

# The id of the first visible window whose name matches the pattern, waiting up to $2 seconds (default $wait_limit);
# 1 when none comes or the program ends.
wait_window() {
  local pattern="$1" limit="${2:-$wait_limit}" id=""
  local end=$((SECONDS + limit))
  while :; do
    id=$(find_windows "$pattern" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Waits until no visible window matches the pattern, up to $2 seconds (default $wait_limit); 1 on time-out.
wait_gone() {
  local pattern="$1"
  local end=$((SECONDS + ${2:-$wait_limit}))
  while [ -n "$(find_windows "$pattern")" ]; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# 0 when the window is mapped and viewable.
window_visible() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Waits until the window $1 is no longer shown, up to $2 seconds (default $wait_limit); 1 when it still is.
wait_hidden() {
  local end=$((SECONDS + ${2:-$wait_limit}))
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

# 0 when the render window is shown; its id in $rw.
render_shown() {
  rw=$(render_window) || { seen="no render window"; return 1; }
}

# The render's progress in per cent, as the render window's title shows it while the render runs ("Render: 35%");
# empty when the title shows none.
render_progress() {
  xdotool getwindowname "$1" 2>/dev/null | sed -n 's/^Render: *\([0-9]*\)%$/\1/p'
}

# 0 when the render window shows a render under way (its progress in the title) that has done less than half its
# work; its progress into $progress.
render_under_way() {
  render_shown || return 1
  progress=$(render_progress "$rw")
  seen="the render window titled \"$(xdotool getwindowname "$rw" 2>/dev/null)\""
  [ -n "$progress" ] && [ "$progress" -lt 50 ]
}

# Waits for the render window to show; its id in $rw. $1 says what the render was for the message.
wait_render_window() {
  wait_for "no render window ${1:-}" render_shown
}

# 0 when a render has ended in the render window (render_over) and the program is idle. Its id in $rw.
render_ended() {
  render_shown && render_over "$rw" && program_idle
}

# Waits until the render has ended in the render window (render_ended); its id in $rw.
wait_render_ended() {
  wait_for "the render did not end in the render window ${1:-}" render_ended
}

# Clicks button 1 (or $4) at a point of a window.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# A quick tap at a point of a window, as on a touchpad: the left button pressed and released with no pause.
tap() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1 mouseup 1
}

# Points at x, y of window $1 as a person aims before a click, and waits until the program has taken the pointer's
# arrival: a panel shows the help of the gadget under the pointer, which the engine does between other work.
point_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  wait_idle "after the pointer came to $2,$3 of window $1"
}

# Clicks button 1 (or $4) at a point of a window once the pointer rests there (point_at). For windows of the engine
# while it waits for input; a loop of the engine that follows the pointer takes clicks with click_in.
click_on() {
  point_at "$1" "$2" "$3"
  xdotool click "${4:-1}"
}

# A quick tap (tap) at a point of a window once the pointer rests there (point_at).
tap_on() {
  point_at "$1" "$2" "$3"
  xdotool mousedown 1 mouseup 1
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

# Number of pixels that differ between two pictures of the same size.
pixels_differ() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Takes window $1 into the picture $2, cut to the rectangle $3 ("WxH+X+Y") when one is given; 1 when the window
# cannot be taken.
shot() {
  import -window "$1" "$2" 2>/dev/null || { seen="no picture of window $1"; return 1; }
  [ -z "${3:-}" ] || convert "$2" -crop "$3" +repage "$2"
}

# 0 when window $1 (cut to the rectangle $4 when given: $2 is then a picture of that rectangle) shows exactly the
# picture $2; its look is left in $3.
shows_picture() {
  local n
  shot "$1" "$3" "${4:-}" || return 1
  n=$(pixels_differ "$3" "$2")
  seen="$n pixels differ from $2"
  [ "$n" = 0 ]
}

# Waits until window $1 (cut to $4 when given) shows exactly the picture $2, its look left in $3; else fails with the
# message $5.
wait_shows() {
  wait_for "${5:-window $1 does not show $2}" shows_picture "$1" "$2" "$3" "${4:-}"
}

# 0 when window $1 (cut to the rectangle $5 when given: $2 is then a picture of that rectangle) differs from the
# picture $2 in more than $4 pixels; its look is left in $3.
shows_change() {
  local n
  shot "$1" "$3" "${5:-}" || return 1
  n=$(pixels_differ "$2" "$3")
  seen="$n pixels differ from $2"
  [ "$n" -gt "$4" ] 2>/dev/null
}

# Takes window $1 into $3 until it differs from $2 in more than $5 pixels (default 500), for up to $4 seconds
# (default $wait_limit), in the rectangle $6 when given ($2 then a picture of that rectangle); 1 when it never does.
# A slow machine redraws later, not differently.
wait_window_change() {
  poll "${4:-$wait_limit}" shows_change "$1" "$2" "$3" "${5:-500}" "${6:-}"
}

# 0 when the program is idle and window $1 shows the same before and after (its look left in $2): what the program
# drew is on the screen and nothing more comes.
settled() {
  local n
  shot "$1" "$2" || return 1
  program_idle || return 1
  shot "$1" settle_check.png || return 1
  n=$(pixels_differ "$2" settle_check.png)
  seen="$n pixels of window $1 changed while it was looked at"
  [ "$n" = 0 ]
}

# Waits until the program has drawn what it was drawing into window $1 and is idle (settled); its look is left in
# $2. $3 says what was drawn, for the message.
wait_settled() {
  wait_for "${3:-window $1 was never drawn to the end}" settled "$1" "$2"
}

# Geometry of a window into WIDTH, HEIGHT, X and Y.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
}

# 0 when the window $1 lies wholly on a screen of $2 by $3 pixels.
on_screen() {
  geometry "$1"
  seen="$WIDTH x $HEIGHT at ($X, $Y)"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$2" ] && [ $((Y + HEIGHT)) -le "$3" ]
}

# Gives a window the keyboard, as the window manager does for a window that opens or that the user clicks. The
# focus is waited for, but not for ever: a window that cannot take it fails the test's next check instead.
focus_window() {
  timeout 30 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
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

# Waits for the program to end; its exit status, or 124 after $1 seconds (default $wait_limit; the program is then
# killed).
wait_exit() {
  local end=$((SECONDS + ${1:-$wait_limit}))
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

# The open menu windows of the program (windows without a title of their own, taller than a menu bar), the newest
# (rightmost) submenu last.
menu_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '^dalvenor$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = dalvenor ] || continue  # the search ignores case
    geometry "$w"
    [ "$HEIGHT" -gt 30 ] && echo "$X $w"  # a submenu of two items is 50 pixels tall
  done | sort -n | cut -d' ' -f2
}

# Waits for the menu level $1 (1 the menu opened from the menu bar, 2 its submenu ...) to be open; its id.
menu_level() {
  local end=$((SECONDS + wait_limit)) w
  while :; do
    w=$(menu_windows | sed -n "${1}p")
    [ -n "$w" ] && { echo "$w"; return 0; }
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# The open drop-down menu, waiting for it up to $1 seconds (default $wait_limit): a window of the program without a
# title of its own, taller than a menu bar.
open_menu_window() {
  local w end=$((SECONDS + ${1:-$wait_limit}))
  while :; do
    for w in $(xdotool search --onlyvisible --name '^dalvenor$' 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = dalvenor ] || continue  # the search ignores case
      geometry "$w"
      if [ "$HEIGHT" -gt 60 ]; then echo "$w"; return 0; fi
    done
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Opens the main window's File menu and clicks its item at height $1 in the menu (12 Open Landscape, 58 Save
# Landscape). The program is let finish its work first, as a person waits for it: menu commands are refused while
# the engine runs one.
click_file_menu_item() {
  local main menu
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  wait_idle "before the File menu was opened"
  click_in "$main" 18 10
  menu=$(open_menu_window) || fail "the File menu did not open"
  click_in "$menu" 40 "$1"
}

# Quits through the File menu's Exit item (its last item) and checks exit status 0, that no window is left and that
# the program printed no debug message of the toolkit.
quit_through_menu() {
  local main menu
  main=$(wait_window '^Dalvenor$') || fail "no main window to quit"
  click_in "$main" 18 10
  menu=$(open_menu_window) || fail "the File menu did not open"
  geometry "$menu"
  click_in "$menu" 40 $((HEIGHT - 12))
  wait_exit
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

# Image > Save > the kind chosen by the key $1 (j JPG, b BMP ...) in the main window $main, and the dialog titled $2
# (a pattern) waited for. Menu commands are refused while the engine renders: the render is let end first.
open_image_save() {
  local key="$1" title="$2"
  wait_idle "before Image > Save"
  keys_to "$main" alt+i  # the Image menu
  menu_level 1 >/dev/null || fail "the Image menu did not open"
  xdotool key --delay 300 Down Right  # its Save submenu
  menu_level 2 >/dev/null || fail "the Image menu's Save submenu did not open"
  xdotool key "$key"  # the kind; the menu closes with it
  wait_window "$title" >/dev/null || fail "Image > Save did not open the dialog $title"
}

# Waits until the program is idle after its start-up: the main window, the tools, the map and the preview shown,
# the Camera panel last, and every one of them drawn.
wait_started() {
  wait_window '^Camera$' >/dev/null || fail "start-up did not finish"
  wait_idle "after its start-up"
}

# Starts the program and opens the Path panel through its tool once the start-up is done: its window in $path, the
# map's in $topo.
start_with_path_panel() {
  start_program
  wait_started
  click_tool 16
  path=$(wait_window '^Path$') || fail "the Path panel did not open"
  topo=$(wait_window '^Topo$') || fail "no map window"
  wait_settled "$path" path_panel_open.png "the Path panel was never drawn"
}

# Opens the Light panel through its tool once the program is idle: its window in $light, its look in
# light_before.png, the rectangle of its Exaggeration toggle's face in $exaggeration and that face in
# exaggeration_before.png, its brightness in $brightness and the x of the Brightness slider's thumb (at y 422) in $thumb.
open_light_panel() {
  click_tool 5
  light=$(wait_window '^Light$') || fail "the Light panel did not open"
  wait_settled "$light" light_before.png "the Light panel was never drawn"
  exaggeration=48x16+222+264
  convert light_before.png -crop "$exaggeration" +repage exaggeration_before.png
  brightness=$(python3 "$source_dir/tests/gui/read_field.py" light_before.png 222 388 6)
  [ -n "$brightness" ] && [ "$brightness" -ge 0 ] 2>/dev/null || fail "the brightness reads \"$brightness\""
  # The slider's thumb: 216 pixels stand for 256 steps, from x 33.
  thumb=$((30 + brightness * 216 / 256 + 3 + 8))
}

# Clicks the "Render" tool, the last one of the Select window, once the program has finished what it was doing.
click_render_tool() {
  local sel
  sel=$(wait_window '^Select$') || fail "no Select window"
  wait_idle "before the Render tool was clicked"
  geometry "$sel"
  click_in "$sel" $((WIDTH / 2)) $((HEIGHT - 20))
}

# 0 when the render window shows the reference picture $1 (at any position in the window): exactly, or with "near"
# as $2 with a root mean square difference below 2%.
render_shows() {
  local diff
  render_shown || return 1
  import -window "$rw" shown.png 2>/dev/null || { seen="no picture of the render window"; return 1; }
  if [ "$2" = exact ]; then
    diff=$(compare -metric AE -subimage-search shown.png "$1" null: 2>&1 | cut -d' ' -f1)
    seen="$diff pixels differ"
    [ "$diff" = "0" ]
  else
    diff=$(compare -metric RMSE -subimage-search shown.png "$1" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    seen="a difference of ${diff:-unknown}"
    [ -n "$diff" ] && awk -v d="$diff" 'BEGIN { exit !(d < 0.02) }'
  fi
}

# Waits for the render window to show the reference picture $1, exactly or with "near" as $3 (render_shows); fails
# after $2 seconds (default $wait_limit).
wait_picture() {
  poll "${2:-$wait_limit}" render_shows "$1" "${3:-exact}" ||
    fail "the render window does not show the picture of the unattended render (last seen: ${seen:-nothing})"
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

# Clicks a tool of the Select window (tool_y), once the program has finished what it was doing: the engine drops
# clicks on its windows while a command runs.
click_tool() {
  local sel
  sel=$(wait_window '^Select$') || fail "no Select window"
  wait_idle "before the tool $1 was clicked"
  geometry "$sel"
  click_in "$sel" $((WIDTH / 2)) "$(tool_y "$1")"
}

# The question box shown now: a window of the program with an empty title (the question is in the box), other than
# the window $1 when given (a box just answered, which may still be on its way out); its id into $box.
question_shown() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$w" = "${1:-}" ] && continue
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    geometry "$w"
    if [ "$WIDTH" -gt 60 ] && [ "$HEIGHT" -gt 60 ] && [ "$WIDTH" -lt 1000 ]; then
      box="$w"
      return 0
    fi
  done
  seen="no question box"
  return 1
}

# The question box, waiting up to $1 seconds (default $wait_limit); 1 when none comes or the program ends.
wait_question() {
  local end=$((SECONDS + ${1:-$wait_limit})) box
  while :; do
    question_shown && { echo "$box"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Answers the question box $1 with the keys after it (Return: its first button) once the program has drawn it and
# waits, as a person reads the box first, and waits until the box has gone.
answer_box() {
  local b="$1"
  shift
  wait_idle "before a question box was answered"
  keys_to "$b" "$@"
  wait_hidden "$b" || fail "the question box did not close after $*"
}

# Answers the value box as a person does: the box opens with the keyboard on its number, selected, so the number
# typed replaces it, and Return takes it.
answer_value() {
  wait_idle "before the value box was answered"
  focus_window "$1"
  xdotool type --delay 60 "$2"
  xdotool key Return
}

# Answers each question box that comes with its first button until the check (a command and its arguments) passes;
# fails with the message $1 when the check has not passed $wait_limit seconds after the last box.
answer_questions_until() {
  local what="$1" end=$((SECONDS + wait_limit))
  shift
  while :; do
    "$@" && return 0
    if question_shown; then
      answer_box "$box" Return
      end=$((SECONDS + wait_limit))
      continue
    fi
    [ $SECONDS -lt $end ] || fail "$what (last seen: ${seen:-nothing})"
    sleep 0.3
  done
}

# Writes short.scr into the work folder: a flight of two frames of 64 by 48 over a fractal landscape, the short
# animation the Animation panel's tests make.
write_two_frame_flight() {
  cat >short.scr <<'SCRIPT'
Dalve Script File
  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)
ImageSize 64 48
GenerateFractal 7
3000, 600, 900, 0, 0, -10
3000, 600, 900, 0, 9, -10
SCRIPT
}

# 0 when the message box $1 shows the text $2 on one of its lines: the text drawn in the dialogs' font (DejaVu Sans of
# 13 pixels, the theme's text colour on the box's ground) is found in the box's picture.
box_says() {
  local ground difference
  shot "$1" box.png || return 1
  ground=$(convert box.png -format '#%[hex:p{2,2}]' info: 2>/dev/null)
  convert -background "$ground" -fill '#2E3436' -font DejaVu-Sans -pointsize 13 label:"$2" said.png
  difference=$(compare -metric RMSE -subimage-search box.png said.png null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
  seen="the text \"$2\" found with a difference of ${difference:-unknown}"
  [ -n "$difference" ] && awk -v d="$difference" 'BEGIN { exit !(d < 0.12) }'
}

# 0 when no question box is shown and the program is idle: nothing more is asked.
nothing_asked() {
  ! question_shown && program_idle && ! question_shown
}

# Answers each question box that comes with its first button, until the program is idle without one.
answer_questions() {
  answer_questions_until "the program did not come to rest after its questions" nothing_asked
}

# Reads the text the engine drew in a field of window $1 at ($2, $3), $4 characters wide ("on-ground" as $5 for text
# on a plain ground); into $seen.
field_text() {
  shot "$1" field_window.png || return 1
  # shellcheck disable=SC2086
  seen=$(python3 "$source_dir/tests/gui/read_field.py" field_window.png "$2" "$3" "$4" ${5:-})
}

# 0 when the field of window $1 at ($2, $3), $4 characters wide, reads $5 ("on-ground" as $6: see field_text).
field_reads() {
  field_text "$1" "$2" "$3" "$4" "${6:-}" || return 1
  [ "$seen" = "$5" ]
}

# Waits until the field of window $2 at ($3, $4), $5 characters wide, reads $6 ($7 as for field_reads); else fails
# with the message $1 and the text read last.
wait_field() {
  local what="$1"
  shift
  poll "$wait_limit" field_reads "$@" || fail "$what (it reads \"$seen\")"
}

# 0 when the Camera panel's fields show the pose $2 to $7 (camera X, Y, Z, bank, heading, pitch), its window $1.
camera_panel_shows() {
  local i shown all=""
  local at=("58 68 7" "58 92 7" "58 116 7" "222 236 6" "222 260 6" "222 284 6")
  shot "$1" camera.png || return 1
  for i in 0 1 2 3 4 5; do
    # shellcheck disable=SC2086
    shown=$(python3 "$source_dir/tests/gui/read_field.py" camera.png ${at[$i]})
    all="$all${all:+, }\"$shown\""
  done
  seen="camera X, Y, Z, bank, heading and pitch read $all"
  [ "$all" = "\"$2\", \"$3\", \"$4\", \"$5\", \"$6\", \"$7\"" ]
}

# Brings the Camera panel to the front and fails unless its fields come to show the camera pose given as camera X,
# Y, Z, bank, heading and pitch, as the panel writes them; $7 says when (for the message).
expect_camera_panel() {
  local cam
  click_tool 4
  cam=$(wait_window '^Camera$') || fail "no Camera panel"
  poll "$wait_limit" camera_panel_shows "$cam" "$1" "$2" "$3" "$4" "$5" "$6" ||
    fail "$7 the Camera panel does not show the pose $1, $2, $3, $4, $5, $6: $seen"
  screenshot camera_panel
}

# Waits until window $1 stays the same for a second (the program has drawn what it was drawing), up to $3 seconds
# (default $wait_limit); its look is left in $2. 1 when it never does.
wait_window_still() {
  local w="$1" look="$2" end=$((SECONDS + ${3:-$wait_limit}))
  import -window "$w" "$look" 2>/dev/null
  while [ $SECONDS -lt $end ]; do
    sleep 1
    import -window "$w" still_check.png 2>/dev/null
    [ "$(pixels_differ "$look" still_check.png)" = 0 ] 2>/dev/null && return 0
    cp still_check.png "$look"
  done
  return 1
}

# 0 when window $1 differs from $2 in more than $4 pixels (its look in $3), or when the program is idle and it still
# does not: the click before was dropped.
changed_or_idle() {
  shows_change "$1" "$2" "$3" "$4" && return 0
  program_idle
}

# Clicks at x, y of window $1 until the window shows that the click was taken (it changes in more than $4 pixels,
# default 20), as a person clicks again when the program, still finishing its last work, ignored the click: the
# engine drops clicks on its windows while a command runs. Each click comes once the pointer rests on the point and
# the window is drawn with the program idle (a person sees the panel still being drawn); a click after which the
# program comes to rest without the window changing was dropped. 1 after 4 clicks.
click_until_taken() {
  local w="$1" x="$2" y="$3" least="${4:-20}" try
  for try in 1 2 3 4; do
    point_at "$w" "$x" "$y"
    wait_settled "$w" click_before.png "window $w was never drawn to the end before a click"
    xdotool click 1
    poll "$wait_limit" changed_or_idle "$w" click_before.png click_taken.png "$least" || return 1
    shows_change "$w" click_before.png click_taken.png "$least" && return 0
  done
  return 1
}

# Clicks once at x, y of window $1 once the pointer rests there and the window is drawn with the program idle, and
# fails with the message $5 unless the window shows that the click was taken (it changes in more than $4 pixels,
# default 20).
click_taken() {
  point_at "$1" "$2" "$3"
  wait_settled "$1" click_before.png "window $1 was never drawn to the end before a click"
  xdotool click 1
  wait_window_change "$1" click_before.png click_taken.png "" "${4:-20}" || fail "$5"
}

# Types into an engine field as a person does: a click on the field (x, y in the window), and once the field shows
# its cursor, Space to clear it, the text, and Return to accept it.
type_into_field() {
  local w="$1" x="$2" y="$3" text="$4"
  click_until_taken "$w" "$x" "$y" || fail "clicks on the field at $x,$y opened no editing"
  keys_to "$w" space
  # "--": a text that begins with a minus sign is typed, not taken for an option.
  xdotool type --delay 80 -- "$text"
  xdotool key Return
}

# 0 when the file dialog titled $1 (a pattern) is gone, or is shown with the program idle: what was typed into it
# has been taken, and it still waits.
dialog_gone_or_waiting() {
  [ -z "$(find_windows "$1")" ] && return 0
  program_idle && { seen="the dialog still open"; return 0; }
  return 1
}

# Chooses a file in the toolkit's file dialog titled $1 (a pattern) as a person does: once the dialog is drawn, in an
# open dialog ($3 = open, the default) Ctrl+L and the path typed into the location field, in a save dialog ($3 =
# save) the path typed over the offered name; then Return. When the dialog, having taken the keys, still waits (a
# completion list took the Return), Return again. A dialog that did not take the path (a save dialog whose name
# field did not have the keyboard, the typing went to its search) gets it again, with a click into that field first,
# at the top.
choose_in_file_dialog() {
  local pattern="$1" path="$2" mode="${3:-open}" dlg try i
  dlg=$(wait_window "$pattern") || fail "no file dialog matching $pattern"
  for try in 1 2 3; do
    wait_idle "before typing into the file dialog $pattern"
    window_visible "$dlg" || fail "the file dialog $pattern closed before the path was typed"
    if [ "$mode" = save ] && [ "$try" -gt 1 ]; then
      geometry "$dlg"
      click_in "$dlg" $((WIDTH / 2)) 26
      wait_idle "after a click into the file dialog's name field"
    fi
    if [ "$mode" = open ]; then keys_to "$dlg" ctrl+l; else keys_to "$dlg" ctrl+a; fi
    xdotool key ctrl+a
    xdotool type --delay 30 "$path"
    for i in 1 2 3; do
      wait_idle "while the path was typed into the file dialog $pattern"
      window_visible "$dlg" || return 0
      focus_window "$dlg" || continue
      xdotool key Return
      poll "$wait_limit" dialog_gone_or_waiting "$pattern" || fail "the file dialog $pattern neither closed nor waited"
      [ -z "$(find_windows "$pattern")" ] && return 0
    done
  done
  fail "the file dialog $pattern did not take $path"
}

# 0 when the file $1 is complete: there, not empty, readable, open in no file of the program, and of the same size and
# time half a second later; then the check after it (a command and its arguments), when one is given, must pass.
file_complete() {
  local f="$1" before after fd
  shift
  [ -f "$f" ] || { seen="no file $f"; return 1; }
  before=$(stat -c '%s %y' "$f" 2>/dev/null)
  seen="$f of ${before%% *} bytes"
  [ "${before%% *}" -gt 0 ] 2>/dev/null || return 1
  [ -r "$f" ] && head -c 1 "$f" >/dev/null 2>&1 || { seen="$f not readable"; return 1; }
  for fd in /proc/"$app_pid"/fd/*; do
    [ "$(readlink -f "$fd" 2>/dev/null)" = "$(readlink -f "$f")" ] && { seen="$seen, still open in the program"; return 1; }
  done
  sleep 0.5
  after=$(stat -c '%s %y' "$f" 2>/dev/null)
  [ "$before" = "$after" ] || { seen="$f still growing"; return 1; }
  [ $# -eq 0 ] || "$@" || { seen="$seen, not yet whole"; return 1; }
}

# Waits until the file $1 is complete (file_complete, with the check after it); fails with what was seen.
wait_file() {
  wait_for "the file $1 was not written whole" file_complete "$@"
}

# The 32-bit float at byte offset $2 of file $1, as printed by od.
float_at() {
  od -A n -t f4 -j "$2" -N 4 "$1" | tr -d ' '
}
