#!/usr/bin/env bash
# The converter under a window manager (openbox), as the desktop sees it:
# its window's class and hints, the About box as a modal dialog over it,
# one caption active at a time, no tip while another program is active,
# the drop-down list under its box after the window was moved, startup
# notification completed, and the window manager's close.
#
# Usage: run_under_window_manager.sh PROGRAM PROBE
program=$1
probe=$2
source "$(dirname "$0")/xvfb_session.sh"

hint() { "$probe" hints "$1" | sed -n "s/^$2=//p"; }
expect_hint() {
  local value
  value=$(hint "$1" "$2")
  [[ "$value" == $3 ]] || fail "$2 of window $1 is '$value', not '$3'"
}
focus_is() { [[ "$("$probe" focus)" == "$1" ]]; }
# The first pixel of the caption: the active or the inactive colour.
caption_is() { [[ "$("$probe" pixel "$1" "$2" "$2")" == "$3" ]]; }
readonly active=000080 inactive=808080
our_windows() { xdotool search --onlyvisible --classname quantaro | wc -l; }
our_windows_are() { [[ "$(our_windows)" == "$1" ]]; }
clock_hash() { "$probe" hash "$main" 115 262 60 16; }
clock_changed_from() { [[ "$(clock_hash)" != "$1" ]]; }
# Lets the clock tick twice: longer than a tip takes to show.
two_ticks() {
  local before
  before=$(clock_hash)
  wait_until 5 "a tick of the clock" clock_changed_from "$before"
  before=$(clock_hash)
  wait_until 5 "another tick of the clock" clock_changed_from "$before"
}

start_display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started_pids+=($!)
wait_until 10 "openbox managing the screen" "$probe" wm

# Startup notification ends when the window maps.
"$probe" startup 20 >"$work/startup.out" &
watcher=$!
started_pids+=($watcher)
wait_until 10 "the startup watcher" grep -q ready "$work/startup.out"
DESKTOP_STARTUP_ID='launcher-42 at_once' start_program quantaro
main=$(window_named Quantaro)
wait "$watcher" || fail "no startup notification"
grep -qxF 'remove: ID=launcher-42\ at_once' "$work/startup.out" || fail "startup message: $(cat "$work/startup.out")"

expect_hint "$main" class "quantaro,io.github.quantaro.Quantaro"
expect_hint "$main" type "_NET_WM_WINDOW_TYPE_NORMAL"
expect_hint "$main" pid "$program_pid"
expect_hint "$main" icons "16x16,32x32,48x48,64x64"
expect_hint "$main" motif_decorations 0
expect_hint "$main" protocols "WM_DELETE_WINDOW,_NET_WM_PING"
expect_hint "$main" name "Quantaro"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
wait_until 10 "an active caption" caption_is "$main" 4 $active

# The About box: a modal dialog for the converter, without a task-bar entry,
# whose caption alone looks active.
xdotool key alt+h a
about=$(window_named "About Quantaro")
expect_hint "$about" type "_NET_WM_WINDOW_TYPE_DIALOG"
expect_hint "$about" transient_for "$main"
expect_hint "$about" state "*_NET_WM_STATE_MODAL*"
expect_hint "$about" state "*_NET_WM_STATE_SKIP_TASKBAR*"
wait_until 10 "keyboard focus on the About box" focus_is "$about"
wait_until 10 "the About box's caption active" caption_is "$about" 3 $active
wait_until 10 "the converter's caption inactive" caption_is "$main" 4 $inactive
# A click on the converter brings the box forward and checks nothing.
xdotool mousemove --window "$main" 40 91 click 1
wait_until 10 "keyboard focus back on the About box" focus_is "$about"
xdotool key Escape
wait_until 10 "the About box to close" our_windows_are 1
wait_until 10 "keyboard focus back on the converter" focus_is "$main"
wait_until 10 "the converter's caption active again" caption_is "$main" 4 $active

# Another program active: an inactive caption and no tip.
xlogo >"$work/xlogo.log" 2>&1 &
started_pids+=($!)
wait_until 10 "xlogo" xdotool search --onlyvisible --name '^xlogo$'
xlogo_window=$(xdotool search --onlyvisible --name '^xlogo$' | head -n 1)
xdotool windowactivate "$xlogo_window"
wait_until 10 "the keyboard on xlogo" focus_is "$xlogo_window"
wait_until 10 "the converter's caption inactive" caption_is "$main" 4 $inactive
xdotool windowraise "$main"
xdotool mousemove --window "$main" 38 91
two_ticks
our_windows_are 1 || fail "a tip showed while another program was active"
# Back to the converter: its tip shows.
xdotool windowactivate "$main"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
xdotool mousemove --window "$main" 40 92
wait_until 10 "the tip of Area" our_windows_are 2

# Moved by the window manager, the window's list still opens under its box.
xdotool windowmove "$main" 300 250
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
xdotool mousemove 5 5 key alt+o F4
wait_until 10 "the dropped list" our_windows_are 2
list=$(xdotool search --onlyvisible --classname quantaro | grep -vx "$main" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$list")"
((X > main_x && X + WIDTH <= main_x + main_w && Y > main_y && Y < main_y + main_h)) ||
  fail "the list at $X,$Y (${WIDTH}x$HEIGHT) is not under its box in the window at $main_x,$main_y"
xdotool key F4
wait_until 10 "the list to close" our_windows_are 1

# The window manager's close is the close box's.
xdotool key alt+F4
expect_clean_exit
