# Quitting while the engine waits for the user in a loop of its own: a path being laid on the map, or the Path
# panel's "Vehicle type" list open. File > Exit, Alt+X and the main window's close request each end the program
# at once with exit status 0 and no window left.
source "$(dirname "$0")/gui_lib.sh"

# Starts the program and brings the engine into the waiting loop $1 (path or list).
start_waiting() {
  start_with_path_panel
  sleep 1
  if [ "$1" = path ]; then
    click_in "$path" 150 20  # "Create a new path"
    sleep 1
    click_in "$topo" 60 200  # the first node: the engine now follows the pointer until the path is ended
    sleep 0.5
    click_in "$topo" 100 120
    sleep 0.5
    xdotool mousemove --window "$topo" 150 150
  else
    click_in "$path" 80 48  # "Vehicle type": the list opens and waits for a choice
    sleep 0.5
    xdotool mousemove --window "$path" 250 300  # off the list: nothing is chosen
  fi
  sleep 1
  screenshot "waiting_$1"
}

# Asks the program to end the way $1 says (menu, key or close) and checks that it does within 15 seconds.
quit_by() {
  local main menu
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window"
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
      python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import xwire; xwire.XConnection().ask_close(int(sys.argv[2]))" \
        "$source_dir/tests/gui" "$main"
      ;;
  esac
  wait_exit 15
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
