#!/usr/bin/env bash
# Quantaro on a virtual display against hostile clients of the selections
# (tests/platform/x11/hostile_peer.cpp): the window keeps answering its user.
#  - A paste from an owner whose text in pieces never ends, sent as fast as
#    it is taken: the paste gives up at its cap and pastes nothing, and the
#    digit typed meanwhile is typed after it.
#  - While Quantaro owns the clipboard: a MULTIPLE of a million pairs is
#    refused at once, and a client that asks for the clipboard without end
#    does not keep the user's keys from the window: the About box opens.
# Prints the times it measures.
#
# Usage: run_hostile_peers_on_xvfb.sh PROGRAM HOSTILE_PEER SELECTION_TOOL
program=$1
hostile=$2
tool=$3
source "$(dirname "$0")/xvfb_session.sh"

# The clipboard's text, read within the deadlines of a read.
clipboard_is() { [[ "$("$tool" read clipboard 2>/dev/null)" == "$1" ]]; }
milliseconds_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

start_display
start_program quantaro
window=$(window_named Quantaro) || fail "no window titled 'Quantaro'"
wait_until 10 "keyboard focus on the converter" focus_is "$window"

# The paste waits for an owner that never finishes; the 7 typed meanwhile
# replaces the value box's text once the paste has given up, and the copy
# after it puts the 7 on the clipboard.
"$hostile" endless-owner 0 >"$work/endless.out" 2>"$work/endless.log" &
endless=$!
started_pids+=("$endless")
wait_until 10 "the endless owner's ownership" grep -qx owned "$work/endless.out"
begin=$(date +%s%N)
xdotool key alt+e ctrl+v 7 alt+e ctrl+c
wait_until 10 "the digit typed during a paste from an endless owner" clipboard_is 7
echo "a key typed during a paste from an endless owner took effect after $(milliseconds_since "$begin") ms"
end_process "$endless"

# Quantaro owns the clipboard now. The About box opens and closes, for a
# time to compare with the one under a flood of requests below.
begin=$(date +%s%N)
xdotool key alt+h a
about=$(window_named "About Quantaro") || fail "no About box"
echo "the About box opened after $(milliseconds_since "$begin") ms"
xdotool key Escape
wait_until 10 "the About box closed" no_window_named "About Quantaro"
wait_until 10 "keyboard focus back on the converter" focus_is "$window"

"$hostile" multiple 1000000 >"$work/multiple.txt" 2>"$work/multiple.log" || fail "no answer to a MULTIPLE of a million pairs"
read -r answer ms <"$work/multiple.txt"
echo "a MULTIPLE of a million pairs: $answer in $ms ms"
[[ "$answer" == refused ]] || fail "a MULTIPLE of a million pairs was $answer"
((ms < 1000)) || fail "a MULTIPLE of a million pairs took $ms ms"

"$hostile" flood 20 >"$work/flood.out" 2>"$work/flood.log" &
flood=$!
started_pids+=("$flood")
wait_until 10 "the flood of requests" grep -qx flooding "$work/flood.out"
begin=$(date +%s%N)
xdotool key alt+h a
wait_until 5 "the About box while another client asks for the clipboard without end" titled "About Quantaro"
echo "the About box opened after $(milliseconds_since "$begin") ms while another client asked without end"
end_process "$flood"
echo "hostile peers: all checks passed"
