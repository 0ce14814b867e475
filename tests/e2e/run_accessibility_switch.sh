#!/usr/bin/env bash
# What accessibility costs while it is off, and that the program follows
# the session's switch. Without a session bus the program opens no socket
# but the display's; with one and accessibility off it keeps only the
# session bus, and joins neither the accessibility bus nor the registry;
# switched on it appears to readers, switched off it leaves the
# accessibility bus again. No D-Bus library is ever mapped.
#
# Usage: run_accessibility_switch.sh PROGRAM
program=$1
here=$(dirname "$0")
source "$here/xvfb_session.sh"
source "$here/accessibility_session.sh"

sockets() { find "/proc/$program_pid/fd" -lname 'socket:*' 2>/dev/null | wc -l; }
sockets_are() { [[ "$(sockets)" == "$1" ]]; }
window_up() { xdotool search --onlyvisible --classname quantaro >/dev/null 2>&1; }
no_dbus_library() { ! grep -qE 'libdbus|libsystemd|libsd-bus' "/proc/$program_pid/maps"; }

# Whether the program is connected to the accessibility bus: the process
# of one of the bus's names is the program's.
a11y_bus() { dbus-send --bus="$a11y_address" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"; }
on_a11y_bus() {
  local name
  for name in $(a11y_bus org.freedesktop.DBus.ListNames | tr ' ' '\n' | grep '^:'); do
    [[ "$(a11y_bus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '{ print $2 }')" == \
      "$program_pid" ]] && return 0
  done
  return 1
}
off_a11y_bus() { ! on_a11y_bus; }
registered() {
  "$atspi_python" -c '
import sys, pyatspi
sys.exit(0 if any(a is not None and a.name == "quantaro" for a in pyatspi.Registry.getDesktop(0)) else 1)' 2>/dev/null
}
not_registered() { ! registered; }

start_display

# No session bus: the display's socket alone.
(
  unset DBUS_SESSION_BUS_ADDRESS
  export XDG_RUNTIME_DIR="$work/no-runtime-dir"
  start_program alone
  wait_until 20 "the window without a session bus" window_up
  sockets_are 1 || fail "without a session bus the program has $(sockets) sockets, not the display's one"
  no_dbus_library || fail "a D-Bus library is mapped without a session bus"
  end_process "$program_pid"
  wait "$program_pid" 2>/dev/null || true
) || exit 1

# A session, accessibility off: the display and the session bus, and
# nothing on the accessibility bus.
start_accessibility_session
set_accessibility false
a11y_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | sed 's/^ *//')
start_program quantaro
wait_until 20 "the window" window_up
wait_until 10 "two sockets, the display's and the session bus's" sockets_are 2
off_a11y_bus || fail "the program joined the accessibility bus while accessibility was off"
not_registered || fail "the registry lists the program while accessibility is off"
no_dbus_library || fail "a D-Bus library is mapped"

# Switched on, the program joins and registers; switched off, it leaves.
# A screen reader that starts switches it on too (the launcher then turns
# IsEnabled on with ScreenReaderEnabled).
set_accessibility true
wait_until 20 "the program registered with accessibility on" registered
on_a11y_bus || fail "the program is registered but not on the accessibility bus"
sockets_are 3 || fail "with accessibility on the program has $(sockets) sockets, not 3"
set_accessibility false
wait_until 20 "the program to leave the accessibility bus" off_a11y_bus
wait_until 10 "two sockets again" sockets_are 2
not_registered || fail "the registry still lists the program after it left"
set_accessibility true ScreenReaderEnabled
wait_until 20 "the program registered for a screen reader" registered
set_accessibility false ScreenReaderEnabled
set_accessibility false
wait_until 20 "the program to leave again" off_a11y_bus
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while accessibility was switched"
