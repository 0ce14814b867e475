#!/usr/bin/env bash
# Quantaro as a blind user hears it: Orca itself (Debian's), with its speech
# written to a file and no synthesizer, in a D-Bus session of the test's own
# with the accessibility bus, the session's accessibility and its screen
# reader switched on, openbox on a virtual display, and a home of its own.
# The program is used by the keyboard only, and what Orca says is checked:
#
# - the window and its focused control as the window opens;
# - every control on Tab, with its name, role, state and tip;
# - Where Am I (keypad Enter) on the value box and on a category, which is
#   one of seven in the panel "Units";
# - Orca's own key reaching Orca (Insert+H: learn mode), and flat review
#   (keypad 7, 8, 9) reading the lines of the window;
# - a value that is not a number: its message read once;
# - the focused control again after another program was active.
#
# The same checks run first against a small GTK 3 dialog of the test's own
# (orca/gtk_converter.py), which shows that each of them can pass, and
# which is the other program for the last check. Then both run again on
# Wayland (run_orca_on_weston.sh).
#
# Usage: run_orca_on_xvfb.sh PROGRAM PROBE
program=$1
probe=$2
here=$(dirname "$0")
source "$here/xvfb_session.sh"
source "$here/accessibility_session.sh"
source "$here/orca_session.sh"
source "$here/orca/reader_checks.sh"

private_home
start_display
start_accessibility_session
set_accessibility true
set_accessibility true ScreenReaderEnabled
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started_pids+=($!)
wait_until 10 "openbox managing the screen" "$probe" wm
start_orca

gtk_window() { xdotool search --onlyvisible --name '^GTK Converter$' 2>/dev/null | head -n 1; }
activate() { xdotool windowactivate --sync "$1"; }

# ---- the test's GTK dialog
mark=$(speech_mark)
"$atspi_python" "$orca_dir/gtk_converter.py" >"$work/gtk.out" 2>"$work/gtk.log" &
started_pids+=($!)
# GTK 3 says that its window is active before the window's state says so;
# Orca, which looks at the state when it gets to the event, passes over
# the window now and then on a busy machine, and reads only the control.
expect_said "$mark" "as the GTK dialog opened" "Original Unit: combo box." "Unit to convert from."
gtk=$(gtk_window)
reader_checks gtk
echo "--- Orca on the GTK dialog:"
heard said "$mark"

# ---- Quantaro, with the GTK dialog as the other program
mark=$(speech_mark)
start_program quantaro
expect_said "$mark" "as Quantaro opened" "Quantaro frame." "Original Unit: combo box." "Unit to convert from."
quantaro=$(window_named Quantaro)
reader_checks quantaro
# Back and forth: the other program, then Quantaro, where the focus was.
switch_mark=$(speech_mark)
activate "$gtk"
expect_said "$switch_mark" "with the GTK dialog active" "Result: read only text." "0."
switch_mark=$(speech_mark)
activate "$quantaro"
expect_said "$switch_mark" "back in Quantaro" "Quantaro" "Result: read only text."
echo "--- Orca on Quantaro:"
heard said "$mark"
xdotool key alt+x
expect_clean_exit
