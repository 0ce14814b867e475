#!/usr/bin/env bash
# Quantaro as a screen reader sees it: on a virtual display, in a D-Bus
# session of its own with the accessibility bus and registry of
# at-spi2-core, accessibility switched on, and pyatspi as the reader
# (screen_reader_sees.py says what it checks). The program must end with 0
# when the reader presses Exit.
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
