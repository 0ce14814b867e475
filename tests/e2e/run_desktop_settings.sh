#!/usr/bin/env bash
# The converter following the desktop's settings: the density of Xft.dpi
# (at start and when it changes), the clipboard handed to a clipboard
# manager at exit, a Russian layout's Alt mnemonics and Ctrl shortcuts, and
# a Compose key on Right Alt that types instead of opening the menu bar.
#
# Usage: run_desktop_settings.sh PROGRAM SELECTION_TOOL X11_PROBE
program=$1
selection_tool=$2
probe=$3
source "$(dirname "$0")/xvfb_session.sh"

width_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }
width_is_about() { local w; w=$(width_of "$1"); ((w * 100 >= $2 * 90 && w * 100 <= $2 * 110)); }
clipboard_is() {
  timeout 5 xclip -o -selection clipboard >"$work/clipboard.out" 2>/dev/null || true
  [[ "$(cat "$work/clipboard.out")" == "$1" ]]
}

# Room for a window of twice the classic size.
start_display 2048x1536x24

# ---- The density: the classic one, then Xft.dpi 192 from the start, then
# back to 96 while the window is open.
start_program classic
main=$(window_named Quantaro)
classic_width=$(width_of "$main")
xdotool key alt+x
expect_clean_exit

echo 'Xft.dpi: 192' | xrdb -merge
start_program dense
main=$(window_named Quantaro)
width_is_about "$main" $((classic_width * 2)) || fail "at 192 dpi the window is $(width_of "$main") wide, not about $((classic_width * 2))"
echo 'Xft.dpi: 96' | xrdb -merge
wait_until 10 "the window laid out anew at 96 dpi" width_is_about "$main" "$classic_width"
xdotool key alt+x
expect_clean_exit

# ---- From 192 to 144 dpi while the window is open: laid out anew, it is
# pixel for pixel the window of a start at 144 dpi. Both are shown side by
# side, neither with the keyboard, and compared until their clocks show the
# same second.
main_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Quantaro$' 2>/dev/null | head -n 1; }
pixels_of() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT} $("$probe" hash "$1" 0 0 "$WIDTH" "$HEIGHT")"
}
same_pixels() { [[ "$1" != "$2" && "$(pixels_of "$1")" == "$(pixels_of "$2")" ]]; }
echo 'Xft.dpi: 192' | xrdb -merge
start_program changed
changed_pid=$program_pid
wait_until 20 "the window at 192 dpi" main_of "$changed_pid"
changed=$(main_of "$changed_pid")
dense_width=$(width_of "$changed")
echo 'Xft.dpi: 144' | xrdb -merge
wait_until 10 "the window laid out anew at 144 dpi" width_is_about "$changed" $((dense_width * 3 / 4))
start_program fresh
fresh_pid=$program_pid
wait_until 20 "the window of a start at 144 dpi" main_of "$fresh_pid"
fresh=$(main_of "$fresh_pid")
xdotool windowmove "$changed" 0 0 windowmove "$fresh" 1024 0
xdotool windowfocus "$(xwininfo -root | sed -n 's/^xwininfo: Window id: \([^ ]*\).*/\1/p')"
wait_until 10 "the window laid out anew at 144 dpi equal to a start there" same_pixels "$changed" "$fresh"
for pid in "$changed_pid" "$fresh_pid"; do
  end_process "$pid"
  wait "$pid" 2>/dev/null || true
done

# ---- The clipboard outlives the program where a clipboard manager runs.
"$selection_tool" manager >"$work/manager.out" 2>"$work/manager.log" &
started_pids+=($!)
start_program copying
main=$(window_named Quantaro)
xdotool key alt+d alt+o F4 F4 m alt+u F4 F4 c alt+e
xdotool type --delay 20 '2.5'
xdotool key alt+c alt+r ctrl+c
wait_until 10 "the result on the clipboard" clipboard_is '250'
xdotool key alt+x
expect_clean_exit
wait_until 10 "the result kept by the clipboard manager" clipboard_is '250'

# ---- A Russian layout: the key of E with Alt focuses the value box, and
# Ctrl with the key of C copies.
start_program russian
main=$(window_named Quantaro)
setxkbmap ru
xdotool key alt+Cyrillic_u
xdotool type --delay 20 '42'
xdotool key alt+Cyrillic_u ctrl+Cyrillic_es
wait_until 10 "the value copied on a Russian layout" clipboard_is '42'

# ---- Compose on Right Alt: the sequence types; the menu bar stays closed.
setxkbmap us -option compose:ralt
xdotool key alt+e Multi_key o c
box=$(window_named quantaro) # "©" is no number: the box says so
xdotool key Return
wait_until 10 "the message box to close" no_window_named quantaro
xdotool key alt+x
expect_clean_exit

# ---- A density is kept wherever the window fits the screen: 192 dpi on a
# 1280x800 one, without a word; on a smaller one the program takes a density
# at which the window fits, and says so.
start_display 1280x800x24
echo 'Xft.dpi: 192' | xrdb -merge
start_program laptop
main=$(window_named Quantaro)
width_is_about "$main" $((classic_width * 2)) || fail "at 192 dpi on 1280x800 the window is $(width_of "$main") wide, not about $((classic_width * 2))"
[[ ! -s "$work/laptop.log" ]] || fail "a word at a density that fits"
xdotool key alt+x
expect_clean_exit

start_display 1000x600x24
echo 'Xft.dpi: 192' | xrdb -merge
start_program small
main=$(window_named Quantaro)
((classic_width * 2 > 1000)) || fail "the window at 192 dpi would fit 1000 pixels: no test of a screen too small"
(($(width_of "$main") <= 1000)) || fail "on 1000x600 the window is $(width_of "$main") wide"
wait_until 10 "the line that tells the density taken" grep -q "^quantaro: at 192 dots per inch the window .* using [0-9]*$" "$work/small.log"
(($(wc -l <"$work/small.log") == 1)) || fail "more than one line about the density"
xdotool key alt+x
expect_clean_exit
