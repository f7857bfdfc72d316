# Quitting while the engine waits for the user in a loop of its own: a path being laid on the map, or the Path
# panel's "Vehicle type" list open. File > Exit, Alt+X and the main window's close request each end the program
# at once with exit status 0 and no window left.
source "$(dirname "$0")/gui_lib.sh"

# Starts the program and brings the engine into the waiting loop $1 (path or list), waiting until the screen shows
# that it is there.
start_waiting() {
  start_with_path_panel
  if [ "$1" = path ]; then
    wait_settled "$topo" map_before.png "the map was never drawn"
    click_on "$path" 150 20  # "Create a new path"
    click_on "$topo" 60 200  # the first node: the engine now follows the pointer until the path is ended
    sleep 0.5
    click_in "$topo" 100 120
    sleep 0.5
    xdotool mousemove --window "$topo" 150 150
    wait_window_change "$topo" map_before.png map_laying.png "" 20 || fail "the map shows no path being laid"
  else
    wait_settled "$path" path_before.png "the Path panel was never drawn"
    click_on "$path" 80 48  # "Vehicle type": the list opens and waits for a choice
    sleep 0.5
    xdotool mousemove --window "$path" 250 300  # off the list: nothing is chosen
    wait_window_change "$path" path_before.png path_list.png "" 20 || fail "the Vehicle type list did not open"
    wait_idle "while the Vehicle type list opened"
  fi
  screenshot "waiting_$1"
}

# Asks the program to end the way $1 says (menu, key or close) and checks that it does.
quit_by() {
  local main menu
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  case "$1" in
    menu)
      click_in "$main" 18 10
      menu=$(open_menu_window) || fail "the File menu did not open while the engine waits ($2)"
      geometry "$menu"
      click_in "$menu" 40 $((HEIGHT - 12))
      ;;
    key)
      keys_to "$main" alt+x
      ;;
    close)
      ask_close "$main"
      ;;
  esac
  wait_exit
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after the $1 quit while the engine waits ($2) (stderr: $(tail -5 program.err))"
  [ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera|Path)$')" ] || fail "windows left after the $1 quit ($2)"
}

for situation in path list; do
  for way in menu key close; do
    start_waiting "$situation"
    quit_by "$way" "$situation"
  done
done
echo PASS
