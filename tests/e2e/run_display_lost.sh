#!/usr/bin/env bash
# The display going away while the program runs: it ends within a deadline,
# with status 1, one line on stderr that says so, and no core dump.
#
# Usage: run_display_lost.sh PROGRAM
program=$1
source "$(dirname "$0")/xvfb_session.sh"
ulimit -c 0

start_display
xvfb_pid=${started_pids[0]}
start_program lost
timeout 20 xdotool search --sync --limit 1 --onlyvisible --class "$(basename "$program")" >/dev/null ||
  fail "no window"

kill "$xvfb_pid"
wait_until 20 "exit of the program after the display went away" program_ended
status=0
wait "$program_pid" || status=$?
((status == 1)) || fail "exit status $status, not 1"
(($(wc -l <"$work/lost.log") == 1)) || fail "stderr is not one line"
grep -q 'display was lost' "$work/lost.log" || fail "stderr does not say that the display was lost"
