#!/usr/bin/env bash
# Without a display it can use, the program says so in one line on stderr
# and exits with status 1, at once and without output: no display at all,
# a Wayland or an X display that is not there (Wayland first when both are
# named, either when QUANTARO_BACKEND forces it, libwayland's own complaint
# about a missing runtime directory folded into the line), a back end it does
# not have, and an X display whose screen has no visual it can draw with (8
# bits a pixel).
#
# Usage: run_without_display.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
xvfb=
# The display is ended by its id while it is still this shell's job: an id
# the system has given to another process since is left alone.
trap '[[ -n "$xvfb" && " $(jobs -rp | tr "\n" " ") " == *" $xvfb "* ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  cat "$work/err" >&2
  exit 1
}

# expect_refusal WHAT PATTERN ENVIRONMENT...
expect_refusal() {
  local what=$1 pattern=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QUANTARO_BACKEND "$@" timeout 20 "$program" >"$work/out" 2>"$work/err"
  local status=$?
  ((status == 1)) || fail "$what: exit status $status, not 1"
  [[ ! -s "$work/out" ]] || fail "$what: it wrote to stdout"
  (($(wc -l <"$work/err") == 1)) || fail "$what: stderr is not one line"
  grep -q -- "$pattern" "$work/err" || fail "$what: stderr does not say '$pattern'"
}

mkdir -m 700 "$work/runtime"
expect_refusal "no display" 'no display'
expect_refusal "a Wayland display that is not there" 'cannot connect to Wayland display quantaro-none' \
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=quantaro-none
expect_refusal "Wayland, then X" 'cannot connect to Wayland display quantaro-none.*cannot connect to X display :99' \
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=quantaro-none DISPLAY=:99
expect_refusal "Wayland without a runtime directory" 'XDG_RUNTIME_DIR' -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=quantaro-none
expect_refusal "Wayland forced" 'cannot connect to Wayland display wayland-0' \
  XDG_RUNTIME_DIR="$work/runtime" QUANTARO_BACKEND=wayland DISPLAY=:99
expect_refusal "an X display that is not there" 'cannot connect to X display :99' DISPLAY=:99
expect_refusal "X11 forced" 'cannot connect to X display :99' \
  XDG_RUNTIME_DIR="$work/runtime" QUANTARO_BACKEND=x11 WAYLAND_DISPLAY=quantaro-none DISPLAY=:99
expect_refusal "an unknown back end" 'QUANTARO_BACKEND=tty' QUANTARO_BACKEND=tty DISPLAY=:99

Xvfb -displayfd 3 -screen 0 640x480x8 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for ((tries = 0; tries < 200; ++tries)); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || fail "no display number from Xvfb within 10 s"
expect_refusal "a screen of 8 bits" 'no true-colour visual' DISPLAY=":$(head -n 1 "$work/display")"
# A Wayland display that is gone leaves the X display to show on: the
# refusal is the X server's.
expect_refusal "Wayland gone, X there" 'no true-colour visual' \
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=quantaro-none DISPLAY=":$(head -n 1 "$work/display")"
