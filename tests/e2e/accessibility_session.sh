# Shared by the end-to-end scripts of accessibility (sourced after
# xvfb_session.sh): a D-Bus session of their own with at-spi2-core's bus
# launcher, whose accessibility bus starts the registry when the program
# registers. Everything started is ended with the session.

# The system's Python, which has pyatspi (python3-pyatspi).
atspi_python=/usr/bin/python3

# start_accessibility_session: a session bus, its address exported, and the
# launcher of the accessibility bus on it, answering.
start_accessibility_session() {
  rm -f "$work/session-address" "$work/session-pid"
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/session-address" 4>"$work/session-pid" ||
    fail "no session bus"
  started_daemon "$(cat "$work/session-pid")"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-address")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
  started_pids+=($!)
  wait_until 20 "the accessibility bus" accessibility_bus_address
}

accessibility_bus_address() {
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    sed -n 's/^ *//p' | grep -q .
}

# set_accessibility true|false [SETTING]: the session's setting, as a
# desktop's accessibility switch sets it (IsEnabled), or as a screen reader
# that starts or stops does (ScreenReaderEnabled).
set_accessibility() {
  local setting=${2:-IsEnabled}
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status "string:$setting" "variant:boolean:$1" >/dev/null || fail "could not set $setting to $1"
}
