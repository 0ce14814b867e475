#!/usr/bin/env bash
# The Windows program under Wine, on a virtual display with openbox, used
# as a user would with xdotool: its window shows the golden image's pixels;
# a conversion by the keyboard, its result copied to the clipboard and read
# by xclip, and text from xclip pasted into the value box; a value that is
# not a number brings the message box, captioned with the program file's
# name; the About box opens from the Help menu (golden pixels too) and from
# the system menu, and a click on the converter meanwhile leaves the box in
# front; the caption dragged moves the window as Windows moves it; Exit
# ends the program with status 0.
#
# Usage: run_converter_under_wine.sh QUANTARO_EXE WINE_SH PREFIX GOLDEN_DIR
exe=$1
wine_sh=$2
prefix=$3
golden=$4
source "$(dirname "$0")/wine_session.sh"

matches_golden() { python3 "$(dirname "$0")/screen_matches.py" "$@" >"$work/golden.out" 2>&1; }
expect_golden() {
  local window=$1 name=$2
  shift 2
  wait_until 10 "the pixels of $name.png" matches_golden "$window" "$golden/$name.png" "$@" ||
    fail "the window does not show $name.png: $(cat "$work/golden.out")"
}
clipboard_is() {
  timeout 5 xclip -o -selection clipboard >"$work/clipboard.out" 2>&1 || true
  [[ "$(cat "$work/clipboard.out")" == "$1" ]]
}
result_is() {
  xdotool key alt+r ctrl+c
  clipboard_is "$1"
}

start_display
start_openbox
start_wine
# The pointer rests where no window is: no tip shows in the pictures.
xdotool mousemove 0 0
start_windows_program quantaro "$exe"
main=$(window_named Quantaro) || fail "no window titled 'Quantaro'"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
# As the program starts: the clock, which ticks, is left out.
expect_golden "$main" main_window 110,258,110,24

convert_by_keyboard
wait_until 10 "the result on the clipboard" clipboard_is '1250'

# Text from another program pasted into the value box.
printf '3' | xclip -selection clipboard -i
xdotool key alt+e ctrl+v alt+c
wait_until 10 "the result of the pasted value" result_is '300'

expect_not_a_number_box "$main"

# The About box from the Help menu, as on the golden image; a click on the
# converter, which the box disables, leaves the box in front.
xdotool key alt+h a
about=$(window_named "About Quantaro")
wait_until 10 "keyboard focus on the About box" focus_is "$about"
expect_golden "$about" about_box
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 40)) $((Y + 91)) click 1
sleep 0.3 # time for a wrong activation to happen, which must not
wait_until 10 "keyboard focus still on the About box" focus_is "$about"
xdotool key Escape
wait_until 10 "the About box to close" no_window_named "About Quantaro"
wait_until 10 "keyboard focus back on the converter" focus_is "$main"

# The About box from the system menu, opened by its box at the caption's
# left end (openbox keeps Alt+Space for its own window menu), once the tip
# that the click above may have brought has gone with the pointer.
xdotool mousemove 0 0
wait_until 10 "no tip" program_windows_are 1
xdotool mousemove $((X + 10)) $((Y + 14)) click 1
wait_until 10 "the system menu" program_windows_are 2
xdotool key a
about=$(window_named "About Quantaro")
wait_until 10 "keyboard focus on the About box" focus_is "$about"
xdotool key Return
wait_until 10 "the About box to close" no_window_named "About Quantaro"
wait_until 10 "keyboard focus back on the converter" focus_is "$main"

# The caption dragged: Windows moves the window, and the model learns where.
xdotool mousemove $((X + 200)) $((Y + 8)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((X + 200 + 10 * step)) $((Y + 8 + 10 * step))
  sleep 0.05
done
xdotool mouseup 1
moved_to() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  ((X == $1 && Y == $2))
}
wait_until 10 "the window moved by the drag" moved_to $((X + 60)) $((Y + 60))
# A list opens under its box where the window now is.
xdotool mousemove 0 0 key alt+o F4
wait_until 10 "the dropped list" program_windows_are 2
list=$(xdotool search --onlyvisible --classname '^quantaro\.exe$' | grep -vx "$main" | head -n 1)
main_x=$X main_y=$Y
eval "$(xdotool getwindowgeometry --shell "$list")"
((X > main_x && Y > main_y + 80 && Y < main_y + 150)) ||
  fail "the list at $X,$Y is not under its box in the window at $main_x,$main_y"
xdotool key F4
wait_until 10 "the list to close" program_windows_are 1

xdotool key alt+x
expect_clean_exit
