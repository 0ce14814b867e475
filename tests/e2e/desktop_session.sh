# The desktops that users run, for the end-to-end scripts (sourced after
# xvfb_session.sh, whose display, waits and clean-up it uses): each on a
# virtual display of its own, with its own home, runtime directory and,
# where it needs one, session bus. Every process is recorded by its own id
# (the compositor's, never that of a wrapper that started it) and ended by
# it when the script exits.
#
# Sections:
#   1. The session: home, runtime directory, bus
#   2. The desktops: start_desktop NAME (mutter, kwin, sway; openbox, xfwm4,
#      mutter-x11)
#   3. Programs on them: launch, the Wayland protocol log
#   4. What the user sees: the converter's windows on the screen
#   5. Input as a user gives it: clicks and drags that the desktop takes
#   6. Checks that are counted and reported together at the end

# ---- 1. The session ----------------------------------------------------------

# A home and a runtime directory of the test's own, so that no desktop reads
# or leaves settings of the user who runs the tests.
own_home() {
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SWAYSOCK
}

# A session bus of the test's own: the daemon stays in the foreground, so
# that its id is the one recorded.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-address" >"$work/dbus.log" 2>&1 &
  started_pids+=($!)
  wait_until 10 "address of the session bus" test -s "$work/bus-address"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
}

# ---- 2. The desktops ------------------------------------------------------------

# What start_desktop sets: desktop (its name), session (wayland or x11),
# scale (the output's, as a fraction "NUM/DEN" for arithmetic),
# compositor_pid.
desktop='' session='' scale_num=1 scale_den=1 compositor_pid=''
# scaled N: N logical pixels in the screen's pixels.
scaled() { echo $(($1 * scale_num / scale_den)); }

# Waits for a compositor's socket in the runtime directory and names it.
wayland_socket_is() { test -S "$XDG_RUNTIME_DIR/$1"; }
use_wayland_socket() {
  wait_until 30 "socket of $desktop" wayland_socket_is "$1"
  export WAYLAND_DISPLAY=$1
}

start_mutter_wayland() {
  # Scale 2, as on a laptop's high-density screen.
  MUTTER_DEBUG_DUMMY_MONITOR_SCALES=2 MUTTER_DEBUG_DUMMY_MODE_SPECS=2560x1600 \
    mutter --nested --wayland --no-x11 --wayland-display=quantaro-e2e >"$work/mutter.log" 2>&1 &
  compositor_pid=$!
  started_pids+=("$compositor_pid")
  session=wayland scale_num=2 scale_den=1
  use_wayland_socket quantaro-e2e
}

start_kwin_wayland() {
  # The installed kwin_wayland carries a file capability (to raise its
  # scheduling limits), which a process of this session may not exec with;
  # a copy has none and runs alike.
  cp /usr/bin/kwin_wayland "$work/kwin_wayland"
  # 150 %: KWin's --width and --height are in logical pixels.
  "$work/kwin_wayland" --x11-display "$DISPLAY" --socket quantaro-e2e --scale 1.5 --width 1280 --height 800 \
    >"$work/kwin.log" 2>&1 &
  compositor_pid=$!
  started_pids+=("$compositor_pid")
  session=wayland scale_num=3 scale_den=2
  use_wayland_socket quantaro-e2e
}

sway_socket() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n 1; }
sway_listening() { [[ -n "$(sway_socket)" ]]; }
start_sway() {
  # sway refuses to run as root; CI runs as root. It runs as nobody here, in
  # a runtime directory and a home that belong to nobody (the work folder
  # must let it through).
  chmod 711 "$work"
  chown nobody:nogroup "$XDG_RUNTIME_DIR" "$HOME"
  printf '%s\n' 'xwayland disable' 'output * bg #204060 solid_color' >"$work/sway.config"
  WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    setpriv --reuid=nobody --regid=nogroup --clear-groups sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
  # setpriv executes sway in its own process: the id is sway's.
  compositor_pid=$!
  started_pids+=("$compositor_pid")
  session=wayland scale_num=1 scale_den=1
  wait_until 30 "control socket of sway" sway_listening
  export SWAYSOCK=$(sway_socket)
  use_wayland_socket wayland-1
}

# An X11 window manager on the display; each says so on the root window
# once it manages the screen.
start_x11_window_manager() {
  local log="$work/$1.log"
  case "$1" in
  openbox) openbox --sm-disable >"$log" 2>&1 & ;;
  xfwm4) xfwm4 --compositor=off --sm-client-disable >"$log" 2>&1 & ;;
  mutter-x11) mutter --x11 >"$log" 2>&1 & ;;
  esac
  compositor_pid=$!
  started_pids+=("$compositor_pid")
  session=x11 scale_num=1 scale_den=1
  wait_until 20 "$1 managing the screen" "$x11_probe" wm
}

# start_desktop NAME [BARE]: the display, a session bus and the desktop.
# BARE, if given, is a command run on the display before the desktop starts.
start_desktop() {
  desktop=$1
  own_home
  case "$desktop" in
  mutter) start_display 2560x1600x24 ;;
  kwin) start_display 1920x1200x24 ;;
  # wlroots' X11 back end opens a window of 1024x768 on the display.
  sway) start_display 1024x768x24 ;;
  openbox | xfwm4 | mutter-x11) start_display 1920x1200x24 ;;
  *) fail "no desktop named $desktop" ;;
  esac
  [[ -n "${2:-}" ]] && "$2"
  # sway needs none; the others' settings and scripting go through it.
  [[ "$desktop" == sway ]] || start_session_bus
  case "$desktop" in
  mutter) start_mutter_wayland ;;
  kwin) start_kwin_wayland ;;
  sway) start_sway ;;
  *) start_x11_window_manager "$desktop" ;;
  esac
}

# ---- 3. Programs on them ---------------------------------------------------------

# launch NAME PROGRAM ARGS...: a program of the test on the desktop, its
# output in $work/NAME.out and $work/NAME.log; on Wayland it sees no X
# display and its error output, with its protocol traffic, goes to
# $work/NAME.protocol instead (only its last lines are shown when the test
# fails). Sets program_pid.
launch() {
  local name=$1
  shift
  empty_outputs "$name" out log protocol
  if [[ "$session" == wayland ]]; then
    env -u DISPLAY WAYLAND_DEBUG=1 NO_AT_BRIDGE=1 "$@" >"$work/$name.out" 2>"$work/$name.protocol" &
  else
    NO_AT_BRIDGE=1 "$@" >"$work/$name.out" 2>"$work/$name.log" &
  fi
  program_pid=$!
  started_pids+=("$program_pid")
}
alive() { kill -0 "$1" 2>/dev/null; }

# The protocol log of a Wayland program: its length as a mark, and whether
# a line matching a pattern came after a mark.
log_mark() { wc -l <"$work/$1.protocol"; }
logged_since() { tail -n +"$(($2 + 1))" "$work/$1.protocol" | grep -qE -- "$3"; }
# The keyboard or the pointer given to a Wayland program's window.
keyboard_entered_since() { logged_since "$1" "$2" 'wl_keyboard@[0-9]+\.enter\('; }

# ---- 4. What the user sees -------------------------------------------------------

# The converter's windows on the screen, found by the frame and caption it
# draws: "X Y WIDTH HEIGHT active|inactive", one line each.
our_windows_on_screen() { "$screen_probe" windows 2>/dev/null; }
# The widest one is the main window; the About box and message boxes are
# narrower.
main_window() { our_windows_on_screen | sort -k3,3nr | head -n 1; }
main_window_shown() { [[ -n "$(main_window)" ]]; }
# window_counted N: whether N of the converter's windows are on the screen.
windows_counted() { [[ "$(our_windows_on_screen | wc -l)" == "$1" ]]; }

# sway reports its windows: "X Y WIDTH HEIGHT BORDER" of the one titled $1
# (its content with the title bar that sway draws above it), and whether
# sway draws its title bar ("normal") or leaves decoration to the client
# ("csd").
# sway_surface TITLE: where sway shows the surface of the window titled
# TITLE, inside any border and title bar of sway's own: "X Y".
sway_surface() {
  swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("type") in ("con", "floating_con"):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}
sway_window() {
  swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("type") in ("con", "floating_con"):
        r, title = node["rect"], node["deco_rect"]["height"]
        print(r["x"], r["y"] - title, r["width"], r["height"] + title, node.get("border"))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}

# ---- 5. Input as a user gives it -----------------------------------------------

# A press and a release without motion.
click_at() { xdotool mousemove "$1" "$2" click 1; }

# drag X Y DX DY LOG REACHED...: presses at X,Y and starts to move, waits
# (for a few seconds at most) until the desktop has taken the drag over,
# moves by DX,DY in steps and holds the button, the pointer trembling by a
# pixel as a hand's does, until REACHED holds (the window where the drag
# takes it), then releases. A busy sway may end a resize at the motion
# before the last when the release follows at once; a hand that lets go
# only once the window is where it wants it never meets that. A desktop
# takes a drag over when the program asks it to (X11: _NET_WM_MOVERESIZE to
# the root window; Wayland: xdg_toplevel.move or resize, after which the
# compositor takes the pointer from the window). LOG is the Wayland
# program's log name. Returns 1 if REACHED never held.
# How far the pointer goes, with the button down, before a program takes a
# press for the start of a drag: a few pixels, at any density.
readonly drag_start=12
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 log=$5 step mark watcher=''
  shift 5
  xdotool mousemove "$x" "$y"
  if [[ "$session" == x11 ]]; then
    "$x11_probe" moveresize 10 >"$work/moveresize.out" &
    watcher=$!
    started_pids+=("$watcher")
    wait_until 5 "the watcher of moves" grep -q ready "$work/moveresize.out"
  else
    mark=$(log_mark "$log")
  fi
  # As a user's hand does, the pointer starts to move with the button down:
  # a press alone is a click, and only a drag is handed to the desktop.
  local start_x=$((x + drag_start)) start_y=$((y + drag_start))
  xdotool mousedown 1 mousemove "$start_x" "$start_y"
  if [[ "$session" == x11 ]]; then
    within 3 test "$(wc -l <"$work/moveresize.out")" -ge 2 ||
      echo "no _NET_WM_MOVERESIZE after the drag began at $x,$y" >>"$work/drags.log"
    end_process "$watcher"
  else
    within 3 taken_over_since "$log" "$mark" ||
      echo "no move or resize taken over by the compositor after the drag began at $x,$y" >>"$work/drags.log"
    # KWin and sway move the window from where the pointer is when they
    # take the drag over; mutter, as the X11 window managers do, from the
    # press.
    if [[ "$desktop" != mutter ]]; then
      x=$start_x
      y=$start_y
    fi
  fi
  for step in 1 2 3 4; do
    xdotool mousemove $((x + dx * step / 4)) $((y + dy * step / 4))
  done
  local held=0
  within 5 nudged "$x" "$y" "$dx" "$dy" "$@" || held=1
  xdotool mouseup 1
  return $held
}
taken_over_since() {
  local line
  line=$(tail -n +"$(($2 + 1))" "$work/$1.protocol" | grep -nE 'xdg_toplevel@[0-9]+\.(move|resize)\(' | head -n 1 | cut -d: -f1)
  [[ -n "$line" ]] && logged_since "$1" $(($2 + line)) 'wl_pointer@[0-9]+\.leave\('
}
# A pointer that stands still sends nothing: a move of a pixel and back lets
# a desktop that took the drag over late follow it.
nudged() {
  local x=$1 y=$2 dx=$3 dy=$4
  shift 4
  xdotool mousemove $((x + dx + 1)) $((y + dy)) mousemove $((x + dx)) $((y + dy))
  "$@"
}

# ---- 6. Checks ---------------------------------------------------------------------

# within SECONDS COMMAND...: as wait_until, but says only whether COMMAND
# succeeded by the deadline.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# A failed check is reported and counted, and the script goes on to the
# next behaviour; report_checks fails the test if any failed.
failed_checks=()
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED CHECK: $what" >&2
    failed_checks+=("$what")
  fi
}
# check_within SECONDS WHAT COMMAND...
check_within() {
  local seconds=$1 what=$2
  shift 2
  check "$what" within "$seconds" "$@"
}
report_checks() {
  ((${#failed_checks[@]} == 0)) && return 0
  local list
  list=$(printf '  %s\n' "${failed_checks[@]}")
  local protocol
  for protocol in "$work"/*.protocol; do
    [[ -s "$protocol" ]] && { echo "--- the last lines of $(basename "$protocol")" >&2; tail -n 40 "$protocol" >&2; }
  done
  fail "${#failed_checks[@]} check(s) on $desktop:"$'\n'"$list"
}
