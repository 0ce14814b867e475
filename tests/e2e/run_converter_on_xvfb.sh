#!/usr/bin/env bash
# Quantaro itself on a virtual display, used as a user would with xdotool:
# a category, two units chosen from their lists, a value typed, Calculate by
# its mnemonic, the result read back through the clipboard (Alt+R focuses
# the result box with its text selected, Ctrl+C copies it, xclip reads it);
# without a window manager, Minimize leaves the window as it is and working;
# then a value that is not a number brings its message box, and Exit ends
# the program with status 0. Installed without its keyboard's module, the
# program says so in one line at the first key and goes on with the mouse.
#
# Usage: run_converter_on_xvfb.sh PROGRAM PROBE
program=$1
probe=$2
source "$(dirname "$0")/xvfb_session.sh"

clipboard_is() {
  timeout 5 xclip -o -selection clipboard >"$work/clipboard.out" 2>&1 || true
  [[ "$(cat "$work/clipboard.out")" == "$1" ]]
}

start_display
start_program quantaro
window=$(window_named Quantaro) || fail "no window titled 'Quantaro'"
wait_until 10 "keyboard focus on the converter" focus_is "$window"
# The Wayland back end is a module of its own, which a start on X11 leaves
# on disk with the libraries it links; so is the keyboard until the first
# key.
mapped_files() { awk '{ print $6 }' "$work/mapped" | sort -u | tr '\n' ' '; }
if grep -E 'libwayland|wayland-host' "/proc/$program_pid/maps" >"$work/mapped"; then
  fail "on X11 the program maps the Wayland back end: $(mapped_files)"
fi
if grep -E 'libxkbcommon|libxcb-xkb|x11-keyboard' "/proc/$program_pid/maps" >"$work/mapped"; then
  fail "before any key the program maps the keyboard: $(mapped_files)"
fi

convert_by_keyboard
wait_until 10 "the result on the clipboard" clipboard_is '1250'
grep -q 'x11-keyboard' "/proc/$program_pid/maps" || fail "the keys were read without the keyboard's module"

# No window manager runs to take the window off the screen: Minimize, from
# the system menu, leaves it as it is, and it goes on converting.
units_panel=$("$probe" hash "$window" 20 60 110 180)
xdotool key alt+space n
xdotool key alt+e
xdotool type --delay 20 '3'
xdotool key alt+c
xdotool key alt+r ctrl+c
wait_until 10 "the next result on the clipboard" clipboard_is '300'
[[ "$("$probe" hash "$window" 20 60 110 180)" == "$units_panel" ]] ||
  fail "the window shows another picture after Minimize with no window manager to take it away"

expect_not_a_number_box "$window"

xdotool key alt+x
expect_clean_exit

# A copy without the modules beside it: keys do nothing, said once, and
# the close box ends the program as ever (the frame is 4 pixels, the box 16
# wide and 2 from the caption's right end, the caption 18 high below it).
mkdir "$work/no-modules"
cp "$program" "$work/no-modules/quantaro"
program=$work/no-modules/quantaro
start_program no-keyboard
window=$(window_named Quantaro) || fail "no window titled 'Quantaro' from the copy without modules"
wait_until 10 "keyboard focus on the copy without modules" focus_is "$window"
xdotool key alt+e
xdotool type --delay 20 '12'
said_once() { (($(grep -c 'keys cannot be read: the keyboard could not be loaded' "$work/no-keyboard.log") == 1)); }
wait_until 10 "one line about the keyboard" said_once
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 4 - 2 - 8)) $((Y + 4 + 9)) click 1
expect_clean_exit
said_once || fail "the line about the keyboard was said more than once: $(cat "$work/no-keyboard.log")"
