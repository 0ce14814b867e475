#!/usr/bin/env bash
# The converter on a desktop that users run, used as a user uses it, each
# behaviour read back from what the screen shows (or, where the desktop
# draws the window's decoration itself, from what the desktop reports):
#   - on a nested compositor, its pointer where the X pointer is;
#   - the whole conversion by the keyboard (on mutter after Alt+Space, which
#     mutter takes for its window menu: the converter is then in no menu
#     mode, and Down, Return do not quit it);
#   - a click on the caption that does not move activates the window;
#   - a drag on the caption moves it, a drag on an edge and on a corner
#     sizes it;
#   - exactly one title bar;
#   - the About box centred over the main window, which takes no input
#     while it is open;
#   - minimize and restore; where the desktop cannot minimize, the window
#     keeps showing its controls;
#   - at 150 % (KWin's scale 1.5; Xft.dpi going from 192 to 144 on X11) the
#     same layout as a fresh start at that density.
# Each behaviour is a check of its own: the test goes on after a failed one
# and reports them all at the end.
#
# Usage: run_on_desktop.sh DESKTOP QUANTARO TEST_PROGRAM X11_PROBE SCREEN_PROBE PNG_CONTAINS
#   DESKTOP: mutter, kwin, sway (Wayland); openbox, xfwm4, mutter-x11 (X11)
name=$1
quantaro=$2
test_program=$3
x11_probe=$4
screen_probe=$5
png_contains=$6
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/desktop_session.sh"

# ---- Reading the converter's window back ----------------------------------------

# "X Y WIDTH HEIGHT" of the main window as the user sees it: its frame on
# the screen; on sway, which may draw the decoration itself, as sway
# reports it.
main_rect() {
  if [[ "$desktop" == sway ]]; then
    sway_window Quantaro | cut -d' ' -f1-4
  else
    main_window | cut -d' ' -f1-4
  fi
}
# Whether sway draws the window's title bar itself.
sway_decorates() { [[ "$(sway_window Quantaro | cut -d' ' -f5)" != csd ]]; }
# The converter's captions on the screen.
captions() { "$screen_probe" captions 2>/dev/null | wc -l; }
captions_are() { [[ "$(captions)" == "$1" ]]; }
main_is_active() { [[ "$(main_window | cut -d' ' -f5)" == active ]]; }

# rect_is "X Y W H" X Y W H TOLERANCE
rect_is() {
  local got=($1) want=("$2" "$3" "$4" "$5") i
  ((${#got[@]} == 4)) || return 1
  for i in 0 1 2 3; do
    local d=$((got[i] - want[i]))
    ((d <= $6 && d >= -$6)) || return 1
  done
}
main_rect_is() { rect_is "$(main_rect)" "$@"; }

# The screen changes where the converter paints its clock once a second;
# two changes mean that it has handled everything sent to it before.
screen_hash() { "$screen_probe" hash "$@"; }
screen_changed_from() { [[ "$(screen_hash "${@:2}")" != "$1" ]]; }
two_paints_of() {
  local before
  before=$(screen_hash "$@")
  within 5 screen_changed_from "$before" "$@" || return 1
  before=$(screen_hash "$@")
  within 5 screen_changed_from "$before" "$@"
}

# Where the keyboard is: the X focus, or the converter's log of keyboard
# entries.
keyboard_on_converter_since() {
  if [[ "$session" == x11 ]]; then
    [[ "$("$x11_probe" focus)" == "$(titled Quantaro)" ]]
  else
    keyboard_entered_since converter "$1"
  fi
}
# The keyboard on the converter now: on Wayland its last keyboard event of
# entry or leave is an entry.
keyboard_on_converter() {
  if [[ "$session" == x11 ]]; then
    [[ "$("$x11_probe" focus)" == "$(titled Quantaro)" ]]
  else
    grep -oE 'wl_keyboard@[0-9]+\.(enter|leave)\(' "$work/converter.protocol" | tail -n 1 | grep -q enter
  fi
}

# Clicks the minimize box of the main window's caption, or where the desktop
# draws the title bar, chooses Minimize in the system menu (Alt+Space, N).
minimize_main() {
  if [[ "$desktop" == sway ]] && sway_decorates; then
    xdotool key alt+space n
    return
  fi
  local x y w h
  read -r x y w h _ < <("$screen_probe" captions | sort -k3,3nr | head -n 1)
  click_at $((x + w - $(scaled 44))) $((y + h / 2))
}

# ---- The pointer of a nested compositor -------------------------------------------

# The test program's caption in its own painted frame and on the screen give
# where its surface lies; a point on it must reach the program as the point
# of the surface beneath the X pointer.
last_pointer_point() {
  grep -oE 'wl_pointer@[0-9]+\.(enter\([0-9]+, wl_surface@[0-9]+|motion\([0-9]+), [0-9.-]+, [0-9.-]+\)' \
    "$work/pointer.protocol" | tail -n 1 | sed -E 's/.*, ([0-9.-]+), ([0-9.-]+)\)/\1 \2/'
}
pointer_at() {
  local point x y
  point=$(last_pointer_point)
  read -r x y <<<"$point"
  [[ -n "$y" ]] || return 1
  awk -v x="$x" -v y="$y" -v wx="$1" -v wy="$2" 'BEGIN { exit !((x - wx) ^ 2 <= 1 && (y - wy) ^ 2 <= 1) }'
}
pointers_agree() {
  rm -f "$work/frame.png"
  launch pointer "$test_program" --dump-frames "$work"
  local pid=$program_pid frame screen fx fy sx sy
  wait_until 20 "first frame of the test program" test -s "$work/frame.png"
  if [[ "$desktop" == sway ]]; then
    # sway draws the title bar, and the program no caption to find.
    wait_until 20 "the test program in sway" sway_surface "Quantaro E2E"
    read -r sx sy < <(sway_surface "Quantaro E2E")
    fx=0
    fy=0
  else
    wait_until 20 "the test program on the screen" captions_are 1
    read -r fx fy _ < <("$screen_probe" captions "$work/frame.png")
    read -r sx sy _ < <("$screen_probe" captions)
  fi
  # 30 logical pixels into the surface, right and down.
  xdotool mousemove $((sx - fx + $(scaled 30))) $((sy - fy + $(scaled 30)))
  check_within 10 "the pointer of $desktop where the X pointer is" pointer_at 30 30
  # Alt+F4 goes to the window that has the keyboard.
  wait_until 10 "the keyboard on the test program" logged_since pointer 0 'wl_keyboard@[0-9]+\.enter\('
  xdotool key alt+F4
  wait_until 10 "the end of the test program" eval "! alive $pid"
}

# ---- The conversion by the keyboard --------------------------------------------------

converter_up() {
  launch converter "$quantaro"
  converter_pid=$program_pid
  if [[ "$desktop" == sway ]]; then
    wait_until 20 "the converter's window in sway" sway_window Quantaro
  else
    wait_until 20 "the converter's window on the screen" main_window_shown
  fi
  wait_until 10 "the keyboard on the converter" keyboard_on_converter_since 0
}

# The result on the clipboard, read by another program as a user would.
# Each step waits for what it needs: the keys it sends must reach the
# program meant, and a step that failed is not tried again blindly.
result_offered() {
  if [[ "$session" == x11 ]]; then
    within 10 eval '[[ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" == 1250 ]]'
    return
  fi
  launch paste "$test_program"
  local pid=$program_pid status=0
  if within 20 logged_since paste 0 'wl_keyboard@[0-9]+\.enter\(' &&
    # The compositor offers the selection to the program that has the
    # keyboard: Ctrl+V before the offer came would paste nothing.
    within 10 logged_since paste 0 'wl_data_device@[0-9]+\.selection\(wl_data_offer'; then
    xdotool key ctrl+v alt+F4
    within 10 eval "! alive $pid" || status=1
  else
    status=1
  fi
  if alive "$pid"; then
    end_process "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  # Off the screen, the compositor has dealt with its going: the keyboard
  # is wherever it goes next before another program comes.
  within 10 eval '(($(captions) <= 1))' || true
  ((status == 0)) && grep -qxF 'text=1250' "$work/paste.out"
}

conversion_by_keyboard() {
  if [[ "$desktop" == mutter ]]; then
    # mutter takes Alt+Space for its window menu: the converter sees Alt
    # pressed and released and the release of Space alone.
    local mark
    mark=$(log_mark converter)
    xdotool key alt+space
    xdotool key Down Return
    # The converter's next paint after the Return: it has handled the keys.
    local release='wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, 28, 0\)'
    wait_until 10 "the Return handled by the converter" \
      eval "logged_since converter $mark '$release' || ! alive $converter_pid"
    if alive "$converter_pid"; then
      mark=$(grep -nE "$release" "$work/converter.protocol" | tail -n 1 | cut -d: -f1)
      wait_until 10 "a paint after the Return" logged_since converter "$mark" 'wl_surface@[0-9]+\.commit\('
    fi
    check "after Alt+Space on $desktop, Down and Return do not quit the converter (no menu mode)" alive "$converter_pid"
    if ! alive "$converter_pid"; then
      # The other behaviours on a converter started anew.
      mv "$work/converter.protocol" "$work/converter-quit.protocol"
      converter_up
    fi
  fi
  convert_by_keyboard
  check "the conversion by the keyboard: 12.5 m is 1250 cm" result_offered
}

# ---- A click on the caption activates -------------------------------------------------

caption_point() {
  # A third of the way along the caption, clear of its icon and buttons; on
  # sway, when sway draws the title bar, on sway's.
  if [[ "$desktop" == sway ]] && sway_decorates; then
    local x y w h
    read -r x y w h <<<"$(main_rect)"
    echo $((x + w / 3)) $((y + 10))
  else
    local x y w h
    read -r x y w h _ < <("$screen_probe" captions | sort -k3,3nr | head -n 1)
    echo $((x + w / 3)) $((y + h / 2))
  fi
}

click_activates() {
  local other mark cx cy
  if [[ "$session" == x11 ]]; then
    xlogo >"$work/xlogo.log" 2>&1 &
    other=$!
    started_pids+=("$other")
    wait_until 10 "xlogo" xdotool search --onlyvisible --name '^xlogo$'
    xdotool windowactivate "$(xdotool search --onlyvisible --name '^xlogo$' | head -n 1)"
    wait_until 10 "the keyboard on xlogo" eval '[[ "$("$x11_probe" focus)" != "$(titled Quantaro)" ]]'
  else
    launch other "$test_program"
    other=$program_pid
    wait_until 20 "the keyboard on the test program" logged_since other 0 'wl_keyboard@[0-9]+\.enter\('
    # The converter may not have had it back after the pasting program:
    # what counts is that it has it no longer.
    not_on_converter() { ! keyboard_on_converter; }
    wait_until 10 "the keyboard off the converter" not_on_converter
  fi
  mark=$(log_mark converter 2>/dev/null || echo 0)
  read -r cx cy <<<"$(caption_point)"
  click_at "$cx" "$cy"
  check_within 10 "a click on the caption that does not move activates the window" keyboard_on_converter_since "$mark"
  if [[ "$desktop" != sway ]] || ! sway_decorates; then
    check_within 10 "the caption drawn active after the click" main_is_active
  fi
  end_process "$other"
  wait "$other" 2>/dev/null || true
  [[ "$session" == wayland ]] && wait_until 10 "the test program off the screen" eval '(($(captions) <= 1))'
  return 0
}

# ---- Moving and sizing by the pointer ---------------------------------------------------

move_and_size() {
  local x y w h cx cy before
  if [[ "$desktop" == sway ]]; then
    # sway tiles the window; a user floats it to move it by the pointer.
    swaymsg '[title="^Quantaro$"] floating enable' >/dev/null
    wait_until 10 "the converter floating" eval '[[ "$(swaymsg -t get_tree | grep -c floating_con)" -ge 1 ]]'
  fi
  wait_until 10 "the converter's place" main_rect
  before=$(main_rect)
  read -r x y w h <<<"$before"
  read -r cx cy <<<"$(caption_point)"
  drag "$cx" "$cy" 120 90 converter main_rect_is $((x + 120)) $((y + 90)) "$w" "$h" 2 || true
  check_within 10 "a drag on the caption by 120,90 moves the window from $x,$y to $((x + 120)),$((y + 90))" \
    main_rect_is $((x + 120)) $((y + 90)) "$w" "$h" 2

  # The sizing border: the converter's frame, or the border that sway
  # draws around the window.
  local inside=2
  [[ "$desktop" == sway ]] && sway_decorates && inside=1
  before=$(main_rect)
  read -r x y w h <<<"$before"
  drag $((x + w - inside)) $((y + h / 2)) 60 0 converter main_rect_is "$x" "$y" $((w + 60)) "$h" 3 || true
  check_within 10 "a drag on the right edge by 60 widens the window from $w to $((w + 60))" \
    main_rect_is "$x" "$y" $((w + 60)) "$h" 3

  # Inwards: the window has grown towards the screen's edge already, and a
  # nested desktop hears no pointer beyond its own output.
  before=$(main_rect)
  read -r x y w h <<<"$before"
  drag $((x + w - inside)) $((y + h - inside)) -40 -30 converter main_rect_is "$x" "$y" $((w - 40)) $((h - 30)) 3 || true
  check_within 10 "a drag on the bottom right corner by -40,-30 sizes the window from ${w}x$h to $((w - 40))x$((h - 30))" \
    main_rect_is "$x" "$y" $((w - 40)) $((h - 30)) 3
}

# ---- One title bar -------------------------------------------------------------------------

one_title_bar() {
  if [[ "$desktop" == sway ]]; then
    if sway_decorates; then
      check "sway draws the title bar; the converter draws no caption of its own" captions_are 0
    else
      check "the converter draws its own caption, sway none" captions_are 1
    fi
  else
    check_within 5 "the converter's one caption on the screen" captions_are 1
    if [[ "$session" == x11 ]]; then
      local extents
      extents=$("$x11_probe" hints "$(titled Quantaro)" | sed -n 's/^frame_extents=//p')
      check "$desktop adds no frame or title bar of its own (frame extents '$extents')" \
        eval "[[ -z '$extents' || '$extents' == 0,0,0,0 ]]"
    fi
  fi
}

# ---- The About box -------------------------------------------------------------------------

about_rect() {
  if [[ "$desktop" == sway ]] && sway_decorates; then
    sway_window "About Quantaro" | cut -d' ' -f1-4
  else
    our_windows_on_screen | sort -k3,3nr | sed -n 2p | cut -d' ' -f1-4
  fi
}
about_shown() { [[ -n "$(about_rect)" ]]; }
about_gone() { [[ -z "$(about_rect)" ]]; }

about_box() {
  local mx my mw mh ax ay aw ah
  read -r mx my mw mh <<<"$(main_rect)"
  # The pointer leaves the windows: the box opens over the caption it was
  # clicked on, and a pointer drawn across the box's caption hides it.
  xdotool mousemove 0 "$(($(xdotool getdisplaygeometry | cut -d' ' -f2) - 1))"
  xdotool key alt+h a
  if ! within 10 about_shown; then
    check "the About box opens" false
    return
  fi
  read -r ax ay aw ah <<<"$(about_rect)"
  local dx=$((ax + aw / 2 - mx - mw / 2)) dy=$((ay + ah / 2 - my - mh / 2)) tolerance
  tolerance=$(scaled 4)
  # mutter places a modal box itself, over its window and a little above
  # the middle.
  [[ "$desktop" == mutter ]] && tolerance=$((mh / 20))
  check "the About box centred over the main window (its centre off by $dx,$dy)" \
    eval "((dx * dx <= tolerance * tolerance && dy * dy <= tolerance * tolerance))"

  # A click on the main window's Exit button while the box is open: the
  # main window takes no input, so the converter goes on.
  click_at $((mx + $(scaled 401))) $((my + $(scaled 247)))
  two_paints_of "$mx" "$my" "$mw" "$mh" || true
  check "the main window takes no click while the About box is open" alive "$converter_pid"
  alive "$converter_pid" || fail "the converter ended at a click on its Exit button under the About box"
  check "the About box stays open after a click on the main window" about_shown
  xdotool key Escape
  check_within 10 "Escape closes the About box" about_gone
  check_within 10 "the keyboard back on the main window after the About box" keyboard_on_converter
}

# ---- Minimize and restore --------------------------------------------------------------

# The Units group with its seven radio buttons: part of the controls that
# the minimized look would take away.
units_group() {
  local x y
  read -r x y _ <<<"$(main_rect)"
  echo "$((x + $(scaled 12))) $((y + $(scaled 60))) $(scaled 80) $(scaled 100)"
}

minimize_and_restore() {
  local main before
  case "$session:$desktop" in
  x11:*)
    main=$(titled Quantaro)
    minimize_main
    check_within 10 "Minimize in the system menu iconifies the window (WM_STATE)" \
      eval '[[ "$("$x11_probe" hints "$main" | sed -n "s/^wm_state=//p")" == iconic ]]'
    check_within 10 "the minimized window off the screen" captions_are 0
    # As a task bar restores it.
    xdotool windowactivate "$main" 2>/dev/null || true
    check_within 10 "the window restored (WM_STATE normal)" \
      eval '[[ "$("$x11_probe" hints "$main" | sed -n "s/^wm_state=//p")" == normal ]]'
    check_within 10 "the restored window on the screen, active" main_is_active
    check_within 10 "the keyboard on the restored window" keyboard_on_converter_since 0
    ;;
  wayland:sway)
    # sway cannot minimize: the window stays, and must go on showing its
    # controls, not the look of a minimized window.
    local group mark
    group=$(units_group)
    before=$(screen_hash $group)
    mark=$(log_mark converter)
    minimize_main
    wait_until 10 "the minimize given to the converter" \
      logged_since converter "$mark" 'wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, 49, 0\)|wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 272, 0\)'
    read -r -a rect <<<"$(main_rect)"
    two_paints_of "${rect[@]}" || true
    check "where sway cannot minimize, the window keeps its controls" eval '[[ "$(screen_hash $group)" == "$before" ]]'
    ;;
  wayland:*)
    minimize_main
    check_within 10 "Minimize takes the window off the screen" eval '! main_window_shown'
    if [[ "$desktop" == kwin ]]; then
      # As KWin's task manager restores it.
      kwin_script "workspace.clientList().forEach(function (c) { if (c.caption == 'Quantaro') { c.minimized = false; workspace.activeClient = c; } });"
      check_within 10 "the window restored on the screen" main_window_shown
    fi
    ;;
  esac
}

# KWin runs a script sent over its bus, as its task manager and its
# scripting users do.
kwin_scripts=0
kwin_script() {
  kwin_scripts=$((kwin_scripts + 1))
  printf '%s\n' "$1" >"$work/script$kwin_scripts.js"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    string:"$work/script$kwin_scripts.js" string:"quantaro-e2e-$kwin_scripts" >/dev/null
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
}

# ---- The layout at 150 % ------------------------------------------------------------

# The part of the window that shows the layout: the Units group, the menu
# bar and the "Current Time:" label, left of the clock's digits and below
# the caption, whose look depends on activation.
layout_part() {
  local x y w h cx cy cw ch
  read -r x y w h _ < <(main_window)
  read -r cx cy cw ch _ < <("$screen_probe" captions | sort -k3,3nr | head -n 1)
  echo "$cx $((cy + ch + 1)) $((w * 20 / 100)) $((y + h - (cx - x) - cy - ch - 1))"
}
# The layout of a fresh start at 144 dpi on the bare X display, before any
# desktop runs on it.
layout_of_fresh_start() {
  env QUANTARO_BACKEND=x11 QUANTARO_DPI=144 "$quantaro" >"$work/reference.out" 2>"$work/reference.log" &
  local pid=$!
  started_pids+=("$pid")
  wait_until 20 "the converter at 144 dpi" main_window_shown
  # shellcheck disable=SC2046
  "$screen_probe" shot "$work/layout-144.png" $(layout_part) || fail "no picture of the layout at 144 dpi"
  end_process "$pid"
  wait "$pid" 2>/dev/null || true
  wait_until 10 "the end of the converter at 144 dpi" eval '! main_window_shown'
}
layout_as_fresh_start() {
  "$screen_probe" shot "$work/screen.png" || return 1
  "$png_contains" "$work/screen.png" "$work/layout-144.png" >/dev/null
}

# On X11 the density is Xft.dpi: from 192 to 144 while the converter runs,
# it must look as when it starts at 144.
density_change_on_x11() {
  local pid reference
  echo 'Xft.dpi: 144' | xrdb -merge
  launch dense "$quantaro"
  pid=$program_pid
  wait_until 20 "the converter at 144 dpi" main_window_shown
  reference=$(main_window | cut -d' ' -f3-4)
  # shellcheck disable=SC2046
  "$screen_probe" shot "$work/layout-144.png" $(layout_part) || fail "no picture of the layout at 144 dpi"
  xdotool key alt+x
  wait_until 10 "the end of the converter at 144 dpi" eval "! alive $pid"
  echo 'Xft.dpi: 192' | xrdb -merge
  launch denser "$quantaro"
  pid=$program_pid
  wait_until 20 "the converter at 192 dpi" main_window_shown
  echo 'Xft.dpi: 144' | xrdb -merge
  check_within 10 "from 192 to 144 dpi the window takes the size of a start at 144 dpi ($reference)" \
    eval '[[ "$(main_window | cut -d" " -f3-4)" == "$reference" ]]'
  check_within 10 "from 192 to 144 dpi the layout of a start at 144 dpi" layout_as_fresh_start
  xdotool key alt+x
  within 10 eval "! alive $pid" || true
}

# ---- The selection after a message box ------------------------------------------------------

# A value that is no number brings the message box; once it is gone, the
# text the user selects in the value box is the desktop's selection of the
# moment (PRIMARY), which a middle click elsewhere pastes.
primary_offered_since() {
  if [[ "$session" == x11 ]]; then
    [[ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" == "$1" ]]
  else
    logged_since converter "$2" 'zwp_primary_selection_device_v1@[0-9]+\.set_selection\(zwp_primary'
  fi
}
# The message box, captioned with the program's file name.
box_rect() {
  if [[ "$desktop" == sway ]] && sway_decorates; then
    sway_window quantaro | cut -d' ' -f1-4
  else
    our_windows_on_screen | sort -k3,3nr | sed -n 2p | cut -d' ' -f1-4
  fi
}
box_shown() { [[ -n "$(box_rect)" ]]; }
box_gone() { [[ -z "$(box_rect)" ]]; }
selection_after_message_box() {
  local mark=0
  # Alt+E selects the value box's text, which the x then replaces.
  xdotool key alt+e
  xdotool type --delay 20 'x'
  wait_until 10 "the message box" box_shown
  xdotool key Return
  wait_until 10 "the end of the message box" box_gone
  wait_until 10 "the keyboard back on the converter" keyboard_on_converter
  [[ "$session" == wayland ]] && mark=$(log_mark converter)
  xdotool key End shift+Home
  check_within 10 "after a message box, the value the user selects is the desktop's selection" \
    primary_offered_since x "$mark"
}

# ---- Alt as a modifier state ----------------------------------------------------------------

# A virtual keyboard (wtype, an on-screen keyboard) may give Alt only as the
# state of the modifiers, with no key of its own: the mnemonics work as with
# a pressed Alt. Alt+H, then A: the About box.
alt_as_modifier_state() {
  wtype -M alt h -m alt
  wtype a
  if ! within 10 about_shown; then
    check "Alt given only as a modifier state opens the Help menu, and A the About box" false
    return
  fi
  check "Alt given only as a modifier state opens the Help menu, and A the About box" true
  xdotool key Escape
  wait_until 10 "the About box closed" about_gone
}

# ---- The run ------------------------------------------------------------------------

if [[ "$name" == kwin ]]; then
  start_desktop kwin layout_of_fresh_start
else
  start_desktop "$name"
fi

if [[ "$session" == wayland ]]; then
  pointers_agree
fi
converter_up
if [[ "$desktop" == kwin ]]; then
  check_within 10 "at KWin's 150 % the layout of a fresh start at 144 dpi" layout_as_fresh_start
fi
conversion_by_keyboard
click_activates
one_title_bar
about_box
selection_after_message_box
if [[ "$desktop" == sway ]]; then
  alt_as_modifier_state
fi
move_and_size
minimize_and_restore
if [[ "$desktop" == openbox ]]; then
  xdotool key alt+x
  wait_until 10 "the end of the converter" eval "! alive $converter_pid"
  density_change_on_x11
fi
report_checks
