# screen: 1600x1200x24
# Under a window manager (openbox, then metacity), which places the main window itself, the tool windows start where
# they start without one on the main window's client area, and stay above the main window after a click on its
# client area and on its menu bar.
source "$(dirname "$0")/gui_lib.sh"
for wm_name in openbox metacity; do
  command -v "$wm_name" >/dev/null || { echo "SKIP: $wm_name is not installed (scripts/setup.sh installs it)"; exit 77; }
done
tools=(Select Topo Preview Camera)
wm_pid=""
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null' EXIT

# The position "X Y" on the screen of window $1's own X window (inside the frame a window manager gives it).
window_origin() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# The left and top width of the frame a window manager gave window $1: "0 0" without one.
frame_left_top() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  [ -n "$e" ] || e="0 0 0 0"
  set -- $e
  echo "$1 $3"
}

# Where each tool window's outer top-left lies from the main window's own X window (so on its client area, below the
# same menu bar), into offsets[name].
declare -A offsets
note_offsets() {
  local main mx my name w x y fl ft
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  read -r mx my < <(window_origin "$main")
  for name in "${tools[@]}"; do
    w=$(wait_window "^$name\$") || fail "no $name window"
    read -r x y < <(window_origin "$w")
    read -r fl ft < <(frame_left_top "$w")
    offsets[$name]="$((x - fl - mx)) $((y - ft - my))"
  done
}

# The window manager named by the root window's _NET_SUPPORTING_WM_CHECK window is $1 (matched without case).
window_manager_is() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# *//p')
  [ -n "$check" ] || { seen="no window manager"; return 1; }
  seen="the window manager $(xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= *//p')"
  grep -qi "$1" <<<"$seen"
}

# 0 when the window manager's active window is $1.
active_is() {
  local a
  a=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p')
  seen="the active window ${a:-none}"
  [ -n "$a" ] && [ $((a)) -eq "$1" ]
}

# The names of the program's windows in the window manager's stacking order, the lowest first.
stacking_names() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# *//; s/,/ /g'); do
    xdotool getwindowname "$((w))" 2>/dev/null
  done
}

# Fails with $1 unless every tool window stands above the main window in the window manager's stacking order.
expect_tools_above() {
  local names=() i main_at=-1 name at
  mapfile -t names < <(stacking_names)
  for i in "${!names[@]}"; do [ "${names[$i]}" = Dalvenor ] && main_at=$i; done
  [ "$main_at" -ge 0 ] || fail "$1: the main window is not in the stacking order (${names[*]})"
  for name in "${tools[@]}"; do
    at=-1
    for i in "${!names[@]}"; do [ "${names[$i]}" = "$name" ] && at=$i; done
    [ "$at" -gt "$main_at" ] ||
      fail "$1: the $name window does not stand above the main window (stacking order, lowest first: ${names[*]})"
  done
}

# Fails with $1 unless the screen shows at ($probe_x, $probe_y), where the Select window lies over the main window,
# the pixel the Select window showed there when it was the active window: the Select window, not the main window.
expect_select_shown() {
  local now
  screenshot "$wm_name-$2"
  now=$(pixel_rgb "$shots/$wm_name-$2.png" "$probe_x" "$probe_y")
  [ -n "$now" ] && [ "$now" = "$select_pixel" ] ||
    fail "$1: the screen shows $now where the Select window lies over the main window, the Select window $select_pixel"
}

# A point where the Select window lies over the main window, in the plain strip beside its tools, into probe_x and
# probe_y: 10 pixels left of the right edge of the two windows' overlap, at its middle height.
find_probe() {
  local mx my mw mh sx sy sw sh x0 x1 y0 y1
  geometry "$main"
  read -r mx my < <(window_origin "$main")
  mw=$WIDTH mh=$HEIGHT
  geometry "$sel"
  read -r sx sy < <(window_origin "$sel")
  sw=$WIDTH sh=$HEIGHT
  x0=$((mx > sx ? mx : sx)) x1=$((mx + mw < sx + sw ? mx + mw : sx + sw))
  y0=$((my > sy ? my : sy)) y1=$((my + mh < sy + sh ? my + mh : sy + sh))
  probe_x=$((x1 - 10)) probe_y=$(((y0 + y1) / 2))
  [ $((x1 - x0)) -gt 60 ] && [ $((y1 - y0)) -gt 60 ] && [ $((probe_x - sx)) -ge 150 ] ||
    fail "under $wm_name the Select window ($sw x $sh at $sx, $sy) does not lie over the main window ($mw x $mh at $mx, $my) beside its tools"
}

# Without a window manager: where the tool windows start.
start_program
wait_started
note_offsets
declare -A alone
for name in "${tools[@]}"; do alone[$name]=${offsets[$name]}; done
quit_through_menu

for wm_name in openbox metacity; do
  case $wm_name in
    openbox) openbox --sm-disable >"wm_$wm_name.log" 2>&1 & ;;
    metacity) metacity --sm-disable --compositor=none >"wm_$wm_name.log" 2>&1 & ;;
  esac
  wm_pid=$!
  wait_for "$wm_name did not start on the display" window_manager_is "$wm_name"
  start_program
  wait_started
  note_offsets
  for name in "${tools[@]}"; do
    [ "${offsets[$name]}" = "${alone[$name]}" ] ||
      fail "under $wm_name the $name window lies at ${offsets[$name]} from the main window's client area, without a window manager at ${alone[$name]}"
  done
  main=$(wait_window '^Dalvenor$')
  sel=$(wait_window '^Select$')
  expect_tools_above "at the start under $wm_name"
  find_probe
  # A click on the Select window's caption makes it the active window, which the window manager raises: its pixel
  # where it lies over the main window is noted.
  read -r sx sy < <(window_origin "$sel")
  read -r fl ft < <(frame_left_top "$sel")
  xdotool mousemove $((sx + 60)) $((sy - ft / 2)) click 1
  wait_for "a click on its caption did not make the Select window active under $wm_name" active_is "$sel"
  wait_idle "after a click on the Select window's caption"
  screenshot "$wm_name-select_active"
  select_pixel=$(pixel_rgb "$shots/$wm_name-select_active.png" "$probe_x" "$probe_y")
  # A click on the main window's client area, where no tool window lies, makes it the active window, which the
  # window manager raises.
  geometry "$main"
  click_in "$main" 500 $((HEIGHT - 60))
  wait_for "a click did not make the main window active under $wm_name" active_is "$main"
  wait_idle "after a click on the main window's client area"
  expect_tools_above "after a click on the main window's client area under $wm_name"
  expect_select_shown "after a click on the main window's client area under $wm_name" client_click
  # A click on its menu bar opens the File menu; Escape closes it.
  click_in "$main" 18 10
  menu=$(open_menu_window) || fail "the File menu did not open under $wm_name"
  xdotool key Escape
  wait_hidden "$menu" || fail "Escape did not close the File menu under $wm_name"
  wait_idle "after the File menu closed"
  expect_tools_above "after a click on the main window's menu bar under $wm_name"
  expect_select_shown "after a click on the main window's menu bar under $wm_name" menu_click
  quit_through_menu
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  wm_pid=""
done
echo PASS
