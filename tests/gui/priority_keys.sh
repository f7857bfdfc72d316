# F2 at the main frame asks "Select priority level": "Low" runs each thread of the program ten nice steps below the
# priority it started with, "Normal" gives each that priority back. Where the program may not raise a priority (an
# ordinary user's, here the program run without the capability and the allowance for it), "Normal" is answered with
# a message and the threads stay low. The levels are read from /proc.
source "$(dirname "$0")/gui_lib.sh"

# The nice level of each thread of the program, one a line (the 19th field of a thread's stat line).
thread_levels() {
  local t line
  for t in /proc/"$app_pid"/task/*; do
    { read -r line <"$t/stat"; } 2>/dev/null || continue
    line=${line##*) }
    # shellcheck disable=SC2086
    set -- $line
    echo "${17}"
  done
}

# 0 when every thread of the program (two at least) is at the level $1.
threads_at() {
  local levels
  levels=$(thread_levels)
  seen="thread levels $(echo $levels)"
  [ "$(echo "$levels" | wc -l)" -ge 2 ] && [ -z "$(echo "$levels" | grep -vx -- "$1")" ]
}

# 0 when the program may raise a priority back to the level $1: it holds the capability for it (CAP_SYS_NICE, bit 23),
# or its allowance (the limit on nice levels) reaches that level.
may_raise() {
  local caps limit
  caps=$(awk '/^CapEff:/ { print $2 }' /proc/"$app_pid"/status)
  (( (16#$caps >> 23) & 1 )) && return 0
  limit=$(awk '/^Max nice priority/ { print $4 }' /proc/"$app_pid"/limits)
  [ "$limit" = unlimited ] || [ "$limit" -ge $((20 - $1)) ]
}

# Starts the program through the command given after $1 (none, or one that takes privileges away and runs it), lowers
# its priority with F2 "Low", asks for normal priority with F2 "Normal", checks the levels, and quits. $1 "ordinary":
# the program must be one that may not raise a priority.
low_and_normal() {
  local run_as="$1"
  shift
  display_ready || fail "the test display $DISPLAY takes no connections"
  "$@" "$program" >program.out 2>program.err &
  app_pid=$!
  wait_started
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  normal=$(thread_levels | head -n 1)
  low=$((normal + 10 > 19 ? 19 : normal + 10))
  wait_for "the program's threads did not all start at level $normal" threads_at "$normal"
  keys_to "$main" F2
  box=$(wait_question) || fail "F2 did not ask for the priority"
  screenshot "priority_question$label"
  answer_box "$box" Return  # "Low"
  wait_for "\"Low\" did not lower every thread to level $low" threads_at "$low"
  keys_to "$main" F2
  box=$(wait_question) || fail "F2 did not ask for the priority again"
  answer_box "$box" Tab Return  # "Normal"
  if [ "$run_as" = ordinary ] && may_raise "$normal"; then
    fail "the program run as an ordinary user may raise its priority"
  fi
  if may_raise "$normal"; then
    wait_for "\"Normal\" did not give every thread level $normal back" threads_at "$normal"
    wait_for "\"Normal\" was answered with a message though the priority came back" nothing_asked
  else
    refused=$(wait_question) || fail "\"Normal\", which the system refuses here, was not answered with a message"
    screenshot "priority_refused$label"
    threads_at "$low" || fail "the threads did not stay at level $low after the refusal (${seen})"
    answer_box "$refused" Return
  fi
  keys_to "$main" alt+x
  wait_exit
  status=$?
  [ "$status" -eq 0 ] || fail "the program did not end after Alt+X (status $status)"
}

label=""
low_and_normal as_started
# Again without the capability and the allowance to raise a priority: the superuser's is taken away with setpriv.
if command -v prlimit >/dev/null && command -v setpriv >/dev/null; then
  label="_ordinary"
  if [ "$(id -u)" -eq 0 ]; then
    low_and_normal ordinary prlimit --nice=0:0 setpriv --inh-caps=-sys_nice --bounding-set=-sys_nice
  else
    low_and_normal ordinary prlimit --nice=0:0
  fi
fi
echo PASS
