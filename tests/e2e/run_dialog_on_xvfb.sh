#!/usr/bin/env bash
# The test program on a virtual display, used as a user would: keys typed and
# mouse clicks sent through the display with xdotool, the clipboard read and
# filled with xclip. Run 1 types (Backspace included), copies, pastes text
# beyond ASCII and copies it back, and closes with the close box; run 2 opens
# the menu and the drop-down list, types on and closes with Alt+F4. Both must
# end with exit status 0 and report what the user left in the window. Run 3
# compares what reached the screen with what the program painted, on screens
# of 24, 16 and 30 bits a pixel: the first frame, small changes, and the
# whole window drawn again after another window covered it. Run 4 moves a large text through the clipboard
# both ways and pastes the primary selection with the middle button.
#
# Text beyond ASCII goes through the clipboard rather than the keyboard:
# xdotool types such characters by remapping a key for a moment, and a client
# that reads the key after the mapping is back gets no character.
#
# Usage: run_dialog_on_xvfb.sh PROGRAM SCREEN_SHOWS X11_PROBE
program=$1
screen_shows=$2
x11_probe=$3
source "$(dirname "$0")/xvfb_session.sh"

title='Quantaro E2E'

wait_for_window() {
  timeout 20 xdotool search --sync --limit 1 --onlyvisible --name "^$title\$"
}
clipboard_is() {
  timeout 5 xclip -o -selection clipboard >"$work/clipboard.out" 2>&1 || true
  [[ "$(cat "$work/clipboard.out")" == "$1" ]]
}
# The program's windows on the screen: its dialog and any popup it shows.
visible_windows() { xdotool search --onlyvisible --classname test_dialog_program | wc -l; }
visible_windows_are() { [[ "$(visible_windows)" == "$1" ]]; }
expect_output() { grep -qxF "$1" "$work/$2.out" || fail "the program did not report '$1'"; }

start_display
xvfb_pid=${started_pids[-1]}

# ---- Run 1: typing, the clipboard both ways, the close box.
start_program run1
window=$(wait_for_window) || fail "no window titled '$title'"
wait_until 10 "keyboard focus on the new window" focus_is "$window"

xdotool type --delay 10 'ab'
xdotool key BackSpace
xdotool type --delay 10 'c 5'
xdotool key Return ctrl+a ctrl+c
wait_until 10 "typed text on the clipboard" clipboard_is 'ac 5'

printf 'é€ 12.5' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
started_pids+=($!)
wait_until 10 "text offered by xclip" clipboard_is 'é€ 12.5'
xdotool key ctrl+a ctrl+v End
xdotool type --delay 10 '0'
xdotool key Return ctrl+a ctrl+c
wait_until 10 "pasted text copied back" clipboard_is 'é€ 12.50'

# The close box: the frame is 4 pixels, the box 16 wide and 2 from the
# caption's right end, the caption 18 high below the frame.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 4 - 2 - 8)) $((Y + 4 + 9)) click 1
expect_clean_exit
expect_output 'text=é€ 12.50' run1
expect_output 'shown=é€ 12.50' run1

# ---- Run 2: a menu and a drop-down list keep the keyboard on the dialog; Alt+F4.
start_program run2
window=$(wait_for_window) || fail "no window titled '$title' in the second run"
wait_until 10 "keyboard focus on the new window" focus_is "$window"
xdotool type --delay 10 '7'

xdotool key alt+f
wait_until 10 "File menu on the screen" visible_windows_are 2
xdotool key Escape Escape
wait_until 10 "File menu closed" visible_windows_are 1
focus_is "$window" || fail "the keyboard did not stay on the dialog after the menu"

# Tab goes from the edit box over the button to the list; F4 drops it.
xdotool key Tab Tab F4
wait_until 10 "dropped list on the screen" visible_windows_are 2
list=$(xdotool search --onlyvisible --classname test_dialog_program | grep -vx "$window" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
dialog_bottom=$((Y + HEIGHT))
eval "$(xdotool getwindowgeometry --shell "$list")"
((Y + HEIGHT > dialog_bottom)) || fail "the dropped list does not reach below the dialog"
xdotool key Down Down Return
wait_until 10 "dropped list closed" visible_windows_are 1

# Tab back to the edit box selects its text; End keeps it.
xdotool key Tab End
xdotool type --delay 10 '8'
xdotool key ctrl+a ctrl+c
wait_until 10 "typed text on the clipboard" clipboard_is '78'
xdotool key alt+F4
expect_clean_exit
expect_output 'text=78' run2
expect_output 'choice=Beta' run2

# What reaches the screen is what the program painted, pixel for pixel:
# the whole window when it first shows, then the parts that change (the
# ticking label every second, the edit box as text is typed).
screen_matches_painting() { "$screen_shows" "$1" "$work/frame.png"; }
frame_differs_from() { ! cmp -s "$work/frame.png" "$1"; }
# At one and a half times the density the window is large enough that drawing all of it
# again goes through shared memory, and its first frame takes several
# requests.
paint_and_compare() {
  QUANTARO_DPI=144 start_program run3 --dump-frames "$work"
  window=$(wait_for_window) || fail "no window titled '$title' in the third run ($1)"
  wait_until 10 "keyboard focus on the new window ($1)" focus_is "$window"
  wait_until 10 "screen showing the painted window ($1)" screen_matches_painting "$window"
  cp "$work/frame.png" "$work/first.png"
  wait_until 10 "tick of the label ($1)" frame_differs_from "$work/first.png"
  wait_until 10 "screen showing the tick ($1)" screen_matches_painting "$window"
  xdotool type --delay 10 'pixels'
  wait_until 10 "painting of the typed text ($1)" frame_differs_from "$work/first.png"
  wait_until 10 "screen showing the typed text ($1)" screen_matches_painting "$window"
  "$x11_probe" cover "$window" || fail "could not cover the window ($1)"
  wait_until 10 "screen showing the window again after it was covered ($1)" screen_matches_painting "$window"
  xdotool key alt+F4
  expect_clean_exit
  expect_output 'text=pixels' run3
  rm -f "$work/frame.png" "$work/first.png"
}
paint_and_compare "24 bits"

# ---- Run 4: a large text pasted and copied back in pieces, and one past
# what a paste takes refused; the primary selection: what is selected is
# offered, a middle click pastes.
start_program run4
window=$(wait_for_window) || fail "no window titled '$title' in the fourth run"
wait_until 10 "keyboard focus on the new window" focus_is "$window"
head -c 409600 /dev/zero | tr '\0' 'x' >"$work/large"
xclip -quiet -selection clipboard -i "$work/large" >/dev/null 2>&1 &
started_pids+=($!)
clipboard_size_is() { [[ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null | wc -c)" == "$1" ]]; }
wait_until 10 "the large text offered by xclip" clipboard_size_is 409600
xdotool key ctrl+v ctrl+a ctrl+c
wait_until 20 "the large text copied back whole" clipboard_size_is 409600
timeout 5 xclip -o -selection clipboard | cmp -s - "$work/large" || fail "the large text came back changed"
head -c 1048576 /dev/zero | tr '\0' 'y' >"$work/mebibyte"
xclip -quiet -selection clipboard -i "$work/mebibyte" >/dev/null 2>&1 &
started_pids+=($!)
wait_until 10 "the mebibyte offered by xclip" clipboard_size_is 1048576
xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
wait_until 20 "the box's text copied back after a mebibyte was refused" clipboard_size_is 409600
xdotool key ctrl+a BackSpace
xdotool type --delay 10 'left right'
xdotool key Home shift+Right shift+Right shift+Right shift+Right
primary_is() { [[ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" == "$1" ]]; }
wait_until 10 "the selected word offered as the primary selection" primary_is 'left'
printf 'middle' | xclip -quiet -selection primary -i >/dev/null 2>&1 &
started_pids+=($!)
wait_until 10 "text offered as the primary selection by xclip" primary_is 'middle'
# The edit box starts 40 dialog units in: a middle click into its end.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool key End
xdotool mousemove --window "$window" $((WIDTH - 140)) 52 click 2
xdotool key ctrl+a ctrl+c
wait_until 10 "the middle click's paste" clipboard_is 'left rightmiddle'
xdotool key alt+F4
expect_clean_exit

# ---- The same painting on screens of other depths.
for depth in 16 30; do
  end_process "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  start_display "1024x768x$depth"
  xvfb_pid=${started_pids[-1]}
  paint_and_compare "$depth bits"
done
