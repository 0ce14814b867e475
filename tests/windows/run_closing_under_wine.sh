#!/usr/bin/env bash
# Every way of closing the Windows program under Wine, with openbox, each
# from a fresh start: the close box, File > Exit, Close in the system menu,
# the window manager's close (openbox's Alt+F4, which Wine hands to the
# window as Windows' own close), and another program's (taskkill, which asks
# the window to close as the task bar and the task manager do). Each ends
# the program with status 0 and leaves no window.
#
# Usage: run_closing_under_wine.sh QUANTARO_EXE WINE_SH PREFIX
exe=$1
wine_sh=$2
prefix=$3
source "$(dirname "$0")/wine_session.sh"

by_close_box() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + WIDTH - 13)) $((Y + 12)) click 1
}
by_file_exit() { xdotool key alt+f x; }
by_system_menu() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 10)) $((Y + 14)) click 1
  wait_until 10 "the system menu" program_windows_are 2
  xdotool key c
}
by_window_manager() { xdotool key alt+F4; }
by_another_program() { "$wine64" taskkill /im quantaro.exe >"$work/taskkill.out" 2>&1; }

start_display
start_openbox
start_wine
for way in by_close_box by_file_exit by_system_menu by_window_manager by_another_program; do
  xdotool mousemove 0 0
  start_windows_program quantaro "$exe"
  main=$(window_named Quantaro) || fail "no window titled 'Quantaro' ($way)"
  wait_until 10 "keyboard focus on the converter ($way)" focus_is "$main"
  "$way"
  expect_clean_exit
  wait_until 10 "no window left ($way)" program_windows_are 0
done
