#!/usr/bin/env bash
# The programs on a Wayland compositor: weston from Debian, on its X11 back
# end inside a virtual X display, so that xdotool types into it as a user
# would; the programs themselves see only WAYLAND_DISPLAY, in a runtime
# directory of the test's own.
#
# Run 1 (the test program): a toplevel with the application id and its
# title, no GL mapped, on the screen exactly as painted; a menu and the
# drop-down list as popups opened beside their control, the list under its
# box. Run 2 (Quantaro): a conversion by the keyboard, its result copied to
# the clipboard and pasted into the test program (run 3), which reports it;
# a value that is not a number brings the message box over the converter.
# Run 4: the compositor goes away under a running program, which says so in
# one line and exits with status 1. Run 5: on an output of scale 2 the
# window is drawn at twice the density into a buffer of scale 2, and shows
# on the screen pixel for pixel as painted.
#
# Usage: run_on_weston.sh QUANTARO TEST_PROGRAM PNG_CONTAINS
quantaro=$1
program=$2
png_contains=$3
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/weston_session.sh"

start_display 1024x768x24
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=quantaro-e2e
weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 --width=1024 --height=768 --debug \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
started_pids+=("$weston_pid")
wait_until 20 "socket of the compositor" test -S "$XDG_RUNTIME_DIR/$socket"
export WAYLAND_DISPLAY=$socket

# X input reaches weston where the pointer is: on its panel, clear of windows.
bring_pointers_together 1024 768 1 512 8

# start_wayland NAME PROGRAM ARGS...: a program that sees no X display,
# its protocol traffic in $work/NAME.log.
start_wayland() {
  local name=$1
  shift
  empty_outputs "$name" out log
  env -u DISPLAY WAYLAND_DEBUG=1 "$@" >"$work/$name.out" 2>"$work/$name.log" &
  program_pid=$!
  started_pids+=("$program_pid")
}
logged() { grep -qF -- "$2" "$work/$1.log"; }
expect_logged() { logged "$1" "$2" || fail "$1 did not $3"; }
# The number of requests of a kind in a log so far.
count_logged() { grep -cF -- "$2" "$work/$1.log" || true; }
count_above() { (($(count_logged "$1" "$2") > $3)); }
keyboard_entries() { grep -cE 'wl_keyboard@[0-9]+\.enter\(' "$work/$1.log" || true; }
keyboard_entries_above() { (($(keyboard_entries "$1") > $2)); }
expect_output() { grep -qxF "$1" "$work/$2.out" || fail "the program did not report '$1'"; }

# The width and height of a PNG, from its header.
file_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

shot() {
  rm -f "$work"/shots/*.png
  mkdir -p "$work/shots"
  (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1)
  ls "$work"/shots/*.png 2>/dev/null | head -n 1
}
# The caret blinks and the dialog counts seconds: the screen may show the
# frame painted before the shot was taken or the one painted while it was.
# screen_shows_painting [ROWS]: only the frame's first ROWS rows, if given.
screen_shows_painting() {
  local picture
  cp "$work/frame.png" "$work/frame-before.png" 2>/dev/null || return 1
  picture=$(shot) && [[ -n "$picture" ]] || return 1
  "$png_contains" "$picture" "$work/frame-before.png" "$@" >/dev/null ||
    "$png_contains" "$picture" "$work/frame.png" "$@" >/dev/null
}

# ---- Run 1: the window, its pixels, its popups.
start_wayland run1 "$program" --dump-frames "$work"
wait_until 20 "window of the test program" logged run1 'set_title("Quantaro E2E")'
expect_logged run1 'set_app_id("io.github.quantaro.Quantaro")' "give its application id"
wait_until 10 "window with its title and id in the compositor's scene" \
  shown_as "Quantaro E2E" io.github.quantaro.Quantaro
wait_until 10 "first frame painted" test -s "$work/frame.png"
wait_until 10 "screen showing the painted window" screen_shows_painting
if grep -qE 'lib(GL|EGL|gbm)|dri' "/proc/$program_pid/maps"; then
  fail "GL or Mesa is mapped: $(grep -oE '[^ ]*lib(GL|EGL|gbm)[^ ]*|[^ ]*dri[^ ]*' "/proc/$program_pid/maps" | sort -u | tr '\n' ' ')"
fi

read -r width1 _ < <(file_size "$work/frame.png")
cp "$work/frame.png" "$work/frame-scale-1.png"

# The File menu: a popup with a grab, beside its item on the bar.
popups=$(count_logged run1 '.get_popup(')
xdotool key alt+f
wait_until 10 "File menu as a popup" count_above run1 '.get_popup(' "$popups"
expect_logged run1 '.grab(' "grab the pointer and keyboard for the menu"
xdotool key Escape Escape

# The list: Tab, Tab, F4. It opens under its box, past the dialog's bottom.
popups=$(count_logged run1 '.get_popup(')
xdotool key Tab Tab F4
wait_until 10 "dropped list as a popup" count_above run1 '.get_popup(' "$popups"
wait_until 10 "placement of the list" logged run1 'xdg_popup@'
anchor=$(grep -oE 'set_anchor_rect\([0-9, -]+\)' "$work/run1.log" | tail -n 1 | tr -dc '0-9,-' | tr ',' ' ')
placed=$(grep -oE 'xdg_popup@[0-9]+\.configure\([0-9, -]+\)' "$work/run1.log" | tail -n 1 | sed 's/.*(//' | tr -dc '0-9,-' | tr ',' ' ')
read -r ax ay aw ah <<<"$anchor"
read -r px py pw ph <<<"$placed"
[[ -n "$ah" && -n "$ph" ]] || fail "no anchor or placement of the list in the log"
((px == ax && py == ay + ah)) || fail "the list opened at $px,$py, not under its box at $ax,$((ay + ah))"
xdotool key Down Down Return
xdotool key alt+F4
expect_clean_exit
expect_output 'choice=Beta' run1

# ---- Run 2: a conversion in Quantaro, by the keyboard.
start_wayland run2 "$quantaro"
wait_until 20 "window of the converter" logged run2 'set_title("Quantaro")'
wait_until 10 "keyboard on the converter" keyboard_entries_above run2 0
converter_pid=$program_pid
convert_by_keyboard
wait_until 10 "result offered as the clipboard" logged run2 'set_selection('

# ---- Run 3: the test program pastes what the converter copied.
entries=$(keyboard_entries run2)
start_wayland run3 "$program"
wait_until 20 "window of the test program" logged run3 'set_title("Quantaro E2E")'
wait_until 10 "keyboard on the test program" keyboard_entries_above run3 0
xdotool key ctrl+v
xdotool key alt+F4
expect_clean_exit
expect_output 'text=1250' run3

# Back to the converter with a click on its caption: "-" is no number; its
# message box is a dialog over the converter, and Enter takes it away.
program_pid=$converter_pid
read -r x y <<<"$(view_position Quantaro)"
[[ -n "$y" ]] || fail "the converter is not in the compositor's scene"
xdotool mousemove $((x + 120)) $((y + 10)) click 1 mousemove 512 8
wait_until 10 "keyboard back on the converter" keyboard_entries_above run2 "$entries"
xdotool key alt+e
xdotool type --delay 20 '-'
wait_until 10 "message box" logged run2 'set_title("quantaro")'
expect_logged run2 '.set_parent(xdg_toplevel@' "make the message box a child of the converter"
xdotool key Return
not_shown_as() { ! shown_as "$@"; }
wait_until 10 "end of the message box" not_shown_as quantaro io.github.quantaro.Quantaro
# weston gives the keyboard to no window when a dialog closes: a click does.
entries=$(keyboard_entries run2)
xdotool mousemove $((x + 120)) $((y + 10)) click 1 mousemove 512 8
wait_until 10 "keyboard back on the converter" keyboard_entries_above run2 "$entries"
xdotool key alt+x
expect_clean_exit

# ---- Run 4: the compositor goes away under the program.
start_wayland run4 "$program"
wait_until 20 "window of the test program" logged run4 'set_title("Quantaro E2E")'
end_process "$weston_pid"
wait_until 10 "end of the program without its compositor" program_ended
status=0
wait "$program_pid" || status=$?
((status == 1)) || fail "exit status $status when the compositor went away, not 1"
grep -v '^\[' "$work/run4.log" | grep -q 'connection to the Wayland compositor was lost' ||
  fail "no line that the compositor was lost"
((($(grep -vc '^\[' "$work/run4.log")) == 1)) || fail "more than one line when the compositor went away"

# ---- Run 5: an output of scale 2.
start_display 1280x960x24
socket=quantaro-e2e-scaled
weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 --width=640 --height=480 --scale=2 \
  --debug >"$work/weston-scaled.log" 2>&1 &
started_pids+=($!)
wait_until 20 "socket of the scaled compositor" test -S "$XDG_RUNTIME_DIR/$socket"
export WAYLAND_DISPLAY=$socket
bring_pointers_together 1280 960 2 1200 8
rm -f "$work/frame.png"
start_wayland run5 "$program" --dump-frames "$work"
wait_until 20 "window of the test program at scale 2" logged run5 '.set_buffer_scale(2)'
wait_until 10 "first frame painted at scale 2" test -s "$work/frame.png"
# The caption and the menu bar, which change with neither the caret nor the
# count: a slow shot of the larger screen may span both.
read -r width2 height2 < <(file_size "$work/frame.png")
wait_until 10 "screen showing the window painted at scale 2" screen_shows_painting $((height2 / 3))
((10 * width2 >= 18 * width1)) || fail "at scale 2 the window is $width2 pixels wide, at scale 1 $width1"
xdotool key alt+F4
expect_clean_exit
