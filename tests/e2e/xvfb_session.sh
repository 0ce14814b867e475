# Shared by the end-to-end scripts (sourced, not run): a virtual display of
# their own, the programs they start on it, waits that end at a deadline,
# and the converter's windows found by their titles.
# Everything started here is ended by its process id when the script exits.

set -euo pipefail
# xdotool reads the text it types in the locale's encoding.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
started_pids=()
# Processes that left this shell (a bus that forks away), with the time each
# started: the system gives the id of a process that ended to another one
# soon, on a machine that runs many tests at once.
declare -A started_daemons=()

# The time a process started, in ticks since the machine started (the 22nd
# field of /proc/PID/stat, after the name that may hold spaces).
start_time_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo "${fields[19]}"
}
started_daemon() { started_daemons[$1]=$(start_time_of "$1"); }

# end_process PID: ends a process that this script started, by its id, if
# it is still the one it started: a job of this shell that runs, or a daemon
# that started when it did. An id that the system has given to another
# process since (another test's display, say) is left alone.
end_process() {
  local pid=$1
  if [[ " $(jobs -rp | tr '\n' ' ') " == *" $pid "* ]] ||
    [[ -n "${started_daemons[$pid]:-}" && "$(start_time_of "$pid")" == "${started_daemons[$pid]}" ]]; then
    kill "$pid" 2>/dev/null || true
  fi
}

cleanup() {
  local pid
  for pid in "${started_pids[@]}" "${!started_daemons[@]}"; do
    end_process "$pid"
  done
  for pid in "${started_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  # QUANTARO_E2E_KEEP=DIR keeps what the test left (logs, pictures) there.
  [[ -n "${QUANTARO_E2E_KEEP:-}" ]] && { rm -rf "$QUANTARO_E2E_KEEP"; cp -a "$work" "$QUANTARO_E2E_KEEP" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  local log
  for log in "$work"/*.log "$work"/*.out; do
    [[ -s "$log" ]] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, and
# fails the test, saying WHAT it waited for, if it has not by the deadline.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "no $what within ${seconds} s"
    sleep 0.05
  done
}

# empty_outputs NAME EXT...: empties $work/NAME.EXT, for each EXT, before a
# program started in the background writes there. The background job opens
# its files only once it is scheduled, which on a busy machine can come
# after the test's first look: it would find what an earlier program of the
# same name wrote, and take that program's "owned" or keyboard for the new
# one's.
empty_outputs() {
  local name=$1 ext
  shift
  for ext in "$@"; do : >"$work/$name.$ext"; done
}

# Starts Xvfb on a display number that it picks itself among the free ones,
# and waits until clients can use it.
# start_display [WIDTHxHEIGHTxDEPTH]: 1024x768x24 unless given.
start_display() {
  # -noreset: the server would otherwise start over whenever its last client
  # goes, and turn away the next program while it does.
  rm -f "$work/display-number"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display-number" 2>"$work/xvfb.log" &
  started_pids+=($!)
  wait_until 20 "display number from Xvfb" test -s "$work/display-number"
  export DISPLAY=":$(head -n 1 "$work/display-number")"
  wait_until 20 "answer from the display $DISPLAY" xdotool getdisplaygeometry
}

# start_program NAME ARGS...: runs the program under test in the
# background, its output in $work/NAME.out and $work/NAME.log; sets
# program_pid.
start_program() {
  local name=$1
  shift
  empty_outputs "$name" out log
  "$program" "$@" >"$work/$name.out" 2>"$work/$name.log" &
  program_pid=$!
  started_pids+=("$program_pid")
}

# Waits for the program under test to end and checks that it exited with 0.
expect_clean_exit() {
  wait_until 20 "exit of the program" program_ended
  local status=0
  wait "$program_pid" || status=$?
  ((status == 0)) || fail "the program exited with status $status"
}

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# The whole conversion by the keyboard, as a user types it: Distance; the
# original unit list opens (and fills), closes, and M picks Meters; the
# destination list likewise, C picks Centimeters; 12.5, Calculate, and the
# result (1250) copied to the clipboard.
convert_by_keyboard() {
  xdotool key alt+d
  xdotool key alt+o F4 F4 m
  xdotool key alt+u F4 F4 c
  xdotool key alt+e
  xdotool type --delay 20 '12.5'
  xdotool key alt+c
  xdotool key alt+r ctrl+c
}

# The converter's windows by their exact titles: xdotool matches names
# without regard to case, and the converter is "Quantaro" while its message
# boxes are "quantaro".
# titled TITLE: prints the id of the visible window titled TITLE, if any.
titled() {
  local id
  for id in $(xdotool search --onlyvisible --classname quantaro 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && { echo "$id"; return 0; }
  done
  return 1
}
# window_named TITLE: waits for the window titled TITLE and prints its id.
window_named() {
  wait_until 20 "a window titled '$1'" titled "$1"
  titled "$1"
}
no_window_named() { ! titled "$1"; }
# focus_is WINDOW: whether WINDOW has the keyboard.
focus_is() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# A minus sign alone is not a number: typed into the value box, it brings
# the message box, captioned with the program file's name, which takes the
# keyboard; Return closes it and the keyboard goes back to the converter,
# WINDOW.
expect_not_a_number_box() {
  local window=$1 box
  xdotool key alt+e
  xdotool type --delay 20 '-'
  box=$(window_named quantaro) || fail "no message box"
  wait_until 10 "keyboard focus on the message box" focus_is "$box"
  xdotool key Return
  wait_until 10 "the message box to close" no_window_named quantaro
  wait_until 10 "keyboard focus back on the converter" focus_is "$window"
}
