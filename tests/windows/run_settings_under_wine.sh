#!/usr/bin/env bash
# The Windows program under Wine as the system sets it up: without a
# display, or asked for another back end, it says why in one line and
# exits with status 1, as on Linux; a QUANTARO_DPI that is no density is
# refused in one line; it draws at the system's density (Windows' display
# scale, LogPixels in the registry), as it draws when QUANTARO_DPI asks
# for that density, pixel for pixel; on a Russian layout the mnemonics and
# Ctrl's shortcuts are the keys' own.
#
# Usage: run_settings_under_wine.sh QUANTARO_EXE WINE_SH PREFIX
exe=$1
wine_sh=$2
prefix=$3
source "$(dirname "$0")/wine_session.sh"

# expect_one_line STATUS LINE COMMAND...: the command says LINE alone on
# its standard error and exits with STATUS.
expect_one_line() {
  local status=$1 line=$2
  shift 2
  local got=0
  timeout 30 "$@" >"$work/line.out" 2>"$work/line.log" || got=$?
  ((got == status)) || fail "status $got, not $status, from: $*"
  [[ "$(cat "$work/line.log")" == "$line" ]] || fail "said '$(cat "$work/line.log")', not '$line'"
}
size_is() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [[ "${WIDTH}x$HEIGHT" == "$1" ]]
}
matches() { python3 "$(dirname "$0")/screen_matches.py" "$@" >"$work/golden.out" 2>&1; }
set_log_pixels() {
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "cannot set LogPixels"
}

start_wine
start_display 1280x1024x24
expect_one_line 1 "quantaro: QUANTARO_BACKEND=x11 names no display back end it has (windows)" \
  env QUANTARO_BACKEND=x11 "$wine64" "$exe"

start_openbox
xdotool mousemove 0 0
QUANTARO_DPI=abc start_windows_program refused "$exe"
main=$(window_named Quantaro) || fail "no window titled 'Quantaro'"
wait_until 10 "the window at 96 dots per inch" size_is 548x294
xdotool key alt+x
expect_clean_exit
[[ "$(cat "$work/refused.log")" == "quantaro: QUANTARO_DPI=abc is not a density between 48 and 960 dots per inch; using 96" ]] ||
  fail "QUANTARO_DPI=abc: '$(cat "$work/refused.log")'"

# The system's density, from the display settings.
set_log_pixels 144
start_windows_program system "$exe"
main=$(window_named Quantaro) || fail "no window titled 'Quantaro' at 144 dots per inch"
wait_until 10 "the window at 144 dots per inch" size_is 818x427
wait_until 10 "keyboard focus on the converter" focus_is "$main"
matches --save "$main" "$work/system.png" || fail "cannot read the window: $(cat "$work/golden.out")"
xdotool key alt+x
expect_clean_exit

set_log_pixels 96
QUANTARO_DPI=144 start_windows_program asked "$exe"
main=$(window_named Quantaro) || fail "no window titled 'Quantaro' with QUANTARO_DPI=144"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
# The clock, which ticks, is left out.
wait_until 10 "the pixels of the window at the system's 144 dots per inch" \
  matches "$main" "$work/system.png" 165,387,165,36 || fail "$(cat "$work/golden.out")"
xdotool key alt+x
expect_clean_exit

# A Russian layout beside the US one, as Russian desktops have them: Alt
# with the key of E, which types a Cyrillic letter, focuses the value box,
# and Ctrl with the key of C copies. (Wine knows the keys' virtual codes
# from the first layout alone, and its guess for a Russian one in the
# tests' C locale gives the letter keys codes of punctuation.)
clipboard_is() {
  timeout 5 xclip -o -selection clipboard >"$work/clipboard.out" 2>&1 || true
  [[ "$(cat "$work/clipboard.out")" == "$1" ]]
}
setxkbmap -layout us,ru
start_windows_program russian "$exe"
main=$(window_named Quantaro) || fail "no window titled 'Quantaro' on a Russian layout"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
xdotool key alt+Cyrillic_u
xdotool type --delay 20 '42'
xdotool key alt+Cyrillic_u ctrl+Cyrillic_es
wait_until 10 "the value copied on a Russian layout" clipboard_is '42'
setxkbmap us
xdotool key alt+x
expect_clean_exit

# Without a display, in a Wine session of its own: the first program of a
# session gives all of it the display it found.
stop_wine
prefix=$prefix-without-display
start_wine
(
  unset DISPLAY
  expect_one_line 1 "quantaro: no display to open a window on (Windows could not make a window)" "$wine64" "$exe"
)
