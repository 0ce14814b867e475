#!/usr/bin/env bash
# Quantaro as a screen reader sees it: on a virtual display, in a D-Bus
# session of its own with the accessibility bus and registry of
# at-spi2-core, accessibility switched on, and pyatspi as the reader
# (screen_reader_sees.py says what it checks). The program must end with 0
# when the reader presses Exit. Then the same program on Wayland (weston
# inside the virtual display), where the reader finds places in the window.
#
# Usage: run_screen_reader_on_xvfb.sh PROGRAM
program=$1
here=$(dirname "$0")
source "$here/xvfb_session.sh"
source "$here/accessibility_session.sh"

start_display
start_accessibility_session
set_accessibility true
start_program quantaro
timeout 120 "$atspi_python" "$here/screen_reader_sees.py" >"$work/reader.out" 2>"$work/reader.log" ||
  fail "the screen reader's checks: $(grep -v '^$' "$work/reader.log" | tail -n 3)"
expect_clean_exit

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=quantaro-reader
weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 --width=1024 --height=768 \
  >"$work/weston.log" 2>&1 &
started_pids+=($!)
wait_until 20 "socket of the compositor" test -S "$XDG_RUNTIME_DIR/$socket"
env -u DISPLAY WAYLAND_DISPLAY="$socket" "$program" >"$work/quantaro-wayland.out" 2>"$work/quantaro-wayland.log" &
program_pid=$!
started_pids+=("$program_pid")
timeout 60 "$atspi_python" "$here/screen_reader_sees.py" wayland >"$work/reader-wayland.out" 2>"$work/reader-wayland.log" ||
  fail "the screen reader's checks on Wayland: $(grep -v '^$' "$work/reader-wayland.log" | tail -n 3)"
expect_clean_exit
