#!/usr/bin/env bash
# The ways the program cannot go on: no font it can draw with, a window of
# it destroyed by another program, the display going away (also under a very
# long program name). Each ends within a deadline with status 1, one whole
# line on stderr that says why, and no core dump.
#
# Usage: run_ending_in_one_line.sh PROGRAM
program=$1
source "$(dirname "$0")/xvfb_session.sh"
ulimit -c 0

# expect_one_line LOG PATTERN: the program ended with status 1 and wrote
# one line matching PATTERN.
expect_one_line() {
  wait_until 20 "exit of the program" program_ended
  local status=0
  wait "$program_pid" || status=$?
  ((status == 1)) || fail "exit status $status, not 1"
  (($(wc -l <"$1") == 1)) || fail "stderr is not one line"
  grep -q -- "$2" "$1" || fail "stderr does not say '$2'"
}

window_shown() { xdotool search --limit 1 --onlyvisible --name "^Quantaro$"; }

start_display
xvfb_pid=${started_pids[0]}

# fontconfig told of no font directory finds no font at all.
cat >"$work/no-fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>/nonexistent</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$work/no-fonts.conf" start_program nofont
expect_one_line "$work/nofont.log" 'no usable font was found'

start_program closed
wait_until 20 "a window" window_shown
xdotool windowclose "$(window_shown)"
expect_one_line "$work/closed.log" 'destroyed by another program'

# Started under a very long name: the line is whole, name and all.
long_name=$(printf 'q%.0s' {1..1000})
(exec -a "$long_name" "$program" >"$work/lost.out" 2>"$work/lost.log") &
program_pid=$!
started_pids+=("$program_pid")
wait_until 20 "a window" window_shown
end_process "$xvfb_pid"
expect_one_line "$work/lost.log" "^$long_name: the connection to the display was lost\$"
