# Shared by the Windows end-to-end scripts (sourced, not run): the X11
# session of tests/e2e/xvfb_session.sh (a virtual display, waits with
# deadlines, everything ended by its process id), with a Wine prefix of the
# test's own and its server, which is stopped for that prefix alone when
# the script exits, and the Windows program's windows found by their titles.
#
# The sourcing script sets `wine_sh` (cmake/wine.sh) and `prefix` (a folder
# of the build tree for the test's own prefix) first.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_session.sh"

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
readonly wine64=/usr/lib/wine/wine64

stop_wine() { [[ -n "${WINEPREFIX:-}" ]] && bash "$wine_sh" stop "$WINEPREFIX"; }
trap 'stop_wine; cleanup' EXIT

# start_wine: the test's own prefix, fresh, and its server.
start_wine() {
  bash "$wine_sh" start "$prefix" || fail "no Wine prefix in $prefix"
  export WINEPREFIX
  WINEPREFIX=$(realpath "$prefix")
}

# start_openbox: openbox as the window manager, once it takes in new
# windows: it runs its startup command then, while it sets its check
# window before it reads its events, and a window mapped in between would
# never be managed.
start_openbox() {
  openbox --sm-disable --startup "touch $work/openbox.ready" >"$work/openbox.log" 2>&1 &
  started_pids+=($!)
  wait_until 10 "openbox taking in windows" test -e "$work/openbox.ready"
}

# start_windows_program NAME EXE ARGS...: as start_program, for a program
# of Windows, which runs under Wine's loader as its own process.
start_windows_program() {
  local name=$1
  shift
  program=$wine64 start_program "$name" "$@"
}

# The program's windows are found by their titles as on X11
# (xvfb_session.sh's titled and window_named): Wine names each X window by
# its window's title and gives it the class of the program file,
# quantaro.exe.
# The program's windows on the screen, popups included.
program_windows() { xdotool search --onlyvisible --classname '^quantaro\.exe$' 2>/dev/null | wc -l; }
program_windows_are() { [[ "$(program_windows)" == "$1" ]]; }
