#!/usr/bin/env bash
# Quantaro as a blind user hears it on Wayland: the checks of
# run_orca_on_xvfb.sh (orca/reader_checks.sh) with the program on weston,
# which runs on a virtual display as run_on_weston.sh starts it. Orca is in
# the compositor's session; version 43 also reads the keyboard's modifiers
# from an X display, which a Wayland desktop gives it with Xwayland and
# which here is the display that weston runs in. The other program, to and
# from which the keyboard switches (Super+Tab, weston's switcher), is the
# test's GTK dialog.
#
# Usage: run_orca_on_weston.sh PROGRAM
program=$1
here=$(dirname "$0")
source "$here/xvfb_session.sh"
source "$here/accessibility_session.sh"
source "$here/orca_session.sh"
source "$here/weston_session.sh"
source "$here/orca/reader_checks.sh"

private_home
start_display 1024x768x24
start_accessibility_session
set_accessibility true
set_accessibility true ScreenReaderEnabled
socket=quantaro-orca
weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 --width=1024 --height=768 --debug \
  >"$work/weston.log" 2>&1 &
started_pids+=($!)
wait_until 20 "socket of the compositor" test -S "$XDG_RUNTIME_DIR/$socket"
export WAYLAND_DISPLAY=$socket
# The compositor's pointer starts at the output's corner whatever the X
# pointer does: once the two move together, the pointer rests on weston's
# panel, clear of the windows, where it shows no tip that Orca would read,
# and a click on the converter's caption lands there.
bring_pointers_together 1024 768 1 512 8
start_orca

mark=$(speech_mark)
env -u DISPLAY GDK_BACKEND=wayland "$atspi_python" "$orca_dir/gtk_converter.py" >"$work/gtk.out" 2>"$work/gtk.log" &
started_pids+=($!)
expect_said "$mark" "as the GTK dialog opened" "Original Unit: combo box."

mark=$(speech_mark)
env -u DISPLAY "$program" >"$work/quantaro.out" 2>"$work/quantaro.log" &
program_pid=$!
started_pids+=("$program_pid")
expect_said "$mark" "as Quantaro opened" "Quantaro frame." "Original Unit: combo box." "Unit to convert from."
wait_until 10 "Quantaro in the compositor's scene" shown_as Quantaro io.github.quantaro.Quantaro
# weston gives the keyboard to no window when a modal box closes, though
# the converter is active again: a click on its caption does.
after_modal_box() {
  local x y
  read -r x y <<<"$(view_position Quantaro)"
  [[ -n "$y" ]] || fail "the converter is not in the compositor's scene"
  xdotool mousemove $((x + 120)) $((y + 10)) click 1 mousemove 512 8
}
reader_checks quantaro
switch_mark=$(speech_mark)
xdotool key super+Tab
expect_said "$switch_mark" "with the GTK dialog active" "Original Unit: combo box."
switch_mark=$(speech_mark)
xdotool key super+Tab
# The switch ends with the release of Super, which reaches Quantaro and
# goes to Orca at once, while Orca may still hold the window's activation
# in its queue: Orca then takes the window for the one already active and
# names only the focused control, as it would for any program (about one
# run in fifteen on a busy machine). The X11 test activates the window
# without a key, and there the window is named as well.
expect_said "$switch_mark" "back in Quantaro" "Result: read only text."
echo "--- Orca on Quantaro on Wayland:"
heard said "$mark"
xdotool key alt+x
expect_clean_exit
